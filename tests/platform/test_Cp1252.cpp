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

// Text saved as UTF-8 is told from Windows-1252 whatever its lead byte: from the two-byte
// sequences of 0xC2 ("º", "ª", "§") and 0xC3 to those of four bytes. Windows-1252 text,
// accented or not, stays text.
TEST(Cp1252, TextSavedAsUtf8IsToldFromTheCodePage)
{
    struct Caso {
        const char *nome;
        QByteArray bytes;
        cp1252::TextCheck esperado;
    };
    const Caso casos[] = {
        {"Nº in UTF-8", QStringLiteral("Rua 7, Nº 12").toUtf8(), cp1252::TextCheck::Utf8},
        {"ª in UTF-8", QStringLiteral("1ª Vara").toUtf8(), cp1252::TextCheck::Utf8},
        {"§ in UTF-8", QStringLiteral("Art. 5º, § 2º").toUtf8(), cp1252::TextCheck::Utf8},
        {"no-break space in UTF-8", QStringLiteral("R$\u00A010").toUtf8(), cp1252::TextCheck::Utf8},
        {"Ã in UTF-8", QStringLiteral("JOÃO").toUtf8(), cp1252::TextCheck::Utf8},
        {"Á in UTF-8, its second byte undefined in the code page", QStringLiteral("ÁGUA").toUtf8(), cp1252::TextCheck::Utf8},
        {"the last two-byte character", QStringLiteral("\u07FF").toUtf8(), cp1252::TextCheck::Utf8},
        {"three bytes", QStringLiteral("Saúde – 10 €").toUtf8(), cp1252::TextCheck::Utf8},
        {"four bytes", QStringLiteral("obra \U0001F3D7").toUtf8(), cp1252::TextCheck::Utf8},
        {"Nº in Windows-1252", cp1252::encode(QStringLiteral("Rua 7, Nº 12")), cp1252::TextCheck::Ok},
        {"§ and ª in Windows-1252", cp1252::encode(QStringLiteral("§ 2º, 1ª")), cp1252::TextCheck::Ok},
        {"accents in Windows-1252", cp1252::encode(QStringLiteral("JOÃO CONCEIÇÃO – ÁGUA")), cp1252::TextCheck::Ok},
        {"a lead byte cut short at the end", QByteArray("Rua \xC2"), cp1252::TextCheck::Ok},
        {"0xC2 before a byte that continues nothing", QByteArray("\xC2" "A"), cp1252::TextCheck::Ok},
        {"overlong form of 0xC0", QByteArray("\xC0\xBA"), cp1252::TextCheck::Ok},
        {"plain ASCII", QByteArray("Rua 7, N. 12"), cp1252::TextCheck::Ok},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        qsizetype onde = 0;
        EXPECT_EQ(cp1252::checkText(c.bytes, &onde), c.esperado);
        EXPECT_EQ(onde, -1);
        EXPECT_EQ(cp1252::whyNotText(c.bytes).isEmpty(), c.esperado == cp1252::TextCheck::Ok);
    }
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
