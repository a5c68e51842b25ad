// Pieces the two files of the expense-document writers (.DCD) share.
#pragma once

#include <QString>
#include <QtGlobal>

namespace dcd {

// Amounts are added as whole cents: a month of thousands of lines adds up exactly.
qint64 Centavos(double valor);
double Reais(qint64 centavos);
// Two amounts compared as currency, to the ten-thousandth: the noise of a floating-point sum
// never makes them differ, a difference of a fraction of a cent does.
bool MesmoValor(double a, double b);
// TextoLimpoZeros to the width, then the quoted text field of that width.
QString Codigo(const QString &valor, int largura);
// The value between two double quotes, as it is.
QString EntreAspas(const QString &valor);
// True for a text of one or more of the characters "0" to "9" and nothing else.
bool SoAlgarismos(const QString &texto);
// A cheque as a document number: the cheque and its modulo-11 check digit, zeros in front up
// to 20 characters.
QString DocumentoCheque(const QString &cheque);
// The number of an electronic invoice's authorisation: its digits without leading zeros, "0"
// when it has none.
QString AutorizacaoNFe(const QString &texto);

// The payments of the commitments with what each commitment still has to pay on the last day
// (a quoted date literal), its creditor, allocation and entity: the FROM of the payment notes
// and of their reversals.
QString PagamentosComSituacao(const QString &dataFim);

}  // namespace dcd
