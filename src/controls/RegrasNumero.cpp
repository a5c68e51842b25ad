#include "RegrasNumero.h"

#include "ConfiguracaoRegional.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QChar decimal()
{
    return ConfiguracaoRegional::Atual().separadorDecimal;
}

// "0", the digits and the first D of the text, as the number is read.
QString coletado(const QString &texto)
{
    const QChar d = decimal();
    QString out = QStringLiteral("0");
    bool temDecimal = false;
    for (QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
        } else if (c == d && !temDecimal) {
            out += c;
            temDecimal = true;
        }
    }
    return out;
}

bool negativo(const QString &texto, const QString &coletado)
{
    if (!texto.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : coletado) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

// Adds one unit in the last place of a string of digits.
QString somaUm(QString digitos)
{
    for (int i = int(digitos.size()) - 1; i >= 0; --i) {
        if (digitos[i] == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    return QStringLiteral("1") + digitos;
}

// Inserts the thousands separator into the integer part of a fixed text.
QString comMilhares(const QString &fixo)
{
    const QChar d = decimal();
    const QChar m = ConfiguracaoRegional::Atual().separadorMilhar;
    const bool sinal = fixo.startsWith(QLatin1Char('-'));
    QString inteira = fixo.mid(sinal ? 1 : 0);
    QString resto;
    if (const qsizetype p = inteira.indexOf(d); p >= 0) {
        resto = inteira.mid(p);
        inteira.truncate(p);
    }
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, m);
    return (sinal ? QStringLiteral("-") : QString()) + inteira + resto;
}

}  // namespace

double RegrasNumero::Le(const QString &texto)
{
    return LeDecimal(texto).toDouble();
}

QString RegrasNumero::LeDecimal(const QString &texto)
{
    const QString c = coletado(texto);
    QString inteira = c;
    QString fracao;
    if (const qsizetype p = c.indexOf(decimal()); p >= 0) {
        inteira = c.left(p);
        fracao = c.mid(p + 1);
    }
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    QString out = inteira;
    if (!fracao.isEmpty())
        out += QLatin1Char('.') + fracao;
    return negativo(texto, c) ? QStringLiteral("-") + out : out;
}

QString RegrasNumero::ArredondaDecimal(const QString &decimal, int decimais)
{
    const bool sinal = decimal.startsWith(QLatin1Char('-'));
    QString inteira = decimal.mid(sinal ? 1 : 0);
    QString fracao;
    if (const qsizetype p = inteira.indexOf(QLatin1Char('.')); p >= 0) {
        fracao = inteira.mid(p + 1);
        inteira.truncate(p);
    }
    if (fracao.size() > decimais) {
        const bool sobe = fracao.at(decimais) >= QLatin1Char('5');
        QString digitos = inteira + fracao.left(decimais);
        if (sobe)
            digitos = somaUm(digitos);
        inteira = digitos.left(digitos.size() - decimais);
        fracao = digitos.right(decimais);
    }
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
    const bool zero = inteira == QLatin1String("0") && fracao.isEmpty();
    QString out = inteira + (fracao.isEmpty() ? QString() : QLatin1Char('.') + fracao);
    return sinal && !zero ? QStringLiteral("-") + out : out;
}

QString RegrasNumero::FormataFixo(double valor, int decimais)
{
    QString out = QString::number(valor, 'f', decimais);
    const bool zero = std::all_of(out.cbegin(), out.cend(), [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('0') || c == QLatin1Char('.');
    });
    if (zero && out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);  // no "-0,00"
    return out.replace(QLatin1Char('.'), decimal());
}

QString RegrasNumero::FormataNumero(double valor, int decimais)
{
    return comMilhares(FormataFixo(valor, decimais));
}

QString RegrasNumero::MaiorTexto(int inteiros, int decimais, bool separadores)
{
    QString fixo = QStringLiteral("-") + QString(qMax(1, inteiros), QLatin1Char('9'));
    if (decimais > 0)
        fixo += decimal() + QString(decimais, QLatin1Char('9'));
    return separadores ? comMilhares(fixo) : fixo;
}

QString RegrasNumero::FormataGeral(double valor)
{
    if (valor == 0 || !std::isfinite(valor))
        return QStringLiteral("0");
    // Fifteen significant digits, then the shortest form of them.
    const QString e = QString::number(valor, 'e', 14);  // -d.dddddddddddddde+XX
    const qsizetype pe = e.indexOf(QLatin1Char('e'));
    const int expoente = e.mid(pe + 1).toInt();
    const bool sinal = e.startsWith(QLatin1Char('-'));
    QString digitos = e.mid(sinal ? 1 : 0, pe - (sinal ? 1 : 0)).remove(QLatin1Char('.'));
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    const QChar d = decimal();
    QString out;
    if (expoente >= 15 || expoente < -4) {
        out = digitos.left(1);
        if (digitos.size() > 1)
            out += d + digitos.mid(1);
        out += QLatin1Char('E') + QString::number(expoente);
    } else if (expoente < 0) {
        out = QStringLiteral("0") + d + QString(-expoente - 1, QLatin1Char('0')) + digitos;
    } else if (digitos.size() <= expoente + 1) {
        out = digitos + QString(expoente + 1 - digitos.size(), QLatin1Char('0'));
    } else {
        out = digitos.left(expoente + 1) + d + digitos.mid(expoente + 1);
    }
    return sinal ? QStringLiteral("-") + out : out;
}

double RegrasNumero::LeGeral(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(decimal(), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0;
}
