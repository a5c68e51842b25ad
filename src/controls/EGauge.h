// Unit EGauge: the progress gauge, drawn as a row of boxes, a solid bar or a growing slice of
// a picture, optionally with the percentage written over it.
//
// Each drawing goes to an off-screen image first and reaches the widget in one step, and a
// change of Progress repaints at once, so that a loop stepping the gauge shows every step
// without flicker and without waiting for the event loop.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

enum class TEvGaugeBevel { bvLowered, bvNone, bvRaised };
enum class TEvGaugeStyle { gsBoxes, gsBar, gsImage };
enum class TEvGaugeBorder { bsNone, bsSingle };

class TEvGauge : public QWidget {
    Q_OBJECT

public:
    explicit TEvGauge(QWidget *parent = nullptr);

    // Writes outside a property's range, or of its current value, are ignored. The text colour
    // is the palette's WindowText (white from creation), the text font the widget's font.

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);  // turning it on fits the size at once

    TEvGaugeBevel BevelStyle() const { return bevel_; }
    void SetBevelStyle(TEvGaugeBevel value);

    TEvGaugeBorder BorderStyle() const { return border_; }
    void SetBorderStyle(TEvGaugeBorder value);

    QColor BoxColor() const { return boxColor_; }
    void SetBoxColor(const QColor &value);

    // The background of the gauge area.
    QColor Color() const { return color_; }
    void SetColor(const QColor &value);

    int BoxNumber() const { return boxNumber_; }
    // 2 to 100. Without AutoSize the number is recomputed from the width (see the .cpp).
    void SetBoxNumber(int value);

    int BoxSpace() const { return boxSpace_; }
    void SetBoxSpace(int value);  // 1 to 10

    TEvGaugeStyle GaugeStyle() const { return style_; }
    void SetGaugeStyle(TEvGaugeStyle value);

    const QImage &Image() const { return image_; }
    void SetImage(const QImage &value);  // copied

    int Margin() const { return margin_; }
    void SetMargin(int value);  // 0 to 9

    int MinValue() const { return minValue_; }
    void SetMinValue(int value);  // only below MaxValue
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);  // only above MinValue

    int Progress() const { return progress_; }
    // Clamped to MinValue..MaxValue; a change draws the gauge at once.
    void SetProgress(int value);

    bool ShowPercent() const { return showPercent_; }
    void SetShowPercent(bool value);

    // Progress plus the step, clamped; repaints at once.
    void Add(int step);
    // MinValue, then MaxValue, each under its own rule (so a minimum not below the old maximum
    // is ignored), then Progress 0 and an immediate repaint.
    void Initialize(int minValue, int maxValue);

    // The frame's width on each side: bevel, border and Margin.
    int InnerMargin() const;
    // Width of one box for the current client width and BoxNumber.
    int BoxWidth() const { return boxWidthFor(boxNumber_); }
    // (Progress - MinValue) / (MaxValue - MinValue).
    float Fraction() const;
    // The text drawn with ShowPercent: the rounded percentage followed by "%".
    QString PercentText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int boxWidthFor(int boxNumber) const;
    void fitSize();
    void fitIfAutoSize();
    void shapeChanged();  // re-fit when AutoSize, repaint
    QSize fittedSize() const;
    void drawFrame(class QPainter &painter) const;
    QImage renderGauge() const;

    bool autoSize_ = true;
    TEvGaugeBevel bevel_ = TEvGaugeBevel::bvLowered;
    TEvGaugeBorder border_ = TEvGaugeBorder::bsNone;
    QColor boxColor_;
    QColor color_;
    int boxNumber_ = 20;
    int boxSpace_ = 1;
    TEvGaugeStyle style_ = TEvGaugeStyle::gsBoxes;
    QImage image_;
    int margin_ = 1;
    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 20;
    bool showPercent_ = false;
    bool fitting_ = false;
};
