// The colour and geometry rules of the XP look and of the gradient panel, computed without
// painting.
#include "EXPRegras.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace xp;

namespace {

TEST(RegrasXP, Blend)
{
    struct Caso {
        TColor a, b;
        int p;
        TColor esperado;
    };
    const Caso casos[] = {
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F},
        {0xFFFFFF, 0x000000, 50, 0x808080},  // truncated toward zero: 255 - 127
        {0x123456, 0xABCDEF, 0, 0x123456},
        {0x123456, 0xABCDEF, 100, 0xABCDEF},
        // Status bar line against a grey bar: each channel on its own.
        {0x859395, 0xF0F0F0, 38, 0xADB6B7},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Blend(c.a, c.b, c.p), c.esperado) << std::hex << c.a << " " << c.b << " " << std::dec << c.p;
}

TEST(RegrasXP, GradientBandsCoverTheLengthFromStartColourToAlmostTheEnd)
{
    struct Caso {
        int comprimento;
        size_t bandas;
        TColor primeira;
        TColor ultima;
    };
    const Caso casos[] = {
        {255, 255, 0x000000, 0x0000FE},  // one pixel per band; band 255 falls outside
        {256, 255, 0x000000, 0x0000FE},  // band 255 always starts at the length
        {10, 10, 0x000019, 0x0000FE},    // band 25 is the first with a pixel
    };
    for (const Caso &c : casos) {
        const auto bandas = BandasGradiente(0x000000, 0x0000FF, c.comprimento);
        ASSERT_EQ(bandas.size(), c.bandas) << c.comprimento;
        EXPECT_EQ(bandas.front().inicio, 0);
        EXPECT_EQ(bandas.back().fim, c.comprimento);
        EXPECT_EQ(bandas.front().cor, c.primeira) << c.comprimento;
        EXPECT_EQ(bandas.back().cor, c.ultima) << c.comprimento;
        for (size_t i = 1; i < bandas.size(); ++i)
            EXPECT_EQ(bandas[i].inicio, bandas[i - 1].fim) << c.comprimento;
    }
    EXPECT_TRUE(BandasGradiente(0, 0xFFFFFF, 0).empty());
}

TEST(RegrasXP, ChevronPoints)
{
    struct Caso {
        Direcao direcao;
        Polilinha k0;
        Polilinha k2;
    };
    // Rectangle 10 x 10: centre (5, 5); size 1: s = 2.
    const Caso casos[] = {
        {Direcao::Baixo, {QPoint(3, 4), QPoint(5, 6), QPoint(8, 3)}, {QPoint(1, 4), QPoint(5, 8), QPoint(10, 3)}},
        {Direcao::Cima, {QPoint(3, 6), QPoint(5, 4), QPoint(8, 7)}, {QPoint(1, 6), QPoint(5, 2), QPoint(10, 7)}},
        {Direcao::Direita, {QPoint(4, 3), QPoint(6, 5), QPoint(3, 8)}, {QPoint(4, 1), QPoint(8, 5), QPoint(3, 10)}},
        {Direcao::Esquerda, {QPoint(6, 3), QPoint(4, 5), QPoint(7, 8)}, {QPoint(6, 1), QPoint(2, 5), QPoint(7, 10)}},
    };
    for (const Caso &c : casos) {
        const auto linhas = Chevron(QRect(0, 0, 10, 10), c.direcao, 1);
        EXPECT_EQ(linhas[0], c.k0) << int(c.direcao);
        EXPECT_EQ(linhas[2], c.k2) << int(c.direcao);
    }
}

TEST(RegrasXP, TickAndSortTriangle)
{
    const auto tique = Tique(QPoint(10, 20));
    EXPECT_EQ(tique[0], (Polilinha{QPoint(12, 24), QPoint(14, 26), QPoint(19, 21)}));
    EXPECT_EQ(tique[2], (Polilinha{QPoint(12, 26), QPoint(14, 28), QPoint(19, 23)}));

    // Area (1, 2) 11 wide, 18 high: apex column 5, y0 = 9.
    const QRect area(1, 2, 11, 18);
    const auto baixo = TrianguloOrdem(area, true);
    const auto cima = TrianguloOrdem(area, false);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(baixo[m].x0, 5 - m);
        EXPECT_EQ(baixo[m].x1, 5 + m);
        EXPECT_EQ(baixo[m].y, 13 - m);  // the apex at the bottom: pointing down
        EXPECT_EQ(cima[m].y, 9 + m);
    }
}

