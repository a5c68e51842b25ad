// The command line of a headless tool, read strictly and alike by every tool: a script that
// misspells an option, forgets a value's option name or gives an option twice learns it from
// the exit code (2) instead of getting a run of something else.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The exit code of wrong arguments, the same for every tool.
constexpr int kArgumentosInvalidos = 2;

// Adds the help option and `opcoes` to `p` and parses `argumentos` (the program's name first);
// --help prints the help and ends the program with 0. Returns an empty text
// when every argument is one of those options, given once, and every value is not blank
// (except the options named in `podemFicarVazias`, whose own check tells what is missing);
// else the usage error, naming the argument.
QString LeArgumentos(QCommandLineParser &p, const QList<QCommandLineOption> &opcoes, const QStringList &argumentos,
                     const QStringList &podemFicarVazias = {});

// A number given to an option, read by one rule in every tool: digits only (no sign, no
// blanks, nothing else), no more of them than `maximo` has (so "01" is a month, "001" is not),
// from `minimo` to `maximo`. False when the text is not such a number; else `numero` is it.
bool LeNumeroDaOpcao(const QString &valor, int minimo, int maximo, int *numero);

// Prints the error and the tool's usage line to the standard error and gives kArgumentosInvalidos.
int UsoInvalido(const QString &erro, const char *uso);
