// The main window on the demo municipality: launch check, status panels, launcher, the
// screens it opens, "Sair" and the duplicate-supplier tool. No box waits: the messenger is
// scripted, and the screens opened here close themselves once shown.
#include "PrincipalPRALM.h"

#include "Abort.h"
#include "Messenger.h"
#include "SqlQuery.h"
#include "UCaminhoNotas.h"
#include "UFundo.h"
#include "funcoes.h"
#include "test_Principal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {

// A screen of the backdrop that accepts as soon as it shows.
class TelaFundo : public QDialog {
public:
    // Set in showEvent so a test can learn, after the dialog is gone, that it really reached the
    // screen.
    bool mostrada = false;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        mostrada = true;
        // Queued with a zero-delay timer, so the accept runs from the event loop that is showing
        // the dialog and ends its modal run without any user.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// An MDI child that may refuse to close (as a screen does while it works).
class TelaFilha : public QWidget {
public:
    // When true, closeEvent ignores the close and the child stays in the MDI area.
    bool recusaFechar = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (recusaFechar)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
};

// Frees the closed MDI children and drops the queued end of the program that a refused
// launch or a "Sair" left behind: run outside an event loop it would make the next modal
// loop of the tests return at once.
void EsvaziaEventos()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only MetaCall events posted to the application object are removed; those posted to other
    // objects stay queued.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

// One demo environment serves the suite. Each test gets a new main window carrying the arguments
// of a proper launch: "ok" and then the user DEMO.
class JanelaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ambiente = new AmbientePrincipal(true); }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
    void SetUp() override
    {
        // Set again for each test because the JanelaAno tests build their own AmbientePrincipal,
        // whose destructor clears the executable's folder.
        DefineDiretorioExe(ambiente->exe.path());
        Aplicacao::limpaSolicitacao();
        janela = std::make_unique<TFrmPrincipalPRALM>();
        janela->Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    }
    void TearDown() override
    {
        // The window goes first, so the children it deletes and the end it may have queued are
        // flushed by EsvaziaEventos before the next test.
        janela.reset();
        EsvaziaEventos();
        Aplicacao::limpaSolicitacao();
    }

    static AmbientePrincipal *ambiente;
    // Records every message box the window asks for, read back through mostradas() and reset with
    // limpa().
    MessengerRoteiro caixas;
    std::unique_ptr<TFrmPrincipalPRALM> janela;
};

AmbientePrincipal *JanelaTest::ambiente = nullptr;

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

