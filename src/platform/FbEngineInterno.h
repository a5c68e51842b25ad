// What the files of the engine's setting up share among themselves (FbEngine.h is what the rest
// of the program uses): the engine folder as this process set it up, the walk of its entries,
// the locks the system shows, and the program's end on an engine that cannot go on.
#pragma once

#include "FbEngine.h"
#include "PastaSegura.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fb::detail {

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// What makes a folder of the engine unusable: the folder (as reached) and why.
struct FolderRefusal {
    QString folder;
    QString cause;
};

// One entry of a folder, as it stands (a link is not followed).
struct Entry {
    QByteArray name;
    struct stat st {};
};

QList<Entry> entriesOf(int dir);
// Removes `name` from `dir`, a folder with all it holds, without following a link.
void removeEntry(int dir, const QByteArray &name);

// The user's engine folder as this process set it up: the folder, its lock folder and the
// hold on it (-1 until then).
struct EngineFolder {
    int base = -1;
    int lock = -1;
    int guard = -1;
    QString basePath;
};
EngineFolder &engineFolder();

// Held by every program of the user while it lives, shared; taken alone only by a program that
// finds no other one in the folder.
inline constexpr char kGuardName[] = "pralm.uso";

// The installed engine's root folder: where the build found it, else the usual places.
QString installedRoot();
// The engine root in `dir`: links to the installed root's files, firebird.conf of the installed
// settings with `settings` in place of theirs, and intl/ with copies of the installed modules
// (the engine refuses a character-set module reached through a link). False, with errno, when
// no installed engine is found or the folder cannot be written.
bool makeEngineRootAt(int dir, const QStringList &settings);

// A file's identity, as /proc/locks names it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

inline FileId idOf(const struct stat &st) { return {st.st_dev, st.st_ino}; }

// One lock of /proc/locks that a process holds (those waiting for one are left out). An OFD
// lock belongs to an open file, not to a process: the system shows no process for it (-1).
struct HeldLock {
    qint64 pid = 0;
    FileId file;
    bool exclusive = false;
    bool ofd = false;
    qint64 start = 0;
    qint64 end = -1;  // the last byte; -1 to the end of the file and beyond
};

// A line of /proc/locks, or of the "lock:" lines of /proc/<pid>/fdinfo/<fd>, from after its
// number: "FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; false for a waiter ("->") or
// anything else.
bool parseLock(const char *line, HeldLock &lock);
QList<HeldLock> heldLocks();

// A process as /proc tells it: whether it still runs (a zombie or one being torn down holds
// only what the system has not let go of yet), is stopped, and the name it was started by.
struct ProcessInfo {
    bool live = false;
    bool stopped = false;
    QString program;
};
ProcessInfo processInfo(qint64 pid);
// The whole of a small file of /proc, which tells no size.
QByteArray readProcFile(const QString &path);
// The system user a process runs as, -1 when it cannot be seen.
qint64 processUser(qint64 pid);
// The lock folder this process's engine uses, opened (-1 when it cannot be): the user's, else
// the one FIREBIRD_LOCK names or the engine's own default.
int openOwnLockFolder();

// Takes the lock folder for this process's lifetime (see prepareEngine): the descriptor of
// "pralm.uso", held shared; -1 with errno when it cannot be opened. Another program of the user
// holds it alone only while it clears the folder; the wait for it is the caller's to bound.
int holdLockFolder(int lock);

// Runs `call` on a thread of its own within the engine's bound, the wait spent by the installed
// waiter (a window on the screen, the signals in the tools); true once it returned, false when
// the bound passed first (the call's thread is then left where it is, and the program ends).
bool runBounded(const QString &what, const QString &location, std::function<void()> call, std::exception_ptr &error);

// Guards what an end inside an engine call removes: the cleanup set and the new databases'
// folders.
std::mutex &cleanupMutex();
// The folders of new databases not yet in their places (see prepareNewDatabase), with the
// file's name in each, for an end inside an engine call to remove.
QList<std::pair<QString, QString>> &newDatabaseFolders();

// Marks the database file open on `fd` (see markLockFolder), or says who keeps it from this
// process's engine. `fd` is the mark's when it is made, else closed.
LockFolderMark markOpenedFile(int fd, const QString &location);

// The program's ends, each with its message (exit code 1, as an end inside the engine does).
[[noreturn]] void engineStuck(const QString &what, const QString &location);
// The user's engine folder cannot be used: the engine would otherwise run on what another user
// chose, or take a lock folder of its own, another one than the user's other programs'.
[[noreturn]] void engineFolderRefused(const QString &folder, const FolderRefusal &refusal);
// The user's engine folder held alone past the bound (a program of the user that stopped, or
// keeps it on purpose): named with whoever holds it.
[[noreturn]] void lockFolderHeld(const QString &what, const QString &location, const QString &lock);
// Why the database at `location` is not attached: another engine folder's mark found on it
// (`markFound`), or a lock of a program or an engine that does not mark it; `who` names its
// holders, `lock` this program's lock folder.
QString markRefusal(const QString &location, const QString &who, const QString &lock, bool markFound);

}  // namespace fb::detail
