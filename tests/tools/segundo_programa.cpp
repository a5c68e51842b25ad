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
// Message boxes go to standard error; any box or error ends it with a code other than 0.
#include "Abort.h"
#include "BaseDados.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "TravaPasta.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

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
    std::fprintf(stderr, "uso: segundo_programa le <pasta> <nome> | segura <arquivo> | cria <arquivo> | reserva <pasta> <trava>\n");
    return 64;
}
