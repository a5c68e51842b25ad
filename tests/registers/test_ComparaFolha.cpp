// The payroll comparison: the month's period, amounts read with "." as the decimal point and
// compared as currency, the demo's liquidations against payroll files written from its own
// payroll, and the copy into the month's export folder.
#include "ApoioRegistros.h"

#include "Cp1252.h"
#include "EEdBtn.h"
#include "FileLookup.h"
#include "GradePesquisa.h"
#include "IniFile.h"
#include "UComparaFolha.h"
#include "VerificadorPacotes.h"
#include "funcoes.h"
#include "uCopiaArquivo.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

TEST(PeriodoDoMes, JanuaryStartsOnItsSecondDayAndFebruaryFollowsLeapYears)
{
    struct Caso {
        int mes, ano;
        QDate inicio, fim;
    };
    const Caso casos[] = {
        {1, 2026, QDate(2026, 1, 2), QDate(2026, 1, 31)},
        {2, 2026, QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {2, 2024, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {4, 2026, QDate(2026, 4, 1), QDate(2026, 4, 30)},
        {12, 2026, QDate(2026, 12, 1), QDate(2026, 12, 31)},
    };
    for (const Caso &c : casos) {
        const PeriodoFolha p = PeriodoDoMes(c.mes, c.ano);
        EXPECT_EQ(p.inicio, c.inicio) << c.mes << "/" << c.ano;
        EXPECT_EQ(p.fim, c.fim) << c.mes << "/" << c.ano;
    }
}

TEST(LeValorMoeda, PointIsTheDecimalSeparatorWhateverTheLocale)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char *texto;
        bool ok;
        qint64 valor;
    };
    const Caso casos[] = {
        {"1234.56", true, 12345600}, {"0.1", true, 1000},     {"7", true, 70000},   {"-10.25", true, -102500},
        {"3.1415", true, 31415},     {" 12.00 ", true, 120000}, {"1,50", false, 0}, {"1.234.56", false, 0},
        {"", false, 0},              {"abc", false, 0},        {"1.23456", false, 0},
    };
    for (const Caso &c : casos) {
        qint64 valor = 0;
        EXPECT_EQ(LeValorMoeda(QString::fromUtf8(c.texto), valor), c.ok) << c.texto;
        if (c.ok)
            EXPECT_EQ(valor, c.valor) << c.texto;
    }
    QLocale::setDefault(anterior);
}

TEST(ComparaTotais, EqualDifferentOrOneSideEmpty)
{
    EXPECT_EQ(ComparaTotais(3, 100, 2, 100), ResultadoComparacao::Conferem);
    EXPECT_EQ(ComparaTotais(3, 100, 2, 101), ResultadoComparacao::NaoConferem);
    EXPECT_EQ(ComparaTotais(0, 0, 2, 100), ResultadoComparacao::Vazio);
    EXPECT_EQ(ComparaTotais(3, 100, 0, 0), ResultadoComparacao::Vazio);
}

TEST(SomaEmMoeda, EveryRowCountsToTheTenThousandth)
{
    // 0.57 is held as 5699.999... ten-thousandths: cut instead of rounded, every row would take
    // one off and a month of rows would drift below the real sum.
    ClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Currency);
    cds.CreateDataSet();
    for (int i = 0; i < 100; ++i) {
        cds.Append();
        cds.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(0.57);
        cds.Post();
    }
    EXPECT_EQ(SomaEmMoeda(cds, QStringLiteral("VALOR")), 570000);
}

class ComparaFolha : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        ASSERT_TRUE(pasta_.isValid());
        AnoExercicio = QStringLiteral("2026");
    }

    // The demo's March payroll sheets (SIM958) as an FP file; `quebra` puts a quoted comma in
    // field 3 of every line, as the payroll system may write a text field.
    QString ArquivoFP(qint64 acrescimo = 0, bool quebra = false)
    {
        auto conexao = base_->novaConexao();
        QString texto;
        {
            fb::Statement st(*conexao, QStringLiteral("SELECT * FROM SIM958 WHERE DTREFEDOCU = '202603' ORDER BY CDORGAO, CDUNIDADE"));
            st.execute();
            bool primeira = true;
            while (st.next()) {
                QStringList campos;
                for (const char *c : {"TPDOCUMENT", "CDPRALM", "DTVERORCA", "CDORGAO", "CDUNIDADE", "DTCOMPFPAG", "TPFOPAGAME", "DTEMISFPAG",
                                      "DTREFEDOCU", "TTPROVORCA", "TTDEDUCOES"})
                    campos << st.asString(QString::fromLatin1(c)).trimmed();
                if (primeira && acrescimo) {
                    qint64 v = 0;
                    LeValorMoeda(campos[9], v);
                    campos[9] = QString::number(double(v + acrescimo) / 10000.0, 'f', 2);
                }
                primeira = false;
                if (quebra)
                    campos[2] = QStringLiteral("Versão 1, de %1").arg(campos[2]);
                for (QString &c : campos)
                    c = QLatin1Char('"') + c + QLatin1Char('"');
                texto += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            }
        }
        conexao->close();
        const QString nome = pasta_.filePath(QStringLiteral("FP202603.CPF"));
        QFile f(nome);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(cp1252::encode(texto));
        return nome;
    }

    qint64 TotalDaFolha()
    {
        auto conexao = base_->novaConexao();
        qint64 total = 0;
        {
            fb::Statement st(*conexao, QStringLiteral("SELECT TTPROVORCA FROM SIM958 WHERE DTREFEDOCU = '202603'"));
            st.execute();
            while (st.next()) {
                qint64 v = 0;
                EXPECT_TRUE(LeValorMoeda(st.asString(QStringLiteral("TTPROVORCA")), v));
                total += v;
            }
        }
        conexao->close();
        return total;
    }

    QTemporaryDir pasta_;
};

