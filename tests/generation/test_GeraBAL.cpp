// The budget trial balances (.BAL) of a small municipality in March, byte for byte, and the
// expense balance builder on the allocations that trip it up.
#include "AmbienteGeracao.h"
#include "UBalanceteDespesa.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Revenue items with receipts before and in March (one with a deduction larger than its
// month, one without unit and resource detail) and one without any; extra-budget receipts
// (one on the 1st, one on a ledger code "3237", left out); withholdings paid over twice in
// March; and budget allocations whose keys repeat (summed), are NULL (action, resource
// detail), differ only in the group kind, or hold an apostrophe; the largest commitment is of
// the 1st.
const char *kBalancete = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, CID, UF, PRE, MEXER, VORNE_REC) VALUES ('1', 'Município de Açaí', 'Açaí', 'CE', 'Prefeito', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Executivo', '01');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '01', 'Tesouro', '01.02.01', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (1, 'Prefeitura', 1, '01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (2, 'Câmara', 2, '01');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('001', 'Ordinários', 1);
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('002', 'Vinculados', 2);
INSERT INTO FONGRUPOTIPO (FONTIPO) VALUES (1);
INSERT INTO FONGRUPOTIPO (FONTIPO) VALUES (2);
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'Material de Consumo');
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.90.52.00', 'Equipamentos');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'Manutenção');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1002', 'Veículos');
INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'Fornecedor');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, ORGAOCC, UNIDADECC) VALUES ('C1', 1, '001', '111120', '02', '01');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112500100', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1718012100', 'FPM');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112500200', 'ITBI');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1321001100', 'Rendimentos');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9000000001', 'INSS retido');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9000000002', 'Restituições');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, EXTRA, PREVISAO)
  VALUES (10, 1, '1112500100', '01', '02', '001', '1500000000', 'N', 1000);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, EXTRA, PREVISAO)
  VALUES (11, 1, '1718012100', '01', '02', '001', '1500000000', 'N', 5000);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, EXTRA, PREVISAO)
  VALUES (12, 1, '1321001100', '02', NULL, '001', NULL, 'N', 300);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, EXTRA, PREVISAO)
  VALUES (13, 1, '1112500200', '01', '02', '001', '1500000000', 'N', 400);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE) VALUES (20, 1, '9000000001', 'S', '218810', '218810102');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE) VALUES (21, 1, '9000000002', 'S', '323799', NULL);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (10, 'C1', 1, '2026-02-10', 40);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (10, 'C1', 2, '2026-03-10', 100);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (11, 'C1', 3, '2026-01-10', 200);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (11, 'C1', 4, '2026-03-10', 70);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (11, 'C1', 5, '2026-03-20', -120);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (12, 'C1', 6, '2026-03-05', 50);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (12, 'C1', 7, '2026-04-05', 999);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (20, 'C1', 8, '2026-02-25', 20);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (20, 'C1', 9, '2026-03-01', 30);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, VAREC) VALUES (21, 'C1', 10, '2026-03-25', 80);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (30, 1, '218810', '218810102', 'INSS retido');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, BALCO, BALCO_TCE)
  VALUES (30, 1, '01', '02', '01', 'S', 30, '218810', '218810102');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (30, 30, 30, 1, '2026-02-01', 5);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (31, 31, 30, 1, '2026-03-01', 25);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, DTLAN, CHEQN, VALOR) VALUES (1, 30, 1, 'C1', '2026-02-05', '101', 5);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, DTLAN, CHEQN, VALOR) VALUES (2, 31, 1, 'C1', '2026-03-05', '102', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, DTLAN, CHEQN, VALOR) VALUES (3, 31, 2, 'C1', '2026-03-15', '103', 15);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, EXTRA, DOTAC)
  VALUES (1, 1, '01', '02', '01', '04', '123', '12', '2001', '1', '3.3.90.30.00', '001', '1500000000', 'N', 1000);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, EXTRA, DOTAC)
  VALUES (2, 1, '01', '02', '01', '04', '123', '12', '2001', '1', '3.3.90.30.00', '001', '1500000000', 'N', 500);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, EXTRA, DOTAC)
  VALUES (3, 1, '01', '02', '01', '04', '123', '12', '1002', NULL, '4.4.90.52.00', '002', NULL, 'N', 800);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, EXTRA, DOTAC)
  VALUES (4, 1, '01', '02', '01', '04', '123', '12', '1002', NULL, '4.4.90.52.00', '001', NULL, 'N', 200);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONGRUPO, FONRO, EXTRA, DOTAC)
  VALUES (5, 1, '01', '02', '01', '04', '123', '12', '2001', 'D''AG', '3.3.90.30.00', '001', '1500000000', 'N', 10);
INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES ('001', '1', '2025-12-10');
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-02-10', 1, 100);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-03-10', 8, 50);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (2, '001', '2026-03-10', 9, -30);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (2, '001', '2026-03-11', 1, -20);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (3, '001', '2026-03-12', 1, 70);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (5, '001', '2026-03-12', 1, 7);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (1, '001', '2026-04-01', 1, 999);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (10, 10, 1, 1, '2026-03-01', 1000);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (11, 10, 2, 1, '2026-03-20', -200);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (12, 12, 3, 1, '2026-03-03', 300);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (13, 13, 4, 1, '2026-03-03', 40);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (14, 14, 1, 1, '2026-01-15', 60);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (14, 1, '2026-01-20', 60);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (10, 1, '2026-03-05', 800);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, NUMSUBA) VALUES (10, 2, '2026-03-06', -100, 1);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (10, 1, 1, '2026-03-10', 500);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (10, 2, 1, '2026-03-11', -50);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (10, 3, 1, NULL, 250);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (14, 1, 1, '2026-01-25', 60);
COMMIT;
)SQL";

class ArquivosBAL : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kBalancete)); }
    bool geraMarco(const QString &responsavel = QStringLiteral("PR"), const QString &entidade = QStringLiteral("1"))
    {
        return amb.Gera(QStringLiteral("03"), responsavel, entidade, {QStringLiteral("BAL")}, responsavel == u"PR");
    }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosBAL, TheFourBudgetTrialBalancesOfMarch)
{
    ASSERT_TRUE(geraMarco());

    // The FPM item had a deduction larger than its March: its revenue line and its deduction
    // line, both with the initial budget; the ITBI item, without receipts, has no deduction line. The item without unit and resource detail is checked
    // before its line is written.
    const char *fpm = "\"301\",\"141\",202600,\"01\",\"02\",\"1718012100000\",\"1\",\"500000000\",202601,\"C\",5000.00,-50.00,150.00,0.00,0.00";
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BR202603.BAL")),
              linhas({"\"301\",\"141\",202600,\"01\",\"02\",\"1112500100000\",\"1\",\"500000000\",202601,\"C\",1000.00,0.00,0.00,100.00,140.00",
                      "\"301\",\"141\",202600,\"01\",\"02\",\"1112500200000\",\"1\",\"500000000\",202601,\"C\",400.00,0.00,0.00,0.00,0.00",
                      "\"301\",\"141\",202600,\"01\",\"02\",\"1718012100000\",\"1\",\"500000000\",202601,\"C\",5000.00,0.00,0.00,-50.00,150.00",
                      fpm,
                      "\"301\",\"141\",202600,\"02\",\"00\",\"1321001100000\",\"\",\"\",202601,\"C\",300.00,0.00,0.00,50.00,50.00"}));
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo12Arq301, 100);

    // Receipts of the extra-budget account up to March and in March; the ledger code 3237 is
    // left out.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RX202603.BAL")),
              linhas({"\"303\",\"141\",202600,\"02\",\"01\",100040000,202601,\"C\",0.00,0.00,30.00,50.00"}));
    // One line per payment: two payments of the account in March.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DX202603.BAL")),
              linhas({"\"304\",\"141\",202600,\"02\",\"01\",100040000,202601,\"C\",0.00,0.00,0.00,5.00",
                      "\"304\",\"141\",202600,\"02\",\"01\",100040000,202601,\"C\",0.00,0.00,10.00,10.00",
                      "\"304\",\"141\",202600,\"02\",\"01\",100040000,202601,\"C\",0.00,0.00,15.00,15.00"}));

    const QByteArray bd = amb.Arquivo(QStringLiteral("BD202603.BAL"));
    const QList<QByteArray> bdLinhas = bd.split('\n');
    ASSERT_EQ(bd.count("\r\n"), 4);
    // Allocations 1 and 2 are one: appropriation 1500, supplemented 100 in February, 50 added
    // and 30 taken by transfer and 20 annulled in March; committed 1000 and 60 in January,
    // 200 annulled, liquidated 800 and 60, 100 reversed, paid 500 and 60, 50 reversed.
    EXPECT_EQ(bdLinhas[0], QByteArray("\"302\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"2\",\"001\",\"0001\",\"33903000\",\"1\","
                                      "\"500000000\",202603,\"C\",1500.00,0.00,100.00,20.00,20.00,30.00,30.00,50.00,50.00,1600.00,1000.00,"
                                      "1060.00,200.00,200.00,350.00,800.00,860.00,100.00,100.00,500.00,560.00,50.00,50.00,0.00,0.00,0.00,0.00\r"));
    // The action with an apostrophe gets its own movements.
    EXPECT_TRUE(bdLinhas[1].startsWith("\"302\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"2\",\"001\",\"D AG\",\"33903000\",\"1\","
                                       "\"500000000\",202603,\"C\",10.00,7.00,7.00,"))
        << bdLinhas[1].toStdString();
    // The two allocations without action and resource detail differ only in the group kind:
    // each has its own commitment, not both.
    EXPECT_EQ(bdLinhas[2], QByteArray("\"302\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"1\",\"002\",\"0000\",\"44905200\",\"\",\"\","
                                      "202603,\"C\",200.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,200.00,40.00,40.00,0.00,0.00,40.00,"
                                      "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r"));
    EXPECT_EQ(bdLinhas[3], QByteArray("\"302\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"1\",\"002\",\"0000\",\"44905200\",\"\",\"\","
                                      "202603,\"C\",800.00,70.00,70.00,0.00,0.00,0.00,0.00,0.00,0.00,870.00,300.00,300.00,0.00,0.00,300.00,"
                                      "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r"));

    EXPECT_EQ(amb.Lista(), (QStringList{"BR202603.BAL:0:5", "BD202603.BAL:1:4", "RX202603.BAL:1:1", "DX202603.BAL:1:3", "BC202603.BAL:3:0",
                                        "BB202603.BAL:3:0", "BE202603.BAL:3:0", "BA202603.BAL:3:0"}));
    // Both findings of the item come before its line: they carry the line before it.
    EXPECT_EQ(amb.LogComLinha(), (QStringList{QStringLiteral("301 - BALANCETES DE RECEITAS ORÇAMENTÁRIAS|4|CAMPO VAZIO|") + fpm,
                                              QStringLiteral("301 - BALANCETES DE RECEITAS ORÇAMENTÁRIAS|8|CAMPO VAZIO|") + fpm}));
    // 301, 303 and 304 add up their cumulative column; 302 has its five month totals and no
    // row 1.
    EXPECT_EQ(amb.Oficio(), (QStringList{"301:1:5:340.00:", "302:2:4:1340.00:Empenhado", "302:3:4:800.00:Liquidado", "302:4:4:500.00:Pago",
                                         "302:5:4:77.00:Suplementado", "302:6:4:20.00:Dot. anulação", "303:1:1:50.00:", "304:1:3:30.00:"}));
}

