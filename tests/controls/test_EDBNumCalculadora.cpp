// The number rules of the number edit and the logic of its calculator: reading typed text,
// the fixed, separated and general forms, exact decimals, and the calculator's key sequences.
#include "Calculadora.h"
#include "ConfiguracaoRegional.h"
#include "RegrasNumero.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

namespace {

TEST(RegrasNumero, LeOTextoComoNumero)
{
    struct Caso {
        const char *texto;
        double valor;
        const char *decimal;
    };
    const Caso casos[] = {
        {"1.234,56", 1234.56, "1234.56"},
        {"-12,5", -12.5, "-12.5"},
        {"-", 0, "0"},
        {"", 0, "0"},
        {"-0,00", 0, "0"},        // no negative zero
        {"R$ 1.500,00", 1500, "1500"},
        {"1,2,3", 1.23, "1.23"},  // later separators are dropped
        {"0012,300", 12.3, "12.3"},
        {"12-3", 123, "123"},     // a minus inside is dropped
    };
    for (const Caso &c : casos) {
        EXPECT_DOUBLE_EQ(RegrasNumero::Le(QString::fromLatin1(c.texto)), c.valor) << c.texto;
        EXPECT_EQ(RegrasNumero::LeDecimal(QString::fromLatin1(c.texto)), QString::fromLatin1(c.decimal)) << c.texto;
    }
}

TEST(RegrasNumero, ArredondaDecimaisSemPassarPorBinario)
{
    struct Caso {
        const char *decimal;
        int casas;
        const char *arredondado;
    };
    const Caso casos[] = {
        {"1.005", 2, "1.01"},  // 1.005 as a double is 1.00499...: binary rounding gives 1.00
        {"-1.005", 2, "-1.01"},
        {"9.999", 2, "10"},
        {"0.004", 2, "0"},
        {"-0.004", 2, "0"},
        {"12345678901234.56", 2, "12345678901234.56"},
        {"1.5", 0, "2"},
        {"7", 4, "7"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RegrasNumero::ArredondaDecimal(QString::fromLatin1(c.decimal), c.casas), QString::fromLatin1(c.arredondado))
            << c.decimal;
}

TEST(RegrasNumero, FormasFixaComMilharesEGeral)
{
    EXPECT_EQ(RegrasNumero::FormataFixo(1234.5, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(RegrasNumero::FormataNumero(1234.5, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(RegrasNumero::FormataNumero(-1234567.891, 2), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(RegrasNumero::FormataNumero(123, 0), QStringLiteral("123"));
    EXPECT_EQ(RegrasNumero::FormataFixo(-0.001, 2), QStringLiteral("0,00"));

    struct Caso {
        double valor;
        const char *texto;
    };
    const Caso casos[] = {
        {0, "0"},
        {15, "15"},
        {1234.5, "1234,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},  // fifteen digits hide the binary tail
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {0.000015, "1,5E-5"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RegrasNumero::FormataGeral(c.valor), QString::fromLatin1(c.texto)) << c.texto;
    EXPECT_DOUBLE_EQ(RegrasNumero::LeGeral(QStringLiteral("1,5E-5")), 0.000015);
}

// Each character of the sequence typed on a calculator loaded with the value.
Calculadora calcula(double inicial, const QString &teclas)
{
    Calculadora c;
    c.Carrega(inicial);
    for (QChar t : teclas)
        c.Tecla(t);
    return c;
}

TEST(Calculadora, SequenciasDeTeclas)
{
    struct Caso {
        double inicial;
        const char *teclas;
        const char *visor;
    };
    const Caso casos[] = {
        {10, "", "10"},
        {10, "+5=", "15"},
        {0, "2*3+", "6"},             // chained left to right
        {0, "2*3+4=", "10"},
        {0, "7/0=", "E"},
        {0, "7/0=+1=", "1"},          // after E the calculator starts again from 0
        {0, "10-4=", "6"},
        {0, "1,5+1.5=", "3"},         // comma and full stop are both the separator
        {0, "1,2,3", "1,23"},         // a second separator is ignored
        {0, "123456789012345", "12345678901234"},  // the 15th digit is ignored
        {0, "12\b", "1"},
        {0, "1\b", "0"},
        {0, "5T", "-5"},              // sign of the entry
        {0, "5TT", "5"},
        {8, "T", "-8"},               // sign of the running value
        {0, "5C", "0"},
        {0, "5+5C3=", "8"},           // C clears the entry only
        {0, "5+5\x1b", "0"},          // Esc clears everything
        {200, "*15%", "30"},          // 15% of 200 becomes the entry
        {200, "*15%=", "6000"},
        {0, "9999999*9999999=", "99999980000001"},
        {0, "99999999*99999999=", "E"},  // from 1E15 on
        {0, "99999999*99999999=+", "E"},  // E stays through operators
        {0, "99999999*99999999=+3", "3"},  // until an entry is typed
        {0, "1/3=", "0,333333333333333"},
    };
    for (const Caso &c : casos) {
        const Calculadora calc = calcula(c.inicial, QString::fromLatin1(c.teclas));
        EXPECT_EQ(calc.Visor(), QString::fromLatin1(c.visor)) << c.inicial << " " << c.teclas;
    }
    EXPECT_DOUBLE_EQ(calcula(0, QStringLiteral("99999999*99999999=")).Acumulado(), 99999999.0 * 99999999.0);
}

TEST(Calculadora, PercentualNuncaCortaDigitosDoValor)
{
    struct Caso {
        double inicial;
        const char *teclas;
        const char *visor;
    };
    const Caso casos[] = {
        // 0,23333333333331 (16 characters): decimals dropped down to fourteen
        {7, "*3,333333333333%", "0,233333333333"},
        // 123456789012,34 (15 characters): a decimal goes, not a digit of the integer part
        {12345678901234, "*1%", "123456789012,3"},
        // a 15-digit integer cannot be the entry
        {99999999999999, "*100,1%", "E"},
        // an exponent cut would be another number: 1,52415787517871E19
        {123456789012345, "*12345678%", "E"},
        {0.000000001, "*0,0000001%", "1E-18"},  // a short exponent fits
        {200, "*15%", "30"},
    };
    for (const Caso &c : casos) {
        const Calculadora calc = calcula(c.inicial, QString::fromLatin1(c.teclas));
        EXPECT_EQ(calc.Visor(), QString::fromLatin1(c.visor)) << c.teclas;
        if (QString::fromLatin1(c.visor) != QLatin1String("E")) {
            EXPECT_EQ(calc.Entrada(), calc.Visor()) << c.teclas;
        }
    }
    EXPECT_EQ(calcula(0, QStringLiteral("O")).Tecla(QLatin1Char('o')), Calculadora::Pedido::Confirmar);
}

}  // namespace
