#include "SinaisFerramenta.h"

#include "FbEngine.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

std::atomic<int> recebido{0};
// The signals ignored when the tool started, one bit each.
std::atomic<unsigned> ignorados{0};
// The thread that takes the signals writes a byte for each into one end; AvisoDeSinal watches
// the other from the event loop.
int canal[2] = {-1, -1};

std::mutex mutexCancelamento;
std::function<void()> cancelamento;

#ifdef Q_OS_UNIX
sigset_t sinaisDeTermino()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGHUP);
    return sinais;
}

void recebeSinais()
{
    const sigset_t sinais = sinaisDeTermino();
    for (;;) {
        int sinal = 0;
        if (::sigwait(&sinais, &sinal) != 0)
            continue;
        // Ignored from the start: the database client library may have put a handler of its own
        // in place of "ignore" since, and the signal then reaches this thread.
        if (ignorados.load() & (1u << sinal))
            continue;
        int nenhum = 0;
        recebido.compare_exchange_strong(nenhum, sinal);
        const char numero = char(sinal);
        [[maybe_unused]] const ssize_t n = ::write(canal[0], &numero, 1);
        // The engine takes a cancel only while a call of the connection is running, and any call
        // may take it, one whose failure is nobody's concern (a cursor's close) as well: it is
        // asked again until the step it stops is over.
        for (;;) {
            {
                const std::lock_guard<std::mutex> trava(mutexCancelamento);
                if (!cancelamento)
                    break;
                cancelamento();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}
#endif

}  // namespace

void InterceptaSinais()
{
#ifdef Q_OS_UNIX
    const sigset_t sinais = sinaisDeTermino();
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction atual {};
        if (::sigaction(sinal, nullptr, &atual) == 0 && !(atual.sa_flags & SA_SIGINFO) && atual.sa_handler == SIG_IGN)
            ignorados.fetch_or(1u << sinal);
    }
    ::pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) == 0) {
        // A full socket drops the byte, never stops the thread that takes the signals.
        ::fcntl(canal[0], F_SETFL, ::fcntl(canal[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(canal[1], F_SETFL, ::fcntl(canal[1], F_GETFL) | O_NONBLOCK);
    }
    std::thread(recebeSinais).detach();
#endif
}

int SinalRecebido() { return recebido.load(); }

bool EsperaDoMotorAtentaASinais(const fb::EngineWait &espera, int codigo, const std::function<void(int sinal)> &diz)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(espera.seconds);
    for (;;) {
        if (const int sinal = SinalRecebido()) {
            diz(sinal);
            fb::endInsideEngineCall(codigo);
        }
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
        if (resta.count() <= 0)
            return espera.ended(0);
        // Looked at often enough that the end follows the signal at once.
        if (espera.ended(int(std::min<long long>(resta.count(), 50))))
            return true;
    }
}

void AtendeSinaisNaEsperaDoMotor(int codigo, std::function<void(int sinal)> diz)
{
    fb::setEngineWaiter([codigo, diz = std::move(diz)](const fb::EngineWait &espera) {
        return EsperaDoMotorAtentaASinais(espera, codigo, diz);
    });
}

QString InterrompidaPor(int sinal)
{
    switch (sinal) {
    case SIGINT:
        return QStringLiteral("interrompida por Ctrl+C");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("interrompida: o terminal ou a sessão foi fechado (sinal %1)").arg(sinal);
#endif
    default:
        return QStringLiteral("interrompida pelo sistema (sinal %1)").arg(sinal);
    }
}

AvisoDeSinal::AvisoDeSinal(std::function<void()> acao)
{
    if (canal[1] < 0)
        return;
    aviso_ = std::make_unique<QSocketNotifier>(canal[1], QSocketNotifier::Read);
    QObject::connect(aviso_.get(), &QSocketNotifier::activated, [acao = std::move(acao)] {
#ifdef Q_OS_UNIX
        char numeros[16];
        while (::read(canal[1], numeros, sizeof numeros) > 0) {
        }
#endif
        acao();
    });
}

AvisoDeSinal::~AvisoDeSinal() = default;

CancelamentoPorSinal::CancelamentoPorSinal(std::function<void()> cancela)
{
    const std::lock_guard<std::mutex> trava(mutexCancelamento);
    cancelamento = std::move(cancela);
}

CancelamentoPorSinal::~CancelamentoPorSinal()
{
    const std::lock_guard<std::mutex> trava(mutexCancelamento);
    cancelamento = nullptr;
}
