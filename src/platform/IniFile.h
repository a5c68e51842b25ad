// An INI file read and written the way the Windows profile functions do it, so that the
// suite's files ("Kelvro.ini", "PRALMPARAM.ini") stay interchangeable with its other modules.
//
// - Section and key names are matched without regard to ASCII case; the file name too
//   (see FileLookup.h).
// - Values come back as written, only trimmed of surrounding blanks: no quotes removed, no
//   escapes processed.
// - The file is in Windows-1252 with CR LF line ends (LF alone is accepted when reading).
// - Lines starting with ";" are comments.
// - Nothing is cached: every call reads the file again and every write saves it at once,
//   since other programs of the suite may change it between two calls. A batch
//   (BeginUpdate ... UpdateFile) is the exception: its writes are saved together, once.
// - A write touches only its own line; every other line, comment and blank line stays as it
//   was. A new key goes at the end of its section (before the blank lines that close it), a
//   new section at the end of the file.
// - Reads see the first section of a name and the first key of a name in it, as Windows does.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ini_detalhe {
// The lines of the file as they are, and where they came from.
struct Documento {
    QString caminho;
    QStringList linhas;
};
}  // namespace ini_detalhe

class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return fileName_; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The default when the value is empty or not a whole number (decimal, or hexadecimal
    // written with "$" or "0x").
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // A number: "0" is false, any other number true; anything else gives the default.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Writes create the file (not its folder). They throw std::runtime_error, with a message
    // for the user, when the text cannot be stored in Windows-1252 or in one line, or when the
    // file cannot be saved.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    // A section exists when it holds at least one key (what the VCL's TIniFile answers).
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // Key names of the section in file order.
    QStringList ReadSection(const QString &section) const;

    // Removes every section of that name with all its lines.
    void EraseSection(const QString &section);
    // Removes the key's line; nothing happens when it is not there.
    void DeleteKey(const QString &section, const QString &key);

    // A batch of changes saved at once: from BeginUpdate, writes, erasures and reads work on
    // a copy of the file read then, and UpdateFile saves that copy in one go (one write, one
    // sync). A write refused inside the batch leaves the copy as it was; a batch never saved
    // (CancelUpdate, or the object going away) leaves the file untouched: all or nothing.
    void BeginUpdate();
    void UpdateFile();  // throws as the writes do; the batch ends either way
    void CancelUpdate();
    bool Updating() const { return lote_.has_value(); }

private:
    ini_detalhe::Documento documento() const;
    void guarda(ini_detalhe::Documento &&doc);
    std::optional<QString> valor(const QString &section, const QString &key) const;

    QString fileName_;
    std::optional<ini_detalhe::Documento> lote_;
};

// The whole-number syntax of the INI readers and of the configuration codes: optional leading
// blanks and sign, then decimal digits or hexadecimal digits after "$" or "0x". Nothing may
// follow. No value when the text is not such a number or does not fit in an int.
std::optional<int> TextoParaInteiro(const QString &text);
