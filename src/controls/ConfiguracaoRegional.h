// The regional settings the controls write and read dates and numbers with: separators and the
// names of months and days. They are the Brazilian ones of the suite, held here and not taken
// from the machine, whose locale may be anything (often "C" on the servers that run it).
// The controls read them each time they use them, so a change shows at the next use.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

struct ConfiguracaoRegional {
    QChar separadorData = QLatin1Char('/');
    QChar separadorHora = QLatin1Char(':');
    QChar separadorDecimal = QLatin1Char(',');
    QChar separadorMilhar = QLatin1Char('.');
    QStringList nomesMeses;        // "Janeiro" .. "Dezembro"
    QStringList nomesMesesCurtos;  // "Jan" .. "Dez"
    QStringList nomesDias;         // "Domingo" .. "Sábado", Sunday first
    QStringList nomesDiasCurtos;   // "Dom" .. "Sáb"

    // The settings of the suite (Brazilian Portuguese).
    static ConfiguracaoRegional Brasil();

    // The settings in force; Brasil() until someone defines others.
    static const ConfiguracaoRegional &Atual();
    static void DefineAtual(const ConfiguracaoRegional &configuracao);

    QString NomeMes(int mes) const;        // 1 to 12; empty outside
    QString NomeMesCurto(int mes) const;
    QString NomeDia(int diaSemana) const;  // 1 Sunday to 7 Saturday; empty outside
    QString NomeDiaCurto(int diaSemana) const;
};

// 1 Sunday to 7 Saturday (QDate counts from Monday).
int DiaDaSemana(const QDate &data);

// A date written with a format of the suite's kind, with the current settings:
// d, dd (day), ddd, dddd (short and long day name), m, mm (month), mmm, mmmm (short and long
// month name), yy (two-digit year), yyyy (four-digit year); "/" stands for the date separator;
// any other character is written as it stands. An invalid date gives an empty text.
QString FormataData(const QDate &data, const QString &formato);
