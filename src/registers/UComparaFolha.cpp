/*
 * Compares a month's payroll liquidations in the database with the rows of a payroll file, and
 * shows whether their totals match. Pesquisar fills cdsLIQ for the chosen month and Processar
 * loads the file into cdsDados through a working file on disk. Each of them then calls Comparar,
 * which sums both sides in ten-thousandths of currency and paints the result panel in one of three
 * states. Limpar closes both datasets, and CopiarArquivo copies the chosen file into a per-month
 * folder under a configured path. The two grids are unbound before their dataset closes and are
 * rebound after it reopens.
 */
#include "UComparaFolha.h"
#include "ArquivoInteiro.h"

#include "BaseDados.h"
#include "CadastroBase.h"
#include "Cores.h"
#include "Cp1252.h"
#include "EEdBtn.h"
#include "FileLookup.h"
#include "GradePesquisa.h"
#include "ImportacaoFolha.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PastaSegura.h"
#include "UFundo.h"
#include "funcoes.h"
#include "uAppException.h"
#include "uCopiaArquivo.h"
#include "uDM_Gestores.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

// One row per commitment, liquidation date and payroll kind. The payroll-types register may
// list a category under several types: EXISTS takes each liquidation once.
const QString kSqlLiquidacoes = QStringLiteral(
    "SELECT D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG, A.DATAE AS DTLIQ,\n"
    "       CAST(EXTRACT(YEAR FROM A.DATAE) AS SMALLINT) AS ANO, CAST(EXTRACT(MONTH FROM A.DATAE) AS SMALLINT) AS MES,\n"
    "       CAST('000' AS CHAR(3)) AS NUMSUB,\n"
    "       CAST(COALESCE(SUBSTRING(D.PRALM_TIPOFOLHA FROM 1 FOR 2), '00') AS VARCHAR(2)) AS TIPO,\n"
    "       SUM(A.VADEM) AS VADEM\n"
    "FROM VIEWLIQ A\n"
    "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP\n"
    "INNER JOIN DESDIS B ON B.FICHA = D.FICHA\n"
    "INNER JOIN TABEMPRESA Z ON Z.EMPRESA = B.EMPRESA\n"
    "INNER JOIN DESFOR C ON C.CODIF = D.CODIF\n"
    "WHERE A.DATAE BETWEEN :DTINI AND :DTFIM\n"
    "  AND B.EXTRA = 'N'\n"
    "  AND A.VADEM > 0\n"
    "  AND EXISTS (SELECT 1 FROM PRALM_FOLHA F\n"
    "              WHERE F.CATEC = D.CATEC\n"
    "                AND F.TIPO_FOLHA = CAST(COALESCE(SUBSTRING(D.PRALM_TIPOFOLHA FROM 1 FOR 2), '00') AS VARCHAR(2)))\n"
    "GROUP BY D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG, A.DATAE, D.PRALM_TIPOFOLHA\n"
    "ORDER BY D.CATEC, Z.EMPRESA, D.NEMPG, A.DATAE, D.PRALM_TIPOFOLHA");

// Shown by Ajuda in a message box with a single OK button.
const QString kTextoAjuda = QStringLiteral(
    "Clique em \"Pesquisar\" para visualizar os dados que serão gerados no\r\nArquivo de Liquidação (\"612\" \"LQ\" \"DCD\")\r\n\r\n"
    "Referêntes a Folha de Pagamento Conforme Configurado no Menu:\r\n> \"Relacionamento das Tabelas\"\r\n"
    ">>\"Configuração dos Tipos de Folha de Pagamento para LIQUIDAÇÃO\"");

// Shared by Pesquisar and CopiarArquivo, which both stop with this message when MesDoCombo returns
// 0.
const QString kMesNaoEscolhido = QStringLiteral("Selecione o Mês de Referência Antes de Continuar!");

// The two digits the month combo's text starts with; 0 when it does not.
int MesDoCombo(const QComboBox *combo)
{
    // A text starting "03" gives 3. The empty text of no selection, or a first pair that is not a
    // number from 1 to 12, gives 0.
    bool ok = false;
    const int mes = combo->currentText().left(2).toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? mes : 0;
}

