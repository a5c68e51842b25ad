// A folder held by one generation at a time: a lock file in it, taken by this process and
// released when the object goes (or when the process ends, however it ends: a lock left by a
// program that is gone from this computer does not hold the folder). The run holds its output
// folder with it, the engine its working files, the headless run its report folder.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

struct PastaReservada {
    std::unique_ptr<QLockFile> trava;  // null when the folder was not reserved
    QString recusa;                    // why not, naming the computer and process that hold it
    bool outraGeracao = false;         // another generation holds it (else the folder failed)
};

// Takes the lock file `nomeTrava` in `pasta`. `uso` says what the other generation is doing
// there ("está gravando na pasta"); `conselho` what to do besides waiting for its end (" ou
// escolha outra pasta: duas gerações na mesma pasta misturariam os arquivos.").
PastaReservada ReservaPastaDaGeracao(const QString &pasta, const QString &nomeTrava, const QString &uso, const QString &conselho);
