// The payroll files (.CPF) written back from the imported payroll rows of one municipality
// and month, byte for byte, with their checks, and the payroll file checked against the
// payroll liquidations of the same run.
#include "AmbienteGeracao.h"

#include "GerarArquivosTeste.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The city hall (1) and the chamber (2) of municipality 053; two payroll commitments of March
// 2026, liquidated in March: kind "PC" 1000.00 and kind "AN" 500.00.
const char *kMunicipio = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, ENDERE, CID, UF, PRE, MEXER, VORNE_REC)
  VALUES ('12.345.678/0001-95', 'Município de Açaí', 'Rua da Conceição, 10', 'Açaí', 'CE', 'Raimundo Nonato', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Poder Executivo', '01');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '01', 'Secretaria de Finanças', '01.02.01', '2');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE) VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01', 53, 1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE) VALUES (2, 'Câmara Municipal de Açaí', 2, '01', 53, 2);
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (1, '01.02.01', '123.456.789-09', 'José da Silva', '1');
INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP) VALUES (10, 'Folha dos Servidores', '12.345.678/0001-95', '01');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CATEC, CODLO, EXTRA) VALUES (1, 1, '01', '02', '01', '3.1.90.11.00', '01.02.01', 'N');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, PRALM_TIPOFOLHA)
  VALUES (108, 44, 1, 10, '2026-03-01', 1000, '3.1.90.11.00', 'ES', 'Folha complementar de março', 'PC');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, PRALM_TIPOFOLHA)
  VALUES (110, 45, 1, 10, '2026-03-01', 500, '3.1.90.11.00', 'ES', 'Folha normal de março', 'AN');
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (108, 1, '2026-03-25', 1000);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (110, 1, '2026-03-25', 500);

INSERT INTO SIM951 VALUES ('951', '053', '202600', '01', '02', '12345678909', 'C', 'J', '0001/2020', 'P', '20200101', 'L', '123',
  '20191201', '20191202', '20200121', '000"1000', '1', '1', '2', '4110105', '56', '40', '1', '12345678901', '1234567890', 'SSP-CE',
  '123456789012', 'C', '7', 'M', 'JOSE', 'Maria da Conceição', 'Pedro Silva', 'Rua A, 10, Centro', '88999999999', '19800101', '2', '202603');
INSERT INTO SIM951 (TPDOCUMENT, CDPRALM, NOMEAGENTE, DTREFEDOCU) VALUES ('951', '054', 'Outro Município', '202603');
INSERT INTO SIM951 (TPDOCUMENT, CDPRALM, NOMEAGENTE, DTREFEDOCU) VALUES ('951', '053', 'Fevereiro', '202602');
INSERT INTO SIM951 (TPDOCUMENT, CDPRALM, NOMEAGENTE, DTREFEDOCU) VALUES ('951', 'ABC', 'Sem Código', '202603');
INSERT INTO SIM951 (TPDOCUMENT, CDPRALM, NOMEAGENTE, DTREFEDOCU) VALUES ('951', '053', 'Mês Errado', 'MARÇO');

INSERT INTO SIM952 VALUES ('952', '53', '202600', '01', '02', '12345678909', 'C', 'J', '0001/2020', '077/2026', ' O ', 'P', '20260310',
  '20260311', '98765432100', 'Ana', NULL, '8833334444', '202603');
INSERT INTO SIM952 VALUES ('952', '53', '202600', '01', '02', '11144477735', 'C', 'J', '0002/2020', '078/2026', 'E', 'P', '20260312',
  '20260313', NULL, NULL, NULL, NULL, '202603');

