#include "EXPStyle.h"

#include "DataSetModel.h"
#include "EXPRegras.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace xp;

namespace {

// The width of the arrow button of combo and spin boxes (the thumb of a scroll bar).
constexpr int kLarguraPolegar = 17;
// The width of the order triangle of a grid's column title.
constexpr int kLarguraTrianguloCabecalho = 12;

// Fixed colours of the areas: sort triangle, tab strip, menus.
constexpr TColor kTriangulo = 0xC9A164;
constexpr TColor kFaixaAba = 0x3BB7F9;
constexpr TColor kFaixaAbaBorda = 0x0097E5;
constexpr TColor kFaixaAbaLuz = 0x89D8FD;
constexpr TColor kColunaIcone = 0xE4AD87;
constexpr TColor kMenuAceso = 0x97D5FF;
constexpr TColor kContornoSelecao = 0x800000;
constexpr TColor kItemSelecionado = 0xC2EEFF;
constexpr TColor kMarcaSelecionada = 0x3E80FE;
constexpr TColor kMarca = 0x6FC0FF;
constexpr TColor kSeparadorMenu = 0xCB8C6A;
constexpr TColor kTique = 0x21A121;
constexpr TColor kBranco = 0xFFFFFF;
constexpr int kColunaIconeLargura = 24;

QColor C(TColor cor) { return CorDeTColor(cor); }
QColor C(Cor cor) { return CorDeTColor(Paleta(cor)); }
TColor T(const QColor &cor) { return TColorDeCor(cor); }

void pixel(QPainter *p, int x, int y, TColor cor) { p->fillRect(x, y, 1, 1, C(cor)); }

// One-pixel ring: top and left in one colour, bottom and right in the other.
void anel(QPainter *p, const QRect &r, TColor cimaEsquerda, TColor baixoDireita)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p->fillRect(r.left(), r.top(), r.width(), 1, C(cimaEsquerda));
    p->fillRect(r.left(), r.top(), 1, r.height(), C(cimaEsquerda));
    p->fillRect(r.left(), r.bottom(), r.width(), 1, C(baixoDireita));
    p->fillRect(r.right(), r.top(), 1, r.height(), C(baixoDireita));
}

void molduraConjunto(QPainter *p, const QRect &r, Conjunto conjunto)
{
    const Moldura m = ConjuntoMoldura(conjunto);
    anel(p, r, m.c1, m.c3);
    anel(p, r.adjusted(1, 1, -1, -1), m.c2, m.c4);
}

// Outline with its corner pixels left out, as a small round rectangle draws it.
void contornoArredondado(QPainter *p, const QRect &r, TColor cor)
{
    p->fillRect(r.left() + 1, r.top(), r.width() - 2, 1, C(cor));
    p->fillRect(r.left() + 1, r.bottom(), r.width() - 2, 1, C(cor));
    p->fillRect(r.left(), r.top() + 1, 1, r.height() - 2, C(cor));
    p->fillRect(r.right(), r.top() + 1, 1, r.height() - 2, C(cor));
}

// Rounded corners against a background: the corner pixel takes the background, its three
// neighbours inward the half blend of outline and background.
void cantos(QPainter *p, const QRect &r, TColor contorno, TColor fundo)
{
    const TColor meio = Blend(contorno, fundo, 50);
    const int xs[2] = {r.left(), r.right()};
    const int ys[2] = {r.top(), r.bottom()};
    for (int ix = 0; ix < 2; ++ix) {
        for (int iy = 0; iy < 2; ++iy) {
            const int dx = ix == 0 ? 1 : -1;
            const int dy = iy == 0 ? 1 : -1;
            const int x = xs[ix];
            const int y = ys[iy];
            pixel(p, x, y, fundo);
            pixel(p, x, y + dy, meio);
            pixel(p, x + dx, y + dy, meio);
            pixel(p, x + dx, y, meio);
        }
    }
}

void gradienteVertical(QPainter *p, const QRect &r, TColor de, TColor ate)
{
    for (const Banda &b : BandasGradiente(de, ate, r.height()))
        p->fillRect(r.left(), r.top() + b.inicio, r.width(), b.fim - b.inicio, C(b.cor));
}

void gradienteHorizontal(QPainter *p, const QRect &r, TColor de, TColor ate)
{
    for (const Banda &b : BandasGradiente(de, ate, r.width()))
        p->fillRect(r.left() + b.inicio, r.top(), b.fim - b.inicio, r.height(), C(b.cor));
}

void chevron(QPainter *p, const QRect &r, Direcao direcao, int tamanho, TColor cor)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(C(cor));
    for (const Polilinha &linha : Chevron(r, direcao, tamanho))
        p->drawPolyline(linha.data(), int(linha.size()));
    p->restore();
}

void tique(QPainter *p, QPoint origem, TColor cor)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(C(cor));
    for (const Polilinha &linha : Tique(origem))
        p->drawPolyline(linha.data(), int(linha.size()));
    p->restore();
}

// The arrow button of combo and spin boxes.
void botaoSeta(QPainter *p, const QRect &r, bool habilitado, bool pressionado, bool quente, Direcao direcao, int tamanho)
{
    if (r.width() < 4 || r.height() < 4)
        return;
    const TColor face = !habilitado ? Paleta(Cor::clArrowBtnFaceDisable)
                        : pressionado ? Paleta(Cor::clArrowBtnFaceShadow)
                        : quente      ? Paleta(Cor::clArrowBtnFaceLight)
                                      : Paleta(Cor::clArrowBtnFace);
    const TColor contorno = !habilitado ? Paleta(Cor::clArrowBtnBorderDisable)
                            : pressionado ? Paleta(Cor::clArrowBtnBorderShadow)
                                          : Paleta(Cor::clArrowBtnBorder);
    p->fillRect(r, C(face));
    anel(p, r, contorno, contorno);
    const TColor canto = Blend(contorno, clWindow, 50);
    pixel(p, r.left(), r.top(), canto);
    pixel(p, r.right(), r.top(), canto);
    pixel(p, r.left(), r.bottom(), canto);
    pixel(p, r.right(), r.bottom(), canto);
    molduraConjunto(p, r.adjusted(1, 1, -1, -1),
                    !habilitado ? Conjunto::SetaInativa
                    : pressionado ? Conjunto::SetaPressionada
                    : quente      ? Conjunto::SetaQuente
                                  : Conjunto::SetaNormal);
    chevron(p, r, direcao, tamanho, habilitado ? Paleta(Cor::clArrow) : Paleta(Cor::clArrowDisable));
}

