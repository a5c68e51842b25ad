// Today's date as the controls see it. Tests fix the day so that completions from "today" are
// known in advance; the program never fixes it.
#pragma once

#include <QDate>

namespace Relogio {

// The fixed day when one is set, else the system's date.
QDate hoje();

// An invalid date goes back to the system's date.
void defineHoje(const QDate &dia);

}  // namespace Relogio
