#include "TravaPasta.h"

#include "ArquivoInteiro.h"
#include "PastaSegura.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Defined by a test program alone: in the programs the weak reference stays empty.
[[gnu::weak]] void ParadaDaTravaDeTeste(MomentoDaTrava momento, const QString &arquivo);

namespace {

// A live holder writes its lines right after it creates the file. One that names nobody for
// longer than this, with nobody holding it, was left so: by a program stopped in between, a
// full disk, a copy.
constexpr auto kCarencia = 3s;
// However the file changes meanwhile, a run waits no longer than this for it.
constexpr auto kEsperaMaxima = 30s;
constexpr auto kIntervalo = 20ms;

// The programs that take these locks, by their executables' names.
const QString kPralm = QStringLiteral("pralm");
const QString kGerasim = QStringLiteral("gerasim");

QString &UsuarioDoPrograma()
{
    static QString usuario;
    return usuario;
}

void Para(MomentoDaTrava momento, const QString &arquivo)
{
    if (ParadaDaTravaDeTeste)
        ParadaDaTravaDeTeste(momento, arquivo);
}

// The holder a lock file names.
struct Dono {
    qint64 processo = 0;
    QString programa, computador, usuario;
    QString usuarioDoPrograma;  // the one the program was started for, when it was
    QByteArray idMaquina, idBoot;
};

// A lock file as found by a run that could not create it.
struct Encontrada {
    enum Estado {
        Sumiu,       // released meanwhile
        Ilegivel,    // names nobody: being written, or left so
        Abandonada,  // names a program gone from this computer
        Viva,        // names a holder that is running, or may be (on another computer)
        Erro,        // cannot be looked at: `erro` says why
    } estado = Sumiu;
    int erro = 0;
    dev_t disco = 0;
    ino_t inode = 0;
    QByteArray conteudo;
    bool emUso = false;  // a program holds its flock: the holder, alive, on this computer
    Dono dono;
};

QString Causa(int erro)
{
    return CausaErroArquivo(std::error_code(erro, std::generic_category()));
}

QString NomeDoUsuario(uid_t uid)
{
    struct passwd registro {};
    struct passwd *achado = nullptr;
    char area[4096];
    if (::getpwuid_r(uid, &registro, area, sizeof area, &achado) != 0 || !achado)
        return QString();
    return QString::fromLocal8Bit(achado->pw_name);
}

QByteArray CaminhoDoProcesso(qint64 processo, const char *item)
{
    return "/proc/" + QByteArray::number(processo) + '/' + item;
}

// The name of the executable a process runs, empty when it cannot be seen.
QString ProgramaDoProcesso(qint64 processo)
{
    char alvo[4096];
    const ssize_t n = ::readlink(CaminhoDoProcesso(processo, "exe").constData(), alvo, sizeof alvo);
    if (n <= 0 || size_t(n) == sizeof alvo)
        return QString();
    QByteArray caminho(alvo, n);
    if (caminho.endsWith(" (deleted)"))
        caminho.chop(int(sizeof " (deleted)") - 1);
    return QFileInfo(QFile::decodeName(caminho)).fileName();
}

QString UsuarioDoProcesso(qint64 processo)
{
    struct stat st {};
    if (::stat(CaminhoDoProcesso(processo, "").constData(), &st) != 0)
        return QString();
    return NomeDoUsuario(st.st_uid);
}

// Pid, program, computer, machine id, boot id, user, the program's user: each line ends with a
// line break, and the first three at least are there (before Qt 5.10 they were all). A file cut
// short, empty or of other contents names nobody.
bool LeDono(const QByteArray &conteudo, Dono *dono)
{
    const QList<QByteArray> linhas = conteudo.split('\n');
    if (linhas.size() < 4)
        return false;
    bool ok = false;
    dono->processo = linhas[0].toLongLong(&ok);
    if (!ok || dono->processo <= 0)
        return false;
    const auto linha = [&](qsizetype i) { return i + 1 < linhas.size() ? linhas[i] : QByteArray(); };
    dono->programa = QString::fromUtf8(linhas[1]);
    dono->computador = QString::fromUtf8(linhas[2]);
    dono->idMaquina = linha(3);
    dono->idBoot = linha(4);
    dono->usuario = QString::fromUtf8(linha(5));
    dono->usuarioDoPrograma = QString::fromUtf8(linha(6));
    return true;
}

// As QLockFile judges it, so that a lock of either is judged alike.
bool NesteComputador(const Dono &dono)
{
    bool mesmo = dono.computador.isEmpty() || dono.computador == QSysInfo::machineHostName();
    if (!dono.idMaquina.isEmpty()) {
        const QByteArray nosso = QSysInfo::machineUniqueId();
        if (!nosso.isEmpty())
            mesmo = nosso == dono.idMaquina;
    }
    return mesmo;
}

bool Vivo(const Dono &dono)
{
    if (dono.processo > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(pid_t(dono.processo), 0) == -1 && errno == ESRCH)
        return false;
    // The number may have gone to another program since.
    const QString programa = QFileInfo(dono.programa).fileName();
    const QString nome = ProgramaDoProcesso(dono.processo);
    if (!nome.isEmpty())
        return nome == programa;
    // Another user's process hides its executable, not its short name (15 characters). A
    // program that cannot be named is taken for the holder: a folder in use is never taken.
    QFile curto(QFile::decodeName(CaminhoDoProcesso(dono.processo, "comm")));
    if (curto.open(QIODevice::ReadOnly)) {
        const QString nomeCurto = QString::fromUtf8(curto.readAll()).trimmed();
        if (!nomeCurto.isEmpty())
            return nomeCurto == programa.left(15);
    }
    return true;
}

// Looks at an open lock file. With `segura` the look keeps a shared flock on it (till the
// descriptor closes), which no holder can have meanwhile.
void Examina(int fd, Encontrada *x, bool segura)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        x->estado = Encontrada::Erro;
        x->erro = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        x->estado = Encontrada::Erro;
        x->erro = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return;
    }
    x->disco = st.st_dev;
    x->inode = st.st_ino;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        if (!segura)
            ::flock(fd, LOCK_UN);
    } else {
        x->emUso = errno == EWOULDBLOCK;
    }
    char area[4096];
    const ssize_t n = ::pread(fd, area, sizeof area, 0);
    if (n < 0) {
        x->estado = Encontrada::Erro;
        x->erro = errno;
        return;
    }
    x->conteudo = QByteArray(area, n);
    if (!LeDono(x->conteudo, &x->dono))
        x->estado = Encontrada::Ilegivel;
    else if (!x->emUso && NesteComputador(x->dono) &&
             ((!x->dono.idBoot.isEmpty() && x->dono.idBoot != QSysInfo::bootUniqueId()) || !Vivo(x->dono)))
        x->estado = Encontrada::Abandonada;
    else
        x->estado = Encontrada::Viva;
}

