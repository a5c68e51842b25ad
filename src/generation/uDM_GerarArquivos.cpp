// The engine's construction, its control-command routine, the screen's callbacks and the
// parameter file "PRALMPARAM.ini".
#include "uDM_GerarArquivos.h"

#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "LayoutsSIM.h"
#include "PastaSegura.h"
#include "SqlQuery.h"
#include "TravaPasta.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The page control a tab sheet belongs to (the sheet's parent is the control's page stack).
QTabWidget *controleDePaginas(QWidget *aba)
{
    for (QWidget *p = aba->parentWidget(); p; p = p->parentWidget())
        if (auto *pg = qobject_cast<QTabWidget *>(p))
            return pg->indexOf(aba) >= 0 ? pg : nullptr;
    return nullptr;
}

// A progress bar that was never set reads one below its minimum in Qt; the engine counts
// parts from the minimum, and a position beyond the total stays at the total.
int posicao(const QProgressBar *barra)
{
    return qMax(barra->value(), barra->minimum());
}

// Qt draws a bar whose maximum is its minimum as "busy", an endless animation: a total of no
// parts is shown as an empty bar of one part, and positions stay within the total given.
const char *const kTotalPartes = "totalPartes";

int totalPartes(const QProgressBar *barra)
{
    const QVariant total = barra->property(kTotalPartes);
    return total.isValid() ? total.toInt() : barra->maximum();
}

void defineTotal(QProgressBar *barra, int total)
{
    barra->setProperty(kTotalPartes, total);
    barra->setMaximum(qMax(total, barra->minimum() + 1));
}

void posiciona(QProgressBar *barra, int partes)
{
    barra->setValue(qBound(barra->minimum(), partes, qMax(barra->minimum(), totalPartes(barra))));
}

void acaoPagina(const QString &acao, QObject *controle, const QVariant &valor)
{
    if (acao == u"MUDA_TAB") {
        if (auto *pg = qobject_cast<QTabWidget *>(controle))
            pg->setCurrentIndex(valor.toInt());
    } else if (acao == u"MOSTRA_TAB") {
        // Only a change: the tab widget lays its pages out again and draws the whole page even
        // when the tab already was as asked (at every run's start).
        auto *aba = qobject_cast<QWidget *>(controle);
        QTabWidget *pg = aba ? controleDePaginas(aba) : nullptr;
        if (pg && pg->isTabVisible(pg->indexOf(aba)) != valor.toBool())
            pg->setTabVisible(pg->indexOf(aba), valor.toBool());
    }
}

void acaoBarra(const QString &acao, QObject *controle, const QVariant &valor, QVariant &resultado)
{
    auto *barra = qobject_cast<QProgressBar *>(controle);
    if (!barra)
        return;
    if (acao == u"ATRIB_TOTAL") {
        const int antes = posicao(barra);
        defineTotal(barra, valor.toInt());
        posiciona(barra, antes);
    } else if (acao == u"ATRIB_PARCIAL") {
        posiciona(barra, valor.toInt());
    } else if (acao == u"INC") {
        posiciona(barra, posicao(barra) + 1);
    } else if (acao == u"PEGA_POSICAO") {
        resultado = posicao(barra);
    }
}

void acaoRotulo(const QString &acao, QObject *controle, const QVariant &valor, QVariant &resultado)
{
    auto *rotulo = qobject_cast<QLabel *>(controle);
    if (!rotulo)
        return;
    if (acao == u"ATRIBUIR")
        rotulo->setText(valor.toString());
    else if (acao == u"PEGA_TEXTO")
        resultado = rotulo->text();
}

// "EDIT" also sets and reads the entity label LblNome, which the screen shows as a label.
void acaoEdit(const QString &acao, QObject *controle, const QVariant &valor, QVariant &resultado)
{
    auto *edit = qobject_cast<QLineEdit *>(controle);
    auto *rotulo = qobject_cast<QLabel *>(controle);
    if (acao == u"PEGA_TEXTO") {
        if (edit)
            resultado = edit->text().trimmed();
        else if (rotulo)
            resultado = rotulo->text().trimmed();
    } else if (acao == u"FOCO") {
        if (edit)
            edit->setFocus();
    } else if (acao == u"ATRIBUI") {
        if (edit)
            edit->setText(valor.toString());
        else if (rotulo)
            rotulo->setText(valor.toString());
    }
}