// The flat one-pixel edge of edits, lists, grids and combo boxes: the border outside, the
// control's own colour in the ring inside it.
void bordaPlana(QPainter *p, const QRect &r, const QColor &fundo)
{
    anel(p, r, Paleta(Cor::clEditBorder), Paleta(Cor::clEditBorder));
    const TColor dentro = T(fundo);
    anel(p, r.adjusted(1, 1, -1, -1), dentro, dentro);
}

// A header cell of a grid or list, in the rectangle of its section.
void celulaCabecalho(QPainter *p, const QRect &r, bool pressionado, bool selecionado, bool linhaEsquerda, bool linhaDireita)
{
    const TColor face = Paleta(Cor::clGridHeaderFace);
    const TColor borda = Paleta(Cor::clGridHeaderBorder);
    // The cell is composed one pixel wider and higher than the section, as the next one covers
    // that pixel.
    const int W = r.width() + 1;
    const int H = r.height() + 1;
    const TColor base = pressionado ? Blend(face, borda, 50) : face;
    p->fillRect(r, C(base));
    gradienteVertical(p, QRect(r.left(), r.top(), W, H - 3), Blend(base, clWindow, 40), base);
    const TColor b = selecionado ? Paleta(Cor::clGridHeaderSelected) : borda;
    const int percentuais[3] = {33, 66, 99};
    for (int i = 0; i < 3; ++i)
        p->fillRect(r.left(), r.top() + H - 4 + i, W, 1, C(Blend(face, b, percentuais[i])));
    if (H > 6) {
        if (linhaEsquerda)
            p->fillRect(r.left(), r.top() + 2, 1, H - 6, C(Blend(borda, clWindow, 90)));
        if (linhaDireita)
            p->fillRect(r.left() + W - 2, r.top() + 2, 1, H - 6, C(borda));
    }
}

// A cell of a grid's indicator column: the diagonal gradient composed apart and drawn in one
// step, its edge, and the chevron of the current row over them.
void celulaIndicador(QPainter *p, const QRect &r, bool linhaAtual)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const CelulaIndicador c = Indicador(r, linhaAtual);
    QImage imagem(r.size(), QImage::Format_RGB32);
    imagem.fill(C(c.inicio));
    {
        QPainter q(&imagem);
        q.setRenderHint(QPainter::Antialiasing, false);
        for (const BandaDiagonal &b : BandasDiagonais(c.inicio, c.fim, r.width(), r.height())) {
            q.setPen(C(b.cor));
            q.setBrush(C(b.cor));
            q.drawPolygon(b.pontos.data(), int(b.pontos.size()));
        }
    }
    p->drawImage(r.topLeft(), imagem);
    anel(p, r, Paleta(Cor::clGridHeaderFace), Paleta(Cor::clGridHeaderBorder));
    if (c.chevron)
        chevron(p, c.areaChevron, Direcao::Direita, 1, Paleta(Cor::clArrow));
}

// A row of a combo's drop-down list: the caption on the window colour (whatever colour the
// focused combo itself shows), the row under the mouse as a selected pop-up item.
void itemLista(QPainter *p, const QStyleOptionMenuItem &m, bool habilitado)
{
    const bool selecionado = m.state & QStyle::State_Selected;
    p->fillRect(m.rect, C(selecionado ? kItemSelecionado : clWindow));
    if (selecionado)
        anel(p, m.rect, kContornoSelecao, kContornoSelecao);
    QRect area = m.rect.adjusted(kMargemItemLista, 0, -kMargemItemLista, 0);
    if (!m.icon.isNull()) {
        const int lado = qMin(m.maxIconWidth, area.height());
        m.icon.paint(p, QRect(area.left(), area.top() + (area.height() - lado) / 2, lado, lado));
        area.setLeft(area.left() + m.maxIconWidth + kMargemItemLista);
    }
    p->save();
    p->setFont(m.font);
    p->setPen(C(habilitado ? clMenuText : clGrayText));
    p->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                QFontMetrics(m.font).elidedText(m.text, Qt::ElideRight, area.width()));
    p->restore();
}

// The table a header belongs to, when it is a grid's title row or indicator column.
const QTableView *gradeDoCabecalho(const QWidget *w)
{
    const auto *cabecalho = qobject_cast<const QHeaderView *>(w);
    return cabecalho ? qobject_cast<const QTableView *>(cabecalho->parentWidget()) : nullptr;
}

// The colour around a tab bar: that of what holds its page control.
TColor corPaiAbas(const QStyleOption *opt, const QWidget *w)
{
    const QWidget *pai = w ? w->parentWidget() : nullptr;
    if (qobject_cast<const QTabWidget *>(pai))
        pai = pai->parentWidget();
    return T(pai ? pai->palette().color(QPalette::Window) : opt->palette.color(QPalette::Window));
}

LadoAbas ladoAbas(QTabBar::Shape forma)
{
    switch (forma) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth: return LadoAbas::Baixo;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest: return LadoAbas::Esquerda;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast: return LadoAbas::Direita;
    default: return LadoAbas::Cima;
    }
}

}  // namespace

