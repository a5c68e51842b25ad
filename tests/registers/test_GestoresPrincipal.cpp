// The managers register as the accountant reaches it: from the main window's action, over the
// backdrop, on the demo municipality's database.
#include "ApoioRegistros.h"
#include "PrincipalPRALM.h"
#include "TestDatabase.h"
#include "UGestores.h"
#include "uDM_Gestores.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace {

TEST(GestoresPrincipal, OpensFromTheMainWindowWithTheDemoManagers)
{
    AmbienteDemo ambiente;

    int gestores = -1;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        janela.FormShow();
        janela.DefineTela(janela.AcCadGestores, [] { return new TfrmGestores; });
        ASSERT_TRUE(janela.AcCadGestores->isEnabled());

        // The register is modal and opens over the backdrop: watch for it, look at it once it
        // shows, then close it as the user would. A register that never shows ends the wait.
        QTimer vigia;
        int voltas = 0;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            TfrmGestores *tela = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<TfrmGestores *>(w); t && t->isVisible())
                    tela = t;
            if (tela) {
                vigia.stop();
                gestores = tela->Modulo()->cdsLista.RecordCount();
                tela->reject();
            } else if (++voltas > 200) {
                vigia.stop();
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->reject();
            }
        });
        vigia.start(20);
        janela.AcCadGestores->trigger();
        dm->Conexao.close();
    }
    // The demo municipality has fourteen managers of its units and the legal adviser of its
    // procurement.
    EXPECT_EQ(gestores, 15);
    EXPECT_TRUE(ambiente.caixas.mostradas().empty());
}

}  // namespace
