// What the tests that take pictures of screens share: they run their own executable again under
// xvfb-run (a real X server at 1366x768), where the capture tests show the screens and save
// them into a folder named by an environment variable; the outer test checks the run.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <set>

namespace capturatela {

// Events processed for that long.
inline void esperaEventos(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shown, exposed by the X server and active.
inline void mostraEEspera(QWidget &w)
{
    w.show();
    QDeadlineTimer prazo(10000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w.activateWindow();
    esperaEventos(200);
}

inline bool temXvfb()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
}

// The colours of a picture, sampled every third pixel: a drawn screen has many, an empty
// surface one or two.
inline size_t coresDaImagem(const QImage &imagem)
{
    std::set<QRgb> cores;
    for (int y = 0; y < imagem.height(); y += 3)
        for (int x = 0; x < imagem.width(); x += 3)
            cores.insert(imagem.pixel(x, y));
    return cores.size();
}

// How a run under xvfb-run is made: the folder of its pictures under "artefatos" beside the
// executable (emptied first when `limpa`), whether the screen has a window manager (openbox,
// through tests/support/comjanelas.sh, as a user's desktop has one) and how long the run may
// take before it is taken for a window waiting on a click.
struct ExecucaoXvfb {
    QString subpasta;
    bool limpa = false;
    bool comGerenciador = false;
    int prazoMs = 300000;
};

// Runs this executable again under xvfb-run with the tests of `filtro`, `variavel` naming the
// folder of the pictures (those in `imagens` removed first), and prints what the run printed.
// Returns the folder; the run must pass `testes` tests. Needs xvfb-run (see temXvfb).
inline QDir rodaSobXvfb(const char *variavel, const QString &filtro, const QStringList &imagens, int testes,
                        const ExecucaoXvfb &execucao = {})
{
    QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos")));
    if (!execucao.subpasta.isEmpty())
        pasta.setPath(pasta.filePath(execucao.subpasta));
    if (execucao.limpa)
        EXPECT_TRUE(QDir(pasta.path()).removeRecursively() || !pasta.exists());
    EXPECT_TRUE(QDir().mkpath(pasta.path()));
    for (const QString &imagem : imagens)
        QFile::remove(pasta.filePath(imagem));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(variavel), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QStringList argumentos{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24")};
    if (execucao.comGerenciador)
        argumentos << QStringLiteral("sh") << QStringLiteral(PRALM_SOURCE_DIR "/tests/support/comjanelas.sh");
    argumentos << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + filtro;
    QProcess captura;
    captura.setProcessEnvironment(ambiente);
    captura.setProcessChannelMode(QProcess::MergedChannels);
    captura.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")), argumentos);
    // A guard against a window that waits for a click, not a measure of speed.
    const bool terminou = captura.waitForFinished(execucao.prazoMs);
    if (!terminou)
        captura.kill();
    const QString saida = QString::fromLocal8Bit(captura.readAll());
    std::printf("%s\n", qPrintable(saida));
    EXPECT_TRUE(terminou) << "the run under xvfb-run did not end";
    EXPECT_EQ(captura.exitCode(), 0);
    const QString passaram = testes == 1 ? QStringLiteral("[  PASSED  ] 1 test.")
                                         : QStringLiteral("[  PASSED  ] %1 tests").arg(testes);
    EXPECT_TRUE(saida.contains(passaram));
    return pasta;
}

// Whether openbox, the window manager of the screen runs, is installed.
inline bool temGerenciador()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

}  // namespace capturatela
