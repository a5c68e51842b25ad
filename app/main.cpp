// pralm: started by the suite's main module as "pralm ok <user>".
#include "Abort.h"
#include "Aplicacao.h"
#include "BaseDados.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Tdm modulo;
    dm = &modulo;
    try {
        dm->CdsCliente.Open();
    } catch (const EAbort &) {
        return Aplicacao::codigoTermino();
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Exercício: %s\n", AnoExercicio.toLocal8Bit().constData());
    std::printf("Cliente: %s\n", dm->CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString().toLocal8Bit().constData());
    return 0;
}