INSERT INTO SIM953 VALUES ('953', '053', '202600', '01', '02', '11144477735', 'C', 'J', 'EXP
NOVO', '078/2026', '102/2026', 'R', 'P', '20260320', '20260321', 'J', '0552', '20260301', '20260302', '202603');

INSERT INTO SIM954 VALUES ('954', '053', '101', '1', 'Vencimento base dos servidores efetivos da administração direta e indireta do município pago mensalmente conforme a lei de cargos e salários ', 'L', '1120', '20251215', '20251215', '015/2026', '20260105', '20260106', '1', '202603');
INSERT INTO SIM954 VALUES ('954', '053', '201', '1', 'Subsídio dos Vereadores', 'L', '1120', '20251215', '20251215', '015/2026', '20260105', '20260106', '1', '202603');
INSERT INTO SIM955 VALUES ('955', '053', '104', '1', 'Abo', 'L', '1187', '20260215', '20260216', '041/2026', '20260220', '20260221', '1', '202603');
INSERT INTO SIM955 VALUES ('955', '053', '204', '1', 'Verba de gabinete', 'L', '1187', '20260215', '20260216', '041/2026', '20260220', '20260221', '1', '202603');

INSERT INTO SIM956 VALUES ('956', '053', '202600', '01', '02', '12345678909', 'C', 'J', '0001/2020', '101', '12/A', 'P', '20260302', '20260303', '202603');
INSERT INTO SIM956 VALUES ('956', '053', '202600', '01', '02', '98765432100', 'C', 'J', '0003/2020', '101', '--', 'P', '20260302', '20260303', '202603');
INSERT INTO SIM956 VALUES ('956', '053', '202600', '01', '02', '11144477735', 'C', 'J', '0002/2020', '101', NULL, 'P', '20260302', '20260303', '202603');

INSERT INTO SIM957 VALUES ('957', '053', '202600', '01', '02', '12345678909', 'C', 'J', '0001/2020', '102', '120/2026', 'P', '20260303', '20260304', '202603');

INSERT INTO SIM958 VALUES ('958', '053', '202600', '01', '02', '202603', 'AN', '20260325', '202603', '500.004', '55.00', '0.00', '500.00', '55.00', '70.00', '11.00', '14.00');
INSERT INTO SIM958 VALUES ('958', '053', '202600', '01', '02', '202603', 'PC', '20260325', '202603', '900', '99.00', '0.00', '900.00', '99.00', '126.00', '11.00', '14.00');
INSERT INTO SIM958 VALUES ('958', '053', '202600', '01', '02', '202603', 'PN', '20260325', '202603', '50.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00');
INSERT INTO SIM958 VALUES ('958', '053', '202600', '01', '02', '202603', 'XX', '20260325', '202603', '100.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00');
INSERT INTO SIM958 VALUES ('958', '053', '202600', '01', '02', '202603', 'ZZ', '20260325', '202603', '12,50', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00', '0.00');

INSERT INTO SIM959 VALUES ('959', '053', '202600', '01', '02', '202603', 'AN', '20260325', '12345678909', 'C', 'J', '0001/2020', '101', '1,5', '1', '202603', '40');
COMMIT;
)SQL";

class ArquivosCPF : public ::testing::Test {
protected:
    void SetUp() override
    {
        amb.Executa(QString::fromUtf8(kMunicipio));
        amb.tela->Edit(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("053"));
    }
    bool gera(const QString &mes, const QString &responsavel, const QStringList &grupos)
    {
        return amb.Gera(mes, responsavel, responsavel == u"CA" ? QStringLiteral("2") : QStringLiteral("1"), grupos);
    }
    // The findings of the payroll files as "CODE|SEQ|ID|ERRO|CORRIGIR".
    QStringList achados()
    {
        QStringList r;
        ClientDataSet &cds = amb.motor->CdsLOG;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            const QString tipo = cds.FieldByName(QStringLiteral("TIPO")).AsString();
            if (tipo.startsWith(QLatin1String("95")))
                r << QStringList{tipo.left(3), cds.FieldByName(QStringLiteral("SEQ")).AsString(), cds.FieldByName(QStringLiteral("ID")).AsString(),
                                 cds.FieldByName(QStringLiteral("ERRO")).AsString(), cds.FieldByName(QStringLiteral("CORRIGIR")).AsString()}
                         .join(QLatin1Char('|'));
        }
        return r;
    }
    QString solucao(const QString &id)
    {
        ClientDataSet &cds = amb.motor->CdsLOG;
        for (cds.First(); !cds.Eof(); cds.Next())
            if (cds.FieldByName(QStringLiteral("ID")).AsString() == id)
                return cds.FieldByName(QStringLiteral("SOLUCAO")).AsString();
        return QString();
    }
    double oficio(const QString &codigo)
    {
        ClientDataSet &cds = amb.motor->cdsOficio;
        for (cds.First(); !cds.Eof(); cds.Next())
            if (cds.FieldByName(QStringLiteral("CODIGO")).AsString() == codigo)
                return cds.FieldByName(QStringLiteral("VALOR")).AsFloat();
        return -1;
    }
    QStringList listaCPF()
    {
        QStringList r;
        for (const QString &l : amb.Lista())
            if (l.section(QLatin1Char(':'), 0, 0).endsWith(QLatin1String(".CPF")))
                r << l;
        return r;
    }

    AmbienteGeracao amb{false};
};

