// isqlmotor: isql-fb on a year's database while the programs of the suite use it, with the same
// engine as theirs: the user's engine folder prepared and checked as they prepare it, the folder
// held and the database marked as they hold and mark them. Both are held on descriptors that
// isql-fb inherits, so they last as long as it does; a database that a program of another engine
// folder has open is refused as they refuse it.
//
//   isqlmotor ARQUIVO.FDB [opções do isql-fb]
//
// Exit code 1 when the engine folder or the database is refused, or the database is not there
// (the message says why), 127 when isql-fb cannot be started; else isql-fb's own.
#include "FbEngine.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Kept open in the program that takes this one's place.
void keepThroughExec(int fd)
{
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFD) : -1;
    if (flags >= 0)
        ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs("uso: isqlmotor ARQUIVO.FDB [opções do isql-fb]\n", stderr);
        return 2;
    }
    const QString base = QFile::decodeName(argv[1]);
    if (!fb::isEmbeddedLocation(base)) {
        std::fprintf(stderr, "%s é uma base de um servidor: use isql-fb diretamente.\n", argv[1]);
        return 2;
    }
    fb::prepareEngine(QStringLiteral("abrir"), base);
    keepThroughExec(fb::engineFolderHold());
    // A database that is not there is not left for isql-fb to open later: one made meanwhile
    // (a build's, marked by its engine) would be reached unmarked, beside that engine. Looked at
    // and marked in one opening, so that it cannot come between the two.
    const int arquivo = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_CLOEXEC);
    if (arquivo < 0 && errno == ENOENT) {
        std::fprintf(stderr, "A base de dados %s não existe: scripts/isql abre só uma base de dados que já existe.\n", argv[1]);
        return 1;
    }
    const fb::LockFolderMark mark = arquivo < 0 ? fb::LockFolderMark{} : fb::markLockFolder(arquivo, base);
    if (!mark.refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", mark.refusal.toLocal8Bit().constData());
        return 1;
    }
    keepThroughExec(mark.fd);
    std::vector<char *> arguments{const_cast<char *>("isql-fb")};
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(argv[1]);
    arguments.push_back(nullptr);
    ::execvp("isql-fb", arguments.data());
    std::perror("isql-fb");
    return 127;
}
