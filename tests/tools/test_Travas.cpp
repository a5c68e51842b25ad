// The lock of the system's runs as another user's program sees it.
#include "ProgramaTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// On a computer where the system hides other users' processes (/proc mounted with hidepid, as
// on a terminal server), a run of one user cannot see the program of another's: a lock naming
// a live process whose program cannot be seen is taken as held, never as abandoned, and the
// refusal names the process. Here the run is another user's, in a /proc that hides this test.
TEST(Travas, ALockOfAProcessWhoseProgramCannotBeSeenIsTakenAsHeld)
{
    QTemporaryDir pasta;
    // Anybody may write here: a run taking the lock for abandoned could remove it.
    ASSERT_TRUE(QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    const QString trava = QDir(pasta.path()).filePath(QStringLiteral("PRALM_GERACAO.LCK"));
    {
        QFile f(trava);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1\n%2\n%3\n")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName(), QSysInfo::machineHostName())
                    .toUtf8());
    }
    // The test's user sees every process: the run goes as user "nobody" under a /proc of its own.
    // Whether this computer gives such a run is asked first, with a shell in the program's place
    // that tells whether it sees this test's process: only then is a missing /proc or user a
    // reason to skip; whatever the program does afterwards (a refusal, a reservation, a crash)
    // is its own.
    const QStringList prepara{"-m", "--propagation", "private", "sh", "-c",
                              "mount -t proc -o hidepid=2 proc /proc && exec setpriv --reuid 65534 --regid 65534 --clear-groups \"$@\"",
                              "sh"};
    const QString processo = QString::number(QCoreApplication::applicationPid());
    const ResultadoPrograma ambiente = ExecutaPrograma(
        QStringLiteral("unshare"), prepara + QStringList{"sh", "-c", "test -d /proc/self && test ! -e /proc/\"$0\" && echo escondido", processo});
    if (ambiente.codigo != 0 || !ambiente.saida.contains(QStringLiteral("escondido")))
        GTEST_SKIP() << "sem um /proc que esconda os processos de outros usuários a um programa do usuário nobody: "
                     << ambiente.saida.toStdString();
    const ResultadoPrograma r =
        ExecutaPrograma(QStringLiteral("unshare"), prepara + QStringList{SEGUNDO_PROGRAMA, "reserva", pasta.path(), "PRALM_GERACAO.LCK"});
    EXPECT_EQ(r.codigo, 3) << (r.codigo == -1 ? "o programa não terminou normalmente (um sinal o encerrou): " : "")
                           << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Outra geração de arquivos está gravando na pasta (%1/) (computador %2, processo %3).")
                                     .arg(pasta.path(), QSysInfo::machineHostName())
                                     .arg(QCoreApplication::applicationPid())))
        << r.saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(trava));
}

}  // namespace
