#include "EGauge.h"

#include "Cores.h"
#include "EXPStyle.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

#include <cmath>

namespace {

// Rounding to the nearest whole number with halves going to the even neighbour, so that 20
// boxes at 22.5% show four boxes and not five.
int arredonda(double x)
{
    return int(std::nearbyint(x));
}

// Stores a new value; false when it is the current one, which the setters ignore.
template <class T>
bool troca(T &campo, const T &valor)
{
    if (campo == valor)
        return false;
    campo = valor;
    return true;
}

}  // namespace

TEvGauge::TEvGauge(QWidget *parent)
    : QWidget(parent)
    , boxColor_(CorDeTColor(0x800000))  // navy
    , color_(palette().color(QPalette::Button))
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    resize(200, 18);
    fitIfAutoSize();
}

void TEvGauge::SetAutoSize(bool value)
{
    if (troca(autoSize_, value))
        fitIfAutoSize();
}

void TEvGauge::SetBevelStyle(TEvGaugeBevel value)
{
    if (troca(bevel_, value))
        shapeChanged();
}

void TEvGauge::SetBorderStyle(TEvGaugeBorder value)
{
    if (troca(border_, value))
        shapeChanged();
}

void TEvGauge::SetBoxColor(const QColor &value)
{
    if (troca(boxColor_, value))
        update();
}

void TEvGauge::SetColor(const QColor &value)
{
    if (troca(color_, value))
        update();
}

void TEvGauge::SetBoxNumber(int value)
{
    if (value < 2 || value > 100 || value == boxNumber_)
        return;
    if (autoSize_) {
        boxNumber_ = value;
        fitSize();
    } else {
        // Without AutoSize the width stays and the number is the one that fills it with boxes
        // of the width the requested number would have.
        const int step = boxWidthFor(value) + boxSpace_;
        int n = value;
        if (step > 0) {
            const float x = float(width() - 2 * InnerMargin()) / float(step);
            n = int(x);
            if (x > float(n))
                ++n;
        }
        // The recomputed number keeps to the property's own range.
        boxNumber_ = qBound(2, n, 100);
    }
    update();
}

void TEvGauge::SetBoxSpace(int value)
{
    if (value >= 1 && value <= 10 && troca(boxSpace_, value))
        shapeChanged();
}

void TEvGauge::SetGaugeStyle(TEvGaugeStyle value)
{
    if (troca(style_, value))
        shapeChanged();
}

void TEvGauge::SetImage(const QImage &value)
{
    image_ = value.copy();
    shapeChanged();
}

void TEvGauge::SetMargin(int value)
{
    if (value >= 0 && value <= 9 && troca(margin_, value))
        shapeChanged();
}

void TEvGauge::SetMinValue(int value)
{
    if (value == minValue_ || value >= maxValue_)
        return;
    minValue_ = value;
    // Progress stays inside the range, or the gauge would draw a negative or overfull bar.
    progress_ = qBound(minValue_, progress_, maxValue_);
    update();
}

void TEvGauge::SetMaxValue(int value)
{
    if (value == maxValue_ || value <= minValue_)
        return;
    maxValue_ = value;
    progress_ = qBound(minValue_, progress_, maxValue_);
    update();
}

void TEvGauge::SetProgress(int value)
{
    value = qBound(minValue_, value, maxValue_);
    if (value == progress_)
        return;
    progress_ = value;
    repaint();
}

void TEvGauge::SetShowPercent(bool value)
{
    if (troca(showPercent_, value))
        update();
}

void TEvGauge::Add(int step)
{
    // Widened so that a large step cannot overflow before the clamp.
    const qint64 soma = qint64(progress_) + step;
    progress_ = int(qBound(qint64(minValue_), soma, qint64(maxValue_)));
    repaint();
}

void TEvGauge::Initialize(int minValue, int maxValue)
{
    SetMinValue(minValue);
    SetMaxValue(maxValue);
    progress_ = qBound(minValue_, 0, maxValue_);
    repaint();
}

int TEvGauge::InnerMargin() const
{
    return (bevel_ != TEvGaugeBevel::bvNone ? 1 : 0) + (border_ == TEvGaugeBorder::bsSingle ? 1 : 0) + margin_;
}

