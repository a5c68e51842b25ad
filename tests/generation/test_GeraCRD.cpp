// The additional-credit files (.CRD) of a small municipality, byte for byte, with their
// cover-letter rows, their numbering per launch date and their gate.
#include "AmbienteGeracao.h"
#include "MunicipioTeste.h"

#include <gtest/gtest.h>

namespace {

// March 2026: credits of every kind, an annulment funding one, reallocations between organs on
// one date and a change of source; a movement of the chamber, one of April and one of zero.
const char *kCreditos = R"SQL(
INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES ('001', '1010', '2025-12-10');
INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES ('002', '1011', NULL);
INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES ('003', '1012', '2025-12-10');
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-03', 2, 1500);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (2, '001', '2026-03-03', 4, 1000);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (3, '002', '2026-03-05', 1, 250.5);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '002', '2026-03-05', 1, -250.5);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (3, '003', '2026-03-10', 8, 300);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (2, '003', '2026-03-10', 9, -100);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '003', '2026-03-10', 8, -200);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (3, '003', '2026-03-12', 5, 80);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '003', '2026-03-12', 3, 20);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '003', '2026-03-15', 7, -250.5);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (2, '003', '2026-03-15', 7, 250.5);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (4, '001', '2026-03-03', 2, 999);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-04-01', 2, 555);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-20', 2, 0);
COMMIT;
)SQL";

class ArquivosCRD : public ::testing::Test {
protected:
    void SetUp() override
    {
        amb.Executa(QString::fromUtf8(kMunicipioTeste));
        amb.Executa(QString::fromUtf8(kCreditos));
    }
    bool geraMarco(const QString &resp = QStringLiteral("PR"), const QString &entidade = QStringLiteral("1"),
                   const QString &envio = QStringLiteral("X"))
    {
        return amb.Gera(QStringLiteral("03"), resp, entidade, {QStringLiteral("CRD")}, resp == u"PR", envio);
    }
    // The cover-letter rows of a layout as "ORDEM|OBS|VALOR".
    QStringList oficio(const QString &codigo) const
    {
        QStringList r;
        ClientDataSet &cds = amb.motor->cdsOficio;
        for (cds.First(); !cds.Eof(); cds.Next())
            if (cds.FieldByName(QStringLiteral("CODIGO")).AsString() == codigo)
                r << QStringLiteral("%1|%2|%3")
                         .arg(cds.FieldByName(QStringLiteral("ORDEM")).AsInteger())
                         .arg(cds.FieldByName(QStringLiteral("OBS")).AsString())
                         .arg(cds.FieldByName(QStringLiteral("VALOR")).AsFloat());
        return r;
    }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosCRD, EveryFileOfAMonthWithItsNumberingAndCoverRows)
{
    ASSERT_TRUE(geraMarco());
    // Numbered per launch date; the kind of resource and the value's column follow the kind of
    // movement; reallocations and changes of source read here carry a blank letter.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CA202603.CRD")),
              LinhasArquivo({
                  "\"701\",\"141\",202600,20260303,1,\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\",\"33903000\",\"1\","
                  "\"001000000\",202603,\"1010/25\",\"001/26\",\"S\",\"E\",0.00,1500.00,0.00,0.00",
                  "\"701\",\"141\",202600,20260303,2,\"03\",\"01\",\"12\",\"361\",\"0010\",\"1\",\"010\",\"1010\",\"44905100\",\"1\","
                  "\"101000000\",202603,\"1010/25\",\"001/26\",\"X\",\"O\",0.00,0.00,1000.00,0.00",
                  "\"701\",\"141\",202600,20260305,1,\"04\",\"01\",\"10\",\"301\",\"0020\",\"2\",\"030\",\"2030\",\"33903900\",\"1\","
                  "\"\",202603,\"1011/0\",\"002/26\",\"E\",\"A\",0.00,0.00,0.00,250.50",
                  "\"701\",\"141\",202600,20260310,1,\"04\",\"01\",\"10\",\"301\",\"0020\",\"2\",\"030\",\"2030\",\"33903900\",\"1\","
                  "\"\",202603,\"1012/25\",\"003/26\",\"E\",\" \",0.00,0.00,0.00,0.00",
                  "\"701\",\"141\",202600,20260312,1,\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\",\"33903000\",\"1\","
                  "\"001000000\",202603,\"1012/25\",\"003/26\",\"S\",\"S\",20.00,0.00,0.00,0.00",
                  "\"701\",\"141\",202600,20260312,2,\"04\",\"01\",\"10\",\"301\",\"0020\",\"2\",\"030\",\"2030\",\"33903900\",\"1\","
                  "\"\",202603,\"1012/25\",\"003/26\",\"E\",\"S\",80.00,0.00,0.00,0.00",
                  "\"701\",\"141\",202600,20260315,1,\"03\",\"01\",\"12\",\"361\",\"0010\",\"1\",\"010\",\"1010\",\"44905100\",\"1\","
                  "\"101000000\",202603,\"1012/25\",\"003/26\",\"X\",\" \",0.00,0.00,0.00,0.00",
              }));
    EXPECT_EQ(oficio(QStringLiteral("701")), (QStringList{"2|Crédito total|1000", "3|Suplementar|1500", "4|Por anulação|250.5"}));

    EXPECT_EQ(amb.Arquivo(QStringLiteral("FA202603.CRD")),
              LinhasArquivo({"\"702\",\"141\",202600,20260305,1,\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\",\"33903000\","
                             "\"1\",\"001000000\",250.50,202603"}));
    EXPECT_EQ(oficio(QStringLiteral("702")), QStringList{"1||-250.5"});

    // The same date goes on counting across organs.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RT202603.CRD")),
              LinhasArquivo({"\"703\",\"141\",202600,20260310,1,\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\",\"33903000\","
                             "\"1\",\"001000000\",202603,\"1012/25\",\"R\",-200.00",
                             "\"703\",\"141\",202600,20260310,2,\"03\",\"01\",\"12\",\"361\",\"0010\",\"1\",\"010\",\"1010\",\"44905100\","
                             "\"1\",\"101000000\",202603,\"1012/25\",\"R\",-100.00"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DT202603.CRD")),
              LinhasArquivo({"\"704\",\"141\",202600,20260310,1,\"04\",\"01\",\"10\",\"301\",\"0020\",\"2\",\"030\",\"2030\",\"33903900\","
                             "\"1\",\"\",202603,300.00"}));
    // The destination source is the first group, in the groups' order, that received under the
    // same decree: 001 before 002.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("MF202603.CRD")),
              LinhasArquivo({"\"705\",\"141\",202600,20260315,1,\"1\",\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\","
                             "\"33903000\",\"1\",\"001000000\",\"1\",\"00\",250.50,202603"}));
    for (const char *c : {"703", "704", "705"})
        EXPECT_EQ(oficio(QString::fromLatin1(c)), QStringList{"1||0"}) << c;

    EXPECT_EQ(amb.Lista(), (QStringList{"CA202603.CRD:1:7", "FA202603.CRD:1:1", "RT202603.CRD:1:2", "DT202603.CRD:1:1",
                                        "MF202603.CRD:1:1"}));
    EXPECT_TRUE(amb.Log().isEmpty());
}

