// The three headless tools as a script runs them: the same usage errors (exit 2) for the same
// mistakes, and demodb's database never left half-built under the name the program opens.
#include "FbDatabase.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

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
// blanks or more digits, and the tool would then fail or build something else. Each is refused
// as a usage error before anything is made.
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
    const Caso casos[] = {
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala"},
         {"0", "-3", "10001", "99999999", "1e3", "dez"}, "Escala inválida: \"%1\" (um número inteiro de 1 a 10000).", true},
        {QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano"},
         {"+999", " 999", "1899", "2100", "0000", "-999", "20266", "dois"}, "Ano inválido: \"%1\" (quatro algarismos, de 1900 a 2099).", true},
        {QStringLiteral(IMPORTAFOLHA_EXE), {"--config", pasta.path(), "--pasta", pasta.path(), "--mes"},
         {"+1", " 1", "001", "0", "13", "1a"}, "Mês inválido: \"%1\" (01 a 12).", true},
        {QStringLiteral(GERASIM_EXE),
         {"--config", pasta.path(), "--pasta", saida, "--pdf", pdf, "--entidade", "1", "--municipio", "141", "--mes"},
         {"+1", " 1", "001", "13", "1a"}, "Mês inválido: \"%1\" (--mes: 00 a 12).", false},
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
    EXPECT_TRUE(segunda.saida.contains(QStringLiteral("Outra criação da base de dados %1 está em andamento (computador %2, processo %3).")
                                           .arg(base, QSysInfo::machineHostName())
                                           .arg(processo)) ||
                segunda.saida.contains(QStringLiteral("A base de dados %1 já existe.").arg(base)))
        << segunda.saida.toStdString();
    EXPECT_EQ(ArquivosDaBase(pasta.path()), QStringList{"KELVRO2026.FDB"});
    EXPECT_GT(Entidades(base), 0);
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

}  // namespace
