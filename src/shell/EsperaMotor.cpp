/*
 * Spends the engine's wait in two phases. First it polls quietly in short steps until
 * kEsperaAntesDaJanelaMs passes, so an open that answers quickly shows nothing. Then it shows a
 * TFrmEsperaMotor window that counts down the seconds left and is kept drawn by processEvents
 * between steps. Both phases share one deadline built from espera.seconds, and each checks for a
 * signal after every step. The dialog only records that the user gave up; the loop reads that flag
 * and calls encerra.
 */
#include "EsperaMotor.h"

#include "FbEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Any action other than "criar" or "apagar", "abrir" included, is shown as an open.
QString Fazendo(const QString &acao)
{
    if (acao == u"criar")
        return QStringLiteral("Criando");
    if (acao == u"apagar")
        return QStringLiteral("Apagando");
    return QStringLiteral("Abrindo");
}

}  // namespace

TFrmEsperaMotor::TFrmEsperaMotor(const QString &acao, const QString &base, int segundos, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmEsperaMotor"));
    setWindowTitle(QStringLiteral("Aguardando o motor do banco de dados"));
    auto *coluna = new QVBoxLayout(this);
    LblMensagem = new QLabel(this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setWordWrap(true);
    LblMensagem->setText(QStringLiteral("%1 a base de dados\n%2\n\nAguardando o motor do banco de dados: ele ainda não "
                                        "respondeu, porque outro programa do sistema neste computador está usando os "
                                        "seus arquivos compartilhados ou os deixou presos.")
                             .arg(Fazendo(acao), QDir::toNativeSeparators(base)));
    coluna->addWidget(LblMensagem);
    LblRestante = new QLabel(this);
    LblRestante->setObjectName(QStringLiteral("LblRestante"));
    coluna->addWidget(LblRestante);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    // A bound of 0 or less still gives the bar the range 0..1, so it is never empty.
    Barra->setRange(0, qMax(segundos, 1));
    Barra->setTextVisible(false);
    coluna->addWidget(Barra);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnDesistir = new QPushButton(QStringLiteral("&Desistir"), this);
    BtnDesistir->setObjectName(QStringLiteral("BtnDesistir"));
    BtnDesistir->setToolTip(QStringLiteral("Fecha o programa sem esperar mais pelo motor do banco de dados."));
    botoes->addWidget(BtnDesistir);
    coluna->addLayout(botoes);
    connect(BtnDesistir, &QPushButton::clicked, this, &TFrmEsperaMotor::reject);
    setMinimumWidth(460);
    // A message, not a window to enlarge.
    coluna->setSizeConstraint(QLayout::SetFixedSize);
    MostraRestante(segundos);
}

void TFrmEsperaMotor::MostraRestante(int segundos)
{
    segundos = qMax(segundos, 0);
    LblRestante->setText(segundos == 1 ? QStringLiteral("O programa desiste em 1 segundo.")
                                       : QStringLiteral("O programa desiste em %1 segundos.").arg(segundos));
    // The bar fills as time passes: with a maximum of 30 and 12 seconds left it shows 18. qMin
    // keeps the value at 0 or above when more seconds are left than the maximum.
    Barra->setValue(Barra->maximum() - qMin(segundos, Barra->maximum()));
}

void TFrmEsperaMotor::reject()
{
    // The window is not closed here, whether by Desistir, the close box or Esc; only the flag is
    // set, and the caller's loop ends the program through encerra.
    desistiu_ = true;
}

bool EsperaMotorComJanela(const fb::EngineWait &espera, const std::function<bool()> &interrompido,
                          const std::function<void(const QString &motivo)> &encerra)
{
    const QDeadlineTimer prazo(qint64(espera.seconds) * 1000);
    const QDeadlineTimer janelaEm(kEsperaAntesDaJanelaMs);
    // Short steps, so that a signal is heeded at once and the window stays drawn.
    constexpr int kPassoMs = 50;
    // Each step waits 50 ms at most and never past the deadline: with 30 ms left it waits 30, and
    // once expired it waits 0.
    auto passo = [&] { return espera.ended(int(qMin<qint64>(kPassoMs, qMax<qint64>(prazo.remainingTime(), 0)))); };
    while (!janelaEm.hasExpired() && !prazo.hasExpired()) {
        if (passo())
            return true;
        if (interrompido())
            encerra(QStringLiteral("interrompido por um sinal enquanto aguardava o motor do banco de dados"));
    }
    TFrmEsperaMotor janela(espera.what, espera.location, espera.seconds);
    janela.show();
    for (;;) {
        // Rounds up, so 1 ms left reads "1 segundo" and 1500 ms reads 2.
        janela.MostraRestante(int((prazo.remainingTime() + 999) / 1000));
        // Runs for at most 20 ms, to paint the countdown and deliver clicks on Desistir.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (janela.Desistiu())
            encerra(QStringLiteral("o usuário desistiu de aguardar o motor do banco de dados"));
        if (interrompido())
            encerra(QStringLiteral("interrompido por um sinal enquanto aguardava o motor do banco de dados"));
        // The deadline is checked only after the window has shown the last count and the user's
        // and the signal's requests were heeded.
        if (prazo.hasExpired())
            break;
        if (passo())
            return true;
    }
    // The window is hidden and the events processed, so it is gone before the engine shows its own
    // message.
    janela.hide();
    QCoreApplication::processEvents();
    return false;
}
