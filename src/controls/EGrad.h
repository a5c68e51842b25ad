// Unit EGrad: a container panel painted with a two-colour gradient in one of four directions
// (the unit lookup's header strip).
#pragma once

#include "Cores.h"

#include <QWidget>

#include <array>

enum class TEvFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

class TEvGradient : public QWidget {
    Q_OBJECT

public:
    // 100 by 100, from blue to black, top to bottom.
    explicit TEvGradient(QWidget *parent = nullptr);

    TColor BeginColor() const { return inicio_; }
    void SetBeginColor(TColor cor);
    TColor EndColor() const { return fim_; }
    void SetEndColor(TColor cor);
    TEvFillDirection Direction() const { return direcao_; }
    void SetDirection(TEvFillDirection direcao);

    // The 256 entries the lines are drawn with: lines run through entries 1 to 254, so neither
    // end colour shows exactly.
    const std::array<TColor, 256> &Paleta() const { return paleta_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor inicio_ = 0xFF0000;
    TColor fim_ = 0x000000;
    TEvFillDirection direcao_ = TEvFillDirection::fdTopToBottom;
    std::array<TColor, 256> paleta_{};
};
