// importafolha as a script sees it: its exit code, what it prints and what it leaves in the
// payroll tables, with the demo's January files and copies of them spoiled one way or another.
#include "DadosDemo.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include "FbDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

class ImportaFolhaPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();  // the program attaches on its own
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
        const QDir demo(QStringLiteral(PRALM_SOURCE_DIR "/demo/folha/2026/01"));
        for (const QString &nome : demo.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(demo.filePath(nome), QDir(pasta.path()).filePath(nome)));
    }

    using Resultado = ResultadoPrograma;
    Resultado Importa(const QString &folha, const QStringList &mais = {})
    {
        return ExecutaPrograma(QStringLiteral(IMPORTAFOLHA_EXE),
                               QStringList{"--config", exe.path(), "--pasta", folha, "--mes", "01"} + mais);
    }
    // The table's rows, one text per row, for comparing before and after.
    QStringList Linhas(const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"))
    {
        fb::Connection c(base.parametros());
        fb::Statement st(c, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY DTREFEDOCU, TPDOCUMENT, CDPRALM").arg(tabela, condicao));
        st.execute();
        QStringList linhas;
        while (st.next()) {
            QStringList campos;
            for (int i = 0; i < st.columnCount(); ++i)
                campos << st.value(i).toString();
            linhas << campos.join(QLatin1Char('|'));
        }
        st.close();
        c.close();
        return linhas;
    }
    QString Arquivo(const char *nome) const { return QDir(pasta.path()).filePath(QString::fromLatin1(nome)); }
    // The file's lines repeated, for an import that takes its time.
    void Alonga(const char *nome, int vezes)
    {
        QFile f(Arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < vezes; ++i)
            f.write(texto);
    }

    QTemporaryDir exe;
    QTemporaryDir pasta;
    TestDatabase base{2026};
};

TEST_F(ImportaFolhaPrograma, AFolderThatIsNotThereIsRefused)
{
    for (const QString &folha : {QDir(pasta.path()).filePath(QStringLiteral("NAO_EXISTE")), Arquivo("FP202601.CPF")}) {
        SCOPED_TRACE(folha.toStdString());
        const Resultado r = Importa(folha);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Diretório informado não existe ou não está acessível, confira antes de continuar.")))
            << r.saida.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("arquivo não encontrado"))) << r.saida.toStdString();
    }
}

// A folder's name is the folder's as given: one that ends in a blank is found, and its files
// are imported (the name was once trimmed, and the folder was "não existe").
TEST_F(ImportaFolhaPrograma, AFolderWhoseNameEndsInABlankIsImported)
{
    const QString folha = QDir(pasta.path()).filePath(QStringLiteral("folha "));
    ASSERT_TRUE(QDir().mkpath(folha));
    for (const QString &nome : QDir(pasta.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(QDir(pasta.path()).filePath(nome), QDir(folha).filePath(nome)));
    const Resultado r = Importa(folha);
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("não existe"))) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("arquivo não encontrado"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("SIM958 FP202601.CPF: "))) << r.saida.toStdString();
}

// Ctrl+C, the system's request to end and a closed terminal or session stop an import between
// two files: the files before are stored, the one being stored is whole, the others are left as
// they were, and the import says so with a failure's exit code. (Ctrl+C and SIGTERM once went to
// the database client, which shut the connection down under the next file; SIGHUP ended the
// program.) The signal goes once the first file is told, while the second, long, is stored.
TEST_F(ImportaFolhaPrograma, ASignalStopsTheImportBetweenTwoFiles)
{
    Alonga("DS202601.CPF", 30000);
    const QStringList depois{"SIM953", "SIM959"};  // tables of files after the long one
    QHash<QString, long long> antes;
    for (const QString &tabela : depois)
        antes.insert(tabela, LinhasDaTabela(base.parametros(), tabela));
    for (const SinalDeTermino &c : SinaisDeTermino()) {
        SCOPED_TRACE(c.diz);
        QProcess importa;
        importa.setProcessChannelMode(QProcess::MergedChannels);
        importa.start(QStringLiteral(IMPORTAFOLHA_EXE), {"--config", exe.path(), "--pasta", pasta.path(), "--mes", "01"});
        QByteArray saida;
        ASSERT_TRUE(EsperaQue(importa, [&] {
            saida += importa.readAll();
            return saida.contains("SIM951 AP202601.CPF: ");
        })) << saida.toStdString();
        EnviaSinal(importa, c.sinal);
        ResultadoPrograma r = FimDoPrograma(importa);
        r.saida.prepend(QString::fromUtf8(saida));
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A importação não foi concluída: %1. Os arquivos listados acima ficaram como ali "
                                                    "descritos; os demais não foram importados.")
                                         .arg(QString::fromUtf8(c.diz))))
            << r.saida.toStdString();
        for (const QString &tabela : depois) {
            EXPECT_FALSE(r.saida.contains(tabela + QLatin1Char(' '))) << r.saida.toStdString();
            EXPECT_EQ(LinhasDaTabela(base.parametros(), tabela), antes.value(tabela)) << tabela.toStdString();
        }
    }
}

