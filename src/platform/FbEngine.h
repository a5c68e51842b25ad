// The embedded engine's setting up, shared by the programs one system user runs on this
// computer: its root and lock folders, and the bound on how long opening or creating a database
// may take.
#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace fb {

// Sets up the engine before its first use (the first connection does it, `what` "abrir" or
// "criar" the database at `location`): unless FIREBIRD names a root folder already, FIREBIRD
// points at a root of the user's own (links to the installed one, its settings with ServerMode =
// Classic) and FIREBIRD_LOCK at the user's lock folder, both in the user's engine folder
// (sharedEngineFolder()), so that the user's programs attach one database file at once. Child
// processes inherit both. The folder and every folder above it are checked first: the user's
// (root's, for those above), that nobody else may write (but a folder of root's like /tmp), and
// no link but one of the user's or root's on the way; a folder that fails is named, with its
// owner and what to do, and the program ends (exit code 1). Nothing in it is reached through a
// link. While it lives, the process holds the lock folder (a shared lock on the file
// "pralm.uso" in it), waited for within the bound; the first program to start in a folder that
// no program of the user holds clears what the engine left there, so that a program that died
// inside the engine stops nothing the next day.
void prepareEngine(const QString &what = QStringLiteral("abrir"), const QString &location = {});
// The user's engine folder as named: PRALM_PASTA_MOTOR when set (resolved by prepareEngine),
// else /tmp/pralm-firebird-<user number>.
QString sharedEngineFolder();
// The descriptor that holds the user's lock folder (-1 before prepareEngine): a program that
// execs another in its place (scripts/isql) lets it through the exec, so that the hold lasts as
// long as that program.
int engineFolderHold();
// Makes `folder` a root folder for the engine: links to the installed root's files and a
// firebird.conf of the installed settings with `settings` ("Key = Value") in place of theirs.
// False when no installed engine is found or the folder cannot be written.
bool makeEngineRoot(const QString &folder, const QStringList &settings);

// How long the embedded engine may take to open, create or drop a database before it is taken
// for stuck: PRALM_ESPERA_MOTOR seconds when set, else 60.
int engineWaitSeconds();
// True when `location` is a file of this computer, which the embedded engine opens (no server
// part: "/dados/X.FDB", "C:\\DADOS\\X.FDB"); false for "servidor:/dados/X.FDB".
bool isEmbeddedLocation(const QString &location);
// Runs `call`, an engine call that opens (`what`: "abrir"), creates ("criar") or drops
// ("apagar") the database at `location`, and returns or raises what it does. On a file of this
// computer the call runs on a thread of its own: when it has not returned within
// engineWaitSeconds(), the engine is stuck on its shared files (a program died while it held
// them), and waiting longer would wait forever. The program then says so and ends at once with
// exit code 1 (a normal end would wait on the engine as well).
void boundedEngineCall(const QString &what, const QString &location, std::function<void()> call);

// A bounded call's wait as the calling thread spends it: what is done (`what`), on which
// database, the bound in seconds, and `ended(ms)`, which waits at most ms milliseconds for the
// call and says whether it has returned.
struct EngineWait {
    QString what;
    QString location;
    int seconds = 0;
    std::function<bool(int ms)> ended;
};
// Spends the wait in place of the plain one: returns true once `ended` said the call returned,
// false when the bound passed without it (the stuck engine's end follows). A waiter may end the
// program itself (the user gave up, a signal came): the call's thread is then still inside the
// engine, so only _exit ends it. The screen shows a window; the tools heed their signals. An
// empty waiter restores the plain wait.
using EngineWaiter = std::function<bool(const EngineWait &)>;
void setEngineWaiter(EngineWaiter waiter);

// A live process, this one aside, that keeps a wait for the engine going when no program died:
// one that holds "fb_init" alone (every engine of the lock folder waits for it to set its files
// up), or a stopped one (Ctrl+Z, SIGSTOP: it answers nothing) that holds a lock on a file of the
// lock folder or on the database file (`database`). `program` is the name it was started by.
struct EngineHolder {
    qint64 pid = 0;
    QString program;
    bool stopped = false;
    bool database = false;
};
// Those holders, each once, in the order of their process numbers; `location` names the
// database (empty: the engine's files only).
QList<EngineHolder> engineHolders(const QString &location = {});

// Two engines that work on one database file through two different lock folders do not see each
// other's locks and damage it. While a process has a database file of this computer attached,
// it marks the file with its lock folder and its process number (a lock of another kind than
// the engine's, on a byte far past the end of any database), and a process whose folder is
// another finds the mark. `refusal` says so when it did, naming the other program, its process,
// its system user and its engine folder (the file is then not to be attached); else `fd`, when
// not -1, keeps the mark until it is closed.
struct LockFolderMark {
    int fd = -1;
    QString refusal;
};
LockFolderMark markLockFolder(const QString &location);
// The same for the database file `location` already opened as `fd`, which becomes the mark's
// (closed when there is none): a file looked at and marked in one opening.
LockFolderMark markLockFolder(int fd, const QString &location);

// A database file of this computer being made. The engine makes it in a folder of the maker's
// alone (0700) beside its place, which no program of another user, nor of another engine
// folder, opens by the database's name; it is marked there and only then moved to its place.
struct NewDatabase {
    QString location;    // its place
    QString file;        // where the engine makes it; empty when the folder could not be made
    QString folderPath;  // the folder it is made in
    int folder = -1;
    QString failure;     // why the folder could not be made, or the database put in its place
    int error = 0;       // the system's error number of that failure
};
// The folder for a new database at `location` (`file` empty and `failure` said when it cannot be
// made). Until placeNewDatabase or discardNewDatabase, an end inside an engine call removes it.
NewDatabase prepareNewDatabase(const QString &location);
// Marks the database made (as markLockFolder does) and moves it to its place, never over a file
// there, removing the folder. A refusal of the mark, or a move that failed (`failure` said),
// leaves it where it was made.
LockFolderMark placeNewDatabase(NewDatabase &db);
// Removes what is left of a new database: its file where it was made, and the folder.
void discardNewDatabase(NewDatabase &db);

// The name of the system user running the program (its number when it has none).
QString systemUserName();
// The system's name of the user `uid`, or its number where it has none.
QString userName(uid_t uid);

// What a program that ends inside an engine call (the bound passed, a signal, the user gave up)
// removes first: the files of its own that a normal end would have removed (a database under
// construction, its lock). One at a time; empty to remove nothing.
void setEngineEndCleanup(std::function<void()> cleanup);
// Ends the program at once with `code` after that cleanup: a normal end would run the engine's
// own shutdown, which waits on what the engine waits for.
[[noreturn]] void endInsideEngineCall(int code);

}  // namespace fb
