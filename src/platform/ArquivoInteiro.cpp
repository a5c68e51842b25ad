#include "ArquivoInteiro.h"

#include "PastaSegura.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a file of a few thousand lines goes to the disk in a handful of writes.
constexpr qsizetype kBloco = 64 * 1024;

// The path the system is given: through the folder held, when the file's folder is one (see
// PastaPresa), so that a name swapped since the folder was reached does not lead the file away.
std::filesystem::path caminhoNativo(const QString &caminho)
{
    return std::filesystem::path(PastaPresa::NoSistema(caminho).toStdString());
}

// The error the system left after a Qt call that failed, or, where it left none, the closest
// one to Qt's kind of error.
std::error_code erroDoSistema(int numero, QFileDevice::FileError tipo)
{
    if (numero != 0)
        return {numero, std::generic_category()};
    switch (tipo) {
    case QFileDevice::ResourceError:
        // What Qt reports for a write refused for want of space.
        return std::make_error_code(std::errc::no_space_on_device);
    case QFileDevice::PermissionsError:
        return std::make_error_code(std::errc::permission_denied);
    default:
        return {};
    }
}

QString nomeDoUsuario(uid_t uid)
{
    struct passwd registro {};
    struct passwd *achado = nullptr;
    char area[4096];
    if (::getpwuid_r(uid, &registro, area, sizeof area, &achado) == 0 && achado)
        return QString::fromLocal8Bit(achado->pw_name);
    return QStringLiteral("nº %1").arg(uid);
}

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
    // Looked at before it is opened: a device is not even opened, and what is there is named.
    if (::fstatat(pasta, nome.constData(), &l.st, AT_SYMLINK_NOFOLLOW) != 0) {
        l.numero = errno;
        ::close(pasta);
        return l;
    }
    if (!S_ISREG(l.st.st_mode)) {
        ::close(pasta);
        recusaNoLugar(caminho, l.st.st_mode);
    }
    // Non-blocking: a pipe put in its place meanwhile would hold the program for ever.
    l.fd = ::openat(pasta, nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    l.numero = l.fd < 0 ? errno : 0;
    struct stat agora {};
    const bool trocado = l.fd < 0 ? ::fstatat(pasta, nome.constData(), &agora, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(agora.st_mode)
                                  : ::fstat(l.fd, &agora) != 0 || !S_ISREG(agora.st_mode);
    ::close(pasta);
    if (trocado) {
        if (l.fd >= 0)
            ::close(l.fd);
        recusaNoLugar(caminho, agora.st_mode);
    }
    if (l.fd >= 0) {
        l.st = agora;
        // Opened without waiting; a plain file is read as any other.
        ::fcntl(l.fd, F_SETFL, ::fcntl(l.fd, F_GETFL) & ~O_NONBLOCK);
    }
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
               .arg(nomeDoUsuario(st.st_uid), nomeDoUsuario(::geteuid())),
           QStringLiteral("Apague-o (ou peça ao administrador que o apague) e grave as configurações de novo."));
}

}  // namespace

ErroArquivo::ErroArquivo(const QString &mensagem, QString caminho, QString causa)
    : std::runtime_error(mensagem.toStdString()), caminho_(std::move(caminho)), causa_(std::move(causa))
{
}

QString CausaErroArquivo(std::error_code erro, QFileDevice::FileError tipo)
{
    if (erro) {
        using E = std::errc;
        struct Causa {
            E condicao;
            const char *texto;
        };
        static const Causa causas[] = {
            {E::no_space_on_device, "disco cheio"},
            {E::permission_denied, "sem permissão de gravação"},
            {E::operation_not_permitted, "sem permissão de gravação"},
            {E::read_only_file_system, "disco somente para leitura"},
            {E::io_error, "falha do disco (erro de entrada e saída)"},
            {E::no_such_file_or_directory, "a pasta não existe"},
            {E::not_a_directory, "o caminho não é uma pasta"},
            {E::is_a_directory, "existe uma pasta com este nome"},
            {E::too_many_files_open, "arquivos abertos demais"},
            {E::too_many_files_open_in_system, "arquivos abertos demais"},
            {E::file_too_large, "arquivo maior do que o disco permite"},
            {E::filename_too_long, "nome de arquivo longo demais"},
            {E::device_or_resource_busy, "arquivo em uso por outro programa"},
            {E::text_file_busy, "arquivo em uso por outro programa"},
            {E::not_enough_memory, "memória insuficiente"},
            {E::no_such_device, "disco não disponível"},
            {E::no_such_device_or_address, "disco não disponível"},
        };
        for (const Causa &c : causas)
            if (erro == c.condicao)
                return QString::fromUtf8(c.texto);
#ifdef EDQUOT
        if (erro.category() == std::generic_category() && erro.value() == EDQUOT)
            return QStringLiteral("cota de disco do usuário esgotada");
#endif
        return QStringLiteral("erro do sistema nº %1").arg(erro.value());
    }
    switch (tipo) {
    case QFileDevice::ResourceError:
        return QStringLiteral("disco cheio ou recursos do sistema esgotados");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de gravação");
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser aberto");
    case QFileDevice::ReadError:
        return QStringLiteral("falha de leitura do disco");
    case QFileDevice::RenameError:
        return QStringLiteral("o arquivo não pôde receber o seu nome");
    case QFileDevice::RemoveError:
        return QStringLiteral("o arquivo não pôde ser apagado");
    default:
        return QStringLiteral("falha de gravação no disco");
    }
}

