// SIM field formatting: every table gives the input and the exact text the court's file gets.
#include "funcoes.h"
#include "QtImpressao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <ostream>
#include <stdexcept>

// Readable failures: show QStrings as UTF-8 in quotes.
namespace {

// CampoTexto returns its text between double quotes, so the expected values are written bare and
// wrapped here.
QString Aspas(const QString &dentro)
{
    return u'"' + dentro + u'"';
}

// --- Text fields and cleaning ---------------------------------------------------------------

TEST(CampoTexto, CleansCutsAndQuotes)
{
    // Each case is input, width and the exact quoted result. Trace of the first case: trimming
    // gives "Ação - d'água". Accents and case give "ACAO - D'AGUA". Deleting the hyphen leaves two
    // spaces, and the apostrophe turns into a space: "ACAO  D AGUA". Cutting to 10 gives "ACAO  D
    // AG".
    const struct {
        QString texto;
        int largura;
        QString esperado;
    } casos[] = {
        // hyphen deleted, apostrophe to space, inner runs of spaces kept, cut inside a word
        {QStringLiteral("  Ação - d'água  "), 10, Aspas(QStringLiteral("ACAO  D AG"))},
        {QStringLiteral("nº 12"), 10, Aspas(QStringLiteral("N 12"))},
        {QStringLiteral("a+b,c*d"), 10, Aspas(QStringLiteral("ABCD"))},
        {QStringLiteral("abc"), 10, Aspas(QStringLiteral("ABC"))},  // not padded
        // trailing blanks go too, one as much as many, the hyphen's space included
        {QStringLiteral("abc "), 10, Aspas(QStringLiteral("ABC"))},
        {QStringLiteral("abc \t\r\n"), 10, Aspas(QStringLiteral("ABC"))},
        {QStringLiteral("abc -"), 10, Aspas(QStringLiteral("ABC"))},
        {QStringLiteral("abc'"), 10, Aspas(QStringLiteral("ABC"))},
        {QStringLiteral("say \"hi\"\\x"), 20, Aspas(QStringLiteral("SAY  HI  X"))},
        // the carriage return becomes a space, the inner line feed is dropped by the set
        {QStringLiteral("linha1\r\nlinha2"), 20, Aspas(QStringLiteral("LINHA1 LINHA2"))},
        // trimming runs before the set: the space the plus sign leaves in front stays
        {QStringLiteral("\t+ abc"), 10, Aspas(QStringLiteral(" ABC"))},
        {QStringLiteral("R$ 10,00 @ 5% & (x)_y/z.;:"), 30, Aspas(QStringLiteral("R$ 1000 @ 5% & (X)_Y/Z."))},
        {QStringLiteral("São João"), 3, Aspas(QStringLiteral("SAO"))},
        {QStringLiteral("straße ñ"), 10, Aspas(QStringLiteral("STRAE N"))},
    };
    // SCOPED_TRACE adds the input to any failure, because every case shares the same EXPECT line.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(CampoTexto(c.texto, c.largura), c.esperado);
    }
}