TEST_F(JanelaTest, TheLaunchCheckWantsExactlyOkAndThePanelsAreFilledAnyway)
{
    struct Caso {
        QStringList argumentos;
        bool recusado;
        const char *painelUsuario;
    };
    // Only an exact lowercase "ok" as the first argument passes. The second argument fills the
    // user panel whether or not the launch is refused, and with none the panel reads "Usuário: ".
    const Caso casos[] = {
        {{}, true, "Usuário: "},
        {{"OK", "DEMO"}, true, "Usuário: DEMO"},
        {{"Ok", "DEMO"}, true, "Usuário: DEMO"},
        {{"ok"}, false, "Usuário: "},
        {{"ok", "DEMO"}, false, "Usuário: DEMO"},
    };
    for (const Caso &c : casos) {
        const QString rotulo = c.argumentos.join(QLatin1Char(' '));
        // A new window for each case, so each case runs its own launch check instead of one
        // already done.
        janela = std::make_unique<TFrmPrincipalPRALM>();
        janela->Argumentos = c.argumentos;
        caixas.limpa();
        Aplicacao::limpaSolicitacao();

        // A refused launch does not throw here: it asks for the end through Aplicacao, shows one
        // error box, and still fills the panels checked below.
        janela->FormShow();

        EXPECT_EQ(Aplicacao::terminoSolicitado(), c.recusado) << rotulo.toStdString();
        if (c.recusado) {
            ASSERT_EQ(caixas.mostradas().size(), 1u) << rotulo.toStdString();
            const PedidoMensagem &m = caixas.mostradas().front();
            EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(m.texto, QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"));
            EXPECT_EQ(m.tipo, TipoMensagem::Erro);
            // A refused launch ends with a nonzero code, unlike the code 0 of "Sair" further down.
            EXPECT_NE(Aplicacao::codigoTermino(), 0);
        } else {
            EXPECT_TRUE(caixas.mostradas().empty()) << rotulo.toStdString();
        }
        // Panel 0 is the year written to Kelvro.ini by AmbientePrincipal, 2026 by default.
        EXPECT_EQ(janela->Painel(0), QStringLiteral("2026")) << rotulo.toStdString();
        EXPECT_EQ(janela->Painel(1), QStringLiteral("Município de ") + demo::NomeMunicipio()) << rotulo.toStdString();
        EXPECT_EQ(janela->Painel(2), QStringLiteral("Versão : ") + VersaoExe()) << rotulo.toStdString();
        EXPECT_EQ(janela->Painel(3), QString::fromUtf8(c.painelUsuario)) << rotulo.toStdString();
        EXPECT_EQ(janela->LabANO1->text(), QStringLiteral("- 2026 ")) << rotulo.toStdString();
        EXPECT_EQ(janela->LabANO2->text(), QStringLiteral("- 2026 ")) << rotulo.toStdString();
        EsvaziaEventos();
    }
}

TEST_F(JanelaTest, ShowingTheWindowRunsFormShowOnceAndClosesEveryGroup)
{
    for (TGrupoLancador *g : {janela->GrupoGerar, janela->GrupoCadastros, janela->GrupoRelacionamentos})
        EXPECT_TRUE(g->Aberto());
    // show runs FormShow through the show event and collapses every group, including Utilitários,
    // which is not checked before.
    janela->show();
    EXPECT_EQ(janela->Painel(3), QStringLiteral("Usuário: DEMO"));
    for (TGrupoLancador *g : {janela->GrupoGerar, janela->GrupoCadastros, janela->GrupoRelacionamentos, janela->GrupoUtilitarios})
        EXPECT_FALSE(g->Aberto()) << g->Titulo->text().toStdString();

    janela->GrupoCadastros->Abre();
    janela->Argumentos.clear();
    janela->hide();
    janela->show();  // shown again: no second launch check, the group stays open
    EXPECT_TRUE(caixas.mostradas().empty());
    EXPECT_TRUE(janela->GrupoCadastros->Aberto());
}

TEST_F(JanelaTest, TheUpdateFileBesideTheProgramPutsItsDateAndTheVersionInTheCaption)
{
    // A file named pralm8.EXE in the executable's folder is read as the update: its modification
    // time, here 2026-03-07 14:05:09, appears in the caption as "07/03/2026 14:05:09".
    const QString arquivo = QDir(ambiente->exe.path()).filePath(QStringLiteral("pralm8.EXE"));
    QFile atualizacao(arquivo);
    ASSERT_TRUE(atualizacao.open(QIODevice::WriteOnly));
    atualizacao.setFileTime(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), QFileDevice::FileModificationTime);
    atualizacao.close();

    janela->FormShow();
    EXPECT_EQ(janela->windowTitle(),
              QStringLiteral("KELVRO 8.0 - MODULO PRALM - Atualizado dia 07/03/2026 14:05:09   Versão : ") + VersaoExe());

    QFile::remove(arquivo);
    // Without the file, a new window falls back to the plain caption "PRALM [2012]".
    janela = std::make_unique<TFrmPrincipalPRALM>();
    janela->Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    janela->FormShow();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("PRALM [2012]"));
}

