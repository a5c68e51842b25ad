// The payroll import: file names, the field cleaning, and whole files imported into the demo
// municipality's database (each file stored whole or not at all), then through the screen.
#include "ApoioRegistros.h"

#include "Cp1252.h"
#include "ImportacaoFolha.h"
#include "UImportaFolha.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

TEST(NomeArquivoFolha, FolderJoinedAsAPath)
{
    struct Caso {
        const char *pasta, *prefixo;
        int mes;
        const char *nome;
    };
    const Caso casos[] = {
        {"/sim/03/", "AP", 3, "/sim/03/AP202603.CPF"},
        {"/sim/03", "AP", 3, "/sim/03/AP202603.CPF"},  // no final separator
        {"/sim/03 ", "FP", 12, "/sim/03 /FP202612.CPF"},  // a folder's name may end in a blank
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NomeArquivoFolha(QString::fromUtf8(c.pasta), QString::fromUtf8(c.prefixo), 2026, c.mes), QString::fromUtf8(c.nome))
            << c.pasta;
    EXPECT_EQ(ReferenciaFolha(2026, 1), QStringLiteral("202601"));
}

TEST(LimpaCampoFolha, LosesItsFirstCommaAndSurroundingBlanks)
{
    const std::pair<const char *, const char *> casos[] = {
        {"  abc ", "abc"},
        {"Rua A, 10", "Rua A 10"},
        {"a,b,c", "ab,c"},
        {",", ""},
        {"", ""},
    };
    for (const auto &[campo, valor] : casos)
        EXPECT_EQ(LimpaCampoFolha(QString::fromUtf8(campo)), QString::fromUtf8(valor)) << campo;
}

// A line of a file with every mapped field filled: "<column> <line>" quoted, the month's
// reference in DTREFEDOCU.
QString LinhaDe(const ArquivoFolha &a, int numero, const QString &referencia)
{
    QStringList campos;
    for (const QString &coluna : a.colunas)
        campos << QLatin1Char('"') + (coluna == QLatin1String("DTREFEDOCU") ? referencia : QStringLiteral("%1 %2").arg(coluna.left(6)).arg(numero))
                      + QLatin1Char('"');
    return campos.join(QLatin1Char(','));
}

class FolhaImportacao : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        ASSERT_TRUE(pasta_.isValid());
    }

    // The nine files of March 2026 with `linhas` lines each (file by file when given).
    void EscreveArquivos(int linhas, const QString &referencia = QStringLiteral("202603"))
    {
        for (const ArquivoFolha &a : ArquivosFolha()) {
            QStringList texto;
            for (int i = 1; i <= linhas; ++i)
                texto << LinhaDe(a, i, referencia);
            Escreve(a.prefixo, texto);
        }
    }
    void Escreve(const QString &prefixo, const QStringList &linhas)
    {
        QFile f(NomeArquivoFolha(pasta_.path(), prefixo, 2026, 3));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString texto;
        for (const QString &l : linhas)
            texto += l + QStringLiteral("\r\n");
        f.write(cp1252::encode(texto));
    }
    std::vector<ResultadoArquivoFolha> Importa(bool excluir = true)
    {
        TImportacaoFolha importacao(dm->Conexao, 2026, 3, excluir);
        return importacao.Importa(pasta_.path());
    }
    long long Mes(const QString &tabela, const QString &ref = QStringLiteral("202603"))
    {
        return Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DTREFEDOCU = ?").arg(tabela), {ref});
    }

    QTemporaryDir pasta_;
};

TEST_F(FolhaImportacao, AMonthImportedTwiceLeavesOneCopy)
{
    EscreveArquivos(3);
    const long long outrosMeses = Conta(QStringLiteral("SELECT COUNT(*) FROM SIM959 WHERE DTREFEDOCU <> '202603'"));
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = Importa();
        ASSERT_EQ(r.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(r[i].situacao, SituacaoArquivoFolha::Importado) << i << r[i].erro.toStdString();
            EXPECT_EQ(r[i].registros, 3);
            EXPECT_EQ(Mes(ArquivosFolha()[i].tabela), 3) << ArquivosFolha()[i].tabela.toStdString();
        }
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM SIM959 WHERE DTREFEDOCU <> '202603'")), outrosMeses);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT CDORGAO FROM SIM958 WHERE DTREFEDOCU = '202603' ORDER BY CDORGAO")).toString(),
              QStringLiteral("CDORGA 1"));
}