Encontrada Examina(const QByteArray &nativo)
{
    Encontrada x;
    // Never through a link, and without waiting on a pipe put in its place: another user who
    // may write the folder would hold or point the run anywhere.
    const int fd = ::open(nativo.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            x.estado = Encontrada::Erro;
            x.erro = errno;
        }
        return x;
    }
    Examina(fd, &x, false);
    ::close(fd);
    return x;
}

struct Remocao {
    enum { Removida, DeNovo, Falhou } resultado;
    QString causa;
};

// Removes an abandoned lock file, unless it changed since it was seen (another file in its
// place, or the same one written meanwhile by a holder whose hold this computer may not see, on
// another computer sharing the folder) or somebody holds it now. Two runs never remove it both
// (the second would remove the lock the first took in its place): removals go one at a time,
// under the same guard file as QLockFile's.
Remocao RemoveAbandonada(const QByteArray &nativo, const Encontrada &vista)
{
    QLockFile guarda(QFile::decodeName(nativo) + QStringLiteral(".rmlock"));
    if (!guarda.tryLock(0)) {
        if (guarda.error() == QLockFile::LockFailedError)
            return {Remocao::DeNovo, {}};
        return {Remocao::Falhou, guarda.error() == QLockFile::PermissionError ? Causa(EACCES)
                                                                              : CausaErroArquivo({}, QFileDevice::ResourceError)};
    }
    const int fd = ::open(nativo.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Remocao{Remocao::DeNovo, {}} : Remocao{Remocao::Falhou, Causa(errno)};
    Encontrada agora;
    Examina(fd, &agora, true);
    const bool mesma = agora.estado == vista.estado && !agora.emUso && agora.disco == vista.disco &&
                       agora.inode == vista.inode && agora.conteudo == vista.conteudo;
    const int erro = mesma && ::unlink(nativo.constData()) != 0 ? errno : 0;
    ::close(fd);
    if (!mesma)
        return {Remocao::DeNovo, {}};
    return erro ? Remocao{Remocao::Falhou, Causa(erro)} : Remocao{Remocao::Removida, {}};
}

// Whether the name `nativo` is still the file open as `fd`.
bool NomeAindaE(const QByteArray &nativo, int fd)
{
    struct stat aberto {};
    struct stat nome {};
    return ::fstat(fd, &aberto) == 0 && ::stat(nativo.constData(), &nome) == 0 && aberto.st_dev == nome.st_dev &&
           aberto.st_ino == nome.st_ino;
}

// Holds the new lock file and names this process in it; the error that stopped it, or 0.
int GravaDono(int fd)
{
    // Held before the file names anybody, so that a run looking at it meanwhile sees it being
    // written. A look holds it only for a moment.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const qint64 processo = QCoreApplication::applicationPid();
    const QByteArray linhas = QByteArray::number(processo) + '\n' + ProgramaDoProcesso(processo).toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                              QSysInfo::bootUniqueId() + '\n' + NomeDoUsuario(::geteuid()).toUtf8() + '\n' +
                              UsuarioDoPrograma().toUtf8() + '\n';
    qsizetype gravados = 0;
    while (gravados < linhas.size()) {
        const ssize_t n = ::write(fd, linhas.constData() + gravados, size_t(linhas.size() - gravados));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        gravados += n;
    }
    ::fdatasync(fd);
    return 0;
}

QString DoPrograma(const QString &programa)
{
    if (programa == kPralm)
        return QStringLiteral("da tela de geração do programa pralm");
    if (programa == kGerasim)
        return QStringLiteral("do gerasim");
    if (programa.isEmpty())
        return QStringLiteral("de um programa que não se identificou");
    return QStringLiteral("do programa %1").arg(programa);
}

// The refusal for a live holder: who it is and what to do. A holder on this computer is
// running (a holder gone from it leaves no lock that holds), so deleting its file is never the
// advice: its program is named, and its user, for whoever can end it. Only one on another
// computer may be gone without this computer knowing it.
QString RecusaPorDono(const Dono &dono, const QString &pasta, const QString &arquivo, const UsoDaPasta &uso)
{
    const bool aqui = NesteComputador(dono);
    const QString computador = dono.computador.isEmpty() ? QStringLiteral("?") : dono.computador;
    const QString usuario = aqui ? UsuarioDoProcesso(dono.processo) : dono.usuario;
    // The screen keeps what it holds until it is closed, its run over or not.
    const bool tela = uso.ateFecharTela && dono.programa == kPralm;
    QString quem = QStringLiteral("Ela é ") + DoPrograma(dono.programa);
    // The program's user is the name colleagues know; the system's, who can end the program.
    if (!dono.usuarioDoPrograma.isEmpty() && !usuario.isEmpty())
        quem += QStringLiteral(", do usuário %1 (usuário %2 do sistema)").arg(dono.usuarioDoPrograma, usuario);
    else if (!dono.usuarioDoPrograma.isEmpty() || !usuario.isEmpty())
        quem += QStringLiteral(", do usuário ") + (usuario.isEmpty() ? dono.usuarioDoPrograma : usuario);
    quem += aqui ? QStringLiteral(", neste computador") : QStringLiteral(", no computador ") + computador;
    if (tela)
        quem += QStringLiteral("; a tela mantém a reserva até ser fechada, mesmo depois do fim da geração");
    QString texto = QStringLiteral("Outra %1 %2 (%3) (computador %4, processo %5).\n%6.\n%7%8")
                        .arg(uso.trabalho, uso.uso, pasta, computador, QString::number(dono.processo), quem,
                             tela ? QStringLiteral("Feche essa tela") : QStringLiteral("Aguarde o fim dela"), uso.conselho);
    if (aqui)
        return texto;
    if (tela)
        return texto + QStringLiteral("\nSe a tela de geração no computador %1 estiver fechada, apague o arquivo %2.").arg(computador, arquivo);
    return texto + QStringLiteral("\nSe nenhuma %1 estiver em andamento no computador %2, apague o arquivo %3.")
                       .arg(uso.trabalhoCurto, computador, arquivo);
}

// `uso` null: a moment's use, that neither waits nor takes over a file that names nobody.
PastaReservada Reserva(const QString &pasta, const QString &nomeTrava, const UsoDaPasta *uso)
{
    PastaReservada r;
    const QString arquivo = QDir(pasta).filePath(nomeTrava);
    // In a folder the run holds, through it: a folder swapped meanwhile gets no lock of ours.
    const QByteArray nativo = PastaPresa::NoSistema(arquivo);
    QString pastaNativa = QDir::toNativeSeparators(pasta);
    if (!pastaNativa.endsWith(QDir::separator()))
        pastaNativa += QDir::separator();
    const QString arquivoNativo = QDir::toNativeSeparators(arquivo);
    const QString trabalho = uso ? uso->trabalhoCurto : UsoDaPasta().trabalhoCurto;
    const auto falha = [&](const QString &causa) {
        r.recusa = QStringLiteral("Não foi possível reservar a pasta (%1) para a %2: %3.").arg(pastaNativa, trabalho, causa);
        return std::move(r);
    };

    const QDeadlineTimer limite(kEsperaMaxima);
    QDeadlineTimer carencia;  // for the file that names nobody, seen since
    dev_t discoVisto = 0;
    ino_t inodeVisto = 0;
    QByteArray conteudoVisto;
    bool tomadaDeAbandonada = false;
    for (;;) {
        const int fd = ::open(nativo.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Readable by all (a refusal names the holder), written by nobody else, whatever
            // the umask.
            struct stat criada {};
            if (::fstat(fd, &criada) == 0)
                ::fchmod(fd, mode_t(ArquivoInteiro::ModoPermitido(arquivo, criada.st_mode & 0777)));
            Para(MomentoDaTrava::Criada, arquivo);
            if (const int erro = GravaDono(fd)) {
                if (NomeAindaE(nativo, fd))
                    ::unlink(nativo.constData());
                ::close(fd);
                return falha(Causa(erro));
            }
            // A run that found the file empty for the whole grace (this process held up between
            // creating it and holding it) took it for abandoned and removed it: it is not ours.
            if (!NomeAindaE(nativo, fd)) {
                ::close(fd);
                continue;
            }
            r.trava = std::make_unique<TravaPasta>(arquivo, fd);
            if (tomadaDeAbandonada)
                r.aviso = QStringLiteral("O arquivo de trava %1 estava vazio ou ilegível e nenhum programa o estava gravando: "
                                         "foi tomado como abandonado (o que resta de um programa interrompido ao criá-lo, de um "
                                         "disco cheio ou de uma cópia), e a pasta (%2) foi reservada para esta %3.")
                              .arg(arquivoNativo, pastaNativa, trabalho);
            return r;
        }
        if (errno != EEXIST)
            return falha(Causa(errno));

        const Encontrada x = Examina(nativo);
        switch (x.estado) {
        case Encontrada::Sumiu:
            continue;
        case Encontrada::Erro:
            if (x.erro == EACCES || x.erro == EPERM)
                return falha(QStringLiteral("sem permissão para ler o arquivo de trava %1").arg(arquivoNativo));
            if (x.erro == EISDIR || x.erro == EINVAL || x.erro == ELOOP)
                return falha(QStringLiteral("existe no lugar do arquivo de trava %1 algo que não é um arquivo").arg(arquivoNativo));
            return falha(QStringLiteral("o arquivo de trava %1 não pôde ser lido: %2").arg(arquivoNativo, Causa(x.erro)));
        case Encontrada::Viva:
            if (uso)
                r.recusa = RecusaPorDono(x.dono, pastaNativa, arquivoNativo, *uso);
            return r;
        case Encontrada::Abandonada:
        case Encontrada::Ilegivel:
            break;
        }
        if (x.estado == Encontrada::Ilegivel) {
            if (!uso)
                return r;
            // Another file, or the same one written meanwhile (by a holder on another computer,
            // whose hold may not be seen here on a shared folder): its writer is alive.
            if (x.disco != discoVisto || x.inode != inodeVisto || x.conteudo != conteudoVisto) {
                discoVisto = x.disco;
                inodeVisto = x.inode;
                conteudoVisto = x.conteudo;
                carencia = QDeadlineTimer(kCarencia);
            }
        }
        // A file of a program gone from this computer goes at once (nothing to say: the holder
        // named is gone); one that names nobody, once its grace is over with nobody holding it.
        if (x.estado == Encontrada::Abandonada || (!x.emUso && carencia.hasExpired())) {
            Para(MomentoDaTrava::AntesDeApagar, arquivo);
            const Remocao remocao = RemoveAbandonada(nativo, x);
            if (remocao.resultado == Remocao::Removida) {
                tomadaDeAbandonada = tomadaDeAbandonada || x.estado == Encontrada::Ilegivel;
                continue;
            }
            if (remocao.resultado == Remocao::Falhou)
                return falha(QStringLiteral("o arquivo de trava %1, abandonado, não pôde ser apagado: %2").arg(arquivoNativo, remocao.causa));
        }
        if (limite.hasExpired())
            return falha(QStringLiteral("o arquivo de trava %1 está em uso por outro programa, que não gravou nele quem é")
                             .arg(arquivoNativo));
        QThread::msleep(std::chrono::milliseconds(kIntervalo).count());
    }
}

}  // namespace

TravaPasta::~TravaPasta()
{
    // Removed only while the name is still this lock's: a file put there since (this one
    // deleted by hand and the folder taken by another run) is the other run's.
    const QByteArray nativo = QFile::encodeName(arquivo_);
    if (NomeAindaE(nativo, descritor_))
        ::unlink(nativo.constData());
    ::close(descritor_);
}

void DefineUsuarioDoPrograma(const QString &usuario) { UsuarioDoPrograma() = usuario; }

PastaReservada ReservaPastaDaGeracao(const QString &pasta, const QString &nomeTrava, const UsoDaPasta &uso)
{
    return Reserva(pasta, nomeTrava, &uso);
}

std::unique_ptr<TravaPasta> TravaSeLivre(const QString &pasta, const QString &nomeTrava)
{
    return Reserva(pasta, nomeTrava, nullptr).trava;
}
