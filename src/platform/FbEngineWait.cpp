// The bounded engine call: an engine call that opens, creates or drops a database runs on a
// thread of its own, waited for within the bound, and the program's end when the engine is
// stuck.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <thread>

namespace fb {

using namespace detail;

namespace {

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

std::function<void()> &endCleanup()
{
    static std::function<void()> cleanup;
    return cleanup;
}

}  // namespace

namespace detail {

std::mutex &cleanupMutex()
{
    static std::mutex m;
    return m;
}

QList<std::pair<QString, QString>> &newDatabaseFolders()
{
    static QList<std::pair<QString, QString>> folders;
    return folders;
}

bool runBounded(const QString &what, const QString &location, std::function<void()> call, std::exception_ptr &error)
{
    // Shared with the thread, which outlives this frame when it never returns.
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
    if (!(waiter ? waiter(wait) : wait.ended(wait.seconds * 1000)))
        return false;
    const std::lock_guard<std::mutex> hold(c->mutex);
    error = c->error;
    return true;
}

}  // namespace detail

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
        for (const auto &[folder, name] : std::as_const(newDatabaseFolders())) {
            ::unlink(QFile::encodeName(folder + u'/' + name).constData());
            ::rmdir(QFile::encodeName(folder).constData());
        }
    }
    std::fflush(nullptr);
    ::_exit(code);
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
    std::exception_ptr error;
    if (!runBounded(what, location, std::move(call), error))
        engineStuck(what, location);
    if (error)
        std::rethrow_exception(error);
    closeEngineFilesOnExec();
}

}  // namespace fb
