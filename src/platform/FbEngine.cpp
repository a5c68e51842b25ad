#include "FbEngine.h"

#include "Messenger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMap>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

extern "C" int pralmEngineFileModes() noexcept;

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

// A file's identity, as /proc/locks names it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

bool fileId(const QString &path, FileId &id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// One lock of /proc/locks that a process holds (those waiting for one are left out).
struct HeldLock {
    qint64 pid = 0;
    FileId file;
    bool exclusive = false;
};

QList<HeldLock> heldLocks()
{
    QList<HeldLock> locks;
    FILE *f = std::fopen("/proc/locks", "re");
    if (!f)
        return locks;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter has "->" after the number.
        char kind[16], how[16], mode[16];
        long long pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        const char *rest = std::strchr(line, ':');
        if (!rest || std::strstr(line, "->"))
            continue;
        if (std::sscanf(rest + 1, " %15s %15s %15s %lld %x:%x:%llu", kind, how, mode, &pid, &major, &minor, &inode) != 7)
            continue;
        locks.append({pid, {makedev(major, minor), ino_t(inode)}, std::strcmp(mode, "WRITE") == 0});
    }
    std::fclose(f);
    return locks;
}

// A process as /proc tells it: whether it still runs (a zombie or one being torn down holds
// only what the system has not let go of yet), is stopped, and the name it was started by.
struct ProcessInfo {
    bool live = false;
    bool stopped = false;
    QString program;
};

// The whole of a small file of /proc, which tells no size.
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

// Whether a live process, this one aside, holds one of `locks` on the file.
bool liveHolderIn(const QList<HeldLock> &locks, const FileId &file)
{
    for (const HeldLock &l : locks)
        if (l.file == file && l.pid != ::getpid() && processInfo(l.pid).live)
            return true;
    return false;
}

// Whether a live process, this one aside, holds a lock on the file.
bool liveHolderOf(const QString &file)
{
    FileId id;
    return fileId(file, id) && liveHolderIn(heldLocks(), id);
}

