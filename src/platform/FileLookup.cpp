/*
 * Resolves file paths against the disk without regard to case. LocalizaCaminho strips the last
 * name off a path, resolves the folder above it by calling itself, and hands that folder and the
 * name to LocalizaArquivo. LocalizaArquivo keeps the exact spelling when it exists and otherwise
 * scans the folder for a case-insensitive match.
 */
#include "FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool ehSeparador(QChar c)
{
    return c == u'/' || c == QDir::separator();
}

QString junta(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // Adds no second separator when the folder already ends in one, so "/" and "x" give "/x", not
    // "//x".
    return ehSeparador(folder.back()) ? folder + name : folder + u'/' + name;
}

} // namespace

QString LocalizaArquivo(const QString &folder, const QString &name)
{
    const QString exato = junta(folder, name);
    if (name.isEmpty() || QFileInfo::exists(exato))
        return exato;

    // Sorted by name so that, when several spellings exist side by side (possible here,
    // not on Windows), the same one is chosen every time.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entradas = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entrada : entradas) {
        if (entrada.compare(name, Qt::CaseInsensitive) == 0)
            return junta(folder, entrada);
    }
    return exato;
}

QString LocalizaCaminho(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    QString semFinal = path;
    QString final;
    // Trailing separators are set aside and added back at the end; at least one character stays,
    // so "/" is not emptied.
    while (semFinal.size() > 1 && ehSeparador(semFinal.back())) {
        final.prepend(semFinal.back());
        semFinal.chop(1);
    }

    int corte = -1;
    for (int i = int(semFinal.size()) - 1; i >= 0; --i) {
        if (ehSeparador(semFinal.at(i))) {
            corte = i;
            break;
        }
    }
    const QString nome = semFinal.mid(corte + 1);
    if (nome == u"." || nome == u"..")
        return path;

    QString pasta;
    if (corte == 0)
        pasta = semFinal.left(1); // the root
    else if (corte > 0)
        pasta = LocalizaCaminho(semFinal.left(corte + 1));
    return LocalizaArquivo(pasta, nome) + final;
}
