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

// Runs this executable again under xvfb-run with the tests of `filtro`, `variavel` naming the
// folder "artefatos" beside the executable (the pictures in `imagens` removed first). Returns
// the folder; the run must pass `testes` tests. Needs xvfb-run (see temXvfb).
inline QDir rodaSobXvfb(const char *variavel, const QString &filtro, const QStringList &imagens, int testes)
{
    const QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos")));
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    EXPECT_TRUE(QDir().mkpath(pasta.path()));
    for (const QString &imagem : imagens)
        QFile::remove(pasta.filePath(imagem));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(variavel), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess captura;
    captura.setProcessEnvironment(ambiente);
    captura.setProcessChannelMode(QProcess::MergedChannels);
    captura.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"),
                         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + filtro});
    EXPECT_TRUE(captura.waitForFinished(300000)) << captura.errorString().toStdString();
    const QString saida = QString::fromLocal8Bit(captura.readAll());
    EXPECT_EQ(captura.exitCode(), 0) << saida.toStdString();
    const QString passaram = testes == 1 ? QStringLiteral("[  PASSED  ] 1 test.")
                                         : QStringLiteral("[  PASSED  ] %1 tests").arg(testes);
    EXPECT_TRUE(saida.contains(passaram)) << saida.toStdString();
    return pasta;
}

}  // namespace capturatela
