// A folder held by one generation at a time: a lock file in it, taken by this process and
// released when the object goes (or when the process ends, however it ends: a lock left by a
// program that is gone from this computer does not hold the folder). The run holds its output
// folder with it, the engine its working files, the headless run its report folder.
//
// The lock file names its holder in lines, as Qt's QLockFile writes them (process, program,
// computer, machine and boot ids) and then the user of the system and the user the program was
// started for (the name colleagues know, empty for a program started without one); while it is
// held its holder keeps an flock on it, from before it writes those lines.
#pragma once

#include <QString>

#include <memory>

// A lock file held by this process: removed when the object goes.
class TravaPasta {
public:
    TravaPasta(QString arquivo, int descritor) : arquivo_(std::move(arquivo)), descritor_(descritor) {}
    ~TravaPasta();
    TravaPasta(const TravaPasta &) = delete;
    TravaPasta &operator=(const TravaPasta &) = delete;

    const QString &Arquivo() const { return arquivo_; }

private:
    QString arquivo_;
    int descritor_;
};

// What a generation holds the folder for, as a refusal tells the other run.
struct UsoDaPasta {
    QString uso;       // what the other generation does there ("está gravando na pasta")
    QString conselho;  // what to do besides waiting for its end (" ou escolha outra pasta: duas
                       // gerações na mesma pasta misturariam os arquivos.")
    bool ateFecharTela = false;  // the generation screen keeps it after its run, until it is closed
    // What holds the folder, in the words of "Outra geração de arquivos está ..." and of "Se
    // nenhuma geração estiver em andamento": another work than a generation takes the same lock.
    QString trabalho = QStringLiteral("geração de arquivos");
    QString trabalhoCurto = QStringLiteral("geração");
};

struct PastaReservada {
    std::unique_ptr<TravaPasta> trava;  // null when the folder was not reserved
    QString recusa;                     // why not: who holds it, or what failed on the disk
    QString aviso;                      // to be said when reserved: an abandoned lock was taken over
};

// Takes the lock file `nomeTrava` in `pasta` for a run. A lock file that does not name its
// holder yet is waited for while its holder writes it; one that stays so is abandoned (a live
// holder writes it at once) and taken over, which `aviso` says.
PastaReservada ReservaPastaDaGeracao(const QString &pasta, const QString &nomeTrava, const UsoDaPasta &uso);

// The user the program was started for ("contador"), written in every lock this process takes
// from then on, so that a refusal names the person colleagues know besides the system's user.
void DefineUsuarioDoPrograma(const QString &usuario);

// The moments of a reservation where two runs meet. A test program that holds a run there
// defines ParadaDaTravaDeTeste, called at each of them in the thread reserving; the programs
// define none, and nothing is called.
enum class MomentoDaTrava {
    Criada,        // the lock file was created; not yet held nor written
    AntesDeApagar  // a lock file that names nobody or a program gone is about to be removed
};
void ParadaDaTravaDeTeste(MomentoDaTrava momento, const QString &arquivo);

// The same lock for a moment's use, without waiting: null while anybody holds it, or while
// its file does not name its holder.
std::unique_ptr<TravaPasta> TravaSeLivre(const QString &pasta, const QString &nomeTrava);