TEST_F(ComparaFolha, TheDemoMonthAgreesWithItsPayrollFile)
{
    // A reversal of one of the month's payroll liquidations, on its last day, is no payroll
    // sheet: neither listed nor summed.
    Executa(QStringLiteral("INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, NUMSUBA) "
                           "SELECT FIRST 1 L.PKEMP, 999, '2026-03-31', -L.VADEM / 2, L.NUMSUB FROM DESLIQ L "
                           "JOIN DESPES D ON D.PKEMP = L.PKEMP JOIN PRALM_FOLHA F ON F.CATEC = D.CATEC "
                           "AND F.TIPO_FOLHA = COALESCE(SUBSTRING(D.PRALM_TIPOFOLHA FROM 1 FOR 2), '00') "
                           "WHERE L.DATAE BETWEEN '2026-03-01' AND '2026-03-30' AND L.VADEM > 0 ORDER BY L.PKEMP, L.NUMSUB"));
    TfrmComparaFolha tela;
    tela.cboMes->setCurrentIndex(2);
    tela.btnPesquisar->click();
    ASSERT_GT(tela.cdsLIQ.RecordCount(), 0);
    EXPECT_EQ(SomaEmMoeda(tela.cdsLIQ, QStringLiteral("VADEM")), TotalDaFolha());
    EXPECT_EQ(tela.pnResultado->text(), QString());  // the file is not read yet

    tela.EditArq->setText(ArquivoFP());
    tela.btnProcessar->click();
    EXPECT_EQ(Caixas().value(0), QStringLiteral("Arquivo Processado Com Sucesso!"));
    EXPECT_EQ(tela.pnResultado->text(), QStringLiteral("Os Valores Conferem"));
    EXPECT_EQ(tela.pnResultado->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_TRUE(QFileInfo::exists(TfrmComparaFolha::ArquivoTrabalho()));
    EXPECT_EQ(tela.cdsDados.FieldByName(QStringLiteral("REF")).AsString(), QStringLiteral("03/2026"));

    // A cent more in the file.
    tela.EditArq->setText(ArquivoFP(100));
    tela.btnProcessar->click();
    EXPECT_EQ(tela.pnResultado->text(), QStringLiteral("Valores não Conferem - Analise com Atenção para Localizar as Diferênças"));
    EXPECT_EQ(tela.pnResultado->palette().color(QPalette::Window), QColor(255, 0, 0));

    // The amounts stand to the right, with thousands separators, under titles to the right.
    for (TGradePesquisa *grade : {tela.GradeLiq, tela.GradeDados}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        const int coluna = grade->model()->columnCount() - 1;
        ASSERT_EQ(grade->model()->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
        EXPECT_TRUE(grade->model()->headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        EXPECT_TRUE(grade->model()->index(0, coluna).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        const QString valor = grade->model()->index(0, coluna).data().toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$")).match(valor).hasMatch()) << valor.toStdString();
    }
    // The file button shows its three dots.
    EXPECT_FALSE(tela.EditArq->Glyph().isNull());

    // Cleared: both lists closed, the panel empty, and a comparison after it stays empty.
    tela.btnLimpar->click();
    EXPECT_EQ(tela.pnResultado->text(), QString());
    tela.Comparar();
    EXPECT_EQ(tela.pnResultado->text(), QString());
}

TEST_F(ComparaFolha, AQuotedCommaKeepsTheFieldsInPlace)
{
    TfrmComparaFolha tela;
    tela.EditArq->setText(ArquivoFP(0, true));
    tela.btnProcessar->click();
    ASSERT_GT(tela.cdsDados.RecordCount(), 0);
    EXPECT_EQ(SomaEmMoeda(tela.cdsDados, QStringLiteral("VALOR")), TotalDaFolha());
    tela.cboMes->setCurrentIndex(2);
    tela.btnPesquisar->click();
    EXPECT_EQ(tela.pnResultado->text(), QStringLiteral("Os Valores Conferem"));
}

TEST_F(ComparaFolha, ACategoryListedUnderTwoTypesCountsItsLiquidationsOnce)
{
    Executa(QStringLiteral("INSERT INTO PRALM_FOLHA (CATEC, TIPO, TIPO_FOLHA) "
                           "SELECT CATEC, 'D', TIPO_FOLHA FROM PRALM_FOLHA WHERE TIPO = 'F'"));
    TfrmComparaFolha tela;
    tela.cboMes->setCurrentIndex(2);
    tela.btnPesquisar->click();
    EXPECT_EQ(SomaEmMoeda(tela.cdsLIQ, QStringLiteral("VADEM")), TotalDaFolha());
}

TEST_F(ComparaFolha, AnUnreadableLineKeepsTheWorkingFileAndSaysWhere)
{
    TfrmComparaFolha tela;
    tela.EditArq->setText(ArquivoFP());
    tela.btnProcessar->click();
    const int linhas = tela.cdsDados.RecordCount();
    ASSERT_GT(linhas, 0);
    const QString nome = pasta_.filePath(QStringLiteral("FP_RUIM.CPF"));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"958\",\"141\",\"202600\",\"01\",\"02\",\"202603\",\"AN\",\"20260325\",\"202603\",\"R$ 10\"\r\n");
    f.close();
    caixas.limpa();
    tela.EditArq->setText(nome);
    tela.btnProcessar->click();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Linha 1: o valor \"R$ 10\" (campo 10)"))) << Caixas().front().toStdString();
    ClientDataSet trabalho;
    trabalho.LoadFromFile(TfrmComparaFolha::ArquivoTrabalho());
    EXPECT_EQ(trabalho.RecordCount(), linhas);
}

