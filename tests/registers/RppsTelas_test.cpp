// The pension-fund screens as a user sees them: this test runs its own executable again under
// xvfb-run at 1366x768, with a window manager when one is installed, opens each register with
// the widest values its columns hold, and checks that the window lies inside the screen with
// its buttons, that no edit shows its value cut and that the grid shows its rows. A picture of
// each screen goes to the folder "artefatos" beside the test executable, for a person to look at.
#include "ApoioRegistros.h"
#include "CadastroRPPS.h"
#include "CapturaTela.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "GradePesquisa.h"
#include "RegrasNumero.h"
#include "UListaManual.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <memory>

namespace {

using namespace capturatela;

// Set (to the folder of the pictures) only in the run under xvfb-run.
const char *const kPastaCaptura = "PRALM_CAPTURA_RPPS";

const int kTelas[] = {965, 966, 967, 968, 969, 970, 971, 972};

bool capturando()
{
    return qEnvironmentVariableIsSet(kPastaCaptura);
}

QString nomeImagem(int tela)
{
    return QStringLiteral("RPPS_%1.png").arg(tela);
}

// The width an edit has for its text.
int larguraUtil(QLineEdit *e)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e);
    const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e);
    const QMargins m = e->textMargins();
    return area.width() - m.left() - m.right() - 2 * 2;
}

class RppsCapturaTela : public BaseRegistros {
protected:
    void SetUp() override
    {
        if (!capturando())
            GTEST_SKIP() << "runs inside RppsTelasImagem, under xvfb-run";
        BaseRegistros::SetUp();
        // A row of each register with the widest values its columns hold.
        // A fund and an account that exist, so that their labels show the name and the bank.
        Executa(QStringLiteral(
            "insert into RPPS_INVESTIMENTO (COD_INVEST, ENTIDADE, COD_CONTA, CNPJ_FUNDO, DATA_REF, DESCR_INVEST, "
            "ALOCACAO, VALOR_APLIC, VALOR_RESGATE, VALOR_RENDIMENTO, SALDO_ATUAL) select 2147483647, 1, "
            "(select first 1 CONTA from DESCON order by CONTA), "
            "(select first 1 INSMF from DESFOR where CODTIP <> '02' order by CODIF), '2026-12-31', "
            "'FUNDO DE RENDA FIXA DE LONGO PRAZO-RPPS MUNICIPAL', '109', -9999999999999.99, 19234.58, 870434.73, "
            "9999999999999.99 from RDB$DATABASE"));
        Executa(QStringLiteral("insert into RPPS_PARCELAMENTO (NUMERO_LEI, ENTIDADE, DATA_PUBL, NUMERO_TERMO, "
                               "DATA_TERMO, COMPET_PARC, VALOR_PARCELA, DATA_REF) values ('8888/2026', 1, "
                               "'2026-12-31', '8888/2026', '2026-12-31', 'JANEIRO A DEZEMBRO DE 2025', "
                               "-9999999999999.99, '2026-12-31')"));
    }
    void TearDown() override
    {
        if (capturando())
            BaseRegistros::TearDown();
    }
};

std::unique_ptr<TFrmRPPSCadastro> abre(int codigo)
{
    for (const ItemListaManual &i : ItensListaManual()) {
        if (i.codigo == codigo && i.cria)
            return std::unique_ptr<TFrmRPPSCadastro>(qobject_cast<TFrmRPPSCadastro *>(i.cria(nullptr)));
    }
    return nullptr;
}

TEST_F(RppsCapturaTela, EachScreenFitsTheScreenAndShowsItsValuesWhole)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDir pasta(qEnvironmentVariable(kPastaCaptura));
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    for (int codigo : kTelas) {
        SCOPED_TRACE(codigo);
        auto f = abre(codigo);
        ASSERT_TRUE(f);
        mostraEEspera(*f);
        ClientDataSet &cds = f->Modulo()->Dados();
        cds.Last();  // the row of the widest values, where there is one
        esperaEventos(200);

        const QRect janela = moldura(*f);
        EXPECT_TRUE(tela.contains(janela)) << "janela " << janela.width() << "x" << janela.height() << "+"
                                           << janela.x() << "+" << janela.y();
        EXPECT_EQ(janela, tela) << "the window takes the whole work area, for the grid's columns";
        for (QWidget *b : {static_cast<QWidget *>(f->BtnConfirma), static_cast<QWidget *>(f->BtnFechar),
                           static_cast<QWidget *>(f->BtnIncluir)}) {
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(tela.contains(r)) << b->objectName().toStdString();
        }
        // Each value shown whole: the amounts and dates as drawn without the focus.
        for (TEvDBNumEdit *e : f->findChildren<TEvDBNumEdit *>()) {
            const QString maior = RegrasNumero::FormataNumero(-9999999999999.99, e->Decimals());
            EXPECT_LE(e->fontMetrics().horizontalAdvance(maior), larguraUtil(e))
                << e->objectName().toStdString();
        }
        for (TEvDBDateEdit *e : f->findChildren<TEvDBDateEdit *>()) {
            EXPECT_LE(e->fontMetrics().horizontalAdvance(QStringLiteral("28/02/2026")), larguraUtil(e))
                << e->objectName().toStdString();
        }
        for (TDBEdit *e : f->findChildren<TDBEdit *>()) {
            EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), larguraUtil(e)) << e->objectName().toStdString();
        }
        // The names and the bank beside the codes.
        for (const char *nome : {"LabForFun", "LabConta"}) {
            if (auto *rotulo = f->findChild<QLabel *>(QString::fromLatin1(nome))) {
                EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(rotulo->text()), rotulo->contentsRect().width()) << nome;
                if (codigo == 967)
                    EXPECT_FALSE(rotulo->text().isEmpty()) << nome;
            }
        }
        // The grid shows rows, not a strip.
        auto *grade = f->findChild<TGradePesquisa *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grade);
        EXPECT_GE(grade->viewport()->height(), 8 * grade->verticalHeader()->defaultSectionSize());

        const QPixmap foto = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(foto.save(pasta.filePath(nomeImagem(codigo))));
        f->close();
    }
}

TEST(RppsTelasImagem, ThePensionFundScreensAreDrawnByARealXServer)
{
    if (capturando())
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!temXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    QStringList imagens;
    for (int codigo : kTelas)
        imagens << nomeImagem(codigo);
    const QDir pasta = rodaSobXvfb(kPastaCaptura, QStringLiteral("RppsCapturaTela.*"), imagens, 1,
                                   {.comGerenciador = temGerenciador()});
    if (HasFailure())
        return;

    for (int codigo : kTelas) {
        SCOPED_TRACE(codigo);
        const QImage imagem(pasta.filePath(nomeImagem(codigo)));
        ASSERT_FALSE(imagem.isNull());
        EXPECT_GT(coresDaImagem(imagem), 50u);  // a drawn screen, not an empty surface
    }
}

}  // namespace
