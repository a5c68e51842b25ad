// The XP look on real widgets, grabbed offscreen: a few pixels where the look must show, and
// the plain look under a parent tagged 99.
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "EGauge.h"
#include "EGrad.h"
#include "EXPRegras.h"
#include "EXPStyle.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSizeGrip>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QPointer>
#include <QStyleFactory>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <functional>
#include <map>

namespace {

QRgb rgb(TColor cor) { return CorDeTColor(cor).rgb(); }

// The look as the program installs it, for the tests of this suite; Fusion again afterwards.
class EstiloXPTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstalaEstiloXP(); }
    static void TearDownTestSuite() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    static QImage imagem(QWidget &w)
    {
        w.ensurePolished();
        return w.grab().toImage();
    }
};

TEST_F(EstiloXPTest, AnEditGetsTheFlatBorderUnlessAParentIsTagged99)
{
    QWidget comum;
    auto *edit = new QLineEdit(&comum);
    edit->setGeometry(0, 0, 120, 24);
    const QImage plano = imagem(*edit);
    EXPECT_EQ(plano.pixel(0, 12), rgb(xp::Paleta(xp::Cor::clEditBorder)));
    EXPECT_EQ(plano.pixel(60, 0), rgb(xp::Paleta(xp::Cor::clEditBorder)));
    EXPECT_EQ(plano.pixel(1, 12), edit->palette().color(QPalette::Base).rgb());  // the ring inside

    QWidget marcado;
    marcado.setProperty("tag", 99);
    auto *painel = new QWidget(&marcado);  // everything inside the tagged one, at any depth
    auto *outro = new QLineEdit(painel);
    outro->setGeometry(0, 0, 120, 24);
    const QImage padrao = imagem(*outro);
    EXPECT_NE(padrao.pixel(0, 12), rgb(xp::Paleta(xp::Cor::clEditBorder)));
    EXPECT_NE(padrao.pixel(60, 0), rgb(xp::Paleta(xp::Cor::clEditBorder)));
}

TEST_F(EstiloXPTest, TheGaugeFrameLeavesItsTagAndItsBarAlone)
{
    for (int tag : {55, 66, 99}) {
        QWidget pai;
        auto *gauge = new TEvGauge(&pai);
        gauge->setProperty("tag", tag);
        gauge->SetGaugeStyle(TEvGaugeStyle::gsBar);
        gauge->SetProgress(100);
        gauge->setGeometry(0, 0, 200, 18);
        for (int i = 0; i < 3; ++i)
            imagem(*gauge);
        // The tag keeps its meaning for the edit and browse modes, however often it paints.
        EXPECT_EQ(gauge->property("tag").toInt(), tag);
        const QImage quadro = imagem(*gauge);
        const bool estilizado = tag != 99;
        EXPECT_EQ(quadro.pixel(0, 9) == rgb(xp::Paleta(xp::Cor::clProgressBorder)), estilizado) << tag;
        EXPECT_EQ(quadro.pixel(100, 9), gauge->BoxColor().rgb()) << tag;  // the bar is drawn over the frame
    }
    // The wait overlay's gauge has no margin: all of it is bar.
    QWidget pai;
    TEvGauge fino(&pai);
    fino.SetAutoSize(false);
    fino.SetBevelStyle(TEvGaugeBevel::bvNone);
    fino.SetMargin(0);
    fino.SetGaugeStyle(TEvGaugeStyle::gsBar);
    fino.SetProgress(100);
    fino.setGeometry(0, 0, 283, 4);
    const QImage barra = imagem(fino);
    EXPECT_EQ(barra.pixel(0, 0), fino.BoxColor().rgb());
    EXPECT_EQ(barra.pixel(282, 3), fino.BoxColor().rgb());
}

// The rows of the header picture that hold the sort triangle's colour, by their pixel count.
std::map<int, int> linhasTriangulo(const QImage &img)
{
    std::map<int, int> linhas;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == rgb(0xC9A164))
                ++linhas[y];
    return linhas;
}

