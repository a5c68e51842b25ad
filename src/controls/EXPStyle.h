// Unit EXPStyle: the flat XP look of the standard controls, one style for the whole
// application: one-pixel edit borders, rounded push buttons with a vertical gradient, drawn
// check boxes and radio buttons, arrow buttons for combo boxes and spin boxes, rounded group
// boxes and tabs, gradient grid and list headers with a sort triangle, a status bar with etched
// separators and a size grip of dots, and menus with an icon column. The colours and the
// geometry come from EXPRegras.
//
// The style only draws: it watches no event and catches nothing, so an exception raised in a
// handler of a styled screen goes to the application's handler like anywhere else.
//
// A widget whose "tag" property equals SkipTag keeps the plain look, and so does everything
// inside it (the main window's launcher, buttons and menu, the striped grids).
#pragma once

#include <QProxyStyle>

class TEvXPStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The gauge asks whether the style draws its frame, and has it drawn in place of its bevel.
    static constexpr QStyle::StyleHint SH_MolduraGauge = QStyle::StyleHint(QStyle::SH_CustomBase + 1);
    static constexpr QStyle::PrimitiveElement PE_MolduraGauge =
        QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);

    // Over the Fusion style, which draws whatever the look leaves alone the same on every
    // machine. SkipTag 0 skips nothing.
    explicit TEvXPStyle(int skipTag = 0);

    int SkipTag() const { return skipTag_; }
    void SetSkipTag(int valor) { skipTag_ = valor; }
    // True when the widget or one of its parents carries the tag SkipTag.
    bool Ignorado(const QWidget *w) const;

    void polish(QWidget *w) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w = nullptr) const override;
    QRect subElementRect(SubElement se, const QStyleOption *opt, const QWidget *w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &tamanho,
                           const QWidget *w = nullptr) const override;
    int pixelMetric(PixelMetric pm, const QStyleOption *opt = nullptr, const QWidget *w = nullptr) const override;
    int styleHint(StyleHint sh, const QStyleOption *opt = nullptr, const QWidget *w = nullptr,
                  QStyleHintReturn *ret = nullptr) const override;

private:
    int skipTag_;
};

// Makes the look the application's style, with SkipTag 99 as the program's screens tag the
// controls that keep the plain look.
void InstalaEstiloXP();
