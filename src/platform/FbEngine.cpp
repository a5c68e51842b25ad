#include "FbEngine.h"

#include "Messenger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace fb {

namespace {

// The installed engine's root folder: where the build found it, else the usual places.
QString installedRoot()
{
    QStringList candidates;
#ifdef PRALM_FIREBIRD_ROOT
    candidates << QStringLiteral(PRALM_FIREBIRD_ROOT);
#endif
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") << QStringLiteral("/usr/lib/firebird/3.0")
               << QStringLiteral("/opt/firebird") << QStringLiteral("/usr/local/firebird");
    for (const QString &c : candidates) {
        if (QFileInfo::exists(c + QStringLiteral("/firebird.msg")) && QFileInfo(c + QStringLiteral("/plugins")).isDir())
            return c;
    }
    return {};
}

// The installed firebird.conf with the settings given in place of its own.
QByteArray confWith(const QString &root, const QStringList &settings)
{
    QStringList keys;
    for (const QString &setting : settings)
        keys << setting.section(QLatin1Char('='), 0, 0).trimmed();
    QByteArray conf;
    QFile installed(root + QStringLiteral("/firebird.conf"));
    if (installed.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : installed.readAll().split('\n')) {
            const QString key = QString::fromLatin1(line).section(QLatin1Char('='), 0, 0).trimmed();
            if (line.contains('=') && keys.contains(key, Qt::CaseInsensitive))
                conf += '#';
            conf += line + '\n';
        }
    }
    conf += "\n# Written by pralm.\n";
    for (const QString &setting : settings)
        conf += setting.toUtf8() + '\n';
    return conf;
}

void writeIfChanged(const QString &path, const QByteArray &content)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return;
    current.close();
    // Written aside and renamed, so that a process starting meanwhile reads a whole file.
    const QString part = path + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QFile f(part);
    if (f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.flush()) {
        f.close();
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
            return;
    }
    QFile::remove(part);
}

// Links in `to` to every entry of `from` but the names left out; with copyModules, shared
// libraries are hard links or copies instead.
void mirror(const QString &from, const QString &to, const QStringList &leftOut, bool copyModules = false)
{
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (leftOut.contains(entry.fileName()))
            continue;
        const QString dest = to + u'/' + entry.fileName();
        const QString target = entry.absoluteFilePath();
        const QFileInfo current(dest);
        if (copyModules && entry.fileName().endsWith(QLatin1String(".so"))) {
            if (current.exists() && !current.isSymLink() && current.size() == entry.size()
                && current.lastModified() >= entry.lastModified())
                continue;
            const QString part = dest + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
            QFile::remove(part);
            if (::link(QFile::encodeName(target).constData(), QFile::encodeName(part).constData()) != 0)
                QFile::copy(target, part);
            if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dest).constData()) != 0)
                QFile::remove(part);
            continue;
        }
        if (current.symLinkTarget() == target)
            continue;
        QFile::remove(dest);
        QFile::link(target, dest);
    }
}

// Held by every program of the suite while it lives, shared; taken alone only by a program
// that finds no other one in the folder.
const char *const kGuardName = "pralm.uso";

// What the engine left in a lock folder that no program of the suite uses any more: its shared
// files (the lock table of each database, the user mapping, the monitoring and trace tables).
// The engine holds a lock on each such file while it has it mapped, and takes "fb_init" while it
// sets one up; a file whose lock is free belongs to nobody, and one that a process died in (with
// one of its mutexes taken) would stop whoever maps it next. A process killed a moment ago still
// holds its files' locks for a while after it is gone (the system lets go of a mapped file
// late): they are waited for a few seconds, and only a file that another live program keeps
// (an administrator's isql-fb) is left as it is. The trace sessions' logs are left alone.
void clearLeftovers(const QString &lock)
{
    const int init = ::open(QFile::encodeName(lock + QStringLiteral("/fb_init")).constData(), O_RDONLY | O_CLOEXEC);
    if (init < 0)
        return;
    if (::flock(init, LOCK_EX | LOCK_NB) == 0) {
        QStringList pending;
        for (const QFileInfo &f : QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString name = f.fileName();
            if (name.startsWith(QLatin1String("fb")) && name != u"fb_init" && !name.startsWith(QLatin1String("fb_trace_")))
                pending << f.absoluteFilePath();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pending.isEmpty()) {
            QStringList held;
            for (const QString &file : std::as_const(pending)) {
                const QByteArray path = QFile::encodeName(file);
                const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    ::unlink(path.constData());
                else
                    held << file;
                ::close(fd);
            }
            pending = held;
            if (pending.isEmpty() || std::chrono::steady_clock::now() > end)
                break;
            ::usleep(20 * 1000);
        }
        ::flock(init, LOCK_UN);
    }
    ::close(init);
}

// Takes the lock folder for this process's lifetime (see prepareEngine).
void holdLockFolder(const QString &lock)
{
    static int guard = -1;
    if (guard >= 0)
        return;
    guard = ::open(QFile::encodeName(lock + u'/' + QLatin1String(kGuardName)).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (guard < 0)
        return;
    // Programs of every user of the computer take it.
    ::fchmod(guard, 0666);
    if (::flock(guard, LOCK_EX | LOCK_NB) == 0)
        clearLeftovers(lock);
    // Another program holds it alone only while it clears the folder (a few seconds at most).
    for (int i = 0; i < 300 && ::flock(guard, LOCK_SH | LOCK_NB) != 0; ++i)
        ::usleep(100 * 1000);
}

// The engine opens its shared files without closing them on exec: a program the user starts
// from ours (the editor of a generated file) would keep them, and their locks, after ours ends,
// and a file a program died in could then never be cleared. Ours are marked to close on exec as
// soon as the engine has opened them.
void closeEngineFilesOnExec()
{
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    if (lock.isEmpty())
        return;
    const QString prefix = QDir(lock).canonicalPath() + u'/';
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!fd.symLinkTarget().startsWith(prefix))
            continue;
        bool ok = false;
        const int n = fd.fileName().toInt(&ok);
        const int flags = ok ? ::fcntl(n, F_GETFD) : -1;
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0)
            ::fcntl(n, F_SETFD, flags | FD_CLOEXEC);
    }
}

