/*
 * Places the small windows that an edit opens and ties them to the edit's window. The first
 * PosicaoJuntoAoEdit picks the top-left corner from the edit's screen origin and size: below or
 * above, and left- or right-aligned, by whether the desktop leaves folga room. The widget overload
 * works out that origin and the desktop from the edit itself. PrendeAJanelaDe reparents the small
 * window into the edit's window and gives it one FechaComAJanela child that closes it when that
 * window is hidden.
 */
#include "JanelaSuspensa.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// Closes the small window when the window it belongs to is hidden.
class FechaComAJanela : public QObject {
public:
    // Parented to the small window, so the filter is deleted with it.
    explicit FechaComAJanela(QWidget *suspensa)
        : QObject(suspensa)
        , suspensa_(suspensa)
    {
        // The name is how PrendeAJanelaDe finds an existing observer instead of adding a second
        // one.
        setObjectName(QStringLiteral("FechaComAJanela"));
    }

    void observa(QWidget *janela)
    {
        // A window watched before loses the filter, so only the latest window closes the small
        // one; the QPointer is null if that window was destroyed.
        if (janela_)
            janela_->removeEventFilter(this);
        janela_ = janela;
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == janela_ && event->type() == QEvent::Hide && suspensa_->isVisible())
            suspensa_->close();
        // The base result is passed through, so the Hide event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *suspensa_;
    QPointer<QWidget> janela_;
};

}  // namespace

QPoint PosicaoJuntoAoEdit(const QPoint &origemCliente, const QSize &tamanhoEdit, const QRect &desktop,
                          const QSize &folga, const QSize &tamanho)
{
    const int direitaDesktop = desktop.x() + desktop.width();
    const int baseDesktop = desktop.y() + desktop.height();
    // Example: origin (100,200), edit 150x20, desktop 1920x1080 at 0,0, folga (300,250) and
    // tamanho (200,180) give (98,217). With origin x 1800, 1920 < 2100, so esquerda =
    // 1800+150-200-2 = 1748.
    int esquerda = origemCliente.x() - 2;
    if (direitaDesktop < origemCliente.x() + folga.width())
        esquerda = origemCliente.x() + tamanhoEdit.width() - tamanho.width() - 2;
    int topo = origemCliente.y() + tamanhoEdit.height() - 3;
    if (baseDesktop < origemCliente.y() + folga.height())
        topo = origemCliente.y() - tamanho.height() - 2;
    return QPoint(esquerda, topo);
}

QPoint PosicaoJuntoAoEdit(const QWidget *edit, const QSize &folga, const QSize &tamanho)
{
    QPoint origem;
    // A framed line edit's client area starts one frame width inside, so the origin moves in by
    // that much.
    if (auto *linha = qobject_cast<const QLineEdit *>(edit); linha && linha->hasFrame()) {
        const int borda = linha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, linha);
        origem = QPoint(borda, borda);
    }
    const QScreen *tela = edit->screen();
    // With no screen, a 1048576-pixel square means neither flip happens.
    const QRect desktop = tela ? tela->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    return PosicaoJuntoAoEdit(edit->mapToGlobal(origem), edit->size(), desktop, folga, tamanho);
}

void PrendeAJanelaDe(QWidget *suspensa, QWidget *edit)
{
    QWidget *janela = edit->window();
    // Nothing to do when the edit lies inside the small window itself or it already belongs to
    // that window.
    if (janela == suspensa || suspensa->parentWidget() == janela)
        return;
    auto *observador = suspensa->findChild<FechaComAJanela *>(QStringLiteral("FechaComAJanela"), Qt::FindDirectChildrenOnly);
    if (!observador)
        observador = new FechaComAJanela(suspensa);
    // Passing its own flags keeps it a separate window instead of a plain child; Qt hides a widget
    // whose parent changes.
    suspensa->setParent(janela, suspensa->windowFlags());
    observador->observa(janela);
}
