#include "TelasPrograma.h"

#include "ModulosIniciais.h"
#include "PrincipalPRALM.h"
#include "UGerarArquivoTXT.h"
#include "UCadDiarias.h"
#include "UCadObras.h"
#include "UComparaFolha.h"
#include "UFolha.h"
#include "UGestores.h"
#include "UListaManual.h"
#include "UImportaFolha.h"
#include "SIMPoder.h"
#include "SIMUOrcamentaria.h"
#include "SIMUnidade.h"
#include "UCCorrente.h"
#include "UUnidadeReceita.h"
#include "UOrgaoSIM.h"
#include "UResponsaveis.h"
#include "URelacionaExtra.h"
#include "URelacionaFonteRecurso.h"
#include "uDM_CCorrente.h"
#include "uDM_Folha.h"
#include "uDM_OrgaoSIM.h"
#include "uDM_RPPSParcelamento.h"
#include "uDM_RelacionaFonteRecurso.h"
#include "uDM_SIMPoder.h"
#include "uDM_SIMUOrcamentaria.h"
#include "uDM_SIMUnidade.h"
#include "uDM_UnidadeReceita.h"
#include "UFundo.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

void DefineTelas(TFrmPrincipalPRALM &janela)
{
    janela.DefineTelaMdi(janela.AcGerar, [] { return new TfrmGeraArquivoTXT; });
    janela.DefineTela(janela.AcCadGestores, [] { return new TfrmGestores; });
    janela.DefineTela(janela.AcCadObras, [] { return new TFrmCadObras; });
    janela.DefineTela(janela.ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1, [] { return new TFrmCadObras; });
    janela.DefineTela(janela.AcCadDiarias, [] { return new TFrmCadDiarias; });
    janela.DefineTelaMdi(janela.AcCadRPPS, [] { return new TFrmListaManual; });
    janela.DefineTela(janela.AcRelFolha, [] { return new TFrmFolha; });
    janela.DefineTela(janela.AcCadDadosOrgaos, [] { return new TfrmOrgaoSIM; });
    janela.DefineTela(janela.AcCadResponsavel, [] { return new TfrmResponsaveis; });
    janela.DefineTela(janela.AcRelUnidGestora, [] { return new TFSIMUnidade; });
    janela.DefineTela(janela.AcRelUnidOrc, [] { return new TFSIMUOrcamentaria; });
    janela.DefineTela(janela.AcRelOrgaos, [] { return new TFSIMPoder; });
    janela.DefineTela(janela.AcRelConta, [] { return new TFRMCCorrente; });
    janela.DefineTela(janela.AcRelUnidOrcRec, [] { return new TFrmUnidadeReceita; });
    janela.DefineTela(janela.AcRelExtra, [] { return new TFrmRelacionaExtra; });
    janela.DefineTela(janela.AcRelFonteRecurso, [] { return new TFrmRelacionaFonteRecurso; });
    janela.DefineTela(janela.ImportaoArquivosdaFolhadePagto1, [] { return new TfrmImportaFolha; });
    janela.DefineTela(janela.CompararArquivoExternodaFolhadePagamento1, [] { return new TfrmComparaFolha; });
}

void DefineModulosIniciais(TModulosIniciais &modulos)
{
    modulos.Define<TDM_RPPSParcelamento>(QStringLiteral("TDM_RPPSParcelamento"));
    modulos.Define<TDM_Folha>(QStringLiteral("TDM_Folha"));
    modulos.Define<TDM_UnidadeReceita>(QStringLiteral("TDM_UnidadeReceita"));
    modulos.Define<TDM_RelacionaFonteRecurso>(QStringLiteral("TDM_RelacionaFonteRecurso"));
    modulos.Define<TDM_CCorrente>(QStringLiteral("TDM_CCorrente"));
    modulos.Define<TDM_SIMPoder>(QStringLiteral("TDM_SIMPoder"));
    modulos.Define<TDM_SIMUnidade>(QStringLiteral("TDM_SIMUnidade"));
    modulos.Define<TDM_SIMUOrcamentaria>(QStringLiteral("TDM_SIMUOrcamentaria"));
    modulos.Define<TDM_OrgaoSIM>(QStringLiteral("TDM_OrgaoSIM"));
}

void FechaComoAJanelaPrincipal(TFrmPrincipalPRALM &janela)
{
    if (janela.findChild<QTimer *>(QStringLiteral("FechamentoPrincipal")))
        return;  // already closing
    // One window per step: the window under the one closed comes back to the top only once the
    // loop of the closed one has ended.
    auto *passo = new QTimer(&janela);
    passo->setObjectName(QStringLiteral("FechamentoPrincipal"));
    passo->setInterval(20);
    QObject::connect(passo, &QTimer::timeout, &janela, [&janela, passo] {
        for (TfrmGeraArquivoTXT *geracao : janela.findChildren<TfrmGeraArquivoTXT *>())
            if (geracao->EmExecucao())
                geracao->BitParar1Click();
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menu->close();
            return;
        }
        if (QWidget *topo = QApplication::activeModalWidget()) {
            // A backdrop is about to show the screen it hosts, and closes with it.
            if (qobject_cast<TFrmFundo *>(topo))
                return;
            if (!topo->close()) {
                // A box without a button for closing it (a question) is answered as Esc does.
                if (auto *dialogo = qobject_cast<QDialog *>(topo))
                    dialogo->done(QDialog::Rejected);
                else
                    topo->hide();
            }
            return;
        }
        passo->stop();
        passo->deleteLater();
        janela.close();
    });
    passo->start();
}