EngineWaiter &installedWaiter()
{
    static EngineWaiter waiter;
    return waiter;
}

[[noreturn]] void engineStuck(const QString &what, const QString &location)
{
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    PedidoMensagem m;
    m.titulo = QStringLiteral("Erro na Base de Dados");
    m.tipo = TipoMensagem::Erro;
    m.texto = QStringLiteral("O motor do banco de dados não respondeu em %1 segundos ao %2 a base de dados %3.\n"
                             "Um programa do sistema neste computador terminou de forma anormal enquanto usava os "
                             "arquivos compartilhados do motor%4, e eles ficaram presos.\n"
                             "Feche todos os programas do sistema neste computador (inclusive gerasim, importafolha e "
                             "demodb) e abra este de novo: a próxima abertura, sem nenhum deles aberto, limpa esses "
                             "arquivos.\nO programa será finalizado.")
                  .arg(engineWaitSeconds())
                  .arg(what, QDir::toNativeSeparators(location),
                       lock.isEmpty() ? QString() : QStringLiteral(" (pasta %1)").arg(QDir::toNativeSeparators(lock)));
    Messenger::mostra(m);
    std::fflush(nullptr);
    // A normal end would run the engine's own shutdown, which waits on what is stuck.
    ::_exit(1);
}

}  // namespace

QString sharedEngineFolder()
{
    const QString chosen = qEnvironmentVariable("PRALM_PASTA_MOTOR");
    return chosen.isEmpty() ? QStringLiteral("/tmp/pralm-firebird") : chosen;
}

void prepareEngine()
{
    // The embedded engine in its default mode holds a database file alone: a second program
    // of the suite on the same year's database would find it locked. In Classic mode every
    // process attaches the file with an engine of its own, and they agree through the lock
    // files of one folder, which must be the same for all of them. An administrator who
    // points FIREBIRD at a root of their own keeps it.
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const QString base = sharedEngineFolder();
    const QString lock = base + QStringLiteral("/lock");
    const QString root = base + QStringLiteral("/root-") + QString::number(::getuid());
    QDir().mkpath(lock);
    // Any user's processes take their locks in the one folder.
    ::chmod(QFile::encodeName(base).constData(), 01777);
    ::chmod(QFile::encodeName(lock).constData(), 01777);
    if (!makeEngineRoot(root, {QStringLiteral("ServerMode = Classic")}))
        return;
    holdLockFolder(lock);
    qputenv("FIREBIRD", QFile::encodeName(root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}

bool makeEngineRoot(const QString &folder, const QStringList &settings)
{
    const QString installed = installedRoot();
    if (installed.isEmpty() || !QDir().mkpath(folder + QStringLiteral("/intl")))
        return false;
    mirror(installed, folder, {QStringLiteral("firebird.conf"), QStringLiteral("intl")});
    // The engine refuses a character-set module reached through a link: intl/ holds a copy.
    mirror(installed + QStringLiteral("/intl"), folder + QStringLiteral("/intl"), {}, true);
    writeIfChanged(folder + QStringLiteral("/firebird.conf"), confWith(installed, settings));
    return QFileInfo::exists(folder + QStringLiteral("/firebird.conf"));
}

int engineWaitSeconds()
{
    bool ok = false;
    const int chosen = qEnvironmentVariableIntValue("PRALM_ESPERA_MOTOR", &ok);
    return ok && chosen > 0 ? chosen : 60;
}

void setEngineWaiter(EngineWaiter waiter)
{
    installedWaiter() = std::move(waiter);
}

bool isEmbeddedLocation(const QString &location)
{
    const qsizetype colon = location.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive; "servidor:...", "servidor/3050:..." and "inet://..." name a server.
    return colon < 0 || (colon == 1 && location.at(0).isLetter());
}

void boundedEngineCall(const QString &what, const QString &location, std::function<void()> call)
{
    if (!isEmbeddedLocation(location)) {
        call();
        return;
    }
    // Shared with the thread, which outlives this frame when the engine never answers.
    struct Call {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr error;
        std::function<void()> run;
    };
    auto c = std::make_shared<Call>();
    c->run = std::move(call);
    std::thread([c] {
        std::exception_ptr error;
        try {
            c->run();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(c->mutex);
        c->error = error;
        c->done = true;
        c->ended.notify_all();
    }).detach();
    EngineWait wait;
    wait.what = what;
    wait.location = location;
    wait.seconds = engineWaitSeconds();
    wait.ended = [c](int ms) {
        std::unique_lock<std::mutex> hold(c->mutex);
        return c->ended.wait_for(hold, std::chrono::milliseconds(std::max(ms, 0)), [&] { return c->done; });
    };
    const EngineWaiter &waiter = installedWaiter();
    const bool ended = waiter ? waiter(wait) : wait.ended(wait.seconds * 1000);
    if (!ended)
        engineStuck(what, location);
    const std::lock_guard<std::mutex> hold(c->mutex);
    if (c->error)
        std::rethrow_exception(c->error);
    closeEngineFilesOnExec();
}

}  // namespace fb
