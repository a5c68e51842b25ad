// The three headless tools as a script runs them: the same usage errors (exit 2) for the same
// mistakes, and demodb's database never left half-built under the name the program opens.
#include "DiscosTeste.h"
#include "FbDatabase.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <unistd.h>


namespace {

// A script's mistakes, each refused before anything is opened or written, naming what is wrong.
TEST(Ferramentas, WrongArgumentsAreUsageErrorsInEveryTool)
{
    QTemporaryDir pasta;
    struct Ferramenta {
        const char *nome;
        QString programa;
        QStringList certos;  // arguments that would run
        const char *opcao;   // an option that takes a value, given among `certos`
    };
    const Ferramenta ferramentas[] = {
        {"gerasim", QStringLiteral(GERASIM_EXE),
         {"--config", pasta.path(), "--pasta", pasta.path(), "--mes", "01", "--entidade", "1", "--municipio", "141"}, "--mes"},
        {"importafolha", QStringLiteral(IMPORTAFOLHA_EXE), {"--config", pasta.path(), "--pasta", pasta.path(), "--mes", "01"}, "--mes"},
        {"demodb", QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"}, "--ano"},
    };
    struct Caso {
        const char *nome;
        QStringList acrescimo;  // appended to the right arguments ("OPCAO": the tool's option)
        const char *diz;
    };
    const Caso casos[] = {
        {"opção desconhecida", {"--mez", "01"}, "Opção desconhecida: --mez."},
        {"argumento a mais", {"sobra"}, "Argumento não reconhecido: \"sobra\""},
        {"opção repetida", {"OPCAO", "02"}, "A opção OPCAO foi informada mais de uma vez."},
        {"valor que falta", {"--pasta"}, "Falta o valor de --pasta."},
        {"chave com valor", {"--help=sim"}, "A opção --help não leva valor."},
    };
    for (const Ferramenta &f : ferramentas) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(f.nome) + ": " + c.nome);
            QStringList argumentos = f.certos;
            for (const QString &a : c.acrescimo)
                argumentos << (a == u"OPCAO" ? QString::fromLatin1(f.opcao) : a);
            const ResultadoPrograma r = ExecutaPrograma(f.programa, argumentos);
            EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz).replace(QStringLiteral("OPCAO"), QString::fromLatin1(f.opcao))))
                << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("Uso: %1 ").arg(QString::fromLatin1(f.nome)))) << r.saida.toStdString();
        }
        // A value forgotten before the next option: the option without it is named, not the
        // next option's value.
        {
            SCOPED_TRACE(std::string(f.nome) + ": " + f.opcao + " sem valor antes de outra opção");
            QStringList argumentos = f.certos;
            const qsizetype i = argumentos.indexOf(QString::fromLatin1(f.opcao));
            argumentos.remove(i, 2);
            argumentos.prepend(QString::fromLatin1(f.opcao));
            const ResultadoPrograma r = ExecutaPrograma(f.programa, argumentos);
            EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("Falta o valor de %1.").arg(f.opcao))) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("Uso: %1 ").arg(QString::fromLatin1(f.nome)))) << r.saida.toStdString();
        }
        // "--" ends the options: it is not the value either, and the option is named.
        {
            SCOPED_TRACE(std::string(f.nome) + ": " + f.opcao + " -- valor");
            QStringList argumentos = f.certos;
            const qsizetype i = argumentos.indexOf(QString::fromLatin1(f.opcao));
            argumentos.insert(i + 1, QStringLiteral("--"));
            const ResultadoPrograma r = ExecutaPrograma(f.programa, argumentos);
            EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("Falta o valor de %1.").arg(f.opcao))) << r.saida.toStdString();
        }
        // Every option that takes a value refuses an empty one.
        for (qsizetype i = 0; i + 1 < f.certos.size(); i += 2) {
            SCOPED_TRACE(std::string(f.nome) + ": " + f.certos[i].toStdString() + " vazia");
            QStringList argumentos = f.certos;
            argumentos[i + 1] = QString();
            const ResultadoPrograma r = ExecutaPrograma(f.programa, argumentos);
            EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("A opção %1 está sem valor.").arg(f.certos[i]))) << r.saida.toStdString();
        }
    }
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A number is digits only, in the tool's range: the number reader alone would take a sign,
// blanks, more digits or the digits of other scripts (Arabic-Indic "٠١", full-width "０１",
// Devanagari "०१"), and the tool would then fail or build something else. Each is refused as a
// usage error before anything is made.
TEST(Ferramentas, NumbersOutsideTheirFormOrRangeAreRefusedBeforeAnythingIsMade)
{
    QTemporaryDir pasta;
    const QString saida = QDir(pasta.path()).filePath(QStringLiteral("saida"));
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("pdf"));
    struct Caso {
        QString programa;
        QStringList argumentos;  // the value under test goes after them
        QStringList valores;
        const char *diz;  // %1: the value
        bool uso;         // with the tool's usage line
    };
    const QStringList gerasim{"--config", pasta.path(), "--pasta", saida, "--pdf", pdf};
    const Caso casos[] = {
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala"},
         {"0", "-3", "+1", " 1", "1 ", "000001", "10001", "99999999", "1e3", "dez", "١", "１０"},
         "Escala inválida: \"%1\" (um número inteiro de 1 a 10000).", true},
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano"},
         {"+999", " 999", "+2026", " 2026", "2026 ", "02026", "1899", "2100", "0000", "-999", "20266", "dois", "٢٠٢٦",
          "２０２６", "20٢6"},
         "Ano inválido: \"%1\" (quatro algarismos, de 1900 a 2099).", true},
        {QStringLiteral(IMPORTAFOLHA_EXE), {"--config", pasta.path(), "--pasta", pasta.path(), "--mes"},
         {"+1", " 1", "1 ", "001", "0", "00", "13", "1a", "٠١", "０１", "०१"}, "Mês inválido: \"%1\" (01 a 12).", true},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--entidade", "1", "--municipio", "141", "--mes"},
         {"+1", " 1", "1 ", "001", "13", "-0", "1a", "٠١", "١", "０１", "०१", "0١"}, "Mês inválido: \"%1\" (--mes: 00 a 12).", false},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--mes", "01", "--municipio", "141", "--entidade"},
         {"+1", " 1", "1 ", "0", "-1", "00000000001", "2147483648", "1a", "١", "１"},
         "Entidade inválida: \"%1\" (o código da entidade, um número inteiro maior que zero).", false},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--mes", "01", "--entidade", "1", "--municipio"},
         {"+141", " 141", "141 ", "0", "000", "0141", "1000", "-1", "14a", "١٤١", "１４１"},
         "Município inválido: \"%1\" (um código de um a três algarismos, diferente de zero).", false},
    };
    for (const Caso &c : casos) {
        for (const QString &valor : c.valores) {
            SCOPED_TRACE((QFileInfo(c.programa).fileName() + QLatin1Char(' ') + c.argumentos.constLast() + QLatin1Char(' ') + valor).toStdString());
            const ResultadoPrograma r = ExecutaPrograma(c.programa, c.argumentos + QStringList{valor});
            EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz).arg(valor))) << r.saida.toStdString();
            EXPECT_EQ(r.saida.contains(QStringLiteral("Uso: ")), c.uso) << r.saida.toStdString();
        }
    }
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Both ends of every range are taken, in as many digits as the largest value has (leading
// zeros included). Each tool then stops at its next step for want of what it needs (demodb at a
// database that already exists, importafolha at a folder that is not there, gerasim at a
// database it cannot find), so that nothing is built or run.
TEST(Ferramentas, BothEndsOfEveryRangeAreTaken)
{
    QTemporaryDir pasta;
    for (const char *ano : {"1900", "2026", "2099"}) {
        const QString base = QDir(pasta.path()).filePath(QStringLiteral("ARQ%1/KELVRO%1.FDB").arg(QString::fromLatin1(ano)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(base).path()));
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString semPasta = QDir(pasta.path()).filePath(QStringLiteral("nao-existe"));
    const QStringList gerasim{"--config", semPasta, "--pasta", QDir(pasta.path()).filePath(QStringLiteral("saida"))};
    struct Caso {
        QString programa;
        QStringList argumentos;  // the value under test goes after them
        QStringList valores;
        const char *diz;  // what the tool says after it took the value
    };
    const Caso casos[] = {
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala"}, {"1", "00001", "10000"}, "já existe"},
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano"}, {"1900", "2099"}, "já existe"},
        {QStringLiteral(IMPORTAFOLHA_EXE), {"--config", pasta.path(), "--pasta", semPasta, "--mes"}, {"1", "01", "12"},
         "Diretório informado não existe"},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--entidade", "1", "--municipio", "141", "--mes"}, {"0", "00", "1", "12"},
         "Base de Dados"},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--mes", "01", "--municipio", "141", "--entidade"},
         {"1", "0000000001", "2147483647"}, "Base de Dados"},
        {QStringLiteral(GERASIM_EXE), gerasim + QStringList{"--mes", "01", "--entidade", "1", "--municipio"}, {"1", "001", "999"},
         "Base de Dados"},
    };
    for (const Caso &c : casos) {
        for (const QString &valor : c.valores) {
            SCOPED_TRACE((QFileInfo(c.programa).fileName() + QLatin1Char(' ') + c.argumentos.constLast() + QLatin1Char(' ') + valor).toStdString());
            const ResultadoPrograma r = ExecutaPrograma(c.programa, c.argumentos + QStringList{valor});
            EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz))) << r.saida.toStdString();
        }
    }
}