TEST(CampoTexto, BlankGivesWidthSpacesBetweenQuotes)
{
    // A text that is blank once cleaned is filled with as many spaces as the width, up to the 510
    // case, rather than left empty.
    const struct {
        QString texto;
        int largura;
        QString esperado;
    } casos[] = {
        {QString(), 5, Aspas(QStringLiteral("     "))},
        {QStringLiteral("   "), 5, Aspas(QStringLiteral("     "))},
        {QString(), 510, Aspas(QString(510, u' '))},
        {QStringLiteral("\t\r\n"), 2, Aspas(QStringLiteral("  "))},
        {QStringLiteral("+ +"), 3, Aspas(QStringLiteral("   "))},  // only the set's space is left
        {QStringLiteral("-'-"), 1, Aspas(QStringLiteral(" "))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(CampoTexto(c.texto, c.largura), c.esperado);
    }
}

TEST(CampoTexto, WidthZeroOrLessGivesEmptyQuotes)
{
    // Any width of zero or less gives just the two quotes, whatever the text.
    for (int largura : {0, -1, -100}) {
        SCOPED_TRACE(largura);
        EXPECT_EQ(CampoTexto(QStringLiteral("abc"), largura), QStringLiteral("\"\""));
        EXPECT_EQ(CampoTexto(QString(), largura), QStringLiteral("\"\""));
    }
}

TEST(LimpaTexto, ReplacesSignsKeepsTheRest)
{
    // Unlike CampoTexto, LimpaTexto keeps commas, ordinal signs, ß and inner line feeds. It
    // deletes hyphens, turns the slash, apostrophe, backslash and double quote into spaces, then
    // trims. For example " 12-3/4 " becomes "123 4".
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {QStringLiteral(" 12-3/4 "), QStringLiteral("123 4")},
        // points, commas and ordinal signs stay; the trailing quote becomes a trimmed space
        {QStringLiteral("d'água, nº 1\\2\""), QStringLiteral("D AGUA, Nº 1 2")},
        {QStringLiteral("\tação\r\n"), QStringLiteral("ACAO")},
        {QStringLiteral("a\nb"), QStringLiteral("A\nB")},
        {QStringLiteral("straße"), QStringLiteral("STRAßE")},
        // trimming stops at codes above 32: the no-break space stays
        {QStringLiteral("\u00A0x\u00A0"), QStringLiteral("\u00A0X\u00A0")},
        {QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(LimpaTexto(c.texto), c.esperado);
    }
}

TEST(TiraAcentos, ReplacesEveryLetterOfTheTable)
{
    const struct {
        QString acentuadas;
        QChar letra;
    } tabela[] = {
        {QStringLiteral("áâãàäå"), u'a'}, {QStringLiteral("ÁÂÃÀÄÅ"), u'A'}, {QStringLiteral("éêèë"), u'e'},
        {QStringLiteral("ÉÊÈË"), u'E'},   {QStringLiteral("íîìï"), u'i'},   {QStringLiteral("ÍÎÌÏ"), u'I'},
        {QStringLiteral("óôõòö"), u'o'},  {QStringLiteral("ÓÔÕÒÖ"), u'O'},  {QStringLiteral("úûùü"), u'u'},
        {QStringLiteral("ÚÛÙÜ"), u'U'},   {QStringLiteral("ç"), u'c'},      {QStringLiteral("Ç"), u'C'},
        {QStringLiteral("ñ"), u'n'},      {QStringLiteral("Ñ"), u'N'},      {QStringLiteral("ýÿ"), u'y'},
        {QStringLiteral("Ý"), u'Y'},
    };
    for (const auto &linha : tabela) {
        SCOPED_TRACE(linha.acentuadas.toStdString());
        // The expected value repeats the plain letter once for each accented one in the row, so
        // each letter must map one to one without changing the length.
        EXPECT_EQ(TiraAcentos(linha.acentuadas), QString(linha.acentuadas.size(), linha.letra));
    }
}

TEST(TiraAcentos, KeepsEverythingElse)
{
    // These characters are not in the table and come back unchanged. Ÿ stays, while the lower-case
    // ÿ is replaced.
    const QString outros = QStringLiteral("abcXYZ 019-ßæøÆØÐðÞþ×÷ºª€Ÿ\u00A0\t");
    EXPECT_EQ(TiraAcentos(outros), outros);
    EXPECT_EQ(TiraAcentos(QStringLiteral("Ação São João")), QStringLiteral("Acao Sao Joao"));
}

TEST(CaracteresPermitidos, KeepsOnlyTheCourtsSet)
{
    // Builds every printable ASCII character from 32 to 126. The result holds exactly the court's
    // set, with no lower-case letters and no plus sign, comma or quote.
    QString ascii;
    for (char16_t c = 32; c < 127; ++c)
        ascii.append(QChar(c));
    EXPECT_EQ(CaracteresPermitidos(ascii),
              QStringLiteral(" $%&()-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_"));
    EXPECT_EQ(CaracteresPermitidos(QStringLiteral("ÁºªÇ\t\r\n\u00A0")), QString());
    EXPECT_EQ(CaracteresPermitidos(QStringLiteral("A+B")), QStringLiteral("AB"));
}

// --- Codes and zero filling -------------------------------------------------------------------

struct CasoLarguraTexto {
    // The width comes first in every case, whatever order the routine under test takes its
    // arguments in.
    int largura;
    QString texto;
    QString esperado;
};

// Runs a table through one filling routine, given as (width, text) whatever its own order.
template <std::size_t N, typename Rotina>
void ConfereLarguraTexto(const CasoLarguraTexto (&casos)[N], Rotina rotina)
{
    // The routine is called as (width, text). Lambdas adapt the routines that take the text first.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.largura));
        EXPECT_EQ(rotina(c.largura, c.texto), c.esperado);
    }
}

