// The Windows-1252 code page as a table: every defined byte both ways, every undefined byte
// refused in a file, and a character the code page lacks written as "?".
#include "Cp1252.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

// 0x80 to 0x9F as the code page defines them; 0 marks the five bytes it leaves undefined.
// Every other byte is the character of the same value.
constexpr char16_t kFaixa80[32] = {
    u'€', 0,     u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0,     u'Ž', 0,
    0,    u'‘',  u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0,     u'ž', u'Ÿ',
};

// The character of a defined byte, 0 for an undefined one.
char16_t Caractere(int byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kFaixa80[byte - 0x80] : char16_t(byte);
}

TEST(Cp1252, EveryDefinedByteBothWays)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t c = Caractere(b);
        if (!c && b)
            continue;
        SCOPED_TRACE(b);
        const QByteArray byte(1, char(b));
        const QString texto{QChar(c)};
        EXPECT_EQ(cp1252::decode(byte), texto);
        qsizetype ruim = 0;
        EXPECT_EQ(cp1252::encode(texto, &ruim), byte);
        EXPECT_EQ(ruim, -1);
        EXPECT_TRUE(cp1252::canEncode(texto));
        QByteArray acrescentado("x");
        EXPECT_EQ(cp1252::encodeAppend(acrescentado, texto), -1);
        EXPECT_EQ(acrescentado, "x" + byte);
        EXPECT_EQ(cp1252::checkText(byte), cp1252::TextCheck::Ok);
    }
}

TEST(Cp1252, EveryUndefinedByteIsRefusedInAFile)
{
    int indefinidos = 0;
    for (int b = 0x80; b < 0xA0; ++b) {
        if (Caractere(b))
            continue;
        SCOPED_TRACE(b);
        ++indefinidos;
        qsizetype onde = -1;
        EXPECT_EQ(cp1252::checkText(QByteArray("linha ") + char(b), &onde), cp1252::TextCheck::Undefined);
        EXPECT_EQ(onde, 6);
        // Read anyway, it survives the round trip unchanged.
        EXPECT_EQ(cp1252::encode(cp1252::decode(QByteArray(1, char(b)))), QByteArray(1, char(b)));
    }
    EXPECT_EQ(indefinidos, 5);
}

TEST(Cp1252, ACharacterTheCodePageLacksIsWrittenAsAQuestionMark)
{
    // "Ā" and the line separator have no byte; the no-break space and "ÿ" at the ends of the
    // upper half do.
    const QString texto = QStringLiteral("a\u00A0b\u0100c\u2028\u00FF");
    qsizetype ruim = 0;
    EXPECT_EQ(cp1252::encode(texto, &ruim), QByteArray("a\xA0" "b?c?\xFF"));
    EXPECT_EQ(ruim, 3);
    EXPECT_FALSE(cp1252::canEncode(texto, &ruim));
    EXPECT_EQ(ruim, 3);
    QByteArray destino;
    EXPECT_EQ(cp1252::encodeAppend(destino, texto), 3);
    EXPECT_EQ(destino, QByteArray("a\xA0" "b?c?\xFF"));
}

}  // namespace
