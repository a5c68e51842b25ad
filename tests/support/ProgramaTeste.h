// One of the command-line tools run as a script runs it, for its exit code and what it prints.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>
#include <vector>

class QProcess;

struct ResultadoPrograma {
    int codigo = -1;  // -1 when it did not end normally within two minutes
    QString saida;    // standard output and error together
};

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos);
// The same with the environment given.
ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente);

// The result of a program started by the test (its channels merged) once it ends, two minutes
// at most: -1 when it did not end normally (a signal ended it) or in time.
ResultadoPrograma FimDoPrograma(QProcess &programa);

// Waits until `condicao` holds while the program runs, looking at it every millisecond; false
// when the program ended first (or after two minutes). The program's output is kept meanwhile.
bool EsperaQue(QProcess &programa, const std::function<bool()> &condicao);

// Sends the signal to the program, which must be running.
void EnviaSinal(const QProcess &programa, int sinal);

// Whether the program has taken the signal sent to it: none waits for it in the process.
bool SinalTomado(const QProcess &programa);

// The signals that ask a program to end (Ctrl+C, the system's request, a closed terminal or
// session), each with the words the tools tell a stop by it in.
struct SinalDeTermino {
    int sinal;
    const char *diz;
};
const std::vector<SinalDeTermino> &SinaisDeTermino();

// The text of a PDF as pdftotext lays it out, or a text saying why it could not be read.
QString TextoDoPdf(const QString &pdf);

// Holds a program that opens a file in a folder at that opening (fanotify's permission events:
// the opening waits for the answer), so that the test knows where the program is and acts
// while it waits there. Needs root; Vigiando() is false where it cannot be had.
class AberturaPresa {
public:
    explicit AberturaPresa(const QString &pasta);
    ~AberturaPresa();
    AberturaPresa(const AberturaPresa &) = delete;
    AberturaPresa &operator=(const AberturaPresa &) = delete;

    bool Vigiando() const { return fd_ >= 0; }
    // Waits for an opening of a file `qual` takes (by name; any, when empty) and holds it there,
    // letting the others go; false when the program ended first (or after two minutes), and when
    // `desiste` holds before an opening was held (the program went past where it was due).
    bool EsperaAbertura(QProcess &programa, const std::function<bool(const QString &arquivo)> &qual = {},
                        const std::function<bool()> &desiste = {});
    // Lets the openings that wait go, the one held aside, which stays held.
    void AtendeAsOutras();
    // Lets the opening held go; later ones wait for the next EsperaAbertura.
    void SoltaAPresa();
    // Lets the opening held go, and every later one.
    void Solta();

private:
    int fd_ = -1;
    std::vector<int> presas_;
};

// A file a program reads, held at its opening: the program waits there until the test lets
// it go, so that the test knows where the program is without watching the clock. The file stays
// the plain file it was (a program refuses settings that are not a plain file), held through
// AberturaPresa on its folder. Needs root (Criado() is false where it cannot be had).
class ArquivoEmEspera {
public:
    // A missing file is made empty, to be held, and goes with the object.
    explicit ArquivoEmEspera(const QString &caminho);
    ~ArquivoEmEspera();
    ArquivoEmEspera(const ArquivoEmEspera &) = delete;
    ArquivoEmEspera &operator=(const ArquivoEmEspera &) = delete;

    bool Criado() const { return presa_.Vigiando(); }
    // Waits until the program opens the file; false when it ended first (or after two
    // minutes). The program then waits there until ServeAteOFim.
    bool EsperaLeitura(QProcess &programa);
    // Lets that opening go, and every later one; false when the program did not end within two
    // minutes.
    bool ServeAteOFim(QProcess &programa);

private:
    QString caminho_;
    bool criado_ = false;
    AberturaPresa presa_;
};

// Waits until the program has taken in everything its X server has sent it (no byte unread on
// its connections to an X server): an event sent before this call is then in the toolkit's own
// queue, for the program's next look at its events. False when the program ended first, after
// two minutes, or when its connections cannot be seen (needs root).
bool XLidoPeloPrograma(QProcess &programa);

// Makes the calling process (a child just made) the system user `uid`, of the group of the same
// number, with `grupo` as its one other group when not 0: another user of the computer, as the
// tests run as root. False when the system refuses.
bool TornaSeUsuario(uid_t uid, gid_t grupo = 0);
// Starts `p` as that user; a child the system refuses ends with code 97.
void ComoUsuario(QProcess &p, uid_t uid, gid_t grupo = 0);
// Runs a program as that user (ComoUsuario), for its exit code and what it prints: what
// another user of the computer does in a folder the suite uses ("ln -s", "mkfifo").
ResultadoPrograma ExecutaComoUsuario(uid_t uid, gid_t grupo, const QString &programa, const QStringList &argumentos);

// What a function run as another user (ComoUsuarioNoFilho) gave back.
struct ResultadoNoFilho {
    int status = -1;  // as waitpid gives it: exit code 0, or 1 when the function raised
    QString texto;    // what the function gave back, or "recusa: " and the message it raised
};
// Runs `acao` in a child made the system user `uid` (root when 0), with `grupo` as its other
// group (TornaSeUsuario) and the umask given. A child still running after a minute is stopped,
// so that a victim held for ever fails at once instead of holding the suite.
ResultadoNoFilho ComoUsuarioNoFilho(uid_t uid, gid_t grupo, mode_t mascara, const std::function<QString()> &acao);

// A folder `nome` in `pai`, or a file, of that owner, group and mode whatever the umask: the
// folders and files of the several users a test plays. Empty, or false, when not made.
QString CriaPastaDe(const QString &pai, const QString &nome, uid_t dono, gid_t grupo, mode_t modo);
bool CriaArquivoDe(const QString &caminho, const QByteArray &bytes, uid_t dono, gid_t grupo, mode_t modo);

// What another user of the computer puts where a program of the suite reads a file.
enum class Plantado {
    Link,            // a link to another file
    Fifo,            // a named pipe
    ArquivoProprio,  // a plain file of that user's, 0644
    ArquivoDeTodos,  // a plain file of that user's that every user may write, 0666
};
// As that user (ExecutaComoUsuario), puts `oque` in place of `caminho`, which goes first: a
// link to `origem`, a fifo, or a copy of `origem`. Its exit code 0 when done.
ResultadoPrograma Planta(uid_t uid, gid_t grupo, Plantado oque, const QString &caminho, const QString &origem = {});

// A system user as the programs name one in a message: by name, or by number where it has none.
QString NomeDoUsuarioDoSistema(uid_t uid);
