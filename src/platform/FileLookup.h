// File names are matched without regard to case, as on the Windows workstations the suite
// came from: "Kelvro.ini", "KELVRO.INI" and "kelvro.ini" name one file.
#pragma once

#include <QString>

// The path of the entry of `folder` whose name equals `name` without regard to case; when
// there is none, folder/name as given, so that writing to it creates the file with that
// spelling. An entry spelt exactly as `name` is preferred over other spellings.
QString LocalizaArquivo(const QString &folder, const QString &name);

// The same look-up for every level of a path (absolute or relative): each folder and the
// final name are matched without regard to case; from the first level that does not exist
// on, the rest of the path is kept as given. A trailing separator is kept.
QString LocalizaCaminho(const QString &path);
