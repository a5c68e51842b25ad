// The date text rules of the date edits: normalisation of what was typed (with the century
// pivot), emptiness, validity, completion from today, the mask and the display format; and the
// regional settings they are written with.
#include "ConfiguracaoRegional.h"
#include "RegrasData.h"
#include "Relogio.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

namespace {

// Today is fixed on the 31st of a month followed by a 30-day month, so that completions of
// the day are visible.
class RegrasDataTest : public ::testing::Test {
protected:
    void SetUp() override { Relogio::defineHoje(QDate(2026, 3, 31)); }
    void TearDown() override
    {
        Relogio::defineHoje(QDate());
        ConfiguracaoRegional::DefineAtual(ConfiguracaoRegional::Brasil());
    }
};

TEST_F(RegrasDataTest, NormalizaOQueFoiDigitado)
{
    struct Caso {
        const char *texto;
        int overCentury;
        const char *normalizado;
    };
    const Caso casos[] = {
        {"", 0, "00/00/0000"},
        {"__/__/____", 0, "00/00/0000"},
        {"15", 0, "15/00/0000"},
        {"5/3", 0, "05/03/0000"},
        {" 5/ 3/2026", 0, "05/03/2026"},   // what a mask with blanks reads back
        {"a5b/3c", 0, "05/03/0000"},       // anything but digits and the separator is dropped
        {"123/456/2026", 0, "23/56/2026"}, // day and month keep their last two digits
        {"1/2/3/4", 0, "01/02/2023"},      // what follows a third separator is ignored
        {"5/3/26", 0, "05/03/2026"},
        {"5/3/95", 0, "05/03/2095"},       // without the pivot the current century
        {"5/3/95", 50, "05/03/1995"},      // above the pivot: the previous century
        {"5/3/45", 50, "05/03/2045"},
        {"5/3/50", 50, "05/03/2050"},      // the pivot itself stays
        {"1/1/7", 0, "01/01/2027"},        // one digit: the first three of this year
        {"1/1/7", 5, "01/01/1927"},
        {"1/1/123", 0, "01/01/2123"},      // three digits: the first one of this year
        {"1/1/123", 50, "01/01/2123"},     // the pivot is for one or two digits only
        {"1/1/1995", 0, "01/01/1995"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(RegrasData::Normaliza(QString::fromLatin1(c.texto), c.overCentury), QString::fromLatin1(c.normalizado))
            << c.texto << " pivot " << c.overCentury;
    }
}

TEST_F(RegrasDataTest, UmAnoLongoDemaisValeNosQuatroPrimeirosDigitos)
{
    const QString n = RegrasData::Normaliza(QStringLiteral("1/1/19999"), 0);
    EXPECT_EQ(RegrasData::LePartes(n).ano, 1999);
}

TEST_F(RegrasDataTest, ValidadeEVazio)
{
    struct Caso {
        const char *normalizado;
        bool valida;
        bool vazia;
    };
    const Caso casos[] = {
        {"05/03/2026", true, false},
        {"29/02/2024", true, false},   // divisible by 4
        {"29/02/2025", false, false},
        {"29/02/2000", true, false},   // divisible by 400
        {"29/02/1900", false, false},  // divisible by 100 only
        {"31/04/2026", false, false},
        {"30/04/2026", true, false},
        {"00/01/2026", false, false},
        {"01/00/2026", false, false},
        {"01/13/2026", false, false},
        {"01/01/0000", false, false},
        {"31/12/9999", true, false},
        {"01/01/1900", true, false},
        {"31/12/1899", false, false},  // before 1900: digits that went into the year
        {"12/12/0104", false, false},
        {"00/00/0000", false, true},
        {"00/00/2026", false, false},  // a year alone is not empty
    };
    for (const Caso &c : casos) {
        const QString n = QString::fromLatin1(c.normalizado);
        EXPECT_EQ(RegrasData::Valida(n), c.valida) << c.normalizado;
        EXPECT_EQ(RegrasData::Vazia(n), c.vazia) << c.normalizado;
    }
    EXPECT_EQ(RegrasData::Valor(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_FALSE(RegrasData::Valor(QStringLiteral("29/02/2025")).isValid());
}

TEST_F(RegrasDataTest, CompletaDeHoje)
{
    struct Caso {
        const char *normalizado;
        QDate completa;
    };
    const Caso casos[] = {
        {"05/03/0000", QDate(2026, 3, 5)},    // no year: this year
        {"15/00/0000", QDate(2026, 3, 15)},   // no month: this month
        {"00/00/0000", QDate(2026, 3, 31)},
        {"31/02/2024", QDate(2024, 2, 29)},   // beyond the month: its last day
        {"31/02/2025", QDate(2025, 2, 28)},
        {"00/05/2026", QDate(2026, 5, 31)},   // no day on the 31st: the 31st...
        {"00/04/2026", QDate(2026, 4, 30)},   // ...or the month's last day
        {"10/13/2026", QDate(2026, 12, 10)},  // a month above 12 is December
        {"40/01/2026", QDate(2026, 1, 31)},
        {"05/03/2026", QDate(2026, 3, 5)},    // a valid date stays
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RegrasData::Completa(QString::fromLatin1(c.normalizado)), c.completa) << c.normalizado;
}

TEST_F(RegrasDataTest, MascaraEFormato)
{
    EXPECT_EQ(RegrasData::Mascara(true, QLatin1Char('_')), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(RegrasData::Mascara(false, QLatin1Char('#')), QStringLiteral("00/00/00;#"));
    EXPECT_EQ(RegrasData::Formata(QDate(2026, 3, 5), true), QStringLiteral("05/03/2026"));
    EXPECT_EQ(RegrasData::Formata(QDate(1995, 12, 25), false), QStringLiteral("25/12/95"));
    EXPECT_EQ(RegrasData::Formata(QDate(), true), QStringLiteral("00/00/0000"));
    EXPECT_EQ(RegrasData::Formata(QDate(), false), QStringLiteral("00/00/00"));
}

TEST_F(RegrasDataTest, SeguemOSeparadorDaConfiguracaoRegional)
{
    ConfiguracaoRegional outra = ConfiguracaoRegional::Brasil();
    outra.separadorData = QLatin1Char('-');
    ConfiguracaoRegional::DefineAtual(outra);
    EXPECT_EQ(RegrasData::Mascara(true, QLatin1Char('_')), QStringLiteral("00-00-0000;_"));
    EXPECT_EQ(RegrasData::Normaliza(QStringLiteral("5-3-2026"), 0), QStringLiteral("05-03-2026"));
    EXPECT_EQ(RegrasData::Normaliza(QStringLiteral("5/3/2026"), 0), QStringLiteral("26-00-0000"));  // "/" separates nothing now
    EXPECT_TRUE(RegrasData::Valida(QStringLiteral("05-03-2026")));
    EXPECT_EQ(RegrasData::Formata(QDate(2026, 3, 5), true), QStringLiteral("05-03-2026"));
    EXPECT_EQ(RegrasData::TextoDataVazia(false), QStringLiteral("00-00-00"));
}

TEST_F(RegrasDataTest, FormataDataComNomesBrasileiros)
{
    struct Caso {
        const char *formato;
        const char16_t *esperado;
    };
    const Caso casos[] = {
        {"dd/mm/yyyy", u"07/03/2026"},
        {"d/m/yy", u"7/3/26"},
        {"mmmm/yyyy", u"Março/2026"},
        {"ddd, d mmm", u"Sáb, 7 Mar"},
        {"dddd", u"Sábado"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormataData(QDate(2026, 3, 7), QString::fromLatin1(c.formato)), QString::fromUtf16(c.esperado)) << c.formato;
    EXPECT_EQ(FormataData(QDate(), QStringLiteral("dd/mm/yyyy")), QString());
    EXPECT_EQ(DiaDaSemana(QDate(2026, 2, 1)), 1);  // a Sunday
    EXPECT_EQ(DiaDaSemana(QDate(2026, 2, 7)), 7);
}

}  // namespace
