// Unit funcoes, screen side: message boxes, help, edit and browse modes of the register
// forms, grid sorting and sizing, the executable's version and small file routines.
#include "funcoes.h"

#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "ClientDataSet.h"
#include "Cores.h"
#include "FileLookup.h"
#include "LugarJanela.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------------------------

namespace {

struct Botao {
    unsigned bit;
    int resultado;
    QMessageBox::StandardButton padrao;
};

// In the order the boxes listed their buttons on the suite's first platform; the fallback when
// no widget application runs to tell this platform's order.
constexpr Botao kBotoes[] = {
    {mbYes, mrYes, QMessageBox::Yes},       {mbNo, mrNo, QMessageBox::No},
    {mbOK, mrOk, QMessageBox::Ok},          {mbCancel, mrCancel, QMessageBox::Cancel},
    {mbAbort, mrAbort, QMessageBox::Abort}, {mbRetry, mrRetry, QMessageBox::Retry},
    {mbIgnore, mrIgnore, QMessageBox::Ignore},
};

const Botao *BotaoDoResultado(int resultado)
{
    for (const Botao &b : kBotoes) {
        if (b.resultado == resultado)
            return &b;
    }
    return nullptr;
}

const Botao *BotaoPadraoQt(QMessageBox::StandardButton padrao)
{
    for (const Botao &b : kBotoes) {
        if (b.padrao == padrao)
            return &b;
    }
    return nullptr;
}

// The button a box focuses when the caller names none: OK, else Yes, else Retry.
int IndicePadrao(const std::vector<int> &botoes)
{
    for (int preferido : {int(mrOk), int(mrYes), int(mrRetry)}) {
        const auto i = std::find(botoes.begin(), botoes.end(), preferido);
        if (i != botoes.end())
            return int(i - botoes.begin());
    }
    return 0;
}

QMessageBox::Icon Icone(TipoMensagem tipo)
{
    switch (tipo) {
    case TipoMensagem::Advertencia: return QMessageBox::Warning;
    case TipoMensagem::Erro: return QMessageBox::Critical;
    case TipoMensagem::Pergunta: return QMessageBox::Question;
    case TipoMensagem::Simples: return QMessageBox::NoIcon;
    case TipoMensagem::Informacao: break;
    }
    return QMessageBox::Information;
}

// The messages keep the suite's carriage returns; Qt breaks lines on line feeds only.
QString QuebrasParaTela(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

}  // namespace

QString TituloMensagem(TipoMensagem tipo)
{
    switch (tipo) {
    case TipoMensagem::Advertencia: return QStringLiteral("Atenção");
    case TipoMensagem::Erro: return QStringLiteral("Erro");
    case TipoMensagem::Pergunta: return QStringLiteral("Confirmação");
    case TipoMensagem::Simples: return QCoreApplication::applicationName();
    case TipoMensagem::Informacao: break;
    }
    return QStringLiteral("Informação");
}

std::vector<int> OrdemBotoes(unsigned botoes)
{
    std::vector<int> fixa;
    QDialogButtonBox::StandardButtons padroes;
    for (const Botao &b : kBotoes) {
        if (botoes & b.bit) {
            fixa.push_back(b.resultado);
            padroes |= QDialogButtonBox::StandardButton(int(b.padrao));
        }
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return fixa;

    // A message box lays its buttons out as a button box does: ask one for this platform's order.
    QDialogButtonBox caixa(padroes);
    std::vector<int> ordem;
    for (int i = 0; caixa.layout() && i < caixa.layout()->count(); ++i) {
        auto *botao = qobject_cast<QAbstractButton *>(caixa.layout()->itemAt(i)->widget());
        if (!botao)
            continue;
        if (const Botao *b = BotaoPadraoQt(QMessageBox::StandardButton(int(caixa.standardButton(botao)))))
            ordem.push_back(b->resultado);
    }
    return ordem.size() == fixa.size() ? ordem : fixa;
}

void MensagemOk(const QString &mensagem, TipoMensagem tipo)
{
    MensagemPergunta(mensagem, tipo, mbOK);
}

int MensagemPergunta(const QString &mensagem, TipoMensagem tipo, unsigned botoes, int contextoAjuda)
{
    return MensagemBotoes(mensagem, tipo, botoes, {}, mrNone, contextoAjuda);
}

int MensagemBotoes(const QString &mensagem, TipoMensagem tipo, unsigned botoes, const QStringList &legendas,
                   int padrao, int contextoAjuda, const QString &titulo)
{
    Q_UNUSED(contextoAjuda);
    PedidoMensagem pedido;
    pedido.titulo = titulo.isEmpty() ? TituloMensagem(tipo) : titulo;
    pedido.texto = mensagem;
    pedido.tipo = tipo;
    pedido.botoes = OrdemBotoes(botoes);
    for (size_t i = 0; i < pedido.botoes.size() && qsizetype(i) < legendas.size(); ++i)
        pedido.legendas << legendas.at(qsizetype(i)).left(20);
    const auto escolhido = std::find(pedido.botoes.begin(), pedido.botoes.end(), padrao);
    pedido.botaoPadrao = escolhido != pedido.botoes.end() ? int(escolhido - pedido.botoes.begin())
                                                          : IndicePadrao(pedido.botoes);
    return Messenger::mostra(pedido);
}

QMessageBox *CriaCaixaMensagem(const PedidoMensagem &pedido, QWidget *pai)
{
    auto *caixa = new QMessageBox(pai);
    caixa->setWindowTitle(pedido.titulo);
    AlargaParaOTitulo(*caixa);
    caixa->setTextFormat(Qt::PlainText);  // texts such as "<5%>" are not markup
    caixa->setText(QuebrasParaTela(pedido.texto));
    caixa->setIcon(Icone(pedido.tipo));

    QMessageBox::StandardButtons padroes;
    for (int resultado : pedido.botoes) {
        if (const Botao *b = BotaoDoResultado(resultado))
            padroes |= b->padrao;
    }
    caixa->setStandardButtons(padroes);
    for (size_t i = 0; i < pedido.botoes.size(); ++i) {
        const Botao *b = BotaoDoResultado(pedido.botoes[i]);
        if (!b)
            continue;
        if (qsizetype(i) < pedido.legendas.size() && !pedido.legendas.at(qsizetype(i)).isEmpty())
            caixa->button(b->padrao)->setText(pedido.legendas.at(qsizetype(i)));
        if (int(i) == pedido.botaoPadrao)
            caixa->setDefaultButton(b->padrao);
    }
    return caixa;
}

int ResultadoCaixaMensagem(const QMessageBox &caixa)
{
    QAbstractButton *clicado = caixa.clickedButton();
    if (!clicado)
        return mrCancel;
    const Botao *b = BotaoPadraoQt(caixa.standardButton(clicado));
    return b ? b->resultado : mrCancel;
}

void InstalaApresentadorMensagensQt()
{
    Messenger::defineApresentador([](const PedidoMensagem &pedido) {
        QWidget *janela = QApplication::activeWindow();
        std::unique_ptr<QMessageBox> caixa(CriaCaixaMensagem(pedido, janela));
        QApplication::beep();
        if (janela)
            janela->raise();
        caixa->exec();
        return ResultadoCaixaMensagem(*caixa);
    });
}

void MarcaFechadaPeloFimDoPrograma(QWidget &janela)
{
    janela.setProperty("pralmFechadaPeloFimDoPrograma", true);
}

bool FechadaPeloFimDoPrograma(const QWidget &janela)
{
    return janela.property("pralmFechadaPeloFimDoPrograma").toBool();
}

// ---------------------------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------------------------

void AbreAjuda(const QString &topico)
{
    const QString arquivo = LocalizaArquivo(DiretorioExe(), QStringLiteral("Kelvro9.chm"));
    if (!QFileInfo(arquivo).isFile()) {
        PedidoMensagem aviso;
        aviso.titulo = QStringLiteral("Arquivo de Ajuda");
        aviso.texto = QStringLiteral("O Arquivo de Ajuda do KELVRO 8.0 (KELVRO9.chm), \r\nNão foi Encontrado, Faça uma "
                                     "Atualização do Item \"Arquivo de Ajuda do KELVRO 8.0\".");
        aviso.tipo = TipoMensagem::Advertencia;
        Messenger::mostra(aviso);
        return;
    }
#ifdef Q_OS_WIN
    // The compiled help's own protocol opens the topic in the system's help viewer.
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("ms-its:") + QDir::toNativeSeparators(arquivo) + topico)))
        return;
