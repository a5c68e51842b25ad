#include "ProgramaTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstddef>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <pthread.h>
#include <sys/fanotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kDoisMinutos = 120000;

}  // namespace

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    return ExecutaPrograma(programa, argumentos, QProcessEnvironment::systemEnvironment());
}

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    return FimDoPrograma(p);
}

ResultadoPrograma FimDoPrograma(QProcess &programa)
{
    ResultadoPrograma r;
    // waitForFinished is false for a program that has already ended.
    if (programa.state() != QProcess::NotRunning && !programa.waitForFinished(kDoisMinutos)) {
        programa.kill();
        programa.waitForFinished();
        r.saida = QString::fromUtf8(programa.readAll());
        return r;
    }
    if (programa.error() == QProcess::FailedToStart)
        return r;
    r.codigo = programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
    r.saida = QString::fromUtf8(programa.readAll());
    return r;
}

bool EsperaQue(QProcess &programa, const std::function<bool()> &condicao)
{
    const QDeadlineTimer limite(kDoisMinutos);
    while (!limite.hasExpired()) {
        if (condicao())
            return true;
        if (programa.state() == QProcess::NotRunning)
            return condicao();
        programa.waitForFinished(1);
    }
    return false;
}

void EnviaSinal(const QProcess &programa, int sinal)
{
#ifdef Q_OS_UNIX
    ::kill(pid_t(programa.processId()), sinal);
#else
    Q_UNUSED(programa);
    Q_UNUSED(sinal);
#endif
}

bool SinalTomado(const QProcess &programa)
{
    QFile estado(QStringLiteral("/proc/%1/status").arg(programa.processId()));
    if (!estado.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &linha : estado.readAll().split('\n'))
        if (linha.startsWith("ShdPnd:"))
            return linha.mid(7).trimmed().toULongLong(nullptr, 16) == 0;
    return true;
}

const std::vector<SinalDeTermino> &SinaisDeTermino()
{
    static const std::vector<SinalDeTermino> sinais{
        {SIGINT, "interrompida por Ctrl+C"},
        {SIGTERM, "interrompida pelo sistema (sinal 15)"},
#ifdef SIGHUP
        {SIGHUP, "interrompida: o terminal ou a sessão foi fechado (sinal 1)"},
#endif
    };
    return sinais;
}

QString TextoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou: %1>").arg(p.errorString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

AberturaPresa::AberturaPresa(const QString &pasta)
{
#ifdef Q_OS_LINUX
    fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 &&
        ::fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, QFile::encodeName(pasta).constData()) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
#else
    Q_UNUSED(pasta);
#endif
}

AberturaPresa::~AberturaPresa()
{
    Solta();
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

bool AberturaPresa::EsperaAbertura(QProcess &programa, const std::function<bool(const QString &arquivo)> &qual,
                                   const std::function<bool()> &desiste)
{
#ifdef Q_OS_LINUX
    return fd_ >= 0 && EsperaQue(programa, [&] {
               if (desiste && presas_.empty() && desiste())
                   return true;
               pollfd espera{fd_, POLLIN, 0};
               if (!presas_.empty() || ::poll(&espera, 1, 0) <= 0)
                   return !presas_.empty();
               alignas(fanotify_event_metadata) char area[4096];
               ssize_t n = ::read(fd_, area, sizeof area);
               for (auto *e = reinterpret_cast<fanotify_event_metadata *>(area); n > 0 && FAN_EVENT_OK(e, n); e = FAN_EVENT_NEXT(e, n)) {
                   if (e->fd < 0)
                       continue;
                   const QString arquivo = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(e->fd)).symLinkTarget();
                   if (presas_.empty() && (!qual || qual(QFileInfo(arquivo).fileName()))) {
                       presas_.push_back(e->fd);
                       continue;
                   }
                   const fanotify_response resposta{e->fd, FAN_ALLOW};
                   [[maybe_unused]] const ssize_t escrito = ::write(fd_, &resposta, sizeof resposta);
                   ::close(e->fd);
               }
               return !presas_.empty();
           }) && !presas_.empty();
#else
    Q_UNUSED(programa);
    Q_UNUSED(qual);
    Q_UNUSED(desiste);
    return false;
#endif
}

