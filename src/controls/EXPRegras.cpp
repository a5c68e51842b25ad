#include "EXPRegras.h"

#include <algorithm>
#include <cmath>

namespace xp {

namespace {

struct Entrada {
    const char *nome;
    TColor padrao;
};

// In the order of the enumeration.
constexpr Entrada kEntradas[kQuantidadeCores] = {
    {"clEditBorder", 0xC39D75},
    {"clBtnFaceShadow", 0xDBE3E3},
    {"clBtnFaceLight", 0xEEF4F4},
    {"clBtnBorder", 0x743C00},
    {"clBtnGrayText", 0x92A1A1},
    {"clBtnFaceSilver", 0xDFCCCD},
    {"clCheckBorder", 0x80511C},
    {"clCheckMark", 0x21A121},
    {"clCheckMarkGrayed", 0x72C173},
    {"clGroupBoxBorder", 0x99A8AC},
    {"clGroupBoxTitle", 0xA64D28},
    {"clProgressBorder", 0x686868},
    {"clProgressBackground", 0xFFFFFF},
    {"clProgressBar", 0x0BAB16},
    {"clArrowBtnBorder", 0xE7B9A5},
    {"clArrowBtnBorderShadow", 0xD99285},
    {"clArrowBtnBorderDisable", 0xDBE5E5},
    {"clArrowBtnFace", 0xFBD3C1},
    {"clArrowBtnFaceLight", 0xFEEAD2},
    {"clArrowBtnFaceShadow", 0xF2AC93},
    {"clArrowBtnFaceDisable", 0xE6EDED},
    {"clArrow", 0x85644D},
    {"clArrowDisable", 0xC2C9C9},
    {"clPageControlBorder", 0x9C9B91},
    {"clPageControlFace", 0xF6F7F8},
    {"clPageControlTabBorder", 0xB4A791},
    {"clStatusBarBorder", 0x859395},
    {"clGridHeaderFace", 0xD9E5E7},
    {"clGridHeaderBorder", 0xA7B1B3},
    {"clGridHeaderSelected", 0x0097E5},
};

std::array<TColor, kQuantidadeCores> &paleta()
{
    static std::array<TColor, kQuantidadeCores> cores = [] {
        std::array<TColor, kQuantidadeCores> c{};
        for (int i = 0; i < kQuantidadeCores; ++i)
            c[i] = kEntradas[i].padrao;
        return c;
    }();
    return cores;
}

int canal(TColor cor, int deslocamento) { return int((cor >> deslocamento) & 0xFF); }

TColor monta(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

}  // namespace

TColor Paleta(Cor cor) { return paleta()[size_t(cor)]; }

void ChangeColor(const QString &Id, TColor cor)
{
    for (int i = 0; i < kQuantidadeCores; ++i) {
        if (Id == QLatin1String(kEntradas[i].nome)) {
            paleta()[i] = cor;
            return;
        }
    }
}

void RestauraPaleta()
{
    for (int i = 0; i < kQuantidadeCores; ++i)
        paleta()[i] = kEntradas[i].padrao;
}

TColor Blend(TColor a, TColor b, int p)
{
    auto mistura = [&](int d) {
        const int x = canal(a, d);
        return x + p * (canal(b, d) - x) / 100;  // C++ division truncates toward zero
    };
    return monta(mistura(0), mistura(8), mistura(16));
}

Moldura ConjuntoMoldura(Conjunto conjunto)
{
    switch (conjunto) {
    case Conjunto::Foco: return {0xF6D4BC, 0xF6D4BC, 0xEE8269, 0xEBBB9D};
    case Conjunto::Quente: return {0x95DDFE, 0x89D8FD, 0x0097E5, 0x3BB7F9};
    case Conjunto::AbaInativa: return {0xFFFFFF, 0xEAF5F5, 0xC4D0D5, 0xD6DFE2};
    case Conjunto::BotaoPlano: return {0xFFFFFF, 0xEAF5F5, 0xD6E1E4, 0xE8F0F0};
    case Conjunto::CaixaMarcacao: return {0xD6DFE2, 0xEAF0F0, 0xEAF5F5, 0xEAF5F5};
    case Conjunto::SetaNormal: return {0xFCD8C9, 0xFCD8C9, 0xFBCDB2, 0xFBD1B6};
    case Conjunto::SetaQuente: return {0xFEF0DD, 0xFDEDDC, 0xFCE2C2, 0xFEE8C4};
    case Conjunto::SetaPressionada: return {0xF0A47C, 0xF4A683, 0xEEB2A2, 0xEEA797};
    case Conjunto::SetaInativa: return {0xECF1F1, 0xEAF0F0, 0xE3EBEB, 0xE4ECEC};
    }
    return {};
}

namespace {

TColor corBanda(TColor inicio, TColor fim, int i)
{
    auto c = [&](int d) { return canal(inicio, d) + i * (canal(fim, d) - canal(inicio, d)) / 255; };
    return monta(c(0), c(8), c(16));
}

}  // namespace

std::vector<Banda> BandasGradiente(TColor inicio, TColor fim, int comprimento)
{
    std::vector<Banda> bandas;
    if (comprimento <= 0)
        return bandas;
    for (int i = 0; i < 256; ++i) {
        const int de = comprimento * i / 255;
        const int ate = std::min(comprimento, comprimento * (i + 1) / 255);
        if (ate <= de)
            continue;
        bandas.push_back({de, ate, corBanda(inicio, fim, i)});
    }
    return bandas;
}

std::vector<BandaDiagonal> BandasDiagonais(TColor inicio, TColor fim, int w, int h)
{
    std::vector<BandaDiagonal> bandas;
    if (w <= 0 || h <= 0)
        return bandas;
    bandas.reserve(256);
    for (int i = 0; i < 256; ++i) {
        std::array<QPoint, 4> p;
        if (i < 128) {
            p = {QPoint(0, h * i / 128), QPoint(w * i / 128, 0), QPoint(w * (i + 1) / 128, 0), QPoint(0, h * (i + 1) / 128)};
        } else {
            const int j = i - 128;
            p = {QPoint(j * w / 128, h), QPoint(w, h * j / 128), QPoint(w, h * (j + 1) / 128), QPoint((j + 1) * w / 128, h)};
        }
        bandas.push_back({p, corBanda(inicio, fim, i)});
    }
    return bandas;
}

CelulaIndicador Indicador(const QRect &celula, bool linhaAtual)
{
    const TColor face = Paleta(Cor::clGridHeaderFace);
    const TColor meio = Blend(face, clWindow, 50);
    if (linhaAtual)
        return {clWindow, meio, true, celula.translated(-1, 0)};
    return {meio, face, false, QRect()};
}

GeometriaGrupo Grupo(const QRect &cliente, QSize texto)
{
    const QRect moldura = cliente.adjusted(0, texto.height() / 2 - 1, 0, 0);
    return {moldura, moldura.adjusted(1, 1, -1, -1), QRect(cliente.left() + 8, cliente.top(), texto.width(), texto.height())};
}

AreaMenuBotao MenuBotaoFerramenta(const QRect &b)
{
    // The edges as the platform counts them: right and bottom just outside the button.
    const int direita = b.left() + b.width();
    const int topo = b.top();
    const int base = b.top() + b.height();
    return {QRect(direita - 14, topo + 3, 2, base - 2 - (topo + 3)), QRect(direita - 12, topo + 3, 8, base - 3 - (topo + 3)),
            QRect(b.left(), topo, direita - kLarguraSetaMenu - b.left(), b.height())};
}

LegendaCabecalho PosicaoLegenda(int W, int tw, int iw, Alinhamento alinhamento, LugarImagem lugar)
{
    const int minimo = lugar == LugarImagem::Esquerda ? iw + 6 : 3;
    const int fim = lugar == LugarImagem::Direita ? W - iw - 3 : W - 3;
    int esquerda = minimo;
    switch (alinhamento) {
    case Alinhamento::Esquerda: break;
    case Alinhamento::Centro: esquerda = std::max(minimo, (W - tw) / 2); break;
    case Alinhamento::Direita:
        esquerda = std::max(minimo, lugar == LugarImagem::Direita ? W - iw - tw - 4 : W - tw - 4);
        break;
    }
    return {esquerda, fim};
}

GeometriaAba Aba(const QRect &aba, bool ativa, LadoAbas lado)
{
    const bool deitada = lado == LadoAbas::Cima || lado == LadoAbas::Baixo;
    const int ao = deitada ? aba.width() : aba.height();   // along the bar
    const int at = deitada ? aba.height() : aba.width();   // across it, from the outer edge
    // Composed as a top tab: u along the bar, v from the outer edge toward the pages.
    int u0 = 0;
    int L = ao - 1;  // a pixel between neighbours
    if (ativa) {
        u0 -= 2;
        L += 4;
    }
    auto vira = [&](int u, int v, int lu, int lv) -> QRect {
        switch (lado) {
        case LadoAbas::Cima: return QRect(aba.left() + u, aba.top() + v, lu, lv);
        case LadoAbas::Baixo: return QRect(aba.left() + u, aba.top() + at - v - lv, lu, lv);
        case LadoAbas::Esquerda: return QRect(aba.left() + v, aba.top() + u, lv, lu);
        case LadoAbas::Direita: return QRect(aba.left() + at - v - lv, aba.top() + u, lv, lu);
        }
        return {};
    };
    GeometriaAba g;
    g.composicao = vira(u0, 0, L + 1, at + 4);
    g.contorno = vira(u0, 0, L, at + 3);
    g.moldura = vira(u0 + 1, 1, L - 2, at);
    g.faixa = vira(u0 + 1, 0, L - 2, 3);
    g.foco = vira(u0 + 3, 3, L - 6, at - 3);
    // The last rows (the outline's far side) never show: the tab stays open toward the pages.
    g.copia = vira(u0, 0, L + 1, ativa ? at + 1 : at);
    return g;
}

std::array<Polilinha, 3> Chevron(const QRect &r, Direcao direcao, int tamanho)
{
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    const int s = tamanho + 1;
    std::array<Polilinha, 3> linhas{};
    for (int k = 0; k < 3; ++k) {
        const int a = s + k;
        switch (direcao) {
        case Direcao::Baixo: linhas[k] = {QPoint(cx - a, cy - 1), QPoint(cx, cy + a - 1), QPoint(cx + a + 1, cy - 2)}; break;
        case Direcao::Cima: linhas[k] = {QPoint(cx - a, cy + 1), QPoint(cx, cy - a + 1), QPoint(cx + a + 1, cy + 2)}; break;
        case Direcao::Direita: linhas[k] = {QPoint(cx - 1, cy - a), QPoint(cx + a - 1, cy), QPoint(cx - 2, cy + a + 1)}; break;
        case Direcao::Esquerda: linhas[k] = {QPoint(cx + 1, cy - a), QPoint(cx - a + 1, cy), QPoint(cx + 2, cy + a + 1)}; break;
        }
    }
    return linhas;
}

std::array<Polilinha, 3> Tique(QPoint o)
{
    std::array<Polilinha, 3> linhas{};
    for (int i = 1; i <= 3; ++i)
        linhas[i - 1] = {QPoint(o.x() + 2, o.y() + 3 + i), QPoint(o.x() + 4, o.y() + 5 + i), QPoint(o.x() + 9, o.y() + i)};
    return linhas;
}

std::array<LinhaPixels, 4> TrianguloOrdem(const QRect &area, bool paraBaixo)
{
    const int cx = area.left() + area.width() / 2 - 1;
    const int y0 = area.top() + (area.height() - 4) / 2;
    std::array<LinhaPixels, 4> linhas{};
    // Half-widths from the apex outward: 0, 1, 2, 3 (1, 3, 5 and 7 pixels).
    for (int m = 0; m < 4; ++m) {
        const int y = paraBaixo ? y0 + 4 - m : y0 + m;
        linhas[m] = {y, cx - m, cx + m};
    }
    return linhas;
}

std::vector<LinhaBorda> LinhasBarraStatus(int altura)
{
    // Three rings over (-3, 0, width + 3, height + 1), outermost first: the top edge shows all
    // three, the bottom edge the inner two (the outermost falls below the bar).
    return {{0, 0}, {1, 38}, {2, 76}, {altura - 1, 38}, {altura - 2, 76}};
}

std::vector<QPoint> PontosAlca(int largura, int altura)
{
    std::vector<QPoint> pontos;
    for (int n = 3; n >= 1; --n) {
        for (int k = 1; k <= n; ++k)
            pontos.emplace_back(largura - 4 * k + 1, altura + 4 * n - 15);
    }
    return pontos;
}

QSize MedidaItemMenu(QSize medida, bool menuPrincipal)
{
    return menuPrincipal ? medida : QSize(medida.width() + 74, medida.height() + 5);
}

QSize MedidaItemLista(const QFontMetrics &fm, const QString &texto, int larguraIcone)
{
    const int icone = larguraIcone > 0 ? larguraIcone + kMargemItemLista : 0;
    return QSize(fm.horizontalAdvance(texto) + icone + 2 * kMargemItemLista, fm.height() + 2);
}

QImage ImagemCinza(const QImage &imagem)
{
    QImage cinza = imagem.convertToFormat(QImage::Format_ARGB32);
    QRgb anterior = 0;
    QRgb resultado = 0;
    bool temAnterior = false;
    for (int y = 0; y < cinza.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(cinza.scanLine(y));
        for (int x = 0; x < cinza.width(); ++x) {
            const QRgb p = linha[x];
            // A run of equal pixels reuses the first result.
            if (!temAnterior || p != anterior) {
                int nivel = (qRed(p) + qGreen(p) + qBlue(p)) / 3 + 20;
                if (nivel > 245)
                    nivel = 246;
                resultado = qRgba(nivel, nivel, nivel, qAlpha(p));
                anterior = p;
                temAnterior = true;
            }
            linha[x] = resultado;
        }
    }
    return cinza;
}

Metades MetadesUpDown(const QRect &r)
{
    const int meia = r.height() / 2;
    const int esquerda = r.left();
    const int topo = r.top();
    const int direita = r.left() + r.width();
    const int base = r.top() + r.height();
    return {QRect(QPoint(esquerda, topo), QPoint(direita - 1, base - meia - 1)),
            QRect(QPoint(esquerda, topo + meia), QPoint(direita - 1, base - 1))};
}

TColor FaceBotaoPlano(const EstadoBotaoPlano &e, TColor corPai)
{
    if (e.plano && !e.habilitado)
        return corPai;
    if (e.pressionado)
        return Blend(Paleta(Cor::clBtnFaceShadow), Paleta(Cor::clBtnFaceLight), 50);
    if (e.abaixado)
        return Paleta(Cor::clBtnFaceShadow);
    if (e.quente || !e.plano)
        return Paleta(Cor::clBtnFaceLight);
    return corPai;
}

TColor ContornoBotaoPlano(const EstadoBotaoPlano &e, TColor corPai)
{
    if (!e.plano)
        return Paleta(Cor::clBtnBorder);
    if (!e.habilitado)
        return corPai;
    if (e.quente)
        return Paleta(Cor::clBtnBorder);
    if (e.abaixado)
        return Paleta(Cor::clBtnGrayText);
    return corPai;
}

std::array<TColor, 256> PaletaGradiente(TColor inicio, TColor fim)
{
    std::array<TColor, 256> entradas{};
    for (int i = 0; i < 256; ++i) {
        auto c = [&](int d) {
            const double a = canal(inicio, d);
            return int(std::nearbyint(a + i * (canal(fim, d) - a) / 255.0));
        };
        entradas[i] = monta(c(0), c(8), c(16));
    }
    return entradas;
}

int EntradaGradiente(int posicao, int extensao)
{
    if (extensao <= 0)
        return 1;
    return int(std::nearbyint(253.0 / extensao * posicao + 1));
}

}  // namespace xp
