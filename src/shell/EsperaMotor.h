// The screen's wait for the database engine: opening the year's database on this computer may be
// held up by the engine's shared files (another program of the suite holds them, or one that
// ended abnormally left them locked). After a short moment a window says what is waited for,
// how long is left before the program gives up by itself, and lets the user give up sooner.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fb {
struct EngineWait;
}

class TFrmEsperaMotor : public QDialog {
    Q_OBJECT

public:
    // `acao` as the engine names it ("abrir", "criar", "apagar"), the database, the bound.
    TFrmEsperaMotor(const QString &acao, const QString &base, int segundos, QWidget *parent = nullptr);

    // The seconds left before the wait is given up.
    void MostraRestante(int segundos);
    // The user asked to give up: "Desistir", the close box or Esc.
    bool Desistiu() const { return desistiu_; }

    QLabel *LblMensagem = nullptr;
    QLabel *LblRestante = nullptr;
    QProgressBar *Barra = nullptr;
    QPushButton *BtnDesistir = nullptr;

protected:
    void reject() override;

private:
    bool desistiu_ = false;
};

// How long a normal open may take before the window comes up: an open that goes through in that
// time shows nothing.
constexpr int kEsperaAntesDaJanelaMs = 400;

// Spends the engine's wait (fb::setEngineWaiter) with the window above. True once the engine
// answered, false when the bound passed (the window is gone then; the engine's own message and
// end follow). When the user gives up, or `interrompido` says a signal asked the program to end,
// `encerra` is called with the reason; it must not return (the engine's thread is still inside
// the engine, so only _exit ends the program).
bool EsperaMotorComJanela(const fb::EngineWait &espera, const std::function<bool()> &interrompido,
                          const std::function<void(const QString &motivo)> &encerra);
