// Unit TrataErros: Portuguese messages for the Firebird errors of a failed save.
#pragma once

#include <QString>

namespace fb {
class DatabaseError;
}

// Shows a message for each pattern the error text fits (primary or unique key, foreign key,
// required field, unknown column, database locked for maintenance, the discounts' detail key),
// or a general one when none fits, so one error can give more than one box. A deadlock or
// update conflict shows its message and asks the program to end. Never raises.
void TrataErroBanco(const QString &mensagem);

// Shows the message of the error's engine code (the first code the server reported); codes
// without a message show nothing.
void TrataErroIB(const fb::DatabaseError &erro);

// A line feed followed by the text of `mensagem` from `posicao` (counted from 0) up to and
// including the next double quote, or to the end.
QString CopiaAteAspas(const QString &mensagem, qsizetype posicao);
