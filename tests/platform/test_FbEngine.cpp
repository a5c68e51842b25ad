// Where the engine keeps its shared files, and which locations it opens itself.
#include "FbDatabase.h"
#include "MotorDoTeste.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>

namespace {

// Only a file of this computer is opened by the embedded engine, so only there is the wait
// bounded (a server's own timeouts hold for the others).
TEST(FbEngine, OnlyAFileOfThisComputerIsOpenedByTheEmbeddedEngine)
{
    const struct {
        const char *local;
        bool embutido;
    } casos[] = {
        {"/dados/ARQ2026/KELVRO2026.FDB", true},
        {"dados/KELVRO2026.FDB", true},
        {"C:\\KELVRO\\ARQ2026\\KELVRO2026.FDB", true},
        {"servidor:/dados/KELVRO2026.FDB", false},
        {"192.168.0.10:C:\\KELVRO\\KELVRO2026.FDB", false},
        {"localhost/3051:/dados/KELVRO2026.FDB", false},
        {"inet://servidor/dados/KELVRO2026.FDB", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fb::isEmbeddedLocation(QString::fromLatin1(c.local)), c.embutido) << c.local;
}

// A test program's engine is its own: its root and lock folder are in the test's folder, never
// in the one every program of the machine shares.
TEST(FbEngine, ATestProgramsEngineFilesAreItsOwn)
{
    TestDatabase base;
    const QString trava = qEnvironmentVariable("FIREBIRD_LOCK");
    EXPECT_EQ(trava, QDir(PastaMotorDoTeste()).filePath(QStringLiteral("lock")));
    EXPECT_TRUE(qEnvironmentVariable("FIREBIRD").startsWith(PastaMotorDoTeste() + u'/'));
    EXPECT_FALSE(trava.startsWith(QStringLiteral("/tmp/pralm-firebird")));
    EXPECT_TRUE(QFileInfo::exists(QDir(trava).filePath(QStringLiteral("pralm.uso"))));
}

// The engine's shared files are not handed to the programs ours start (an editor left open
// would keep them, and their locks, after ours ends).
TEST(FbEngine, TheEnginesFilesCloseWhenAProgramIsStarted)
{
    TestDatabase base;
    auto outra = base.novaConexao();
    const QString trava = QDir(qEnvironmentVariable("FIREBIRD_LOCK")).canonicalPath() + u'/';
    int vistos = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!fd.symLinkTarget().startsWith(trava))
            continue;
        ++vistos;
        EXPECT_TRUE(::fcntl(fd.fileName().toInt(), F_GETFD) & FD_CLOEXEC) << fd.symLinkTarget().toStdString();
    }
    EXPECT_GT(vistos, 0);
}

}  // namespace