QByteArray esp(int n) { return QByteArray(n, ' '); }

TEST_F(ArquivosCPF, EveryLayoutWritesTheMonthsRowsOfTheMunicipalityWithItsChecks)
{
    ASSERT_TRUE(gera(QStringLiteral("03"), QStringLiteral("PR"), {QStringLiteral("CPF")}));
    // The municipality compared as a number ("53" is 053); rows of another municipality, of
    // another month, or whose code or month is not a number are not written. The quoted-text
    // fields go whole and unchanged, the T(n) fields cleaned and cut.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AP202603.CPF")),
              linhas({"\"951\",\"053\",202600,\"01\",\"02\",\"12345678909\",\"C\",\"J\",\"0001/2020\",\"P\",20200101,\"L\",\"123\",20191201,"
                      "20191202,20200121,\"000\"1000\",\"1\",\"1\",\"2\",\"411010\",\"56\",40,1,\"12345678901\",\"1234567890\",\"SSPCE\","
                      "\"123456789012\",\"C\",\"7\",\"M\",\"JOSE\",\"MARIA DA CONCEICAO\",\"PEDRO SILVA\",\"Rua A, 10, Centro\",\"88999999999\","
                      "19800101,2,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DS202603.CPF")),
              QByteArray("\"952\",\"53\",202600,\"01\",\"02\",\"11144477735\",\"C\",\"J\",\"0002/2020\",\"078/2026\",\"E\",\"P\",20260312,20260313,\"") +
                  esp(11) + "\",\"" + esp(40) + "\",\"" + esp(255) + "\",\"" + esp(11) + "\",202603\r\n" +
                  "\"952\",\"53\",202600,\"01\",\"02\",\"12345678909\",\"C\",\"J\",\"0001/2020\",\"077/2026\",\"O\",\"P\",20260310,20260311,"
                  "\"98765432100\",\"ANA\",\"" + esp(255) + "\",\"8833334444\",202603\r\n");
    // A line break inside a quoted field becomes a space: the record stays one line.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RA202603.CPF")),
              linhas({"\"953\",\"053\",202600,\"01\",\"02\",\"11144477735\",\"C\",\"J\",\"EXP NOVO\",\"078/2026\",\"102/2026\",\"R\",\"P\","
                      "20260320,20260321,\"J\",\"0552\",20260301,20260302,202603"}));
    const QByteArray vencimento = "VENCIMENTO BASE DOS SERVIDORES EFETIVOS DA ADMINISTRACAO DIRETA E INDIRETA DO MUNICIPIO PAGO MENSALMENTE "
                                  "CONFORME A LEI DE CARGOS E SALARIOS";
    EXPECT_EQ(amb.Arquivo(QStringLiteral("IR202603.CPF")),
              "\"954\",\"053\",101,\"1\",\"" + vencimento.left(150) +
                  "\",\"L\",\"1120\",20251215,20251215,\"015/2026\",20260105,20260106,\"1\",202603\r\n"
                  "\"954\",\"053\",201,\"1\",\"SUBSIDIO DOS VEREADORES\",\"L\",\"1120\",20251215,20251215,\"015/2026\",20260105,20260106,\"1\","
                  "202603\r\n");
    EXPECT_EQ(amb.Arquivo(QStringLiteral("ER202603.CPF")),
              linhas({"\"955\",\"053\",104,\"1\",\"ABO\",\"L\",\"1187\",20260215,20260216,\"041/2026\",20260220,20260221,\"1\",202603",
                      "\"955\",\"053\",204,\"1\",\"VERBA DE GABINETE\",\"L\",\"1187\",20260215,20260216,\"041/2026\",20260220,20260221,\"1\","
                      "202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CR202603.CPF")),
              QByteArray("\"956\",\"053\",202600,\"01\",\"02\",\"11144477735\",\"C\",\"J\",\"0002/2020\",101,\"") + esp(10) +
                  "\",\"P\",20260302,20260303,202603\r\n"
                  "\"956\",\"053\",202600,\"01\",\"02\",\"12345678909\",\"C\",\"J\",\"0001/2020\",101,\"12/A\",\"P\",20260302,20260303,202603\r\n"
                  "\"956\",\"053\",202600,\"01\",\"02\",\"98765432100\",\"C\",\"J\",\"0003/2020\",101,\"" + esp(10) +
                  "\",\"P\",20260302,20260303,202603\r\n");
    EXPECT_EQ(amb.Arquivo(QStringLiteral("SR202603.CPF")),
              linhas({"\"957\",\"053\",202600,\"01\",\"02\",\"12345678909\",\"C\",\"J\",\"0001/2020\",102,\"120/2026\",\"P\",20260303,20260304,"
                      "202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("FP202603.CPF")),
              linhas({"\"958\",\"053\",202600,\"01\",\"02\",202603,\"AN\",20260325,202603,500.004,55.00,0.00,500.00,55.00,70.00,11.00,14.00",
                      "\"958\",\"053\",202600,\"01\",\"02\",202603,\"PC\",20260325,202603,900,99.00,0.00,900.00,99.00,126.00,11.00,14.00",
                      "\"958\",\"053\",202600,\"01\",\"02\",202603,\"PN\",20260325,202603,50.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00",
                      "\"958\",\"053\",202600,\"01\",\"02\",202603,\"XX\",20260325,202603,100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00",
                      "\"958\",\"053\",202600,\"01\",\"02\",202603,\"ZZ\",20260325,202603,12,50,0.00,0.00,0.00,0.00,0.00,0.00,0.00"}));
    // An unquoted value with a comma would shift the fields after it: it is reported.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AF202603.CPF")),
              linhas({"\"959\",\"053\",202600,\"01\",\"02\",202603,\"AN\",20260325,\"12345678909\",\"C\",\"J\",\"0001/202\",101,1,5,\"1\",202603,40"}));

    const QString menor = QStringLiteral("CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).");
    const QString quebra = QStringLiteral("O CONTEÚDO DO CAMPO TEM SEPARADOR, ASPAS OU QUEBRA DE LINHA.");
    const QString semExpediente = QStringLiteral("Numero do Expediente da Concessão não foi Informado.");
    // 612 did not run: the payroll file is compared with nothing. The bad amount is reported
    // on its line and the run goes on to the last file.
    EXPECT_EQ(achados(), (QStringList{
                             "951|17|CAMPO 17|" + quebra + "|VALOR DO CAMPO: 000\"1000",
                             "951|32|NOME DO AGENTE PÚBLICO|" + menor + "|CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"JOSE\" ",
                             "952|16|NOME DO PENSIONISTA|" + menor + "|CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"Ana\" ",
                             "952|17|ENDEREÇO COMPLETO DO PENSIONISTA|" + menor + "|CAMPO COM TAMANHO INVÁLIDO",
                             "953|9|CAMPO 9|" + quebra + "|VALOR DO CAMPO: EXP NOVO",
                             "955|5|DESCRIÇÃO DO ITEM REMUNERATÓRIO EXTINTO|" + menor + "|CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"Abo\" ",
                             "956|11|CPF do Agente Publ.: 11144477735|" + semExpediente + "|",
                             "956|11|CPF do Agente Publ.: 98765432100|" + semExpediente + "|--",
                             "958|10|TOTAL DOS PROVENTOS ORÇAMENTÁRIOS|O VALOR DO CAMPO NÃO É UM NÚMERO COM PONTO DECIMAL.|VALOR DO CAMPO: 12,50",
                             "958|10|CAMPO 10|" + quebra + "|VALOR DO CAMPO: 12,50",
                             "959|14|CAMPO 14|" + quebra + "|VALOR DO CAMPO: 1,5",
                         }));
    EXPECT_EQ(listaCPF(), (QStringList{"AP202603.CPF:0:1", "DS202603.CPF:0:2", "RA202603.CPF:0:1", "IR202603.CPF:1:2", "ER202603.CPF:0:2",
                                       "CR202603.CPF:0:3", "SR202603.CPF:1:1", "FP202603.CPF:0:5", "AF202603.CPF:0:1"}));
    // The payroll file's cover-letter value is its amounts' sum; the others carry 0.
    EXPECT_NEAR(oficio(QStringLiteral("958")), 1550.004, 1e-9);
    EXPECT_EQ(oficio(QStringLiteral("951")), 0.0);
}