// Changing a combo's items or index from here runs none of its change handlers, as the
// user's choice is what those handlers answer; so the combo's signals are held back.
void acaoCombo(const QString &acao, QObject *controle, const QVariant &valor, QVariant &resultado)
{
    auto *combo = qobject_cast<QComboBox *>(controle);
    if (!combo)
        return;
    if (acao == u"PEGA_INDEX") {
        resultado = combo->currentIndex();
    } else if (acao == u"FOCO") {
        combo->setFocus();
    } else if (acao == u"MUDA_INDEX") {
        const QSignalBlocker bloqueio(combo);
        combo->setCurrentIndex(valor.toInt());
    } else if (acao == u"PEGA_TEXTO") {
        resultado = combo->currentText();
    } else if (acao == u"ADD") {
        // Qt chooses the first item of an empty combo by itself; adding must not choose.
        const QSignalBlocker bloqueio(combo);
        const int antes = combo->currentIndex();
        combo->addItem(valor.toString());
        if (combo->currentIndex() != antes)
            combo->setCurrentIndex(antes);
    }
}

// A change of tick state runs the checkbox's click handler, as a user's click would; the
// screen's handlers listen to clicked() (or to toggled(), which setChecked already emits).
void acaoCaixa(const QString &acao, QObject *controle, const QVariant &valor, QVariant &resultado)
{
    auto *caixa = qobject_cast<QCheckBox *>(controle);
    if (!caixa)
        return;
    if (acao == u"PEGA_CHECKED") {
        resultado = caixa->isChecked();
    } else if (acao == u"MARCAR") {
        const bool marcar = valor.toBool();
        if (caixa->isChecked() == marcar)
            return;
        caixa->setChecked(marcar);
        if (caixa->isChecked() == marcar)
            emit caixa->clicked(marcar);
    }
}

void acaoMemo(const QString &acao, QObject *controle, const QVariant &valor)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(controle)) {
        if (acao == u"LIMPAR")
            memo->clear();
        else if (acao == u"ADD")
            memo->appendPlainText(valor.toString());
    } else if (auto *rico = qobject_cast<QTextEdit *>(controle)) {
        if (acao == u"LIMPAR") {
            rico->clear();
        } else if (acao == u"ADD") {
            // As plain text: an SQL line is never markup.
            QTextCursor cursor(rico->document());
            cursor.movePosition(QTextCursor::End);
            if (!rico->document()->isEmpty())
                cursor.insertBlock();
            cursor.insertText(valor.toString());
        }
    }
}

void acaoBotao(const QString &acao, QObject *controle, const QVariant &valor)
{
    auto *botao = qobject_cast<QWidget *>(controle);
    if (!botao)
        return;
    if (acao == u"EXIBE")
        botao->setVisible(valor.toBool());
    else if (acao == u"HABILITA")
        botao->setEnabled(valor.toBool());
}

const QString kSecao = QStringLiteral("PRALM");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control commands and callbacks
// ---------------------------------------------------------------------------------------------

