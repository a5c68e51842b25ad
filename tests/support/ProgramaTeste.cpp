#include "ProgramaTeste.h"

#include <QProcess>

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    return ExecutaPrograma(programa, argumentos, QProcessEnvironment::systemEnvironment());
}

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    ResultadoPrograma r;
    if (!p.waitForFinished(120000))
        return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAll());
    return r;
}

QString TextoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou: %1>").arg(p.errorString());
    return QString::fromUtf8(p.readAllStandardOutput());
}
