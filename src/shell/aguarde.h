// Unit aguarde: the wait overlay shown during long computations, a message with an optional
// progress bar along its bottom.
#pragma once

#include <QDialog>

class QLabel;
class TEvGauge;

// The caller sets pST's text and PROGRESS's MaxValue, shows the overlay (not modally) and
// steps PROGRESS. The bar shows only when MaxValue is not 1, so a caller that only wants the
// message leaves MaxValue alone.
class Tfrmaguarde : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmaguarde(QWidget *parent = nullptr);

    QLabel *Img = nullptr;     // the picture the overlay is made of
    QLabel *Image1 = nullptr;  // the small picture on the left
    QLabel *pST = nullptr;     // "Aguarde..."
    TEvGauge *PROGRESS = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
