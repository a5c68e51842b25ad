#include "ProgramaTeste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pthread.h>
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