#else
    Q_UNUSED(topico);  // viewers of compiled help elsewhere open the file, not a topic
#endif
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

// ---------------------------------------------------------------------------------------------
// Edit and browse modes
// ---------------------------------------------------------------------------------------------

namespace {

enum class Modo { Edicao, Navegacao };

const QColor &CorLiberada()
{
    static const QColor cor = CorDeTColor(0xFFFFFF);
    return cor;
}

const QColor &CorBloqueada()
{
    static const QColor cor = CorDeTColor(0xD8E9EC);
    return cor;
}

const QColor &CorGradeTag99()
{
    static const QColor cor = CorDeTColor(0xE6EFEF);
    return cor;
}

// Controls known by class name: the suite's own ("TEv" prefix and the striped grid) and the
// data-aware kinds the screens declare under their classic names. A control of such a class is
// judged only by the rows that name it, never as the Qt widget it is built on: a data-aware
// date edit built on QLineEdit is no plain edit whose text the modes clear.
constexpr const char *kClassesNomeadas[] = {
    "TKelvroDBGrid", "TDBGrid",   "TDBEdit",   "TDBMemo",       "TDBLookupComboBox", "TDBCheckBox",
    "TRzDBComboBox", "TRzDBRadioGroup", "TMaskEdit", "TSpeedButton", "TRzBitBtn", "TRzRapidFireButton",
};

bool ClasseNomeada(const QObject *o)
{
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
        const char *nome = m->className();
        if (qstrncmp(nome, "TEv", 3) == 0)
            return true;
        for (const char *n : kClassesNomeadas) {
            if (qstrcmp(nome, n) == 0)
                return true;
        }
    }
    return false;
}

