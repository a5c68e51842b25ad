// The accounting trial balances (.BAL 305 to 308) of a small ledger in March, byte for byte;
// the nature of a balance; and the managing unit of a run, which no earlier run may leave behind.
#include "AmbienteGeracao.h"
#include "GerarArquivosTeste.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// One bank account and the cash box; a revenue item with points in its code and an allocation
// without action, both of the unit whose court code is 2; the chamber's unit 7. January's
// balances of an asset account that turns from credit to debit, of a liability and of a
// control account that no entry carries a resource detail for (and March's, which BC does not
// read). Entries: on the bank account in January (one of kind 33, one of kind 34, one on the
// cash box) and in March; revenue in January, March and April; a commitment in February
// liquidated in March.
const char *kRazao = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, CID, UF, PRE, MEXER, VORNE_REC) VALUES ('1', 'Município de Açaí', 'Açaí', 'CE', 'Prefeito', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Executivo', '01');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('02', 'Legislativo', '02');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'Câmara');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('01', '02', '01', 'Secretaria de Finanças', '01.02.01', '2', 7, '2005-03-01');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('02', '01', '01', 'Câmara Municipal', '02.01.01', '7', 8, '2005-03-01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (1, 'Prefeitura', 1, '01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (2, 'Câmara', 2, '02');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('001', 'Ordinários', 1);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, BALCO_TCE) VALUES ('B1', 1, '001', '0123', '456789', '111120', '111110200');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, BALCO_TCE) VALUES ('CX', 1, '000', '311110', '111110200');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONGRUPO, FONCODIGO, FONRO, CODLOREC, EXTRA)
  VALUES (10, 1, '1.1.1.2.50.01', '001', '0010', '1500012340', '01.02.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONCODIGO, FONRO, CODLO, EXTRA)
  VALUES (1, 1, '01', '02', '01', '04', '122', '0002', '2005', NULL, '3.3.90.30.00', '001', '0010', '1500022220', '01.02.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONCODIGO, FONRO, CODLO, EXTRA)
  VALUES (2, 2, '02', '01', '01', '01', '031', '0001', '2001', '2001', '3.1.90.11.00', '001', '0010', '1500000000', '02.01.01', 'N');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, TIPO)
  VALUES (1, '01.02.01', '12345678909', 'Ana Gestora', 'N', 'E', '001/2026', '2026-03-01', '05', '1');
INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('111110200', 'D');
INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('211110100', 'C');
INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('711110000', 'D');
INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('811110000', 'C');
INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('621200000', 'C');
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('111110200', '2', 1, 'F', -150, 500, 150, 200);
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('111110200', '2', 3, 'F', 200, 170, 70, 300);
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('211110100', '2', 1, NULL, 0, 0, 80, -80);
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('711110000', '2', 1, 'P', 10, 0, 0, 10);
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('811110000', '2', 1, 'P', 0, 0, 0, 0);
INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES ('621200000', '2', 1, 'F', 0, 0, 300, -300);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-01-10', '111110200', '2', 'B1', '01', '1500012340', 300, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-01-15', '111110200', '2', 'B1', '33', NULL, 1000, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-01-16', '111110200', '2', 'B1', '34', NULL, 0, 1000);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-01-20', '111110200', '2', 'CX', '01', NULL, 50, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-01-25', '111110200', '2', 'B1', '02', NULL, 0, 150);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, CONTA, IE, FONRO, DEBIT, CREDI) VALUES ('2026-03-05', '111110200', '2', 'B1', '01', '1100000000', 70, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_REC, FONRO, DEBIT, CREDI) VALUES ('2026-01-02', '521100000', '2', 10, '1500012340', 1000, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_REC, FONRO, DEBIT, CREDI) VALUES ('2026-01-10', '621200000', '2', 10, '1500012340', 0, 300);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_REC, FONRO, DEBIT, CREDI) VALUES ('2026-03-05', '621200000', '2', 10, '1500012340', 0, 70);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_REC, FONRO, DEBIT, CREDI) VALUES ('2026-03-06', '621200000', '2', 10, '1500012340', 20, 0);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_REC, FONRO, DEBIT, CREDI) VALUES ('2026-04-01', '621200000', '2', 10, '1500012340', 0, 999);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_DES, FONRO, DEBIT, CREDI) VALUES ('2026-02-10', '622130100', '2', 1, '1500022220', 0, 400);
INSERT INTO CONDIA_TCE (DATAE, BALCO, UG, FICHA_DES, FONRO, DEBIT, CREDI) VALUES ('2026-03-12', '622130100', '2', 1, '1500022220', 400, 0);
COMMIT;
)SQL";

class BalanceteContabil : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kRazao)); }
    bool gera(const QString &responsavel, const QString &entidade, const QStringList &grupos, const QString &envio = QStringLiteral("X"))
    {
        return amb.Gera(QStringLiteral("03"), responsavel, entidade, grupos, responsavel == u"PR", envio);
    }
    // Field 4 of the first line of a file.
    QByteArray unidade(const QString &arquivo) const { return amb.Arquivo(arquivo).split(',').value(3); }
    QStringList listaContabil() const
    {
        QStringList l;
        for (const QString &linha : amb.Lista())
            if (linha.contains(QRegularExpression(QStringLiteral("^B[CBEA]2026"))))
                l << linha;
        return l;
    }

    AmbienteGeracao amb{false};
};

