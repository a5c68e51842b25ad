// The lock a run holds its folders with, at the moments where two runs meet: a run held up
// between creating its lock and holding it, a lock written while it is looked at, the name of
// the program's user.
#include "TravaPasta.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::mutex mutexParada;
std::function<void(MomentoDaTrava, const QString &)> paradaAtual;

}  // namespace

// The lock's moments reach this test program only (the programs define no such function).
void ParadaDaTravaDeTeste(MomentoDaTrava momento, const QString &arquivo)
{
    std::function<void(MomentoDaTrava, const QString &)> p;
    {
        const std::lock_guard<std::mutex> trava(mutexParada);
        p = paradaAtual;
    }
    if (p)
        p(momento, arquivo);
}

namespace {

const QString kTrava = QStringLiteral("PRALM_GERACAO.LCK");
const UsoDaPasta kUso{QStringLiteral("está gravando na pasta"), QStringLiteral(" ou escolha outra pasta.")};

// What a test does at the moments of a reservation, for the scope.
class ParadaDaTrava {
public:
    explicit ParadaDaTrava(std::function<void(MomentoDaTrava, const QString &)> parada) { define(std::move(parada)); }
    ~ParadaDaTrava() { define({}); }
    ParadaDaTrava(const ParadaDaTrava &) = delete;
    ParadaDaTrava &operator=(const ParadaDaTrava &) = delete;

private:
    static void define(std::function<void(MomentoDaTrava, const QString &)> parada)
    {
        const std::lock_guard<std::mutex> trava(mutexParada);
        paradaAtual = std::move(parada);
    }
};

QString NomeDoSistema()
{
    const struct passwd *registro = ::getpwuid(::geteuid());
    return registro ? QString::fromLocal8Bit(registro->pw_name) : QString();
}

// A run held up right after creating its lock file, before it holds it and names itself in it
// (stopped, or slowed down by a loaded machine): to another run the file names nobody and
// nobody holds it. That run waits for it a while (a live holder is about to write it), then
// takes it over and says so; the held run, going on, finds its file taken and is refused,
// naming the other: the two never write into one folder.
TEST(TravaPasta, ARunHeldUpBeforeHoldingItsLockIsTakenOverOnlyAfterAWhileAndThenDoesNotGoOn)
{
    QTemporaryDir pasta;
    std::mutex mutex;
    std::condition_variable mudou;
    int criadas = 0;
    bool solta = false;
    const ParadaDaTrava parada([&](MomentoDaTrava momento, const QString &) {
        if (momento != MomentoDaTrava::Criada)
            return;
        std::unique_lock<std::mutex> trava(mutex);
        if (++criadas > 1)
            return;  // only the first run is held
        mudou.notify_all();
        mudou.wait(trava, [&] { return solta; });
    });
    PastaReservada primeira;
    std::thread primeiraGeracao([&] { primeira = ReservaPastaDaGeracao(pasta.path(), kTrava, kUso); });
    {
        std::unique_lock<std::mutex> trava(mutex);
        mudou.wait(trava, [&] { return criadas > 0; });
    }
    QElapsedTimer relogio;
    relogio.start();
    PastaReservada segunda = ReservaPastaDaGeracao(pasta.path(), kTrava, kUso);
    const qint64 espera = relogio.elapsed();
    {
        const std::lock_guard<std::mutex> trava(mutex);
        solta = true;
    }
    mudou.notify_all();
    primeiraGeracao.join();

    ASSERT_TRUE(segunda.trava) << segunda.recusa.toStdString();
    EXPECT_TRUE(segunda.aviso.contains(QStringLiteral("estava vazio ou ilegível e nenhum programa o estava gravando"))) << segunda.aviso.toStdString();
    // Not at once: its holder may be writing it.
    EXPECT_GE(espera, 1000);
    EXPECT_FALSE(primeira.trava) << "duas gerações com a mesma pasta reservada";
    EXPECT_TRUE(primeira.recusa.contains(QStringLiteral("Outra geração de arquivos está gravando na pasta (%1/) (computador %2, processo %3).")
                                             .arg(pasta.path(), QSysInfo::machineHostName())
                                             .arg(QCoreApplication::applicationPid())))
        << primeira.recusa.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta.path()).filePath(kTrava)));
    segunda.trava.reset();
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta.path()).filePath(kTrava)));
}

// A lock file that names nobody and is written at the moment it is about to be removed as
// abandoned (by a holder on another computer, whose hold this computer may not see on a shared
// folder) is not removed then: its writer is alive, and it is given its wait again.
TEST(TravaPasta, ALockFileWrittenAsItIsAboutToBeRemovedIsWaitedForAgain)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(kTrava);
    {
        QFile vazio(arquivo);
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    QElapsedTimer desdeAEscrita;
    const ParadaDaTrava parada([&](MomentoDaTrava momento, const QString &) {
        if (momento != MomentoDaTrava::AntesDeApagar || desdeAEscrita.isValid())
            return;
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write("4194303\ngera");
        desdeAEscrita.start();
    });
    const PastaReservada r = ReservaPastaDaGeracao(pasta.path(), kTrava, kUso);
    ASSERT_TRUE(desdeAEscrita.isValid());
    // Its writer never ended it: it is taken over in the end, not at once.
    EXPECT_GE(desdeAEscrita.elapsed(), 1000);
    ASSERT_TRUE(r.trava) << r.recusa.toStdString();
    EXPECT_FALSE(r.aviso.isEmpty());
}

// A lock names the user the program was started for ("pralm ok contador"), the name colleagues
// know, and a refusal names both that user and the system's.
TEST(TravaPasta, ALockNamesTheProgramsUserAndTheSystemsOne)
{
    QTemporaryDir pasta;
    DefineUsuarioDoPrograma(QStringLiteral("contador"));
    const PastaReservada r = ReservaPastaDaGeracao(pasta.path(), kTrava, kUso);
    DefineUsuarioDoPrograma(QString());
    ASSERT_TRUE(r.trava) << r.recusa.toStdString();
    QFile f(QDir(pasta.path()).filePath(kTrava));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 7);
    EXPECT_EQ(linhas[5], NomeDoSistema().toUtf8());
    EXPECT_EQ(linhas[6], "contador");

    const PastaReservada outra = ReservaPastaDaGeracao(pasta.path(), kTrava, kUso);
    EXPECT_FALSE(outra.trava);
    EXPECT_TRUE(outra.recusa.contains(QStringLiteral("Ela é do programa %1, do usuário contador (usuário %2 do sistema), neste computador.\n")
                                          .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), NomeDoSistema())))
        << outra.recusa.toStdString();
}

}  // namespace
