// The writer of ArquivoInteiro: a file written under a temporary name and given its own only
// when closed whole; and the deleting of a file and of the temporary files a crash left.
#include "ArquivoInteiro.h"

#include "PastaSegura.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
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

std::error_code sincroniza(int fd)
{
#ifdef PRALM_SEM_SINCRONIA
    // Only in the sync benchmark's own build, the baseline that the syncs' cost is measured
    // against (bench/sincronia); never in the programs'.
    (void)fd;
    return {};
#else
    // fdatasync: the content and what reading it back needs (its size), not its times.
    if (::fdatasync(fd) == 0)
        return {};
    return {errno, std::generic_category()};
#endif
}

// The folder of `caminho` put on the disk through `sincroniza`, so that the name a file has just
// taken survives a power cut too. A folder this user may pass through but not read cannot be
// opened to be synced, and is left to the system.
template <typename Sincroniza>
void sincronizaPasta(const QString &caminho, Sincroniza sincroniza)
{
    const int fd = ::open(PastaPresa::NoSistema(QFileInfo(caminho).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::error_code erro = sincroniza(fd);
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps its entries as it keeps them.
    if (erro && erro != std::errc::invalid_argument) {
        const QString causa = CausaErroArquivo(erro, QFileDevice::WriteError);
        throw ErroArquivo(QStringLiteral("Erro ao gravar o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), causa), caminho, causa);
    }
}

}  // namespace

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

void ArquivoInteiro::Substitui(const QString &caminho, const QByteArray &bytes)
{
    ArquivoInteiro arquivo(caminho);
    arquivo.Abre();
    arquivo.Grava(bytes);
    arquivo.Fecha();
}

void ArquivoInteiro::Abre()
{
    pendente_.clear();
    tamanho_ = 0;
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
    tamanho_ += tamanho;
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
    Conclui();
    const std::vector<ErroArquivo> erros = NomeiaJuntos({this});
    if (!erros.empty())
        throw erros.front();
}

void ArquivoInteiro::Conclui()
{
    Descarrega();
    // A file waiting for its name keeps no block: a run keeps some ninety of them.
    pendente_ = QByteArray();
#if defined(__linux__) && !defined(PRALM_SEM_SINCRONIA)
    // The disk starts on it now, while the program goes on with its next file: the wait in
    // PoeNoDisco is then the one for the system's record of them all, not one for each file's
    // blocks. Only a start: PoeNoDisco still waits for the disk, so a failure here changes
    // nothing and is left to it.
    ::sync_file_range(arquivo_.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void ArquivoInteiro::PoeNoDisco()
{
    // On the disk before it takes its name: a system that writes the rename first would leave,
    // after a power cut, the name on an empty or cut-short file.
    if (const std::error_code erro = SincronizaNoDisco(arquivo_.handle()))
        Falha(QStringLiteral("Erro ao gravar o arquivo %1: %2."), erro, QFileDevice::WriteError);
    errno = 0;
    arquivo_.close();
    if (arquivo_.error() != QFileDevice::NoError) {
        const int numero = errno;
        Falha(QStringLiteral("Erro ao fechar o arquivo %1: %2."), erroDoSistema(numero, arquivo_.error()), arquivo_.error());
    }
}

void ArquivoInteiro::TomaONome()
{
    // The rename replaces a file of the same name in one step.
    std::error_code erro;
    std::filesystem::rename(caminhoNativo(CaminhoTemporario()), caminhoNativo(caminho_), erro);
    if (erro)
        Falha(QStringLiteral("Não foi possível concluir o arquivo %1: %2."), erro, QFileDevice::RenameError);
}

std::vector<ErroArquivo> ArquivoInteiro::NomeiaJuntos(const std::vector<ArquivoInteiro *> &arquivos)
{
    // Each error with the place of its file among those given, to be given back in that order
    // whichever step failed.
    std::vector<std::pair<std::size_t, ErroArquivo>> erros;
    std::vector<std::size_t> noDisco;
    // Every file on the disk before any takes its name: the first wait has the system record
    // them all, and each after it finds its own already there.
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        try {
            arquivos[i]->PoeNoDisco();
            noDisco.push_back(i);
        } catch (const ErroArquivo &e) {
            erros.emplace_back(i, e);
        }
    }
    // Each folder once, through the first of its files (whose disk it is).
    std::vector<std::pair<QString, ArquivoInteiro *>> pastas;
    for (const std::size_t i : noDisco) {
        ArquivoInteiro *a = arquivos[i];
        try {
            a->TomaONome();
        } catch (const ErroArquivo &e) {
            erros.emplace_back(i, e);
            continue;
        }
        const QString pasta = QFileInfo(a->caminho_).absolutePath();
        if (std::none_of(pastas.begin(), pastas.end(), [&](const auto &p) { return p.first == pasta; }))
            pastas.emplace_back(pasta, a);
    }
    for (const auto &[pasta, a] : pastas)
        sincronizaPasta(a->caminho_, [a](int fd) { return a->SincronizaNoDisco(fd); });
    std::stable_sort(erros.begin(), erros.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<ErroArquivo> resultado;
    for (auto &[i, e] : erros)
        resultado.push_back(std::move(e));
    return resultado;
}

void ArquivoInteiro::SincronizaPasta(const QString &caminho)
{
    sincronizaPasta(caminho, [](int fd) { return sincroniza(fd); });
}

std::error_code ArquivoInteiro::SincronizaNoDisco(int fd)
{
    return sincroniza(fd);
}

std::error_code ArquivoInteiro::SincronizaDescritor(int fd)
{
    return sincroniza(fd);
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
