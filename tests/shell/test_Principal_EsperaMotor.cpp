// The screen's wait for a held-up database engine: the window comes after a short moment of the
// wait, counted in the time the program itself asked the engine to wait for (each look at the
// engine's call waits that long at least), not in the test's clock.
#include "EsperaMotor.h"
#include "FbEngine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

bool JanelaDeEsperaVisivel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmEsperaMotor *>(w) && w->isVisible())
            return true;
    return false;
}

struct Espera {
    int esperadoAntesDaJanela = 0;  // ms the program asked the engine for before the window showed
    bool janela = false;
    bool respondido = false;
    qint64 respondidoEmMs = -1;  // by the test's clock, from the start of the wait
};

// An engine that answers after `respondeApos` looks (never, when negative); each look waits what it
// is asked for, as the engine's call does while it does not return.
Espera Espera(int respondeApos)
{
    struct Espera r;
    fb::EngineWait espera;
    espera.what = QStringLiteral("abrir");
    espera.location = QStringLiteral("/dados/KELVRO2026.FDB");
    espera.seconds = 600;
    int olhadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    espera.ended = [&](int ms) {
        if (JanelaDeEsperaVisivel()) {
            r.janela = true;
            return true;
        }
        r.esperadoAntesDaJanela += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const bool responde = respondeApos >= 0 && ++olhadas >= respondeApos;
        if (responde)
            r.respondidoEmMs = relogio.elapsed();
        return responde;
    };
    r.respondido = EsperaMotorComJanela(espera, [] { return false; }, [](const QString &motivo) {
        ADD_FAILURE() << "the wait ended the program: " << motivo.toStdString();
    });
    return r;
}

TEST(EsperaMotor, TheWindowComesOnceTheProgramHasWaited400MsForTheEngine)
{
    const struct Espera presa = Espera(-1);
    EXPECT_TRUE(presa.respondido);
    EXPECT_TRUE(presa.janela) << "no window while the engine was held up";
    // The window comes after 400 ms of waiting. Each look waits at least what it asks for, so the
    // looks before the window cannot add up to more than that, one look of 50 ms more at most,
    // however slow the machine; a window held back longer asks for far more.
    EXPECT_LE(presa.esperadoAntesDaJanela, 400 + 50);

    // An engine that answers within the moment shows nothing. The moment is the program's clock
    // (the user's): a machine that stalls the test past it makes the window due, so such a try
    // tells nothing and another is made.
    struct Espera pronta;
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        pronta = Espera(2);
        if (pronta.respondidoEmMs >= 0 && pronta.respondidoEmMs < 400)
            break;
    }
    ASSERT_GE(pronta.respondidoEmMs, 0);
    ASSERT_LT(pronta.respondidoEmMs, 400) << "the window came before the engine answered, or every try was stalled past the moment";
    EXPECT_TRUE(pronta.respondido);
    EXPECT_FALSE(pronta.janela);
    EXPECT_FALSE(JanelaDeEsperaVisivel());
}

}  // namespace