TEST_F(ArquivosCRD, NumberingStartsAgainOnEachDateWithoutRepeatingOnTheSameDate)
{
    // Three movements on one date and one on the next, all of the same organ.
    amb.Executa(QStringLiteral("DELETE FROM DESALD;"
                               "INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-03', 2, 10);"
                               "INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-03', 2, 20);"
                               "INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '002', '2026-03-04', 2, 30);"
                               "INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-03', 1, 40);"
                               "COMMIT;"));
    ASSERT_TRUE(geraMarco());
    QStringList numeros;
    for (const QByteArray &l : amb.Arquivo(QStringLiteral("CA202603.CRD")).split('\n'))
        if (!l.isEmpty())
            numeros << QString::fromLatin1(l.split(',').value(3) + ":" + l.split(',').value(4));
    EXPECT_EQ(numeros, (QStringList{"20260303:1", "20260303:2", "20260303:3", "20260304:1"}));
    // Nothing to reallocate: those files leave nothing behind.
    EXPECT_FALSE(amb.Existe(QStringLiteral("RT202603.CRD")));
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("RT202603.CRD:3:0")));
}

TEST_F(ArquivosCRD, GateOfTheGroup)
{
    struct Caso {
        const char *resp, *entidade, *envio;
        QStringList arquivos;  // listed files
    };
    const Caso casos[] = {
        {"PR", "1", "E", {"CA202603.CRD", "FA202603.CRD", "RT202603.CRD", "DT202603.CRD", "MF202603.CRD"}},
        {"PR", "1", "M", {}},
        // The chamber writes the credits of its own appropriations; reallocations are the city hall's.
        {"CA", "2", "E", {"CA202603.CRD", "FA202603.CRD"}},
        {"UG", "3", "X", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.resp) + " " + c.envio);
        ASSERT_TRUE(geraMarco(QString::fromLatin1(c.resp), QString::fromLatin1(c.entidade), QString::fromLatin1(c.envio)));
        QStringList nomes;
        for (const QString &l : amb.Lista())
            nomes << l.section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(nomes, c.arquivos);
        // The chamber's run takes its own appropriations only.
        if (QLatin1String(c.resp) == QLatin1String("CA")) {
            const QByteArray ca = amb.Arquivo(QStringLiteral("CA202603.CRD"));
            EXPECT_EQ(ca.count("\r\n"), 1);
            EXPECT_TRUE(ca.endsWith(",\"S\",\"E\",0.00,999.00,0.00,0.00\r\n")) << ca.constData();
        }
    }
}

}  // namespace
