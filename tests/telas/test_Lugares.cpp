// Where the program's windows open, as a user sees them at 1366x768 under a window manager:
// every screen and lookup shown over the backdrop opens centred on the screen, frame included,
// in the same place each time it is opened, the whole window inside the screen; the revenue-unit
// screen has no close box. The test runs its own executable again under xvfb-run and the wrapper
// that starts the window manager, and asks the X server where each window and its frame are.
#include "test_Principal.h"

#include "CapturaTela.h"
#include "CodigosTce.h"
#include "Messenger.h"
#include "PrincipalPRALM.h"
#include "TelasPrograma.h"
#include "UCCorrente.h"
#include "URelacionaExtra.h"
#include "UFundo.h"
#include "UGerarArquivoTXT.h"
#include "UGestores.h"
#include "UUnidadeReceita.h"
#include "funcoes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <xcb/xcb.h>

#include <functional>
#include <map>

namespace {

const char *const kPastaLugares = "PRALM_LUGARES_TELAS";

QString texto(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Opens a modal window with `abre`, measures its frame, runs `dentro` on it (which may open more
// windows over it), then closes it as Esc does. Empty when no modal window came up.
std::optional<QRect> abreEMede(const std::function<void()> &abre, const std::function<void(QWidget &)> &dentro = {})
{
    std::optional<QRect> medida;
    capturatela::comJanelaModal(abre, [&](QWidget &m) {
        QPointer<QWidget> janela = &m;
        medida = capturatela::molduraFinal(m);
        if (dentro && janela)
            dentro(*janela);
    }, [](const QWidget &m) { return qobject_cast<const TFrmFundo *>(&m) != nullptr; });
    return medida;
}

class LugarDasJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kPastaLugares))
            GTEST_SKIP() << "runs inside EachWindowInOnePlaceWholeOnTheScreen, under xvfb-run";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        DefineTelas(janela);
        janela.showMaximized();
        capturatela::esperaExposta(janela);
        area = janela.screen()->availableGeometry();
    }

    // Where the window must stand: the whole frame inside the screen's work area, centred in it.
    void verificaLugar(const QString &nome, const QRect &moldura)
    {
        EXPECT_TRUE(area.contains(moldura)) << nome.toStdString() << ": " << texto(moldura).toStdString() << " fora de "
                                            << texto(area).toStdString();
        const int esquerda = moldura.left() - area.left(), direita = area.right() - moldura.right();
        const int acima = moldura.top() - area.top(), abaixo = area.bottom() - moldura.bottom();
        EXPECT_LE(std::abs(esquerda - direita), 2) << nome.toStdString() << ": não centrada, " << texto(moldura).toStdString();
        EXPECT_LE(std::abs(acima - abaixo), 2) << nome.toStdString() << ": não centrada, " << texto(moldura).toStdString();
    }

    // Opened twice: in the same place both times, and that place is the right one.
    void verificaDuasVezes(const QString &nome, const std::function<void()> &abre, const std::function<void(QWidget &)> &dentro = {})
    {
        const std::optional<QRect> primeira = abreEMede(abre, dentro);
        const std::optional<QRect> segunda = abreEMede(abre, [&](QWidget &w) {
            // The picture of the screen with the window where it opened, to be looked at.
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(qEnvironmentVariable(kPastaLugares)).filePath(QString(nome).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")) + QStringLiteral(".png")));
            if (dentro)
                dentro(w);
        });
        ASSERT_TRUE(primeira && segunda) << nome.toStdString() << ": não abriu";
        EXPECT_EQ(texto(*primeira).toStdString(), texto(*segunda).toStdString()) << nome.toStdString() << ": mudou de lugar";
        verificaLugar(nome, *segunda);
    }

    AmbientePrincipal ambiente{true};
    MessengerRoteiro caixas;
    TFrmPrincipalPRALM janela;
    QRect area;
};

