// Unit Transacao: the transaction in which the registers save their changes, on dm->Conexao.
// A register posts its pending edit, sends "BEGIN", applies its cached updates, then "COMMIT"
// or "ROLLBACK"; every path of a save ends in one of the two.
#pragma once

#include <QString>

namespace fb {
class Transaction;
}

// The transaction ControlaTransacao opened on dm->Conexao; null when none is open.
extern fb::Transaction *Transacao;

// The error count of the last apply of cached updates made by a register that counts its
// errors (0 after a save with nothing to apply).
extern int ErrosGravacao;

// The command text is compared exactly (case-sensitive); any other text does nothing.
// - "BEGIN": starts a read-committed transaction on dm->Conexao and holds it in Transacao,
//   unless the connection already has one in progress (a nested BEGIN shares the open one).
// - "COMMIT": commits Transacao and releases it.
// - "ROLLBACK": rolls Transacao back and releases it.
// COMMIT and ROLLBACK do nothing when this routine has no transaction open, so a transaction
// some screen started on the connection by itself is left to that screen. Raises what the
// connection raises (fb::DatabaseError, or EAbort when the database cannot be opened); a
// COMMIT the server refuses leaves Transacao open for the ROLLBACK that follows.
void ControlaTransacao(const QString &comando);
