// A file that appears whole or not at all. It is written under a temporary name in its own
// folder and takes its name only when it is closed whole; whatever stops the writing before
// that (a full disk, an error, an exception, the program being interrupted) removes the
// temporary file, so nobody ever takes a file cut short for a finished one.
//
// One job per file: the writer is in ArquivoInteiro.cpp, the readers that refuse what another
// user may have planted (LeConfiavel, LeArquivoComum) in LeituraConfiavel.cpp, the modes and
// folders allowed to the suite's files (ModoPermitido, PastaSoDoUsuario) in PoliticaDePastas.cpp,
// and the error with its cause in the user's words in ErroArquivo.h.
#pragma once

#include "ErroArquivo.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <vector>

class ArquivoInteiro {
public:
    explicit ArquivoInteiro(const QString &caminho);
    // A file not closed whole is discarded.
    virtual ~ArquivoInteiro();
    ArquivoInteiro(const ArquivoInteiro &) = delete;
    ArquivoInteiro &operator=(const ArquivoInteiro &) = delete;

    // Whether a name in a folder is one that Abre gives its temporary files: the final name, a
    // dot, a part of its own and ".parcial". Each file being written has a name nobody else
    // uses, so two programs writing the same file into one folder never write into each other's.
    static bool EhTemporario(const QString &nome);
    // Removes the temporary files that programs cut short (a power failure) left in a folder:
    // files and links only, a folder of such a name is the user's. Only for whoever has the
    // folder to itself (the generation's lock): a file of a running program would go too.
    // Gives how many went.
    static int ApagaTemporariosAbandonados(const QString &pasta);
    // Deletes a file, when there is one. Raises ErroArquivo when it stays or a folder has its name.
    static void Apaga(const QString &caminho);
    // The whole content of a settings or working file, read only when nobody else may have put
    // it there: never through a link (a link in its place is refused, not followed), never
    // anything but a plain file, never one that every user may write, and only one of this
    // user, of the administrator (root) or, in a folder a group shares (setgid, as the suite's
    // shared folder), of a member of that group. Nothing when there is no file or it may not be
    // read by this user, as a missing file. Raises ErroArquivo naming the file, its owner and
    // what to do.
    static std::optional<QByteArray> LeConfiavel(const QString &caminho);
    // The whole content of a file read from a folder other users may write (the payroll files,
    // a file the user picks), whoever wrote it: a plain file holds only what its owner could
    // read. Never through a link, and never a fifo, a device or a folder in its place: each is
    // refused, named for what it is. Nothing when there is nothing of that name. Raises
    // ErroArquivo naming the file, what is there and what to do, also when this user may not
    // read it.
    static std::optional<QByteArray> LeArquivoComum(const QString &caminho);
    // Whether a file picked by name is not there: nothing of that name, or a folder. A link
    // (even one that leads nowhere) or a fifo of that name is there, for LeArquivoComum to
    // refuse by what it is rather than be told as a file not found.
    static bool NadaParaLer(const QString &caminho);
    // Writes `bytes` as the whole file, as Abre, Grava and Fecha do. Raises ErroArquivo, also in
    // a folder this user may not write: a file rewritten in place would be lost half-written by
    // a power cut.
    static void Substitui(const QString &caminho, const QByteArray &bytes);
    // `modo` without what no file of the suite may have in the folder of `caminho`: writing by
    // every user always, writing by the group unless the folder is one a group shares (setgid).
    static unsigned ModoPermitido(const QString &caminho, unsigned modo);
    // Whether `pasta` is a folder of this user's that nobody else may write (neither its group
    // nor every user), under folders nobody else may change, reached without a link another
    // user could have put on the way (RegraDaPasta::SoDoUsuario): where files may be left and
    // taken back without another user's reach.
    static bool PastaSoDoUsuario(const QString &pasta);
    // The owner of a file or folder, by name, as a message names it.
    static QString DonoDe(const QString &caminho);

    // Creates the temporary file empty, under a name of its own that did not exist, without
    // following a link of that name. Whatever the umask, the file is never writable by every
    // user, and writable by its group only in a folder the group shares (setgid). Raises
    // ErroArquivo.
    void Abre();
    // Appends bytes. They reach the disk in blocks, and all of them when the file is closed.
    // Raises ErroArquivo; the file is then discarded.
    void Grava(const char *dados, qsizetype tamanho);
    void Grava(const QByteArray &bytes) { Grava(bytes.constData(), bytes.size()); }
    // Writes out what is pending, has the system put the file on the disk, closes it and gives
    // it its name, replacing a file of that name, then has the folder's new entry put on the
    // disk too: after a power cut the name leads to the whole new file or to the one before,
    // never to one cut short or empty. Raises ErroArquivo; the file is then discarded.
    void Fecha();
    // The first half of Fecha, for files that take their names together (NomeiaJuntos): writes
    // out what is pending and has the system start putting the file on the disk, leaving it
    // open under its temporary name. Raises ErroArquivo; the file is then discarded.
    void Conclui();
    // The second half of Fecha for files Conclui finished, waiting for the disk once for them
    // all rather than once a file: every file is put on the disk, then each takes its name, then
    // each folder's entries go to the disk. A file that cannot be put on the disk or named is
    // discarded and its error given back (in the order given); the others go on. A folder that
    // fails raises ErroArquivo, as Fecha does, with every file already under its name.
    static std::vector<ErroArquivo> NomeiaJuntos(const std::vector<ArquivoInteiro *> &arquivos);
    // Has the system put a folder's entries on the disk (a file just renamed into it), as Fecha
    // does, for a file written whole by other means. A folder that cannot be opened to be read
    // is left as it is; a disk that fails raises ErroArquivo naming `caminho`.
    static void SincronizaPasta(const QString &caminho);
    // Has the system put what was written to `fd` on the disk (its content and its size), as
    // Fecha does, for a file written whole by other means.
    static std::error_code SincronizaDescritor(int fd);
    // Closes and removes the temporary file; a file under the final name is left as it is.
    void Descarta() noexcept;

    const QString &Caminho() const { return caminho_; }
    // The bytes given to Grava since Abre.
    qint64 Tamanho() const { return tamanho_; }
    // Empty until Abre has made it.
    const QString &CaminhoTemporario() const { return temporario_; }
    bool Aberto() const { return arquivo_.isOpen(); }

protected:
    // Where the bytes go to the disk: all of them, or the error that stopped them (a partial
    // write goes on until everything is written or the system refuses). Tests stand in here
    // for a disk that fails.
    virtual std::error_code GravaNoDisco(const char *dados, qint64 tamanho);
    // Has the system put what was written to `fd` (the file, or its folder) on the disk. Tests
    // stand in here to see when it is done and for a disk that fails.
    virtual std::error_code SincronizaNoDisco(int fd);
    // The part of its own in a temporary file's name, drawn at random for each try. Tests
    // stand in here to put something under the name the writer is about to take.
    virtual quint32 ParteDoNome();

private:
    void Descarrega();
    // Fecha's steps: the content on the disk and the file closed; then its name.
    void PoeNoDisco();
    void TomaONome();
    [[noreturn]] void Falha(const QString &acao, std::error_code erro, QFileDevice::FileError tipo);

    QString caminho_;
    QString temporario_;
    QFile arquivo_;
    QByteArray pendente_;
    qint64 tamanho_ = 0;
};
