// How the number edit and its calculator read and write numbers with the decimal separator D
// and the thousands separator of the regional settings.
#pragma once

#include <QString>

namespace RegrasNumero {

// The number a text stands for: its digits and its first D (every other character, thousands
// separators and signs included, is dropped), negative when the text begins with a minus sign
// and holds a digit other than 0. "1.234,56" is 1234.56, "-12,5" is -12.5, "-" and "" are 0.
double Le(const QString &texto);

// The same number written exactly, with "." as decimal point and no separators ("-1234.56",
// "0"), so that a decimal column receives the digits typed and not a binary approximation.
QString LeDecimal(const QString &texto);

// A decimal text of LeDecimal rounded half away from zero to the decimals given, in the same
// form ("1.005" to two decimals is "1.01").
QString ArredondaDecimal(const QString &decimal, int decimais);

// The number with exactly that many decimals and D, without thousands separators ("1234,50").
QString FormataFixo(double valor, int decimais);
// The same with thousands separators ("1.234,50").
QString FormataNumero(double valor, int decimais);

// The widest text of a number with that many digits before and after D: a minus sign and
// nines, with thousands separators when asked ("-9.999,99" for 4 and 2).
QString MaiorTexto(int inteiros, int decimais, bool separadores);

// The general form: up to 15 significant digits, no trailing zeros, D as decimal separator,
// written with an exponent from 1E15 on and below 1E-4 ("1234,5", "1E15", "1,5E-5").
QString FormataGeral(double valor);

// A text of FormataGeral read back (the exponent form too); 0 for anything else.
double LeGeral(const QString &texto);

}  // namespace RegrasNumero