// A file of another month is refused naming its line and reference, and leaves its table as it
// was; an empty file is a month with no rows: kept with --manter, else the month's rows go.
TEST_F(ImportaFolhaPrograma, AnotherMonthsFileIsRefusedAndAnEmptyOneEmptiesTheMonth)
{
    ASSERT_EQ(Importa(pasta.path()).codigo, 0);
    const QStringList suspensoes = Linhas(QStringLiteral("SIM957"));
    const QStringList folhas = Linhas(QStringLiteral("SIM958"));
    const QStringList outrosMeses = Linhas(QStringLiteral("SIM958"), QStringLiteral("DTREFEDOCU <> '202601'"));
    ASSERT_FALSE(Linhas(QStringLiteral("SIM958"), QStringLiteral("DTREFEDOCU = '202601'")).isEmpty());

    QFile vazio(Arquivo("FP202601.CPF"));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly | QIODevice::Truncate));
    vazio.close();
    Resultado r = Importa(pasta.path(), {QStringLiteral("--manter")});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("SIM958 FP202601.CPF: mês já importado, mantido"))) << r.saida.toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SIM958")), folhas);
    r = Importa(pasta.path());
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("SIM958 FP202601.CPF: 0 Registros"))) << r.saida.toStdString();
    EXPECT_TRUE(Linhas(QStringLiteral("SIM958"), QStringLiteral("DTREFEDOCU = '202601'")).isEmpty());
    EXPECT_EQ(Linhas(QStringLiteral("SIM958")), outrosMeses);

    QFile sr(Arquivo("SR202601.CPF"));
    ASSERT_TRUE(sr.open(QIODevice::ReadOnly));
    QByteArray texto = sr.readAll();
    sr.close();
    ASSERT_TRUE(texto.contains(",\"202601\"\r\n"));
    texto.replace(",\"202601\"\r\n", ",\"202512\"\r\n");
    ASSERT_TRUE(sr.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sr.write(texto);
    sr.close();
    for (int vez = 0; vez < 2; ++vez) {
        r = Importa(pasta.path());
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Linha 1: a referência da linha (campo 15, DTREFEDOCU) é \"202512\" e o mês "
                                                    "escolhido é 202601; o arquivo não é deste mês")))
            << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A tabela SIM957 ficou como estava."))) << r.saida.toStdString();
        EXPECT_EQ(Linhas(QStringLiteral("SIM957")), suspensoes);
    }
}

// Two stations importing one month at once, as two processes: whichever finds the table taken
// is refused in Portuguese and may import again; the month is in each table once, never twice,
// however the two runs meet.
TEST_F(ImportaFolhaPrograma, TwoImportsOfOneMonthAtOnceLeaveOneCopy)
{
    // Long files keep the two runs side by side; the month starts empty, as on its first import.
    for (const char *nome : {"AP202601.CPF", "AF202601.CPF"})
        Alonga(nome, 2000);
    {
        fb::Connection c(base.parametros());
        for (const char *tabela : {"SIM951", "SIM959"})
            c.executeImmediate(QStringLiteral("DELETE FROM %1 WHERE DTREFEDOCU = '202601'").arg(QString::fromLatin1(tabela)));
        c.close();
    }
    const long long agentes = 4 * 2000, daFolha = 6 * 2000;

    std::vector<std::unique_ptr<QProcess>> importacoes;
    for (int i = 0; i < 2; ++i) {
        importacoes.push_back(std::make_unique<QProcess>());
        importacoes.back()->setProcessChannelMode(QProcess::MergedChannels);
        importacoes.back()->start(QStringLiteral(IMPORTAFOLHA_EXE),
                                  {"--config", exe.path(), "--pasta", pasta.path(), "--mes", "01"});
    }
    int concluidas = 0;
    for (auto &p : importacoes) {
        ASSERT_TRUE(p->waitForFinished(600000));
        const QString saida = QString::fromUtf8(p->readAll());
        SCOPED_TRACE(saida.toStdString());
        EXPECT_FALSE(saida.contains(QStringLiteral("erased")));
        if (p->exitCode() == 0) {
            ++concluidas;
            continue;
        }
        EXPECT_EQ(p->exitCode(), 1);
        EXPECT_TRUE(saida.contains(QStringLiteral("outra estação (ou outro programa) está gravando na tabela SIM95")));
    }
    EXPECT_GE(concluidas, 1);
    fb::Connection c(base.parametros());
    for (const auto &[tabela, linhas] : {std::pair{"SIM951", agentes}, std::pair{"SIM959", daFolha}}) {
        fb::Statement st(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DTREFEDOCU = '202601'").arg(QString::fromLatin1(tabela)));
        st.execute();
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toLongLong(), linhas) << tabela;
        st.close();
    }
    c.close();
}

}  // namespace
