// One of the command-line tools run as a script runs it, for its exit code and what it prints.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ResultadoPrograma {
    int codigo = -1;  // -1 when it did not end normally within two minutes
    QString saida;    // standard output and error together
};

ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos);
// The same with the environment given.
ResultadoPrograma ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente);

// The text of a PDF as pdftotext lays it out, or a text saying why it could not be read.
QString TextoDoPdf(const QString &pdf);