// The working file is a binary data packet under its .XML name, fixed texts kept fixed, read
// by the suite's other programs as the screen shows it; one an earlier version left in the XML
// form is still read, and "Processar" replaces it.
TEST_F(ComparaFolha, TheWorkingFileIsABinaryPacketAndAnOldXmlOneIsRead)
{
    const QString trabalho = TfrmComparaFolha::ArquivoTrabalho();
    {
        ClientDataSet antiga;
        antiga.FieldDefs().Add(QStringLiteral("ARQ"), DataSetFieldType::String, 10);
        antiga.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Currency);
        antiga.CreateDataSet();
        antiga.Append();
        antiga.FieldByName(QStringLiteral("ARQ")).SetAsString(QStringLiteral("958"));
        antiga.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(12.34);
        antiga.Post();
        antiga.SaveToFile(trabalho);
    }
    ClientDataSet lida;
    lida.LoadFromFile(trabalho);
    EXPECT_EQ(lida.FieldByName(QStringLiteral("VALOR")).AsCurrency(), 12.34);

    TfrmComparaFolha tela;
    tela.EditArq->setText(ArquivoFP());
    tela.btnProcessar->click();
    ASSERT_GT(tela.cdsDados.RecordCount(), 0);
    QFile f(trabalho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ClientDataSet::IsBinaryPacket(f.readAll()));
    PULA_SEM_AMOSTRAS();
    const verificador::Leitura l = verificador::Le(trabalho);
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    EXPECT_EQ(verificador::Campos(l.pacote), (QStringList{QStringLiteral("ARQ ZSTRING 10"), QStringLiteral("MUN ZSTRING 10"), QStringLiteral("ORGAO ZSTRING 10"),
                                   QStringLiteral("UNID ZSTRING 10"), QStringLiteral("REF ZSTRING 10"), QStringLiteral("TIPO ZSTRING 2"),
                                   QStringLiteral("DATA DATE 4"), QStringLiteral("VALOR FLOAT 8")}));
    EXPECT_EQ(verificador::DiferencaLinhas(verificador::Linhas(tela.cdsDados), l.pacote.value(QStringLiteral("rows")).toArray()), QString());
}

TEST_F(ComparaFolha, CopyCreatesTheMonthFolderAndReportsAMissingSource)
{
    const QString saida = pasta_.filePath(QStringLiteral("SAIDA"));
    ASSERT_TRUE(QDir().mkpath(saida));
    TIniFile(LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), QStringLiteral("PRALMPARAM.ini")))
        .WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHO"), saida);
    const QString origem = ArquivoFP();

    TfrmCopiaArquivo copia(origem, QDir(saida).filePath(QStringLiteral("03/FP202603.CPF")));
    copia.btnCopiar->click();
    copia.btnCopiar->click();  // over the copy already there
    QFile a(origem), b(QDir(saida).filePath(QStringLiteral("03/FP202603.CPF")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_FALSE(QFileInfo::exists(b.fileName() + QStringLiteral(".tmp")));

    TfrmCopiaArquivo semOrigem(pasta_.filePath(QStringLiteral("NAO_HA.CPF")), QDir(saida).filePath(QStringLiteral("04/NAO_HA.CPF")));
    semOrigem.btnCopiar->click();
    EXPECT_FALSE(QFileInfo::exists(QDir(saida).filePath(QStringLiteral("04"))));
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Arquivo Copiado Com Sucesso!"), QStringLiteral("Arquivo Copiado Com Sucesso!"),
                                     QStringLiteral("Arquivo de Origem Não Encontrado!")}));
}

}  // namespace