TEST_F(ArquivosCPF, TheChamberSendsOnlyItsOwnPayItems)
{
    ASSERT_TRUE(gera(QStringLiteral("03"), QStringLiteral("CA"), {QStringLiteral("CPF")}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("IR202603.CPF")),
              linhas({"\"954\",\"053\",201,\"1\",\"SUBSIDIO DOS VEREADORES\",\"L\",\"1120\",20251215,20251215,\"015/2026\",20260105,20260106,"
                      "\"1\",202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("ER202603.CPF")),
              linhas({"\"955\",\"053\",204,\"1\",\"VERBA DE GABINETE\",\"L\",\"1187\",20260215,20260216,\"041/2026\",20260220,20260221,\"1\","
                      "202603"}));
    // The other files carry every row whatever the responsibility.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CR202603.CPF")).count("\r\n"), 3);
}

TEST_F(ArquivosCPF, AMonthWithoutPayrollLacksTheTwoRequiredFiles)
{
    ASSERT_TRUE(gera(QStringLiteral("04"), QStringLiteral("PR"), {QStringLiteral("CPF")}));
    EXPECT_EQ(listaCPF(), (QStringList{"AP202604.CPF:3:0", "DS202604.CPF:3:0", "RA202604.CPF:3:0", "IR202604.CPF:3:0", "ER202604.CPF:3:0",
                                       "CR202604.CPF:3:0", "SR202604.CPF:3:0", "FP202604.CPF:0:1", "AF202604.CPF:0:1"}));
    const QString obrigatorio = QStringLiteral("|0|ARQUIVO OBRIGATÓRIO|ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO.|SEM REGISTRO");
    EXPECT_EQ(achados(), (QStringList{"958" + obrigatorio, "959" + obrigatorio}));
    EXPECT_EQ(solucao(QStringLiteral("ARQUIVO OBRIGATÓRIO")),
              QStringLiteral("VERIFIQUE A IMPORTAÇÃO DOS DADOS DA FOLHA DE PAGAMENTO PARA ESTE MÊS NO MENU \"UTILITÁRIOS\" DESTE SISTEMA."));
    EXPECT_TRUE(amb.Existe(QStringLiteral("FP202604.CPF")));
    EXPECT_FALSE(amb.Existe(QStringLiteral("AP202604.CPF")));
    EXPECT_EQ(oficio(QStringLiteral("958")), -1);
}

TEST_F(ArquivosCPF, ThePayrollIsComparedWithTheLiquidationsOfTheSameRunByKindAndInTotal)
{
    ASSERT_TRUE(gera(QStringLiteral("03"), QStringLiteral("PR"), {QStringLiteral("DCD"), QStringLiteral("CPF")}));
    // In the kinds' order. AN: 500.004 against 500.00 agrees to the cent. PN: nothing
    // liquidated. PC: less than liquidated. XX counts in the total only; the amount that is not a number in none.
    const QString tipo = QStringLiteral("958|10|SOMA DOS ITENS REMUNERATÓRIOS DO TIPO \"%1\"|SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR "
                                        "DECLARADO NO CAMPO 17 DO REGISTRO 612.|");
    const QStringList comparacao = achados().filter(QStringLiteral("REGISTRO 612"));
    EXPECT_EQ(comparacao, (QStringList{
                              tipo.arg(u"PN") + "VALOR REG. 958: \"50,00\" - VALOR REG. 612: \"0,00\" = Diferença: \"-50,00\"",
                              tipo.arg(u"PC") + "VALOR REG. 958: \"900,00\" - VALOR REG. 612: \"1.000,00\" = Diferença: \"100,00\"",
                              "958|10|VALOR TOTAL DOS ITENS REMUNERATÓRIOS|A SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO "
                              "REGISTRO 612.|VALOR REG. 958: \"1.550,00\" - VALOR REG. 612: \"1.500,00\" = Diferença: \"-50,00\"",
                          }));
    EXPECT_EQ(solucao(QStringLiteral("SOMA DOS ITENS REMUNERATÓRIOS DO TIPO \"PC\"")),
              QStringLiteral("VERIFIQUE OS SALDOS DOS LANÇAMENTOS EMPENHADOS/LIQUIDADOS DE FOLHA DE PAGAMENTO DO REGISTRO 612 (EMPENHOS COM "
                             "TIPO DE FOLHA DE PAGAMENTO = \"PC\") OU REFAÇA A INTEGRAÇÃO COM A FOLHA."));
    EXPECT_EQ(solucao(QStringLiteral("VALOR TOTAL DOS ITENS REMUNERATÓRIOS")),
              QStringLiteral("VERIFIQUE OS SALDOS DOS LANÇAMENTOS EMPENHADOS/LIQUIDADOS DE FOLHA DE PAGAMENTO DO REGISTRO 612 (EMPENHOS COM "
                             "TIPO DE FOLHA DE PAGAMENTO <> \"00\") OU REFAÇA A INTEGRAÇÃO COM A FOLHA."));
    // The comparison's findings name no line.
    ClientDataSet &log = amb.motor->CdsLOG;
    for (log.First(); !log.Eof(); log.Next())
        if (log.FieldByName(QStringLiteral("ERRO")).AsString().contains(QLatin1String("REGISTRO 612")))
            EXPECT_EQ(log.FieldByName(QStringLiteral("LINHA")).AsString(), QString());

    // A month whose liquidation file is empty compares with zeros: the 612 of this run said so.
    amb.Executa(QStringLiteral("INSERT INTO SIM958 (TPDOCUMENT, CDPRALM, TPFOPAGAME, TTPROVORCA, DTREFEDOCU) "
                               "VALUES ('958', '053', 'AN', '10.00', '202605'); COMMIT;"));
    ASSERT_TRUE(gera(QStringLiteral("05"), QStringLiteral("PR"), {QStringLiteral("DCD"), QStringLiteral("CPF")}));
    EXPECT_EQ(achados().filter(QStringLiteral("REGISTRO 612")),
              (QStringList{tipo.arg(u"AN") + "VALOR REG. 958: \"10,00\" - VALOR REG. 612: \"0,00\" = Diferença: \"-10,00\"",
                           "958|10|VALOR TOTAL DOS ITENS REMUNERATÓRIOS|A SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO "
                           "REGISTRO 612.|VALOR REG. 958: \"10,00\" - VALOR REG. 612: \"0,00\" = Diferença: \"-10,00\""}));
    // Without 612 in the run, the totals an earlier run left are not this month's: no comparison.
    ASSERT_TRUE(gera(QStringLiteral("05"), QStringLiteral("PR"), {QStringLiteral("CPF")}));
    EXPECT_EQ(achados().filter(QStringLiteral("REGISTRO 612")), QStringList());
}

}  // namespace