// A build killed half-way leaves no database under the name the program opens (the next build
// once said "já existe" of it), and the next build makes the whole one.
TEST(Ferramentas, AnInterruptedDemodbLeavesNoHalfBuiltDatabase)
{
    QTemporaryDir pasta;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    QProcess demodb;
    demodb.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
    ASSERT_TRUE(demodb.waitForStarted());
    // Killed once its database file is there, whatever its name.
    bool comeco = false;
    for (int i = 0; i < 120000 && !comeco && demodb.state() == QProcess::Running; ++i) {
        comeco = QFileInfo::exists(base) || QFileInfo::exists(base + QStringLiteral(".parcial"));
        if (!comeco)
            QThread::msleep(1);
    }
    ASSERT_TRUE(comeco);
    demodb.kill();
    ASSERT_TRUE(demodb.waitForFinished(60000));
    if (demodb.exitStatus() == QProcess::CrashExit)
        EXPECT_FALSE(QFileInfo::exists(base));
    else
        ADD_FAILURE() << "demodb ended before it was killed: " << demodb.readAll().toStdString();

    const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Base de dados criada: %1").arg(base))) << r.saida.toStdString();
    EXPECT_EQ(QDir(QFileInfo(base).path()).entryList({QStringLiteral("KELVRO2026*")}, QDir::Files), QStringList{"KELVRO2026.FDB"});
}

