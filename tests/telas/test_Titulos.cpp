// Titles as a user reads them at 1366x768 under a window manager (openbox): every kind of message
// box, at its narrowest, and the editor-path dialog wide enough for the window manager to draw
// the whole title ("…" nowhere in it), and the generation screen's progress line whole or cut at
// its end with "…" for every file of a run. A title is told whole by the picture itself (see
// capturatela::tituloCortado); the walk through every screen (test_Telas.cpp) looks at the
// titles of all the other dialogs the same way. The test runs its own executable again under
// xvfb-run and the wrapper that starts the window manager.
#include "test_Principal.h"

#include "CapturaTela.h"
#include "EXPStyle.h"
#include "LayoutsSIM.h"
#include "Messenger.h"
#include "PrincipalPRALM.h"
#include "RotuloElidido.h"
#include "TelasPrograma.h"
#include "UFundo.h"
#include "UGerarArquivoTXT.h"
#include "UOpenDiretorio.h"
#include "funcoes.h"
#include "uAppException.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

const char *const kPastaTitulos = "PRALM_TITULOS_TELAS";

void fotografa(const QString &nome)
{
    QString arquivo = nome;
    arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(qEnvironmentVariable(kPastaTitulos)).filePath(arquivo + QStringLiteral(".png")));
}

// The title of a window looked at, and a picture of the screen with it.
void verificaTitulo(QWidget &w, const QString &nome)
{
    const std::optional<QString> cortado = capturatela::tituloCortado(w);
    fotografa(nome);
    EXPECT_FALSE(cortado) << nome.toStdString() << ": " << cortado.value_or(QString()).toStdString();
}

// Runs `abre`, which shows a modal window, and checks that window's title.
bool abreEVerifica(const QString &nome, const std::function<void()> &abre)
{
    return capturatela::comJanelaModal(abre, [&](QWidget &m) {
        capturatela::molduraFinal(m);
        verificaTitulo(m, nome);
    }, [](const QWidget &m) { return qobject_cast<const TFrmFundo *>(&m) != nullptr; });
}

class TitulosComJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kPastaTitulos))
            GTEST_SKIP() << "runs inside TitlesUnderAWindowManager, under xvfb-run";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        InstalaEstiloXP();
        // The buttons of the boxes in Portuguese, as the program's application loads them.
        ASSERT_TRUE(CarregaTraducoesQt(qApp));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("PRALM [2012]"));  // as the program names itself
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        DefineTelas(janela);
        janela.showMaximized();
        capturatela::esperaExposta(janela);
        InstalaApresentadorMensagensQt();
    }
    void TearDown() override { Messenger::defineApresentador({}); }

    AmbientePrincipal ambiente{true};
    TFrmPrincipalPRALM janela;
};

// The boxes of every kind, with the shortest texts they carry (the box is then as narrow as it
// gets), and the editor-path dialog, opened from its menu entry over the backdrop.
TEST_F(TitulosComJanelas, EveryBoxAndDialogShowsItsWholeTitle)
{
    struct Caixa {
        const char *nome;
        TipoMensagem tipo;
        unsigned botoes;
    };
    const Caixa caixas[] = {
        {"Informacao", TipoMensagem::Informacao, mbOK},
        {"Atencao", TipoMensagem::Advertencia, mbOK},
        {"Confirmacao", TipoMensagem::Pergunta, mbYesNo},
        {"Erro", TipoMensagem::Erro, mbOK},
        {"Simples", TipoMensagem::Simples, mbOK},
    };
    for (const Caixa &c : caixas) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(abreEVerifica(QStringLiteral("caixa_") + QLatin1String(c.nome),
                                  [&] { MensagemPergunta(QStringLiteral("Ok!"), c.tipo, c.botoes); }));
    }
    EXPECT_TRUE(abreEVerifica(QStringLiteral("caminho_do_editor"), [&] { janela.CaminhodoEditordeTextoBlocodeNotas1->trigger(); }));

    // The folder picker's box that asks for a new folder's name.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TfrmOpenDiretorio seletor(&janela);
    seletor.AbreEm(pasta.path());
    seletor.show();
    capturatela::esperaExposta(seletor);
    EXPECT_TRUE(abreEVerifica(QStringLiteral("nova_pasta"), [&] { seletor.btnNovaPasta->click(); }));
}

