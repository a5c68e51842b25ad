// Unit UFundo: the dimmed backdrop over which the register and utility screens are shown
// modally, up to five levels deep (a screen shown over a backdrop may open another one over
// the next level).
#pragma once

#include <QDialog>
#include <QPixmap>

#include <exception>

class QTimer;

// A borderless, dark form covering the desktop work area. Once it has been painted its timer
// shows the hosted form X modally; the backdrop's own modal state then ends with X's result.
// It shows a dimmed picture of the screen taken when it was made, so that what lies behind
// it (the main window, a lower backdrop) stays in view whether or not the window system can
// blend translucent windows; where no picture can be taken it is a translucent dark sheet.
class TFrmFundo : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFundo(QWidget *parent = nullptr);
    ~TFrmFundo() override;

    int Nivel() const { return nivel_; }

    QDialog *X = nullptr;  // the form to host
    QTimer *Timer1 = nullptr;

    // The dimmed picture of the screen under the backdrop; null where none could be taken.
    const QPixmap &Imagem() const { return imagem_; }

protected:
    TFrmFundo(int nivel, int intervaloMs, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Timer1Timer();

    int nivel_;
    QPixmap imagem_;
    std::exception_ptr erro_;

    friend int MostraFormComFundo(QDialog *form);
};

// Levels two to five; the first three wait 100 ms before showing their form, the deeper
// ones 50 ms.
template <int N>
class TFrmFundoNivel : public TFrmFundo {
public:
    explicit TFrmFundoNivel(QWidget *parent = nullptr) : TFrmFundo(N, N <= 3 ? 100 : 50, parent) {}
};
using TFrmFundo2 = TFrmFundoNivel<2>;
using TFrmFundo3 = TFrmFundoNivel<3>;
using TFrmFundo4 = TFrmFundoNivel<4>;
using TFrmFundo5 = TFrmFundoNivel<5>;

// The backdrop of each level while it is shown; null otherwise.
extern TFrmFundo *FrmFundo;
extern TFrmFundo *FrmFundo2;
extern TFrmFundo *FrmFundo3;
extern TFrmFundo *FrmFundo4;
extern TFrmFundo *FrmFundo5;

// Shows the form modally over the first free backdrop level and returns its modal result
// (ResultadoModal values; a form closed with its close box, Esc or reject() gives mrCancel).
// With all five levels in use, or without a form, it shows nothing and returns 0, which
// callers treat as a cancel. The caller creates the form before and frees it after. An
// exception raised while the form was shown reaches the caller once the backdrop is gone.
int MostraFormComFundo(QDialog *form);
