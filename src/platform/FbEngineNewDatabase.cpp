// A new database file of this computer: made in a folder of the maker's alone beside its place,
// marked there, and only then moved to its place.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/file.h>

namespace fb {

using namespace detail;

namespace {

// What a creation killed on the way left beside the place: a folder of this user's named as
// prepareNewDatabase names them, whose file no engine holds (an engine holds the file from its
// first opening) or that has none yet. A second creation of the same file by the user going on
// at this moment loses its folder and fails, as it would fail anyway.
void clearLeftNewDatabases(const QString &place, const QByteArray &name)
{
    const Fd dir(::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return;
    const QByteArray prefix = '.' + name + '.';
    for (const Entry &e : entriesOf(dir.get())) {
        if (!e.name.startsWith(prefix) || e.name.size() != prefix.size() + 6 || !S_ISDIR(e.st.st_mode) || e.st.st_uid != ::geteuid() ||
            (e.st.st_mode & 077) != 0)
            continue;
        const Fd folder(::openat(dir.get(), e.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            continue;
        const Fd file(::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.get() < 0 ? errno != ENOENT : ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(folder.get(), name.constData(), 0);
        ::unlinkat(dir.get(), e.name.constData(), AT_REMOVEDIR);
    }
}

}  // namespace

NewDatabase prepareNewDatabase(const QString &location)
{
    NewDatabase db;
    db.location = location;
    const QFileInfo place(location);
    clearLeftNewDatabases(place.absolutePath(), QFile::encodeName(place.fileName()));
    QByteArray folder = QFile::encodeName(place.absolutePath() + QStringLiteral("/.") + place.fileName() + QStringLiteral(".XXXXXX"));
    struct stat st {};
    if (::mkdtemp(folder.data()) == nullptr) {
        db.error = errno;
    } else {
        db.folderPath = QFile::decodeName(folder);
        db.folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (db.folder < 0 || ::fstat(db.folder, &st) != 0)
            db.error = errno;
        else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
            db.error = EACCES;  // not the folder made a moment ago
    }
    if (db.error != 0) {
        db.failure = QStringLiteral("Não foi possível criar a base de dados %1: a pasta %2, onde ela é feita antes de ir para o "
                                    "lugar dela, não pôde ser criada (%3).")
                         .arg(QDir::toNativeSeparators(location), QDir::toNativeSeparators(QFile::decodeName(folder)),
                              CausaNaPasta(db.error));
        discardNewDatabase(db);
        return db;
    }
    db.file = db.folderPath + u'/' + place.fileName();
    const std::lock_guard<std::mutex> hold(cleanupMutex());
    newDatabaseFolders().append({db.folderPath, place.fileName()});
    return db;
}

LockFolderMark placeNewDatabase(NewDatabase &db)
{
    const QByteArray name = QFile::encodeName(QFileInfo(db.location).fileName());
    const QByteArray place = QFile::encodeName(db.location);
    const int fd = ::openat(db.folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        db.error = errno;
    } else {
        LockFolderMark mark = markOpenedFile(fd, db.location);
        if (!mark.refusal.isEmpty())
            return mark;
        // Never over a file found there: a link where the file system has no such rename.
        bool placed = ::renameat2(db.folder, name.constData(), AT_FDCWD, place.constData(), RENAME_NOREPLACE) == 0;
        if (!placed && (errno == EINVAL || errno == ENOSYS))
            placed = ::linkat(db.folder, name.constData(), AT_FDCWD, place.constData(), 0) == 0;
        if (placed) {
            discardNewDatabase(db);
            return mark;
        }
        db.error = errno;
        if (mark.fd >= 0)
            ::close(mark.fd);
    }
    db.failure = QStringLiteral("A base de dados %1 foi criada, mas não pôde ir para o lugar dela (%2), e foi apagada.")
                     .arg(QDir::toNativeSeparators(db.location), CausaNaPasta(db.error));
    return {};
}

void discardNewDatabase(NewDatabase &db)
{
    const QString name = QFileInfo(db.location).fileName();
    if (db.folder >= 0) {
        ::unlinkat(db.folder, QFile::encodeName(name).constData(), 0);
        ::close(db.folder);
        db.folder = -1;
    }
    if (!db.folderPath.isEmpty()) {
        ::rmdir(QFile::encodeName(db.folderPath).constData());
        const std::lock_guard<std::mutex> hold(cleanupMutex());
        newDatabaseFolders().removeAll(std::pair{db.folderPath, name});
    }
    db.folderPath.clear();
}

}  // namespace fb