void AberturaPresa::SoltaAPresa()
{
#ifdef Q_OS_LINUX
    for (const int presa : presas_) {
        const fanotify_response resposta{presa, FAN_ALLOW};
        [[maybe_unused]] const ssize_t n = ::write(fd_, &resposta, sizeof resposta);
        ::close(presa);
    }
#endif
    presas_.clear();
}

void AberturaPresa::Solta()
{
#ifdef Q_OS_LINUX
    if (fd_ < 0)
        return;
    // No later opening waits: the mark goes first, then the ones that came are answered.
    ::fanotify_mark(fd_, FAN_MARK_FLUSH, 0, AT_FDCWD, nullptr);
    for (const int presa : presas_) {
        const fanotify_response resposta{presa, FAN_ALLOW};
        [[maybe_unused]] const ssize_t n = ::write(fd_, &resposta, sizeof resposta);
        ::close(presa);
    }
    presas_.clear();
    AtendeAsOutras();
#endif
}

void AberturaPresa::AtendeAsOutras()
{
#ifdef Q_OS_LINUX
    if (fd_ < 0)
        return;
    alignas(fanotify_event_metadata) char area[4096];
    for (pollfd espera{fd_, POLLIN, 0}; ::poll(&espera, 1, 0) > 0;) {
        ssize_t n = ::read(fd_, area, sizeof area);
        if (n <= 0)
            break;
        for (auto *e = reinterpret_cast<fanotify_event_metadata *>(area); FAN_EVENT_OK(e, n); e = FAN_EVENT_NEXT(e, n)) {
            if (e->fd < 0)
                continue;
            const fanotify_response resposta{e->fd, FAN_ALLOW};
            [[maybe_unused]] const ssize_t escrito = ::write(fd_, &resposta, sizeof resposta);
            ::close(e->fd);
        }
    }
#endif
}

ArquivoEmEspera::ArquivoEmEspera(const QString &caminho)
    : caminho_(caminho), criado_(!QFileInfo::exists(caminho) && QFile(caminho).open(QIODevice::WriteOnly)),
      presa_(QFileInfo(caminho).absolutePath())
{
}

ArquivoEmEspera::~ArquivoEmEspera()
{
    presa_.Solta();
    if (criado_)
        QFile::remove(caminho_);
}

bool ArquivoEmEspera::EsperaLeitura(QProcess &programa)
{
    const QString nome = QFileInfo(caminho_).fileName();
    return presa_.EsperaAbertura(programa, [&](const QString &arquivo) { return arquivo == nome; });
}

bool ArquivoEmEspera::ServeAteOFim(QProcess &programa)
{
    presa_.Solta();
    return programa.state() == QProcess::NotRunning || programa.waitForFinished(kDoisMinutos);
}

bool TornaSeUsuario(uid_t uid, gid_t grupo)
{
    const gid_t grupos[] = {grupo};
    return ::setgroups(grupo ? 1 : 0, grupo ? grupos : nullptr) == 0 && ::setgid(gid_t(uid)) == 0 && ::setuid(uid) == 0;
}

void ComoUsuario(QProcess &p, uid_t uid, gid_t grupo)
{
    p.setChildProcessModifier([uid, grupo] {
        if (!TornaSeUsuario(uid, grupo))
            ::_exit(97);
    });
}

