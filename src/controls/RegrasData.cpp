#include "RegrasData.h"

#include "ConfiguracaoRegional.h"
#include "Relogio.h"

#include <QStringList>

namespace {

QChar separador()
{
    return ConfiguracaoRegional::Atual().separadorData;
}

int numero(const QString &texto)
{
    const QString limpo = QString(texto).remove(QLatin1Char(' '));
    return limpo.isEmpty() ? 0 : limpo.toInt();
}

bool bissexto(int ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

}  // namespace

QString RegrasData::LiteralDeMascara(QChar c)
{
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    return especiais.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

QString RegrasData::Mascara(bool century, QChar baseChar)
{
    const QString s = LiteralDeMascara(separador());
    return QStringLiteral("00") + s + QStringLiteral("00") + s + QStringLiteral("00")
        + (century ? QStringLiteral("00") : QString()) + QLatin1Char(';') + baseChar;
}

QString RegrasData::FormatoExibicao(bool century)
{
    const QChar s = separador();
    return QStringLiteral("dd") + s + QStringLiteral("mm") + s + QStringLiteral("yy")
        + (century ? QStringLiteral("yy") : QString());
}

QString RegrasData::TextoDataVazia(bool century)
{
    const QChar s = separador();
    return QStringLiteral("00") + s + QStringLiteral("00") + s + QStringLiteral("00")
        + (century ? QStringLiteral("00") : QString());
}

QString RegrasData::Normaliza(const QString &texto, int overCentury)
{
    const QChar s = separador();
    QString kept;
    for (QChar c : texto) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == s)
            kept += c;
    }
    kept += s;
    kept += s;
    const QStringList partes = kept.split(s);
    const QString dia = (QStringLiteral("00") + partes.at(0)).right(2);
    const QString mes = (QStringLiteral("00") + partes.at(1)).right(2);
    const QString parteAno = partes.at(2);
    QString ano;
    if (parteAno.isEmpty()) {
        ano = QStringLiteral("0000");
    } else {
        int base = Relogio::hoje().year();
        const int n = int(parteAno.size());
        if (overCentury > 0 && n <= 2 && parteAno.toInt() > overCentury)
            base -= 100;
        ano = QString::number(base).left(qMax(0, 4 - n)) + parteAno;
    }
    return dia + s + mes + s + ano;
}

RegrasData::Partes RegrasData::LePartes(const QString &normalizado)
{
    Partes p;
    p.dia = numero(normalizado.mid(0, 2));
    p.mes = numero(normalizado.mid(3, 2));
    p.ano = numero(normalizado.mid(6, 4));
    return p;
}

bool RegrasData::Vazia(const QString &normalizado)
{
    for (QChar c : normalizado) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    }
    return true;
}

int RegrasData::DiasNoMes(int ano, int mes)
{
    static const char duracoes[] = "312831303130313130313031";
    if (mes < 1 || mes > 12)
        return 0;
    const int dias = (duracoes[(mes - 1) * 2] - '0') * 10 + (duracoes[(mes - 1) * 2 + 1] - '0');
    return mes == 2 && bissexto(ano) ? 29 : dias;
}

bool RegrasData::Valida(const QString &normalizado)
{
    const Partes p = LePartes(normalizado);
    return p.dia >= 1 && p.mes >= 1 && p.mes <= 12 && p.dia <= DiasNoMes(p.ano, p.mes) && p.ano >= PrimeiroAno;
}

bool RegrasData::AnoAntigo(const QString &normalizado)
{
    const int ano = LePartes(normalizado).ano;
    return ano > 0 && ano < PrimeiroAno;
}

QDate RegrasData::Valor(const QString &normalizado)
{
    if (!Valida(normalizado))
        return QDate();
    const Partes p = LePartes(normalizado);
    return QDate(p.ano, p.mes, p.dia);
}

QDate RegrasData::Completa(const QString &normalizado)
{
    const QDate hoje = Relogio::hoje();
    Partes p = LePartes(normalizado);
    if (p.ano == 0)
        p.ano = hoje.year();
    if (p.mes == 0)
        p.mes = hoje.month();
    else if (p.mes > 12)
        p.mes = 12;
    if (p.dia == 0)
        p.dia = hoje.day();
    p.dia = qMin(p.dia, DiasNoMes(p.ano, p.mes));
    return QDate(p.ano, p.mes, p.dia);
}

QString RegrasData::Formata(const QDate &data, bool century)
{
    if (!data.isValid())
        return TextoDataVazia(century);
    return FormataData(data, FormatoExibicao(century));
}

std::optional<QString> RegrasData::TextoAoSair(const QString &texto, int overCentury, bool century, bool assumeDefault)
{
    const QString n = Normaliza(texto, overCentury);
    if (Valida(n))
        return Formata(Valor(n), century);
    if (Vazia(n))
        return texto;
    if (!assumeDefault || AnoAntigo(n))
        return std::nullopt;
    return Formata(Completa(n), century);
}
