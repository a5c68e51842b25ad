// The embedded engine's shared files (the lock table of each database, the user mapping, the
// monitoring and trace tables, "fb_init") are opened by every process that uses a database,
// whoever started it: the suite's users share one lock folder. After creating or opening one the
// engine gives it the mode 0660 and the group "firebird", and, when root runs it, the owner
// "firebird" too; a user outside that group could then no longer open a file another user made,
// and a program that has to map such a file again in the middle of a run dies on it. Every user
// who may write the database may write its shared files as well (they guard nothing the database
// does not), so in the engine's lock folder (FIREBIRD_LOCK) the engine's "chmod" gives the others
// what it gives the group, and its "chown" leaves the file as it is.
//
// The engine reaches these functions through the process's global symbols, where a program's own
// definitions come before the C library's: every program of the suite carries them, and the same
// file makes the library that an administrator's isql-fb preloads (scripts/isql).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// True for a path inside the engine's lock folder as the engine names it there: the folder, a
// separator, a name without another separator.
bool inLockFolder(const char *path)
{
    const char *lock = std::getenv("FIREBIRD_LOCK");
    if (!path || !lock || !*lock)
        return false;
    size_t n = std::strlen(lock);
    while (n > 1 && lock[n - 1] == '/')
        --n;
    return std::strncmp(path, lock, n) == 0 && path[n] == '/' && path[n + 1] != '\0' && !std::strchr(path + n + 1, '/');
}

}  // namespace

extern "C" {

int chmod(const char *path, mode_t mode) noexcept
{
    if (inLockFolder(path))
        mode |= (mode & 0060) >> 3;
    return ::fchmodat(AT_FDCWD, path, mode, 0);
}

int chown(const char *path, uid_t owner, gid_t group) noexcept
{
    if (inLockFolder(path))
        return 0;
    return ::fchownat(AT_FDCWD, path, owner, group, 0);
}

// Referred to by the engine's setting up, so that every program that uses the engine links
// this file in.
int pralmEngineFileModes() noexcept { return 1; }

}