TEST_F(FolhaImportacao, AMissingFileIsSignedAndTheOthersGoOn)
{
    EscreveArquivos(2);
    QFile::remove(NomeArquivoFolha(pasta_.path(), QStringLiteral("DS"), 2026, 3));
    const long long antes = Mes(QStringLiteral("SIM952"));
    const auto r = Importa();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[1].situacao, SituacaoArquivoFolha::Ausente);
    EXPECT_EQ(r[8].situacao, SituacaoArquivoFolha::Importado);
    EXPECT_EQ(Mes(QStringLiteral("SIM952")), antes);
    EXPECT_EQ(Mes(QStringLiteral("SIM959")), 2);
}

// An empty file is a month with nothing in it: with the box ticked it takes the place of the
// month's rows like any other file, with none; with the box cleared the month is kept.
TEST_F(FolhaImportacao, AnEmptyFileIsAMonthWithNoRows)
{
    const long long outrosMeses = Conta(QStringLiteral("SELECT COUNT(*) FROM SIM958 WHERE DTREFEDOCU <> '202603'"));
    const long long antes = Mes(QStringLiteral("SIM958"));
    ASSERT_GT(antes, 0);  // the demo's payroll of March
    struct Caso {
        const char *nome;
        QStringList linhas;
        bool excluir;
    };
    const Caso casos[] = {
        {"no line, month kept", {}, false},
        {"blank lines only, month kept", {QString(), QStringLiteral("   ")}, false},
        {"blank lines only, month replaced", {QString(), QStringLiteral("   ")}, true},
        {"no line, month replaced", {}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const long long mesAntes = Mes(QStringLiteral("SIM958"));
        EscreveArquivos(2);
        Escreve(QStringLiteral("FP"), c.linhas);
        const auto r = Importa(c.excluir);
        ASSERT_EQ(r.size(), 9u);
        EXPECT_EQ(r[7].situacao, c.excluir ? SituacaoArquivoFolha::Importado : SituacaoArquivoFolha::JaImportado)
            << r[7].erro.toStdString();
        EXPECT_EQ(r[7].registros, 0);
        EXPECT_EQ(Mes(QStringLiteral("SIM958")), c.excluir ? 0 : mesAntes);
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM SIM958 WHERE DTREFEDOCU <> '202603'")), outrosMeses);
    }
    // A month with no payroll rows yet takes an empty file too, with the box cleared.
    const auto r = Importa(false);
    EXPECT_EQ(r[7].situacao, SituacaoArquivoFolha::Importado);
    EXPECT_EQ(Mes(QStringLiteral("SIM958")), 0);
}

TEST_F(FolhaImportacao, MonthAlreadyThereIsLeftOutWhenItsRowsAreKept)
{
    const long long antes = Mes(QStringLiteral("SIM958"));
    ASSERT_GT(antes, 0);  // the demo's payroll of March
    EscreveArquivos(1);
    const auto r = Importa(false);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[7].situacao, SituacaoArquivoFolha::JaImportado);
    EXPECT_EQ(r[7].registros, 0);
    EXPECT_EQ(Mes(QStringLiteral("SIM958")), antes);
    EXPECT_EQ(r[4].situacao, SituacaoArquivoFolha::Importado);  // no extinction in March
}

