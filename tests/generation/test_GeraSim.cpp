// The headless run as a script sees it: its exit code and what it prints.
#include "DadosDemo.h"
#include "DiscosTeste.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The demo municipality's database and a Kelvro.ini for it, and gerasim run on them.
class GeraSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();  // the program attaches on its own
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
    }

    using Resultado = ResultadoPrograma;
    // A run of January for the city hall with the basic registers; later options override.
    Resultado Executa(const QStringList &argumentos)
    {
        QStringList args{"--config", exe.path(), "--pasta", saida.path(), "--mes", "01", "--responsavel", "PR",
                         "--entidade", "1", "--municipio", "141", "--grupos", "BAS"};
        args += argumentos;  // a repeated option: the last one counts
        return ExecutaPrograma(QStringLiteral(GERASIM_EXE), args);
    }
    QString Pasta() const { return QDir(saida.path()).filePath(QStringLiteral("PAAAA")); }
    QStringList Arquivos() const { return QDir(Pasta()).entryList(QDir::Files | QDir::System, QDir::Name); }

    QTemporaryDir exe;
    QTemporaryDir saida;
    TestDatabase base{2026};
};

TEST_F(GeraSim, TheExitCodeTellsSuccessFindingsFailureAndWrongArguments)
{
    // The screen's saved choices are the screen's: a run from a script leaves them alone.
    const QString parametros = QDir(base.pasta()).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini"));
    const QByteArray escolhas = "[PRALM]\r\nCAMINHO=C:\\SIM\\\r\nEMPRESA=2\r\n";
    {
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(escolhas);
    }
    struct Caso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *diz;
        bool gravou;  // says where the files are
    };
    const char *grupos = "Os grupos são: BAS,ORC,BAL,DCR,LCO,OSC,DCD,CRD,OUT,OSE,CPF,RPP,PAT,CTR.";
    const Caso casos[] = {
        // Sending "A" leaves out the extra-budget accounts, the demo's only finding.
        {"sem achados", {"--envio", "A"}, 0, "Arquivos Gerados Com Sucesso!", true},
        {"com achados", {"--envio", "X"}, 3, "A CONTA NÃO FOI PARAMETRIZADA.", true},
        {"recusada", {"--responsavel", "CA", "--sem-consolidar"}, 1,
         "A geração não foi concluída: A Entidade Selecionada não é do Tipo \"CÂMARA\" como especificado.", false},
        {"mês", {"--mes", "13"}, 2, "", false},
        {"município de quatro algarismos", {"--municipio", "1234"}, 2, "Município inválido: \"1234\"", false},
        {"município com letras", {"--municipio", "1A"}, 2, "Município inválido: \"1A\"", false},
        {"entidade com letras", {"--entidade", "abc"}, 2, "Entidade inválida: \"abc\"", false},
        {"entidade zero", {"--entidade", "0"}, 2, "Entidade inválida: \"0\"", false},
        {"grupos desconhecidos", {"--grupos", "FOO,bas,BAR"}, 2, "Grupo desconhecido: FOO, BAR.", false},
        {"grupos vazios", {"--grupos", ""}, 2, "Nenhum grupo informado em --grupos.", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado r = Executa(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz))) << r.saida.toStdString();
        EXPECT_EQ(r.saida.contains(QStringLiteral("Arquivos gravados em")), c.gravou) << r.saida.toStdString();
        if (QString::fromUtf8(c.nome).startsWith(QStringLiteral("grupos")))
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(grupos))) << r.saida.toStdString();
    }
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), escolhas);
}