// Closes the dataset and rebuilds its fields: five fixed 10-character strings, a fixed 2-character
// TIPO, a date and a currency. CarregaArquivoFolha fills exactly these names.
void DefineCamposDados(ClientDataSet &cds)
{
    cds.Close();
    cds.FieldDefs().Clear();
    for (const char *nome : {"ARQ", "MUN", "ORGAO", "UNID", "REF"})
        cds.FieldDefs().Add(QString::fromLatin1(nome), DataSetFieldType::String, 10).fixed = true;
    cds.FieldDefs().Add(QStringLiteral("TIPO"), DataSetFieldType::String, 2).fixed = true;
    cds.FieldDefs().Add(QStringLiteral("DATA"), DataSetFieldType::Date);
    cds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Currency);
    cds.CreateDataSet();
}

}  // namespace

// The range feeds DTINI and DTFIM in Pesquisar. Its end is the month's last day as UltimoDiaMes
// gives it, for any month.
PeriodoFolha PeriodoDoMes(int mes, int ano)
{
    // January's payroll period starts on its second day.
    return {QDate(ano, mes, mes == 1 ? 2 : 1), QDate(ano, mes, int(UltimoDiaMes(quint16(mes), quint16(ano))))};
}

// Each row's value is scaled by 10000 and rounded before it is added, so 12.3456 adds 123456. The
// grid's row is restored afterwards. A closed or empty dataset gives 0 without moving.
qint64 SomaEmMoeda(ClientDataSet &cds, const QString &campo)
{
    if (!cds.Active() || cds.IsEmpty())
        return 0;
    qint64 total = 0;
    const DataSetBookmark marca = cds.GetBookmark();
    // Stops bound controls from following the cursor on every row of the walk.
    cds.DisableControls();
    for (cds.First(); !cds.Eof(); cds.Next())
        total += std::llround(cds.FieldByName(campo).AsFloat() * 10000.0);
    // The bookmark is used only if it is still valid, so a dataset whose rows changed does not
    // fail here.
    if (marca && cds.BookmarkValid(marca))
        cds.GotoBookmark(marca);
    cds.EnableControls();
    return total;
}

// Undoes the scaling of SomaEmMoeda: 1234500 becomes 123.45, shown with two decimals and a comma
// as the decimal separator.
QString TextoMoeda(qint64 valor)
{
    // Shown in the machine's Brazilian form whatever its locale; the total is exact to the cent.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(valor) / 10000.0, 'f', 2);
}

// Vazio wins whenever either side has no rows, even when both totals are 0. Otherwise only exact
// equality of the scaled totals counts as Conferem.
ResultadoComparacao ComparaTotais(int linhasLiquidacao, qint64 totalLiquidacao, int linhasArquivo, qint64 totalArquivo)
{
    if (linhasLiquidacao == 0 || linhasArquivo == 0)
        return ResultadoComparacao::Vazio;
    return totalLiquidacao == totalArquivo ? ResultadoComparacao::Conferem : ResultadoComparacao::NaoConferem;
}