TEST(JanelaAno, TheYearShownIsTheDatabasesOwnAndPanelZeroTheConfiguredOne)
{
    // This test has its own environment, so the year change below stays out of the suite's shared
    // database.
    AmbientePrincipal ambiente(true);
    {
        auto conexao = ambiente.base.novaConexao();
        // CADCLI.MEXER holds the year the window shows. Setting it to 2027 separates that year
        // from the 2026 configured in Kelvro.ini, which panel 0 keeps.
        conexao->executeImmediate(QStringLiteral("UPDATE CADCLI SET MEXER = 2027"));
    }
    MessengerRoteiro caixas;
    TFrmPrincipalPRALM janela;
    janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
    janela.FormShow();
    EXPECT_EQ(AnoExercicio, QStringLiteral("2027"));
    EXPECT_EQ(janela.LabANO1->text(), QStringLiteral("- 2027 "));
    EXPECT_EQ(janela.Painel(0), QStringLiteral("2026"));
}

TEST(JanelaAno, AMissingDatabaseEndsTheProgramBeforeAnyUseOfIt)
{
    AmbientePrincipal ambiente(false);
    QTemporaryDir vazio;
    // Kelvro.ini now points at an empty folder for year 2031, so no database file can be found
    // there.
    ambiente.EscreveKelvro(QStringLiteral("2031"), vazio.path());
    MessengerRoteiro caixas;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        // FormShow aborts with EAbort after asking for the end. The connection is left closed and
        // the query inactive, yet the user panel is filled.
        EXPECT_THROW(janela.FormShow(), EAbort);
        EXPECT_TRUE(Aplicacao::terminoSolicitado());
        EXPECT_FALSE(dm->Conexao.connected());
        EXPECT_FALSE(janela.Qr->Active());
        EXPECT_EQ(janela.Painel(3), QStringLiteral("Usuário: DEMO"));
    }
    // The single box is checked after the window is destroyed; its text starts with the
    // missing-database message.
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_TRUE(caixas.mostradas().front().texto.startsWith(
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")));
    EsvaziaEventos();
}

TEST_F(JanelaTest, TheWindowOwnsTheConnectionModule)
{
    // The constructor sets the global FrmPrincipalPRALM and the module dm, and the destructor
    // clears both.
    EXPECT_EQ(FrmPrincipalPRALM, janela.get());
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(janela->Qr, nullptr);
    EXPECT_FALSE(dm->Conexao.connected());  // it connects when first used
    janela.reset();
    EXPECT_EQ(dm, nullptr);
    EXPECT_EQ(FrmPrincipalPRALM, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Launcher and actions
// ---------------------------------------------------------------------------------------------

TEST_F(JanelaTest, TheLauncherGroupsHoldTheirButtonsAndOnlyScreensAtHandAreEnabled)
{
    struct Grupo {
        TGrupoLancador *grupo;
        const char *titulo;
        QStringList legendas;
    };
    const Grupo grupos[] = {
        {janela->GrupoGerar, "Gerar Arquivos", {"Gerar Arquivos"}},
        {janela->GrupoCadastros,
         "Cadastros",
         {"Dados dos Orgãos", "Gestores e Ordenadores", "Responsável pelo Envio", "Obras", "Diárias", "RPPS"}},
        {janela->GrupoRelacionamentos,
         "Relacionamentos",
         {"Extra Orçamentária", "Fonte de Recurso", "Conta Bancária", "Unid. Orç. p/ Receitas", "Folha de Pagamento",
          "Orgãos", "Unidade Gestora", "Unidade Orçamentária"}},
        {janela->GrupoUtilitarios, "Utilitários", {"Editor de arquivos"}},
    };
    for (const Grupo &g : grupos) {
        EXPECT_EQ(g.grupo->Titulo->text(), QString::fromUtf8(g.titulo));
        QStringList legendas;
        for (QToolButton *b : g.grupo->Botoes()) {
            legendas << b->text();
            // Until their screens are given, only the editor path can run.
            EXPECT_EQ(b->isEnabled(), b->text() == QStringLiteral("Editor de arquivos")) << b->text().toStdString();
            // Every launcher button carries tag 99, the same tag that keeps an edit out of the
            // focus colouring tested below.
            EXPECT_EQ(b->property("tag").toInt(), 99);
        }
        EXPECT_EQ(legendas, g.legendas) << g.titulo;
    }

    // Finds a launcher button by its caption among all tool buttons of the group bar, or returns
    // null when none matches.
    auto botao = [this](const QString &legenda) {
        for (QToolButton *b : janela->RzGroupBar1->findChildren<QToolButton *>()) {
            if (b->text() == legenda)
                return b;
        }
        return static_cast<QToolButton *>(nullptr);
    };
    // Giving an action a screen factory enables it, and also enables its launcher button when it
    // has one.
    janela->DefineTela(janela->AcCadGestores, [] { return new TelaFundo; });
    janela->DefineTela(janela->AcRelFonteRecurso, [] { return new TelaFundo; });
    EXPECT_TRUE(botao(QStringLiteral("Gestores e Ordenadores"))->isEnabled());
    EXPECT_TRUE(janela->AcRelFonteRecurso->isEnabled());
    EXPECT_FALSE(botao(QStringLiteral("Fonte de Recurso"))->isEnabled());  // the bar never runs it

    // Screens go only where their kind of opening fits; an action stays disabled without one.
    EXPECT_THROW(janela->DefineTela(janela->AcUtilEditor, [] { return new TelaFundo; }), std::invalid_argument);
    EXPECT_THROW(janela->DefineTela(janela->AcGerar, [] { return new TelaFundo; }), std::invalid_argument);
    // AcCadGestores takes screens over the backdrop, so an MDI factory for it is rejected.
    EXPECT_THROW(janela->DefineTelaMdi(janela->AcCadGestores, [] { return new QWidget; }), std::invalid_argument);
    EXPECT_FALSE(janela->AcCadObras->isEnabled());
    EXPECT_FALSE(janela->AcGerar->isEnabled());
}

TEST_F(JanelaTest, WhileTheWindowLivesTheFocusedEditOfAnyScreenTurnsMoneyGreen)
{
    // The colour expected on the focused edit: RGB 192, 220, 192.
    const QColor moneyGreen(0xC0, 0xDC, 0xC0);
    QDialog tela;
    auto *edit = new QLineEdit(&tela);
    auto *marcado = new QLineEdit(&tela);
    // An edit tagged 99 is left out of the colouring.
    marcado->setProperty("tag", 99);
    tela.show();
    // The dialog is made the active window so that setFocus moves the focus at once, which the
    // colouring reacts to.
    QApplication::setActiveWindow(&tela);
    edit->setFocus();
    EXPECT_EQ(edit->palette().color(QPalette::Base), moneyGreen);
    marcado->setFocus();
    EXPECT_NE(marcado->palette().color(QPalette::Base), moneyGreen);
    // The first edit loses the green as soon as the focus leaves it.
    EXPECT_NE(edit->palette().color(QPalette::Base), moneyGreen);
    edit->setFocus();
    janela.reset();  // the colouring goes with the window and gives the edit its colour back
    EXPECT_NE(edit->palette().color(QPalette::Base), moneyGreen);
}

TEST_F(JanelaTest, AScreenOverTheBackdropIsShownAndFreedWhenItCloses)
{
    // QPointer turns null when the screen is deleted, which shows it was freed after it closed.
    QPointer<TelaFundo> criada;
    bool mostrada = false;
    janela->DefineTela(janela->ImportaoArquivosdaFolhadePagto1, [&] {
        criada = new TelaFundo;
        // mostrada is read at accept time, while the dialog still exists.
        QObject::connect(criada.data(), &QDialog::accepted, [&] { mostrada = criada->mostrada; });
        return criada.data();
    });
    ASSERT_TRUE(janela->ImportaoArquivosdaFolhadePagto1->isEnabled());
    janela->ImportaoArquivosdaFolhadePagto1->trigger();
    EXPECT_TRUE(mostrada);
    // By the time trigger returns, the screen has already been deleted.
    EXPECT_TRUE(criada.isNull());
}

TEST_F(JanelaTest, TheEditorPathOpensPlainFromTheLauncherAndOverTheBackdropFromTheMenu)
{
    // Counts the editor screens still alive as top-level widgets; after each case none should
    // remain.
    auto abertas = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<TfrmCaminhoNotas *>(w) ? 1 : 0;
        return n;
    };
    struct Caso {
        QAction *acao;
        bool sobreFundo;
    };
    const Caso casos[] = {
        {janela->AcUtilEditor, false},
        {janela->CaminhodoEditordeTextoBlocodeNotas1, true},
    };
    for (const Caso &c : casos) {
        bool vista = false;
        bool fundo = false;
        // Closes the dialog from inside its own modal loop once it is up.
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *tela = qobject_cast<TfrmCaminhoNotas *>(w);
                if (tela && tela->isVisible()) {
                    vista = true;
                    // FrmFundo is non-null only while the backdrop is up. The launcher button
                    // opens the editor without it, and the menu item opens the editor over it.
                    fundo = FrmFundo != nullptr;
                    tela->close();
                }
            }
        });
        vigia.start();
        ASSERT_TRUE(c.acao->isEnabled());
        c.acao->trigger();
        // The timer stops and the events are flushed before counting, so the closed editor is
        // deleted and no longer counted.
        vigia.stop();
        EsvaziaEventos();
        EXPECT_TRUE(vista) << c.acao->objectName().toStdString();
        EXPECT_EQ(fundo, c.sobreFundo) << c.acao->objectName().toStdString();
        EXPECT_EQ(abertas(), 0) << c.acao->objectName().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// MDI children and "Sair"
// ---------------------------------------------------------------------------------------------

class FilhosTest : public JanelaTest {
protected:
    // Both MDI actions get factories that record each child they create in criadas. The window is
    // then shown so that its MDI area is live.
    void SetUp() override
    {
        JanelaTest::SetUp();
        janela->DefineTelaMdi(janela->AcGerar, [this] { return guarda(QStringLiteral("Gerar")); });
        janela->DefineTelaMdi(janela->AcCadRPPS, [this] { return guarda(QStringLiteral("RPPS")); });
        janela->show();
    }
    QWidget *guarda(const QString &nome)
    {
        auto *tela = new TelaFilha;
        tela->setObjectName(nome);
        // Each entry turns null once its child is deleted, which the tests read as "closed".
        criadas.push_back(tela);
        return tela;
    }
    QList<QMdiSubWindow *> Filhos() const { return janela->AreaMdi->subWindowList(); }

    std::vector<QPointer<TelaFilha>> criadas;
};

TEST_F(FilhosTest, GerarClosesTheOpenChildAndOpensAFreshMaximisedScreenEachTime)
{
    janela->AcCadRPPS->trigger();
    janela->AcGerar->trigger();
    EsvaziaEventos();
    ASSERT_EQ(criadas.size(), 2u);
    EXPECT_TRUE(criadas[0].isNull());  // the launcher went first
    ASSERT_EQ(Filhos().size(), 1);
    EXPECT_EQ(Filhos().front()->widget(), criadas[1].data());
    // The new child opens maximised inside the MDI area.
    EXPECT_TRUE(Filhos().front()->isMaximized());

    janela->AcGerar->trigger();
    EsvaziaEventos();
    ASSERT_EQ(criadas.size(), 3u);
    EXPECT_TRUE(criadas[1].isNull());
    ASSERT_EQ(Filhos().size(), 1);
    EXPECT_EQ(Filhos().front()->widget(), criadas[2].data());
    EXPECT_TRUE(janela->updatesEnabled());
}

TEST_F(FilhosTest, SairClosesTheChildFirstAndEndsTheProgramWhenNoneIsLeft)
{
    janela->AcGerar->trigger();
    ASSERT_EQ(Filhos().size(), 1);

    // The first "Sair" only closes the open child. A second one, with no child left, asks for the
    // program's end with code 0.
    janela->SpeedButton1Click();
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_TRUE(Filhos().isEmpty());
    EXPECT_FALSE(Aplicacao::terminoSolicitado());

    janela->SpeedButton1Click();
    EXPECT_TRUE(Aplicacao::terminoSolicitado());
    EXPECT_EQ(Aplicacao::codigoTermino(), 0);
}

TEST_F(FilhosTest, SairLeavesAChildThatRefusesToClose)
{
    janela->AcGerar->trigger();
    ASSERT_EQ(criadas.size(), 1u);
    // The child now ignores closes, so "Sair" must leave both it and the program running.
    criadas[0]->recusaFechar = true;
    janela->SpeedButton1Click();
    EsvaziaEventos();
    EXPECT_EQ(Filhos().size(), 1);
    EXPECT_FALSE(Aplicacao::terminoSolicitado());
    // A child closed all the same is the fault looked for: it is told, and not touched again.
    ASSERT_FALSE(criadas[0].isNull()) << "Sair fechou a tela que recusou fechar";
    // Reset so that TearDown can close and delete the child.
    criadas[0]->recusaFechar = false;
}

TEST_F(FilhosTest, ChildrenGoBeforeTheConnectionModule)
{
    janela->AcGerar->trigger();
    QPointer<TelaFilha> filha = criadas[0];
    bool tinhaModulo = false;
    // Records whether dm still exists when the child dies; true means the children are destroyed
    // before the connection module.
    QObject::connect(filha.data(), &QObject::destroyed, [&] { tinhaModulo = dm != nullptr; });
    janela.reset();
    EXPECT_TRUE(filha.isNull());
    EXPECT_TRUE(tinhaModulo);
}

// ---------------------------------------------------------------------------------------------
// Duplicate-supplier tool
// ---------------------------------------------------------------------------------------------

TEST_F(JanelaTest, TheDuplicateSupplierToolRunsWhenPresentAndIsReportedOtherwise)
{
    const QString ferramenta = QDir(ambiente->exe.path()).filePath(QStringLiteral("Trevalo.exe"));
    struct Caso {
        const char *nome;
        enum { Nenhum, Texto, Programa } arquivo;
        const char *trechoMensagem;  // null: no box
    };
    // Three cases: no tool at all, a file that cannot run, and a real program copied from the
    // system's "true" utility.
    const Caso casos[] = {
        {"absent", Caso::Nenhum, "Trevalo.exe"},
        {"cannot start", Caso::Texto, "Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !"},
        {"starts", Caso::Programa, nullptr},
    };
    for (const Caso &c : casos) {
        // Removed at the start of each case, so the previous case's file never carries over.
        QFile::remove(ferramenta);
        if (c.arquivo == Caso::Programa) {
            // Needs a "true" executable on PATH; the ASSERT stops the test when it is missing.
            ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), ferramenta));
        } else if (c.arquivo == Caso::Texto) {
            QFile f(ferramenta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("não é um programa");
        }
        caixas.limpa();
        janela->AcertaCadastrosDuplicadorFornecedores1->trigger();
        // A tool that starts shows no box, so the remaining checks are skipped for that case.
        if (!c.trechoMensagem) {
            EXPECT_TRUE(caixas.mostradas().empty()) << c.nome;
            continue;
        }
        ASSERT_EQ(caixas.mostradas().size(), 1u) << c.nome;
        const PedidoMensagem &m = caixas.mostradas().front();
        EXPECT_EQ(m.titulo, QStringLiteral("Atenção")) << c.nome;
        // These boxes are informational, unlike the error box of a refused launch.
        EXPECT_EQ(m.tipo, TipoMensagem::Informacao) << c.nome;
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(c.trechoMensagem))) << c.nome << ": " << m.texto.toStdString();
    }
}

}  // namespace
