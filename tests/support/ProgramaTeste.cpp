#include "ProgramaTeste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/fanotify.h>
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

ArquivoEmEspera::ArquivoEmEspera(const QString &caminho) : caminho_(caminho)
{
#ifdef Q_OS_UNIX
    QFile f(caminho);
    existia_ = f.open(QIODevice::ReadOnly);
    conteudo_ = f.readAll();
    f.close();
    QFile::remove(caminho);
    criado_ = ::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0;
#endif
}

ArquivoEmEspera::~ArquivoEmEspera()
{
#ifdef Q_OS_UNIX
    if (escrita_ >= 0)
        ::close(escrita_);
    if (!criado_)
        return;
    QFile::remove(caminho_);
    QFile f(caminho_);
    if (existia_ && f.open(QIODevice::WriteOnly))
        f.write(conteudo_);
#endif
}

bool ArquivoEmEspera::EsperaLeitura(QProcess &programa)
{
#ifdef Q_OS_UNIX
    // Opening the pipe's other end without waiting succeeds only while a reader has it open.
    return criado_ && EsperaQue(programa, [&] {
               escrita_ = ::open(QFile::encodeName(caminho_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
               return escrita_ >= 0;
           });
#else
    Q_UNUSED(programa);
    return false;
#endif
}

bool ArquivoEmEspera::ServeAteOFim(QProcess &programa)
{
    Serve();
    const QDeadlineTimer limite(kDoisMinutos);
    while (programa.state() != QProcess::NotRunning && !limite.hasExpired())
        if (EsperaLeitura(programa))
            Serve();
    return programa.state() == QProcess::NotRunning;
}

void ArquivoEmEspera::Serve()
{
#ifdef Q_OS_UNIX
    if (escrita_ < 0)
        return;
    ::fcntl(escrita_, F_SETFL, ::fcntl(escrita_, F_GETFL) & ~O_NONBLOCK);
    // A reader that ended meanwhile (a signal ended it) makes the write raise SIGPIPE, which
    // would end the test: it is held and taken here.
    sigset_t canoQuebrado, antes;
    sigemptyset(&canoQuebrado);
    sigaddset(&canoQuebrado, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &canoQuebrado, &antes);
    for (qsizetype escritos = 0; escritos < conteudo_.size();) {
        const ssize_t n = ::write(escrita_, conteudo_.constData() + escritos, size_t(conteudo_.size() - escritos));
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            escritos += n;
    }
    ::close(escrita_);
    escrita_ = -1;
    const timespec nada{};
    while (::sigtimedwait(&canoQuebrado, nullptr, &nada) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &antes, nullptr);
#endif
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
                                   const std::function<bool()> &passou)
{
#ifdef Q_OS_LINUX
    bool foiAlem = false;
    return fd_ >= 0 && EsperaQue(programa, [&] {
               if (presas_.empty() && passou && passou())
                   foiAlem = true;
               if (foiAlem)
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
           }) && !foiAlem;
#else
    Q_UNUSED(programa);
    Q_UNUSED(qual);
    Q_UNUSED(passou);
    return false;
#endif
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