// Reads the whole file, checks and converts each line into a new dataset, writes that dataset to
// destino, and only then reloads cdsDados from it. Any exception leaves cdsDados as it was.
void CarregaArquivoFolha(const QString &arquivo, ClientDataSet &cdsDados, const QString &destino)
{
    // Picked anywhere, often in a folder other users write too: never read through a link,
    // nor waited on at a fifo.
    const std::optional<QByteArray> lido = ArquivoInteiro::LeArquivoComum(arquivo);
    // An absent file raises with its path in native form.
    if (!lido)
        throw std::runtime_error(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(QDir::toNativeSeparators(arquivo)).toStdString());
    const QStringList linhas = LinhasDoArquivo(*lido);

    ClientDataSet novo;
    DefineCamposDados(novo);
    // Counts lines from 1 so that falha can name the line that failed.
    int numero = 0;
    // Always throws, so a failing line stops the whole reading and no later line is added.
    auto falha = [&](const QString &motivo) {
        throw std::runtime_error(QStringLiteral("Arquivo: %1\rLinha %2: %3").arg(QDir::toNativeSeparators(arquivo)).arg(numero).arg(motivo).toStdString());
    };
    for (const QString &linha : linhas) {
        ++numero;
        // Split as the import splits it, so that a quoted comma stays inside its field.
        QStringList campos = SeparaCamposImportacao(linha);
        // Fewer than ten fields is an error. Only indices 0 to 9 are read, so any extra fields are
        // ignored.
        if (campos.size() < 10)
            falha(QStringLiteral("a linha tem %1 campos e são esperados 10").arg(campos.size()));
        // Cleaned after splitting, so the date and value checks below see the cleaned text.
        for (QString &c : campos)
            c = LimpaCampoFolha(c);
        const QDate data = QDate::fromString(campos.at(7), QStringLiteral("yyyyMMdd"));
        if (!data.isValid())
            falha(QStringLiteral("a data de emissão %1 (campo 8) não é uma data aaaammdd").arg(ValorNaMensagem(campos.at(7))));
        qint64 valor = 0;
        // valor is divided by 10000 when it is stored below, so it holds ten-thousandths, the same
        // unit SomaEmMoeda uses.
        if (!LeValorMoeda(campos.at(9), valor))
            falha(QStringLiteral("o valor %1 (campo 10) não é um número com ponto decimal").arg(ValorNaMensagem(campos.at(9))));
        const QString ref = campos.at(5);
        novo.Append();
        novo.FieldByName(QStringLiteral("ARQ")).SetAsString(campos.at(0));
        novo.FieldByName(QStringLiteral("MUN")).SetAsString(campos.at(1));
        novo.FieldByName(QStringLiteral("ORGAO")).SetAsString(campos.at(3));
        novo.FieldByName(QStringLiteral("UNID")).SetAsString(campos.at(4));
        // Field 6 in the form aaaamm becomes mm/aaaa. A shorter text gives shorter parts, because
        // mid and left clip instead of failing.
        novo.FieldByName(QStringLiteral("REF")).SetAsString(ref.mid(4, 2) + QLatin1Char('/') + ref.left(4));
        // The first two characters of field 7, the same width as the TIPO the liquidation query
        // builds.
        novo.FieldByName(QStringLiteral("TIPO")).SetAsString(campos.at(6).left(2));
        novo.FieldByName(QStringLiteral("DATA")).SetAsDate(data);
        novo.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(double(valor) / 10000.0);
        novo.Post();
    }
    // The working file is replaced only by a whole reading of the payroll file.
    const QString temporario = destino + QStringLiteral(".tmp");
    // A leftover temporary file from an earlier run is removed before the new one is saved.
    QFile::remove(temporario);
    novo.SaveToFile(temporario, DataPacketFormat::Binary);
    // The old working file is removed first, because QFile::rename does not overwrite an existing
    // target.
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        throw std::runtime_error(QStringLiteral("O arquivo de trabalho \"%1\" não pôde ser gravado.").arg(QDir::toNativeSeparators(destino)).toStdString());
    }
    // cdsDados is closed before it loads the file just written.
    cdsDados.Close();
    cdsDados.LoadFromFile(destino);
}

// ---------------------------------------------------------------------------------------

