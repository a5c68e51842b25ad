// pralm: started by the suite's main module as "pralm ok <user>".
//
// Without a display (QT_QPA_PLATFORM=offscreen) the program shows its main window where no one
// sees it, writes the status panels to standard output and ends after the first turn of its
// event loop, so that scripts can check the start-up. With PRALM_CAPTURA naming a PNG file it
// saves a picture of the main window there once shown, and ends. In both cases message boxes
// go to standard error instead of waiting for a click.
//
// Ctrl+C, SIGTERM and SIGHUP (a system shutdown, a closed session) close the program as closing
// its main window does: a generation run stops as "Cancelar" stops it, and what the boxes would
// say from then on goes to standard error. While the database engine is waited for at start-up,
// a window says so and lets the user give up; a signal then ends the program at once.
#include "Aplicacao.h"
#include "BaseDados.h"
#include "EXPStyle.h"
#include "EsperaMotor.h"
#include "FbEngine.h"
#include "Messenger.h"
#include "ModulosIniciais.h"
#include "PrincipalPRALM.h"
#include "TelasPrograma.h"
#include "SinaisFerramenta.h"
#include "SqlQuery.h"
#include "TravaPasta.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

void EscrevePaineis(const TFrmPrincipalPRALM &janela)
{
    const QString texto = QStringLiteral("Exercício: %1\nCliente: %2\n%3\n%4\n")
                              .arg(AnoExercicio, janela.Painel(1), janela.Painel(2), janela.Painel(3));
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// The engine's thread is still inside the engine: a normal end would wait on it.
[[noreturn]] void EncerraDuranteEsperaDoMotor(const QString &motivo)
{
    std::fputs(qPrintable(QStringLiteral("pralm: %1. O programa foi finalizado.\n").arg(motivo)), stderr);
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: the database client library would take SIGINT and SIGTERM for
    // itself (and shut the connection down under the screens), and SIGHUP would end the program
    // where it stands.
    InterceptaSinais();
    TAplicacao app(argc, argv);
    // The user the main module started the program for: a generation's locks name it.
    DefineUsuarioDoPrograma(QCoreApplication::arguments().value(2));
    fb::setEngineWaiter([](const fb::EngineWait &espera) {
        return EsperaMotorComJanela(espera, [] { return SinalRecebido() != 0; }, EncerraDuranteEsperaDoMotor);
    });
    InstalaEstiloXP();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("PRALM [2012]"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRALM_VERSAO));

    const bool semTela = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
    const QString captura = qEnvironmentVariable("PRALM_CAPTURA");
    if (!semTela && captura.isEmpty())
        InstalaApresentadorMensagensQt();
    Messenger::defineApresentador(ApresentadorAtentoASinais(Messenger::defineApresentador({}), [] { return SinalRecebido() != 0; }));

    return ExecutaProtegido([&] {
        TFrmPrincipalPRALM janela;
        const AvisoDeSinal sinal([&janela] { FechaComoAJanelaPrincipal(janela); });
        // The generation and register screens are given to the main window here as they are
        // built; their actions stay disabled until then.
        DefineTelas(janela);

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
        // A signal during the start-up closed the main window already: the loop would wait for
        // nothing.
        if (SinalRecebido() && !janela.isVisible())
            return 0;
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