// The kinds a control meets; the class tests include descendants, so a control can meet more
// than one (the striped grid is also a data grid).
struct Tipos {
    bool gradeListrada = false;
    bool dbEditOuMemo = false;
    bool dbMemo = false;
    bool checkBox = false;
    bool grupoRadio = false;
    bool comboLookup = false;
    bool memo = false;
    bool editMascara = false;
    bool edit = false;
    bool dataOuNumero = false;
    bool combo = false;
    bool comboDB = false;
    bool botaoRapido = false;
    bool grade = false;
    bool botaoBitmap = false;
    bool botaoRepeticao = false;

    bool algum() const
    {
        return gradeListrada || dbEditOuMemo || checkBox || grupoRadio || comboLookup || memo || editMascara
            || edit || dataOuNumero || combo || comboDB || botaoRapido || grade || botaoBitmap || botaoRepeticao;
    }
};

Tipos Classifica(const QWidget *w)
{
    const bool qt = !ClasseNomeada(w);  // judged as the Qt widget it is
    const auto *linha = qobject_cast<const QLineEdit *>(w);
    const auto *botao = qobject_cast<const QAbstractButton *>(w);
    const bool botaoComum = qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
    const bool repete = botao && botaoComum && botao->autoRepeat();

    Tipos t;
    t.gradeListrada = w->inherits("TKelvroDBGrid");
    t.grade = t.gradeListrada || w->inherits("TDBGrid") || (qt && qobject_cast<const QTableView *>(w));
    t.dbMemo = w->inherits("TDBMemo");
    t.dbEditOuMemo = t.dbMemo || w->inherits("TDBEdit");
    t.checkBox = qt && qobject_cast<const QCheckBox *>(w);
    t.grupoRadio = w->inherits("TRzDBRadioGroup");
    t.comboLookup = w->inherits("TDBLookupComboBox");
    t.memo = qt && (qobject_cast<const QPlainTextEdit *>(w)
                    || (qobject_cast<const QTextEdit *>(w) && !qobject_cast<const QTextBrowser *>(w)));
    t.editMascara = w->inherits("TMaskEdit") || (qt && linha && !linha->inputMask().isEmpty());
    t.edit = qt && linha && linha->inputMask().isEmpty();
    // The time edit follows the date and number edits: a field like any other of its mode.
    t.dataOuNumero = w->inherits("TEvDBDateEdit") || w->inherits("TEvDBNumEdit") || w->inherits("TEvDBTimeEdit");
    t.combo = qt && qobject_cast<const QComboBox *>(w);
    t.comboDB = w->inherits("TRzDBComboBox");
    t.botaoRepeticao = w->inherits("TRzRapidFireButton") || (qt && repete);
    t.botaoRapido = w->inherits("TSpeedButton") || (qt && !repete && qobject_cast<const QToolButton *>(w));
    t.botaoBitmap = w->inherits("TRzBitBtn") || (qt && !repete && qobject_cast<const QPushButton *>(w));
    return t;
}

// Widgets whose inner widgets are parts of one control (the line edit of a combo or a spin
// box, the scroll bars and cell editors of a grid, the button of an edit with a button).
bool ControleInteiro(const QWidget *w, const Tipos &t)
{
    if (t.algum() || ClasseNomeada(w))
        return true;
    if (qobject_cast<const QAbstractScrollArea *>(w))
        return !qobject_cast<const QScrollArea *>(w);
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QCalendarWidget *>(w);
}

void Pinta(QWidget *w, const QColor &cor)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Base, cor);
    w->setPalette(paleta);
}