namespace {

// The file button's glyph: three black dots, 11 by 5, on a transparent background (the edit's
// own default glyph is empty).
QImage TresPontos()
{
    // Each dot is a 3 by 3 square starting at x 0, 4 and 8. Rows 0 and 4 stay transparent.
    QImage imagem(11, 5, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    for (int ponto = 0; ponto < 3; ++ponto)
        for (int x = 0; x < 3; ++x)
            for (int y = 1; y < 4; ++y)
                imagem.setPixelColor(ponto * 4 + x, y, Qt::black);
    return imagem;
}

}  // namespace

// dspLIQ runs on the shared connection and, like cdsLIQ, is read-only. The dialog ends by calling
// Limpar, so it opens with both totals blank and the result panel neutral.
TfrmComparaFolha::TfrmComparaFolha(QWidget *parent) : QDialog(parent), dspLIQ(dm->Conexao)
{
    setObjectName(QStringLiteral("frmComparaFolha"));
    setWindowTitle(QStringLiteral("Comparando Liquidações da Folha de Pagamento"));
    dspLIQ.SetReadOnly(true);
    cdsLIQ.SetProvider(&dspLIQ);
    cdsLIQ.SetReadOnly(true);
    cdsLIQ.SetCommandText(kSqlLiquidacoes);

    auto *titulo = new QLabel(QStringLiteral("Comparando Liquidações da Folha de Pagamento"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);

    EditArq = new TEvEditBtn;
    EditArq->setObjectName(QStringLiteral("EditArq"));
    // The edit's button opens the file dialog in EditArqBtnClick.
    EditArq->OnBtnClick = [this](QObject *) { EditArqBtnClick(); };
    EditArq->SetGlyph(TresPontos());
    btnProcessar = new QPushButton(QStringLiteral("Processar"));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar Arquivo"));
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    cboMes = new QComboBox;
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cboMes->addItems(ItensMesFolha());
    // No month is chosen at first, so Pesquisar and CopiarArquivo refuse to run until the user
    // picks one.
    cboMes->setCurrentIndex(-1);
    cboMes->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"));
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnAjuda = new QToolButton;
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda->setText(QStringLiteral("?"));
    btnLimpar = new QPushButton(QStringLiteral("Limpar"));
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    GradeLiq = new TGradePesquisa;
    GradeLiq->setObjectName(QStringLiteral("GradeLiq"));
    GradeDados = new TGradePesquisa;
    GradeDados->setObjectName(QStringLiteral("GradeDados"));
    for (TGradePesquisa *g : {GradeLiq, GradeDados}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The delegate is parented to its grid, so it is deleted together with the grid.
        g->setItemDelegate(new TPinturaListrada(kCoresComparaFolha, g));
    }
    lblTotalLiq = new QLabel;
    lblTotalLiq->setObjectName(QStringLiteral("lblTotalLiq"));
    lblTotalDados = new QLabel;
    lblTotalDados->setObjectName(QStringLiteral("lblTotalDados"));
    pnResultado = new QLabel;
    pnResultado->setObjectName(QStringLiteral("pnResultado"));
    pnResultado->setAlignment(Qt::AlignCenter);
    pnResultado->setMinimumHeight(32);
    pnResultado->setAutoFillBackground(true);
    QFont resultado = pnResultado->font();
    resultado.setBold(true);
    resultado.setPointSize(resultado.pointSize() + 2);
    pnResultado->setFont(resultado);

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(titulo);
    coluna->addWidget(new QLabel(QStringLiteral("Selecione o Arquivo \"958\" \"FP\" \"CPF\" de Folha de Pagamento, para Comparação:")));
    auto *linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(EditArq, 1);
    linhaArquivo->addWidget(btnProcessar);
    linhaArquivo->addWidget(btnCopiar);
    coluna->addLayout(linhaArquivo);
    auto *referencia = new QGroupBox(QStringLiteral(" Selecione a Referência "));
    auto *linhaMes = new QHBoxLayout(referencia);
    linhaMes->addWidget(cboMes);
    linhaMes->addWidget(btnPesquisar);
    linhaMes->addWidget(btnAjuda);
    linhaMes->addStretch(1);
    linhaMes->addWidget(btnLimpar);
    linhaMes->addWidget(btnFechar);
    coluna->addWidget(referencia);
    coluna->addWidget(GradeLiq, 1);
    auto *totalLiq = new QHBoxLayout;
    totalLiq->addStretch(1);
    totalLiq->addWidget(new QLabel(QStringLiteral("Total das Liquidação para Folha:")));
    totalLiq->addWidget(lblTotalLiq);
    coluna->addLayout(totalLiq);
    coluna->addWidget(GradeDados, 1);
    auto *totalDados = new QHBoxLayout;
    totalDados->addStretch(1);
    totalDados->addWidget(new QLabel(QStringLiteral("Total do Arquivo da Folha:")));
    totalDados->addWidget(lblTotalDados);
    coluna->addLayout(totalDados);
    coluna->addWidget(pnResultado);
    resize(900, 640);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmComparaFolha::Pesquisar);
    connect(btnProcessar, &QPushButton::clicked, this, &TfrmComparaFolha::Processar);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmComparaFolha::Limpar);
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmComparaFolha::CopiarArquivo);
    connect(btnAjuda, &QToolButton::clicked, this, &TfrmComparaFolha::Ajuda);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    Limpar();
}