void TTela::Preenche(const QObject *tela)
{
    struct Membro {
        const char *nome;
        QObject *TTela::*membro;
    };
    static const Membro membros[] = {
        {"PgGeral", &TTela::PgGeral}, {"TabErros", &TTela::TabErros}, {"LabContaErros", &TTela::LabContaErros},
        {"ProgTotal", &TTela::ProgTotal}, {"ProgParcial", &TTela::ProgParcial}, {"Status", &TTela::Status},
        {"EdMunicipio", &TTela::EdMunicipio}, {"EdEmpresa", &TTela::EdEmpresa}, {"CboMesSIM", &TTela::CboMesSIM},
        {"ComboResponsavel", &TTela::ComboResponsavel}, {"ComboTipoEnvio", &TTela::ComboTipoEnvio},
        {"CheckConsolidar", &TTela::CheckConsolidar}, {"EdCaminho", &TTela::EdCaminho}, {"Memo1", &TTela::Memo1},
        {"BtnGeraArq", &TTela::BtnGeraArq}, {"BtnEtiqueta", &TTela::BtnEtiqueta}, {"BtnOficio", &TTela::BtnOficio},
        {"BtnVisualizar", &TTela::BtnVisualizar}, {"BitParar", &TTela::BitParar}, {"CheckCTR", &TTela::CheckCTR},
        {"CheckRPP", &TTela::CheckRPP}, {"CheckPAT", &TTela::CheckPAT}, {"CheckCPF", &TTela::CheckCPF},
        {"CheckOSE", &TTela::CheckOSE}, {"CheckOUT", &TTela::CheckOUT}, {"CheckCRD", &TTela::CheckCRD},
        {"CheckDCD", &TTela::CheckDCD}, {"CheckOSC", &TTela::CheckOSC}, {"CheckLCO", &TTela::CheckLCO},
        {"CheckDCR", &TTela::CheckDCR}, {"CheckBAL", &TTela::CheckBAL}, {"CheckBAS", &TTela::CheckBAS},
        {"CheckORC", &TTela::CheckORC}, {"LblNome", &TTela::LblNome}, {"CheckTOD", &TTela::CheckTOD},
        {"ComboXML", &TTela::ComboXML}, {"CheckBoxXML", &TTela::CheckBoxXML}, {"ComboFiltroErro", &TTela::ComboFiltroErro},
        {"ComboTipoBalancete", &TTela::ComboTipoBalancete},
    };
    const QList<QObject *> controles = tela ? tela->findChildren<QObject *>() : QList<QObject *>();
    for (const Membro &m : membros) {
        this->*m.membro = nullptr;
        for (QObject *c : controles)
            if (c->objectName().compare(QLatin1String(m.nome), Qt::CaseInsensitive) == 0) {
                this->*m.membro = c;
                break;
            }
    }
}

void TDM_GerarArquivos::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                                 QVariant &resultado)
{
    if (!controle)
        return;
    if (tipo == u"PAGE")
        acaoPagina(acao, controle, valor);
    else if (tipo == u"BARRA")
        acaoBarra(acao, controle, valor, resultado);
    else if (tipo == u"LABEL")
        acaoRotulo(acao, controle, valor, resultado);
    else if (tipo == u"EDIT")
        acaoEdit(acao, controle, valor, resultado);
    else if (tipo == u"COMBO")
        acaoCombo(acao, controle, valor, resultado);
    else if (tipo == u"CHECKBOX")
        acaoCaixa(acao, controle, valor, resultado);
    else if (tipo == u"MEMO")
        acaoMemo(acao, controle, valor);
    else if (tipo == u"BOTAO")
        acaoBotao(acao, controle, valor);
}

QVariant TDM_GerarArquivos::LeTela(const QString &tipo, const QString &acao, QObject *controle)
{
    QVariant resultado;
    AcaoTela(tipo, acao, controle, QVariant(), resultado);
    return resultado;
}

// A month has some eighty files: a screen drawn at each of them costs many times the run.
void TDM_GerarArquivos::AtualizaTela()
{
    if (repintura_.isValid() && repintura_.elapsed() < RitmoRepintura)
        return;
    AtualizaTelaAgora();
}

// The pass through the window messages at every file's start and close keeps the same pace:
// each pass draws whatever the run changed since the last (the status, the list), and at every
// file that was a sixth of a shown run. "Cancelar" still answers within one pace.
void TDM_GerarArquivos::ProcessaMensagensNoRitmo()
{
    if (eventos_.isValid() && eventos_.elapsed() < RitmoRepintura)
        return;
    eventos_.start();
    ProcessaMensagens();
}