TEST_F(LugarDasJanelas, EveryScreenOverTheBackdropOpensCentredInOnePlace)
{
    for (QAction *acao : {janela.AcCadDadosOrgaos, janela.AcCadGestores, janela.AcCadResponsavel, janela.AcCadDiarias,
                          janela.AcRelExtra, janela.AcRelConta, janela.AcRelUnidOrcRec, janela.AcRelFolha, janela.AcRelOrgaos,
                          janela.AcRelUnidGestora, janela.AcRelUnidOrc, janela.ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1,
                          janela.ImportaoArquivosdaFolhadePagto1, janela.CompararArquivoExternodaFolhadePagamento1}) {
        ASSERT_TRUE(acao->isEnabled()) << acao->objectName().toStdString();
        verificaDuasVezes(acao->objectName(), [acao] { acao->trigger(); });
    }
}

TEST_F(LugarDasJanelas, TheFixedLookupsOpenCentredEveryTime)
{
    // The managing-unit lookup, from the bank-account screen (F2 on its grid) and from the
    // managers register.
    abreEMede([&] { janela.AcRelConta->trigger(); }, [&](QWidget &tela) {
        auto *contas = qobject_cast<TFRMCCorrente *>(&tela);
        ASSERT_TRUE(contas);
        verificaDuasVezes(QStringLiteral("TFrmPesquisaUnidade (contas)"), [contas] {
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(contas->DBGrid1, &f2);
        });
    });
    abreEMede([&] { janela.AcCadGestores->trigger(); }, [&](QWidget &tela) {
        auto *gestores = qobject_cast<TfrmGestores *>(&tela);
        ASSERT_TRUE(gestores);
        gestores->BitInserir->click();
        verificaDuasVezes(QStringLiteral("TFrmPesquisaUnidade (gestores)"), [gestores] { gestores->BtnUnidade->click(); });
        gestores->BitCancelar->click();
    });
    // The budget-unit lookup of the revenue unit.
    abreEMede([&] { janela.AcRelUnidOrcRec->trigger(); }, [&](QWidget &tela) {
        auto *receita = qobject_cast<TFrmUnidadeReceita *>(&tela);
        ASSERT_TRUE(receita);
        receita->BitAlterar->click();
        verificaDuasVezes(QStringLiteral("TFrmPesquisaUnidadeOrcamentaria"), [receita] { receita->BtnUnidade->click(); });
        receita->BitCancelar->click();
    });
    // The entity lookup of the generation screen.
    janela.AcGerar->trigger();
    auto *geracao = qobject_cast<TfrmGeraArquivoTXT *>(janela.AreaMdi->currentSubWindow()->widget());
    ASSERT_TRUE(geracao);
    capturatela::esperaEventos(300);
    verificaDuasVezes(QStringLiteral("TFrmPesquisaEmpresa"), [geracao] { geracao->BtnEntidade->click(); });
    janela.AreaMdi->closeAllSubWindows();
}

// The revenue-unit screen is closed by its own buttons only: the window manager is asked for no
// close box (the Motif hints that every manager reads leave the close function out), and a close
// asked by the manager all the same (openbox keeps the box) is refused.
TEST_F(LugarDasJanelas, TheRevenueUnitScreenHasNoCloseBox)
{
    bool visto = false;
    abreEMede([&] { janela.AcRelUnidOrcRec->trigger(); }, [&](QWidget &tela) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_TRUE(x11);
        xcb_connection_t *c = x11->connection();
        const auto id = xcb_window_t(tela.windowHandle()->winId());
        const xcb_atom_t motif = capturatela::detalhe::atomo(c, "_MOTIF_WM_HINTS");
        // flags, functions, decorations: the functions are given (flag 1) and leave out "all"
        // (1) and "close" (32).
        const std::vector<uint32_t> dicas = capturatela::detalhe::propriedade(c, id, "_MOTIF_WM_HINTS", motif);
        ASSERT_GE(dicas.size(), 3u);
        EXPECT_TRUE(dicas[0] & 1u) << "no functions given: the manager offers all of them";
        EXPECT_EQ(dicas[1] & (1u | 32u), 0u) << "the close function is offered";
        capturatela::fechaPelaCaixa(c, id);
        capturatela::esperaEventos(500);
        EXPECT_TRUE(tela.isVisible()) << "closed by the window manager's close box";
        visto = true;
    });
    EXPECT_TRUE(visto);
}

