#include "ConfiguracaoRegional.h"

namespace {

ConfiguracaoRegional &emVigor()
{
    static ConfiguracaoRegional atual = ConfiguracaoRegional::Brasil();
    return atual;
}

QString item(const QStringList &lista, int numero)
{
    return numero >= 1 && numero <= lista.size() ? lista.at(numero - 1) : QString();
}

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

ConfiguracaoRegional ConfiguracaoRegional::Brasil()
{
    ConfiguracaoRegional c;
    c.nomesMeses = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                    QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
                    QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
                    QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    c.nomesMesesCurtos = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                          QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                          QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                          QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    c.nomesDias = {QStringLiteral("Domingo"), QStringLiteral("Segunda-feira"), QStringLiteral("Terça-feira"),
                   QStringLiteral("Quarta-feira"), QStringLiteral("Quinta-feira"), QStringLiteral("Sexta-feira"),
                   QStringLiteral("Sábado")};
    c.nomesDiasCurtos = {QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                         QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                         QStringLiteral("Sáb")};
    return c;
}

const ConfiguracaoRegional &ConfiguracaoRegional::Atual()
{
    return emVigor();
}

void ConfiguracaoRegional::DefineAtual(const ConfiguracaoRegional &configuracao)
{
    emVigor() = configuracao;
}

QString ConfiguracaoRegional::NomeMes(int mes) const
{
    return item(nomesMeses, mes);
}

QString ConfiguracaoRegional::NomeMesCurto(int mes) const
{
    return item(nomesMesesCurtos, mes);
}

QString ConfiguracaoRegional::NomeDia(int diaSemana) const
{
    return item(nomesDias, diaSemana);
}

QString ConfiguracaoRegional::NomeDiaCurto(int diaSemana) const
{
    return item(nomesDiasCurtos, diaSemana);
}

int DiaDaSemana(const QDate &data)
{
    return data.dayOfWeek() % 7 + 1;
}

QString FormataData(const QDate &data, const QString &formato)
{
    if (!data.isValid())
        return QString();
    const ConfiguracaoRegional &r = ConfiguracaoRegional::Atual();
    QString out;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato.at(i).toLower();
        int n = 1;
        while (i + n < formato.size() && formato.at(i + n).toLower() == c)
            ++n;
        if (c == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(data.day());
            else if (n == 2)
                out += doisDigitos(data.day());
            else if (n == 3)
                out += r.NomeDiaCurto(DiaDaSemana(data));
            else
                out += r.NomeDia(DiaDaSemana(data));
        } else if (c == QLatin1Char('m')) {
            if (n == 1)
                out += QString::number(data.month());
            else if (n == 2)
                out += doisDigitos(data.month());
            else if (n == 3)
                out += r.NomeMesCurto(data.month());
            else
                out += r.NomeMes(data.month());
        } else if (c == QLatin1Char('y')) {
            if (n <= 2)
                out += doisDigitos(data.year() % 100);
            else
                out += QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
        } else {
            const QChar literal = formato.at(i) == QLatin1Char('/') ? r.separadorData : formato.at(i);
            out += QString(n, literal);
        }
        i += n;
    }
    return out;
}