// A second run into a folder that a run is writing is refused and touches nothing there, the
// running one's temporary files included, however long that run has been going; the folder is
// free again when that run ends, and the temporary files a killed run left go with the next run.
TEST_F(GeraSim, AFolderAnotherRunWritesIntoIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    const QString trava = QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK"));
    const QString temporario = QStringLiteral("GE202601.BAS.0123abcd.parcial");
    {
        QFile f(QDir(Pasta()).filePath(temporario));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"101\",\"141\"\r\n");
    }
    auto recusada = [&](const QString &computador, qint64 processo) {
        const Resultado r = Executa({});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: Outra geração de arquivos está gravando na pasta (%1/) "
                                                    "(computador %2, processo %3)")
                                         .arg(Pasta(), computador)
                                         .arg(processo)))
            << r.saida.toStdString();
        EXPECT_EQ(Arquivos(), (QStringList{temporario, "PRALM_GERACAO.LCK"}));
    };
    {
        QLockFile outraGeracao(trava);
        ASSERT_TRUE(outraGeracao.tryLock(0));
        recusada(QSysInfo::machineHostName(), QCoreApplication::applicationPid());
    }
    // A run on another computer that shares the folder, going for an hour: its lock is not
    // taken for abandoned by its age.
    {
        QFile outroComputador(trava);
        ASSERT_TRUE(outroComputador.open(QIODevice::WriteOnly));
        outroComputador.write("4194303\ngerasim\nOUTRO-PC\n");
        ASSERT_TRUE(outroComputador.flush());  // the date set after the last write
        ASSERT_TRUE(outroComputador.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    recusada(QStringLiteral("OUTRO-PC"), 4194303);
    // The lock a run on this computer left when it was killed does not hold the folder.
    {
        QFile abandonada(trava);
        ASSERT_TRUE(abandonada.open(QIODevice::WriteOnly | QIODevice::Truncate));
        abandonada.write(QStringLiteral("4194303\ngerasim\n%1\n").arg(QSysInfo::machineHostName()).toUtf8());
    }
    const Resultado r = Executa({});
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_TRUE(Arquivos().contains(QStringLiteral("GE202601.BAS")));
    EXPECT_FALSE(Arquivos().contains(temporario));  // what the killed run left
    EXPECT_FALSE(Arquivos().contains(QStringLiteral("PRALM_GERACAO.LCK")));  // released with the run
}

// Two runs of one month started together into one folder, one consolidated and one not (their
// files differ): whatever the timing, each file left is whole and one run's own, never a
// mixture, and a run that was refused says why.
TEST_F(GeraSim, TwoRunsStartedTogetherNeverMixTheirFiles)
{
    const QStringList grupos{"--grupos", "BAS,BAL"};
    const QStringList consolidada = grupos;
    const QStringList separada = grupos + QStringList{"--sem-consolidar"};
    // Each run alone first, for what its files are.
    auto conteudos = [&] {
        QHash<QString, QByteArray> c;
        for (const QString &nome : Arquivos()) {
            QFile f(QDir(Pasta()).filePath(nome));
            c.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return c;
    };
    ASSERT_EQ(Executa(consolidada).codigo, 3);
    const auto deUma = conteudos();
    QDir(Pasta()).removeRecursively();
    ASSERT_EQ(Executa(separada).codigo, 3);
    const auto daOutra = conteudos();
    QDir(Pasta()).removeRecursively();
    ASSERT_NE(deUma.value(QStringLiteral("BD202601.BAL")), daOutra.value(QStringLiteral("BD202601.BAL")));

    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        Resultado a, b;
        std::thread primeira([&] { a = Executa(consolidada); });
        b = Executa(separada);
        primeira.join();
        for (const Resultado *r : {&a, &b}) {
            EXPECT_TRUE(r->codigo == 3 || (r->codigo == 1 && r->saida.contains(QStringLiteral("Outra geração de arquivos está gravando na pasta"))))
                << r->saida.toStdString();
        }
        EXPECT_TRUE(a.codigo == 3 || b.codigo == 3);
        const auto deixados = conteudos();
        ASSERT_FALSE(deixados.isEmpty());
        for (auto it = deixados.cbegin(); it != deixados.cend(); ++it)
            EXPECT_TRUE(it.value() == deUma.value(it.key()) || it.value() == daOutra.value(it.key())) << it.key().toStdString();
        QDir(Pasta()).removeRecursively();
    }
}

// A run that stops after an earlier one of the month says how many of the folder's files are
// the earlier run's; the folder in the way is the one named.
TEST_F(GeraSim, ARunThatDoesNotEndTellsOfTheEarlierRunsFiles)
{
    ASSERT_EQ(Executa({}).codigo, 3);
    const QStringList antes = Arquivos();
    ASSERT_TRUE(antes.contains(QStringLiteral("OR202601.BAS")));
    // A folder where the first file of the run goes.
    const QString noCaminho = QDir(Pasta()).filePath(QStringLiteral("OR202601.BAS"));
    ASSERT_TRUE(QFile::remove(noCaminho));
    ASSERT_TRUE(QDir().mkdir(noCaminho));

    const Resultado r = Executa({});
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: A pasta %1 está no lugar do arquivo a gravar")
                                     .arg(QDir::toNativeSeparators(noCaminho))))
        << r.saida.toStdString();
    // No line of a box runs into the next.
    EXPECT_TRUE(r.saida.contains(QStringLiteral("O seguinte erro ocorreu...\nErro:A pasta"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Atenção: A geração não terminou: a pasta (%1/) ainda tem %2 arquivos deste mês de uma "
                                                "geração anterior")
                                     .arg(Pasta())
                                     .arg(antes.size() - 1)))
        << r.saida.toStdString();
    EXPECT_EQ(Arquivos().size(), antes.size() - 1);
}

// Reports that do not fit on the disk are named with the cause, not listed, not left behind
// empty or cut, and the run says it did not end well.
TEST_F(GeraSim, ReportsOnAFullDiskAreNamedAndLeaveNothing)
{
    DiscoPequeno disco(64);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    {
        QFile enche(QDir(disco.Pasta()).filePath(QStringLiteral("enche")));
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
    }
    const Resultado r = Executa({"--pdf", disco.Pasta()});
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Arquivos gravados em"))) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("Relatórios:"))) << r.saida.toStdString();
    for (const char *nome : {"Relatorio_Erros.pdf", "Oficio.pdf", "Etiqueta.pdf"})
        EXPECT_TRUE(r.saida.contains(QStringLiteral("O relatório %1 não foi gravado: disco cheio.")
                                         .arg(QDir(disco.Pasta()).filePath(QString::fromLatin1(nome)))))
            << r.saida.toStdString();
    EXPECT_EQ(QDir(disco.Pasta()).entryList(QDir::Files), QStringList{"enche"});
}

}  // namespace
