#include "LugarJanela.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef PRALM_COM_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace {

// The frame the window manager drew around the last window of the program that it framed: the
// next window is placed by it before its own is known.
QMargins &molduraConhecida()
{
    static QMargins m;
    return m;
}

void posiciona(QWidget &janela, const QMargins &m)
{
    QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const QSize cabe(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    if (janela.width() > cabe.width() || janela.height() > cabe.height())
        janela.resize(qMin(janela.width(), cabe.width()), qMin(janela.height(), cabe.height()));
    const QSize total(janela.width() + m.left() + m.right(), janela.height() + m.top() + m.bottom());
    const QPoint moldura(area.x() + qMax(0, (area.width() - total.width()) / 2), area.y() + qMax(0, (area.height() - total.height()) / 2));
    // The window itself is placed inside its frame: where the frame goes is then the same
    // whatever the window manager makes of a position asked for a frame it has not drawn yet.
    janela.setGeometry(QRect(moldura + QPoint(m.left(), m.top()), janela.size()));
}

class Centralizador : public QObject {
public:
    explicit Centralizador(QWidget &janela) : QObject(&janela), janela_(janela)
    {
        setObjectName(QStringLiteral("CentraAoMostrar"));
        ajuste_.setInterval(20);
        connect(&ajuste_, &QTimer::timeout, this, &Centralizador::ajusta);
        janela.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &janela_ && evento->type() == QEvent::Show && !evento->spontaneous()) {
            posiciona(janela_, molduraConhecida());
            tentativas_ = 0;
            ajuste_.start();
        }
        return false;
    }

private:
    // Once the window manager has framed the window its frame is known: where it differs from
    // the one the window was placed by, the window is placed again, at once.
    void ajusta()
    {
        QWindow *w = janela_.windowHandle();
        if (++tentativas_ > 250 || !janela_.isVisible() || !w) {
            ajuste_.stop();
            return;
        }
        if (!w->isExposed())
            return;
        const QMargins m = w->frameMargins();
        ajuste_.stop();
        if (m != molduraConhecida()) {
            molduraConhecida() = m;
            posiciona(janela_, m);
        }
    }

    QWidget &janela_;
    QTimer ajuste_;
    int tentativas_ = 0;
};

// A close asked by the window manager (its close box, its menu, a shortcut of the desktop) is
// refused: only the window's own buttons close it.
class SemFechar : public QObject {
public:
    explicit SemFechar(QWidget &janela) : QObject(&janela), janela_(janela) { janela.installEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget &janela_;
};

#ifdef PRALM_COM_XCB
// The frame's functions and decorations, as the window managers read them (_MOTIF_WM_HINTS):
// moved and resized only, a border and a title bar without buttons.
void escreveSemFechar(QWidget &janela)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !janela.windowHandle())
        return;
    xcb_connection_t *c = x11->connection();
    const char nome[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atomo = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr);
    if (!atomo)
        return;
    enum : uint32_t { Funcoes = 1, Decoracoes = 2, Redimensiona = 2, Move = 4, Borda = 2, BordaDeRedimensionar = 4, Titulo = 8 };
    const uint32_t dicas[5] = {Funcoes | Decoracoes, Redimensiona | Move, Borda | BordaDeRedimensionar | Titulo, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(janela.windowHandle()->winId()), atomo->atom, atomo->atom, 32, 5, dicas);
    xcb_flush(c);
    std::free(atomo);
}

#endif

bool SemFechar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != &janela_)
        return false;
    if (evento->type() == QEvent::Close && evento->spontaneous()) {
        evento->ignore();
        return true;
    }
#ifdef PRALM_COM_XCB
    // The toolkit writes its own hints as it makes the native window; these go after them,
    // before the window is mapped.
    if (evento->type() == QEvent::Show && !evento->spontaneous())
        escreveSemFechar(janela_);
#endif
    return false;
}

}  // namespace

void CentraAoMostrar(QWidget &janela)
{
    if (!janela.findChild<QObject *>(QStringLiteral("CentraAoMostrar"), Qt::FindDirectChildrenOnly))
        new Centralizador(janela);
}

void SemCaixaDeFechar(QWidget &janela)
{
    // Without a button of its own the toolkit would let the window manager offer every function,
    // closing included.
    janela.setWindowFlags((janela.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint
                          & ~Qt::WindowSystemMenuHint);
    new SemFechar(janela);
}
