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
#include "funcoes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace {

bool GeracaoEmExecucao(const TFrmPrincipalPRALM &janela)
{
    for (const TfrmGeraArquivoTXT *geracao : janela.findChildren<TfrmGeraArquivoTXT *>())
        if (geracao->EmExecucao())
            return true;
    return false;
}

// "Cancelar" on every run in progress: each stops once the file it writes is closed.
void ParaAsGeracoes(const TFrmPrincipalPRALM &janela)
{
    for (TfrmGeraArquivoTXT *geracao : janela.findChildren<TfrmGeraArquivoTXT *>())
        if (geracao->EmExecucao())
            geracao->BitParar1Click();
}

// Closing the main window during a run would end the program under the run (it went on writing
// files with no window left): the run is stopped as "Cancelar" stops it, it tells how it ended,
// and the main window closes once it has.
class FechamentoDuranteGeracao : public QObject {
public:
    explicit FechamentoDuranteGeracao(TFrmPrincipalPRALM &janela) : QObject(&janela), janela_(janela)
    {
        setObjectName(QStringLiteral("FechamentoDuranteGeracao"));
        espera_.setInterval(20);
        connect(&espera_, &QTimer::timeout, this, [this] {
            if (GeracaoEmExecucao(janela_))
                return;
            espera_.stop();
            janela_.close();
        });
        janela.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != &janela_ || evento->type() != QEvent::Close || !GeracaoEmExecucao(janela_))
            return false;
        evento->ignore();
        if (!espera_.isActive()) {
            espera_.start();
            ParaAsGeracoes(janela_);
        }
        return true;
    }

private:
    TFrmPrincipalPRALM &janela_;
    QTimer espera_;
};

}  // namespace

void DefineTelas(TFrmPrincipalPRALM &janela)
{
    new FechamentoDuranteGeracao(janela);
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
    // A second signal while the first is heeded finds the closing going on.
    if (auto *emCurso = janela.findChild<QTimer *>(QStringLiteral("FechamentoPrincipal")); emCurso && emCurso->isActive())
        return;
    delete janela.findChild<QTimer *>(QStringLiteral("FechamentoPrincipal"));
    // One window per step: the window under the one closed comes back to the top only once the
    // loop of the closed one has ended.
    auto *passo = new QTimer(&janela);
    passo->setObjectName(QStringLiteral("FechamentoPrincipal"));
    passo->setInterval(20);
    // At once: a run that let the events through to get here stops at the file it writes.
    ParaAsGeracoes(janela);
    QObject::connect(passo, &QTimer::timeout, &janela, [&janela, passo] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menu->close();
            return;
        }
        if (QWidget *topo = QApplication::activeModalWidget()) {
            // A backdrop is about to show the screen it hosts, and closes with it.
            if (qobject_cast<TFrmFundo *>(topo))
                return;
            MarcaFechadaPeloFimDoPrograma(*topo);
            if (!topo->close()) {
                // A box without a button for closing it (a question) is answered as Esc does.
                if (auto *dialogo = qobject_cast<QDialog *>(topo))
                    dialogo->done(QDialog::Rejected);
                else
                    topo->hide();
            }
            return;
        }
        // The run ends at the file it writes, saying how it ended (standard error takes what its
        // boxes would have said); the main window goes only then, or the program would wait on
        // the run's last words with no window left.
        if (GeracaoEmExecucao(janela))
            return;
        passo->stop();
        janela.close();
    });
    passo->start();
}

Messenger::Apresentador ApresentadorAtentoASinais(Messenger::Apresentador naTela, std::function<bool()> sinalRecebido)
{
    return [naTela = std::move(naTela), sinalRecebido = std::move(sinalRecebido)](const PedidoMensagem &pedido) {
        if (!sinalRecebido()) {
            const int resposta = naTela(pedido);
            // Closed by the program's end, not read: said where the one who ended it may still
            // read it, with the answer the closing gave.
            if (sinalRecebido())
                EscreveMensagemNoTerminal(pedido);
            return resposta;
        }
        EscreveMensagemNoTerminal(pedido);
        return RespostaDeEsc(pedido);
    };
}