TEST(RegrasXP, MenuItemSizes)
{
    EXPECT_EQ(MedidaItemMenu(QSize(100, 18), false), QSize(174, 23));
    EXPECT_EQ(MedidaItemMenu(QSize(100, 18), true), QSize(100, 18));
    EXPECT_EQ(MedidaItemMenu(QSize(0, 4), false), QSize(74, 9));
}

TEST(RegrasXP, GreyImageOfADisabledMenuItem)
{
    struct Caso {
        QRgb entrada;
        int nivel;
    };
    const Caso casos[] = {
        {qRgb(255, 255, 255), 246}, {qRgb(0, 0, 0), 20},       {qRgb(30, 60, 90), 80},
        {qRgb(225, 225, 225), 245}, {qRgb(226, 226, 226), 246},
    };
    QImage imagem(int(std::size(casos)) + 1, 1, QImage::Format_ARGB32);
    for (int i = 0; i < int(std::size(casos)); ++i)
        imagem.setPixel(i, 0, casos[i].entrada);
    imagem.setPixel(int(std::size(casos)), 0, qRgba(0, 0, 0, 0));
    const QImage cinza = ImagemCinza(imagem);
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(cinza.pixel(i, 0), qRgb(casos[i].nivel, casos[i].nivel, casos[i].nivel)) << i;
    EXPECT_EQ(qAlpha(cinza.pixel(int(std::size(casos)), 0)), 0);  // transparency kept
}

TEST(RegrasXP, StatusBarLinesGripDotsAndUpDownHalves)
{
    const auto linhas = LinhasBarraStatus(20);
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0].y, 0);
    EXPECT_EQ(linhas[0].percentual, 0);
    EXPECT_EQ(linhas[2].y, 2);
    EXPECT_EQ(linhas[2].percentual, 76);
    EXPECT_EQ(linhas[3].y, 19);
    EXPECT_EQ(linhas[4].y, 18);

    const std::vector<QPoint> pontos{{13, 13}, {9, 13}, {5, 13}, {13, 9}, {9, 9}, {13, 5}};
    EXPECT_EQ(PontosAlca(16, 16), pontos);

    const Metades m = MetadesUpDown(QRect(0, 0, 17, 20));
    EXPECT_EQ(m.superior, QRect(0, 0, 17, 10));
    EXPECT_EQ(m.inferior, QRect(0, 10, 17, 10));
}

TEST(RegrasXP, FlatButtonFaceAndOutline)
{
    const TColor pai = 0xF0F0F0;
    struct Caso {
        EstadoBotaoPlano e;
        TColor face;
        TColor contorno;
    };
    const Caso casos[] = {
        // hot, pressed, down, enabled, flat
        {{false, false, false, true, true}, pai, pai},  // a resting flat button draws nothing
        {{true, false, false, true, true}, 0xEEF4F4, 0x743C00},
        {{true, true, false, true, true}, Blend(0xDBE3E3, 0xEEF4F4, 50), 0x743C00},
        {{false, false, true, true, true}, 0xDBE3E3, 0x92A1A1},
        {{false, false, false, false, true}, pai, pai},
        {{false, false, false, true, false}, 0xEEF4F4, 0x743C00},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(FaceBotaoPlano(c.e, pai), c.face) << &c - casos;
        EXPECT_EQ(ContornoBotaoPlano(c.e, pai), c.contorno) << &c - casos;
    }
}

TEST(RegrasXP, PaletteTakesOnlyKnownNames)
{
    EXPECT_EQ(Paleta(Cor::clEditBorder), 0xC39D75u);
    ChangeColor(QStringLiteral("cleditborder"), 0x123456);  // names are case-sensitive
    EXPECT_EQ(Paleta(Cor::clEditBorder), 0xC39D75u);
    ChangeColor(QStringLiteral("clEditBorder"), 0x123456);
    EXPECT_EQ(Paleta(Cor::clEditBorder), 0x123456u);
    ChangeColor(QStringLiteral("clGridHeaderSelected"), 0x654321);
    EXPECT_EQ(Paleta(Cor::clGridHeaderSelected), 0x654321u);
    RestauraPaleta();
    EXPECT_EQ(Paleta(Cor::clEditBorder), 0xC39D75u);
    EXPECT_EQ(Paleta(Cor::clGridHeaderSelected), 0x0097E5u);
}