// The files demodb leaves of a year's database in its folder.
QStringList ArquivosDaBase(const QString &pasta)
{
    return QDir(QDir(pasta).filePath(QStringLiteral("ARQ2026"))).entryList({QStringLiteral("KELVRO2026*")}, QDir::Files | QDir::System);
}

// The number of entities of a database, which a whole demo database has.
long long Entidades(const QString &base)
{
    fb::ConnectionParams params;
    params.location = base;
    return LinhasDaTabela(params, QStringLiteral("TABEMPRESA"));
}

// A build that fails says so with a code a script takes for failure, and leaves nothing of the
// database under either name: here every entity the demo writes is refused by a trigger the
// demo's additions were replaced with.
TEST(Ferramentas, AFailedDemodbBuildSaysSoAndLeavesNothing)
{
    QTemporaryDir pasta, acrescimos;
    QFile falha(QDir(acrescimos.path()).filePath(QStringLiteral("010_falha.sql")));
    ASSERT_TRUE(falha.open(QIODevice::WriteOnly));
    falha.write("CREATE EXCEPTION E_RECUSA 'entidade recusada';\n"
                "SET TERM ^ ;\n"
                "CREATE TRIGGER TABEMPRESA_RECUSA FOR TABEMPRESA BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END^\n"
                "SET TERM ; ^\n");
    falha.close();
    const ResultadoPrograma r =
        ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--acrescimos", acrescimos.path()});
    EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Erro ao criar a base de dados: "))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("entidade recusada"))) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("Base de dados criada"))) << r.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList());
}

// Two builds of one database in one folder (the same --pasta and --ano): while the first is
// going, the second is refused naming it, and touches nothing of it; the first ends with the
// whole database under its name. (They once each took the other's file under construction for
// one an interrupted build left: one said "Base de dados criada" and no database was left.)
TEST(Ferramentas, ASecondDemodbBuildOfADatabaseBeingBuiltIsRefused)
{
    QTemporaryDir pasta;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    QProcess primeira;
    primeira.setProcessChannelMode(QProcess::MergedChannels);
    primeira.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala", "3"});
    ASSERT_TRUE(primeira.waitForStarted());
    const qint64 processo = primeira.processId();
    // The second starts once the first has its database file under construction.
    ASSERT_TRUE(EsperaQue(primeira, [&] { return QFileInfo::exists(base + QStringLiteral(".parcial")); }))
        << primeira.readAll().toStdString();
    const ResultadoPrograma segunda = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
    const ResultadoPrograma r = FimDoPrograma(primeira);
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Base de dados criada: %1").arg(base))) << r.saida.toStdString();
    // Refused while the first goes; a second that started only once the first was done
    // (a machine that slow) finds the database made.
    EXPECT_EQ(segunda.codigo, 1) << segunda.saida.toStdString();
    EXPECT_TRUE(segunda.saida.contains(QStringLiteral("Outra criação da base de dados KELVRO2026.FDB está em andamento na pasta (%1/) "
                                                      "(computador %2, processo %3).\nEla é do programa demodb")
                                           .arg(QFileInfo(base).path(), QSysInfo::machineHostName())
                                           .arg(processo)) ||
                segunda.saida.contains(QStringLiteral("A base de dados %1 já existe.").arg(base)))
        << segunda.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList{"KELVRO2026.FDB"});
    EXPECT_GT(Entidades(base), 0);
}