TEST_F(EstiloXPTest, GridHeadersShowTheSortTriangleDownForAscending)
{
    QTableWidget grade(3, 2);
    grade.setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    grade.resize(300, 150);
    grade.horizontalHeader()->setSortIndicatorShown(true);
    for (const Qt::SortOrder ordem : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grade.horizontalHeader()->setSortIndicator(0, ordem);
        grade.show();
        const QImage cabecalho = imagem(*grade.horizontalHeader());
        const auto linhas = linhasTriangulo(cabecalho);
        ASSERT_EQ(linhas.size(), 4u) << int(ordem);
        const int apice = ordem == Qt::AscendingOrder ? linhas.rbegin()->second : linhas.begin()->second;
        const int base = ordem == Qt::AscendingOrder ? linhas.begin()->second : linhas.rbegin()->second;
        EXPECT_EQ(apice, 1) << int(ordem);
        EXPECT_EQ(base, 7) << int(ordem);
        // Bottom lines of the header cells in the look's blend of face and border.
        const QRgb linha = rgb(xp::Blend(xp::Paleta(xp::Cor::clGridHeaderFace), xp::Paleta(xp::Cor::clGridHeaderBorder), 99));
        EXPECT_EQ(cabecalho.pixel(20, cabecalho.height() - 1), linha);
    }
}

// A column as wide as its title's size hint shows the whole title beside the order triangle,
// whether the column is ordered now or may be with a click on its title.
TEST_F(EstiloXPTest, AColumnSizedToItsTitleKeepsItWholeBesideTheTriangle)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer);
    ds.CreateDataSet();
    DataSetModel modelo;
    modelo.SetDataSet(&ds);
    QTableView grade;
    grade.setModel(&modelo);
    QHeaderView *h = grade.horizontalHeader();
    const int titulo = h->fontMetrics().horizontalAdvance(QStringLiteral("CODIGO"));
    for (const bool clicavel : {true, false}) {
        h->setSectionsClickable(clicavel);
        ds.SetIndexFieldNames(clicavel ? QString() : QStringLiteral("CODIGO"));
        EXPECT_GE(h->sectionSizeHint(0), titulo + 12 + 3 + 4) << clicavel;
    }
    // A title no click orders and no index orders needs no room for it.
    ds.SetIndexFieldNames(QString());
    EXPECT_LT(h->sectionSizeHint(0), titulo + 12 + 3 + 4);
}

TEST_F(EstiloXPTest, AGridOnAClientDataSetShowsTheOrderItsIndexGives)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer);
    ds.FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 30);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(i);
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("N%1").arg(i));
        ds.Post();
    }
    DataSetModel modelo;
    modelo.SetDataSet(&ds);
    QTableView grade;
    grade.setModel(&modelo);
    grade.resize(300, 150);
    grade.show();

    enum Seta { Nenhuma, Baixo, Cima };
    struct Caso {
        const char *descricao;
        std::function<void()> ordena;
        Seta codigo;
        Seta nome;
    };
    const Caso casos[] = {
        {"natural order", [&] { ds.SetIndexName(QString()); }, Nenhuma, Nenhuma},
        {"index field names", [&] { ds.SetIndexFieldNames(QStringLiteral("nome")); }, Nenhuma, Baixo},
        {"two index field names", [&] { ds.SetIndexFieldNames(QStringLiteral("CODIGO;NOME")); }, Nenhuma, Nenhuma},
        {"descending index",
         [&] {
             ds.ClearIndexDefs();
             ds.AddIndex(QStringLiteral("idxCODIGOAsc"), QStringLiteral("CODIGO"));
             ds.AddIndex(QStringLiteral("idxCODIGODec"), QStringLiteral("CODIGO"), IndexDescending);
             ds.SetIndexName(QStringLiteral("idxCODIGODec"));
         },
         Cima, Nenhuma},
        {"ascending index", [&] { ds.SetIndexName(QStringLiteral("idxCODIGOAsc")); }, Baixo, Nenhuma},
        {"index on two fields",
         [&] {
             ds.AddIndex(QStringLiteral("idxAmbos"), QStringLiteral("CODIGO;NOME"), IndexDescending);
             ds.SetIndexName(QStringLiteral("idxAmbos"));
         },
         Nenhuma, Nenhuma},
    };
    for (const Caso &c : casos) {
        c.ordena();
        const QImage cabecalho = imagem(*grade.horizontalHeader());
        for (int coluna = 0; coluna < 2; ++coluna) {
            const QHeaderView *h = grade.horizontalHeader();
            const auto linhas = linhasTriangulo(
                cabecalho.copy(h->sectionViewportPosition(coluna), 0, h->sectionSize(coluna), cabecalho.height()));
            const Seta esperada = coluna == 0 ? c.codigo : c.nome;
            if (esperada == Nenhuma) {
                EXPECT_TRUE(linhas.empty()) << c.descricao << " " << coluna;
                continue;
            }
            ASSERT_EQ(linhas.size(), 4u) << c.descricao << " " << coluna;
            // The apex (one pixel) at the bottom for ascending, at the top for descending.
            EXPECT_EQ(esperada == Baixo ? linhas.rbegin()->second : linhas.begin()->second, 1) << c.descricao;
        }
    }
}

