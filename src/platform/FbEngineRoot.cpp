// The engine root a program's engine reads: links to the installed engine's files, its own
// firebird.conf, and copies of the character-set modules.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace fb {

using namespace detail;

namespace {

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

// A name to write aside and rename over `name`, so that a program of the user starting
// meanwhile finds the whole file or none.
QByteArray asideName(const QByteArray &name)
{
    return name + '.' + QByteArray::number(qint64(::getpid()));
}

// `name` in `dir` made a link to `target`, whatever stood there.
bool placeLink(int dir, const QByteArray &name, const QByteArray &target)
{
    char current[PATH_MAX];
    const ssize_t size = ::readlinkat(dir, name.constData(), current, sizeof current);
    if (size == target.size() && std::memcmp(current, target.constData(), size_t(size)) == 0)
        return true;
    const QByteArray part = asideName(name);
    removeEntry(dir, part);
    if (::symlinkat(target.constData(), dir, part.constData()) != 0)
        return false;
    if (::renameat(dir, part.constData(), dir, name.constData()) == 0)
        return true;
    removeEntry(dir, name);
    if (::renameat(dir, part.constData(), dir, name.constData()) == 0)
        return true;
    removeEntry(dir, part);
    return false;
}

// `content` written as `name` in `dir`, anew.
bool placeFile(int dir, const QByteArray &name, const QByteArray &content)
{
    const QByteArray part = asideName(name);
    removeEntry(dir, part);
    const int fd = ::openat(dir, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok && ::renameat(dir, part.constData(), dir, name.constData()) != 0) {
        removeEntry(dir, name);
        ok = ::renameat(dir, part.constData(), dir, name.constData()) == 0;
    }
    if (!ok)
        removeEntry(dir, part);
    return ok;
}

QByteArray readAll(int fd)
{
    QByteArray content;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    return content;
}

// Up to `size` bytes of `fd` from where it stands, fewer only at its end; -1 on an error.
ssize_t readBlock(int fd, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

// Whether the two descriptors hold the same bytes from where they stand to their ends, compared
// a block at a time: the module is a megabyte, read at every start.
bool sameBytes(int a, int b)
{
    constexpr size_t kBlock = 64 * 1024;
    const std::unique_ptr<char[]> x(new char[kBlock]), y(new char[kBlock]);
    for (;;) {
        const ssize_t n = readBlock(a, x.get(), kBlock);
        if (n < 0 || readBlock(b, y.get(), kBlock) != n || std::memcmp(x.get(), y.get(), size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

// The plain file `name` of `dir` opened to be read, and its status; -1 when something else
// stands there (a link is never followed) or nothing does.
int openPlainFile(int dir, const QByteArray &name, struct stat &st)
{
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `content` as `name` in `dir`: a plain file found there is kept only when its every byte is
// `content`'s, else made anew. A file kept is never rewritten, so a program of the user starting
// meanwhile reads it whole, and a start costs no write.
bool placeContent(int dir, const QByteArray &name, const QByteArray &content)
{
    struct stat st {};
    const Fd current(openPlainFile(dir, name, st));
    if (current.get() >= 0 && st.st_size == content.size() && readAll(current.get()) == content)
        return true;
    return placeFile(dir, name, content);
}

// `name` in `dir` a copy of the installed file `source`: one found there is kept only when it is
// a file whose every byte is the installed one's (never for its size or date), else made anew.
bool placeCopy(int dir, const QByteArray &name, const QString &source)
{
    const Fd installed(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {}, wanted {};
    if (installed.get() < 0 || ::fstat(installed.get(), &wanted) != 0)
        return false;
    const Fd current(openPlainFile(dir, name, st));
    if (current.get() >= 0 && st.st_size == wanted.st_size && sameBytes(installed.get(), current.get()))
        return true;
    if (::lseek(installed.get(), 0, SEEK_SET) != 0)
        return false;
    return placeFile(dir, name, readAll(installed.get()));
}

}  // namespace

namespace detail {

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

bool makeEngineRootAt(int dir, const QStringList &settings)
{
    const QString installed = installedRoot();
    if (installed.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QStringList leftOut{QStringLiteral("firebird.conf"), QStringLiteral("intl")};
    for (const QString &name : QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (!leftOut.contains(name) && !placeLink(dir, QFile::encodeName(name), QFile::encodeName(installed + u'/' + name)))
            return false;
    }
    if (!placeContent(dir, "firebird.conf", confWith(installed, settings)))
        return false;
    struct stat st {};
    if (::fstatat(dir, "intl", &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
        removeEntry(dir, "intl");
    if (::mkdirat(dir, "intl", 0700) != 0 && errno != EEXIST)
        return false;
    const Fd intl(::openat(dir, "intl", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (intl.get() < 0)
        return false;
    const QString from = installed + QStringLiteral("/intl");
    for (const QString &name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QByteArray n = QFile::encodeName(name);
        if (!(name.endsWith(QLatin1String(".so")) ? placeCopy(intl.get(), n, from + u'/' + name)
                                                   : placeLink(intl.get(), n, QFile::encodeName(from + u'/' + name))))
            return false;
    }
    return true;
}

}  // namespace detail

bool makeEngineRoot(const QString &folder, const QStringList &settings)
{
    if (!QDir().mkpath(folder))
        return false;
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return dir.get() >= 0 && makeEngineRootAt(dir.get(), settings);
}

}  // namespace fb
