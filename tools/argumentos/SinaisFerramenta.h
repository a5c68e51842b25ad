// Ctrl+C (SIGINT), the system's request to end (SIGTERM) and a closed terminal or session
// (SIGHUP) end a headless tool where the tool chooses, never in the middle of a step: from the
// first line of main the three signals are blocked in every thread of the process, and a thread
// of this unit takes them. The database client library installs handlers of its own for SIGINT
// and SIGTERM when a program first attaches or creates a database (they shut every attachment
// down from a thread of the library's, and the run then fails as a lost connection); a signal
// that stays blocked in every thread never reaches them, whenever they were installed. Neither
// the client library nor the engine changes a thread's signal mask.
//
// A signal that was ignored when the tool started (nohup ignores SIGHUP, a shell's background job
// SIGINT) stays ignored: the run goes on as the one who started it asked.
//
// The tool asks SinalRecebido() at its safe points (between its steps, before putting files in
// place) and ends as interrupted; AvisoDeSinal and CancelamentoPorSinal make a long step end
// sooner.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace fb {
struct EngineWait;
}

// First thing in main, before any thread is started (Qt's, the database engine's): the threads
// started afterwards inherit the blocked signals. Once per process.
void InterceptaSinais();

// The first of the three signals received since InterceptaSinais, 0 while none was.
int SinalRecebido();

// While the tool waits for the database engine to open, create or drop a database (its shared
// files may hold it up for the whole bound), a signal ends the tool at once as interrupted:
// `diz` prints the tool's words for it, what the tool gave fb::setEngineEndCleanup is removed,
// and the tool ends with `codigo`. The engine's call is still running on a thread of its own,
// which only an immediate end stops. Once per process, after InterceptaSinais.
void AtendeSinaisNaEsperaDoMotor(int codigo, std::function<void(int sinal)> diz);

// The wait AtendeSinaisNaEsperaDoMotor puts in place, for one wait: the engine's call is looked at
// every 50 ms at most, and the first look after a signal ends the tool as said above.
bool EsperaDoMotorAtentaASinais(const fb::EngineWait &espera, int codigo, const std::function<void(int sinal)> &diz);

// How a stop by the signal is told: "interrompida por Ctrl+C", "interrompida: o terminal ou a
// sessão foi fechado (sinal 1)", "interrompida pelo sistema (sinal 15)".
QString InterrompidaPor(int sinal);

// While it lives, `acao` runs in the main thread's event loop at its first pass through the
// events after a signal (one received before it was made included): what a run that lets events
// through does to stop at its next safe point. Needs the application object; one at a time.
class AvisoDeSinal {
public:
    explicit AvisoDeSinal(std::function<void()> acao);
    ~AvisoDeSinal();
    AvisoDeSinal(const AvisoDeSinal &) = delete;
    AvisoDeSinal &operator=(const AvisoDeSinal &) = delete;

private:
    std::unique_ptr<QSocketNotifier> aviso_;
};

// While it lives, `cancela` runs in the thread that takes the signals once one has come, and
// again every few milliseconds until the object goes, while the main thread may be inside a long
// step: only for what is safe from another thread (asking the database engine to cancel what
// runs on a connection, which it takes only while a call is running). A signal received before
// it was made does not run it: the tool asks SinalRecebido() after making it. One at a time.
class CancelamentoPorSinal {
public:
    explicit CancelamentoPorSinal(std::function<void()> cancela);
    // Waits for a `cancela` running at that moment: what it acts on may go right after.
    ~CancelamentoPorSinal();
    CancelamentoPorSinal(const CancelamentoPorSinal &) = delete;
    CancelamentoPorSinal &operator=(const CancelamentoPorSinal &) = delete;
};
