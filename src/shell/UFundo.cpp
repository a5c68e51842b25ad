#include "UFundo.h"

#include "Cores.h"
#include "LugarJanela.h"
#include "Messenger.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

TFrmFundo *FrmFundo = nullptr;
TFrmFundo *FrmFundo2 = nullptr;
TFrmFundo *FrmFundo3 = nullptr;
TFrmFundo *FrmFundo4 = nullptr;
TFrmFundo *FrmFundo5 = nullptr;

namespace {

const QColor kCorFundo = CorDeTColor(0x535353);
constexpr double kOpacidade = 200.0 / 255.0;

const std::array<TFrmFundo **, 5> kNiveis = {&FrmFundo, &FrmFundo2, &FrmFundo3, &FrmFundo4, &FrmFundo5};

TFrmFundo *criaFundo(int nivel)
{
    switch (nivel) {
    case 1: return new TFrmFundo;
    case 2: return new TFrmFundo2;
    case 3: return new TFrmFundo3;
    case 4: return new TFrmFundo4;
    default: return new TFrmFundo5;
    }
}

}  // namespace

namespace {

// The screen under the backdrop as it would look through the dark sheet: the backdrop's
// colour laid over it at the backdrop's opacity.
QPixmap ImagemEscurecida(const QPixmap &tela)
{
    if (tela.isNull())
        return tela;
    QPixmap escurecida = tela;
    QPainter p(&escurecida);
    p.setOpacity(kOpacidade);
    p.fillRect(escurecida.rect(), kCorFundo);
    return escurecida;
}

// The screen under a new backdrop as the program's windows stand now. The screen itself gives
// what the program does not draw (the desktop, the window manager's frames, other programs),
// but it still shows for a while what has just closed: the menu whose entry opened the screen
// stays on it until the window system has the windows under the menu paint that part again,
// some time later. So each window of the program on the screen is laid over that picture as it
// draws itself: the other windows first, then each backdrop level with the form it hosts.
QPixmap TelaAtual(QScreen *tela, const QRect &area)
{
    // A popup still open would stand over the backdrop and in its picture.
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    QPixmap imagem = tela->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (imagem.isNull())
        return imagem;
    std::vector<QWidget *> janelas;
    std::vector<QWidget *> niveis;
    for (TFrmFundo **nivel : kNiveis) {
        if (*nivel) {
            niveis.push_back(*nivel);
            if ((*nivel)->X)
                niveis.push_back((*nivel)->X);
        }
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() != Qt::Popup && !qobject_cast<TFrmFundo *>(w) && std::find(niveis.begin(), niveis.end(), w) == niveis.end())
            janelas.push_back(w);
    }
    janelas.insert(janelas.end(), niveis.begin(), niveis.end());
    QPainter p(&imagem);
    for (QWidget *w : janelas) {
        if (w->isVisible() && !w->isMinimized() && w->windowHandle() && w->windowHandle()->isExposed())
            p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    }
    return imagem;
}

}  // namespace

TFrmFundo::TFrmFundo(QWidget *parent) : TFrmFundo(1, 100, parent) {}

TFrmFundo::TFrmFundo(int nivel, int intervaloMs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , nivel_(nivel)
{
    setObjectName(nivel == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel));
    QPalette p = palette();
    p.setColor(QPalette::Window, kCorFundo);
    setPalette(p);

    // The work area is the screen without the task bar; the whole screen when the system
    // reports none.
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area = tela->availableGeometry();
        if (area.isEmpty())
            area = tela->geometry();
        setGeometry(0, 0, area.width(), area.height());
        // Taken before the backdrop is shown, so the picture holds what it is to cover.
        imagem_ = ImagemEscurecida(TelaAtual(tela, QRect(0, 0, area.width(), area.height())));
    }
    // Without a picture the dark sheet itself is translucent, where the system blends it.
    setAutoFillBackground(imagem_.isNull());
    if (imagem_.isNull())
        setWindowOpacity(kOpacidade);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(intervaloMs);
    connect(Timer1, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);
}

TFrmFundo::~TFrmFundo()
{
    TFrmFundo **nivel = kNiveis.at(size_t(nivel_ - 1));
    if (*nivel == this)
        *nivel = nullptr;
}

// The hosted form comes up from the timer so that the backdrop is painted before it.
void TFrmFundo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void TFrmFundo::paintEvent(QPaintEvent *event)
{
    if (imagem_.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, imagem_);
}

// The backdrop has no way of its own to be dismissed: Esc belongs to the hosted form.
void TFrmFundo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmFundo::Timer1Timer()
{
    Timer1->stop();
    if (!X)
        return;
    int resultado = mrCancel;
    try {
        // The hosted form stands over its backdrop, also when it has a parent of its own under
        // the backdrop: a window manager keeps a dialog above the window it belongs to, and
        // raising that window with it would hide the backdrop.
        CentraAoMostrar(*X);
        X->winId();
        if (QWindow *janela = X->windowHandle())
            janela->setTransientParent(windowHandle());
        resultado = X->exec();
        // A dialog closed without a result (close box, Esc, reject) is a cancel.
        if (resultado == 0)
            resultado = mrCancel;
    } catch (...) {
        // Nothing may leave a slot run by the event loop: kept for MostraFormComFundo.
        erro_ = std::current_exception();
    }
    done(resultado);
}

int MostraFormComFundo(QDialog *form)
{
    if (!form)
        return 0;
    int nivel = 0;
    while (nivel < int(kNiveis.size()) && *kNiveis[size_t(nivel)])
        ++nivel;
    if (nivel == int(kNiveis.size()))
        return 0;

    std::unique_ptr<TFrmFundo> fundo(criaFundo(nivel + 1));
    *kNiveis[size_t(nivel)] = fundo.get();
    fundo->X = form;
    const int resultado = fundo->exec();
    const std::exception_ptr erro = fundo->erro_;
    fundo.reset();
    *kNiveis[size_t(nivel)] = nullptr;
    if (erro)
        std::rethrow_exception(erro);
    return resultado;
}
