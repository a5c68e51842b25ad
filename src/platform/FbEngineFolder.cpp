// The user's engine folder: reached and made safe, its lock folder held for the program's
// lifetime, and the engine pointed at it (FIREBIRD, FIREBIRD_LOCK) before its first use.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <exception>
#include <memory>
#include <mutex>

namespace fb {

using namespace detail;

namespace {

// Opens the engine folder `spelled` (made when missing, with the folders above it that are
// missing) by the walk every folder the user's programs keep to themselves goes through: never
// through a link another user could have put there. `resolved` is the path reached, without
// links, which is the one the engine is given. Throws FolderRefusal.
int openEngineFolder(const QString &spelled, QString &resolved)
{
    PastaAberta folder;
    try {
        folder = AbrePastaSegura(spelled, RegraDaPasta::SoDoUsuario, true);
    } catch (const RecusaDaPasta &refusal) {
        throw FolderRefusal{refusal.pasta, refusal.causa};
    }
    resolved = folder.caminho;
    // Made now: the others may look whose folder it is (a refusal of a second engine on a
    // database names it), never what is in it.
    if (folder.criada)
        ::fchmod(folder.fd, 0711);
    return folder.fd;
}

// A folder of the engine inside the user's engine folder `parent` (already checked), made when
// missing; whatever else stands under that name is removed first. Throws FolderRefusal.
int childFolder(int parent, const QString &parentPath, const char *name)
{
    const QString path = parentPath + u'/' + QLatin1String(name);
    for (int attempt = 0;; ++attempt) {
        struct stat st {};
        if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            removeEntry(parent, name);
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
            throw FolderRefusal{path, CausaNaPasta(errno)};
        const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (attempt < 3 && (errno == ELOOP || errno == ENOTDIR))
                continue;
            throw FolderRefusal{path, CausaNaPasta(errno)};
        }
        if (::fstat(fd, &st) == 0) {
            const QString why = MotivoPastaNaoSoDoUsuario(st, true);
            if (why.isEmpty())
                return fd;
            ::close(fd);
            throw FolderRefusal{path, why};
        }
        ::close(fd);
        throw FolderRefusal{path, CausaNaPasta(errno)};
    }
}

}  // namespace

namespace detail {

QList<Entry> entriesOf(int dir)
{
    QList<Entry> entries;
    const int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!d) {
        if (copy >= 0)
            ::close(copy);
        return entries;
    }
    while (const dirent *e = ::readdir(d)) {
        Entry entry;
        entry.name = e->d_name;
        if (entry.name != "." && entry.name != ".." && ::fstatat(dir, e->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) == 0)
            entries << entry;
    }
    ::closedir(d);
    return entries;
}

void removeEntry(int dir, const QByteArray &name)
{
    if (::unlinkat(dir, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM))
        return;
    const Fd sub(::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.get() < 0)
        return;
    for (const Entry &e : entriesOf(sub.get()))
        removeEntry(sub.get(), e.name);
    ::unlinkat(dir, name.constData(), AT_REMOVEDIR);
}

EngineFolder &engineFolder()
{
    static EngineFolder f;
    return f;
}

}  // namespace detail

QString sharedEngineFolder()
{
    const QString chosen = qEnvironmentVariable("PRALM_PASTA_MOTOR");
    return chosen.isEmpty() ? QStringLiteral("/tmp/pralm-firebird-%1").arg(::geteuid()) : chosen;
}

void prepareEngine(const QString &what, const QString &location)
{
    // The embedded engine in its default mode holds a database file alone: a second program
    // of the user on the same year's database would find it locked. In Classic mode every
    // process attaches the file with an engine of its own, and they agree through the lock
    // files of one folder, which must be the same for all of them. An administrator who
    // points FIREBIRD at a root of their own keeps it.
    static std::mutex once;
    const std::lock_guard<std::mutex> hold(once);
    EngineFolder &f = engineFolder();
    if (f.guard >= 0 || qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    // Everything the engine reads and the lock files it shares are in a folder of the user's
    // own that nobody else may write, reached without a link anybody else could have put there.
    const QString spelled = sharedEngineFolder();
    try {
        f.base = openEngineFolder(spelled, f.basePath);
        f.lock = childFolder(f.base, f.basePath, "lock");
        const Fd root(childFolder(f.base, f.basePath, "root"));
        errno = 0;
        if (!makeEngineRootAt(root.get(), {QStringLiteral("ServerMode = Classic")}))
            throw FolderRefusal{f.basePath + QStringLiteral("/root"),
                                installedRoot().isEmpty() ? QStringLiteral("o motor Firebird 3 não está instalado neste computador")
                                                          : CausaNaPasta(errno ? errno : EACCES)};
    } catch (const FolderRefusal &refusal) {
        engineFolderRefused(spelled, refusal);
    }
    const QString lock = f.basePath + QStringLiteral("/lock");
    // The hold is waited for within the bound, as the engine is: a program of the user that
    // keeps the folder alone (stopped while it cleared it) is named, and no program runs
    // without holding its folder.
    auto guard = std::make_shared<std::atomic<int>>(-2);
    auto error = std::make_shared<std::atomic<int>>(0);
    std::exception_ptr failure;
    const int lockFd = f.lock;
    if (!runBounded(what, location, [guard, error, lockFd] {
            const int fd = holdLockFolder(lockFd);
            error->store(errno);
            guard->store(fd);
        }, failure))
        lockFolderHeld(what, location, lock);
    f.guard = guard->load();
    if (f.guard < 0)
        engineFolderRefused(spelled, {lock + u'/' + QLatin1String(kGuardName), CausaNaPasta(error->load())});
    qputenv("FIREBIRD", QFile::encodeName(f.basePath + QStringLiteral("/root")));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}

int engineFolderHold() { return engineFolder().guard; }

}  // namespace fb
