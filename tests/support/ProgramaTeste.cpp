#include "ProgramaTeste.h"

#include <QProcess>

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    ResultadoPrograma r;
    if (!p.waitForFinished(120000))
        return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAll());
    return r;
}