// The main window's title as the window manager shows it names the program once, with a screen
// open in the window or none. (With the generation screen open it once read "PRALM [2012] - [Gera
// Arquivo TXT] — PRALM [2012]".)
TEST_F(TitulosComJanelas, TheMainWindowsTitleNamesTheProgramOnce)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    // The title reaches the X server as the program's events are handled.
    auto mostrado = [&](const QString &esperado) {
        QDeadlineTimer prazo(20000);
        QString agora;
        do {
            capturatela::esperaEventos(50);
            agora = capturatela::detalhe::titulo(x11->connection(), xcb_window_t(janela.winId()));
        } while (agora != esperado && !prazo.hasExpired());
        return agora.toStdString();
    };
    EXPECT_EQ(mostrado(QStringLiteral("PRALM [2012]")), "PRALM [2012]");
    janela.AcGerar->trigger();
    QMdiSubWindow *filho = janela.AreaMdi->currentSubWindow();
    ASSERT_TRUE(filho);
    EXPECT_EQ(mostrado(QStringLiteral("PRALM [2012] - [Gera Arquivo TXT]")), "PRALM [2012] - [Gera Arquivo TXT]");
    fotografa(QStringLiteral("principal_com_a_geracao"));
    filho->close();
    EXPECT_EQ(mostrado(QStringLiteral("PRALM [2012]")), "PRALM [2012]");
}

// The progress line names each file as a run writes it: shown whole, or cut at its end with
// "…" on purpose, never cut anywhere by the edge of its box.
TEST_F(TitulosComJanelas, TheProgressLineOfARunIsWholeOrCutAtItsEnd)
{
    janela.AcGerar->trigger();
    QMdiSubWindow *filho = janela.AreaMdi->currentSubWindow();
    auto *g = filho ? qobject_cast<TfrmGeraArquivoTXT *>(filho->widget()) : nullptr;
    ASSERT_TRUE(g);
    capturatela::esperaEventos(400);
    QLabel *linha = g->Status;
    ASSERT_TRUE(linha->isVisible());
    QString maisLonga;
    QStringList malMostradas;
    for (const LayoutSIM &l : LayoutsSIM()) {
        const QString texto = l.Codigo() + QStringLiteral(" - ") + l.Descricao();
        if (texto.size() > maisLonga.size())
            maisLonga = texto;
        linha->setText(texto);
        linha->repaint();
        const auto *elidido = qobject_cast<const TRotuloElidido *>(linha);
        const QString desenhado = elidido ? elidido->TextoVisivel() : linha->text();
        const int cabe = linha->contentsRect().width() - 2 * linha->margin();
        const int largura = linha->fontMetrics().horizontalAdvance(desenhado);
        if (largura > cabe)
            malMostradas << QStringLiteral("\"%1\" cortada pela borda (%2 px em %3 px)").arg(texto).arg(largura).arg(cabe);
        else if (desenhado != texto && !(desenhado.endsWith(QChar(0x2026)) && texto.startsWith(desenhado.chopped(1))))
            malMostradas << QStringLiteral("\"%1\" mostrada como \"%2\"").arg(texto, desenhado);
    }
    EXPECT_TRUE(malMostradas.isEmpty()) << malMostradas.size() << " linhas mal mostradas, como " << malMostradas.mid(0, 3).join(QStringLiteral("; ")).toStdString();
    linha->setText(maisLonga);
    capturatela::esperaEventos(200);
    fotografa(QStringLiteral("linha_de_progresso"));
    filho->close();
}

TEST(TitulosSobGerenciador, TitlesUnderAWindowManager)
{
    if (qEnvironmentVariableIsSet(kPastaTitulos))
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    capturatela::rodaSobXvfb(kPastaTitulos, QStringLiteral("TitulosComJanelas.*"), {}, 3, {QStringLiteral("titulos"), true, true, 300000});
}

}  // namespace
