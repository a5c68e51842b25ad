#include "LugarJanela.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
        // Its own child, so that whoever waits for the window to stand still can see it running.
        ajuste_.setParent(this);
        ajuste_.setObjectName(QStringLiteral("AjusteDaMoldura"));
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
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &janela_ && evento->type() == QEvent::Close && evento->spontaneous()) {
            evento->ignore();
            return true;
        }
        return false;
    }

private:
    QWidget &janela_;
};

// The toolkit puts the program's name after a title when it hands the title to the window
// manager, unless the title ends with that name; it reads the name as it hands the title over.
// Each time the title is handed over, it is handed over again with no name set for that moment.
class TituloProprio : public QObject {
public:
    explicit TituloProprio(QWidget &janela) : QObject(&janela), janela_(janela)
    {
        setObjectName(QStringLiteral("TituloSemONomeDoPrograma"));
        janela.installEventFilter(this);
        aplica();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A change of the modified mark hands the title over again as well.
        switch (objeto == &janela_ ? evento->type() : QEvent::None) {
        case QEvent::WindowTitleChange:
        case QEvent::ModifiedChange:
        case QEvent::WinIdChange:
        case QEvent::Show:
            aplica();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void aplica()
    {
        QWindow *w = janela_.windowHandle();
        const QString programa = QGuiApplication::applicationDisplayName();
        if (aplicando_ || !w || !w->handle() || programa.isEmpty() || programa == QCoreApplication::applicationName()
            || w->title().endsWith(programa))
            return;
        aplicando_ = true;
        QGuiApplication::setApplicationDisplayName(QString());
        w->setTitle(w->title());
        QGuiApplication::setApplicationDisplayName(programa);
        aplicando_ = false;
    }

    QWidget &janela_;
    bool aplicando_ = false;
};

// The title as the desktop shows it: the toolkit puts the program's name after the window's
// own ("Informação — PRALM [2012]").
QString tituloMostrado(const QWidget &janela)
{
    QString titulo = janela.windowTitle();
    titulo.remove(QStringLiteral("[*]"));
    const QString programa = QGuiApplication::applicationDisplayName();
    if (!programa.isEmpty() && !titulo.endsWith(programa))
        titulo += (titulo.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + programa;
    return titulo;
}

// The title bars' font where the desktop tells it (else the program's own); window managers
// draw titles bold, and the bold is never the narrower.
QFont fonteDoTitulo()
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fonte.setBold(true);
    return fonte;
}

// Raises a window to the width of its title as it is shown.
class Alargador : public QObject {
public:
    explicit Alargador(QWidget &janela) : QObject(&janela), janela_(janela)
    {
        setObjectName(QStringLiteral("AlargaParaOTitulo"));
        janela.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &janela_ && evento->type() == QEvent::Show && !evento->spontaneous())
            alarga();
        return false;
    }

private:
    void alarga()
    {
        const int largura = LarguraParaOTitulo(janela_);
        if (auto *caixa = qobject_cast<QMessageBox *>(&janela_)) {
            // A message box sets its own fixed size from its layout each time it is shown (and
            // makes room for the bare title only): the room goes into that layout, across it.
            auto *grade = qobject_cast<QGridLayout *>(caixa->layout());
            if (!grade)
                return;
            if (grade != grade_ || grade->indexOf(espaco_) < 0) {
                espaco_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
                grade->addItem(espaco_, grade->rowCount(), 0, 1, qMax(1, grade->columnCount()));
                grade_ = grade;
            }
            const QMargins m = grade->contentsMargins();
            espaco_->changeSize(qMax(0, largura - m.left() - m.right()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            grade->invalidate();
            return;
        }
        if (janela_.maximumWidth() < largura)
            janela_.setMaximumWidth(largura);
        if (janela_.minimumWidth() < largura)
            janela_.setMinimumWidth(largura);
    }

    QWidget &janela_;
    QPointer<QGridLayout> grade_;
    QSpacerItem *espaco_ = nullptr;  // owned by grade_
};

}  // namespace

void CentraAoMostrar(QWidget &janela)
{
    if (!janela.findChild<QObject *>(QStringLiteral("CentraAoMostrar"), Qt::FindDirectChildrenOnly))
        new Centralizador(janela);
    // Its filter runs before the centring one: the window is placed at its final width.
    AlargaParaOTitulo(janela);
}

int LarguraParaOTitulo(const QWidget &janela)
{
    const QString titulo = tituloMostrado(janela);
    if (titulo.isEmpty())
        return 0;
    const QFontMetrics medida(fonteDoTitulo());
    // The window's icon and its buttons (minimise, maximise, close), each about a line high and
    // square, with the spaces between them and the label's own margins.
    const int largura = medida.horizontalAdvance(titulo) + 6 * medida.height();
    QScreen *tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return largura;
    const QMargins m = molduraConhecida();
    return qMin(largura, tela->availableGeometry().width() - m.left() - m.right());
}

void AlargaParaOTitulo(QWidget &janela)
{
    if (!janela.findChild<QObject *>(QStringLiteral("AlargaParaOTitulo"), Qt::FindDirectChildrenOnly))
        new Alargador(janela);
}

void SemCaixaDeFechar(QWidget &janela)
{
    janela.setWindowFlags((janela.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint
                          & ~Qt::WindowSystemMenuHint);
    new SemFechar(janela);
}

void TituloSemONomeDoPrograma(QWidget &janela)
{
    if (!janela.findChild<QObject *>(QStringLiteral("TituloSemONomeDoPrograma"), Qt::FindDirectChildrenOnly))
        new TituloProprio(janela);
}
