// How the time edit reads and writes a time typed as hours, minutes and seconds with the time
// separator T of the regional settings. A "normalised" text is always hh T nn T ss, made by
// Normaliza, whatever the edit shows. "24:00:00" is the end of the day: it is accepted and
// kept as the last millisecond of the day, which shows as "24:00:00" again.
#pragma once

#include <QChar>
#include <QString>
#include <QTime>

namespace RegrasHora {

// Two digits, T, two digits and, with seconds, T and two digits; every digit optional, the
// separators fixed, blanks shown as baseChar.
QString Mascara(bool seconds, QChar baseChar);

// "24:00:00" ("24:00" without seconds), with T.
QString TextoFimDoDia(bool seconds);

// Any text into hh T nn T ss: digits and T kept, everything else dropped, each part padded
// with zeros or cut to its last two digits ("8" is 08:00:00, "8:5" 08:05:00).
QString Normaliza(const QString &texto);

// 24:00:00 exactly, or hours 0 to 23 with minutes and seconds 0 to 59.
bool Valida(const QString &normalizado);

// The time of a valid normalised text (24:00:00 is 23:59:59.999); midnight otherwise.
QTime Valor(const QString &normalizado);

// A time of day written hh T nn (T ss); from 23:59:59.002 on it is the end of the day, so
// that the 23:59:59.999 kept for "24:00:00" shows as that.
QString Formata(const QTime &hora, bool seconds);

}  // namespace RegrasHora
