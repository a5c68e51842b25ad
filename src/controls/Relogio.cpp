#include "Relogio.h"

namespace {
QDate diaFixo;
}

QDate Relogio::hoje()
{
    return diaFixo.isValid() ? diaFixo : QDate::currentDate();
}

void Relogio::defineHoje(const QDate &dia)
{
    diaFixo = dia;
}
