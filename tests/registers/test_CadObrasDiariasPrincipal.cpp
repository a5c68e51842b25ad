// The works and daily-allowance registers as the accountant reaches them: from the launcher
// and the menu of the main window, over the backdrop, on the demo municipality's database.
#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "KelvroDBGrid.h"
#include "Messenger.h"
#include "PrincipalPRALM.h"
#include "TestDatabase.h"
#include "UCadDiarias.h"
#include "UCadObras.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// The rows of the register's list once it shows; -1 when no such register showed.
int LinhasDaTelaAberta(const std::function<void()> &abre)
{
    // abre() can stay inside a modal event loop while the register is open, so a timer polls every
    // 20 ms from inside that loop; it reads the list's row count and then rejects the screen so
    // abre() can return.
    int linhas = -1;
    QTimer vigia;
    int voltas = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *tela = qobject_cast<TfrmCadastro *>(w);
            if (tela && tela->isVisible()) {
                vigia.stop();
                linhas = tela->SIPDBGrid1->model()->rowCount();
                tela->reject();
                return;
            }
        }
        // After 200 rounds, about four seconds at 20 ms, polling stops and whatever modal dialog
        // is active is rejected so the test does not hang; linhas then stays -1.
        if (++voltas > 200) {
            vigia.stop();
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    vigia.start(20);
    abre();
    return linhas;
}

TEST(CadObrasDiariasPrincipal, TheLauncherAndTheMenuOpenBothRegistersWithTheDemoData)
{
    // The year 2026 is used for both the test database and the demo data it is filled with.
    TestDatabase base(2026);
    demo::GeraBaseDemo(base.conexao(), 2026, 1);
    // The expected row counts are read from the database itself, so they follow whatever the demo
    // generator wrote. A daily allowance is counted only when it joins a VIEWLIQ row and a DESPES
    // row.
    const int obras = [&] {
        fb::Statement st(base.conexao(), QStringLiteral("SELECT COUNT(*) FROM PRALM_OBRA"));
        st.execute();
        st.next();
        return st.value(0).toInt();
    }();
    const int diarias = [&] {
        fb::Statement st(base.conexao(), QStringLiteral("SELECT COUNT(*) FROM PRALM_DIARIA T JOIN VIEWLIQ V ON V.PKEMP = T.PKEMP "
                                                        "AND V.NUMSUB = T.NUMSUB JOIN DESPES S ON S.PKEMP = T.PKEMP"));
        st.execute();
        st.next();
        return st.value(0).toInt();
    }();
    base.conexao().close();
    ASSERT_GT(obras, 0);
    ASSERT_GT(diarias, 0);
    // The main window reads its local settings from the executable directory, here a temporary
    // folder that holds the year and the database folder; it is reset at the end so later tests do
    // not read it.
    QTemporaryDir exe;
    EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
    DefineDiretorioExe(exe.path());
    MessengerRoteiro caixas;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        janela.FormShow();
        // The daily-allowance item is found by its text in the first menu of the menu bar.
        QAction *menuDiarias = nullptr;
        for (QAction *a : janela.MainMenu1->actions().front()->menu()->actions())
            if (a->text() == QStringLiteral("Diárias (DA.OUT - 805)"))
                menuDiarias = a;
        ASSERT_NE(menuDiarias, nullptr);
        EXPECT_FALSE(janela.AcCadObras->isEnabled());
        EXPECT_FALSE(menuDiarias->isEnabled());  // nothing to open yet

        // Each action is disabled until DefineTela gives it a screen factory; defining
        // AcCadDiarias also enables the menu item found above.
        janela.DefineTela(janela.AcCadObras, [] { return new TFrmCadObras; });
        janela.DefineTela(janela.ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1, [] { return new TFrmCadObras; });
        janela.DefineTela(janela.AcCadDiarias, [] { return new TFrmCadDiarias; });
        EXPECT_TRUE(menuDiarias->isEnabled());

        const struct {
            QAction *acao;
            int linhas;
        } casos[] = {
            {janela.AcCadObras, obras},
            {janela.ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1, obras},
            {janela.AcCadDiarias, diarias},
            {menuDiarias, diarias},
        };
        // Both entry points of each register must show the same number of rows the database holds.
        for (const auto &c : casos) {
            SCOPED_TRACE(c.acao->text().toStdString());
            EXPECT_EQ(LinhasDaTelaAberta([&] { c.acao->trigger(); }), c.linhas);
        }
        dm->Conexao.close();
    }
    DefineDiretorioExe(QString());
    // No message box may have been shown at any point while the screens opened.
    EXPECT_TRUE(caixas.mostradas().empty());
}

}  // namespace