QString CausaErroGravacao(const QFileDevice &arquivo, const QString &caminho, int numero)
{
    const QFileDevice::FileError tipo = arquivo.error() == QFileDevice::NoError ? QFileDevice::WriteError : arquivo.error();
    if (numero == ENOSPC ||
        (tipo != QFileDevice::PermissionsError && QStorageInfo(QFileInfo(caminho).absolutePath()).bytesAvailable() == 0))
        return CausaErroArquivo(std::make_error_code(std::errc::no_space_on_device));
    return CausaErroArquivo(numero != 0 ? std::error_code(numero, std::generic_category()) : std::error_code(), tipo);
}

// ---------------------------------------------------------------------------------------------

ArquivoInteiro::ArquivoInteiro(const QString &caminho) : caminho_(caminho) {}

ArquivoInteiro::~ArquivoInteiro()
{
    if (arquivo_.isOpen())
        Descarta();
}

bool ArquivoInteiro::EhTemporario(const QString &nome)
{
    static const QRegularExpression padrao(QStringLiteral("^.+\\.[0-9a-f]{8}\\.parcial$"));
    return padrao.match(nome).hasMatch();
}

int ArquivoInteiro::ApagaTemporariosAbandonados(const QString &pasta)
{
    int apagados = 0;
    const QDir dir(QFile::decodeName(PastaPresa::NoSistema(pasta)));
    for (const QString &nome : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!EhTemporario(nome))
            continue;
        std::error_code erro;
        const std::filesystem::path p = caminhoNativo(dir.filePath(nome));
        // A link goes as a link: what it points to is nobody's business here.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, erro)) && std::filesystem::remove(p, erro))
            ++apagados;
    }
    return apagados;
}

void ArquivoInteiro::Apaga(const QString &caminho)
{
    std::error_code erro;
    const auto situacao = std::filesystem::symlink_status(caminhoNativo(caminho), erro);
    // A folder of that name is the user's, never ours to delete: the message names it.
    if (std::filesystem::is_directory(situacao)) {
        const QString causa = CausaErroArquivo(std::make_error_code(std::errc::is_a_directory));
        throw ErroArquivo(QStringLiteral("A pasta %1 está no lugar do arquivo a gravar: apague-a ou dê outro nome a ela.")
                              .arg(QDir::toNativeSeparators(caminho)),
                          caminho, causa);
    }
    if (std::filesystem::exists(situacao))
        std::filesystem::remove(caminhoNativo(caminho), erro);
    else
        erro.clear();
    if (erro) {
        const QString causa = CausaErroArquivo(erro, QFileDevice::RemoveError);
        throw ErroArquivo(QStringLiteral("Não foi possível apagar o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), causa),
                          caminho, causa);
    }
}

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
            recusa(caminho, QStringLiteral("o usuário %1 do sistema não tem permissão de lê-lo").arg(nomeDoUsuario(::geteuid())),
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

void ArquivoInteiro::Substitui(const QString &caminho, const QByteArray &bytes)
{
    ArquivoInteiro arquivo(caminho);
    try {
        arquivo.Abre();
    } catch (const ErroArquivo &) {
        // A folder of the program's installation may be closed to the user while its settings
        // file is the user's to change.
        const int fd = ::access(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), W_OK) != 0
                           ? ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                           : -1;
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            if (fd >= 0)
                ::close(fd);
            throw;
        }
        QFile direto;
        direto.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (::ftruncate(fd, 0) != 0 || direto.write(bytes) != bytes.size() || !direto.flush()) {
            const QString causa = CausaErroGravacao(direto, caminho, errno);
            throw ErroArquivo(QStringLiteral("Erro ao gravar o arquivo %1: %2.").arg(nativo(caminho), causa), caminho, causa);
        }
        return;
    }
    arquivo.Grava(bytes);
    arquivo.Fecha();
}

unsigned ArquivoInteiro::ModoPermitido(const QString &caminho, unsigned modo)
{
    struct stat pasta {};
    const bool compartilhada =
        ::stat(PastaPresa::NoSistema(QFileInfo(caminho).absolutePath()).constData(), &pasta) == 0 && (pasta.st_mode & S_ISGID);
    return modo & 07777 & ~unsigned(S_IWOTH) & ~unsigned(compartilhada ? 0 : S_IWGRP);
}