// A bad line in file 5: files 1-4 stored, table 5 exactly as it was (its month's old rows
// too), the file and line named, the files after it not read.
TEST_F(FolhaImportacao, ABadLineLeavesItsTableAsItWas)
{
    const ArquivoFolha &er = ArquivosFolha()[4];
    struct Caso {
        const char *nome;
        QString linha;
        QString motivo;
    };
    const Caso casos[] = {
        {"missing fields", QStringLiteral("\"955\",\"141\",\"101\""), "a linha tem 3 campos e são esperados 14"},
        // Another month's line would replace this month's rows and be stored under its own.
        {"another month", LinhaDe(er, 2, QStringLiteral("202512")),
         "a referência da linha (campo 14, DTREFEDOCU) é \"202512\" e o mês escolhido é 202603; o arquivo não é deste mês"},
        // The month counts, not only the year.
        {"another month of the same year", LinhaDe(er, 2, QStringLiteral("202602")),
         "a referência da linha (campo 14, DTREFEDOCU) é \"202602\" e o mês escolhido é 202603; o arquivo não é deste mês"},
        // Named with its column and width, not the engine's "string right truncation".
        {"too long for its column",
         LinhaDe(er, 2, QStringLiteral("202603")).replace(QStringLiteral("DEITEM 2"), QString(5000, QLatin1Char('A'))),
         "o campo DEITEMREMU (campo 5) tem 5000 caracteres e o limite é "},
        // The column's width exactly, plus one: the smallest value the engine would refuse.
        {"one character over its column",
         LinhaDe(er, 2, QStringLiteral("202603")).replace(QStringLiteral("DEITEM 2"), QString(256, QLatin1Char('A'))),
         QStringLiteral("o campo DEITEMREMU (campo 5) tem 256 caracteres e o limite é 255: \"%1...\"").arg(QString(60, QLatin1Char('A')))},
        {"one field short", LinhaDe(er, 2, QStringLiteral("202603")).section(QLatin1Char(','), 0, -2),
         "a linha tem 13 campos e são esperados 14"},
        // A quote inside a field moves the fields after it: that field is named, not the month
        // that the moved fields seem to give.
        {"a quote inside a field",
         LinhaDe(er, 2, QStringLiteral("202603")).replace(QStringLiteral("\"DEITEM 2\""), QStringLiteral("\"DEITEM \"X\" 2\"")),
         "o campo DEITEMREMU (campo 5) tem aspas (\") no meio do texto, que o partem em outros campos: \"DEITEM \"X\" 2\",\"TIPOAM"},
        {"a quote never closed", LinhaDe(er, 2, QStringLiteral("202603")).chopped(1),
         "o campo DTREFEDOCU (campo 14) abre aspas (\") que não se fecham até o fim da linha: \"202603\""},
        // A value of a whole file is cut in the message, its length said.
        {"a reference of 100000 characters", LinhaDe(er, 2, QString(100000, QLatin1Char('9'))),
         QStringLiteral("a referência da linha (campo 14, DTREFEDOCU) é \"%1...\" (100000 caracteres) e o mês escolhido é 202603")
             .arg(QString(60, QLatin1Char('9')))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Executa(QStringLiteral("DELETE FROM SIM955 WHERE DTREFEDOCU = '202603'"));
        Executa(QStringLiteral("INSERT INTO SIM955 (TPDOCUMENT, CDITEMREMU, DTREFEDOCU) VALUES ('955', 'ANTIGO', '202603')"));
        Executa(QStringLiteral("DELETE FROM SIM951 WHERE DTREFEDOCU = '202603'"));
        EscreveArquivos(2);
        Escreve(er.prefixo, {LinhaDe(er, 1, QStringLiteral("202603")), c.linha, LinhaDe(er, 3, QStringLiteral("202603"))});
        const auto r = Importa();
        ASSERT_EQ(r.size(), 5u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(r[i].situacao, SituacaoArquivoFolha::Importado) << i;
        EXPECT_EQ(Mes(QStringLiteral("SIM951")), 2);
        EXPECT_EQ(r[4].situacao, SituacaoArquivoFolha::Erro);
        EXPECT_EQ(r[4].registros, 0);
        EXPECT_TRUE(r[4].erro.contains(QDir::toNativeSeparators(r[4].arquivo))) << r[4].erro.toStdString();
        EXPECT_TRUE(r[4].erro.contains(QStringLiteral("Linha 2: ") + c.motivo)) << r[4].erro.toStdString();
        EXPECT_LT(r[4].erro.size(), 1000);
        EXPECT_EQ(Mes(QStringLiteral("SIM955")), 1);
        EXPECT_EQ(Consulta(QStringLiteral("SELECT CDITEMREMU FROM SIM955 WHERE DTREFEDOCU = '202603'")).toString(), QStringLiteral("ANTIGO"));
        EXPECT_EQ(Mes(QStringLiteral("SIM956")), 0);
    }
}

// Another station storing the same table (its import not yet committed): the file is refused
// at once, in Portuguese and naming the table, and stores nothing, so the month is in the
// table once, as the other station stores it; once that one is done, the import goes through.
TEST_F(FolhaImportacao, ATableAnotherStationIsStoringIsRefusedAndKeepsOneCopy)
{
    EscreveArquivos(2);
    ASSERT_EQ(Mes(QStringLiteral("SIM955")), 0);  // no extinction in the demo's March
    auto outra = base_->novaConexao();
    fb::Transaction tx(*outra);
    fb::Statement st(tx, QStringLiteral("INSERT INTO SIM955 (TPDOCUMENT, CDITEMREMU, DTREFEDOCU) VALUES ('955', 'OUTRA', '202603')"));
    st.execute();

    auto r = Importa();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[3].situacao, SituacaoArquivoFolha::Importado);
    EXPECT_EQ(r[4].situacao, SituacaoArquivoFolha::Erro);
    EXPECT_TRUE(r[4].erro.contains(QStringLiteral("\routra estação (ou outro programa) está gravando na tabela SIM955 neste "
                                                  "momento, provavelmente importando a folha; nada deste arquivo foi gravado.")))
        << r[4].erro.toStdString();
    tx.commit();
    EXPECT_EQ(Mes(QStringLiteral("SIM955")), 1);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT CDITEMREMU FROM SIM955 WHERE DTREFEDOCU = '202603'")).toString(), QStringLiteral("OUTRA"));

    r = Importa();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[4].situacao, SituacaoArquivoFolha::Importado) << r[4].erro.toStdString();
    EXPECT_EQ(Mes(QStringLiteral("SIM955")), 2);
}