TEST(ZeroFilling, TextoLimpoZeros)
{
    // LimpaTexto then zero-filling on the left, cut to the width keeping the left side. " 12-3/4 "
    // cleans to the five characters "123 4", and three zeros bring it to 8. A width of zero or
    // less gives an empty string.
    const CasoLarguraTexto casos[] = {
        // the slash becomes an inner space that stays, the hyphen disappears
        {8, QStringLiteral(" 12-3/4 "), QStringLiteral("000123 4")},
        {2, QStringLiteral("123"), QStringLiteral("12")},
        {3, QString(), QStringLiteral("000")},
        {5, QStringLiteral("ab"), QStringLiteral("000AB")},
        {2, QStringLiteral("ção"), QStringLiteral("CA")},
        {0, QStringLiteral("123"), QString()},
        {-1, QStringLiteral("123"), QString()},
        {0, QString(), QString()},
    };
    ConfereLarguraTexto(casos, TextoLimpoZeros);
}

TEST(ZeroFilling, TextoZerosEsquerda)
{
    // Only trimmed, not cleaned. Too long a text is cut to the width keeping its left side, so "
    // 123 " gives "12".
    const CasoLarguraTexto casos[] = {
        {8, QStringLiteral(" 12-3/4 "), QStringLiteral("0012-3/4")},  // only trimmed
        {2, QStringLiteral(" 123 "), QStringLiteral("12")},
        {3, QString(), QStringLiteral("000")},
        {4, QStringLiteral("ab"), QStringLiteral("00ab")},
        {0, QStringLiteral("1"), QString()},
        {-3, QStringLiteral("1"), QString()},
    };
    ConfereLarguraTexto(casos, TextoZerosEsquerda);
}

TEST(ZeroFilling, ZerosEsquerda)
{
    // Fills with zeros up to the width but never shortens or trims. A width of zero or less
    // returns the text as it is.
    const CasoLarguraTexto casos[] = {
        {3, QStringLiteral("12345"), QStringLiteral("12345")},  // never cut
        {5, QStringLiteral("12"), QStringLiteral("00012")},
        {4, QStringLiteral(" 1"), QStringLiteral("00 1")},  // never trimmed
        {2, QString(), QStringLiteral("00")},
        {0, QStringLiteral("12"), QStringLiteral("12")},
        {-5, QStringLiteral("12"), QStringLiteral("12")},
    };
    ConfereLarguraTexto(casos, [](int largura, const QString &texto) { return ZerosEsquerda(texto, largura); });
}

TEST(ZeroFilling, ZerosDireita)
{
    // Pads with zeros on the right, or cuts to the width keeping the left side. A width of zero or
    // less gives an empty string.
    const CasoLarguraTexto casos[] = {
        {5, QStringLiteral("12"), QStringLiteral("12000")},
        {3, QStringLiteral("12345"), QStringLiteral("123")},
        {4, QStringLiteral(" 1"), QStringLiteral(" 100")},
        {2, QString(), QStringLiteral("00")},
        {0, QStringLiteral("12"), QString()},
        {-2, QStringLiteral("12"), QString()},
    };
    ConfereLarguraTexto(casos, ZerosDireita);
}

TEST(ZeroFilling, TiraPontosZeros)
{
    // Removes points and spaces but keeps hyphens, then fills on the left. It never cuts, so
    // "1.234.567" stays 7 digits at width 3. Width 0 returns the stripped text.
    const CasoLarguraTexto casos[] = {
        {6, QStringLiteral("1.2 3"), QStringLiteral("000123")},
        {3, QStringLiteral("1.234.567"), QStringLiteral("1234567")},
        {4, QStringLiteral("1-2"), QStringLiteral("01-2")},
        {2, QString(), QStringLiteral("00")},
        {0, QStringLiteral("1.2"), QStringLiteral("12")},
    };
    ConfereLarguraTexto(casos, [](int largura, const QString &texto) { return TiraPontosZeros(texto, largura); });
}

