// The three headless tools as a script runs them: the same usage errors (exit 2) for the same
// mistakes, and demodb's database never left half-built under the name the program opens.
#include "ProgramaTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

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

TEST(Ferramentas, DemodbRefusesAScaleItCannotBuild)
{
    QTemporaryDir pasta;
    for (const char *escala : {"0", "-3", "10001", "99999999", "1e3", "dez"}) {
        SCOPED_TRACE(escala);
        const ResultadoPrograma r =
            ExecutaPrograma(QStringLiteral(DEMODB_EXE), {"--pasta", pasta.path(), "--ano", "2026", "--escala", escala});
        EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Escala inválida: \"%1\" (um número inteiro de 1 a 10000).").arg(escala)))
            << r.saida.toStdString();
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

}  // namespace