TEST_F(FolhaImportacao, FieldsAreStoredAsTheFileMeansThem)
{
    EscreveArquivos(1);
    const ArquivoFolha &ap = ArquivosFolha()[0];
    const QString cheio = QString(80, QChar(0xC3));  // NOMEPAI holds 80 characters: 160 bytes of accented ones
    QStringList campos;
    for (const QString &coluna : ap.colunas) {
        if (coluna == QLatin1String("NOMEAGENTE"))
            campos << QStringLiteral("\"  JOÃO CONCEIÇÃO  \"");
        else if (coluna == QLatin1String("ENDEREAGEN"))
            campos << QStringLiteral("\"Rua São José, 45, Centro, Iguatu\"");
        else if (coluna == QLatin1String("NOMEMAE"))
            campos << QStringLiteral("\"Maria, das Dores\"");
        else if (coluna == QLatin1String("NOMEPAI"))
            campos << QLatin1Char('"') + cheio + QLatin1Char('"');
        else if (coluna == QLatin1String("FONEAGENTE"))
            campos << QString();  // empty field between two commas
        else if (coluna == QLatin1String("DTREFEDOCU"))
            campos << QStringLiteral("202603");
        else
            campos << QStringLiteral("1");
    }
    Escreve(ap.prefixo, {campos.join(QLatin1Char(',')) + QStringLiteral(",\"ignorado\"")});
    const auto r = Importa();
    ASSERT_EQ(r[0].situacao, SituacaoArquivoFolha::Importado) << r[0].erro.toStdString();
    const QString onde = QStringLiteral(" FROM SIM951 WHERE DTREFEDOCU = '202603'");
    EXPECT_EQ(Consulta(QStringLiteral("SELECT ENDEREAGEN") + onde).toString(), QStringLiteral("Rua São José, 45, Centro, Iguatu"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT NOMEAGENTE") + onde).toString(), QStringLiteral("JOÃO CONCEIÇÃO"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT NOMEMAE") + onde).toString(), QStringLiteral("Maria das Dores"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT NOMEPAI") + onde).toString(), cheio);
    EXPECT_TRUE(Consulta(QStringLiteral("SELECT FONEAGENTE") + onde).isNull());
}

TEST_F(FolhaImportacao, AFileSavedAsUtf8StoresNothing)
{
    EscreveArquivos(1);
    QFile f(NomeArquivoFolha(pasta_.path(), QStringLiteral("AP"), 2026, 3));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(LinhaDe(ArquivosFolha()[0], 1, QStringLiteral("202603")).replace(QStringLiteral("NOMEAG"), QStringLiteral("JOÃO")).toUtf8());
    f.close();
    const auto r = Importa();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].situacao, SituacaoArquivoFolha::Erro);
    EXPECT_TRUE(r[0].erro.contains(QStringLiteral("UTF-8"))) << r[0].erro.toStdString();
    EXPECT_EQ(Mes(QStringLiteral("SIM951")), 0);
}

// --- The screen ----------------------------------------------------------------------------

