// Unit EXPRegras: the colours and the geometry of the flat XP look, as plain functions that
// compute without painting (the style in EXPStyle draws what these give).
//
// Colours are TColor values ($BBGGRR) as the suite writes them; CorDeTColor turns them into
// QColor at the moment of drawing.
#pragma once

#include "Cores.h"

#include <QFontMetrics>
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

// A row of a combo's drop-down list: one line of its font, the caption (and the icon, when the
// list has icons of width larguraIcone) between margins of kMargemItemLista.
constexpr int kMargemItemLista = 3;
QSize MedidaItemLista(const QFontMetrics &fm, const QString &texto, int larguraIcone);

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

// A diagonal gradient of 256 bands from the top-left corner to the bottom-right one over a
// w x h area: bands 0 to 127 lie between the lines (0, h * i / 128)-(w * i / 128, 0) and the next
// such line, bands 128 to 255 between ((i - 128) * w / 128, h)-(w, h * (i - 128) / 128) and the
// next; band i is coloured as in BandasGradiente. Painted in order, each over the last.
struct BandaDiagonal {
    std::array<QPoint, 4> pontos;
    TColor cor;
};
std::vector<BandaDiagonal> BandasDiagonais(TColor inicio, TColor fim, int largura, int altura);

// One cell of a grid's indicator column: its diagonal gradient and, on the current row, the
// right-pointing chevron of size 1 one pixel left of the cell's centre (the rectangle to pass
// to Chevron). The edge is clGridHeaderFace on top and left, clGridHeaderBorder on bottom and
// right.
struct CelulaIndicador {
    TColor inicio;
    TColor fim;
    bool chevron;
    QRect areaChevron;
};
CelulaIndicador Indicador(const QRect &celula, bool linhaAtual);

// A group box: its outline starts half a text line (less 1) below the top, so that the caption,
// 8 pixels from the left on the box's own colour, sits across it.
struct GeometriaGrupo {
    QRect moldura;   // covered in the box's colour, two rings
    QRect contorno;  // the rounded outline
    QRect legenda;
};
GeometriaGrupo Grupo(const QRect &cliente, QSize texto);

// The drop-down part of a tool button (Qt rectangles): the etched divider shown while hot, the
// area of the down chevron (size 0), and what is left for the image and caption.
struct AreaMenuBotao {
    QRect divisor;
    QRect seta;
    QRect conteudo;
};
constexpr int kLarguraSetaMenu = 15;
AreaMenuBotao MenuBotaoFerramenta(const QRect &botao);

// The caption of a header cell W x H (the section one pixel wider and higher): its left edge
// and the right end of its area, from the alignment and the place of the image (the sort
// triangle) of width iw.
enum class LugarImagem { Nenhum, Esquerda, Direita };
enum class Alinhamento { Esquerda, Centro, Direita };
struct LegendaCabecalho {
    int esquerda;
    int direita;  // exclusive
};
LegendaCabecalho PosicaoLegenda(int W, int tw, int iw, Alinhamento alinhamento, LugarImagem lugar);

// A page tab, on any side of its pages: the tab is composed as a top tab (its outer edge up, the
// pages below) and turned to its side, so that the strip stays on the outer edge and the open
// end on the pages. Every rectangle is in the coordinates of the tab bar.
enum class LadoAbas { Cima, Baixo, Esquerda, Direita };
struct GeometriaAba {
    QRect composicao;  // filled with the parent colour, then cut to `copia`
    QRect contorno;    // the rounded outline and the face inside it
    QRect moldura;     // the inactive tab's frame set
    QRect faixa;       // the strip of the active or hot tab
    QRect foco;        // the focus rectangle of the active tab
    QRect copia;       // what of the composition reaches the screen
};
// `aba` is the tab's rectangle without the row it shares with the pages' outline; the active tab
// reaches one row further, over that outline, and is 2 pixels wider on each side.
GeometriaAba Aba(const QRect &aba, bool ativa, LadoAbas lado);

// TEvGradient's palette: entry i is begin + i * (end - begin) / 255 per channel, rounded to the
// nearest with halves to the even neighbour.
std::array<TColor, 256> PaletaGradiente(TColor inicio, TColor fim);
// The palette entry of line p of a panel whose extent is n: R(253 / n * p + 1) (1 to 254).
int EntradaGradiente(int posicao, int extensao);

}  // namespace xp