TEST(RegrasXP, DiagonalBandsSweepFromTopLeftToBottomRight)
{
    const auto bandas = BandasDiagonais(0xFFFFFF, 0x000000, 256, 128);
    ASSERT_EQ(bandas.size(), 256u);
    struct Caso {
        int i;
        std::array<QPoint, 4> pontos;
        TColor cor;
    };
    const Caso casos[] = {
        {0, {QPoint(0, 0), QPoint(0, 0), QPoint(2, 0), QPoint(0, 1)}, 0xFFFFFF},
        {127, {QPoint(0, 127), QPoint(254, 0), QPoint(256, 0), QPoint(0, 128)}, 0x808080},
        // From the anti-diagonal on, parallel lines toward the bottom-right corner.
        {128, {QPoint(0, 128), QPoint(256, 0), QPoint(256, 1), QPoint(2, 128)}, 0x7F7F7F},
        {255, {QPoint(254, 128), QPoint(256, 127), QPoint(256, 128), QPoint(256, 128)}, 0x000000},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(bandas[size_t(c.i)].pontos, c.pontos) << c.i;
        EXPECT_EQ(bandas[size_t(c.i)].cor, c.cor) << c.i;
    }
    EXPECT_TRUE(BandasDiagonais(0, 0xFFFFFF, 0, 18).empty());
}

TEST(RegrasXP, IndicatorCellOfTheCurrentRowAndOfTheOthers)
{
    const TColor meio = 0xECF2F3;  // Blend(clGridHeaderFace, clWindow, 50)
    const QRect celula(0, 36, 12, 18);
    const CelulaIndicador atual = Indicador(celula, true);
    EXPECT_EQ(atual.inicio, clWindow);
    EXPECT_EQ(atual.fim, meio);
    EXPECT_TRUE(atual.chevron);
    EXPECT_EQ(atual.areaChevron, QRect(-1, 36, 12, 18));  // one pixel left of the centre
    const CelulaIndicador outra = Indicador(celula, false);
    EXPECT_EQ(outra.inicio, meio);
    EXPECT_EQ(outra.fim, Paleta(Cor::clGridHeaderFace));
    EXPECT_FALSE(outra.chevron);
}

TEST(RegrasXP, GroupBoxCaptionSitsAcrossTheOutline)
{
    struct Caso {
        QRect cliente;
        QSize texto;
        QRect moldura, contorno, legenda;
    };
    const Caso casos[] = {
        {QRect(0, 0, 200, 100), QSize(60, 13), QRect(0, 5, 200, 95), QRect(1, 6, 198, 93), QRect(8, 0, 60, 13)},
        {QRect(4, 10, 120, 50), QSize(0, 16), QRect(4, 17, 120, 43), QRect(5, 18, 118, 41), QRect(12, 10, 0, 16)},
    };
    for (const Caso &c : casos) {
        const GeometriaGrupo g = Grupo(c.cliente, c.texto);
        EXPECT_EQ(g.moldura, c.moldura);
        EXPECT_EQ(g.contorno, c.contorno);
        EXPECT_EQ(g.legenda, c.legenda);
    }
}

TEST(RegrasXP, ToolButtonDropArrow)
{
    struct Caso {
        QRect botao;
        QRect divisor, seta, conteudo;
    };
    const Caso casos[] = {
        {QRect(0, 0, 60, 22), QRect(46, 3, 2, 17), QRect(48, 3, 8, 16), QRect(0, 0, 45, 22)},
        {QRect(10, 5, 40, 20), QRect(36, 8, 2, 15), QRect(38, 8, 8, 14), QRect(10, 5, 25, 20)},
    };
    for (const Caso &c : casos) {
        const AreaMenuBotao a = MenuBotaoFerramenta(c.botao);
        EXPECT_EQ(a.divisor, c.divisor);
        EXPECT_EQ(a.seta, c.seta);
        EXPECT_EQ(a.conteudo, c.conteudo);
    }
}

