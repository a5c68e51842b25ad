// The mark on a database file of this computer: which lock folder's engine has it attached, and
// who else holds it, so that two engines that do not see each other's locks never share it.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/file.h>

namespace fb {

using namespace detail;

namespace {

// Where the marks of the engine folders on a database file lie: far past the end of any
// database, one byte for each process, at kMarkBase + folder × 2^22 + its process number, so
// that a mark found tells both the folder (a number made from its identity) and the process.
constexpr off_t kMarkBase = off_t(1) << 62;
constexpr int kPidBits = 22;  // process numbers are below 2^22 (the system's own limit)
constexpr quint64 kFolderCount = quint64(1) << 39;

quint64 folderNumber(const struct stat &st)
{
    // A mix of the folder's device and inode, so that nearby inodes spread.
    quint64 x = quint64(st.st_dev) * 0x9E3779B97F4A7C15ull ^ quint64(st.st_ino);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x % kFolderCount;
}

// The lock folder this process's engine uses, as a folder number: the user's, the one named by
// FIREBIRD_LOCK (a root of the administrator's), or the engine's own default.
quint64 ownFolderNumber()
{
    struct stat st {};
    if (engineFolder().lock >= 0 && ::fstat(engineFolder().lock, &st) == 0)
        return folderNumber(st);
    const QString lock = qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? QStringLiteral("/tmp/firebird") : qEnvironmentVariable("FIREBIRD_LOCK");
    if (::stat(QFile::encodeName(lock).constData(), &st) == 0)
        return folderNumber(st);
    return quint64(qHash(QDir::cleanPath(lock))) % kFolderCount;
}

// The processes that hold a lock on a file of this process's lock folder: the programs and the
// engines that share its lock table (every program holds "pralm.uso" from its start, an engine
// its shared files). Nobody else can: the folder is its user's alone.
QList<qint64> lockFolderSharers(const QList<HeldLock> &locks)
{
    QList<FileId> files;
    const Fd lock(openOwnLockFolder());
    if (lock.get() >= 0) {
        for (const Entry &e : entriesOf(lock.get()))
            if (S_ISREG(e.st.st_mode))
                files << idOf(e.st);
    }
    QList<qint64> pids;
    for (const HeldLock &l : locks)
        if (l.pid > 0 && files.contains(l.file) && !pids.contains(l.pid))
            pids << l.pid;
    return pids;
}

// The processes holding an OFD lock on `file` over any of the bytes from `start` to `end` (-1:
// to the end), among those this user may look into: such a lock belongs to an open file, and
// the system tells whose only in the fdinfo of the processes that have it open, which their
// own user and root alone may read.
QList<qint64> ofdLockHolders(const FileId &file, qint64 start, qint64 end)
{
    QList<qint64> pids;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return pids;
    while (const dirent *d = ::readdir(proc)) {
        bool isPid = false;
        const qint64 pid = QByteArray(d->d_name).toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        const QString fdinfo = QStringLiteral("/proc/%1/fdinfo").arg(pid);
        DIR *fds = ::opendir(QFile::encodeName(fdinfo).constData());
        if (!fds)
            continue;
        bool holds = false;
        while (const dirent *f = ::readdir(fds)) {
            if (holds || f->d_name[0] == '.')
                continue;
            for (const QByteArray &line : readProcFile(fdinfo + u'/' + QFile::decodeName(f->d_name)).split('\n')) {
                HeldLock l;
                if (line.startsWith("lock:") && parseLock(line.constData() + 5, l) && l.ofd && l.file == file &&
                    (end < 0 || l.start <= end) && (l.end < 0 || l.end >= start))
                    holds = true;
            }
        }
        ::closedir(fds);
        if (holds)
            pids << pid;
    }
    ::closedir(proc);
    return pids;
}

// Who holds the database file `file` besides this process and those that share its lock
// folder: each live process the system shows with a lock on it, and when `found` is a lock that
// names no process (an OFD lock, its process -1), those this user may see holding it. With
// `alone` (the file held alone), whoever holds it so, of this lock folder or not.
QList<qint64> databaseHolders(const FileId &file, const struct flock *found, bool alone)
{
    const QList<HeldLock> locks = heldLocks();
    const QList<qint64> sharers = lockFolderSharers(locks);
    QList<qint64> pids;
    auto add = [&](qint64 pid, bool sharerToo) {
        if (pid > 0 && pid != ::getpid() && (sharerToo || !sharers.contains(pid)) && !pids.contains(pid) && processInfo(pid).live)
            pids << pid;
    };
    for (const HeldLock &l : locks)
        if (l.file == file && !l.ofd)
            add(l.pid, alone && l.exclusive);
    if (found && found->l_pid <= 0)
        for (const qint64 pid : ofdLockHolders(file, found->l_start, found->l_len ? found->l_start + found->l_len - 1 : -1))
            add(pid, false);
    std::sort(pids.begin(), pids.end());
    return pids;
}

// Whether a process holds a mark in the span of the lock folder `folder` (this one's aside).
bool spanMarked(int fd, quint64 folder)
{
    const off_t span = off_t(1) << kPidBits;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kMarkBase + off_t(folder) * span;
    probe.l_len = span;
    return folder != ownFolderNumber() && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// "pelo programa gerasim (processo 1234) do usuário maria", each holder so, as the system shows
// it (never as a mark's place claims it); with `folders`, the engine folder of each user's
// programs when a mark lies in its span ("cujo motor usa a pasta do motor
// /tmp/pralm-firebird-1001"). A lock that tells no process, and a process the system does not
// show, are said as such, with what an administrator can do.
QString holdersText(const QList<qint64> &pids, int fd, const QString &location, bool folders)
{
    QStringList names;
    for (const qint64 pid : pids) {
        const ProcessInfo p = processInfo(pid);
        const qint64 uid = processUser(pid);
        if (uid < 0) {
            names << QStringLiteral("pelo processo %1, que o sistema não mostra a este usuário").arg(pid);
            continue;
        }
        QString name = QStringLiteral("pelo programa %1 (processo %2) do usuário %3")
                           .arg(p.program.isEmpty() ? QStringLiteral("?") : p.program)
                           .arg(pid)
                           .arg(userName(uid_t(uid)));
        if (folders) {
            const QString usual = QStringLiteral("/tmp/pralm-firebird-%1").arg(uid);
            struct stat st {};
            name += ::stat(QFile::encodeName(usual + QStringLiteral("/lock")).constData(), &st) == 0 && spanMarked(fd, folderNumber(st))
                        ? QStringLiteral(", cujo motor usa a pasta do motor %1").arg(usual)
                        : QStringLiteral(", cujo motor usa outra pasta do motor (não %1)").arg(usual);
        }
        names << name;
    }
    if (names.isEmpty())
        return QStringLiteral("por um programa que não foi possível identificar (a trava dele no arquivo não diz o processo nem "
                              "o usuário; o administrador, root, vê quem tem o arquivo aberto com fuser -v %1)")
            .arg(QDir::toNativeSeparators(location));
    return names.join(QStringLiteral(" e "));
}

}  // namespace

namespace detail {

LockFolderMark markOpenedFile(int fd, const QString &location)
{
    LockFolderMark mark;
    // A shared hold of the whole file as well, which the system shows with this process's
    // number (the mark, a lock of an open file, shows none): whoever finds the mark can name
    // the program behind it. One that holds the file alone (a copy being made, an engine in
    // another mode) is found here at once. The user's engine shares the file as this hold
    // does; an engine of the administrator's own settings may be one that holds it alone, which
    // this hold would keep out.
    const bool heldAlone = engineFolder().guard >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const off_t span = off_t(1) << kPidBits;
    const off_t first = kMarkBase + off_t(ownFolderNumber()) * span;
    struct flock found {};
    bool lockFound = false;
    if (!heldAlone) {
        struct flock ours {};
        ours.l_type = F_RDLCK;
        ours.l_whence = SEEK_SET;
        ours.l_start = first + off_t(::getpid());
        ours.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &ours) != 0) {
            ::close(fd);
            return mark;
        }
        // Looked for once the mark is made: two programs starting at once on two folders each
        // see the other's. Those of this folder (the user's other programs) lie in its own span.
        const std::pair<off_t, off_t> others[] = {{kMarkBase, first - kMarkBase},
                                                  {first + span, kMarkBase + off_t(kFolderCount) * span - first - span}};
        for (const auto &[start, length] : others) {
            found = {};
            found.l_type = F_WRLCK;
            found.l_whence = SEEK_SET;
            found.l_start = start;
            found.l_len = length;
            lockFound = length > 0 && ::fcntl(fd, F_OFD_GETLK, &found) == 0 && found.l_type != F_UNLCK;
            if (lockFound)
                break;
        }
    }
    // An engine that shares no lock table with this one, unmarked (an isql-fb started by hand
    // with a lock folder of its own), still shows in its lock on the file.
    struct stat st {};
    const QList<qint64> holders = ::fstat(fd, &st) == 0 ? databaseHolders(idOf(st), lockFound ? &found : nullptr, heldAlone) : QList<qint64>();
    if (!heldAlone && !lockFound && holders.isEmpty()) {
        mark.fd = fd;
        return mark;
    }
    const QString lock = qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? QStringLiteral("/tmp/firebird") : qEnvironmentVariable("FIREBIRD_LOCK");
    // A lock found over the whole file is none of the marks, which lie past the end of any file.
    const bool markFound = lockFound && found.l_start >= kMarkBase;
    const QString who = holdersText(holders, fd, location, markFound);
    ::close(fd);
    mark.refusal = markRefusal(location, who, lock, markFound);
    return mark;
}

}  // namespace detail

LockFolderMark markLockFolder(const QString &location)
{
    if (!isEmbeddedLocation(location))
        return {};
    const int fd = ::open(QFile::encodeName(location).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return markOpenedFile(fd, location);
}

LockFolderMark markLockFolder(int fd, const QString &location)
{
    return markOpenedFile(fd, location);
}

}  // namespace fb
