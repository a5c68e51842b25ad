#include "EGrad.h"

#include "EXPRegras.h"

#include <QPainter>

TEvGradient::TEvGradient(QWidget *parent) : QWidget(parent), paleta_(xp::PaletaGradiente(inicio_, fim_))
{
    resize(100, 100);
}

void TEvGradient::SetBeginColor(TColor cor)
{
    if (cor == inicio_)
        return;
    inicio_ = cor;
    paleta_ = xp::PaletaGradiente(inicio_, fim_);
    update();
}

void TEvGradient::SetEndColor(TColor cor)
{
    if (cor == fim_)
        return;
    fim_ = cor;
    paleta_ = xp::PaletaGradiente(inicio_, fim_);
    update();
}

void TEvGradient::SetDirection(TEvFillDirection direcao)
{
    if (direcao == direcao_)
        return;
    direcao_ = direcao;
    update();
}

void TEvGradient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const bool vertical = direcao_ == TEvFillDirection::fdTopToBottom || direcao_ == TEvFillDirection::fdBottomToTop;
    const int extensao = vertical ? h : w;
    if (extensao == 0)
        return;
    const bool invertido = direcao_ == TEvFillDirection::fdBottomToTop || direcao_ == TEvFillDirection::fdRightToLeft;
    // One line per position, both ends included.
    for (int i = 0; i <= extensao; ++i) {
        const int pos = invertido ? extensao - i : i;
        const QColor cor = CorDeTColor(paleta_[size_t(xp::EntradaGradiente(i, extensao))]);
        if (vertical)
            p.fillRect(0, pos, w, 1, cor);
        else
            p.fillRect(pos, 0, 1, h, cor);
    }
}