TEST(RegrasXP, HeaderCaptionPlace)
{
    struct Caso {
        int W, tw;
        Alinhamento alinhamento;
        LugarImagem lugar;
        int esquerda, direita;
    };
    const Caso casos[] = {
        {100, 40, Alinhamento::Esquerda, LugarImagem::Nenhum, 3, 97},
        {100, 40, Alinhamento::Centro, LugarImagem::Nenhum, 30, 97},
        {100, 40, Alinhamento::Direita, LugarImagem::Nenhum, 56, 97},
        {100, 40, Alinhamento::Esquerda, LugarImagem::Esquerda, 18, 97},
        {100, 40, Alinhamento::Direita, LugarImagem::Esquerda, 56, 97},
        {100, 40, Alinhamento::Esquerda, LugarImagem::Direita, 3, 85},
        {100, 40, Alinhamento::Direita, LugarImagem::Direita, 44, 85},
        // A caption wider than its cell keeps its margin from the left.
        {30, 40, Alinhamento::Centro, LugarImagem::Nenhum, 3, 27},
        {30, 40, Alinhamento::Direita, LugarImagem::Esquerda, 18, 27},
    };
    for (const Caso &c : casos) {
        const LegendaCabecalho l = PosicaoLegenda(c.W, c.tw, 12, c.alinhamento, c.lugar);
        EXPECT_EQ(l.esquerda, c.esquerda) << &c - casos;
        EXPECT_EQ(l.direita, c.direita) << &c - casos;
    }
}

TEST(RegrasXP, TabsOnEverySideKeepTheStripOutsideAndOpenOnThePages)
{
    struct Caso {
        QRect aba;
        bool ativa;
        LadoAbas lado;
        QRect contorno, faixa, moldura, copia;
    };
    const Caso casos[] = {
        {QRect(10, 0, 80, 20), false, LadoAbas::Cima, QRect(10, 0, 79, 23), QRect(11, 0, 77, 3), QRect(11, 1, 77, 20),
         QRect(10, 0, 80, 20)},
        // The active tab: 2 pixels wider on each side and a row over the pages' outline.
        {QRect(10, 0, 80, 20), true, LadoAbas::Cima, QRect(8, 0, 83, 23), QRect(9, 0, 81, 3), QRect(9, 1, 81, 20),
         QRect(8, 0, 84, 21)},
        {QRect(10, 100, 80, 20), true, LadoAbas::Baixo, QRect(8, 97, 83, 23), QRect(9, 117, 81, 3), QRect(9, 99, 81, 20),
         QRect(8, 99, 84, 21)},
        {QRect(0, 10, 20, 80), true, LadoAbas::Esquerda, QRect(0, 8, 23, 83), QRect(0, 9, 3, 81), QRect(1, 9, 20, 81),
         QRect(0, 8, 21, 84)},
        {QRect(100, 10, 20, 80), false, LadoAbas::Direita, QRect(97, 10, 23, 79), QRect(117, 11, 3, 77),
         QRect(99, 11, 20, 77), QRect(100, 10, 20, 80)},
    };
    for (const Caso &c : casos) {
        const GeometriaAba g = Aba(c.aba, c.ativa, c.lado);
        EXPECT_EQ(g.contorno, c.contorno) << &c - casos;
        EXPECT_EQ(g.faixa, c.faixa) << &c - casos;
        EXPECT_EQ(g.moldura, c.moldura) << &c - casos;
        EXPECT_EQ(g.copia, c.copia) << &c - casos;
    }
}

TEST(RegrasGradiente, PaletteAndLineEntries)
{
    const auto paleta = PaletaGradiente(0xFF0000, 0x000000);  // blue to black
    EXPECT_EQ(paleta[0], 0xFF0000u);
    EXPECT_EQ(paleta[1], 0xFE0000u);
    EXPECT_EQ(paleta[128], 0x7F0000u);
    EXPECT_EQ(paleta[255], 0x000000u);

    struct Caso {
        int posicao, extensao, entrada;
    };
    const Caso casos[] = {
        {0, 256, 1}, {256, 256, 254}, {128, 256, 128},
        {3, 506, 2},  // 2.5: halves go to the even neighbour
        {1, 506, 2},  // 1.5
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EntradaGradiente(c.posicao, c.extensao), c.entrada) << c.posicao << "/" << c.extensao;
}

}  // namespace
