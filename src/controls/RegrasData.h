// How the date edits read and write a date typed as day, month and year with the date
// separator S of the regional settings: the edit mask, the display format, normalisation of
// whatever was typed, emptiness, validity and completion from today's date. The data-aware
// and the plain date edit both follow these rules.
//
// A "normalised" text is always dd S mm S yyyy (four year digits), made by Normaliza.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

namespace RegrasData {

// A character written into a Qt input mask as itself (escaped when the mask gives it a meaning).
QString LiteralDeMascara(QChar c);

// The input mask of the edit: two digits, S, two digits, S, four digits (two without
// century); every digit position optional, the separators fixed, blanks shown as baseChar.
QString Mascara(bool century, QChar baseChar);

// "dd/mm/yyyy" ("dd/mm/yy" without century), "/" standing for S (see FormataData).
QString FormatoExibicao(bool century);

// "00/00/0000" ("00/00/00" without century), with S: the text of no date.
QString TextoDataVazia(bool century);

// Any text into dd S mm S yyyy: digits and S kept, everything else dropped; the parts between
// separators padded or cut to two digits (day and month); a year of 1 to 3 digits completed
// with the leading digits of today's year, or of the year a century back when overCentury is
// above 0 and a 1- or 2-digit year is above it; no year gives "0000".
QString Normaliza(const QString &texto, int overCentury);

struct Partes {
    int dia = 0;
    int mes = 0;
    int ano = 0;
};

// Day, month and year of a normalised text; 0 where nothing was typed.
Partes LePartes(const QString &normalizado);

// No digit from 1 to 9: nothing was typed, or only zeros.
bool Vazia(const QString &normalizado);

// The first year a date may have: the years before it are typing slips (digits that went
// into the year), never a date of the accounts.
inline constexpr int PrimeiroAno = 1900;

// Day from 1 to the length of the month in that year, month 1 to 12, year from PrimeiroAno.
bool Valida(const QString &normalizado);

// A year was typed and it lies before PrimeiroAno: the date is refused, never completed.
bool AnoAntigo(const QString &normalizado);

// The date of a valid normalised text; an invalid QDate otherwise.
QDate Valor(const QString &normalizado);

// What is missing taken from today (Relogio), what is too large cut down: year 0 is today's year,
// month 0 today's month and a month above 12 is 12, day 0 today's day; a day beyond the
// month's length is its last day.
QDate Completa(const QString &normalizado);

// The date in the display format; the text of no date for an invalid one.
QString Formata(const QDate &data, bool century);

// The text a date edit shows when it is left: a valid date in the display format; an incomplete
// or impossible one completed when assumeDefault, or nothing (the edit refuses it) otherwise; an
// empty one as it stands; nothing for a year before PrimeiroAno, whatever assumeDefault.
std::optional<QString> TextoAoSair(const QString &texto, int overCentury, bool century, bool assumeDefault);

// The days of the month (February 29 in a leap year of the Gregorian rule).
int DiasNoMes(int ano, int mes);

}  // namespace RegrasData
