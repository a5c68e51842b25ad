// A label for a name of any length in a box of its own: a text wider than the box is drawn cut
// at its end with "…" (the whole text in its tool tip), and it never asks the layout for more
// room than a few characters, so a long name cannot push the screen past the display.
// text() stays the whole text.
#pragma once

#include <QLabel>

class TRotuloElidido : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as drawn in the current width.
    QString TextoVisivel() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect areaTexto() const;
};