TEST(NaturezaSaldo, BothRulesOverTheAwkwardBalances)
{
    // 305 and 306: a positive balance is a debit; 307 and 308: a credit. What rounds to zero
    // is zero, half a cent rounds up, and no amount carries a sign.
    struct Caso {
        QVariant saldo;
        const char *devedor, *credor;
    };
    const Caso casos[] = {
        {-150.0, "C 150.00", "D 150.00"}, {0.0, "C 0.00", "D 0.00"},      {QVariant(), "C 0.00", "D 0.00"},
        {200.0, "D 200.00", "C 200.00"},  {0.00001, "C 0.00", "D 0.00"}, {-0.004, "C 0.00", "D 0.00"},
        {10.005, "D 10.01", "C 10.01"},   {-0.125, "C 0.13", "D 0.13"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.saldo.toString().toStdString());
        EXPECT_EQ(MotorTeste::NaturezaSaldo(c.saldo, true), QString::fromLatin1(c.devedor));
        EXPECT_EQ(MotorTeste::NaturezaSaldo(c.saldo, false), QString::fromLatin1(c.credor));
    }
}

TEST_F(BalanceteContabil, TheFourFilesOfMarch)
{
    ASSERT_TRUE(gera(QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAL")}));

    // January's balances whatever the month; classes 5 and 6 and an all-zero account are left
    // out; an account no entry gives a resource detail to has two empty fields. The managing
    // unit is the last unit UG.BAS would list for the city hall.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BC202603.BAL")),
              linhas({"\"305\",\"141\",202600,2,\"111110200000000\",\"N\",\"1\",\"500012340\",202601,N,0,\"C\",150.00,500.00,150.00,\"D\",200.00,0.00",
                      "\"305\",\"141\",202600,2,\"211110100000000\",\"N\",\"\",\"\",202601,N,0,\"C\",0.00,0.00,80.00,\"C\",80.00,0.00",
                      "\"305\",\"141\",202600,2,\"711110000000000\",\"N\",\"\",\"\",202601,N,0,\"D\",10.00,0.00,0.00,\"D\",10.00,0.00"}));
    // January's entries of the bank account without kinds 33 and 34, the cash box and March.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BB202603.BAL")),
              linhas({"\"306\",\"141\",202600,2,\"111110200000000\",\"0010\",\"012300\",\"4567890000\",202601,\"C\",150.00,300.00,150.00,\"D\""}));
    // One line per month with entries up to March, each with March's balances; credits minus
    // debits, so a zero balance is a debit. April is not read.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BE202603.BAL")),
              linhas({"\"307\",\"141\",202600,02,\"521100000000000\",\"111250010000000\",\"1\",\"500012340\",202601,\"D\",1000.00,0.00,0.00,\"D\",1000.00,\"1234\"",
                      "\"307\",\"141\",202600,02,\"621200000000000\",\"111250010000000\",\"1\",\"500012340\",202601,\"C\",300.00,20.00,70.00,\"C\",350.00,\"1234\"",
                      "\"307\",\"141\",202600,02,\"621200000000000\",\"111250010000000\",\"1\",\"500012340\",202603,\"C\",300.00,20.00,70.00,\"C\",350.00,\"1234\""}));
    // The allocation has no action: its entries are still its own.
    const char *ba = "\"308\",\"141\",202600,02,\"622130100000000\",\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"0000\",\"33903000\",\"1\",\"500022220\",";
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BA202603.BAL")),
              QByteArray(ba) + "202602,\"C\",400.00,400.00,0.00,\"D\",0.00,\"0\",\"2222\"\r\n" + ba +
                  "202603,\"C\",400.00,400.00,0.00,\"D\",0.00,\"0\",\"2222\"\r\n");

    EXPECT_EQ(listaContabil(), (QStringList{"BC202603.BAL:1:3", "BB202603.BAL:1:1", "BE202603.BAL:1:3", "BA202603.BAL:1:2"}));
    QStringList oficio;
    for (const QString &o : amb.Oficio())
        if (o.startsWith(QLatin1String("30")) && o.mid(2, 1).toInt() >= 5)
            oficio << o;
    EXPECT_EQ(oficio, (QStringList{"305:1:3:0.00:", "306:1:1:0.00:", "307:1:3:0.00:", "308:1:2:0.00:"}));
    for (const QString &l : amb.Log())
        EXPECT_FALSE(l.contains(QLatin1String("BALANCETE CONTÁBIL"))) << l.toStdString();
}