bool XLidoPeloPrograma(QProcess &programa)
{
#ifdef SYS_pidfd_getfd
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(programa.processId()), 0));
    if (pidfd < 0)
        return false;
    // The program's sockets whose other end is an X server's, taken into this process.
    std::vector<int> conexoes;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(programa.processId());
    for (const QString &nome : QDir(fds).entryList(QDir::System | QDir::Files)) {
        if (!QFileInfo(QDir(fds).filePath(nome)).symLinkTarget().contains(QLatin1String("socket:")))
            continue;
        const int fd = int(::syscall(SYS_pidfd_getfd, pidfd, nome.toInt(), 0));
        if (fd < 0)
            continue;
        sockaddr_un par{};
        socklen_t n = sizeof par;
        // The server's address, abstract (a leading NUL) or a path: "…/.X11-unix/X<n>".
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&par), &n) == 0 && par.sun_family == AF_UNIX &&
            n > offsetof(sockaddr_un, sun_path) &&
            QByteArray(par.sun_path, int(n - offsetof(sockaddr_un, sun_path))).contains(".X11-unix/X"))
            conexoes.push_back(fd);
        else
            ::close(fd);
    }
    ::close(pidfd);
    const bool visto = !conexoes.empty() && EsperaQue(programa, [&] {
        for (const int fd : conexoes) {
            int pendentes = 0;
            if (::ioctl(fd, FIONREAD, &pendentes) != 0 || pendentes > 0)
                return false;
        }
        return true;
    });
    for (const int fd : conexoes)
        ::close(fd);
    return visto;
#else
    (void)programa;
    return false;
#endif
}

ResultadoPrograma ExecutaComoUsuario(uid_t uid, gid_t grupo, const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    ComoUsuario(p, uid, grupo);
    p.start(programa, argumentos);
    return FimDoPrograma(p);
}

ResultadoNoFilho ComoUsuarioNoFilho(uid_t uid, gid_t grupo, mode_t mascara, const std::function<QString()> &acao)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return {};
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(tubo[0]);
        if (uid != 0 && !TornaSeUsuario(uid, grupo))
            ::_exit(97);
        ::umask(mascara);
        ::alarm(60);
        QString texto;
        int codigo = 0;
        try {
            texto = acao();
        } catch (const std::exception &e) {
            texto = QStringLiteral("recusa: ") + QString::fromUtf8(e.what());
            codigo = 1;
        }
        const QByteArray bytes = texto.toUtf8();
        (void)!::write(tubo[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(codigo);
    }
    ::close(tubo[1]);
    ResultadoNoFilho r;
    QByteArray lido;
    char area[4096];
    for (ssize_t n; (n = ::read(tubo[0], area, sizeof area)) > 0;)
        lido.append(area, n);
    ::close(tubo[0]);
    ::waitpid(filho, &r.status, 0);
    r.texto = QString::fromUtf8(lido);
    return r;
}

QString CriaPastaDe(const QString &pai, const QString &nome, uid_t dono, gid_t grupo, mode_t modo)
{
    const QString pasta = QDir(pai).filePath(nome);
    const QByteArray nativo = QFile::encodeName(pasta);
    const bool feita = ::mkdir(nativo.constData(), 0700) == 0 && ::chown(nativo.constData(), dono, grupo) == 0 &&
                       ::chmod(nativo.constData(), modo) == 0;
    return feita ? pasta : QString();
}

bool CriaArquivoDe(const QString &caminho, const QByteArray &bytes, uid_t dono, gid_t grupo, mode_t modo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    f.close();
    const QByteArray nativo = QFile::encodeName(caminho);
    return ::chown(nativo.constData(), dono, grupo) == 0 && ::chmod(nativo.constData(), modo) == 0;
}

ResultadoPrograma Planta(uid_t uid, gid_t grupo, Plantado oque, const QString &caminho, const QString &origem)
{
    QFile::remove(caminho);
    switch (oque) {
    case Plantado::Link:
        return ExecutaComoUsuario(uid, grupo, QStringLiteral("ln"), {QStringLiteral("-s"), origem, caminho});
    case Plantado::Fifo:
        return ExecutaComoUsuario(uid, grupo, QStringLiteral("mkfifo"), {QStringLiteral("-m"), QStringLiteral("0644"), caminho});
    case Plantado::ArquivoProprio:
    case Plantado::ArquivoDeTodos:
        break;
    }
    return ExecutaComoUsuario(uid, grupo, QStringLiteral("install"),
                              {QStringLiteral("-m"), oque == Plantado::ArquivoDeTodos ? QStringLiteral("0666") : QStringLiteral("0644"),
                               origem, caminho});
}

QString NomeDoUsuarioDoSistema(uid_t uid)
{
    const passwd *p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}
