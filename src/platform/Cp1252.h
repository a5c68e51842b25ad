// Windows-1252, the code page of the accounting database connection, the SIM files and the
// suite's INI files. Hand-made because it is on every hot path (each fetched text, each line
// written) and because callers need to know which character could not be written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace cp1252 {

QString decode(const char *data, qsizetype len);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

// Encodes text; a character the code page does not have is written as '?' and, when
// firstBad is given, its index (or -1 when all went well) is stored there.
QByteArray encode(const QString &text, qsizetype *firstBad = nullptr);

// The byte of one character, or -1 when the code page does not have it: for writers that
// encode as they scan.
int byteOfAbove7F(char16_t c);
inline int byteOf(char16_t c) { return (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? int(c) : byteOfAbove7F(c); }

// Appends the encoded text to `destino`; returns the index in `texto` of the first character
// the code page does not have (written as '?'), or -1.
qsizetype encodeAppend(QByteArray &destino, QStringView texto);

// True when every character of the text exists in the code page.
bool canEncode(const QString &text, qsizetype *firstBad = nullptr);

// Whether bytes read from a file can be Windows-1252 text. Utf8: the bytes are valid UTF-8 and
// hold at least one multi-byte sequence (a file saved as UTF-8, whose accents would be read
// as two characters each). Undefined: a byte the code page leaves without a character; when
// `at` is given it receives that byte's offset.
enum class TextCheck { Ok, Utf8, Undefined };
// The offset of the first byte the code page leaves without a character (0x81, 0x8D, 0x8F,
// 0x90, 0x9D), or -1.
qsizetype firstUndefined(const char *data, qsizetype len);
inline qsizetype firstUndefined(const QByteArray &bytes) { return firstUndefined(bytes.constData(), bytes.size()); }
// "o byte 0x9D não é um caractere Windows-1252 (ANSI)", as the user is told of such a byte.
QString undefinedByteText(unsigned char byte);
TextCheck checkText(const QByteArray &bytes, qsizetype *at = nullptr);

// Whether the bytes look like UTF-16 text: a byte-order mark, or a NUL beside most characters.
bool looksUtf16(const QByteArray &bytes);
// Where a file is not wholly one code page: the offset of its first UTF-8 sequence of two or
// more bytes and of its first byte that is not UTF-8 (-1 each when there is none).
struct Utf8Scan {
    qsizetype firstSequence = -1;
    qsizetype firstInvalid = -1;
};
Utf8Scan scanUtf8(const QByteArray &bytes);
// True for the five characters that stand for the bytes Windows-1252 leaves without one.
inline bool isUndefinedChar(char16_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// Why an import refuses the bytes of a text file, in the words the imports show the user:
// empty when they are Windows-1252 text. `at` receives the offset of a byte without a
// character (-1 otherwise), for the caller to name its line.
QString whyNotText(const QByteArray &bytes, qsizetype *at = nullptr);

}  // namespace cp1252