TfrmComparaFolha::~TfrmComparaFolha()
{
    // The grids are child widgets, destroyed by the QDialog base after the dataset members are
    // gone, so they are unbound here first.
    GradeLiq->Liga(nullptr);
    GradeDados->Liga(nullptr);
}

// The working file CarregaArquivoFolha writes and cdsDados is loaded from, kept in the folder
// RetornaCaminho gives for "TD".
QString TfrmComparaFolha::ArquivoTrabalho()
{
    const QString pasta = RetornaCaminho(QStringLiteral("TD"));
    CriaPastas(pasta);  // a new installation has no table-definition folder yet
    return QDir(pasta).filePath(QStringLiteral("PRALM_FOLHA.XML"));
}

void TfrmComparaFolha::Pesquisar()
{
    const int mes = MesDoCombo(cboMes);
    if (mes == 0) {
        MensagemOk(kMesNaoEscolhido);
        cboMes->setFocus();
        return;
    }
    const PeriodoFolha periodo = PeriodoDoMes(mes, AnoExercicio.toInt());
    // Unbound before Close, so the grid never shows a closed dataset.
    GradeLiq->Liga(nullptr);
    cdsLIQ.Close();
    cdsLIQ.Params().ParamByName(QStringLiteral("DTINI")).setValue(periodo.inicio);
    cdsLIQ.Params().ParamByName(QStringLiteral("DTFIM")).setValue(periodo.fim);
    cdsLIQ.Open();
    GradeLiq->Liga(&cdsLIQ, {{QStringLiteral("CATEC")},
                             {QStringLiteral("TIPO")},
                             {QStringLiteral("CODIGO_ORG"), QStringLiteral("ORGÃO")},
                             {QStringLiteral("EMPRESA"), QStringLiteral("ENT.")},
                             {QStringLiteral("DATAE"), QStringLiteral("DATA")},
                             {QStringLiteral("NEMPG"), QStringLiteral("EMPENHO")},
                             {QStringLiteral("NUMSUB"), QStringLiteral("PARCELA")},
                             {QStringLiteral("DTLIQ"), QStringLiteral("DT LIQ.")},
                             {QStringLiteral("ANO")},
                             {QStringLiteral("MES")},
                             {.campo = QStringLiteral("VADEM"), .titulo = QStringLiteral("VALOR"),
                              .alinhamentoTitulo = Qt::AlignRight, .decimais = 2}});
    Comparar();
}

void TfrmComparaFolha::Processar()
{
    const QString arquivo = EditArq->text().trimmed();
    // An empty path, or one ArquivoInteiro::NadaParaLer reports, stops with a prompt before
    // anything is closed.
    if (arquivo.isEmpty() || ArquivoInteiro::NadaParaLer(arquivo)) {
        MensagemOk(QStringLiteral("Selecione o Arquivo \"958\" \"FP\" \"CPF\" de Folha de Pagamento, para Comparação."));
        EditArq->setFocus();
        return;
    }
    // Unbound because loading closes cdsDados. On failure it stays unbound and Comparar is not
    // called, so the totals shown stay as they were.
    GradeDados->Liga(nullptr);
    try {
        CarregaArquivoFolha(arquivo, cdsDados, ArquivoTrabalho());
    } catch (const std::exception &e) {
        MensagemOk(QStringLiteral("O arquivo da folha não pôde ser lido.\r\r") + MensagemExcecao(e), TipoMensagem::Erro);
        return;
    }
    GradeDados->Liga(&cdsDados, {{QStringLiteral("ARQ"), QStringLiteral("ARQUIVO")},
                                 {QStringLiteral("MUN"), QStringLiteral("MUNICIPIO")},
                                 {QStringLiteral("ORGAO"), QStringLiteral("ÓRGÃO")},
                                 {QStringLiteral("UNID"), QStringLiteral("UNIDADE")},
                                 {QStringLiteral("REF"), QStringLiteral("REFÊRENCIA")},
                                 {QStringLiteral("DATA")},
                                 {QStringLiteral("TIPO")},
                                 {.campo = QStringLiteral("VALOR"), .alinhamentoTitulo = Qt::AlignRight, .decimais = 2}});
    Comparar();
    MensagemOk(QStringLiteral("Arquivo Processado Com Sucesso!"), TipoMensagem::Informacao);
}

