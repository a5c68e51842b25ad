// What the engine's setting up tells the user when it cannot go on: a stuck engine, an engine
// folder that cannot be used or is held, a database another engine keeps. Each names the
// folder or the file, who holds it and what to do.
#include "FbEngine.h"
#include "FbEngineInterno.h"

#include "Messenger.h"

#include <QDir>

#include <pwd.h>

namespace fb {

using namespace detail;

namespace {

// "pelo programa gerasim (processo 1234, parado)", each holder so.
QString holderNames(const QList<EngineHolder> &holders)
{
    // Each holder becomes one phrase, in list order. An empty list gives an empty string, so
    // callers either check for holders first, as engineStuck does, or put their own text in its
    // place, as lockFolderHeld does.
    QStringList names;
    for (const EngineHolder &h : holders)
        names << QStringLiteral("pelo programa %1 (processo %2%3)")
                     .arg(h.program.isEmpty() ? QStringLiteral("?") : h.program)
                     .arg(h.pid)
                     .arg(h.stopped ? QStringLiteral(", parado") : QString());
    // Two holders, gerasim 1234 stopped and demodb 99, read "pelo programa gerasim (processo 1234,
    // parado) e pelo programa demodb (processo 99)".
    return names.join(QStringLiteral(" e "));
}

// Shows the error and ends the program (exit code 1) as an end inside the engine does.
[[noreturn]] void endWithMessage(const QString &text)
{
    PedidoMensagem m;
    m.titulo = QStringLiteral("Erro na Base de Dados");
    m.tipo = TipoMensagem::Erro;
    m.texto = text;
    // Shown before the end, so the user reads the cause before the program stops with code 1.
    Messenger::mostra(m);
    endInsideEngineCall(1);
}

}  // namespace

namespace detail {

// Names what kept the engine busy past engineWaitSeconds. That is either the processes holding the
// database or the engine's shared files, or, when none is found, a program that ended abnormally
// and left them stuck.
[[noreturn]] void engineStuck(const QString &what, const QString &location)
{
    // Only a FIREBIRD_LOCK set in the environment is named; otherwise folder stays empty and the
    // text speaks of the shared files with no path.
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    const QString folder = lock.isEmpty() ? QString() : QStringLiteral(" (pasta %1)").arg(QDir::toNativeSeparators(lock));
    const QString head = QStringLiteral("O motor do banco de dados não respondeu em %1 segundos ao %2 a base de dados %3.\n")
                             .arg(engineWaitSeconds())
                             .arg(what, QDir::toNativeSeparators(location));
    // engineHolders yields only live processes that are stopped or hold "fb_init" alone, so a
    // running program merely attached never appears here.
    const QList<EngineHolder> holders = engineHolders(location);
    if (!holders.isEmpty()) {
        const QString answer = holders.size() > 1 ? QStringLiteral("que não respondem") : QStringLiteral("que não responde");
        // One holder on the database file is enough to word the whole message as the database
        // being in use; otherwise the shared files are said to be stuck.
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
    // Reached only when no holder was found, so the cause is given as a leftover from an abnormal
    // end.
    endWithMessage(head
            + QStringLiteral("Um programa do sistema neste computador terminou de forma anormal enquanto usava os "
                             "arquivos compartilhados do motor%1, e eles ficaram presos.\n"
                             "Feche todos os programas do sistema neste computador (inclusive gerasim, importafolha e "
                             "demodb) e abra este de novo: a próxima abertura, sem nenhum deles aberto, limpa esses "
                             "arquivos.\nO programa será finalizado.")
                  .arg(folder));
}

[[noreturn]] void engineFolderRefused(const QString &folder, const FolderRefusal &refusal)
{
    // The refused folder is named in the cause only when it differs from the folder asked for.
    // cleanPath makes "/tmp/x/" and "/tmp/x" count as the same folder.
    const QString where = QDir::cleanPath(refusal.folder) == QDir::cleanPath(folder)
                              ? refusal.cause
                              : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(refusal.folder), refusal.cause);
    // The fourth argument is the effective user's default folder, such as /tmp/pralm-firebird-1001
    // for uid 1001, used when PRALM_PASTA_MOTOR has no value.
    endWithMessage(QStringLiteral("Não foi possível preparar a pasta do motor do banco de dados %1 para o usuário %2: %3.\n"
                                  "O motor de cada usuário do sistema fica numa pasta só dele: do próprio usuário, que nenhum "
                                  "outro usuário pode gravar, e que não é um link; as pastas acima dela são do usuário ou do "
                                  "root, e nenhum outro usuário pode gravá-las (a não ser uma pasta do root como /tmp).\n"
                                  "Apague essa pasta (se ela é de outro usuário, peça ao administrador), ou indique em "
                                  "PRALM_PASTA_MOTOR uma pasta só sua (deixe-a sem valor para usar %4).\n"
                                  "O programa será finalizado.")
                       .arg(QDir::toNativeSeparators(folder), systemUserName(), where,
                            QStringLiteral("/tmp/pralm-firebird-%1").arg(::geteuid())));
}

[[noreturn]] void lockFolderHeld(const QString &what, const QString &location, const QString &lock)
{
    // Holders are the other processes with an exclusive lock on the folder's guard file.
    // holdLockFolder takes it exclusively only to clear leftovers and otherwise waits for a shared
    // hold, so an exclusive holder is what keeps the folder.
    QList<EngineHolder> holders;
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW keeps a link under the guard's name from leading to another file. If the
    // stat fails, no holder is named.
    if (::fstatat(engineFolder().lock, kGuardName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        for (const HeldLock &l : heldLocks()) {
            if (l.file == idOf(st) && l.exclusive && l.pid != ::getpid()) {
                const ProcessInfo p = processInfo(l.pid);
                // The database flag stays false because this hold is on the lock folder, not on
                // the database file.
                holders.append({l.pid, p.program, p.stopped, false});
            }
        }
    }
    endWithMessage(QStringLiteral("O motor do banco de dados não respondeu em %1 segundos ao %2 a base de dados %3.\n"
                                  "A pasta de travas do motor %4 está presa %5, que não a solta.\n"
                                  "Encerre esse programa (um programa parado com Ctrl+Z continua com fg ou kill -CONT) e abra "
                                  "este de novo.\nO programa será finalizado.")
                       .arg(engineWaitSeconds())
                       .arg(what, QDir::toNativeSeparators(location), QDir::toNativeSeparators(lock),
                            holders.isEmpty() ? QStringLiteral("por um programa que não foi possível identificar")
                                              : holderNames(holders)));
}

QString markRefusal(const QString &location, const QString &who, const QString &lock, bool markFound)
{
    // A mark in another folder's span means a program of this system with a different lock folder
    // has the file open, so the text points to the server or to one user at a time.
    if (markFound)
        return QStringLiteral("A base de dados %1 está aberta neste computador %2; o motor deste programa (usuário %3) usa a "
                              "pasta de travas %4. Dois motores com pastas diferentes na mesma base de dados a danificariam, "
                              "e ela não foi aberta.\nVários usuários do sistema ao mesmo tempo na mesma base de dados "
                              "trabalham pelo servidor Firebird (chave \"Servidor\" do Kelvro.ini; veja o README). Sem ele, "
                              "um usuário de cada vez: feche esse programa e abra este de novo.")
            .arg(QDir::toNativeSeparators(location), who, systemUserName(), QDir::toNativeSeparators(lock));
    // Without a mark, the holder is an engine or program that never marked the file, and the text
    // tells how to end it.
    return QStringLiteral("A base de dados %1 está presa neste computador %2, sem a marca que os programas do sistema "
                          "põem nela: um motor do Firebird que não a compartilha com o deste programa (usuário %3, pasta de "
                          "travas %4), ou um programa que trava o arquivo. Dois motores que não se veem na mesma base de "
                          "dados a danificariam, e ela não foi aberta.\nEncerre esse programa e abra este de novo; se "
                          "ele é de outro usuário, peça ao administrador (root) que o encerre. O isql-fb numa base de dados "
                          "em uso passa por scripts/isql, que usa o motor dos programas do sistema.")
        .arg(QDir::toNativeSeparators(location), who, systemUserName(), QDir::toNativeSeparators(lock));
}

}  // namespace detail

// Falls back to the number itself, such as "1001", when getpwuid_r finds no entry or the 4096-byte
// buffer is too small.
QString userName(uid_t uid)
{
    // Reentrant: the listener check and the folder walk may ask from any thread.
    passwd entry {};
    passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The effective user is the one whose folders and files this process makes and is checked against.
QString systemUserName() { return userName(::geteuid()); }

}  // namespace fb