// What the engine left in a lock folder that no program of the suite uses any more: its shared
// files (the lock table of each database, the user mapping, the monitoring and trace tables) and
// the empty trace files of processes that ended without removing them. The engine holds a lock
// on each shared file while it has it mapped, and takes "fb_init" while it sets one up; a file
// whose lock is free belongs to nobody, and one that a process died in (with one of its mutexes
// taken) would stop whoever maps it next. A file a live process keeps (an administrator's
// isql-fb) is left at once. Only a process killed a moment ago, which the system lets go of
// late, is waited for, a few seconds at most; "fb_init" is held for the look at the files only,
// never through that wait, since every engine of the folder waits for it.
void clearLeftovers(const QString &lock)
{
    const QByteArray init = QFile::encodeName(lock + QStringLiteral("/fb_init"));
    auto isTraceFile = [](const QString &name) { return name.startsWith(QLatin1String("fb_trace_")); };
    QStringList pending;
    for (const QFileInfo &f : QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = f.fileName();
        if (name.startsWith(QLatin1String("fb")) && name != u"fb_init" && !isTraceFile(name))
            pending << f.absoluteFilePath();
    }
    // An "fb_init" this user may not write (made by a program that kept it from the others)
    // would keep this user's engine out: it is made anew when no live process holds a file of the
    // folder, so that no engine is left with the old one.
    if (::access(init.constData(), F_OK) == 0 && ::access(init.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        bool inUse = false;
        for (const QFileInfo &f : QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            inUse = inUse || (f.fileName() != QLatin1String(kGuardName) && liveHolderOf(f.absoluteFilePath()));
        if (!inUse)
            ::unlink(init.constData());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const int initFd = ::open(init.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (initFd < 0)
            return;
        ::fchmod(initFd, 0666);
        // An engine setting its files up meanwhile: the folder is in use after all.
        if (::flock(initFd, LOCK_EX | LOCK_NB) != 0) {
            ::close(initFd);
            return;
        }
        QStringList late;
        QList<HeldLock> locks;
        bool locksRead = false;
        for (const QString &file : std::as_const(pending)) {
            const QByteArray path = QFile::encodeName(file);
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                // Another user's file this user may not open (made by a program that kept it from
                // the others): it goes when no live process holds it.
                if (errno == EACCES && !liveHolderOf(file))
                    ::unlink(path.constData());
                continue;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                ::unlink(path.constData());
                ::close(fd);
                continue;
            }
            ::close(fd);
            if (!locksRead) {
                locks = heldLocks();
                locksRead = true;
            }
            FileId id;
            if (fileId(file, id) && !liveHolderIn(locks, id))
                late << file;
        }
        // Each process's trace table names a file of its own beside it ("fb_trace_" and letters,
        // empty unless a trace session was started), which a process that was killed leaves.
        // Once no trace table is left, no process reads one; "fb_init" keeps another engine
        // from making them anew meanwhile.
        const QFileInfoList files = QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        bool traceTable = false;
        for (const QFileInfo &f : files)
            traceTable = traceTable || (f.fileName().startsWith(QLatin1String("fb")) && f.fileName().endsWith(QLatin1String("_trace")));
        for (const QFileInfo &f : files) {
            if (traceTable || !isTraceFile(f.fileName()) || f.size() > 0)
                continue;
            const QByteArray path = QFile::encodeName(f.absoluteFilePath());
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(path.constData());
            if (fd >= 0)
                ::close(fd);
        }
        ::flock(initFd, LOCK_UN);
        ::close(initFd);
        pending = late;
        if (pending.isEmpty() || std::chrono::steady_clock::now() > end)
            return;
        ::usleep(20 * 1000);
    }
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

std::mutex &cleanupMutex()
{
    static std::mutex m;
    return m;
}

std::function<void()> &endCleanup()
{
    static std::function<void()> cleanup;
    return cleanup;
}

// "pelo programa gerasim (processo 1234, parado)", each holder so.
QString holderNames(const QList<EngineHolder> &holders)
{
    QStringList names;
    for (const EngineHolder &h : holders)
        names << QStringLiteral("pelo programa %1 (processo %2%3)")
                     .arg(h.program.isEmpty() ? QStringLiteral("?") : h.program)
                     .arg(h.pid)
                     .arg(h.stopped ? QStringLiteral(", parado") : QString());
    return names.join(QStringLiteral(" e "));
}

// Shows the error and ends the program (exit code 1) as an end inside the engine does.
[[noreturn]] void endWithMessage(const QString &text)
{
    PedidoMensagem m;
    m.titulo = QStringLiteral("Erro na Base de Dados");
    m.tipo = TipoMensagem::Erro;
    m.texto = text;
    Messenger::mostra(m);
    endInsideEngineCall(1);
}

[[noreturn]] void engineStuck(const QString &what, const QString &location)
{
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    const QString folder = lock.isEmpty() ? QString() : QStringLiteral(" (pasta %1)").arg(QDir::toNativeSeparators(lock));
    const QString head = QStringLiteral("O motor do banco de dados não respondeu em %1 segundos ao %2 a base de dados %3.\n")
                             .arg(engineWaitSeconds())
                             .arg(what, QDir::toNativeSeparators(location));
    const QList<EngineHolder> holders = engineHolders(location);
    if (!holders.isEmpty()) {
        const QString answer = holders.size() > 1 ? QStringLiteral("que não respondem") : QStringLiteral("que não responde");
        bool database = false;
        for (const EngineHolder &h : holders)
            database = database || h.database;
        endWithMessage(head
            + (database ? QStringLiteral("A base de dados está em uso %1, %2.\n").arg(holderNames(holders), answer)
                        : QStringLiteral("Os arquivos compartilhados do motor%1 estão presos %2, %3.\n")
                              .arg(folder, holderNames(holders), answer))
            + QStringLiteral("Encerre esse programa (um programa parado com Ctrl+Z continua com fg ou kill -CONT) e abra este "
                             "de novo.\nO programa será finalizado."));
    }
    endWithMessage(head
            + QStringLiteral("Um programa do sistema neste computador terminou de forma anormal enquanto usava os "
                             "arquivos compartilhados do motor%1, e eles ficaram presos.\n"
                             "Feche todos os programas do sistema neste computador (inclusive gerasim, importafolha e "
                             "demodb) e abra este de novo: a próxima abertura, sem nenhum deles aberto, limpa esses "
                             "arquivos.\nO programa será finalizado.")
                  .arg(folder));
}

// The engine's folder could not be made ready: without it the engine would take the default
// lock folder, another one than the other programs' on the same database.
[[noreturn]] void engineFolderRefused(const QString &folder, const QString &cause)
{
    endWithMessage(QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %3: %2.\n"
                             "Todos os programas do sistema neste computador usam essa pasta; sem ela o motor usaria outra, "
                             "e dois motores com pastas diferentes na mesma base de dados a danificariam.\n"
                             "Indique em PRALM_PASTA_MOTOR uma pasta que todos os usuários do sistema possam gravar (ou "
                             "deixe-a sem valor para usar /tmp/pralm-firebird).\nO programa será finalizado.")
                  .arg(QDir::toNativeSeparators(folder), cause, systemUserName()));
}

// A shared file of the engine that this user may not open.
[[noreturn]] void engineFileRefused(const QString &file)
{
    endWithMessage(QStringLiteral("O usuário %1 do sistema não pode abrir o arquivo %2 do motor do banco de dados: ele foi criado por "
                             "um programa que não o deixou aberto a todos os usuários (um isql-fb iniciado sem scripts/isql, ou "
                             "uma versão anterior deste sistema) e continua em uso.\n"
                             "Feche esse programa e abra este de novo: o arquivo é refeito para todos os usuários.\n"
                             "O programa será finalizado.")
                  .arg(systemUserName(), QDir::toNativeSeparators(file)));
}

QString systemCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de gravação");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("um arquivo tem esse nome, ou o de uma pasta acima dela");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Makes `path` a folder whose mode is `mode` when it is ours; the cause when it cannot be used.
QString makeFolder(const QString &path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    errno = 0;
    if (!QDir().mkpath(path))
        return systemCause(errno ? errno : EACCES);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return systemCause(ENOTDIR);
    if (st.st_uid == ::geteuid() || ::geteuid() == 0)
        ::chmod(name.constData(), mode);
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return systemCause(errno);
    return {};
}

}  // namespace

QList<EngineHolder> engineHolders(const QString &location)
{
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    QList<FileId> engineFiles;
    FileId init, database;
    const bool hasInit = !lock.isEmpty() && fileId(lock + QStringLiteral("/fb_init"), init);
    const bool hasDatabase = !location.isEmpty() && isEmbeddedLocation(location) && fileId(location, database);
    if (!lock.isEmpty()) {
        for (const QFileInfo &f : QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            FileId id;
            if (f.fileName().startsWith(QLatin1String("fb")) && fileId(f.absoluteFilePath(), id))
                engineFiles << id;
        }
    }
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

void setEngineEndCleanup(std::function<void()> cleanup)
{
    const std::lock_guard<std::mutex> hold(cleanupMutex());
    endCleanup() = std::move(cleanup);
}

void endInsideEngineCall(int code)
{
    {
        const std::lock_guard<std::mutex> hold(cleanupMutex());
        if (endCleanup()) {
            try {
                endCleanup()();
            } catch (...) {
            }
        }
    }
    std::fflush(nullptr);
    ::_exit(code);
}

LockFolderMark markLockFolder(const QString &location)
{
    LockFolderMark mark;
    if (!isEmbeddedLocation(location))
        return mark;
    // The engine's own default when nothing names one.
    const QString lock = qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? QStringLiteral("/tmp/firebird") : qEnvironmentVariable("FIREBIRD_LOCK");
    FileId folder;
    if (!fileId(lock, folder))
        return mark;
    constexpr off_t kFirst = off_t(1) << 40;
    constexpr off_t kCount = off_t(1) << 20;
    const off_t own = kFirst + off_t((quint64(folder.dev) * 1000003u ^ quint64(folder.ino)) % quint64(kCount));
    const int fd = ::open(QFile::encodeName(location).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return mark;
    struct flock ours {};
    ours.l_type = F_RDLCK;
    ours.l_whence = SEEK_SET;
    ours.l_start = own;
    ours.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &ours) != 0) {
        ::close(fd);
        return mark;
    }
    // Looked for once the mark is made: two programs starting at once on two folders each see
    // the other's.
    const std::pair<off_t, off_t> others[] = {{kFirst, own - kFirst}, {own + 1, kFirst + kCount - own - 1}};
    for (const auto &[start, length] : others) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        probe.l_len = length;
        if (length > 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
            ::close(fd);
            mark.refusal = QStringLiteral("A base de dados %1 está aberta neste computador por um programa cujo motor usa outra pasta "
                                          "de travas (a deste programa é %2). Dois motores com pastas diferentes na mesma base de dados "
                                          "a danificariam: feche esse programa, ou dê aos dois a mesma pasta (PRALM_PASTA_MOTOR ou "
                                          "FIREBIRD_LOCK).")
                               .arg(QDir::toNativeSeparators(location), QDir::toNativeSeparators(lock));
            return mark;
        }
    }
    mark.fd = fd;
    return mark;
}

