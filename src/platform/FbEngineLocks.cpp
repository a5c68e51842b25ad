// Who holds what: the locks /proc/locks shows and the processes behind them, the hold every
// program keeps on the user's lock folder, and the clearing of what the engine left there.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/file.h>
#include <sys/sysmacros.h>

namespace fb {

using namespace detail;

namespace {

// Whether a live process, this one aside, holds one of `locks` on the file.
bool liveHolderIn(const QList<HeldLock> &locks, const FileId &file)
{
    for (const HeldLock &l : locks)
        if (l.file == file && l.pid != ::getpid() && processInfo(l.pid).live)
            return true;
    return false;
}

// What the engine left in a lock folder that no program of the user uses any more: its shared
// files (the lock table of each database, the user mapping, the monitoring and trace tables) and
// the empty trace files of processes that ended without removing them. The engine holds a lock
// on each shared file while it has it mapped, and takes "fb_init" while it sets one up; a file
// whose lock is free belongs to nobody, and one that a process died in (with one of its mutexes
// taken) would stop whoever maps it next. A file a live process keeps (an administrator's
// isql-fb) is left at once. Only a process killed a moment ago, which the system lets go of
// late, is waited for, a few seconds at most; "fb_init" is held for the look at the files only,
// never through that wait, since every engine of the folder waits for it. Nothing but the
// engine's files belongs there: a link or a folder under one of their names is removed, never
// followed.
void clearLeftovers(int lock)
{
    auto isTraceFile = [](const QByteArray &name) { return name.startsWith("fb_trace_"); };
    QList<QByteArray> pending;
    for (const Entry &e : entriesOf(lock)) {
        if (!e.name.startsWith("fb"))
            continue;
        if (!S_ISREG(e.st.st_mode))
            removeEntry(lock, e.name);
        else if (e.name != "fb_init" && !isTraceFile(e.name))
            pending << e.name;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const Fd init(::openat(lock, "fb_init", O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0660));
        // An engine setting its files up meanwhile: the folder is in use after all.
        if (init.get() < 0 || ::flock(init.get(), LOCK_EX | LOCK_NB) != 0)
            return;
        QList<QByteArray> late;
        QList<HeldLock> locks;
        bool locksRead = false;
        for (const QByteArray &name : std::as_const(pending)) {
            const Fd fd(::openat(lock, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat st {};
            if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
                continue;
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                ::unlinkat(lock, name.constData(), 0);
                continue;
            }
            if (!locksRead) {
                locks = heldLocks();
                locksRead = true;
            }
            if (!liveHolderIn(locks, idOf(st)))
                late << name;
        }
        // Each process's trace table names a file of its own beside it ("fb_trace_" and letters,
        // empty unless a trace session was started), which a process that was killed leaves.
        // Once no trace table is left, no process reads one; "fb_init" keeps another engine
        // from making them anew meanwhile.
        const QList<Entry> files = entriesOf(lock);
        bool traceTable = false;
        for (const Entry &f : files)
            traceTable = traceTable || (f.name.startsWith("fb") && f.name.endsWith("_trace"));
        for (const Entry &f : files) {
            if (traceTable || !isTraceFile(f.name) || !S_ISREG(f.st.st_mode) || f.st.st_size > 0)
                continue;
            const Fd fd(::openat(lock, f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
                ::unlinkat(lock, f.name.constData(), 0);
        }
        ::flock(init.get(), LOCK_UN);
        pending = late;
        if (pending.isEmpty() || std::chrono::steady_clock::now() > end)
            return;
        ::usleep(20 * 1000);
    }
}

}  // namespace

namespace detail {

bool parseLock(const char *line, HeldLock &lock)
{
    const char *rest = std::strchr(line, ':');
    if (!rest || std::strstr(line, "->"))
        return false;
    char kind[16], how[16], mode[16], end[32];
    long long pid = 0, start = 0;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(rest + 1, " %15s %15s %15s %lld %x:%x:%llu %lld %31s", kind, how, mode, &pid, &major, &minor, &inode, &start,
                    end) != 9)
        return false;
    lock.pid = pid;
    lock.file = {makedev(major, minor), ino_t(inode)};
    lock.exclusive = std::strcmp(mode, "WRITE") == 0;
    lock.ofd = std::strcmp(kind, "OFDLCK") == 0;
    lock.start = start;
    lock.end = std::strcmp(end, "EOF") == 0 ? -1 : std::atoll(end);
    return true;
}

QList<HeldLock> heldLocks()
{
    QList<HeldLock> locks;
    FILE *f = std::fopen("/proc/locks", "re");
    if (!f)
        return locks;
    char line[512];
    HeldLock lock;
    while (std::fgets(line, sizeof line, f))
        if (parseLock(line, lock))
            locks.append(lock);
    std::fclose(f);
    return locks;
}

QByteArray readProcFile(const QString &path)
{
    QByteArray content;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

ProcessInfo processInfo(qint64 pid)
{
    ProcessInfo info;
    if (pid <= 0)
        return info;
    const QByteArray line = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return info;
    const char state = line.at(close + 2);
    info.live = state != 'Z' && state != 'X' && state != 'x';
    info.stopped = state == 'T' || state == 't';
    info.program = QFileInfo(QFile::decodeName(readProcFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0').value(0))).fileName();
    if (info.program.isEmpty())
        info.program = QString::fromLocal8Bit(line.mid(open + 1, close - open - 1));
    return info;
}

qint64 processUser(qint64 pid)
{
    for (const QByteArray &line : readProcFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 uid = ids.value(1).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

int openOwnLockFolder()
{
    if (engineFolder().lock >= 0)
        return ::fcntl(engineFolder().lock, F_DUPFD_CLOEXEC, 0);
    const QString lock = qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? QStringLiteral("/tmp/firebird") : qEnvironmentVariable("FIREBIRD_LOCK");
    return ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int holdLockFolder(int lock)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        Fd guard(::openat(lock, kGuardName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        struct stat st {};
        if (guard.get() >= 0 && (::fstat(guard.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
            guard.reset(-1);
            errno = ELOOP;
        }
        if (guard.get() < 0) {
            if (errno != ELOOP && errno != EISDIR && errno != ENXIO)
                return -1;
            removeEntry(lock, kGuardName);
            continue;
        }
        if (::flock(guard.get(), LOCK_EX | LOCK_NB) == 0)
            clearLeftovers(lock);
        while (::flock(guard.get(), LOCK_SH) != 0)
            if (errno != EINTR)
                return -1;
        return guard.release();
    }
    errno = ELOOP;
    return -1;
}

}  // namespace detail

QList<EngineHolder> engineHolders(const QString &location)
{
    QList<FileId> engineFiles;
    FileId init, database;
    bool hasInit = false;
    const int lockFd = openOwnLockFolder();
    if (lockFd >= 0) {
        for (const Entry &e : entriesOf(lockFd)) {
            if (e.name == "fb_init") {
                init = idOf(e.st);
                hasInit = true;
            }
            if (e.name.startsWith("fb") && S_ISREG(e.st.st_mode))
                engineFiles << idOf(e.st);
        }
        ::close(lockFd);
    }
    struct stat st {};
    const bool hasDatabase =
        !location.isEmpty() && isEmbeddedLocation(location) && ::stat(QFile::encodeName(location).constData(), &st) == 0;
    if (hasDatabase)
        database = idOf(st);
    QMap<qint64, EngineHolder> found;
    for (const HeldLock &l : heldLocks()) {
        if (l.pid == ::getpid())
            continue;
        const bool onDatabase = hasDatabase && l.file == database;
        const bool initAlone = hasInit && l.file == init && l.exclusive;
        if (!onDatabase && !initAlone && !engineFiles.contains(l.file))
            continue;
        const ProcessInfo p = processInfo(l.pid);
        // A program attached and running answers the engine; one holding "fb_init" alone keeps
        // every engine from setting up, and a stopped one answers nothing.
        if (!p.live || (!p.stopped && !initAlone))
            continue;
        EngineHolder &h = found[l.pid];
        h.pid = l.pid;
        h.program = p.program;
        h.stopped = p.stopped;
        h.database = h.database || onDatabase;
    }
    return found.values();
}

}  // namespace fb
