#include "RegrasHora.h"

#include "ConfiguracaoRegional.h"
#include "RegrasData.h"

#include <QStringList>

namespace {

QChar separador()
{
    return ConfiguracaoRegional::Atual().separadorHora;
}

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A part read with a leading "0", so that an empty part is 0.
int parte(const QString &normalizado, int inicio)
{
    return (QStringLiteral("0") + normalizado.mid(inicio, 2)).toInt();
}

const QTime UltimoInstante(23, 59, 59, 999);
// What still shows as a time of the day: above it the value is the end of the day.
const QTime LimiteDoDia(23, 59, 59, 1);

}  // namespace

QString RegrasHora::Mascara(bool seconds, QChar baseChar)
{
    const QString t = RegrasData::LiteralDeMascara(separador());
    return QStringLiteral("00") + t + QStringLiteral("00") + (seconds ? t + QStringLiteral("00") : QString())
        + QLatin1Char(';') + baseChar;
}

QString RegrasHora::TextoFimDoDia(bool seconds)
{
    const QChar t = separador();
    return QStringLiteral("24") + t + QStringLiteral("00") + (seconds ? t + QStringLiteral("00") : QString());
}

QString RegrasHora::Normaliza(const QString &texto)
{
    const QChar t = separador();
    QString kept;
    for (QChar c : texto) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == t)
            kept += c;
    }
    kept += t;
    kept += t;
    const QStringList partes = kept.split(t);
    QString out;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out += t;
        out += (QStringLiteral("00") + partes.at(i)).right(2);
    }
    return out;
}

bool RegrasHora::Valida(const QString &normalizado)
{
    if (normalizado == TextoFimDoDia(true))
        return true;
    const int h = parte(normalizado, 0);
    const int m = parte(normalizado, 3);
    const int s = parte(normalizado, 6);
    return h <= 23 && m <= 59 && s <= 59;
}

QTime RegrasHora::Valor(const QString &normalizado)
{
    if (!Valida(normalizado))
        return QTime(0, 0);
    if (normalizado == TextoFimDoDia(true))
        return UltimoInstante;
    return QTime(parte(normalizado, 0), parte(normalizado, 3), parte(normalizado, 6));
}

QString RegrasHora::Formata(const QTime &hora, bool seconds)
{
    if (hora > LimiteDoDia)
        return TextoFimDoDia(seconds);
    const QChar t = separador();
    const QTime h = hora.isValid() ? hora : QTime(0, 0);
    return doisDigitos(h.hour()) + t + doisDigitos(h.minute()) + (seconds ? t + doisDigitos(h.second()) : QString());
}