TEST(ZeroFilling, NumeroZerosEsquerda)
{
    // Keeps only the ASCII digits, then fills on the left or cuts keeping the right side. "1-234"
    // gives "1234", and at width 3 that becomes "234".
    const CasoLarguraTexto casos[] = {
        {3, QStringLiteral("1-234"), QStringLiteral("234")},  // the leftmost digit is lost
        {4, QStringLiteral("1-2"), QStringLiteral("0012")},
        {3, QStringLiteral("abc"), QStringLiteral("000")},
        {2, QStringLiteral("\u0661\u0662"), QStringLiteral("00")},  // non-ASCII digits are no digits
        {0, QStringLiteral("123"), QString()},
        {-1, QStringLiteral("123"), QString()},
    };
    ConfereLarguraTexto(casos, [](int largura, const QString &texto) { return NumeroZerosEsquerda(texto, largura); });
}

TEST(Digits, SoDigitosAndSoNumerosAgree)
{
    // Both routines must keep only ASCII 0 to 9. Other Unicode digits are dropped.
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {QStringLiteral("12.345-678/9"), QStringLiteral("123456789")},
        {QStringLiteral("a1b2 c3"), QStringLiteral("123")},
        {QStringLiteral("abc"), QString()},
        {QString(), QString()},
        {QStringLiteral("²³¹\u0661\uFF11"), QString()},  // superscript, Arabic and full-width digits
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(SoDigitos(c.texto), c.esperado);
        EXPECT_EQ(SoNumeros(c.texto), c.esperado);
    }
}

TEST(Digits, EhDigitoLooksInsideTheDigitString)
{
    // True when the text appears inside "0123456789", so "12" passes, "13" fails and the empty
    // text is false.
    const struct {
        QString texto;
        bool esperado;
    } casos[] = {
        {QStringLiteral("5"), true},  {QStringLiteral("0"), true},
        {QStringLiteral("a"), false}, {QString(), false},
        {QStringLiteral("12"), true}, {QStringLiteral("13"), false},
        {QStringLiteral("0123456789"), true}, {QStringLiteral("\u0663"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(EhDigito(c.texto), c.esperado);
    }
}

// --- Dates ---------------------------------------------------------------------------------------

TEST(Dates, FormatsOrZeroForNoDate)
{
    const struct {
        QDate data;
        // An invalid date, whether null or 30 February, gives "0" in all three formats. The year
        // is zero-filled to four digits, and DataAA is its last two.
        QString aaaammdd, aaaamm, aa;
    } casos[] = {
        {QDate(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        {QDate(2019, 2, 30), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        {QDate(2019, 3, 5), QStringLiteral("20190305"), QStringLiteral("201903"), QStringLiteral("19")},
        {QDate(2000, 12, 31), QStringLiteral("20001231"), QStringLiteral("200012"), QStringLiteral("00")},
        {QDate(999, 1, 2), QStringLiteral("09990102"), QStringLiteral("099901"), QStringLiteral("99")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DataAAAAMMDD(c.data), c.aaaammdd);
        EXPECT_EQ(DataAAAAMM(c.data), c.aaaamm);
        EXPECT_EQ(DataAA(c.data), c.aa);
    }
}

TEST(Dates, TimeOfDayNeverShows)
{
    // The QDateTime overloads use only the date part, even at the last millisecond of a day.
    const QDateTime tarde(QDate(2019, 3, 5), QTime(14, 0));
    EXPECT_EQ(DataAAAAMMDD(tarde), QStringLiteral("20190305"));
    EXPECT_EQ(DataAAAAMM(tarde), QStringLiteral("201903"));
    EXPECT_EQ(DataAA(tarde), QStringLiteral("19"));
    EXPECT_EQ(DataAAAAMMDD(QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59, 999))), QStringLiteral("20191231"));
    EXPECT_EQ(DataAAAAMMDD(QDateTime()), QStringLiteral("0"));
    EXPECT_EQ(DataAAAAMM(QDateTime()), QStringLiteral("0"));
    EXPECT_EQ(DataAA(QDateTime()), QStringLiteral("0"));
}

TEST(Dates, UltimoDiaMes)
{
    const struct {
        // Fields in the routine's argument order: month, then year, then the expected day. Month 0
        // gives 31. 1900 is not a leap year, 2000 is.
        quint16 mes, ano, dia;
    } casos[] = {
        {2, 2020, 29}, {2, 2019, 28}, {12, 2019, 31}, {0, 2019, 31}, {1, 2021, 31},
        {4, 2021, 30}, {2, 1900, 28}, {2, 2000, 29}, {11, 2021, 30},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + "/" + std::to_string(c.ano));
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.dia);
    }
}

TEST(Dates, UltimoDiaMesRejectsImpossibleDates)
{
    // Month 13 and year 0 both throw std::invalid_argument instead of returning a day.
    EXPECT_THROW(UltimoDiaMes(13, 2019), std::invalid_argument);
    EXPECT_THROW(UltimoDiaMes(5, 0), std::invalid_argument);
}

// --- Amounts ---------------------------------------------------------------------------------

TEST(ValorComPonto, FixedPointWithPoint)
{
    const struct {
        // A point as the decimal sign, no thousands separator and never scientific notation.
        // Negative decimals act as zero. 0.1 + 0.7 still shows "0.80".
        double valor;
        int decimais;
        QString esperado;
    } casos[] = {
        {1234.5, 2, QStringLiteral("1234.50")},
        {10, 0, QStringLiteral("10")},
        {-1234.5, 2, QStringLiteral("-1234.50")},
        {1234.5, 4, QStringLiteral("1234.5000")},
        {1234.5678, 3, QStringLiteral("1234.568")},
        {0, 2, QStringLiteral("0.00")},
        {0.000123, 5, QStringLiteral("0.00012")},
        {123456789012.34, 2, QStringLiteral("123456789012.34")},
        {1e20, 2, QStringLiteral("100000000000000000000.00")},  // never scientific
        {5, -1, QStringLiteral("5")},
        {0.1 + 0.7, 2, QStringLiteral("0.80")},  // 0.7999999999999999
        {0.1 + 0.2, 2, QStringLiteral("0.30")},  // 0.30000000000000004
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.valor) + " / " + std::to_string(c.decimais));
        EXPECT_EQ(ValorComPonto(c.valor, c.decimais), c.esperado);
    }
}

