// A picture of the generation screen after a run of the demo month, drawn by a real X server
// (Xvfb): this test runs its own executable again under xvfb-run, where the capture below
// shows the screen, runs the month and saves each page as a PNG beside the test executable
// (folder "artefatos"), for a person to look at.
#include "test_TelaGeracao.h"

#include "CapturaTela.h"
#include "EFocCol.h"
#include "EXPStyle.h"
#include "LocalizaUnidade.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>


namespace {

using namespace telageracao;
using namespace capturatela;

// Set (to the folder of the pictures) only in the run under xvfb-run.
const char *const kPastaCaptura = "PRALM_CAPTURA_TELA";

const QStringList kImagens = {"TelaGeracao_0_Arquivos.png", "TelaGeracao_1_Escolha.png", "TelaGeracao_2_Erros.png",
                              "PesquisaUnidade.png"};

bool capturando()
{
    return qEnvironmentVariableIsSet(kPastaCaptura);
}

// The capture itself: only inside the run under xvfb-run.
class CapturaTela : public TelaComBanco {
protected:
    static void SetUpTestSuite()
    {
        if (capturando())
            TelaComBanco::SetUpTestSuite();
    }
    void SetUp() override
    {
        if (!capturando())
            GTEST_SKIP() << "runs inside TelaGeracaoImagem, under xvfb-run";
        TelaComBanco::SetUp();
        // The look and the focus colour as the program has them.
        InstalaEstiloXP();
        foco = std::make_unique<TEvFocusColor>();
        foco->SetColor(CorDeTColor(0xC0DCC0));
        foco->SetChangeFont(false);
        foco->SetSkipTag(99);
    }
    void TearDown() override
    {
        foco.reset();
        TelaComBanco::TearDown();
    }

    std::unique_ptr<TEvFocusColor> foco;
};

TEST_F(CapturaTela, EachPageAfterARunOfTheDemoMonth)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDir pasta(qEnvironmentVariable(kPastaCaptura));
    TfrmGeraArquivoTXT f;
    // No window manager draws on Xvfb: the screen takes the desktop as a maximised child would.
    f.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    mostraEEspera(f);
    escolheDemo(f);
    // A long entity name, as the entity lookup writes it, to show how its box keeps it.
    f.LblNome->setText(QStringLiteral("1 - PREFEITURA MUNICIPAL DE SÃO JOÃO DO JAGUARIBE - SECRETARIA DE FINANÇAS"));
    f.btnGeraArq->click();
    ASSERT_GT(f.Motor().CdsLista.RecordCount(), 0);
    f.Motor().CdsLista.First();
    for (int pagina = 0; pagina < 3; ++pagina) {
        f.PgGeral->setCurrentIndex(pagina);
        if (pagina == 0)
            f.EdMunicipio->setFocus();  // the focused edit in its colour
        esperaEventos(200);
        ASSERT_TRUE(f.grab().toImage().save(pasta.filePath(kImagens[pagina]))) << kImagens[pagina].toStdString();
    }
    // With a display, each print button opens its report's preview.
    for (QPushButton *botao : {f.btnVisualizar, f.btnOficio, f.btnEtiqueta}) {
        EXPECT_TRUE(comDialogo<QPrintPreviewDialog>([&] { botao->click(); }, [](QPrintPreviewDialog &d) { d.reject(); }))
            << botao->objectName().toStdString();
    }
    EXPECT_EQ(caixas.mostradas().size(), 1u);  // the run's outcome, nothing from the reports
}

TEST_F(CapturaTela, TheUnitLookupWithItsGradientHeader)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QDir pasta(qEnvironmentVariable(kPastaCaptura));
    TFrmPesquisaUnidade f;
    mostraEEspera(f);
    ASSERT_TRUE(f.grab().toImage().save(pasta.filePath(kImagens[3])));
}

TEST(TelaGeracaoImagem, TheScreenAfterADemoRunIsDrawnByARealXServer)
{
    if (capturando())
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!temXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    const QDir pasta = rodaSobXvfb(kPastaCaptura, QStringLiteral("CapturaTela.*"), kImagens, 2);
    if (HasFailure())
        return;

    for (const QString &nome : kImagens) {
        SCOPED_TRACE(nome.toStdString());
        const QImage imagem(pasta.filePath(nome));
        ASSERT_FALSE(imagem.isNull());
        // The generation screen fills the desktop; the lookup keeps its own size.
        const bool tela = nome.startsWith(QStringLiteral("TelaGeracao"));
        EXPECT_GE(imagem.width(), tela ? 1000 : 500);
        EXPECT_GE(imagem.height(), tela ? 600 : 300);
        EXPECT_GT(coresDaImagem(imagem), 50u);  // a drawn screen, not an empty surface
    }
}

}  // namespace