// demodb's lock is the runs' lock, with its rules: one of another computer holds however old
// it is, and the refusal names the file to delete once nothing runs there; one that names nobody
// and nobody holds (a copy, a program stopped as it created it) is taken over, saying so; a lock
// or a database that does not fit on the disk is told as a full disk, leaving nothing.
TEST(Ferramentas, DemodbsLockFollowsTheRulesOfTheRunsLocks)
{
    QTemporaryDir pasta;
    const QString arq = QDir(pasta.path()).filePath(QStringLiteral("ARQ2026"));
    const QString trava = QDir(arq).filePath(QStringLiteral("KELVRO2026.FDB.LCK"));
    const struct {
        const char *nome;
        QByteArray conteudo;
        int codigo;
        QString diz;
    } casos[] = {
        {"de outro computador", "4194303\ndemodb\nOUTRO-PC\n", 1,
         QStringLiteral("Outra criação da base de dados KELVRO2026.FDB está em andamento na pasta (%1/) (computador OUTRO-PC, processo "
                        "4194303).\nEla é do programa demodb, no computador OUTRO-PC.\nAguarde o fim dela ou use outra pasta.\nSe nenhuma "
                        "criação estiver em andamento no computador OUTRO-PC, apague o arquivo %2.\n")
             .arg(arq, trava)},
        {"vazio", QByteArray(), 0,
         QStringLiteral("O arquivo de trava %1 estava vazio ou ilegível e nenhum programa o estava gravando").arg(trava)},
        {"de outro conteúdo", "[PRALM]\r\nCAMINHO=C:\\SIM\\\r\n", 0,
         QStringLiteral("O arquivo de trava %1 estava vazio ou ilegível e nenhum programa o estava gravando").arg(trava)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(arq).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(arq));
        QFile f(trava);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(c.diz)) << r.saida.toStdString();
        EXPECT_EQ(ArquivosDaBase(pasta.path()), c.codigo == 0 ? QStringList{"KELVRO2026.FDB"} : QStringList{"KELVRO2026.FDB.LCK"});
    }
}

TEST(Ferramentas, ADemodbBuildOnAFullDiskSaysSoAndLeavesNothing)
{
    DiscoPequeno disco(1024);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    const QString arq = QDir(disco.Pasta()).filePath(QStringLiteral("ARQ2026"));
    ASSERT_TRUE(QDir().mkpath(arq));
    QFile enche(QDir(disco.Pasta()).filePath(QStringLiteral("enche")));
    ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    while (enche.write(bloco) == bloco.size() && enche.flush()) {
    }
    enche.close();
    const struct {
        const char *nome;
        int folga;  // pages left free
        int codigo;
        QString diz;
    } casos[] = {
        {"sem lugar para a trava", 0, 1,
         QStringLiteral("Não foi possível reservar a pasta (%1/) para a criação: disco cheio.").arg(arq)},
        {"sem lugar para a base", 2, 2, QStringLiteral("Erro ao criar a base de dados: disco cheio")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(enche.resize(enche.size() / 4096 * 4096 - 4096 * c.folga));
        const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", disco.Pasta(), "--ano", "2026"});
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(c.diz)) << r.saida.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("I/O error"))) << r.saida.toStdString();
        EXPECT_EQ(ArquivosDaBase(disco.Pasta()), QStringList());
    }
}

