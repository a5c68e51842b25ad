// Unit EXPRegras: the colours and the geometry of the flat XP look, as plain functions that
// compute without painting (the style in EXPStyle draws what these give).
//
// Colours are TColor values ($BBGGRR) as the suite writes them; CorDeTColor turns them into
// QColor at the moment of drawing.
#pragma once

#include "Cores.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

namespace xp {

// The palette of named colours shared by the whole program.
enum class Cor {
    clEditBorder,
    clBtnFaceShadow,
    clBtnFaceLight,
    clBtnBorder,
    clBtnGrayText,
    clBtnFaceSilver,
    clCheckBorder,
    clCheckMark,
    clCheckMarkGrayed,
    clGroupBoxBorder,
    clGroupBoxTitle,
    clProgressBorder,
    clProgressBackground,
    clProgressBar,
    clArrowBtnBorder,
    clArrowBtnBorderShadow,
    clArrowBtnBorderDisable,
    clArrowBtnFace,
    clArrowBtnFaceLight,
    clArrowBtnFaceShadow,
    clArrowBtnFaceDisable,
    clArrow,
    clArrowDisable,
    clPageControlBorder,
    clPageControlFace,
    clPageControlTabBorder,
    clStatusBarBorder,
    clGridHeaderFace,
    clGridHeaderBorder,
    clGridHeaderSelected,
};
constexpr int kQuantidadeCores = 30;

TColor Paleta(Cor cor);
// Sets the entry whose name is exactly Id (case matters); any other Id is ignored.
void ChangeColor(const QString &Id, TColor cor);
// Puts every entry back to its first value (for tests).
void RestauraPaleta();

// The system colours the look blends with, fixed so that every machine shows the same look.
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clBtnShadow = 0x808080;
constexpr TColor clMenuText = 0x000000;
constexpr TColor clGrayText = 0x808080;

// Each of red, green and blue: a + p * (b - a) / 100, truncated toward zero.
TColor Blend(TColor a, TColor b, int p);

// Two nested one-pixel rings: the outer with colour 1 on top and left and colour 3 on bottom
// and right, the inner with colour 2 and colour 4.
struct Moldura {
    TColor c1, c2, c3, c4;
};
enum class Conjunto { Foco, Quente, AbaInativa, BotaoPlano, CaixaMarcacao, SetaNormal, SetaQuente, SetaPressionada, SetaInativa };
Moldura ConjuntoMoldura(Conjunto conjunto);

// One band of a 256-band gradient: the span [inicio, fim) along the gradient and its colour.
struct Banda {
    int inicio;
    int fim;
    TColor cor;
};
// Band i (0 to 255) spans length * i / 255 to length * (i + 1) / 255 (the last one cut at the
// length) in start + i * (end - start) / 255 per channel. Empty bands are left out.
std::vector<Banda> BandasGradiente(TColor inicio, TColor fim, int comprimento);

enum class Direcao { Baixo, Cima, Direita, Esquerda };
// A chevron of size n in a rectangle: three polylines of three points each, k = 0, 1, 2.
using Polilinha = std::array<QPoint, 3>;
std::array<Polilinha, 3> Chevron(const QRect &r, Direcao direcao, int tamanho);

// The tick of a check box whose box, deflated by 1, starts at (x, y): three polylines.
std::array<Polilinha, 3> Tique(QPoint origem);

// The sort triangle of a header in an area 12 pixels wide: the pixel rows from the apex
// (a single pixel) to the widest line (7 pixels), centred on x = cx - 1. Down for ascending.
struct LinhaPixels {
    int y;
    int x0;
    int x1;  // inclusive
};
std::array<LinhaPixels, 4> TrianguloOrdem(const QRect &area, bool paraBaixo);

// The rows of a status bar's top and bottom edges: y and the blend percentage of the border
// with the bar's colour (0 is the border itself).
struct LinhaBorda {
    int y;
    int percentual;
};
std::vector<LinhaBorda> LinhasBarraStatus(int altura);
// The six 2x2 dots of a size grip whose area ends at (largura, altura) (exclusive).
std::vector<QPoint> PontosAlca(int largura, int altura);

// A menu item: main-menu items keep the platform's measure, the others grow by 74 x 5.
QSize MedidaItemMenu(QSize medida, bool menuPrincipal);

// Disabled menu images: each pixel becomes the grey of level (r + g + b) / 3 + 20, or 246 when
// that is above 245; alpha is kept.
QImage ImagemCinza(const QImage &imagem);

// The up and down halves of an up-down's buttons: the upper is (left, top, right, bottom - half),
// the lower (left, top + half, right, bottom), half = height / 2, in Windows-style rectangles
// (right and bottom exclusive).
struct Metades {
    QRect superior;
    QRect inferior;
};
Metades MetadesUpDown(const QRect &r);

// Flat button: the face and outline colours from its state; a face equal to the parent colour
// means nothing is drawn.
struct EstadoBotaoPlano {
    bool quente;
    bool pressionado;
    bool abaixado;
    bool habilitado;
    bool plano;
};
TColor FaceBotaoPlano(const EstadoBotaoPlano &e, TColor corPai);
TColor ContornoBotaoPlano(const EstadoBotaoPlano &e, TColor corPai);

// TEvGradient's palette: entry i is begin + i * (end - begin) / 255 per channel, rounded to the
// nearest with halves to the even neighbour.
std::array<TColor, 256> PaletaGradiente(TColor inicio, TColor fim);
// The palette entry of line p of a panel whose extent is n: R(253 / n * p + 1) (1 to 254).
int EntradaGradiente(int posicao, int extensao);

}  // namespace xp