TEST_F(EstiloXPTest, AComboListShowsEachItemOnOneLineWithItsText)
{
    for (bool editavel : {false, true}) {
        QComboBox combo;
        combo.setEditable(editavel);
        combo.addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março")});
        combo.resize(200, 22);
        combo.show();
        combo.showPopup();
        QApplication::processEvents();
        QAbstractItemView *lista = combo.view();
        ASSERT_TRUE(lista->isVisible()) << editavel;
        const int linha = QFontMetrics(combo.font()).height();
        const QImage quadro = lista->viewport()->grab().toImage();
        for (int i = 0; i < combo.count(); ++i) {
            const QRect r = lista->visualRect(combo.model()->index(i, 0));
            EXPECT_GE(r.height(), linha) << editavel << " " << i;
            EXPECT_LE(r.height(), 2 * linha) << editavel << " " << i;
            // The caption is drawn: pixels that stand out from the row's background.
            const int fundo = qGray(quadro.pixel(r.right() - 1, r.center().y()));
            int texto = 0;
            for (int y = r.top(); y <= r.bottom() && y < quadro.height(); ++y)
                for (int x = r.left(); x < r.right() - 2 && x < quadro.width(); ++x)
                    texto += std::abs(qGray(quadro.pixel(x, y)) - fundo) > 90;
            EXPECT_GT(texto, 10) << editavel << " " << i;
        }
        EXPECT_LT(lista->height(), 10 * linha) << editavel;
        combo.hidePopup();
    }
}

TEST_F(EstiloXPTest, PopUpMenuItemsGrowAndMainMenuItemsDoNot)
{
    QMenu menu;
    QAction *acao = menu.addAction(QStringLiteral("Abrir"));
    menu.ensurePolished();
    const QSize item = menu.actionGeometry(acao).size();
    QStyleOptionMenuItem opcao;
    opcao.initFrom(&menu);
    opcao.menuItemType = QStyleOptionMenuItem::Normal;
    opcao.font = menu.font();
    const QSize conteudo(60, QFontMetrics(menu.font()).height());
    const QSize medido = menu.style()->sizeFromContents(QStyle::CT_MenuItem, &opcao, conteudo, &menu);
    EXPECT_EQ(medido, xp::MedidaItemMenu(QSize(60, conteudo.height() + 2), false));
    EXPECT_GE(item.height(), medido.height());
}

TEST_F(EstiloXPTest, TheIndicatorChevronFollowsTheCurrentRowOverItsGradient)
{
    QTableWidget grade(4, 2);
    grade.verticalHeader()->setFixedWidth(12);
    grade.verticalHeader()->setDefaultSectionSize(18);
    grade.resize(200, 150);
    grade.show();
    QHeaderView *indicador = grade.verticalHeader();
    const QRgb seta = rgb(xp::Paleta(xp::Cor::clArrow));
    for (int atual : {2, 0}) {
        grade.setCurrentCell(atual, 1);
        const QImage img = imagem(*indicador);
        for (int linha = 0; linha < 4; ++linha) {
            const int topo = indicador->sectionViewportPosition(linha);
            int pontos = 0;
            for (int y = topo; y < topo + 18; ++y)
                for (int x = 0; x < 12; ++x)
                    pontos += img.pixel(x, y) == seta;
            EXPECT_EQ(pontos > 0, linha == atual) << atual << " " << linha;
            // The edge is drawn over the gradient.
            EXPECT_EQ(img.pixel(0, topo), rgb(xp::Paleta(xp::Cor::clGridHeaderFace))) << linha;
            EXPECT_EQ(img.pixel(11, topo + 17), rgb(xp::Paleta(xp::Cor::clGridHeaderBorder))) << linha;
        }
    }
}

