// pralm: started by the suite's main module as "pralm ok <user>".
//
// Without a display (QT_QPA_PLATFORM=offscreen) the program shows its main window where no one
// sees it, writes the status panels to standard output and ends after the first turn of its
// event loop, so that scripts can check the start-up. With PRALM_CAPTURA naming a PNG file it
// saves a picture of the main window there once shown, and ends. In both cases message boxes
// go to standard error instead of waiting for a click.
#include "Aplicacao.h"
#include "BaseDados.h"
#include "EXPStyle.h"
#include "ModulosIniciais.h"
#include "PrincipalPRALM.h"
#include "SqlQuery.h"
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
#include "funcoes.h"
#include "uAppException.h"

#include "uDM_CCorrente.h"
#include "uDM_Folha.h"
#include "uDM_OrgaoSIM.h"
#include "uDM_RPPSParcelamento.h"
#include "uDM_RelacionaFonteRecurso.h"
#include "uDM_SIMPoder.h"
#include "uDM_SIMUOrcamentaria.h"
#include "uDM_SIMUnidade.h"
#include "uDM_UnidadeReceita.h"

#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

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

void EscrevePaineis(const TFrmPrincipalPRALM &janela)
{
    const QString texto = QStringLiteral("Exercício: %1\nCliente: %2\n%3\n%4\n")
                              .arg(AnoExercicio, janela.Painel(1), janela.Painel(2), janela.Painel(3));
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    TAplicacao app(argc, argv);
    InstalaEstiloXP();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("PRALM [2012]"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRALM_VERSAO));

    const bool semTela = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
    const QString captura = qEnvironmentVariable("PRALM_CAPTURA");
    if (!semTela && captura.isEmpty())
        InstalaApresentadorMensagensQt();

    return ExecutaProtegido([&] {
        TFrmPrincipalPRALM janela;
        // The generation and register screens are given to the main window here as they are
        // built (DefineTela, DefineTelaMdi); their actions stay disabled until then.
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

        TModulosIniciais modulos;
        DefineModulosIniciais(modulos);
        modulos.Cria();

        // Maximised also where no window manager does it (a bare X server).
        if (QScreen *tela = janela.screen())
            janela.setGeometry(tela->availableGeometry());
        janela.showMaximized();

        if (semTela)
            EscrevePaineis(janela);
        // The launch check or a missing database asked to end: the program does not go on.
        if (Aplicacao::terminoSolicitado())
            return Aplicacao::codigoTermino();
        // Without the client's row the start-up failed, whatever the handler showed.
        const int codigoSemTela = janela.Qr->Active() ? 0 : 1;

        if (!captura.isEmpty()) {
            QTimer::singleShot(0, &janela, [&janela, &captura] {
                QCoreApplication::exit(janela.grab().save(captura, "PNG") ? 0 : 2);
            });
        } else if (semTela) {
            QTimer::singleShot(0, &janela, [codigoSemTela] { QCoreApplication::exit(codigoSemTela); });
        }
        return app.exec();
    });
}