QString systemUserName()
{
    const passwd *p = ::getpwuid(::geteuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(::geteuid());
}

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
    // Every user's engine files are opened by every user's programs (see ModosDoMotor.cpp).
    pralmEngineFileModes();
    const QString base = sharedEngineFolder();
    const QString lock = base + QStringLiteral("/lock");
    const QString root = base + QStringLiteral("/root-") + QString::number(::getuid());
    // Each user makes an engine root of their own in the base folder. The lock folder is not
    // sticky: the engine opens every shared file with O_CREAT, which a system that protects
    // files in sticky folders refuses on another user's file, and the first program in a
    // folder nobody holds removes what the engine left there, whoever made it.
    if (const QString cause = makeFolder(base, 01777); !cause.isEmpty())
        engineFolderRefused(base, cause);
    if (const QString cause = makeFolder(lock, 0777); !cause.isEmpty())
        engineFolderRefused(lock, cause);
    errno = 0;
    if (!makeEngineRoot(root, {QStringLiteral("ServerMode = Classic")}))
        engineFolderRefused(root, installedRoot().isEmpty() ? QStringLiteral("o motor Firebird 3 não está instalado neste computador")
                                                            : systemCause(errno ? errno : EACCES));
    holdLockFolder(lock);
    // A shared file this user may not open (made by a program that kept it from the others, and
    // still held) would stop this user's engine, or end a run that maps it again half-way.
    for (const QFileInfo &f : QDir(lock).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.fileName().startsWith(QLatin1String("fb"))
            && ::access(QFile::encodeName(f.absoluteFilePath()).constData(), R_OK | W_OK) != 0 && errno == EACCES)
            engineFileRefused(f.absoluteFilePath());
    }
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