TEST_F(EstiloXPTest, TheActiveTabCoversThePagesOutlineOnEverySide)
{
    const QRgb face = rgb(xp::Paleta(xp::Cor::clPageControlFace));
    const QRgb borda = rgb(xp::Paleta(xp::Cor::clPageControlBorder));
    const QRgb faixa = rgb(0x3BB7F9);
    for (auto lado : {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East}) {
        QTabWidget abas;
        abas.setTabPosition(lado);
        abas.addTab(new QLabel(QStringLiteral("um")), QStringLiteral("Gerais"));
        abas.addTab(new QLabel(QStringLiteral("dois")), QStringLiteral("Arquivos"));
        abas.setCurrentIndex(1);
        abas.resize(300, 300);
        abas.show();
        const QImage img = imagem(abas);
        const QTabBar *barra = abas.findChild<QTabBar *>();
        ASSERT_TRUE(barra);
        // The row the tabs share with the pages' outline, and the strip's middle line.
        auto pontos = [&](int i) {
            const QRect r = barra->tabRect(i).translated(barra->pos());
            const QPoint c = r.center();
            switch (lado) {
            case QTabWidget::North: return std::pair{QPoint(c.x(), r.bottom()), QPoint(c.x(), r.top() + 1)};
            case QTabWidget::South: return std::pair{QPoint(c.x(), r.top()), QPoint(c.x(), r.bottom() - 1)};
            case QTabWidget::West: return std::pair{QPoint(r.right(), c.y()), QPoint(r.left() + 1, c.y())};
            default: return std::pair{QPoint(r.left(), c.y()), QPoint(r.right() - 1, c.y())};
            }
        };
        const auto [juntaAtiva, faixaAtiva] = pontos(1);
        const auto [juntaInativa, faixaInativa] = pontos(0);
        EXPECT_EQ(img.pixel(juntaAtiva), face) << lado;
        EXPECT_EQ(img.pixel(juntaInativa), borda) << lado;
        EXPECT_EQ(img.pixel(faixaAtiva), faixa) << lado;
        EXPECT_NE(img.pixel(faixaInativa), faixa) << lado;
    }
}

TEST_F(EstiloXPTest, TheGroupBoxCaptionInterruptsItsOutline)
{
    QWidget pai;
    auto *grupo = new QGroupBox(QStringLiteral("Arquivos"), &pai);
    grupo->setGeometry(0, 0, 200, 80);
    const QImage img = imagem(*grupo);
    const QFontMetrics fm(grupo->font());
    const int linha = fm.height() / 2;  // the rounded outline, one inside the frame
    const int fimLegenda = 8 + fm.horizontalAdvance(QStringLiteral("Arquivos"));
    const QRgb contorno = rgb(xp::Paleta(xp::Cor::clGroupBoxBorder));
    EXPECT_EQ(img.pixel(fimLegenda + 20, linha), contorno);
    for (int x = 8; x < fimLegenda; ++x)
        EXPECT_NE(img.pixel(x, linha), contorno) << x;
}

TEST_F(EstiloXPTest, TheSizeGripShowsItsDotsOnlyOnAResizableWindow)
{
    for (bool fixa : {false, true}) {
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        layout->addStretch();
        auto *barra = new QStatusBar;
        layout->addWidget(barra);
        if (fixa)
            janela.setFixedSize(300, 120);
        else
            janela.resize(300, 120);
        janela.show();
        auto *alca = barra->findChild<QSizeGrip *>();
        ASSERT_TRUE(alca);
        const QImage img = imagem(*alca);
        int brancos = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                brancos += img.pixel(x, y) == rgb(xp::clWindow);
        EXPECT_EQ(brancos > 0, !fixa) << fixa;
    }
}

TEST(GradientPanel, LinesRunThroughTheInnerEntriesOnly)
{
    TEvGradient painel;  // blue to black, top to bottom
    painel.resize(20, 256);
    const QImage img = painel.grab().toImage();
    EXPECT_EQ(img.pixel(5, 0), qRgb(0, 0, 254));    // entry 1, never the exact begin colour
    EXPECT_EQ(img.pixel(5, 255), qRgb(0, 0, 2));    // entry 253
    painel.SetDirection(TEvFillDirection::fdBottomToTop);
    const QImage invertido = painel.grab().toImage();
    // Line y is drawn at height - y: the same lines, mirrored.
    for (int p : {1, 2, 128, 255})
        EXPECT_EQ(invertido.pixel(5, p), img.pixel(5, 256 - p)) << p;

    painel.SetDirection(TEvFillDirection::fdLeftToRight);
    painel.SetBeginColor(0x808000);  // the unit lookup's teal
    painel.SetEndColor(0xB3B364);
    painel.resize(583, 29);
    const QImage faixa = painel.grab().toImage();
    EXPECT_EQ(faixa.pixel(0, 10), CorDeTColor(painel.Paleta()[1]).rgb());
    EXPECT_EQ(faixa.pixel(582, 10), CorDeTColor(painel.Paleta()[size_t(xp::EntradaGradiente(582, 583))]).rgb());

    painel.resize(20, 0);  // nothing to draw, nothing drawn
    painel.grab();
}

}  // namespace