TEST(ValorComPonto, HalfWayRoundsAwayFromZeroOnTheDecimalText)
{
    // Rounds the shortest decimal text, not the binary value. 2.675 is stored below the halfway
    // point yet gives 2.68, and halves go away from zero: 2.5 gives 3.
    const struct {
        double valor;
        int decimais;
        QString esperado;
    } casos[] = {
        {0.125, 2, QStringLiteral("0.13")},
        {2.675, 2, QStringLiteral("2.68")},  // stored as 2.67499999...
        {-2.675, 2, QStringLiteral("-2.68")},
        {1.005, 2, QStringLiteral("1.01")},
        {0.000125, 5, QStringLiteral("0.00013")},
        {0.5, 0, QStringLiteral("1")},
        {-0.5, 0, QStringLiteral("-1")},
        {2.5, 0, QStringLiteral("3")},  // not to even
        {9.995, 2, QStringLiteral("10.00")},
        {999.999, 2, QStringLiteral("1000.00")},
        {-999.995, 2, QStringLiteral("-1000.00")},
        {0.124999, 2, QStringLiteral("0.12")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.valor) + " / " + std::to_string(c.decimais));
        EXPECT_EQ(ValorComPonto(c.valor, c.decimais), c.esperado);
    }
}

TEST(ValorComPonto, NoMinusSignOnZero)
{
    // The minus sign is dropped when the rounded result is zero. -0.005 still gives "-0.01",
    // because halves round away from zero.
    EXPECT_EQ(ValorComPonto(-0.0, 2), QStringLiteral("0.00"));
    EXPECT_EQ(ValorComPonto(-0.004, 2), QStringLiteral("0.00"));
    EXPECT_EQ(ValorComPonto(-1e-10, 0), QStringLiteral("0"));
    EXPECT_EQ(ValorComPonto(-0.005, 2), QStringLiteral("-0.01"));
}

TEST(ArredondaDecimais, ReadsBackTheRoundedText)
{
    // The value is read back from the rounded text, so exact equality with the literal holds.
    // -0.004 comes back as a positive zero.
    EXPECT_EQ(ArredondaDecimais(2.675, 2), 2.68);
    EXPECT_EQ(ArredondaDecimais(0.125, 2), 0.13);
    EXPECT_EQ(ArredondaDecimais(1234.5678, 2), 1234.57);
    EXPECT_EQ(ArredondaDecimais(-1234.5678, 0), -1235.0);
    EXPECT_EQ(ArredondaDecimais(0.1 + 0.2, 2), 0.3);
    const double zero = ArredondaDecimais(-0.004, 2);
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
}

