// The court-code screens and the responsible-person and organs registers as the accountant
// reaches them: from the launcher's actions and from the menu, over the backdrop, showing the
// demo municipality's rows.
#include "ApoioRegistros.h"
#include "PrincipalPRALM.h"
#include "SIMPoder.h"
#include "SIMUOrcamentaria.h"
#include "SIMUnidade.h"
#include "TestDatabase.h"
#include "UCCorrente.h"
#include "UOrgaoSIM.h"
#include "UResponsaveis.h"
#include "UUnidadeReceita.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Triggers `abre`, waits for a visible dialog named `nome`, reads `linhas` from it and closes
// it; -1 when it never showed.
int LinhasDaTela(const std::function<void()> &abre, const QString &nome, const std::function<int(QDialog *)> &linhas)
{
    int lidas = -1;
    QTimer vigia;
    int voltas = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible() && d->objectName() == nome) {
                vigia.stop();
                lidas = linhas(d);
                d->reject();
                return;
            }
        }
        if (++voltas > 300) {
            vigia.stop();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
        }
    });
    vigia.start(20);
    abre();
    return lidas;
}

QAction *EntradaDoMenu(QMenuBar *barra, const QString &texto)
{
    for (QAction *menu : barra->actions()) {
        if (!menu->menu())
            continue;
        for (QAction *a : menu->menu()->actions())
            if (a->text() == texto)
                return a;
    }
    return nullptr;
}

TEST(RegistrosPrincipal, LauncherAndMenuOpenEachScreenWithTheDemoRows)
{
    AmbienteDemo ambiente;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        janela.FormShow();

        struct Tela {
            QAction *acao;
            const char *menu;
            const char *nome;
            std::function<QDialog *()> cria;
            std::function<int(QDialog *)> linhas;
        };
        const Tela telas[] = {
            {janela.AcCadDadosOrgaos, "Orgãos (OR.BAS - 103)", "frmOrgaoSIM", [] { return new TfrmOrgaoSIM; },
             [](QDialog *d) { return static_cast<TfrmOrgaoSIM *>(d)->Modulo()->cdsEmpresa.RecordCount(); }},
            {janela.AcCadResponsavel, "Responsáveis pela Geração e Envio (RC.CTR - 999)", "frmResponsaveis",
             [] { return new TfrmResponsaveis; },
             [](QDialog *d) { return static_cast<TfrmResponsaveis *>(d)->Modulo()->cdsResp.RecordCount(); }},
            {janela.AcRelUnidGestora, "Códigos para Unidades Gestoras (UG.BAS - 108) ", "FSIMUnidade",
             [] { return new TFSIMUnidade; },
             [](QDialog *d) { return static_cast<TFSIMUnidade *>(d)->Modulo()->cdsUNIDADE.RecordCount(); }},
            {janela.AcRelUnidOrc, "Códigos para Unidades Orçamentárias (UO.BAS - 104)", "FSIMUOrcamentaria",
             [] { return new TFSIMUOrcamentaria; },
             [](QDialog *d) { return static_cast<TFSIMUOrcamentaria *>(d)->Modulo()->cdsORGAO.RecordCount(); }},
            {janela.AcRelOrgaos, "Códigos para Orgãos (OR.BAS - 103)", "FSIMPoder", [] { return new TFSIMPoder; },
             [](QDialog *d) { return static_cast<TFSIMPoder *>(d)->Modulo()->cdsPODER.RecordCount(); }},
            {janela.AcRelConta, "Contas Bancárias com Unidades Orçamentárias", "FRMCCorrente",
             [] { return new TFRMCCorrente; },
             [](QDialog *d) { return static_cast<TFRMCCorrente *>(d)->Modulo()->cdsCONTA.RecordCount(); }},
            {janela.AcRelUnidOrcRec, "Definir Unidade Orçamentária padrão para as  Receitas", "FrmUnidadeReceita",
             [] { return new TFrmUnidadeReceita; },
             [](QDialog *d) { return static_cast<TFrmUnidadeReceita *>(d)->Modulo()->cdsEmpresa.RecordCount(); }},
        };
        for (const Tela &t : telas) {
            SCOPED_TRACE(t.nome);
            const QString nome = QString::fromLatin1(t.nome);
            QAction *entrada = EntradaDoMenu(janela.MainMenu1, QString::fromUtf8(t.menu));
            ASSERT_NE(entrada, nullptr);
            EXPECT_FALSE(entrada->isEnabled());  // nothing to open yet
            janela.DefineTela(t.acao, t.cria);
            EXPECT_TRUE(t.acao->isEnabled());
            EXPECT_TRUE(entrada->isEnabled());
            const int peloLancador = LinhasDaTela([&] { t.acao->trigger(); }, nome, t.linhas);
            const int peloMenu = LinhasDaTela([&] { entrada->trigger(); }, nome, t.linhas);
            EXPECT_GT(peloLancador, 0);
            EXPECT_EQ(peloMenu, peloLancador);
        }
        dm->Conexao.close();
    }
    EXPECT_TRUE(ambiente.caixas.mostradas().empty());
}

TEST(RegistrosPrincipal, EveryMenuEntryOfARegisterRunsItsLauncherAction)
{
    AmbienteDemo ambiente;
    {
        TFrmPrincipalPRALM janela;
        janela.Argumentos = {QStringLiteral("ok"), QStringLiteral("DEMO")};
        janela.FormShow();
        const struct {
            const char *menu;
            QAction *acao;
        } entradas[] = {
            {"Orgãos (OR.BAS - 103)", janela.AcCadDadosOrgaos},
            {"Gestores/Ordenadores (GE.BAS  - 101)", janela.AcCadGestores},
            {"Responsáveis pela Geração e Envio (RC.CTR - 999)", janela.AcCadResponsavel},
            {"Diárias (DA.OUT - 805)", janela.AcCadDiarias},
            {"RPPS Manual", janela.AcCadRPPS},
            {"Contas Extra-Orçamentárias", janela.AcRelExtra},
            {"Fontes de Recurso", janela.AcRelFonteRecurso},
            {"Contas Bancárias com Unidades Orçamentárias", janela.AcRelConta},
            {"Definir Unidade Orçamentária padrão para as  Receitas", janela.AcRelUnidOrcRec},
            {"Configuração dos Tipos de Folha de Pagamento / Diárias", janela.AcRelFolha},
            {"Códigos para Unidades Orçamentárias (UO.BAS - 104)", janela.AcRelUnidOrc},
            {"Códigos para Orgãos (OR.BAS - 103)", janela.AcRelOrgaos},
            {"Códigos para Unidades Gestoras (UG.BAS - 108) ", janela.AcRelUnidGestora},
        };
        for (const auto &e : entradas) {
            SCOPED_TRACE(e.menu);
            QAction *entrada = EntradaDoMenu(janela.MainMenu1, QString::fromUtf8(e.menu));
            ASSERT_NE(entrada, nullptr);
            // Follows the action, whatever the launcher button shows.
            e.acao->setEnabled(true);
            EXPECT_TRUE(entrada->isEnabled());
            int disparos = 0;
            const auto ligacao = QObject::connect(e.acao, &QAction::triggered, [&] { ++disparos; });
            // No screen is defined on this window, so the action opens nothing: only the routing
            // from the menu is under test.
            entrada->trigger();
            QObject::disconnect(ligacao);
            EXPECT_EQ(disparos, 1);
        }
        dm->Conexao.close();
    }
}

}  // namespace
