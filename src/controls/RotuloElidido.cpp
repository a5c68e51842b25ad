#include "RotuloElidido.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

QSize TRotuloElidido::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    s.setWidth(std::min(s.width(), 4 * fontMetrics().averageCharWidth() + 2 * frameWidth() + 2 * margin()));
    return s;
}

QSize TRotuloElidido::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    s.setWidth(minimumSizeHint().width());
    return s;
}

QRect TRotuloElidido::areaTexto() const
{
    const int recuo = indent() < 0 ? 0 : indent();
    return contentsRect().adjusted(margin() + recuo, margin(), -margin(), -margin());
}

QString TRotuloElidido::TextoVisivel() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, areaTexto().width());
}

void TRotuloElidido::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(areaTexto(), int(alignment()), TextoVisivel());
}

bool TRotuloElidido::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && TextoVisivel() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}