bool ArquivoInteiro::PastaSoDoUsuario(const QString &pasta)
{
    try {
        ::close(AbrePastaSegura(pasta, RegraDaPasta::SoDoUsuario, false).fd);
        return true;
    } catch (const RecusaDaPasta &) {
        return false;
    }
}

QString ArquivoInteiro::DonoDe(const QString &caminho)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("?");
    return nomeDoUsuario(st.st_uid);
}

void ArquivoInteiro::Abre()
{
    pendente_.clear();
    pendente_.reserve(kBloco);
    // A name nobody else uses, made by this call alone: O_EXCL refuses a name that exists,
    // whatever it is (a file of another program, a folder, a link planted there), and
    // O_NOFOLLOW never writes through a link.
    int descritor = -1;
    int numero = EEXIST;
    for (int tentativa = 0; tentativa < 16 && numero == EEXIST; ++tentativa) {
        temporario_ = caminho_ + QStringLiteral(".%1.parcial").arg(ParteDoNome(), 8, 16, QLatin1Char('0'));
        descritor = ::open(PastaPresa::NoSistema(temporario_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        numero = descritor < 0 ? errno : 0;
    }
    if (descritor < 0) {
        temporario_.clear();
        Falha(QStringLiteral("Não foi possível criar o arquivo %1: %2."), std::error_code(numero, std::generic_category()),
              QFileDevice::OpenError);
    }
    // The mode the umask gave, less what no file of the suite may have: a umask of 0 must not
    // make a file every user may rewrite.
    struct stat st {};
    if (::fstat(descritor, &st) == 0) {
        const unsigned modo = ModoPermitido(caminho_, st.st_mode & 07777);
        if (modo != (st.st_mode & 07777) && ::fchmod(descritor, mode_t(modo)) != 0) {
            const int erroModo = errno;
            ::close(descritor);
            Falha(QStringLiteral("Não foi possível criar o arquivo %1: %2."), std::error_code(erroModo, std::generic_category()),
                  QFileDevice::PermissionsError);
        }
    }
    // Unbuffered: the blocks are gathered here, so a failing write is seen when it happens,
    // with the system's reason.
    if (!arquivo_.open(descritor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descritor);
        Falha(QStringLiteral("Não foi possível criar o arquivo %1: %2."), {}, arquivo_.error());
    }
}

quint32 ArquivoInteiro::ParteDoNome()
{
    return QRandomGenerator::global()->generate();
}

void ArquivoInteiro::Grava(const char *dados, qsizetype tamanho)
{
    pendente_.append(dados, tamanho);
    if (pendente_.size() >= kBloco)
        Descarrega();
}

void ArquivoInteiro::Descarrega()
{
    if (pendente_.isEmpty())
        return;
    if (const std::error_code erro = GravaNoDisco(pendente_.constData(), pendente_.size()))
        Falha(QStringLiteral("Erro ao gravar o arquivo %1: %2."), erro, QFileDevice::WriteError);
    pendente_.clear();
}

std::error_code ArquivoInteiro::GravaNoDisco(const char *dados, qint64 tamanho)
{
    while (tamanho > 0) {
        errno = 0;
        const qint64 gravados = arquivo_.write(dados, tamanho);
        if (gravados <= 0) {
            const int numero = errno;
            const std::error_code erro = erroDoSistema(numero, arquivo_.error());
            return erro ? erro : std::make_error_code(std::errc::io_error);
        }
        dados += gravados;
        tamanho -= gravados;
    }
    return {};
}

void ArquivoInteiro::Fecha()
{
    Descarrega();
    errno = 0;
    arquivo_.close();
    if (arquivo_.error() != QFileDevice::NoError) {
        const int numero = errno;
        Falha(QStringLiteral("Erro ao fechar o arquivo %1: %2."), erroDoSistema(numero, arquivo_.error()), arquivo_.error());
    }
    // The rename replaces a file of the same name in one step.
    std::error_code erro;
    std::filesystem::rename(caminhoNativo(CaminhoTemporario()), caminhoNativo(caminho_), erro);
    if (erro)
        Falha(QStringLiteral("Não foi possível concluir o arquivo %1: %2."), erro, QFileDevice::RenameError);
}

void ArquivoInteiro::Descarta() noexcept
{
    pendente_.clear();
    if (arquivo_.isOpen())
        arquivo_.close();
    if (!temporario_.isEmpty())
        ::unlink(PastaPresa::NoSistema(temporario_).constData());
}

void ArquivoInteiro::Falha(const QString &acao, std::error_code erro, QFileDevice::FileError tipo)
{
    Descarta();
    const QString causa = CausaErroArquivo(erro, tipo);
    throw ErroArquivo(acao.arg(QDir::toNativeSeparators(caminho_), causa), caminho_, causa);
}