TEST_F(ArquivosBAL, TheRevenueTotalIsKeptForTheReceiptsOfTheSameRunOnly)
{
    ASSERT_TRUE(geraMarco());
    EXPECT_TRUE(amb.motor->LayoutsEscritos.contains(QStringLiteral("301")));
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo12Arq301, 100);
    // The chamber does not write 301 (nor, without allocations, the expense balance): neither
    // 301 nor its total belong to this run.
    ASSERT_TRUE(geraMarco(QStringLiteral("CA"), QStringLiteral("2")));
    EXPECT_FALSE(amb.Lista().join(QLatin1Char(' ')).contains(QStringLiteral("BR202603.BAL")));
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("BD202603.BAL:3:0")));
    EXPECT_FALSE(amb.motor->LayoutsEscritos.contains(QStringLiteral("301")));
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo12Arq301, 0);
}

// The grouped queries give, value for value, what one query per value and allocation gives.
TEST_F(ArquivosBAL, GroupedMovementsEqualOneQueryPerValue)
{
    TBalanceteDespesa::VarDtIni = QStringLiteral("'01.03.2026'");
    TBalanceteDespesa::VarDtFim = QStringLiteral("'31.03.2026'");
    ClientDataSet agrupado, porValor;
    QStringList memo;
    TBalanceteDespesa::GeraQuadro(agrupado, QStringLiteral("1"), [&](const QString &l) { memo << l; });
    TBalanceteDespesa::GeraQuadro(porValor, QStringLiteral("1"), {}, TBalanceteDespesa::Consulta::PorValor);
    ASSERT_EQ(agrupado.RecordCount(), 4);
    ASSERT_EQ(porValor.RecordCount(), 4);
    EXPECT_EQ(memo.value(1), QStringLiteral("-- ############ 302 - BALANCETES DE DESPESAS ORÇAMENTÁRIAS (BD.BAL) ############"));
    // Every query of the build is on the SQL page, each under the layout's heading, with the
    // month's dates as it ran them.
    EXPECT_EQ(memo.count(memo.value(1)), 5);
    for (const QString &sql : TBalanceteDespesa::SqlMovimentos(QStringLiteral("1"))) {
        EXPECT_TRUE(memo.contains(sql)) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral(">= '01.03.2026'")) && sql.contains(QStringLiteral("<= '31.03.2026'"))) << sql.toStdString();
    }
    int diferentes = 0;
    for (agrupado.First(), porValor.First(); !agrupado.Eof(); agrupado.Next(), porValor.Next())
        for (int i = 0; i < agrupado.FieldDefs().Count(); ++i) {
            const QString nome = agrupado.FieldDefs()[i].name;
            if (agrupado.FieldByName(nome).AsString() != porValor.FieldByName(nome).AsString()) {
                ++diferentes;
                ADD_FAILURE() << nome.toStdString() << ": " << agrupado.FieldByName(nome).AsString().toStdString() << " / "
                              << porValor.FieldByName(nome).AsString().toStdString();
            }
        }
    EXPECT_EQ(diferentes, 0);
    // Filled a second time, the result is emptied first.
    TBalanceteDespesa::GeraQuadro(agrupado, QStringLiteral("1"));
    EXPECT_EQ(agrupado.RecordCount(), 4);
}

TEST_F(ArquivosBAL, ABudgetUnitThatIsNotANumberEndsTheRunNamingTheAllocation)
{
    amb.Executa(QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('01', '02', '0A', 'Erro');"
                               "UPDATE DESDIS SET UNIDADE = '0A' WHERE FICHA = 5;"));
    try {
        geraMarco();
        FAIL() << "the run went on";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("\"0A\" da dotação do órgão 02, entidade 1"))) << e.what();
    }
}

}  // namespace
