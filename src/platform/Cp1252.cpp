/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text at one byte per character, with a
 * 32-entry table for 0x80..0x9F and identity for every other byte. The encoders share toByte: each
 * writes '?' for a character the page lacks and reports the first such index. checkText decides
 * whether file bytes can be read as this code page. It combines scanUtf8, which finds multi-byte
 * UTF-8 sequences and invalid bytes, with firstUndefined, and a UTF-8 verdict outranks an
 * undefined byte. whyNotText turns that verdict into the message shown to the user.
 */
#include "Cp1252.h"

namespace cp1252 {
namespace {

// 0x80..0x9F. The five bytes Windows leaves undefined map to the C1 control of the same
// value, as Windows itself does, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte for one UTF-16 unit, or -1. Outside the identity ranges it searches the table
// linearly: U+20AC is found at index 0 and gives 0x80, while U+0100 is absent and gives -1. The
// five C1 controls are in the table, so they map back to their own bytes.
inline int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

int byteOfAbove7F(char16_t c) { return toByte(c); }

QString decode(const char *data, qsizetype len)
{
    QString out(len, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < len; ++i) {
        const unsigned char b = src[i];
        // Only 0x80..0x9F go through the table; any other byte is its Latin-1 code point, so 0xE9
        // gives U+00E9.
        dst[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray encode(const QString &text, qsizetype *firstBad)
{
    // The output has one byte per UTF-16 unit, so a surrogate pair becomes two '?' and firstBad
    // points at its high surrogate.
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype bad = -1;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        int b = toByte(src[i]);
        if (b < 0) {
            // Only the first failing index is kept; any later ones still become '?'.
            if (bad < 0)
                bad = i;
            b = '?';
        }
        out[i] = char(b);
    }
    if (firstBad)
        *firstBad = bad;
    return out;
}

qsizetype encodeAppend(QByteArray &destino, QStringView texto)
{
    const qsizetype inicio = destino.size();
    // The destination grows by exactly the text's length. The returned index counts within texto,
    // not within destino.
    destino.resize(inicio + texto.size());
    char *dst = destino.data() + inicio;
    qsizetype ruim = -1;
    const char16_t *src = reinterpret_cast<const char16_t *>(texto.data());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        int b = toByte(src[i]);
        if (b < 0) {
            if (ruim < 0)
                ruim = i;
            b = '?';
        }
        dst[i] = char(b);
    }
    return ruim;
}

bool canEncode(const QString &text, qsizetype *firstBad)
{
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Stops at the first character the page lacks. On success firstBad is reset to -1.
        if (toByte(src[i]) < 0) {
            if (firstBad)
                *firstBad = i;
            return false;
        }
    }
    if (firstBad)
        *firstBad = -1;
    return true;
}

qsizetype firstUndefined(const char *data, qsizetype len)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < len; ++i) {
        // These are the five table entries that map to their own C1 control.
        if (b[i] == 0x81 || b[i] == 0x8D || b[i] == 0x8F || b[i] == 0x90 || b[i] == 0x9D)
            return i;
    }
    return -1;
}

namespace {

// The length of the valid UTF-8 sequence of two or more bytes at b[i] (no overlong forms, no
// surrogates), or 0.
int utf8SequenceAt(const unsigned char *b, qsizetype i, qsizetype n)
{
    const unsigned char c = b[i];
    int seguem = 0;
    // The bounds apply to the second byte only. E0 needs A0 or more (no overlong forms), ED allows
    // at most 9F (no surrogates), F0 needs 90 or more, and F4 allows at most 8F (nothing past
    // U+10FFFF). C0, C1 and F5..FF return 0.
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        seguem = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
        seguem = 2;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        seguem = 3;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    // A sequence that would run past the end is invalid. With C3 81 and n=2, 0+1 < 2, so the
    // function returns 2.
    if (i + seguem >= n || b[i + 1] < min || b[i + 1] > max)
        return 0;
    for (int k = 2; k <= seguem; ++k) {
        if (b[i + k] < 0x80 || b[i + k] > 0xBF)
            return 0;
    }
    return seguem + 1;
}

}  // namespace

Utf8Scan scanUtf8(const QByteArray &bytes)
{
    Utf8Scan scan;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n && (scan.firstSequence < 0 || scan.firstInvalid < 0); ++i) {
        if (b[i] < 0x80)
            continue;
        if (const int len = utf8SequenceAt(b, i, n)) {
            if (scan.firstSequence < 0)
                scan.firstSequence = i;
            i += len - 1;
        } else if (scan.firstInvalid < 0) {
            scan.firstInvalid = i;
        }
    }
    return scan;
}

bool looksUtf16(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // Text of the Latin alphabet in UTF-16 has a NUL in every other byte.
    const qsizetype n = qMin<qsizetype>(bytes.size(), 512) / 2 * 2;
    // The sample is at most 512 bytes, rounded down to even; fewer than two pairs is never UTF-16.
    if (n < 4)
        return false;
    qsizetype pares = 0, nulos[2] = {0, 0};
    for (qsizetype i = 0; i < n; i += 2, ++pares) {
        nulos[0] += bytes.at(i) == '\0';
        nulos[1] += bytes.at(i + 1) == '\0';
    }
    // 41 00 42 00 gives 2 pairs with nulos[1]=2 (4 > 2) and nulos[0]=0, so it is taken as
    // little-endian.
    return (nulos[1] * 2 > pares && nulos[0] * 10 < pares) || (nulos[0] * 2 > pares && nulos[1] * 10 < pares);
}

TextCheck checkText(const QByteArray &bytes, qsizetype *at)
{
    // UTF-8 when every byte above 0x7F is in a valid sequence and there is one at least.
    const Utf8Scan scan = scanUtf8(bytes);
    // Pure ASCII has no sequence, so it counts as Ok, not Utf8.
    const bool utf8 = scan.firstSequence >= 0 && scan.firstInvalid < 0;
    const qsizetype indefinido = firstUndefined(bytes);
    if (at)
        *at = utf8 ? -1 : indefinido;
    // UTF-8 first: its continuation bytes include the undefined ones ("Á" is C3 81).
    if (utf8)
        return TextCheck::Utf8;
    return indefinido >= 0 ? TextCheck::Undefined : TextCheck::Ok;
}

QString undefinedByteText(unsigned char byte)
{
    return QStringLiteral("o byte 0x%1 não é um caractere Windows-1252 (ANSI)").arg(QString::number(byte, 16).toUpper());
}

QString whyNotText(const QByteArray &bytes, qsizetype *at)
{
    qsizetype onde = -1;
    const TextCheck check = checkText(bytes, &onde);
    if (at)
        *at = onde;
    switch (check) {
    case TextCheck::Utf8:
        return QStringLiteral("o arquivo está gravado em UTF-8 e a importação lê texto Windows-1252 (ANSI)");
    case TextCheck::Undefined:
        // Here onde holds the undefined byte's offset, because checkText stores it whenever the
        // bytes are not UTF-8.
        return undefinedByteText(uchar(bytes.at(onde)));
    case TextCheck::Ok:
        break;
    }
    return {};
}

}  // namespace cp1252