// Totals are blanked for a closed dataset. The panel's colours and text follow the three outcomes
// of ComparaTotais.
void TfrmComparaFolha::Comparar()
{
    const int linhasLiq = cdsLIQ.Active() ? cdsLIQ.RecordCount() : 0;
    const int linhasDados = cdsDados.Active() ? cdsDados.RecordCount() : 0;
    // Both totals as currency, four decimals: float sums that differ in the last bit are
    // the same money.
    const qint64 totalLiq = SomaEmMoeda(cdsLIQ, QStringLiteral("VADEM"));
    const qint64 totalDados = SomaEmMoeda(cdsDados, QStringLiteral("VALOR"));
    lblTotalLiq->setText(cdsLIQ.Active() ? TextoMoeda(totalLiq) : QString());
    lblTotalDados->setText(cdsDados.Active() ? TextoMoeda(totalDados) : QString());
    QPalette p = pnResultado->palette();
    switch (ComparaTotais(linhasLiq, totalLiq, linhasDados, totalDados)) {
    case ResultadoComparacao::Vazio:
        // The neutral state takes the dialog's own button colours and clears the text.
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
        p.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
        pnResultado->setText(QString());
        break;
    case ResultadoComparacao::NaoConferem:
        p.setColor(QPalette::Window, CorDeTColor(0x0000FF));
        p.setColor(QPalette::WindowText, Qt::white);
        pnResultado->setText(QStringLiteral("Valores não Conferem - Analise com Atenção para Localizar as Diferênças"));
        break;
    case ResultadoComparacao::Conferem:
        p.setColor(QPalette::Window, CorDeTColor(0xFF0000));
        p.setColor(QPalette::WindowText, Qt::white);
        pnResultado->setText(QStringLiteral("Os Valores Conferem"));
        break;
    }
    pnResultado->setPalette(p);
}

// With both datasets closed, Comparar sees zero rows on each side, blanks both totals and shows
// the neutral panel.
void TfrmComparaFolha::Limpar()
{
    GradeLiq->Liga(nullptr);
    GradeDados->Liga(nullptr);
    cdsLIQ.Close();
    cdsDados.Close();
    Comparar();
}

// Copies the chosen file into a folder named after the month, under the CAMINHO value of the PRALM
// section in PRALMPARAM.ini.
void TfrmComparaFolha::CopiarArquivo()
{
    const int mes = MesDoCombo(cboMes);
    if (mes == 0) {
        MensagemOk(kMesNaoEscolhido);
        cboMes->setFocus();
        return;
    }
    const TIniFile parametros(LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), QStringLiteral("PRALMPARAM.ini")));
    const QString saida = parametros.ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHO"), QString());
    const QString origem = EditArq->text().trimmed();
    // Two digits with a leading zero, so month 3 gives the folder "03".
    const QString pastaMes = QDir(saida).filePath(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    TfrmCopiaArquivo copia(origem, QDir::toNativeSeparators(QDir(pastaMes).filePath(QFileInfo(origem).fileName())), this);
    MostraFormComFundo(&copia);
}

void TfrmComparaFolha::Ajuda()
{
    MensagemBotoes(kTextoAjuda, TipoMensagem::Informacao, mbOK, {}, mrOk, 0, QStringLiteral("Ajuda"));
}

void TfrmComparaFolha::EditArqBtnClick()
{
    // The dialog starts from what InicioDialogo derives from the current text and lists only
    // FP*.CPF files. Cancelling returns an empty name, which leaves the edit unchanged.
    const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Salvar em ...."), InicioDialogo(EditArq->text()),
                                                      QStringLiteral("Arquivos da Folha (FP*.CPF)"));
    if (!nome.isEmpty())
        EditArq->setText(QDir::toNativeSeparators(nome));
}