// Ctrl+C, the system's request to end and a closed terminal or session stop a build at the
// engine's next safe point: it says so, exits with a failure's code and leaves nothing of the
// database; the next build starts as if none had been tried. (Ctrl+C and SIGTERM once shut the
// engine's attachments down and were told as a lost connection; SIGHUP ended the program.)
TEST(Ferramentas, ASignalStopsADemodbBuildAndLeavesNothing)
{
    QTemporaryDir pasta;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));
    for (const SinalDeTermino &c : SinaisDeTermino()) {
        SCOPED_TRACE(c.diz);
        QProcess demodb;
        demodb.setProcessChannelMode(QProcess::MergedChannels);
        demodb.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala", "3"});
        ASSERT_TRUE(demodb.waitForStarted());
        ASSERT_TRUE(EsperaQue(demodb, [&] { return QFileInfo::exists(base + QStringLiteral(".parcial")); }))
            << demodb.readAll().toStdString();
        EnviaSinal(demodb, c.sinal);
        const ResultadoPrograma r = FimDoPrograma(demodb);
        EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A criação da base de dados não foi concluída: %1. Nenhuma base foi gravada em %2.")
                                         .arg(QString::fromUtf8(c.diz), base)))
            << r.saida.toStdString();
        EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList());
    }
    const ResultadoPrograma r = ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList{"KELVRO2026.FDB"});
    EXPECT_GT(Entidades(base), 0);
}

// A signal while the build writes the demo's code lists (the database is whole by then, not in
// place) stops it as any other: no database, and the lists that were there stay as they were.
// (The lists were once written in place before the last look at a signal, and the build then
// ended as interrupted having replaced them.)
TEST(Ferramentas, ASignalWhileTheCodeListsAreWrittenLeavesThemAsTheyWere)
{
    QTemporaryDir pasta;
    const QString tabdef = QDir(pasta.path()).filePath(QStringLiteral("TABDEF"));
    ASSERT_TRUE(QDir().mkpath(tabdef));
    const QString lista = QDir(tabdef).filePath(QStringLiteral("PRALM_EXTRA_ORC.XML"));
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a lista do usuário");
    }
    AberturaPresa presa(tabdef);
    if (!presa.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    QProcess demodb;
    demodb.setProcessChannelMode(QProcess::MergedChannels);
    demodb.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026"});
    ASSERT_TRUE(presa.EsperaAbertura(demodb)) << demodb.readAll().toStdString();
    EnviaSinal(demodb, SIGINT);
    ASSERT_TRUE(EsperaQue(demodb, [&] { return SinalTomado(demodb); }));
    presa.Solta();
    const ResultadoPrograma r = FimDoPrograma(demodb);
    EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A criação da base de dados não foi concluída: interrompida por Ctrl+C."))) << r.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList());
    EXPECT_EQ(QDir(tabdef).entryList(QDir::Files), QStringList{"PRALM_EXTRA_ORC.XML"});
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a lista do usuário");
}

// A script whose block (`cabeca`: a trigger's or an EXECUTE BLOCK's head) first opens a file of
// `pastaDoSinal` (where a test holds the program, so that a signal comes while the statement
// runs) and then loops for minutes.
bool EscreveScriptSemFim(const QString &script, const QString &cabeca, const QString &pastaDoSinal)
{
    const QString marco = QDir(pastaDoSinal).filePath(QStringLiteral("marco.fdb"));
    QFile m(marco);
    if (!m.open(QIODevice::WriteOnly) || m.write("nenhuma base") < 0)
        return false;
    m.close();
    QFile lento(script);
    if (!lento.open(QIODevice::WriteOnly))
        return false;
    return lento.write(QStringLiteral("SET TERM ^ ;\n"
                                      "%2\n"
                                      "  DECLARE I BIGINT = 0;\n"
                                      "  DECLARE N INTEGER;\n"
                                      "BEGIN\n"
                                      "  BEGIN\n"
                                      "    EXECUTE STATEMENT 'SELECT 1 FROM RDB$DATABASE' ON EXTERNAL '%1' INTO :N;\n"
                                      "    WHEN ANY DO N = 0;\n"
                                      "  END\n"
                                      "  WHILE (I < 100000000000) DO I = I + 1;\n"
                                      "END^\n"
                                      "SET TERM ; ^\n")
                           .arg(marco, cabeca)
                           .toUtf8())
           > 0;
}

