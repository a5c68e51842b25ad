#include "Aplicacao.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool g_solicitado = false;
int g_codigo = 0;
}  // namespace

namespace Aplicacao {

void solicitaTermino(int codigo)
{
    g_solicitado = true;
    g_codigo = codigo;
    // Queued: delivered when the event loop runs, whether it is running now or starts later.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [codigo] { QCoreApplication::exit(codigo); }, Qt::QueuedConnection);
}

bool terminoSolicitado() { return g_solicitado; }
int codigoTermino() { return g_codigo; }

void limpaSolicitacao()
{
    g_solicitado = false;
    g_codigo = 0;
}

}  // namespace Aplicacao