TEvXPStyle::TEvXPStyle(int skipTag) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), skipTag_(skipTag)
{
}

bool TEvXPStyle::Ignorado(const QWidget *w) const
{
    if (skipTag_ == 0)
        return false;
    for (; w; w = w->parentWidget()) {
        const QVariant tag = w->property("tag");
        if (tag.isValid() && tag.toInt() == skipTag_)
            return true;
    }
    return false;
}

void TEvXPStyle::polish(QWidget *w)
{
    QProxyStyle::polish(w);
    if (Ignorado(w))
        return;
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QTabBar *>(w) || qobject_cast<QHeaderView *>(w) || qobject_cast<QMenuBar *>(w))
        w->setAttribute(Qt::WA_Hover);
    // Page controls take the pane's colour, so that what sits on a page matches it.
    if (auto *abas = qobject_cast<QTabWidget *>(w)) {
        QPalette paleta = abas->palette();
        paleta.setColor(QPalette::Window, C(Cor::clPageControlFace));
        abas->setPalette(paleta);
    }
}

void TEvXPStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (Ignorado(w)) {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    const bool habilitado = opt->state & State_Enabled;
    const bool quente = habilitado && (opt->state & State_MouseOver);
    const bool pressionado = opt->state & State_Sunken;
    const TColor corPai = T(opt->palette.color(QPalette::Window));

    if (pe == PE_MolduraGauge) {
        const QRect r = opt->rect;
        const TColor borda = Paleta(Cor::clProgressBorder);
        anel(p, r, corPai, corPai);
        contornoArredondado(p, r, borda);
        molduraConjunto(p, r.adjusted(1, 1, -1, -1), Conjunto::CaixaMarcacao);
        cantos(p, r, borda, corPai);
        return;
    }
    switch (pe) {
    case PE_PanelLineEdit:
        if (const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt); f && f->lineWidth > 0) {
            p->fillRect(opt->rect, opt->palette.brush(QPalette::Base));
            bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
            return;
        }
        break;
    case PE_FrameLineEdit:
        bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
        return;
    case PE_Frame:
        // Lists, trees, tables and memos: the flat edge instead of the sunken one.
        if (qobject_cast<const QAbstractScrollArea *>(w)) {
            bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
            return;
        }
        break;
    case PE_IndicatorCheckBox: {
        const QRect caixa(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 13) / 2, 13, 13);
        p->fillRect(caixa, C(!habilitado ? clWindow
                             : pressionado ? Paleta(Cor::clBtnFaceShadow)
                                           : Paleta(Cor::clBtnFaceLight)));
        const TColor contorno = habilitado ? Paleta(Cor::clCheckBorder) : clBtnShadow;
        anel(p, caixa, contorno, contorno);
        const QRect dentro = caixa.adjusted(1, 1, -1, -1);
        if (habilitado) {
            if (quente)
                molduraConjunto(p, dentro, Conjunto::Quente);
            else if (!pressionado)
                molduraConjunto(p, dentro, Conjunto::CaixaMarcacao);
        }
        if (opt->state & State_NoChange)
            p->fillRect(dentro.adjusted(2, 2, -2, -2), C(quente ? Cor::clCheckMark : Cor::clCheckMarkGrayed));
        else if (opt->state & State_On)
            tique(p, dentro.topLeft(), habilitado ? kTique : clBtnShadow);
        return;
    }
    case PE_IndicatorRadioButton: {
        // The round indicator, drawn smooth so that its rim blends with the control's colour.
        const QRectF r = QRectF(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 14) / 2, 14, 14).adjusted(0.5, 0.5, -0.5, -0.5);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QLinearGradient fundo(r.topLeft(), r.bottomRight());
        fundo.setColorAt(0, C(habilitado ? Paleta(Cor::clBtnFaceShadow) : clWindow));
        fundo.setColorAt(1, C(habilitado ? clWindow : clWindow));
        p->setBrush(fundo);
        p->setPen(QPen(C(habilitado ? Paleta(Cor::clCheckBorder) : clBtnShadow), 1));
        p->drawEllipse(r);
        if (quente) {
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(C(ConjuntoMoldura(Conjunto::Quente).c4), 1.5));
            p->drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        if (opt->state & State_On) {
            p->setPen(Qt::NoPen);
            p->setBrush(C(habilitado ? kTique : clBtnShadow));
            p->drawEllipse(r.adjusted(4, 4, -4, -4));
        }
        p->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt);
        if (b && (b->features & QStyleOptionButton::Flat))
            break;
        const QRect r = opt->rect;
        const bool emPressao = pressionado;
        p->fillRect(r, C(corPai));
        const int inicio = r.top() + ((quente && !emPressao) ? r.height() / 2 : r.height() / 4);
        const QRect area(r.left(), inicio, r.width(), r.bottom() + 1 - inicio);
        if (emPressao) {
            p->fillRect(r.adjusted(1, 1, -1, -1), C(Cor::clBtnFaceSilver));
            gradienteVertical(p, area.adjusted(1, 0, -1, -1), Paleta(Cor::clBtnFaceSilver), kBranco);
        } else {
            p->fillRect(r.adjusted(1, 1, -1, -1), C(kBranco));
            gradienteVertical(p, area.adjusted(1, 0, -1, -1), Paleta(Cor::clBtnFaceLight), Paleta(Cor::clBtnFaceSilver));
        }
        contornoArredondado(p, r, Paleta(Cor::clBtnBorder));
        if (!emPressao) {
            const bool padrao = b && (b->features & QStyleOptionButton::DefaultButton);
            if (quente)
                molduraConjunto(p, r.adjusted(1, 1, -1, -1), Conjunto::Quente);
            else if ((opt->state & State_HasFocus) || padrao)
                molduraConjunto(p, r.adjusted(1, 1, -1, -1), Conjunto::Foco);
        }
        cantos(p, r, Paleta(Cor::clBtnBorder), corPai);
        if (opt->state & State_HasFocus) {
            p->save();
            p->setPen(QPen(C(clMenuText), 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(3, 3, -4, -4));
            p->restore();
        }
        return;
    }
    case PE_PanelButtonTool: {
        const EstadoBotaoPlano e{quente, quente && pressionado, bool(opt->state & State_On), habilitado,
                                 bool(opt->state & State_AutoRaise)};
        const TColor face = FaceBotaoPlano(e, corPai);
        if (face == corPai)
            return;
        const QRect r = opt->rect;
        p->fillRect(r.adjusted(1, 1, -1, -1), C(face));
        contornoArredondado(p, r, ContornoBotaoPlano(e, corPai));
        if (habilitado && !e.pressionado && !e.abaixado) {
            if (quente && !e.plano)
                molduraConjunto(p, r.adjusted(1, 1, -1, -1), Conjunto::Quente);
            else if (quente == e.plano)
                molduraConjunto(p, r.adjusted(1, 1, -1, -1), Conjunto::BotaoPlano);
        }
        if (!e.plano || (quente && habilitado))
            cantos(p, r, Paleta(Cor::clBtnBorder), corPai);
        else if (e.abaixado && habilitado)
            cantos(p, r, Paleta(Cor::clBtnGrayText), corPai);
        return;
    }
    case PE_FrameGroupBox: {
        // The box's own colour over the standard frame, then the rounded outline inside it.
        const TColor cor = T(opt->palette.color(QPalette::Window));
        anel(p, opt->rect, cor, cor);
        anel(p, opt->rect.adjusted(1, 1, -1, -1), cor, cor);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(C(Cor::clGroupBoxBorder));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(opt->rect.adjusted(1, 1, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p->restore();
        return;
    }
    case PE_PanelScrollAreaCorner:
        // The square between a grid's two scroll bars matches its headers.
        if (qobject_cast<const QTableView *>(w)) {
            p->fillRect(opt->rect, C(Cor::clGridHeaderFace));
            return;
        }
        break;
    case PE_IndicatorToolBarSeparator: {
        // An etched two-pixel line across the middle of the separator.
        const QRect r = opt->rect;
        p->fillRect(r, opt->palette.color(QPalette::Window));
        if (opt->state & State_Horizontal) {
            const int x = r.left() + r.width() / 2 - 1;
            p->fillRect(x, r.top() + 3, 1, r.height() - 6, C(Cor::clBtnGrayText));
            p->fillRect(x + 1, r.top() + 3, 1, r.height() - 6, C(clWindow));
        } else {
            const int y = r.top() + r.height() / 2 - 1;
            p->fillRect(r.left() + 3, y, r.width() - 6, 1, C(Cor::clBtnGrayText));
            p->fillRect(r.left() + 3, y + 1, r.width() - 6, 1, C(clWindow));
        }
        return;
    }
    case PE_IndicatorHeaderArrow: {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        if (!h)
            break;
        // Qt marks an ascending order SortDown: the triangle points down for it.
        const QRect area(opt->rect.left() + 1, opt->rect.top() + 2, 11, opt->rect.height() - 2);
        for (const LinhaPixels &l : TrianguloOrdem(area, h->sortIndicator == QStyleOptionHeader::SortDown))
            p->fillRect(l.x0, l.y, l.x1 - l.x0 + 1, 1, C(kTriangulo));
        return;
    }
    case PE_FrameTabWidget:
        p->fillRect(opt->rect, C(Cor::clPageControlFace));
        anel(p, opt->rect, Paleta(Cor::clPageControlBorder), Paleta(Cor::clPageControlBorder));
        return;
    case PE_PanelStatusBar: {
        const TColor c = corPai;
        p->fillRect(opt->rect, C(c));
        for (const LinhaBorda &l : LinhasBarraStatus(opt->rect.height()))
            p->fillRect(opt->rect.left(), opt->rect.top() + l.y, opt->rect.width(), 1,
                        C(Blend(Paleta(Cor::clStatusBarBorder), c, l.percentual)));
        return;
    }
    case PE_FrameStatusBarItem: {
        // An etched separator after every panel but the last.
        bool ultimo = true;
        if (w && qobject_cast<const QStatusBar *>(w->parentWidget())) {
            for (const QObject *irmao : w->parentWidget()->children()) {
                const auto *o = qobject_cast<const QWidget *>(irmao);
                if (o && o != w && o->isVisible() && !o->inherits("QSizeGrip") && o->x() > w->x())
                    ultimo = false;
            }
        }
        if (!ultimo) {
            const int x = opt->rect.right() + 1;
            const int topo = opt->rect.top() + 3;
            const int altura = opt->rect.height() - 6;
            p->fillRect(x - 1, topo, 1, altura, C(Blend(Paleta(Cor::clStatusBarBorder), corPai, 50)));
            p->fillRect(x, topo, 1, altura, C(clWindow));
        }
        return;
    }
    case PE_PanelMenu:
        p->fillRect(opt->rect, C(clWindow));
        return;
    case PE_FrameMenu:
        anel(p, opt->rect, clBtnShadow, clBtnShadow);
        return;
    case PE_FrameFocusRect:
        // Push buttons draw their own; check and radio boxes show focus by their frame set.
        // The active tab draws its own too.
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TEvXPStyle::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (Ignorado(w)) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    const bool habilitado = opt->state & State_Enabled;
    switch (ce) {
    case CE_PushButtonLabel: {
        if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            QStyleOptionButton copia(*b);
            copia.palette.setColor(QPalette::Disabled, QPalette::ButtonText, C(Cor::clBtnGrayText));
            QProxyStyle::drawControl(ce, &copia, p, w);
            return;
        }
        break;
    }
    case CE_HeaderSection: {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        if (!h)
            break;
        const QTableView *grade = gradeDoCabecalho(w);
        const QModelIndex atual = grade ? grade->currentIndex() : QModelIndex();
        if (h->orientation == Qt::Vertical) {
            // The indicator column: the current row lighter and marked by a chevron.
            celulaIndicador(p, opt->rect, atual.isValid() && atual.row() == h->section);
            return;
        }
        // The grid's current column has its bottom lines in the selection colour, unless the
        // grid selects whole rows; other headers (lists, trees) select nothing.
        const bool selecionado = grade && grade->selectionBehavior() != QAbstractItemView::SelectRows && atual.isValid()
                                 && atual.column() == h->section;
        const bool primeira = h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::OnlyOneSection;
        celulaCabecalho(p, opt->rect, habilitado && (opt->state & State_Sunken), selecionado, !primeira, true);
        return;
    }
    case CE_Header: {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        if (h && h->orientation == Qt::Vertical && gradeDoCabecalho(w)) {
            // A grid's indicator column shows no caption, only its gradient and chevron.
            drawControl(CE_HeaderSection, h, p, w);
            return;
        }
        if (!h || h->orientation != Qt::Horizontal || !h->icon.isNull())
            break;
        // Caption and sort triangle placed as the look places them: the triangle on the right
        // (on the left of a right-aligned title), the caption clear of it.
        p->save();
        p->setClipRect(opt->rect);
        drawControl(CE_HeaderSection, h, p, w);
        const QRect r = opt->rect;
        const int W = r.width() + 1;
        const int H = r.height() + 1;
        constexpr int larguraTriangulo = kLarguraTrianguloCabecalho;
        QStyleOptionHeader::SortIndicator ordem = h->sortIndicator;
        if (const auto *cabecalho = qobject_cast<const QHeaderView *>(w)) {
            // A grid on a client dataset shows the order its index gives, not Qt's indicator.
            if (const auto *modelo = qobject_cast<const DataSetModel *>(cabecalho->model())) {
                const DataSetModel::Ordem o = modelo->OrdemDaColuna(h->section);
                ordem = o == DataSetModel::Ordem::Nenhuma     ? QStyleOptionHeader::None
                        : o == DataSetModel::Ordem::Crescente ? QStyleOptionHeader::SortDown
                                                              : QStyleOptionHeader::SortUp;
            }
        }
        const bool ordenado = ordem != QStyleOptionHeader::None;
        const bool tituloDireita = h->textAlignment & Qt::AlignRight;
        const LugarImagem lugar = !ordenado ? LugarImagem::Nenhum : tituloDireita ? LugarImagem::Esquerda : LugarImagem::Direita;
        const Alinhamento alinhamento = tituloDireita                           ? Alinhamento::Direita
                                        : (h->textAlignment & Qt::AlignHCenter) ? Alinhamento::Centro
                                                                                : Alinhamento::Esquerda;
        const QFontMetrics fm = p->fontMetrics();
        const LegendaCabecalho l =
            PosicaoLegenda(W, fm.horizontalAdvance(h->text) + 1, ordenado ? larguraTriangulo : 0, alinhamento, lugar);
        const QRect area(r.left() + l.esquerda, r.top(), l.direita - l.esquerda, H - 3);
        if (area.width() > 0) {
            p->setPen(opt->palette.color(habilitado ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            p->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                        fm.elidedText(h->text, Qt::ElideRight, area.width()));
        }
        if (ordenado) {
            QStyleOptionHeader seta(*h);
            seta.sortIndicator = ordem;
            seta.rect = QRect(r.left() + (lugar == LugarImagem::Direita ? W - larguraTriangulo - 3 : 3), r.top() + (H - r.height() - 3) / 2,
                              larguraTriangulo, r.height());
            drawPrimitive(PE_IndicatorHeaderArrow, &seta, p, w);
        }
        p->restore();
        return;
    }
    case CE_HeaderEmptyArea: {
        const auto *cabecalho = qobject_cast<const QHeaderView *>(w);
        if (cabecalho && cabecalho->orientation() == Qt::Vertical) {
            // Below the last row the indicator column takes the grid's own colour.
            const QWidget *grade = cabecalho->parentWidget();
            p->fillRect(opt->rect, (grade ? grade : w)->palette().color(QPalette::Base));
            return;
        }
        if (opt->rect.width() > 2 && opt->rect.height() > 2) {
            celulaCabecalho(p, opt->rect, false, false, true, false);
            return;
        }
        break;
    }
    case CE_TabBarTabShape: {
        const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt);
        if (!t)
            break;
        const bool ativa = opt->state & State_Selected;
        const bool quente = habilitado && (opt->state & State_MouseOver);
        const LadoAbas lado = ladoAbas(t->shape);
        // The tab's last row toward the pages lies over their outline (the bar overlaps it by one).
        QRect aba = opt->rect;
        switch (lado) {
        case LadoAbas::Cima: aba.setBottom(aba.bottom() - 1); break;
        case LadoAbas::Baixo: aba.setTop(aba.top() + 1); break;
        case LadoAbas::Esquerda: aba.setRight(aba.right() - 1); break;
        case LadoAbas::Direita: aba.setLeft(aba.left() + 1); break;
        }
        const GeometriaAba g = Aba(aba, ativa, lado);
        const TColor pai = corPaiAbas(opt, w);
        p->save();
        p->setClipRect(g.copia);
        p->fillRect(g.composicao, C(pai));
        p->fillRect(g.contorno.adjusted(1, 1, -1, -1), C(ativa ? Paleta(Cor::clPageControlFace) : Paleta(Cor::clBtnFaceLight)));
        contornoArredondado(p, g.contorno, Paleta(Cor::clPageControlTabBorder));
        if (!ativa)
            molduraConjunto(p, g.moldura, Conjunto::AbaInativa);
        if (ativa || quente) {
            p->fillRect(g.faixa, C(kFaixaAba));
            anel(p, g.faixa, kFaixaAbaBorda, kFaixaAbaLuz);
            cantos(p, g.contorno, kFaixaAbaBorda, Paleta(Cor::clPageControlFace));
        } else {
            cantos(p, g.contorno, Paleta(Cor::clPageControlTabBorder), pai);
        }
        if (ativa && (opt->state & State_HasFocus)) {
            p->setPen(QPen(C(clMenuText), 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(g.foco.adjusted(0, 0, -1, -1));
        }
        p->restore();
        return;
    }
    case CE_SizeGrip: {
        const TColor c = T(opt->palette.color(QPalette::Window));
        const QRect r = opt->rect;
        // Only a window the user can resize shows the grip's dots.
        const QWidget *janela = w ? w->window() : nullptr;
        if (janela && (janela->minimumSize() == janela->maximumSize() || (janela->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)))
            return;
        for (const QPoint &d : PontosAlca(r.width(), r.height())) {
            p->fillRect(r.left() + d.x(), r.top() + d.y(), 2, 2, C(clWindow));
            p->fillRect(r.left() + d.x() - 1, r.top() + d.y() - 1, 2, 2, C(Blend(Paleta(Cor::clStatusBarBorder), c, 50)));
        }
        return;
    }
    case CE_MenuBarEmptyArea:
        p->fillRect(opt->rect, C(kBranco));
        return;
    case CE_MenuBarItem: {
        const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        if (!m)
            break;
        const QRect r = opt->rect;
        p->fillRect(r, C(clWindow));
        const bool aberto = opt->state & State_Sunken;
        const bool aceso = opt->state & State_Selected;
        if (habilitado && (aberto || aceso)) {
            anel(p, r, kContornoSelecao, kContornoSelecao);
            const TColor fim = aberto ? kColunaIcone : kMenuAceso;
            gradienteVertical(p, r.adjusted(1, 1, -1, -1), Blend(clWindow, fim, 25), fim);
        }
        QPalette paleta = m->palette;
        paleta.setColor(QPalette::ButtonText, C(habilitado ? clMenuText : clGrayText));
        drawItemText(p, r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, paleta, habilitado, m->text,
                     QPalette::ButtonText);
        return;
    }
    case CE_MenuItem: {
        const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        if (!m)
            break;
        if (qobject_cast<const QComboBox *>(w)) {
            itemLista(p, *m, habilitado);
            return;
        }
        const QRect r = opt->rect;
        const QRect colunaIcone(r.left(), r.top(), kColunaIconeLargura, r.height());
        const QRect texto(colunaIcone.right() + 1, r.top(), r.width() - kColunaIconeLargura, r.height());
        p->fillRect(r, C(clWindow));
        gradienteHorizontal(p, colunaIcone, clWindow, kColunaIcone);
        if (m->menuItemType == QStyleOptionMenuItem::Separator) {
            p->fillRect(texto.left() + 6, texto.top() + texto.height() / 2, texto.width() - 6, 1, C(kSeparadorMenu));
            return;
        }
        const bool selecionado = opt->state & State_Selected;
        if (selecionado) {
            anel(p, r, kContornoSelecao, kContornoSelecao);
            p->fillRect(r.adjusted(1, 1, -1, -1), C(kItemSelecionado));
        }
        if (m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked) {
            const QRect caixa = colunaIcone.adjusted(3, 3, -3, -3);
            p->fillRect(caixa, C(selecionado ? kMarcaSelecionada : kMarca));
            anel(p, caixa, kContornoSelecao, kContornoSelecao);
            tique(p, caixa.topLeft() + QPoint((caixa.width() - 9) / 2, (caixa.height() - 10) / 2), clMenuText);
        } else if (!m->icon.isNull()) {
            const int lado = pixelMetric(PM_SmallIconSize, opt, w);
            QImage imagem = m->icon.pixmap(lado, lado).toImage();
            if (!habilitado)
                imagem = ImagemCinza(imagem);
            p->drawImage(colunaIcone.left() + (colunaIcone.width() - imagem.width()) / 2,
                         colunaIcone.top() + (colunaIcone.height() - imagem.height()) / 2, imagem);
        }
        QFont fonte = m->font;
        fonte.setBold(m->menuItemType == QStyleOptionMenuItem::DefaultItem);
        p->save();
        p->setFont(fonte);
        p->setPen(C(habilitado ? clMenuText : clGrayText));
        const QRect area = texto.adjusted(6, 0, -6, 0);
        QString legenda = m->text;
        QString atalho;
        if (const int tab = legenda.indexOf(QLatin1Char('\t')); tab >= 0) {
            atalho = legenda.mid(tab + 1);
            legenda = legenda.left(tab);
        }
        p->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine), legenda);
        if (!atalho.isEmpty())
            p->drawText(area.adjusted(0, 0, -8, 0), int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine), atalho);
        p->restore();
        if (m->menuItemType == QStyleOptionMenuItem::SubMenu)
            chevron(p, QRect(r.right() - 12, r.top(), 10, r.height()), Direcao::Direita, 0,
                    habilitado ? Paleta(Cor::clArrow) : Paleta(Cor::clArrowDisable));
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TEvXPStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    if (Ignorado(w)) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    const bool habilitado = opt->state & State_Enabled;
    const bool quente = habilitado && (opt->state & State_MouseOver);
    switch (cc) {
    case CC_ComboBox: {
        const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(opt);
        if (!c)
            break;
        const QColor fundo = opt->palette.color(QPalette::Base);
        p->fillRect(opt->rect, fundo);
        bordaPlana(p, opt->rect, fundo);
        const QRect botao = subControlRect(cc, opt, SC_ComboBoxArrow, w);
        const bool noBotao = opt->activeSubControls & SC_ComboBoxArrow;
        botaoSeta(p, botao, habilitado, (opt->state & State_Sunken) && noBotao, quente && (noBotao || !c->editable),
                  Direcao::Baixo, 1);
        return;
    }
    case CC_SpinBox: {
        const auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(opt);
        if (!s)
            break;
        const QColor fundo = opt->palette.color(QPalette::Base);
        if (s->frame) {
            p->fillRect(opt->rect, fundo);
            bordaPlana(p, opt->rect, fundo);
        }
        if (s->buttonSymbols == QAbstractSpinBox::NoButtons)
            return;
        const QRect cima = subControlRect(cc, opt, SC_SpinBoxUp, w);
        const QRect baixo = subControlRect(cc, opt, SC_SpinBoxDown, w);
        const bool sobeAtivo = habilitado && (s->stepEnabled & QAbstractSpinBox::StepUpEnabled);
        const bool desceAtivo = habilitado && (s->stepEnabled & QAbstractSpinBox::StepDownEnabled);
        const bool pressionado = opt->state & State_Sunken;
        botaoSeta(p, cima, sobeAtivo, pressionado && (opt->activeSubControls & SC_SpinBoxUp),
                  quente && (opt->activeSubControls & SC_SpinBoxUp), Direcao::Cima, 0);
        botaoSeta(p, baixo, desceAtivo, pressionado && (opt->activeSubControls & SC_SpinBoxDown),
                  quente && (opt->activeSubControls & SC_SpinBoxDown), Direcao::Baixo, 0);
        return;
    }
    case CC_ToolButton: {
        const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
        if (!t || !(t->features & (QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu)))
            break;
        // A button with a menu: one flat button with the drop arrow at its right end.
        const AreaMenuBotao a = MenuBotaoFerramenta(opt->rect);
        QStyleOptionToolButton painel(*t);
        painel.rect = opt->rect;
        if (t->activeSubControls & SC_ToolButtonMenu)
            painel.state |= State_Sunken;
        drawPrimitive(PE_PanelButtonTool, &painel, p, w);
        if (quente) {
            p->fillRect(a.divisor.left(), a.divisor.top(), 1, a.divisor.height(), C(Cor::clBtnGrayText));
            p->fillRect(a.divisor.left() + 1, a.divisor.top(), 1, a.divisor.height(), C(clWindow));
        }
        chevron(p, a.seta, Direcao::Baixo, 0, Paleta(Cor::clArrow));
        QStyleOptionToolButton rotulo(*t);
        const int margem = QProxyStyle::pixelMetric(PM_DefaultFrameWidth, opt, w);
        rotulo.rect = a.conteudo.adjusted(margem, margem, -margem, -margem);
        rotulo.state &= ~State_Sunken;
        if ((t->state & State_Sunken) && !(t->activeSubControls & SC_ToolButtonMenu))
            rotulo.state |= State_Sunken;
        drawControl(CE_ToolButtonLabel, &rotulo, p, w);
        return;
    }
    case CC_GroupBox: {
        const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
        if (!g)
            break;
        QStyleOptionGroupBox copia(*g);
        if (g->subControls & SC_GroupBoxFrame) {
            QStyleOptionFrame moldura;
            moldura.QStyleOption::operator=(*g);
            moldura.rect = subControlRect(cc, opt, SC_GroupBoxFrame, w);
            drawPrimitive(PE_FrameGroupBox, &moldura, p, w);
            copia.subControls &= ~SC_GroupBoxFrame;
        }
        // The caption interrupts the outline, on the box's own colour.
        if ((g->subControls & SC_GroupBoxLabel) && !g->text.isEmpty()) {
            QRect titulo = subControlRect(cc, opt, SC_GroupBoxLabel, w);
            if (g->subControls & SC_GroupBoxCheckBox)
                titulo = titulo.united(subControlRect(cc, opt, SC_GroupBoxCheckBox, w));
            p->fillRect(titulo, opt->palette.color(QPalette::Window));
        }
        // The caption in the look's colour when the box keeps its parent's font.
        if (!w || !w->testAttribute(Qt::WA_SetFont)) {
            copia.textColor = C(Cor::clGroupBoxTitle);
            copia.palette.setColor(QPalette::WindowText, copia.textColor);
        }
        QProxyStyle::drawComplexControl(cc, &copia, p, w);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QRect TEvXPStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc, const QWidget *w) const
{
    if (!Ignorado(w)) {
        const QRect r = opt->rect;
        if (cc == CC_ComboBox) {
            switch (sc) {
            case SC_ComboBoxArrow:
                return visualRect(opt->direction, r,
                                  QRect(r.right() - 1 - kLarguraPolegar, r.top() + 2, kLarguraPolegar, r.height() - 4));
            case SC_ComboBoxEditField:
                return visualRect(opt->direction, r, r.adjusted(3, 2, -(kLarguraPolegar + 3), -2));
            case SC_ComboBoxFrame:
                return r;
            default:
                break;
            }
        } else if (cc == CC_GroupBox) {
            const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
            const QString texto = g ? g->text : QString();
            const QFontMetrics &fm = opt->fontMetrics;
            const QSize tamanho(texto.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, texto).width(), fm.height());
            const GeometriaGrupo geo = Grupo(r, tamanho);
            const bool marcavel = g && (g->subControls & SC_GroupBoxCheckBox);
            const int marca = marcavel ? pixelMetric(PM_IndicatorWidth, opt, w) : 0;
            const int espaco = marcavel ? pixelMetric(PM_CheckBoxLabelSpacing, opt, w) : 0;
            switch (sc) {
            case SC_GroupBoxFrame:
                return geo.moldura;
            case SC_GroupBoxLabel:
                return visualRect(opt->direction, r, geo.legenda.translated(marca + espaco, 0));
            case SC_GroupBoxCheckBox:
                return visualRect(opt->direction, r,
                                  QRect(geo.legenda.left(), r.top() + (fm.height() - marca) / 2, marca, marca));
            default:
                break;
            }
        } else if (cc == CC_ToolButton && (sc == SC_ToolButton || sc == SC_ToolButtonMenu)) {
            const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
            if (t && (t->features & QStyleOptionToolButton::MenuButtonPopup)) {
                const AreaMenuBotao a = MenuBotaoFerramenta(r);
                return sc == SC_ToolButton ? a.conteudo
                                           : QRect(a.conteudo.right() + 1, r.top(), r.right() - a.conteudo.right(), r.height());
            }
        } else if (cc == CC_SpinBox) {
            const auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(opt);
            const bool semBotoes = s && s->buttonSymbols == QAbstractSpinBox::NoButtons;
            const QRect botoes(r.right() - kLarguraPolegar, r.top() + 1, kLarguraPolegar, r.height() - 2);
            const Metades m = MetadesUpDown(botoes);
            switch (sc) {
            case SC_SpinBoxUp:
                return semBotoes ? QRect() : visualRect(opt->direction, r, m.superior);
            case SC_SpinBoxDown:
                return semBotoes ? QRect() : visualRect(opt->direction, r, m.inferior);
            case SC_SpinBoxEditField:
                return visualRect(opt->direction, r, r.adjusted(2, 2, semBotoes ? -2 : -(kLarguraPolegar + 2), -2));
            case SC_SpinBoxFrame:
                return r;
            default:
                break;
            }
        }
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

QRect TEvXPStyle::subElementRect(SubElement se, const QStyleOption *opt, const QWidget *w) const
{
    if (se == SE_HeaderArrow && !Ignorado(w)) {
        // A column 12 pixels wide on the right of the cell, on the left for right-aligned titles.
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        const QRect r = opt->rect;
        const bool direita = h && (h->textAlignment & Qt::AlignRight);
        return direita ? QRect(r.left() + 3, r.top(), 12, r.height()) : QRect(r.left() + r.width() - 14, r.top(), 12, r.height());
    }
    return QProxyStyle::subElementRect(se, opt, w);
}

QSize TEvXPStyle::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &tamanho, const QWidget *w) const
{
    if (ct == CT_ToolButton && !Ignorado(w)) {
        // A button whose whole face opens its menu still shows the drop arrow at its right end.
        const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
        QSize medida = QProxyStyle::sizeFromContents(ct, opt, tamanho, w);
        if (t && (t->features & QStyleOptionToolButton::HasMenu) && !(t->features & QStyleOptionToolButton::MenuButtonPopup))
            medida.rwidth() += kLarguraSetaMenu;
        return medida;
    }
    if (ct == CT_HeaderSection && !Ignorado(w)) {
        // Room for the order triangle drawn beside the title of a grid on a client dataset:
        // a column ordered now, or one a click on its title may order, keeps its title whole.
        QSize medida = QProxyStyle::sizeFromContents(ct, opt, tamanho, w);
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        const auto *cabecalho = qobject_cast<const QHeaderView *>(w);
        const auto *modelo = cabecalho ? qobject_cast<const DataSetModel *>(cabecalho->model()) : nullptr;
        if (h && modelo && h->orientation == Qt::Horizontal &&
            (cabecalho->sectionsClickable() || modelo->OrdemDaColuna(h->section) != DataSetModel::Ordem::Nenhuma))
            medida.rwidth() += kLarguraTrianguloCabecalho + 3;
        return medida;
    }
    if (ct == CT_MenuItem && !Ignorado(w)) {
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            // A combo's list asks with the size of its whole view: each item is one line of the
            // combo's font, as a list box row, never what it was handed.
            if (qobject_cast<const QComboBox *>(w))
                return MedidaItemLista(QFontMetrics(m->font), m->text, m->icon.isNull() ? 0 : m->maxIconWidth);
            const bool principal = qobject_cast<const QMenuBar *>(w) != nullptr;
            if (principal)
                return QProxyStyle::sizeFromContents(ct, opt, tamanho, w);
            // The platform's measure: the caption (and the shortcut after a tab) on a line of
            // the menu font; a separator a few pixels.
            QSize medida;
            if (m->menuItemType == QStyleOptionMenuItem::Separator) {
                medida = QSize(tamanho.width(), 4);
            } else {
                const QFontMetrics fm(m->font);
                medida = QSize(tamanho.width() + (m->reservedShortcutWidth > 0 ? m->reservedShortcutWidth + 16 : 0),
                               qMax(tamanho.height(), fm.height()) + 2);
            }
            return MedidaItemMenu(medida, false);
        }
    }
    return QProxyStyle::sizeFromContents(ct, opt, tamanho, w);
}

int TEvXPStyle::pixelMetric(PixelMetric pm, const QStyleOption *opt, const QWidget *w) const
{
    if (!Ignorado(w)) {
        switch (pm) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 14;
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 1;
        case PM_TabBarBaseOverlap:
            // The tabs' last row lies over the pages' outline, which the active tab covers.
            return 1;
        case PM_MenuButtonIndicator:
            if (qobject_cast<const QToolButton *>(w))
                return kLarguraSetaMenu;
            break;
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            return 1;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(pm, opt, w);
}

int TEvXPStyle::styleHint(StyleHint sh, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const
{
    if (sh == SH_MolduraGauge)
        return Ignorado(w) ? 0 : 1;
    return QProxyStyle::styleHint(sh, opt, w, ret);
}

void InstalaEstiloXP()
{
    QApplication::setStyle(new TEvXPStyle(99));
}
