#include "ArgumentosFerramenta.h"

#include <QHash>

#include <cstdio>

namespace {

QString comTracos(const QString &nome)
{
    return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
}

QString semTracos(QString argumento)
{
    while (argumento.startsWith(QLatin1Char('-')))
        argumento.remove(0, 1);
    return argumento;
}

// The names of the help option the parser adds.
const QStringList kAjuda{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")};

}  // namespace

QString LeArgumentos(QCommandLineParser &p, const QList<QCommandLineOption> &opcoes, const QStringList &argumentos,
                     const QStringList &podemFicarVazias)
{
    p.addHelpOption();
    p.addOptions(opcoes);
    // Every name an option answers to, to its option.
    QHash<QString, const QCommandLineOption *> porNome;
    for (const QCommandLineOption &o : opcoes)
        for (const QString &nome : o.names())
            porNome.insert(nome, &o);

    if (!p.parse(argumentos)) {
        if (!p.unknownOptionNames().isEmpty()) {
            QStringList nomes;
            for (const QString &n : p.unknownOptionNames())
                nomes << comTracos(n);
            return QStringLiteral("Opção desconhecida: %1.").arg(nomes.join(QStringLiteral(", ")));
        }
        // The parser's other complaints: a value missing at the end, or one given to a switch.
        for (const QString &a : argumentos.mid(1)) {
            if (!a.startsWith(QLatin1Char('-')))
                continue;
            const QString nome = semTracos(a.section(QLatin1Char('='), 0, 0));
            const QCommandLineOption *o = porNome.value(nome);  // none: the help option
            if (a.contains(QLatin1Char('=')) && (!o || o->valueName().isEmpty()))
                return QStringLiteral("A opção %1 não leva valor.").arg(comTracos(nome));
        }
        const QString ultimo = argumentos.value(argumentos.size() - 1);
        return QStringLiteral("Falta o valor de %1.").arg(ultimo);
    }
    // An option whose value was forgotten takes the next option's name for its value, and that
    // option's value is left over as an argument of its own ("--mes --entidade 1" would name
    // "1"): the option without its value is the mistake.
    for (qsizetype i = 1; i + 1 < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (!a.startsWith(QLatin1Char('-')) || a.contains(QLatin1Char('=')))
            continue;
        const QCommandLineOption *o = porNome.value(semTracos(a));
        if (!o || o->valueName().isEmpty())
            continue;
        const QString proximo = semTracos(argumentos[i + 1].section(QLatin1Char('='), 0, 0));
        // "--" ends the options: it is no value either ("--mes -- 02").
        if (argumentos[i + 1] == u"--" ||
            (argumentos[i + 1].startsWith(QLatin1Char('-')) && (porNome.contains(proximo) || kAjuda.contains(proximo))))
            return QStringLiteral("Falta o valor de %1.").arg(a);
        ++i;  // its value
    }
    if (p.isSet(QStringLiteral("help")))
        p.showHelp(0);
    if (!p.positionalArguments().isEmpty())
        return QStringLiteral("Argumento não reconhecido: \"%1\" (cada valor vem depois do nome da sua opção, como em --mes 01).")
            .arg(p.positionalArguments().join(QStringLiteral("\" \"")));
    QHash<const QCommandLineOption *, int> vezes;
    for (const QString &nome : p.optionNames()) {
        const QCommandLineOption *o = porNome.value(nome);
        if (o && ++vezes[o] > 1)
            return QStringLiteral("A opção %1 foi informada mais de uma vez.").arg(comTracos(o->names().constLast()));
    }
    for (const QCommandLineOption &o : opcoes) {
        if (o.valueName().isEmpty() || !p.isSet(o) || podemFicarVazias.contains(o.names().constLast()))
            continue;
        if (p.value(o).trimmed().isEmpty())
            return QStringLiteral("A opção %1 está sem valor.").arg(comTracos(o.names().constLast()));
    }
    return QString();
}

bool LeNumeroDaOpcao(const QString &valor, int minimo, int maximo, int *numero)
{
    // The number reader alone would also take "+1", " 1" or "1 ", and any number of zeros.
    if (valor.isEmpty() || valor.size() > QString::number(maximo).size())
        return false;
    for (const QChar c : valor)
        if (c < u'0' || c > u'9')
            return false;
    const int lido = valor.toInt();
    if (lido < minimo || lido > maximo)
        return false;
    *numero = lido;
    return true;
}

int UsoInvalido(const QString &erro, const char *uso)
{
    std::fputs((erro + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fputs(uso, stderr);
    std::fputc('\n', stderr);
    return kArgumentosInvalidos;
}