TEST_F(FolhaImportacao, ScreenShowsSignsAndCounts)
{
    EscreveArquivos(2);
    Escreve(QStringLiteral("ER"), {});  // an empty file
    QFile::remove(NomeArquivoFolha(pasta_.path(), QStringLiteral("SR"), 2026, 3));

    TfrmImportaFolha tela;
    EXPECT_EQ(tela.Mexer, 2026);
    // Typed, in lower case and without a final separator: folder names are case-sensitive, so
    // the folder stays as typed.
    ASSERT_NE(pasta_.path(), pasta_.path().toUpper());
    tela.EdDiretorio->setFocus();
    Digita(tela.EdDiretorio, pasta_.path());
    EXPECT_EQ(tela.EdDiretorio->text(), pasta_.path());
    tela.CboMes->setCurrentIndex(2);
    tela.BtnImportar->click();

    EXPECT_EQ(Caixas().value(0), QStringLiteral("Fim da Importação do(s) Arquivo(s)!"));
    for (int i = 0; i < 9; ++i) {
        // The empty file is a success with no rows; only the missing one is signed ✗.
        const bool falta = i == 6;
        EXPECT_EQ(tela.X[size_t(i)]->isVisibleTo(&tela), falta) << i;
        EXPECT_EQ(tela.V[size_t(i)]->isVisibleTo(&tela), !falta) << i;
        EXPECT_EQ(tela.LabX[size_t(i)]->text(), i == 4 || i == 6 ? QStringLiteral("0 Registros") : QStringLiteral("2 Registros")) << i;
    }
    EXPECT_EQ(tela.Progresso->value(), 9);
    EXPECT_TRUE(tela.BtnImportar->isEnabled());

    // The folder is offered again the next time.
    TfrmImportaFolha outra;
    EXPECT_EQ(outra.EdDiretorio->text(), pasta_.path());
}

// Blanks typed around the folder are not the folder's: its files are found.
TEST_F(FolhaImportacao, ScreenImportsAFolderTypedWithBlanksAround)
{
    EscreveArquivos(1);
    TfrmImportaFolha tela;
    tela.EdDiretorio->setText(QStringLiteral("  ") + pasta_.path() + QStringLiteral(" "));
    tela.CboMes->setCurrentIndex(2);
    tela.BtnImportar->click();
    EXPECT_EQ(Caixas().value(0), QStringLiteral("Fim da Importação do(s) Arquivo(s)!"));
    EXPECT_TRUE(tela.V[0]->isVisibleTo(&tela));
    EXPECT_EQ(tela.LabX[0]->text(), QStringLiteral("1 Registros"));
}

TEST_F(FolhaImportacao, ScreenRefusesAMissingFolderOrMonthAndNamesABadFile)
{
    TfrmImportaFolha tela;
    tela.EdDiretorio->setText(pasta_.path() + QStringLiteral("/NAO_EXISTE"));
    tela.CboMes->setCurrentIndex(2);
    tela.BtnImportar->click();
    tela.EdDiretorio->setText(pasta_.path());
    tela.CboMes->setCurrentIndex(-1);
    tela.BtnImportar->click();
    EscreveArquivos(1);
    Escreve(QStringLiteral("IR"), {QStringLiteral("\"954\"")});
    tela.CboMes->setCurrentIndex(2);
    tela.BtnImportar->click();
    const QStringList caixas = Caixas();
    ASSERT_EQ(caixas.size(), 3);
    EXPECT_EQ(caixas[0], QStringLiteral("Diretório informado não existe ou não está acessível, confira antes de continuar."));
    EXPECT_EQ(caixas[1], QStringLiteral("Selecione o Mês de Referência Antes de Continuar!"));
    EXPECT_TRUE(caixas[2].startsWith(QStringLiteral("Erro ao importar arquivo. SIM954\r\r"))) << caixas[2].toStdString();
    EXPECT_TRUE(caixas[2].contains(QStringLiteral("IR202603.CPF\rLinha 1: "))) << caixas[2].toStdString();
    EXPECT_TRUE(tela.X[3]->isVisibleTo(&tela));
    EXPECT_FALSE(tela.V[4]->isVisibleTo(&tela));
    EXPECT_EQ(tela.LabX[2]->text(), QStringLiteral("1 Registros"));
}

}  // namespace
