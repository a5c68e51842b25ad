#include "Aplicacao.h"

#include <QCoreApplication>
#include <QThread>

namespace {
bool g_solicitado = false;
int g_codigo = 0;
}  // namespace

namespace Aplicacao {

void solicitaTermino(int codigo)
{
    g_solicitado = true;
    g_codigo = codigo;
    // A running event loop ends now; before the loop starts the flag is what the program's
    // start checks (a quit asked then would be lost, or would end the next modal box instead).
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(codigo);
}

bool terminoSolicitado() { return g_solicitado; }
int codigoTermino() { return g_codigo; }

void limpaSolicitacao()
{
    g_solicitado = false;
    g_codigo = 0;
}

}  // namespace Aplicacao