TEST_F(BalanceteContabil, AnEmptyLedgerWritesNoFile)
{
    amb.Executa(QStringLiteral("DELETE FROM CONDIA_TCE; DELETE FROM CONPLA_TCE_MES;"));
    ASSERT_TRUE(gera(QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAL")}));
    EXPECT_EQ(listaContabil(), (QStringList{"BC202603.BAL:3:0", "BB202603.BAL:3:0", "BE202603.BAL:3:0", "BA202603.BAL:3:0"}));
    EXPECT_FALSE(amb.Existe(QStringLiteral("BC202603.BAL")));
}

TEST_F(BalanceteContabil, TheManagingUnitIsThisRunsOwn)
{
    // Runs of one screen one after the other: the unit of the basic registers written in the
    // run, or the one they would write for its choices; never the last run's.
    struct Execucao {
        const char *responsavel, *entidade;
        QStringList grupos;
        const char *envio;
        const char *unidade;
    };
    const QStringList bal{QStringLiteral("BAL")}, basBal{QStringLiteral("BAS"), QStringLiteral("BAL")};
    const Execucao execucoes[] = {
        {"CA", "2", basBal, "X", "99"},  // UG.BAS of the chamber
        {"PR", "1", bal, "X", "2"},      // what UG.BAS would write
        {"CA", "2", bal, "X", "99"},
        {"PR", "1", bal, "M", "2"},      // monthly: no UG.BAS, the manager of March in GE.BAS
        {"PR", "1", basBal, "M", "2"},   // ... written this time
    };
    for (const Execucao &e : execucoes) {
        SCOPED_TRACE(std::string(e.responsavel) + " " + e.envio + " " + e.grupos.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(gera(QString::fromLatin1(e.responsavel), QString::fromLatin1(e.entidade), e.grupos, QString::fromLatin1(e.envio)));
        EXPECT_EQ(unidade(QStringLiteral("BC202603.BAL")), QByteArray(e.unidade));
        EXPECT_EQ(unidade(QStringLiteral("BB202603.BAL")), QByteArray(e.unidade));
        // The other two take the unit of their revenue item or allocation.
        EXPECT_EQ(unidade(QStringLiteral("BE202603.BAL")), QByteArray("02"));
    }
}

}  // namespace
