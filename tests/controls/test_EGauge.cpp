// The progress gauge: value rules, box counting, percent text, size fitting and what it paints.
#include "EGauge.h"

#include "Cores.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <QImage>
#include <QPainter>

namespace {

// The colours of the wait overlay's gauge.
const QColor kFundo = CorDeTColor(0x808040);
const QColor kCaixa = CorDeTColor(0x00FF80);

// A gauge whose bitmap covers the whole widget (no bevel, no margin), so pixel positions in
// the rendered image are positions in the gauge area.
struct GaugeNu {
    explicit GaugeNu(TEvGaugeStyle estilo, int largura, int altura)
    {
        g.SetAutoSize(false);
        g.SetBevelStyle(TEvGaugeBevel::bvNone);
        g.SetMargin(0);
        g.SetGaugeStyle(estilo);
        g.SetColor(kFundo);
        g.SetBoxColor(kCaixa);
        g.resize(largura, altura);
    }
    QImage render()
    {
        QImage img(g.size(), QImage::Format_ARGB32);
        img.fill(Qt::magenta);
        g.render(&img);
        return img;
    }
    TEvGauge g;
};

// Compared as 8-bit RGB, the precision of the image.
QColor px(const QImage &img, int x, int y)
{
    return QColor(img.pixel(x, y) | 0xff000000u);
}

QColor rgb(const QColor &c)
{
    return QColor(c.rgb());
}

TEST(EGauge, ProgressIsClampedAndIllegalWritesAreIgnored)
{
    TEvGauge g;
    EXPECT_EQ(g.Progress(), 20);
    g.SetProgress(-5);
    EXPECT_EQ(g.Progress(), 0);
    g.SetProgress(500);
    EXPECT_EQ(g.Progress(), 100);
    g.Add(-30);
    EXPECT_EQ(g.Progress(), 70);
    g.Add(1000);
    EXPECT_EQ(g.Progress(), 100);
    g.Add(std::numeric_limits<int>::max());  // no overflow past the clamp
    EXPECT_EQ(g.Progress(), 100);

    struct Caso {
        const char *nome;
        std::function<void(TEvGauge &)> escreve;
        std::function<int(const TEvGauge &)> le;
        int esperado;
    };
    const Caso casos[] = {
        {"BoxNumber 1", [](TEvGauge &x) { x.SetBoxNumber(1); }, [](const TEvGauge &x) { return x.BoxNumber(); }, 20},
        {"BoxNumber 101", [](TEvGauge &x) { x.SetBoxNumber(101); }, [](const TEvGauge &x) { return x.BoxNumber(); }, 20},
        {"BoxSpace 0", [](TEvGauge &x) { x.SetBoxSpace(0); }, [](const TEvGauge &x) { return x.BoxSpace(); }, 1},
        {"BoxSpace 11", [](TEvGauge &x) { x.SetBoxSpace(11); }, [](const TEvGauge &x) { return x.BoxSpace(); }, 1},
        {"Margin 10", [](TEvGauge &x) { x.SetMargin(10); }, [](const TEvGauge &x) { return x.Margin(); }, 1},
        {"Margin -1", [](TEvGauge &x) { x.SetMargin(-1); }, [](const TEvGauge &x) { return x.Margin(); }, 1},
        {"MinValue = MaxValue", [](TEvGauge &x) { x.SetMinValue(100); }, [](const TEvGauge &x) { return x.MinValue(); }, 0},
        {"MaxValue = MinValue", [](TEvGauge &x) { x.SetMaxValue(0); }, [](const TEvGauge &x) { return x.MaxValue(); }, 100},
        {"MaxValue below MinValue", [](TEvGauge &x) { x.SetMaxValue(-3); }, [](const TEvGauge &x) { return x.MaxValue(); }, 100},
    };
    for (const Caso &c : casos) {
        TEvGauge x;
        c.escreve(x);
        EXPECT_EQ(c.le(x), c.esperado) << c.nome;
    }
}

TEST(EGauge, RangeChangesKeepProgressInside)
{
    TEvGauge g;
    g.SetProgress(90);
    g.SetMaxValue(50);
    EXPECT_EQ(g.Progress(), 50);
    g.SetMinValue(40);
    g.SetProgress(45);
    g.SetMinValue(-10);
    g.SetMinValue(48);
    EXPECT_EQ(g.Progress(), 48);
}

TEST(EGauge, InitializeSetsMinimumThenMaximumThenZero)
{
    TEvGauge g;
    g.Initialize(50, 150);
    EXPECT_EQ(g.MinValue(), 50);
    EXPECT_EQ(g.MaxValue(), 150);
    EXPECT_EQ(g.Progress(), 50);  // 0 clamped to the new minimum

    // A minimum that is not below the old maximum is ignored; the maximum still takes.
    TEvGauge h;
    h.Initialize(200, 300);
    EXPECT_EQ(h.MinValue(), 0);
    EXPECT_EQ(h.MaxValue(), 300);
    EXPECT_EQ(h.Progress(), 0);

    TEvGauge k;
    k.Initialize(0, 40);
    k.SetProgress(10);
    EXPECT_FLOAT_EQ(k.Fraction(), 0.25f);
}

TEST(EGauge, BoxesAndPercentRoundHalvesToEven)
{
    struct Caso {
        int min, max, progress, caixas;
        const char *texto;
    };
    // 20 boxes unless the row says otherwise through min/max.
    const Caso casos[] = {
        {0, 100, 20, 4, "20%"},
        {0, 100, 22, 4, "22%"},   // 4.4
        {0, 100, 23, 5, "23%"},   // 4.6
        {0, 100, 10, 2, "10%"},
        {0, 100, 2, 0, "2%"},     // 0.4
        {0, 100, 0, 0, "0%"},
        {0, 100, 100, 20, "100%"},
        {0, 8, 1, 2, "12%"},      // 2.5 boxes and 12.5%: halves go to the even neighbour
        {0, 8, 3, 8, "38%"},      // 7.5 boxes and 37.5%
        {0, 16, 1, 1, "6%"},      // 1.25 boxes and 6.25%
        {50, 150, 100, 10, "50%"},
    };
    for (const Caso &c : casos) {
        GaugeNu n(TEvGaugeStyle::gsBoxes, 99, 6);  // 20 boxes of 4 pixels, 1 apart
        n.g.Initialize(c.min, c.max);
        n.g.SetProgress(c.progress);
        ASSERT_EQ(n.g.BoxWidth(), 4);
        EXPECT_EQ(n.g.PercentText(), QString::fromLatin1(c.texto)) << c.progress << " of " << c.min << ".." << c.max;

        const QImage img = n.render();
        int cheias = 0;
        for (int i = 0; i < 20; ++i)
            cheias += px(img, i * 5 + 2, 3) == kCaixa ? 1 : 0;
        EXPECT_EQ(cheias, c.caixas) << c.progress << " of " << c.min << ".." << c.max;
        // Filled boxes are the first ones, with the background in the gaps between them.
        if (c.caixas > 0 && c.caixas < 20) {
            EXPECT_EQ(px(img, (c.caixas - 1) * 5 + 3, 3), kCaixa);
            EXPECT_EQ(px(img, (c.caixas - 1) * 5 + 4, 3), kFundo);
        }
    }
}

TEST(EGauge, BarFillsItsFractionOfTheWidth)
{
    GaugeNu n(TEvGaugeStyle::gsBar, 283, 4);
    n.g.Initialize(0, 40);
    n.g.SetProgress(10);  // 70.75 -> 71 pixels
    QImage img = n.render();
    EXPECT_EQ(px(img, 0, 0), kCaixa);
    EXPECT_EQ(px(img, 70, 3), kCaixa);
    EXPECT_EQ(px(img, 71, 0), kFundo);
    EXPECT_EQ(px(img, 282, 3), kFundo);

    n.g.SetProgress(40);
    img = n.render();
    EXPECT_EQ(px(img, 282, 3), kCaixa);
    n.g.SetProgress(0);
    img = n.render();
    EXPECT_EQ(px(img, 0, 0), kFundo);
}

TEST(EGauge, ImageSliceIsStretchedOverTheFilledPart)
{
    // 10 x 4: red on the left half, blue on the right.
    QImage figura(10, 4, QImage::Format_ARGB32);
    figura.fill(Qt::blue);
    {
        QPainter p(&figura);
        p.fillRect(0, 0, 5, 4, Qt::red);
    }
    GaugeNu n(TEvGaugeStyle::gsImage, 20, 4);
    n.g.SetImage(figura);
    n.g.SetProgress(50);  // slice 0..5 (all red) over 0..10
    QImage img = n.render();
    EXPECT_EQ(px(img, 0, 1), QColor(Qt::red));
    EXPECT_EQ(px(img, 9, 1), QColor(Qt::red));
    EXPECT_EQ(px(img, 10, 1), kFundo);

    n.g.SetProgress(100);
    img = n.render();
    EXPECT_EQ(px(img, 1, 2), QColor(Qt::red));
    EXPECT_EQ(px(img, 18, 2), QColor(Qt::blue));

    // Without a picture only the background shows.
    GaugeNu vazio(TEvGaugeStyle::gsImage, 20, 4);
    vazio.g.SetProgress(100);
    img = vazio.render();
    for (int x : {0, 10, 19})
        EXPECT_EQ(px(img, x, 2), kFundo) << x;
}

TEST(EGauge, FrameBevelAndMarginSurroundTheGauge)
{
    TEvGauge g;
    g.SetAutoSize(false);
    g.SetGaugeStyle(TEvGaugeStyle::gsBar);
    g.SetColor(kFundo);
    g.SetBoxColor(kCaixa);
    g.resize(40, 12);
    g.SetProgress(100);
    ASSERT_EQ(g.InnerMargin(), 2);  // bevel 1 + margin 1

    const QColor sombra = rgb(g.palette().color(QPalette::Dark));
    const QColor luz = rgb(g.palette().color(QPalette::Light));
    const QColor borda = rgb(g.palette().color(QPalette::Shadow));
    auto render = [&g] {
        QImage img(g.size(), QImage::Format_ARGB32);
        g.render(&img);
        return img;
    };
    QImage img = render();
    EXPECT_EQ(px(img, 0, 0), sombra);
    EXPECT_EQ(px(img, 0, 6), sombra);
    EXPECT_EQ(px(img, 39, 11), luz);
    EXPECT_EQ(px(img, 20, 11), luz);
    EXPECT_EQ(px(img, 1, 1), kFundo);   // the margin
    EXPECT_EQ(px(img, 2, 2), kCaixa);   // the gauge starts inside it
    EXPECT_EQ(px(img, 37, 9), kCaixa);
    EXPECT_EQ(px(img, 38, 10), kFundo);

    g.SetBevelStyle(TEvGaugeBevel::bvRaised);
    img = render();
    EXPECT_EQ(px(img, 0, 0), luz);
    EXPECT_EQ(px(img, 39, 11), sombra);

    g.SetBorderStyle(TEvGaugeBorder::bsSingle);
    ASSERT_EQ(g.InnerMargin(), 3);
    img = render();
    EXPECT_EQ(px(img, 0, 0), borda);
    EXPECT_EQ(px(img, 39, 11), borda);
    EXPECT_EQ(px(img, 1, 1), luz);
    EXPECT_EQ(px(img, 2, 2), kFundo);
    EXPECT_EQ(px(img, 3, 3), kCaixa);
}

TEST(EGauge, PercentTextIsWrittenInTheFontColour)
{
    GaugeNu n(TEvGaugeStyle::gsBar, 120, 30);
    n.g.Initialize(50, 150);
    n.g.SetProgress(100);
    QImage img = n.render();
    auto brancos = [](const QImage &i) {
        int c = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                c += i.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return c;
    };
    EXPECT_EQ(brancos(img), 0);
    n.g.SetShowPercent(true);
    img = n.render();
    EXPECT_GT(brancos(img), 0);
    // The text is centred: nothing white near the ends.
    for (int y = 0; y < 30; ++y) {
        EXPECT_NE(px(img, 1, y), QColor(Qt::white));
        EXPECT_NE(px(img, 118, y), QColor(Qt::white));
    }
}

TEST(EGauge, AutoSizeFitsTheBoxesAndThePicture)
{
    TEvGauge g;  // 200 wide asked: 20 boxes of 9 pixels, 19 gaps and 2 x 2 of frame
    EXPECT_EQ(g.width(), 203);
    EXPECT_EQ(g.height(), 18);
    EXPECT_EQ(g.BoxWidth(), 9);

    g.SetBoxNumber(10);  // (203 - 4 - 9) / 10 = 19
    EXPECT_EQ(g.width(), 19 * 10 + 4 + 9);

    QImage figura(30, 7, QImage::Format_ARGB32);
    figura.fill(Qt::red);
    g.SetImage(figura);
    g.SetGaugeStyle(TEvGaugeStyle::gsImage);
    EXPECT_EQ(g.size(), QSize(34, 11));

    g.SetGaugeStyle(TEvGaugeStyle::gsBar);
    g.resize(77, 9);
    g.show();  // the resize is handled
    EXPECT_EQ(g.size(), QSize(77, 9));
}

TEST(EGauge, WithoutAutoSizeTheBoxNumberFollowsTheWidth)
{
    TEvGauge g;
    g.SetAutoSize(false);
    g.resize(100, 10);
    // 50 boxes asked: 1 pixel each (47 / 50 rounded up), so 96 / 2 = 48 fit.
    g.SetBoxNumber(50);
    EXPECT_EQ(g.BoxNumber(), 48);
    EXPECT_EQ(g.width(), 100);
    // 10 asked: boxes of 9, 96 / 10 = 9.6, so 10.
    g.SetBoxNumber(10);
    EXPECT_EQ(g.BoxNumber(), 10);
}

// Counts the paint events the gauge receives.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};

TEST(EGauge, AChangedProgressDrawsAtOnceAndTheSameValueDrawsNothing)
{
    TEvGauge g;
    g.show();
    // Until the window is exposed there is nothing to draw on.
    for (int i = 0; i < 1000 && !(g.windowHandle() && g.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.windowHandle()->isExposed());
    ContaPinturas conta;
    g.installEventFilter(&conta);

    g.SetProgress(50);
    EXPECT_EQ(conta.pinturas, 1);  // drawn before the event loop runs again
    g.SetProgress(50);
    g.SetProgress(500);
    EXPECT_EQ(conta.pinturas, 2);
    g.SetProgress(100);  // clamped to the value it already has
    EXPECT_EQ(conta.pinturas, 2);
}

}  // namespace
