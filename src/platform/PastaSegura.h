// The folders the programs trust: the engine's, the working files' and those the SIM files and
// reports are written into. Each is reached one folder at a time from "/", each opened relative
// to the one above it and never through a link another user could have put on the way, so that
// nobody can send a program's files (root's included) to a folder of their choosing.
#pragma once

#include "ArquivoInteiro.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// What a folder reached must be.
enum class RegraDaPasta {
    // The user's alone (the engine's, the working files'): the user's own, which nobody else may
    // write, under folders of the user or root that nobody else may write unless they are root's
    // and sticky (as /tmp). Missing folders are made for the user alone (0700).
    SoDoUsuario,
    // Where files are written and may be shared with a group (a setgid folder written by several
    // users): any folder, as long as it is truly there, reached without a link of another user.
    // Missing folders are made as the suite makes its files: never writable by every user, and
    // by the group only inside a folder the group shares (setgid).
    Gravacao,
};

// A folder that may not be used, as reached (links resolved), and why, in Portuguese ("ela é do
// usuário maria", "é um link do usuário b").
struct RecusaDaPasta {
    QString pasta;
    QString causa;
    // The owner of what stood there, when the refusal is about whose it is; else empty.
    QString dono;
    bool link = false;  // a link of another user stood there
};

struct PastaAberta {
    // Close-on-exec, the caller closes it: O_RDONLY for a folder of the user's alone, else O_PATH
    // (enough to reach what is in it, and given where the user may not list the folder).
    int fd = -1;
    QString caminho;  // the path reached, without links
    bool criada = false;  // the folder itself was made now
};

// Opens `caminho` (relative to the current folder when not absolute) by the rule given, making
// the folders that are missing when `cria`. A link on the way is followed only when the user or
// root owns it. Throws RecusaDaPasta.
PastaAberta AbrePastaSegura(const QString &caminho, RegraDaPasta regra, bool cria);

// The cause of a failed folder operation, in the words of a refusal ("um arquivo tem esse nome").
QString CausaNaPasta(int erro);

// Why a folder of `st` may not be the user's alone (`propria`) or lead to one (a folder above
// it); empty when it may.
QString MotivoPastaNaoSoDoUsuario(const struct stat &st, bool propria);

// A folder the programs write into, reached by RegraDaPasta::Gravacao and held open while the
// object lives: the files written there through ArquivoInteiro (and the generation's locks) go
// into the folder held, even when another user renames it or puts a link in its place meanwhile.
// A folder already held in this process is taken as it is held.
class PastaPresa {
public:
    // Made with the folders missing above it when `cria`. Raises ErroArquivo naming the folder,
    // its owner and what to do.
    explicit PastaPresa(const QString &caminho, bool cria = true);
    ~PastaPresa();
    PastaPresa(const PastaPresa &) = delete;
    PastaPresa &operator=(const PastaPresa &) = delete;

    int Descritor() const { return fd_; }

    // The path the system is to be given for `caminho`: through the descriptor of the folder
    // held that holds it (the nearest), when there is one; else `caminho` as it is.
    static QByteArray NoSistema(const QString &caminho);

private:
    QString chave_;
    int fd_ = -1;
};

// Makes the folder `caminho` and those missing above it as RegraDaPasta::Gravacao makes them,
// without following a link of another user. Raises ErroArquivo.
void CriaPastas(const QString &caminho);
// Makes the folder `caminho` and those missing above it for the user alone, as
// RegraDaPasta::SoDoUsuario makes them: whether it is then a folder of the user's alone, under
// folders nobody else may change (false for one of somebody else's, or one that cannot be made).
bool CriaPastaSoDoUsuario(const QString &caminho);