TEST(FormataMascara, LaysOutByThePicture)
{
    // In the picture, # is a digit or a blank, 0 is always a digit, '.' separates thousands and
    // ',' marks the decimals. The result is right-aligned to the picture's length: 1234567.891 in
    // the 14-character picture gives "1.234.567,89" plus two leading spaces.
    const QString pic2 = QStringLiteral("##0,00");
    const QString pic11 = QStringLiteral("###.###.##0,00");
    const QString pic14 = QStringLiteral("###.###.###.##0,00");
    const struct {
        QString mascara;
        double valor;
        QString esperado;
    } casos[] = {
        {pic11, 1234567.891, QStringLiteral("  1.234.567,89")},
        // the point that would follow the minus sign gives way to it
        {pic11, -123.4, QStringLiteral("       -123,40")},
        {pic11, -123456.7, QStringLiteral("   -123.456,70")},
        {pic11, -1234.5, QStringLiteral("     -1.234,50")},
        {pic11, 9999999.999, QStringLiteral(" 10.000.000,00")},
        {pic11, 0, QStringLiteral("          0,00")},
        {pic11, -0.001, QStringLiteral("          0,00")},
        {pic2, 5, QStringLiteral("  5,00")},
        {pic2, 123456.78, QStringLiteral("123456,78")},  // longer than the picture, not cut
        {pic2, 0.1 + 0.2, QStringLiteral("  0,30")},
        {pic2, 0.125, QStringLiteral("  0,13")},
        {pic14, 1234567890.125, QStringLiteral("  1.234.567.890,13")},
        // a picture shorter than the number only gets the points it shows
        {QStringLiteral("###.##0,00"), 1234567.89, QStringLiteral("1234.567,89")},
        {QStringLiteral("#.##0,0"), 12345.67, QStringLiteral("12.345,7")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mascara.toStdString() + " / " + std::to_string(c.valor));
        EXPECT_EQ(FormataMascara(c.mascara, c.valor), c.esperado);
    }
}

TEST(FormataMascara, PictureWithoutDecimalsGetsNoComma)
{
    // A trailing comma would also push every thousands point one digit to the left.
    EXPECT_EQ(FormataMascara(QStringLiteral("###.##0"), 1234), QStringLiteral("  1.234"));
    // 1234.5 rounds half away from zero to 1235, and with no decimals in the picture no comma is
    // added.
    EXPECT_EQ(FormataMascara(QStringLiteral("###.##0"), 1234.5), QStringLiteral("  1.235"));
    EXPECT_EQ(FormataMascara(QStringLiteral("##0"), 7), QStringLiteral("  7"));
}

// --- Check digit ------------------------------------------------------------------------------