// Enabled and white, or disabled and grey.
void Libera(QWidget *w, bool liberado)
{
    w->setEnabled(liberado);
    Pinta(w, liberado ? CorLiberada() : CorBloqueada());
}

void Limpa(QWidget *w)
{
    QMetaObject::invokeMethod(w, "clear");
}

void AplicaModo(QWidget *w, Modo modo)
{
    const Tipos t = Classifica(w);
    if (!t.algum())
        return;
    const bool edicao = modo == Modo::Edicao;
    const int tag = w->property("tag").toInt();
    const bool tag55 = tag == 55;
    const bool tag66 = tag == 66;
    const bool tag99 = tag == 99;
    const bool libera = w->property("imeName").toString() == u"LIBERA";

    // The rows run in this order and a later row wins.
    if (t.gradeListrada)
        w->setEnabled(edicao ? libera : true);
    if (t.dbEditOuMemo)
        Libera(w, edicao ? !(tag66 || tag55) : tag55);
    if (t.checkBox)
        w->setEnabled(edicao);
    if (t.grupoRadio)
        w->setEnabled(edicao);
    if (t.comboLookup)
        Libera(w, edicao);
    if (t.dbMemo && !edicao)
        Libera(w, false);
    if (t.memo) {
        Libera(w, edicao);
        Limpa(w);
    }
    if (t.editMascara) {
        Libera(w, edicao ? !tag55 : tag55);
        Limpa(w);
    }
    if (t.edit) {
        if (tag66) {
            Libera(w, false);
        } else {
            Libera(w, edicao ? !tag55 : tag55);
            Limpa(w);
        }
    }
    if (t.dataOuNumero)
        Libera(w, edicao);
    if ((t.combo || t.comboDB) && !edicao)
        Libera(w, tag55);
    if (t.comboDB && edicao)
        Libera(w, !(tag66 || tag55));
    if (t.botaoRapido)
        w->setEnabled(edicao ? tag99 : true);
    if (t.grade) {
        w->setEnabled(edicao ? libera : true);
        Pinta(w, tag99 ? CorGradeTag99() : (edicao ? CorBloqueada() : CorLiberada()));
    }
    if (t.botaoBitmap) {
        const bool fechar = w->objectName().toUpper() == u"BTNFECHAR";
        w->setEnabled(edicao ? tag55 : (tag66 || tag55 ? fechar : true));
    }
    if (t.botaoRepeticao)
        w->setEnabled(edicao ? tag55 : !(tag66 || tag55));
    if (t.grupoRadio)
        w->setEnabled(edicao ? !tag55 : tag55);
}

void PercorreControles(QWidget *pai, Modo modo)
{
    for (QObject *filho : pai->children()) {
        auto *w = qobject_cast<QWidget *>(filho);
        if (!w || w->isWindow())  // a dialog the form owns has its own modes
            continue;
        AplicaModo(w, modo);
        if (!ControleInteiro(w, Classifica(w)))
            PercorreControles(w, modo);
    }
}

}  // namespace

void LiberaCampos(QWidget *form)
{
    if (form)
        PercorreControles(form, Modo::Edicao);
}

void BloqueiaCampos(QWidget *form)
{
    if (form)
        PercorreControles(form, Modo::Navegacao);
}

// ---------------------------------------------------------------------------------------------
// Grid sorting and sizing
// ---------------------------------------------------------------------------------------------

void CriaIndicesAscDesc(ClientDataSet &cds, const QString &campo)
{
    cds.ClearIndexDefs();
    cds.AddIndex(QStringLiteral("idx") + campo + QStringLiteral("Asc"), campo);
    cds.AddIndex(QStringLiteral("idx") + campo + QStringLiteral("Dec"), campo, IndexDescending);
    cds.SetIndexName(QStringLiteral("idx") + campo + QStringLiteral("Asc"));
}

void OrdenaPorColuna(ClientDataSet *cds, const QString &campo)
{
    if (!cds || !cds->Active() || campo.isEmpty())
        return;

    // The order the dataset has now: a selected index, else the index field names.
    QString campos;
    bool decrescente = false;
    if (const DataSetIndexDef *indice = cds->IndexName().isEmpty() ? nullptr : cds->FindIndexDef(cds->IndexName())) {
        campos = indice->fields;
        decrescente = indice->options & IndexDescending;
    } else if (cds->IndexDefs().empty()) {
        campos = cds->IndexFieldNames();
    }

    CriaIndicesAscDesc(*cds, campo);
    if (campos.compare(campo, Qt::CaseInsensitive) == 0 && !decrescente)
        cds->SetIndexName(QStringLiteral("idx") + campo + QStringLiteral("Dec"));
    cds->First();
}