void TDM_GerarArquivos::AtualizaTelaAgora()
{
    if (!_AtualizaTela)
        return;
    repintura_.start();
    _AtualizaTela();
}

bool TDM_GerarArquivos::VerificaSeFaz(const QString &arquivo, const QString &codigo)
{
    return _VerificaSeFaz ? _VerificaSeFaz(arquivo, codigo) : false;
}

QString TDM_GerarArquivos::NomeCaixaArquivo(const QString &arquivo, const QString &codigo)
{
    return QStringLiteral("ch") + arquivo.mid(0, 2) + arquivo.mid(3, 3) + codigo;
}

QString TDM_GerarArquivos::TipoInteiro(const QString &tipo)
{
    const QString separador = QStringLiteral(" - ");
    const qsizetype fim = tipo.indexOf(separador);
    const LayoutSIM *layout = fim > 0 ? LayoutPorCodigo(tipo.left(fim)) : nullptr;
    if (!layout)
        return tipo;
    const QString inteiro = layout->Codigo() + separador + layout->Descricao();
    // Only the layout's own text, cut or whole: anything else is shown as it was logged.
    return inteiro.startsWith(tipo.trimmed()) ? inteiro : tipo;
}

bool TDM_GerarArquivos::CaixaArquivoMarcada(const QObject *tela, const QString &arquivo, const QString &codigo)
{
    if (!tela)
        return false;
    const QCheckBox *caixa = CaixaDeNome(tela, NomeCaixaArquivo(arquivo, codigo));
    return caixa && caixa->isChecked();
}

QCheckBox *TDM_GerarArquivos::CaixaDeNome(const QObject *tela, const QString &nome)
{
    // Every file of a run asks for its box: a walk that stops there, comparing only names of
    // the same length, instead of listing every check box of the screen each time.
    if (!tela)
        return nullptr;
    for (QObject *filho : tela->children()) {
        const QString n = filho->objectName();
        if (n.size() == nome.size() && n.compare(nome, Qt::CaseInsensitive) == 0)
            if (auto *caixa = qobject_cast<QCheckBox *>(filho))
                return caixa;
        if (QCheckBox *caixa = CaixaDeNome(filho, nome))
            return caixa;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Parameter file
// ---------------------------------------------------------------------------------------------

namespace {

// The group checkboxes the file keeps, in the file's order (the partnership group is not kept).
struct GrupoGuardado {
    const char *chave;
    QObject *TTela::*membro;
};

const GrupoGuardado kGrupos[] = {
    {"CheckORC", &TTela::CheckORC}, {"CheckCPF", &TTela::CheckCPF}, {"CheckBAS", &TTela::CheckBAS},
    {"CheckBAL", &TTela::CheckBAL}, {"CheckDCR", &TTela::CheckDCR}, {"CheckLCO", &TTela::CheckLCO},
    {"CheckDCD", &TTela::CheckDCD}, {"CheckCRD", &TTela::CheckCRD}, {"CheckCTR", &TTela::CheckCTR},
    {"CheckPAT", &TTela::CheckPAT}, {"CheckOSE", &TTela::CheckOSE}, {"CheckOUT", &TTela::CheckOUT},
    {"CheckRPP", &TTela::CheckRPP},
};

struct ComboGuardado {
    const char *chave;
    QObject *TTela::*membro;
    int padrao;
};

const ComboGuardado kCombos[] = {
    {"REFERENCIA", &TTela::CboMesSIM, -1},
    {"RESPONSAVELENVIO", &TTela::ComboResponsavel, -1},
    {"TIPOBALANCETE", &TTela::ComboTipoBalancete, 0},
    {"TIPOENVIO", &TTela::ComboTipoEnvio, 0},
};

}  // namespace

QString TDM_GerarArquivos::ArquivoParametros()
{
    return LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), QStringLiteral("PRALMPARAM.ini"));
}