int TEvGauge::boxWidthFor(int boxNumber) const
{
    const int w = width() - 2 * InnerMargin() - boxSpace_ * (boxNumber - 1);
    return w / boxNumber + (w % boxNumber != 0 ? 1 : 0);
}

float TEvGauge::Fraction() const
{
    return float(progress_ - minValue_) / float(maxValue_ - minValue_);
}

QString TEvGauge::PercentText() const
{
    return QString::number(arredonda(double(Fraction()) * 100)) + QLatin1Char('%');
}

QSize TEvGauge::fittedSize() const
{
    const int m = 2 * InnerMargin();
    switch (style_) {
    case TEvGaugeStyle::gsBoxes:
        return {BoxWidth() * boxNumber_ + m + boxSpace_ * (boxNumber_ - 1), height()};
    case TEvGaugeStyle::gsImage:
        if (!image_.isNull())
            return {image_.width() + m, image_.height() + m};
        break;
    case TEvGaugeStyle::gsBar:
        break;
    }
    return size();
}

QSize TEvGauge::sizeHint() const
{
    return autoSize_ ? fittedSize() : size();
}

void TEvGauge::fitSize()
{
    if (fitting_)
        return;
    fitting_ = true;
    resize(fittedSize());
    fitting_ = false;
}

void TEvGauge::shapeChanged()
{
    fitIfAutoSize();
    update();
}

void TEvGauge::fitIfAutoSize()
{
    if (autoSize_)
        fitSize();
}

void TEvGauge::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitIfAutoSize();
}

void TEvGauge::drawFrame(QPainter &painter) const
{
    // Under the XP look the style draws its frame instead of the bevel; the gauge area is
    // drawn over it, so a gauge without margin keeps all of its bar.
    if (style()->styleHint(TEvXPStyle::SH_MolduraGauge, nullptr, this)) {
        QStyleOption opcao;
        opcao.initFrom(this);
        opcao.rect = rect();
        style()->drawPrimitive(TEvXPStyle::PE_MolduraGauge, &opcao, &painter, this);
        return;
    }
    const int w = width();
    const int h = height();
    int o = 0;
    if (border_ == TEvGaugeBorder::bsSingle) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(0, 0, w - 1, h - 1);
        o = 1;
    }
    if (bevel_ == TEvGaugeBevel::bvNone)
        return;
    QColor topLeft = palette().color(QPalette::Dark);
    QColor bottomRight = palette().color(QPalette::Light);
    if (bevel_ == TEvGaugeBevel::bvRaised)
        std::swap(topLeft, bottomRight);
    const int r = w - 1 - o;
    const int b = h - 1 - o;
    painter.setPen(topLeft);
    painter.drawLine(o, o, r, o);
    painter.drawLine(o, o, o, b);
    painter.setPen(bottomRight);
    painter.drawLine(o, b, r, b);
    painter.drawLine(r, o, r, b);
}

QImage TEvGauge::renderGauge() const
{
    const int m = InnerMargin();
    const QSize area(width() - 2 * m, height() - 2 * m);
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    QImage bitmap(area, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(color_);
    QPainter p(&bitmap);
    const double f = Fraction();

    switch (style_) {
    case TEvGaugeStyle::gsBoxes: {
        const int n = arredonda(f * boxNumber_);
        const int bw = qMax(0, BoxWidth());
        for (int i = 0; i < n; ++i)
            p.fillRect(i * (bw + boxSpace_), 0, bw, area.height(), boxColor_);
        break;
    }
    case TEvGaugeStyle::gsBar:
        p.fillRect(0, 0, arredonda(area.width() * f), area.height(), boxColor_);
        break;
    case TEvGaugeStyle::gsImage:
        if (!image_.isNull()) {
            const QRect source(0, 0, arredonda(image_.width() * f), image_.height());
            const QRect target(0, 0, arredonda(area.width() * f), area.height());
            if (source.width() > 0 && target.width() > 0)
                p.drawImage(target, image_, source);
        }
        break;
    }

    if (showPercent_) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(bitmap.rect(), Qt::AlignCenter, PercentText());
    }
    return bitmap;
}

void TEvGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    drawFrame(painter);
    const QImage bitmap = renderGauge();
    if (!bitmap.isNull())
        painter.drawImage(InnerMargin(), InnerMargin(), bitmap);
}