// A court code typed into a grid and saved shows whole right after the save, as it does when the
// screen is opened again: the grid has room for it (the unit-code and extra-budget grids).
TEST_F(LugarDasJanelas, ACodeTypedAndSavedShowsWholeInItsCell)
{
    struct Caso {
        QAction *acao;
        const char *campo;
        const char *codigo;
    };
    const Caso casos[] = {
        {janela.AcRelUnidGestora, "CODTCE", "12345678901234567890"},
        {janela.AcRelExtra, "BALCO_TCE", "99887766554433221100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        // The width the code's cell needs, and the one it has, once the screen shows the code.
        auto medida = [&](TGradePesquisa &grade) {
            const int coluna = grade.Modelo()->ColunaDoCampo(QString::fromLatin1(c.campo));
            const int margem = 2 * (grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1) + 2;
            return std::pair(grade.fontMetrics().horizontalAdvance(QString::fromLatin1(c.codigo)) + margem, grade.columnWidth(coluna));
        };
        auto gradeDe = [](QWidget &tela) -> TGradePesquisa * {
            if (auto *codigos = qobject_cast<TFCodigosTce *>(&tela))
                return codigos->DBGrid1;
            if (auto *extra = qobject_cast<TFrmRelacionaExtra *>(&tela))
                return extra->Grade;
            return nullptr;
        };
        abreEMede([&] { c.acao->trigger(); }, [&](QWidget &tela) {
            TGradePesquisa *grade = gradeDe(tela);
            ASSERT_TRUE(grade);
            const QModelIndex celula = grade->Modelo()->index(0, grade->Modelo()->ColunaDoCampo(QString::fromLatin1(c.campo)));
            ASSERT_TRUE(celula.isValid());
            // Typed as the user types it: the cell edited, the code written, Enter.
            grade->setFocus();
            grade->setCurrentIndex(celula);
            grade->edit(celula);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(editor) << "no editor on the cell";
            editor->setText(QString::fromLatin1(c.codigo));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(editor, &enter);
            capturatela::esperaEventos(100);
            if (auto *codigos = qobject_cast<TFCodigosTce *>(&tela))
                codigos->BitOk->click();
            else
                qobject_cast<TFrmRelacionaExtra *>(&tela)->BtnGravar->click();
            capturatela::esperaEventos(300);
            EXPECT_EQ(grade->Modelo()->index(0, celula.column()).data().toString().trimmed(), QString::fromLatin1(c.codigo));
            const auto [precisa, tem] = medida(*grade);
            EXPECT_GE(tem, precisa) << "the code is cut right after the save";
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(qEnvironmentVariable(kPastaLugares)).filePath(QStringLiteral("salvo_") + QString::fromLatin1(c.campo) + QStringLiteral(".png")));
        });
        // Opened again, the code shows whole: the grid has room for it.
        abreEMede([&] { c.acao->trigger(); }, [&](QWidget &tela) {
            TGradePesquisa *grade = gradeDe(tela);
            ASSERT_TRUE(grade);
            const auto [precisa, tem] = medida(*grade);
            EXPECT_GE(tem, precisa) << "no room for the code in the grid";
        });
    }
}

TEST(LugarDasJanelasSobGerenciador, EachWindowInOnePlaceWholeOnTheScreen)
{
    if (qEnvironmentVariableIsSet(kPastaLugares))
        GTEST_SKIP() << "this is the run under xvfb-run";
    if (!capturatela::temXvfb() || !capturatela::temGerenciador())
        GTEST_SKIP() << "xvfb-run or openbox is not installed";
    capturatela::rodaSobXvfb(kPastaLugares, QStringLiteral("LugarDasJanelas.*"), {}, 4, {QStringLiteral("lugares"), true, true, 300000});
}

}  // namespace
