// A second program of the suite on the same year's database, for the tests that run two
// processes at once:
//   segundo_programa le <pasta do Kelvro.ini> <nome>  opens the year's database as the system
//       does, prints the client's name (CADCLI.CLNT1) and writes <nome> in its place;
//   segundo_programa segura <arquivo.FDB>  attaches the file, prints "pronto" and holds it
//       until its standard input closes;
//   segundo_programa cria <arquivo.FDB>  creates the database and holds it the same way (a
//       program that has used the engine's shared files for a creation and keeps them).
//   segundo_programa reserva <pasta> <trava>  takes the lock <trava> of a run in <pasta> as a
//       run does, prints "reservada" (exit 0) or the refusal (exit 3) and ends, releasing it.
//   segundo_programa trava <arquivo> <como>  opens the file to read it and locks it as a user
//       who may only read it can: <como> "flock" (flock -x), "inteiro" (a POSIX read lock of
//       the whole file), "marca-posix" or "marca-ofd" (a POSIX or OFD read lock where a mark of
//       another engine folder would lie, at the place that claims process 1); prints "pronto"
//       and holds it until its standard input closes (exit 3 when the lock is refused).
// Message boxes go to standard error; any box or error ends it with a code other than 0.
#include "Abort.h"
#include "BaseDados.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "TravaPasta.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

int le(const QString &pasta, const QString &nome)
{
    DefineDiretorioExe(pasta);
    MessengerRoteiro caixas;
    Tdm modulo;
    try {
        modulo.CdsCliente.Open();
        std::printf("%s\n", modulo.CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString().toUtf8().constData());
        fb::Statement altera(modulo.Conexao, QStringLiteral("UPDATE CADCLI SET CLNT1 = :NOME"));
        altera.setParam(QStringLiteral("NOME"), nome);
        altera.execute();
        modulo.Conexao.close();
    } catch (const EAbort &) {
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    for (const PedidoMensagem &m : caixas.mostradas())
        std::fprintf(stderr, "%s\n", m.texto.toUtf8().constData());
    return caixas.mostradas().empty() ? 0 : 2;
}

int segura(const QString &arquivo, bool cria)
{
    fb::ConnectionParams p = Tdm::ParametrosConexao();
    p.location = arquivo;
    try {
        std::unique_ptr<fb::Connection> c;
        if (cria) {
            c = fb::Connection::createDatabase(p);
        } else {
            c = std::make_unique<fb::Connection>(p);
            c->open();
        }
        std::printf("pronto\n");
        std::fflush(stdout);
        std::string linha;
        while (std::getline(std::cin, linha)) {
        }
        c->close();
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

int reserva(const QString &pasta, const QString &trava)
{
    const PastaReservada r = ReservaPastaDaGeracao(pasta, trava, {QStringLiteral("está gravando na pasta"), QStringLiteral(".")});
    if (!r.trava) {
        std::printf("%s\n", r.recusa.toUtf8().constData());
        return 3;
    }
    std::printf("reservada\n%s\n", r.aviso.toUtf8().constData());
    return 0;
}

int trava(const QString &arquivo, const QString &como)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror("open");
        return 3;
    }
    // A mark lies at 2^62 + folder x 2^22 + process; any folder number but the victim's will do.
    struct flock l {};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = como.startsWith(u"marca") ? (off_t(1) << 62) + (off_t(12345) << 22) + 1 : 0;
    l.l_len = como.startsWith(u"marca") ? 1 : 0;
    const bool feita = como == u"flock" ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                       : como == u"marca-ofd" ? ::fcntl(fd, F_OFD_SETLK, &l) == 0
                                              : ::fcntl(fd, F_SETLK, &l) == 0;
    if (!feita) {
        std::perror("trava");
        return 3;
    }
    std::printf("pronto\n");
    std::fflush(stdout);
    std::string linha;
    while (std::getline(std::cin, linha)) {
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"le")
        return le(args[2], args[3]);
    if (args.size() == 3 && (args[1] == u"segura" || args[1] == u"cria"))
        return segura(args[2], args[1] == u"cria");
    if (args.size() == 4 && args[1] == u"reserva")
        return reserva(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"trava")
        return trava(args[2], args[3]);
    std::fprintf(stderr, "uso: segundo_programa le <pasta> <nome> | segura <arquivo> | cria <arquivo> | reserva <pasta> <trava> | "
                         "trava <arquivo> <como>\n");
    return 64;
}
