#include "Transacao.h"

#include "BaseDados.h"
#include "FbDatabase.h"

#include <stdexcept>

fb::Transaction *Transacao = nullptr;
int ErrosGravacao = 0;

namespace {

// Transacao only counts while it is still the connection's open transaction: a connection
// closed and reopened (the reconnection after a lost link) has rolled it back already.
fb::Transaction *transacaoAberta()
{
    if (Transacao && dm && dm->Conexao.activeTransaction() == Transacao && Transacao->active())
        return Transacao;
    Transacao = nullptr;
    return nullptr;
}

}  // namespace

void ControlaTransacao(const QString &comando)
{
    if (comando == QLatin1String("BEGIN")) {
        if (!dm)
            throw std::logic_error("ControlaTransacao: o módulo de conexão não foi criado");
        if (!dm->Conexao.inTransaction()) {
            dm->Conexao.startTransaction();
            Transacao = dm->Conexao.activeTransaction();
        }
    } else if (comando == QLatin1String("COMMIT")) {
        if (fb::Transaction *t = transacaoAberta()) {
            t->commit();
            Transacao = nullptr;
        }
    } else if (comando == QLatin1String("ROLLBACK")) {
        if (fb::Transaction *t = transacaoAberta()) {
            // The server forgets the transaction even when it complains about the rollback.
            Transacao = nullptr;
            t->rollback();
        }
    }
}