void TDM_GerarArquivos::_GravaINI()
{
    // Every key in one save: the file is rewritten once, and a value that cannot be stored
    // leaves the whole file as it was.
    TIniFile ini(ArquivoParametros());
    ini.BeginUpdate();
    auto texto = [&](const char *chave, const QString &tipo, QObject *controle) {
        const QVariant v = LeTela(tipo, QStringLiteral("PEGA_TEXTO"), controle);
        if (v.isValid())
            ini.WriteString(kSecao, QString::fromLatin1(chave), v.toString());
    };
    texto("CAMINHO", QStringLiteral("EDIT"), Tela.EdCaminho);
    texto("UNIDADE", QStringLiteral("EDIT"), Tela.EdMunicipio);
    texto("EMPRESA", QStringLiteral("EDIT"), Tela.EdEmpresa);
    texto("NEMPRESA", QStringLiteral("LABEL"), Tela.LblNome);

    for (const ComboGuardado &c : kCombos) {
        const QVariant v = LeTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_INDEX"), Tela.*c.membro);
        if (v.isValid())
            ini.WriteInteger(kSecao, QString::fromLatin1(c.chave), v.toInt());
    }

    auto caixa = [&](const QString &chave, QObject *controle) {
        const QVariant v = LeTela(QStringLiteral("CHECKBOX"), QStringLiteral("PEGA_CHECKED"), controle);
        if (v.isValid())
            ini.WriteBool(kSecao, chave, v.toBool());
    };
    caixa(QStringLiteral("CheckConsolidar"), Tela.CheckConsolidar);
    for (const GrupoGuardado &g : kGrupos)
        caixa(QString::fromLatin1(g.chave), Tela.*g.membro);
    ini.UpdateFile();
}

void TDM_GerarArquivos::_LeIni()
{
    const TIniFile ini(ArquivoParametros());
    QVariant nada;
    auto texto = [&](const char *chave) { return ini.ReadString(kSecao, QString::fromLatin1(chave), QString()); };
    auto atribui = [&](QObject *controle, const QString &valor) {
        AcaoTela(QStringLiteral("EDIT"), QStringLiteral("ATRIBUI"), controle, valor, nada);
    };

    atribui(Tela.EdCaminho, texto("CAMINHO"));
    _CodMunicipio = texto("UNIDADE");
    atribui(Tela.EdMunicipio, _CodMunicipio);
    atribui(Tela.EdEmpresa, texto("EMPRESA"));
    atribui(Tela.LblNome, texto("NEMPRESA"));

    for (const ComboGuardado &c : kCombos)
        AcaoTela(QStringLiteral("COMBO"), QStringLiteral("MUDA_INDEX"), Tela.*c.membro,
                 ini.ReadInteger(kSecao, QString::fromLatin1(c.chave), c.padrao), nada);

    auto marca = [&](const QString &chave, QObject *controle) {
        AcaoTela(QStringLiteral("CHECKBOX"), QStringLiteral("MARCAR"), controle, ini.ReadBool(kSecao, chave, true), nada);
    };
    marca(QStringLiteral("CheckConsolidar"), Tela.CheckConsolidar);
    for (const GrupoGuardado &g : kGrupos)
        marca(QString::fromLatin1(g.chave), Tela.*g.membro);

    _VarBlocoNotas = texto("BLOCO_NOTAS");
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

TDM_GerarArquivos::TDM_GerarArquivos()
{
    PreparaDatasets();
}

// The datasets that carry a file name write it once more as they close (see PreparaDatasets):
// while the working files are still this engine's, before the members (the lock among them) go.
// An engine that never held them (a screen opened while another run holds them) writes nothing
// over that run's files.
TDM_GerarArquivos::~TDM_GerarArquivos()
{
    std::unique_ptr<TravaPasta> momento;
    if (!travaTrabalho_)
        momento = TravaTrabalhoSeLivre();
    const bool nossos = travaTrabalho_ || momento;
    for (ClientDataSet *cds : {&cdsOficio, &cdsEnt, &CdsLista, &cdsEtiqueta}) {
        try {
            if (!nossos)
                cds->SetFileName(QString());
            cds->Close();
        } catch (...) {
            // The dataset was going away with its data all the same.
        }
    }
}
