// The readers of ArquivoInteiro: a settings or working file read only when nobody else may have
// put it there (LeConfiavel), and a file from a folder other users may write, read whoever wrote
// it but never through a link or from a pipe or device (LeArquivoComum).
#include "ArquivoInteiro.h"
#include "FbEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process acts with the group `gid`.
bool desteProcesso(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    gid_t grupos[256];
    const int n = ::getgroups(256, grupos);
    return std::find(grupos, grupos + std::max(n, 0), gid) != grupos + std::max(n, 0);
}

QString nativo(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

[[noreturn]] void recusa(const QString &caminho, const QString &motivo, const QString &conselho)
{
    throw ErroArquivo(QStringLiteral("O arquivo %1 não foi lido: %2. %3").arg(nativo(caminho), motivo, conselho), caminho, motivo);
}

// What stands in a file's place when it is not a plain file, named for what it is, and what
// to do about it.
[[noreturn]] void recusaNoLugar(const QString &caminho, mode_t modo)
{
    struct Tipo {
        mode_t tipo;
        const char *motivo;
        const char *conselho;
    };
    static const Tipo tipos[] = {
        {S_IFLNK, "no lugar dele há um link (atalho) para outro arquivo, e um link numa pasta nunca é seguido",
         "Apague o link e ponha ali o próprio arquivo."},
        {S_IFIFO, "no lugar dele há um fifo (pipe com nome), que não é um arquivo comum",
         "Apague o fifo e ponha ali o próprio arquivo."},
        {S_IFDIR, "no lugar dele há uma pasta", "Dê outro nome à pasta e ponha ali o próprio arquivo."},
        {S_IFCHR, "no lugar dele há um dispositivo, que não é um arquivo comum",
         "Peça ao administrador que apague o dispositivo e ponha ali o próprio arquivo."},
        {S_IFBLK, "no lugar dele há um dispositivo, que não é um arquivo comum",
         "Peça ao administrador que apague o dispositivo e ponha ali o próprio arquivo."},
        {S_IFSOCK, "no lugar dele há um socket, que não é um arquivo comum", "Apague o socket e ponha ali o próprio arquivo."},
    };
    for (const Tipo &t : tipos)
        if ((modo & S_IFMT) == t.tipo)
            recusa(caminho, QString::fromUtf8(t.motivo), QString::fromUtf8(t.conselho));
    recusa(caminho, QStringLiteral("no lugar dele há algo que não é um arquivo comum"),
           QStringLiteral("Apague o que está lá ou peça ao administrador que o faça."));
}

// A file opened for reading by its last name in the folder looked at, so that what is checked
// is what is read: never through a link, never held at a fifo, never a device opened.
struct Leitura {
    int fd = -1;
    int numero = 0;         // the system's error when fd < 0: nothing of that name, or no access
    bool semPasta = false;  // the folder itself could not be reached
    struct stat st {};      // the file's
    struct stat pasta {};   // its folder's
};

Leitura abreParaLer(const QString &caminho)
{
    Leitura l;
    const QFileInfo info(caminho);
    const QByteArray nome = QFile::encodeName(info.fileName());
    // O_PATH: a folder the user may pass through without listing it serves.
    const int pasta = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (pasta < 0) {
        l.numero = errno;
        l.semPasta = true;
        return l;
    }
    ::fstat(pasta, &l.pasta);
    // The name taken as it stands, without reading from it: a link is taken as the link itself
    // (never followed), a fifo or a device as what it is, never opened for its data.
    const int lugar = ::openat(pasta, nome.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ::close(pasta);
    if (lugar < 0) {
        l.numero = errno;
        return l;
    }
    ::fstat(lugar, &l.st);
    if (!S_ISREG(l.st.st_mode)) {
        ::close(lugar);
        recusaNoLugar(caminho, l.st.st_mode);
    }
    // Opened for reading through what was looked at: whatever has taken the name since, what
    // is checked is what is read.
    l.fd = ::open(QStringLiteral("/proc/self/fd/%1").arg(lugar).toLatin1().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    l.numero = l.fd < 0 ? errno : 0;
    ::close(lugar);
    // Opened without waiting, as a pipe would have it wait; a plain file is read as any other.
    if (l.fd >= 0)
        ::fcntl(l.fd, F_SETFL, ::fcntl(l.fd, F_GETFL) & ~O_NONBLOCK);
    return l;
}

QByteArray leTudo(const QString &caminho, int fd)
{
    QFile arquivo;
    arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    QByteArray conteudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        recusa(caminho, CausaErroArquivo({}, QFileDevice::ReadError), QStringLiteral("Confira o disco."));
    return conteudo;
}

// A file is trusted when nobody but this user, the administrator or, in a folder a group
// shares, a member of that group can have made it what it is.
void confere(const QString &caminho, const struct stat &st, const struct stat &pasta)
{
    if (st.st_mode & S_IWOTH)
        recusa(caminho, QStringLiteral("qualquer usuário do computador pode alterá-lo"),
               QStringLiteral("Retire a permissão de gravação dos outros usuários (chmod o-w %1) depois de conferir o conteúdo dele.")
                   .arg(nativo(caminho)));
    if (st.st_uid == ::geteuid() || st.st_uid == 0)
        return;
    // A folder a group shares by design (the suite's shared folder, setgid, closed to the other
    // users): its members replace each other's files there, and only they can.
    const bool compartilhada = (pasta.st_mode & S_ISGID) && !(pasta.st_mode & S_IWOTH) && pasta.st_gid == st.st_gid &&
                               desteProcesso(st.st_gid);
    if (compartilhada)
        return;
    recusa(caminho,
           QStringLiteral("ele é do usuário %1 do sistema, que não é este usuário (%2), nem o administrador, nem um membro do grupo "
                          "que compartilha a pasta")
               .arg(fb::userName(st.st_uid), fb::userName(::geteuid())),
           QStringLiteral("Apague-o (ou peça ao administrador que o apague) e grave as configurações de novo."));
}

}  // namespace

std::optional<QByteArray> ArquivoInteiro::LeConfiavel(const QString &caminho)
{
    const Leitura l = abreParaLer(caminho);
    if (l.fd < 0) {
        if (l.semPasta || l.numero == ENOENT || l.numero == EACCES || l.numero == ENOTDIR)
            return std::nullopt;
        recusa(caminho, CausaErroArquivo(std::error_code(l.numero, std::generic_category())),
               QStringLiteral("Confira o arquivo e a pasta dele."));
    }
    try {
        confere(caminho, l.st, l.pasta);
    } catch (...) {
        ::close(l.fd);
        throw;
    }
    return leTudo(caminho, l.fd);
}

std::optional<QByteArray> ArquivoInteiro::LeArquivoComum(const QString &caminho)
{
    const Leitura l = abreParaLer(caminho);
    if (l.fd < 0) {
        if (l.numero == ENOENT || l.numero == ENOTDIR)
            return std::nullopt;
        if (l.numero == EACCES)
            recusa(caminho, QStringLiteral("o usuário %1 do sistema não tem permissão de lê-lo").arg(fb::userName(::geteuid())),
                   QStringLiteral("Peça ao dono do arquivo (%1) que dê a você permissão de leitura dele e da pasta dele.")
                       .arg(ArquivoInteiro::DonoDe(caminho)));
        recusa(caminho, CausaErroArquivo(std::error_code(l.numero, std::generic_category())),
               QStringLiteral("Confira o arquivo e a pasta dele."));
    }
    return leTudo(caminho, l.fd);
}

bool ArquivoInteiro::NadaParaLer(const QString &caminho)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) != 0 || S_ISDIR(st.st_mode);
}

QString ArquivoInteiro::DonoDe(const QString &caminho)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("?");
    return fb::userName(st.st_uid);
}