TEST(DigitoModulo11, WeightsFromTheLeft)
{
    const struct {
        QString texto;
        // Weights run from the digit count plus one at the leftmost digit down to 2 at the
        // rightmost. Trace of "12.345-678": 9+16+21+24+25+24+21+16 = 156, and 1560 mod 11 = 9. A
        // remainder of 10 becomes 0.
        QString esperado;
    } casos[] = {
        {QStringLiteral("123"), QStringLiteral("6")},         // 4+6+6 = 16, 160 mod 11 = 6
        {QStringLiteral("12.345-678"), QStringLiteral("9")},  // the eight digits only
        {QStringLiteral("5"), QStringLiteral("1")},           // 10, 100 mod 11 = 1
        {QStringLiteral("6"), QStringLiteral("0")},           // 12, 120 mod 11 = 10, mod 10 = 0
        {QStringLiteral("abc"), QStringLiteral("0")},
        {QString(), QStringLiteral("0")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(DigitoModulo11(c.texto), c.esperado);
    }
}

// --- Small text helpers ----------------------------------------------------------------------

struct CasoTexto {
    QString texto;
    QString esperado;
};

TEST(TextHelpers, EstaVazio)
{
    // Blank means empty or spaces only, even at length 300. A tab counts as content.
    EXPECT_TRUE(EstaVazio(QString()));
    EXPECT_TRUE(EstaVazio(QString(300, u' ')));
    EXPECT_FALSE(EstaVazio(QString(299, u' ') + u'a'));
    EXPECT_FALSE(EstaVazio(QStringLiteral("\t")));  // blank means spaces only
}

TEST(TextHelpers, TiraEspacosFamily)
{
    // Trailing spaces go, but a text of nothing but spaces keeps one, and tabs stay.
    const CasoTexto direita[] = {
        {QStringLiteral("   "), QStringLiteral(" ")},  // only spaces: one stays
        {QStringLiteral("ab  "), QStringLiteral("ab")},
        {QStringLiteral("  ab"), QStringLiteral("  ab")},
        {QStringLiteral("ab\t "), QStringLiteral("ab\t")},
        {QString(), QString()},
    };
    for (const auto &c : direita)
        EXPECT_EQ(TiraEspacosDireita(c.texto), c.esperado) << c.texto.toStdString();

    // Unlike the right-side routine, a text of nothing but spaces becomes empty.
    const CasoTexto esquerda[] = {
        {QStringLiteral("  ab  "), QStringLiteral("ab  ")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("\tab"), QStringLiteral("\tab")},
    };
    for (const auto &c : esquerda)
        EXPECT_EQ(TiraEspacosEsquerda(c.texto), c.esperado) << c.texto.toStdString();

    // Every space goes, inner ones included, while tabs stay.
    const CasoTexto todos[] = {
        {QStringLiteral(" a b  c "), QStringLiteral("abc")},
        {QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    };
    for (const auto &c : todos)
        EXPECT_EQ(TiraEspacos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(TextHelpers, RepeatedCharacters)
{
    // A count of zero or less gives an empty string. RepeteCaractere takes the count first and the
    // character second.
    EXPECT_EQ(Espacos(3), QStringLiteral("   "));
    EXPECT_EQ(Espacos(0), QString());
    EXPECT_EQ(Espacos(-2), QString());
    EXPECT_EQ(RepeteCaractere(3, u'*'), QStringLiteral("***"));
    EXPECT_EQ(RepeteCaractere(0, u'*'), QString());
    EXPECT_EQ(RepeteCaractere(-1, u'*'), QString());
}

TEST(TextHelpers, CompletaEspacosAndDireita)
{
    const struct {
        QString texto;
        int n;
        QString completa, direita;
    } casos[] = {
        {QStringLiteral("AB"), 4, QStringLiteral("AB  "), QStringLiteral("AB")},
        {QStringLiteral("ABCDEF"), 4, QStringLiteral("ABCD"), QStringLiteral("CDEF")},
        {QStringLiteral("ABCDEF"), 2, QStringLiteral("AB"), QStringLiteral("EF")},
        {QStringLiteral("AB"), 5, QStringLiteral("AB   "), QStringLiteral("AB")},
        {QStringLiteral("AB"), 2, QStringLiteral("AB"), QStringLiteral("AB")},
        {QStringLiteral("AB"), 0, QString(), QString()},
        {QStringLiteral("AB"), -1, QString(), QString()},
    };
    // CompletaEspacos pads on the right or cuts keeping the left side. Direita keeps the rightmost
    // n characters and never pads. An n of zero or less empties both.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.n));
        EXPECT_EQ(CompletaEspacos(c.texto, c.n), c.completa);
        EXPECT_EQ(Direita(c.texto, c.n), c.direita);
    }
}

TEST(TextHelpers, MaiusculasAsciiOnly)
{
    // Only a to z are upper-cased. Accented letters, ç and ß stay as they are.
    EXPECT_EQ(MaiusculasAscii(QStringLiteral("açãoZ-1 xyz")), QStringLiteral("AçãOZ-1 XYZ"));
    EXPECT_EQ(MaiusculasAscii(QStringLiteral("ßéñ")), QStringLiteral("ßéñ"));
}

// --- Account codes ----------------------------------------------------------------------------

struct CasoConta {
    // Braced initialisation turns the narrow literals in the tables into QStrings.
    QString conta, estado, ano, esperado;
};

void ConfereContas(const CasoConta *inicio, const CasoConta *fim)
{
    // Takes a pointer range, so tables of any length share one loop.
    for (const CasoConta *c = inicio; c != fim; ++c) {
        SCOPED_TRACE((c->conta + u' ' + c->estado + u' ' + c->ano).toStdString());
        EXPECT_EQ(ConverteConta(c->conta, c->estado, c->ano), c->esperado);
    }
}

TEST(ConverteConta, Ceara)
{
    // With the state exactly "CE", codes starting 3211 or 3212 become 10000 followed by the year:
    // 321100000 with year 2018 gives 100002018, and with an empty year gives 10000. The listed
    // codes map to fixed values. Anything else, a trailing space included, comes back unchanged,
    // as do other states.
    const CasoConta casos[] = {
        {"321100000", "CE", "2018", "100002018"},
        {"321200000", "CE", "", "10000"},
        {"3211", "CE", "2018", "100002018"},
        {"321", "CE", "2018", "321"},  // shorter than the prefix
        {"323700000", "CE", "2018", "199999999"},
        {"113810800", "CE", "", "100010000"},
        {"113810900", "CE", "", "100020000"},
        {"218810111", "CE", "", "100030000"},
        {"218810102", "CE", "", "100040000"},
        {"113211300", "CE", "2018", "100050000"},
        {"218810108", "CE", "", "100060000"},
        {"218810104", "CE", "", "100070000"},
        {"218920700", "CE", "", "100080000"},
        {"218920700 ", "CE", "", "218920700 "},  // exact comparison, no trimming
        {"1.1.3.8", "CE", "", "1.1.3.8"},
        {"111111111", "CE", "2018", "111111111"},
        {"113810800", "ce", "", "113810800"},  // the state is compared case-sensitively
        {"321100000", "MG", "2018", "321100000"},
        {"115110000", "SP", "2009", "115110000"},
        {"321100000", "SP", "2010", "321100000"},
    };
    ConfereContas(std::begin(casos), std::end(casos));
}

TEST(ConverteConta, SaoPaulo2010Plan)
{
    // Only SP with year 2010 applies this table, and several source codes share one target. Codes
    // outside it, and the codes CE converts, come back unchanged.
    const CasoConta casos[] = {
        {"111120700", "SP", "2010", "111120804"},
        {"115110000", "SP", "2010", "111140101"},
        {"115120000", "SP", "2010", "111140101"},
        {"115119900", "SP", "2010", "111140101"},
        {"115130000", "SP", "2010", "111140102"},
        {"115140000", "SP", "2010", "111140102"},
        {"115150100", "SP", "2010", "111140105"},
        {"115150200", "SP", "2010", "111140105"},
        {"115150300", "SP", "2010", "111140105"},
        {"115150400", "SP", "2010", "111140105"},
        {"115150500", "SP", "2010", "111140105"},
        {"115160000", "SP", "2010", "111140103"},
        {"115320000", "SP", "2010", "111140301"},
        {"115510000", "SP", "2010", "111140601"},
        {"115590000", "SP", "2010", "111140699"},
        {"115610000", "SP", "2010", "115810000"},
        {"115800000", "SP", "2010", "115890000"},
        {"115210000", "SP", "2010", "111140202"},
        {"115220000", "SP", "2010", "111140202"},
        {"115230000", "SP", "2010", "111140202"},
        {"115290000", "SP", "2010", "111140202"},
        {"123200000", "SP", "2010", "123270000"},
        {"222510100", "SP", "2010", "222540101"},
        {"222510000", "SP", "2010", "222540000"},
        {"222510300", "SP", "2010", "222540100"},
        {"222510200", "SP", "2010", "222540102"},
        {"222510301", "SP", "2010", "222540203"},
        {"222510400", "SP", "2010", "222540104"},
        {"222520000", "SP", "2010", "222540200"},
        {"222520100", "SP", "2010", "222540201"},
        {"222520200", "SP", "2010", "222540202"},
        {"222520300", "SP", "2010", "222550200"},
        {"222520301", "SP", "2010", "222550203"},
        {"222520701", "SP", "2010", "222550203"},
        {"222520702", "SP", "2010", "222550203"},
        {"222520302", "SP", "2010", "222550103"},
        {"222510302", "SP", "2010", "222550103"},
        {"222520400", "SP", "2010", "222550104"},
        {"222520800", "SP", "2010", "222550104"},
        {"222520500", "SP", "2010", "222550201"},
        {"222520600", "SP", "2010", "222550202"},
        {"222530100", "SP", "2010", "222550301"},
        {"222530200", "SP", "2010", "222550301"},
        {"295110000", "SP", "2010", "295110200"},
        {"295120000", "SP", "2010", "295120200"},
        {"999999999", "SP", "2010", "999999999"},  // not in the plan change
        {"113810800", "SP", "2010", "113810800"},  // the CE codes do not apply
    };
    ConfereContas(std::begin(casos), std::end(casos));
}

}  // namespace