void AjustaColunas(QTableView *grade, ClientDataSet &cds)
{
    constexpr int kMaxCampos = 201;
    std::vector<qsizetype> maior(size_t(std::min(cds.FieldCount(), kMaxCampos)), 0);

    // Every record counts, wherever the dataset stood; the walk is not shown on the grid.
    cds.DisableControls();
    struct Reativa {
        ClientDataSet &cds;
        ~Reativa() { cds.EnableControls(); }
    } reativa{cds};
    for (cds.First(); !cds.Eof(); cds.Next()) {
        for (size_t i = 0; i < maior.size(); ++i)
            maior[i] = std::max(maior[i], cds.Fields(int(i)).AsString().size());
    }
    cds.First();

    QAbstractItemModel *modelo = grade ? grade->model() : nullptr;
    if (!modelo)
        return;
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const qsizetype titulo = modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString().size();
        const qsizetype valor = size_t(coluna) < maior.size() ? maior[size_t(coluna)] : 0;
        grade->setColumnWidth(coluna, int(titulo > valor ? 10 * titulo : 8 * valor));
    }
}

// ---------------------------------------------------------------------------------------------
// Version and files
// ---------------------------------------------------------------------------------------------

QString VersaoExe()
{
    const QStringList partes = QCoreApplication::applicationVersion().split(u'.');
    QStringList numeros;
    for (int i = 0; i < 4; ++i) {
        // Each part is a 16-bit number; its leading digits count, anything after them not.
        quint32 numero = 0;
        if (i < partes.size()) {
            for (QChar c : partes.at(i).trimmed()) {
                if (c < u'0' || c > u'9')
                    break;
                numero = std::min<quint32>(numero * 10 + quint32(c.unicode() - u'0'), 65535);
            }
        }
        numeros << QString::number(numero);
    }
    return numeros.join(u'.');
}

QString PastaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

QString InicioDialogo(const QString &campo)
{
    const QString texto = campo.trimmed();
    if (!texto.isEmpty()) {
        // A field that keeps its text in upper case names the folder in another case than the
        // disk has it: the path as the disk spells it.
        const QString caminho = LocalizaCaminho(texto);
        const QFileInfo info(caminho);
        // A relative text would be read against the working folder, which the user never sees.
        if (info.isAbsolute() && (info.isDir() || QFileInfo(info.absolutePath()).isDir()))
            return caminho;
    }
    return PastaDocumentos();
}

int ContaLinhasArquivo(const QString &caminho)
{
    // The file the run has just written, in a folder other users may write too: never through a
    // link put in its place meanwhile, nor held at a pipe.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int numero = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                     .arg(caminho, numero == ELOOP || numero == EINVAL
                                                       ? QStringLiteral("no lugar dele há algo que não é um arquivo comum")
                                                       : CausaErroArquivo(std::error_code(numero, std::generic_category())))
                                     .toStdString());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile arquivo;
    arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    ContadorLinhas contador;
    char bloco[65536];
    qint64 lidos;
    while ((lidos = arquivo.read(bloco, sizeof bloco)) > 0)
        contador.Conta(bloco, lidos);
    if (lidos < 0)
        throw std::runtime_error(QStringLiteral("Erro de leitura no arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    return contador.Total();
}

void ContadorLinhas::Conta(const char *bytes, qsizetype n)
{
    // A piece without a line end (the body of a line) only leaves a line open.
    if (n <= 0)
        return;
    if (!std::memchr(bytes, '\r', size_t(n)) && !std::memchr(bytes, '\n', size_t(n))) {
        linhaAberta_ = true;
        depoisDeCR_ = false;
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            ++linhas_;
            linhaAberta_ = false;
            depoisDeCR_ = true;
        } else if (c == '\n') {
            if (!depoisDeCR_)
                ++linhas_;
            linhaAberta_ = false;
            depoisDeCR_ = false;
        } else {
            linhaAberta_ = true;
            depoisDeCR_ = false;
        }
    }
}

void ApagaArquivos(const QString &mascara)
{
    const QFileInfo info(mascara);
    QString filtro = info.fileName();
    if (filtro.isEmpty())
        return;
    if (filtro == u"*.*")
        filtro = QStringLiteral("*");  // every file, with an extension or without
    const QDir pasta(LocalizaCaminho(info.path()));
    // Without QDir::CaseSensitive the names match as they would on the suite's workstations;
    // without QDir::Hidden and QDir::System those files are left alone.
    for (const QString &nome : pasta.entryList({filtro}, QDir::Files))
        QFile::remove(pasta.filePath(nome));
}
