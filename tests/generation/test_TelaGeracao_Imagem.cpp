// A picture of the generation screen after a run of the demo month, drawn by a real X server
// (Xvfb): this test runs its own executable again under xvfb-run, where the capture below
// shows the screen, runs the month and saves each page as a PNG beside the test executable
// (folder "artefatos"), for a person to look at.
#include "test_TelaGeracao.h"

#include "EFocCol.h"
#include "EXPStyle.h"
#include "LocalizaUnidade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QWindow>

#include <set>

namespace {

using namespace telageracao;

// Set (to the folder of the pictures) only in the run under xvfb-run.
const char *const kPastaCaptura = "PRALM_CAPTURA_TELA";

const QStringList kImagens = {"TelaGeracao_0_Arquivos.png", "TelaGeracao_1_Escolha.png", "TelaGeracao_2_Erros.png",
                              "PesquisaUnidade.png"};

bool capturando()
{
    return qEnvironmentVariableIsSet(kPastaCaptura);
}

void esperaEventos(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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

void mostraEEspera(QWidget &w)
{
    w.show();
    QDeadlineTimer prazo(10000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    w.activateWindow();
    esperaEventos(200);
}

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
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";

    const QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos")));
    ASSERT_TRUE(QDir().mkpath(pasta.path()));
    for (const QString &imagem : kImagens)
        QFile::remove(pasta.filePath(imagem));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kPastaCaptura), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess captura;
    captura.setProcessEnvironment(ambiente);
    captura.setProcessChannelMode(QProcess::MergedChannels);
    captura.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"),
                         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=CapturaTela.*")});
    ASSERT_TRUE(captura.waitForFinished(300000)) << captura.errorString().toStdString();
    const QString saida = QString::fromLocal8Bit(captura.readAll());
    ASSERT_EQ(captura.exitCode(), 0) << saida.toStdString();
    ASSERT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << saida.toStdString();

    for (const QString &nome : kImagens) {
        SCOPED_TRACE(nome.toStdString());
        const QImage imagem(pasta.filePath(nome));
        ASSERT_FALSE(imagem.isNull());
        // The generation screen fills the desktop; the lookup keeps its own size.
        const bool tela = nome.startsWith(QStringLiteral("TelaGeracao"));
        EXPECT_GE(imagem.width(), tela ? 1000 : 500);
        EXPECT_GE(imagem.height(), tela ? 600 : 300);
        // A drawn screen, not an empty surface.
        std::set<QRgb> cores;
        for (int y = 0; y < imagem.height(); y += 3)
            for (int x = 0; x < imagem.width(); x += 3)
                cores.insert(imagem.pixel(x, y));
        EXPECT_GT(cores.size(), 50u);
    }
}

}  // namespace