// A signal while the engine runs a long statement of the build's data cancels that statement:
// the build ends within moments of the signal, not once all its data is loaded. Here an entity's
// insert takes minutes (a trigger the demo's additions were given), and the build is held at a
// file that trigger opens first, so that the signal comes while the statement runs.
TEST(Ferramentas, ASignalStopsADemodbBuildWithinMomentsEvenInALongStatement)
{
    QTemporaryDir pasta, acrescimos, sinal;
    for (const QString &script : QDir(QStringLiteral(PRALM_SOURCE_DIR "/db/schema_demo")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRALM_SOURCE_DIR "/db/schema_demo/") + script, QDir(acrescimos.path()).filePath(script)));
    ASSERT_TRUE(EscreveScriptSemFim(QDir(acrescimos.path()).filePath(QStringLiteral("999_lento.sql")),
                                    QStringLiteral("CREATE TRIGGER TABEMPRESA_LENTO FOR TABEMPRESA BEFORE INSERT AS"), sinal.path()));
    AberturaPresa presa(sinal.path());
    if (!presa.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    QProcess demodb;
    demodb.setProcessChannelMode(QProcess::MergedChannels);
    demodb.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--acrescimos", acrescimos.path()});
    ASSERT_TRUE(presa.EsperaAbertura(demodb)) << demodb.readAll().toStdString();
    EnviaSinal(demodb, SIGTERM);
    ASSERT_TRUE(EsperaQue(demodb, [&] { return SinalTomado(demodb); }));
    QElapsedTimer desdeOSinal;
    desdeOSinal.start();
    presa.Solta();
    const bool terminou = demodb.waitForFinished(60000);
    const qint64 ate = desdeOSinal.elapsed();
    if (!terminou)
        demodb.kill();
    const ResultadoPrograma r = FimDoPrograma(demodb);
    // The statement takes far longer than this bound; a cancelled one ends at once.
    EXPECT_TRUE(terminou) << "demodb não terminou em 60 s depois do sinal";
    EXPECT_LT(ate, 60000);
    EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A criação da base de dados não foi concluída: interrompida pelo sistema (sinal 15)."))) << r.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList());
}

// The processor time a running program has spent, all its threads together: its own clock,
// which a loaded machine does not advance while the program waits for a processor.
double TempoDeProcessador(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray linha = stat.readAll();
    // After the program's name, which may hold spaces: state is the 3rd field, utime the 14th.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    return double(campos.at(11).toLongLong() + campos.at(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// A signal while the schema is being built ends demodb as at any other moment: the statement
// running is cancelled. The schema here ends with a block that runs for hours, held first at
// a file it opens so that the signal comes while it runs; how long demodb goes on after the
// signal is measured in its own processor time, which the block spends as it runs. (The
// cancellation once came only after the schema was built: the block ran to its end.)
TEST(Ferramentas, ASignalWhileTheSchemaIsBuiltEndsDemodbWithinASecondOfItsOwnTime)
{
    QTemporaryDir pasta, esquema, sinal;
    const QDir origem(QStringLiteral(PRALM_SOURCE_DIR "/db/schema"));
    for (const QString &script : origem.entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(origem.filePath(script), QDir(esquema.path()).filePath(script)));
    ASSERT_TRUE(EscreveScriptSemFim(QDir(esquema.path()).filePath(QStringLiteral("zzz_lento.sql")),
                                    QStringLiteral("EXECUTE BLOCK AS"), sinal.path()));
    AberturaPresa presa(sinal.path());
    if (!presa.Vigiando())
        GTEST_SKIP() << "sem fanotify: " << std::strerror(errno);
    QProcess demodb;
    demodb.setProcessChannelMode(QProcess::MergedChannels);
    demodb.start(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--schema", esquema.path()});
    ASSERT_TRUE(presa.EsperaAbertura(demodb)) << demodb.readAll().toStdString();
    EnviaSinal(demodb, SIGHUP);
    ASSERT_TRUE(EsperaQue(demodb, [&] { return SinalTomado(demodb); }));
    const double noSinal = TempoDeProcessador(demodb.processId());
    ASSERT_GE(noSinal, 0);
    presa.Solta();
    double depois = 0;
    EsperaQue(demodb, [&] {
        const double agora = TempoDeProcessador(demodb.processId());
        if (agora >= 0)
            depois = agora - noSinal;
        return depois > 1.0;
    });
    const bool terminou = demodb.state() == QProcess::NotRunning;
    if (!terminou)
        demodb.kill();
    const ResultadoPrograma r = FimDoPrograma(demodb);
    ASSERT_TRUE(terminou) << "demodb ainda rodava o esquema depois de " << depois << " s do seu tempo de processador desde o sinal\n"
                          << r.saida.toStdString();
    EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A criação da base de dados não foi concluída: interrompida: o terminal ou a sessão foi fechado (sinal 1)."))) << r.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList());
}

}  // namespace
