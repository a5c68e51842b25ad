// The basic-register files (.BAS) of a small municipality, byte for byte, with their findings.
#include "AmbienteGeracao.h"
#include "DiscosTeste.h"

#include <gtest/gtest.h>

namespace {

// Two entities of the city hall's consolidation (1 the city hall, 3 a fund with neither CNPJ,
// postal code nor district) and the chamber (2), which a monthly consolidation leaves out.
const char *kMunicipio = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, ENDERE, CID, UF, PRE, MEXER, VORNE_REC)
  VALUES ('12.345.678/0001-95', 'Município de Açaí', 'Rua da Conceição, 10', 'Açaí', 'CE', 'Raimundo Nonato', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Poder Executivo', '01');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('02', 'Poder Legislativo', '02');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '01', 'Gabinete');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '03', 'Saúde');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'Câmara');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('01', '01', '01', 'Gabinete do Prefeito', '01.01.01', '1', 7, '2005-03-10');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('01', '02', '01', 'Secretaria de Finanças', '01.02.01', '02', 12, '2010-01-01');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('01', '03', '01', 'Fundo Municipal de Saúde', '01.03.01', NULL, NULL, NULL);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE, LEI_NUMERO, DT_LEI)
  VALUES ('02', '01', '01', 'Câmara Municipal', '02.01.01', '7', 3, '1990-05-05');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE, CGC, ENDERECO, BAIRRO, CEP, FONE, FAX, EMAIL_EMPRESA, ADM)
  VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01', 141, 1, '12.345.678/0001-95', 'Rua da Conceição, 10', 'Centro',
          '63000-000', '(88) 3521-1234', NULL, 'pm@acai.ce.gov.br', 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE, ENDERECO, ADM)
  VALUES (2, 'Câmara Municipal de Açaí', 2, '02', 141, 2, 'Av. Beira-Rio 5', 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE, ENDERECO, ADM)
  VALUES (3, 'Fundo Municipal de Saúde', 3, '01', 141, 4, 'Rua B 2', 'I');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO, SALDO_INICIAL) VALUES (100, 1, '218810', '218810102', 'INSS retido', 1500.5);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO, SALDO_INICIAL) VALUES (101, 1, '218899', NULL, 'Consignação Banco', 0);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '01', '01', '01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (2, 1, '01', '02', '01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (4, 2, '02', '01', '01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (5, 3, '01', '03', '01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA) VALUES (10, 1, '01', '02', '01', 'S', 100);
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA) VALUES (11, 1, '01', '02', '01', 'S', 101);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (20, 1, 'S', 100);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (21, 1, 'S', 101);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, BALCO, RECUR, ORGAOCC, UNIDADECC, COD_RELACIONAMENTO_TCE)
  VALUES ('C1', 1, '001', '1234-5', '12345-6', '2026-03-01', 1000, '312101', 'FUNDEB', '02', '01', 5);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, BALCO, RECUR, ORGAOCC, UNIDADECC)
  VALUES ('C2', 1, '104', '0678', '998877', '2026-03-15', 250.75, '111101', 'Movimento', '02', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, BALCO, RECUR, ORGAOCC, UNIDADECC)
  VALUES ('C3', 1, '000', '1', '1', '2026-03-01', 10, '111101', 'Caixa', '01', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, BALCO, RECUR, ORGAOCC, UNIDADECC)
  VALUES ('C4', 1, '001', '1', '2', '2026-03-01', 0, '111101', 'Zerada', '01', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, BALCO, RECUR, ORGAOCC, UNIDADECC)
  VALUES ('C5', 1, '001', '1', '3', '2026-02-01', 50, '111101', 'Fevereiro', '01', '01');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, DT_FIM, CARGO, TIPO)
  VALUES (1, '01.01.01', '123.456.789-09', 'José da Silva', '1', '2', '10/2026', '2026-03-02', NULL, '1', '1');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, DT_FIM, CARGO, TIPO)
  VALUES (2, '01.02.01', '98765432100', 'Lú Sá', '2', '1', '11/2026', '2026-03-10', '2026-12-31', '3', '2');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, DT_FIM, CARGO, TIPO)
  VALUES (3, '02.01.01', '11122233344', 'Maria da Câmara', '1', '1', '1/2025', '2025-01-01', NULL, '5', '1');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, DT_FIM, CARGO, TIPO)
  VALUES (5, '01.02.01', '555.444.333-22', 'Pedro Álvares Cabral', '1', '1', '', '2025-06-01', NULL, '2', '1');
COMMIT;
)SQL";

class ArquivosBAS : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kMunicipio)); }
    bool geraMarco() { return amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true); }
    // The cover-letter rows as the printed letter reads them back: the file the run left.
    QStringList oficioGravado()
    {
        ClientDataSet lido;
        lido.LoadFromFile(amb.motor->CaminhoXML(QStringLiteral("DOC_OFICIO.XML")));
        QStringList codigos;
        for (lido.First(); !lido.Eof(); lido.Next())
            codigos << lido.FieldByName(QStringLiteral("CODIGO")).AsString() + QLatin1Char(':') +
                           lido.FieldByName(QStringLiteral("LINHAS")).AsString();
        return codigos;
    }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosBAS, EverySevenFileOfAConsolidatedMonth)
{
    ASSERT_TRUE(geraMarco());
    EXPECT_EQ(amb.motor->FILTRO_EMPRESAS, QStringLiteral("1,3"));

    EXPECT_EQ(amb.Arquivo(QStringLiteral("OR202603.BAS")),
              linhas({"\"103\",\"141\",202600,\"01\",\"01\",\"PREFEITURA MUNICIPAL DE ACAI\",\"12345678000195\","
                      "\"RUA DA CONCEICAO 10 CENTRO\",\"63000000\",\"08835211234\",\"00000000000\",\"PM@ACAI.CE.GOV.BR\"",
                      "\"103\",\"141\",202600,\"02\",\"01\",\"PREFEITURA MUNICIPAL DE ACAI\",\"12345678000195\","
                      "\"RUA DA CONCEICAO 10 CENTRO\",\"63000000\",\"08835211234\",\"00000000000\",\"PM@ACAI.CE.GOV.BR\"",
                      "\"103\",\"141\",202600,\"03\",\"04\",\"FUNDO MUNICIPAL DE SAUDE\",\"              \",\"RUA B 2\","
                      "\"        \",\"00000000000\",\"00000000000\",\"                                                  \""}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("UO202603.BAS")),
              linhas({"\"104\",\"141\",202600,\"01\",\"01\",\"01\",\"GABINETE DO PREFEITO\",\"D\"",
                      "\"104\",\"141\",202600,\"02\",\"01\",\"01\",\"SECRETARIA DE FINANCAS\",\"D\"",
                      "\"104\",\"141\",202600,\"03\",\"01\",\"04\",\"FUNDO MUNICIPAL DE SAUDE\",\"I\"",
                      "\"104\",\"141\",202600,\"AA\",\"AA\",\"00\",\"MUNICIPIO DE ACAI\",\"D\""}));
    // Ordered by the managing unit's code as text: "02" before "1".
    EXPECT_EQ(amb.Arquivo(QStringLiteral("GE202603.BAS")),
              linhas({"\"101\",\"141\",202600,2,\"02\",\"01\",\"98765432100\",\"2\",\"1\",\"11/2026\",20260310,202603,"
                      "\"LU SA\",20261231,\"03\",0",
                      "\"101\",\"141\",202600,1,\"01\",\"01\",\"12345678909\",\"1\",\"2\",\"10/2026\",20260302,202603,"
                      "\"JOSE DA SILVA\",0,\"01\",1"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CB202603.BAS")),
              linhas({"\"106\",\"141\",202600,\"02\",\"01\",\"0001\",\"012345\",\"0000123456\",202603,20260301,1000.00,1,"
                      "\"05\",\"FUNDEB\"",
                      "\"106\",\"141\",202600,\"02\",\"00\",\"0104\",\"000678\",\"0000998877\",202603,20260315,250.75,2,\"\",\"\""}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("XC202603.BAS")),
              linhas({"\"107\",\"141\",202600,100040000,202603,\"CONTRIBUICAO PREVIDENCIARIA  INSS\",1500.50",
                      "\"107\",\"141\",202600,000000000,202603,\"CONSIGNACAO BANCO\",0.00"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("UG202603.BAS")),
              linhas({"\"108\",\"141\",202600,2,\"02\",\"01\",20260101,202601,\"SECRETARIA DE FINANCAS\",20260101,\"012/2010\"",
                      "\"108\",\"141\",202600,1,\"01\",\"01\",20260101,202601,\"GABINETE DO PREFEITO\",20260101,\"007/2005\""}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("OD202603.BAS")),
              linhas({"\"109\",\"141\",202600,2,\"02\",\"01\",20250601,\"55544433322\",\"1\",\"1\",\"          \",20250601,202506,"
                      "\"PEDRO ALVARES CABRAL\",0,\"02\"",
                      "\"109\",\"141\",202600,1,\"01\",\"01\",20260302,\"12345678909\",\"1\",\"2\",\"10/2026\",20260302,202603,"
                      "\"JOSE DA SILVA\",0,\"01\""}));

    EXPECT_EQ(amb.Lista(), (QStringList{"OR202603.BAS:0:3", "UO202603.BAS:1:4", "GE202603.BAS:0:2", "CB202603.BAS:0:2",
                                        "XC202603.BAS:0:2", "UG202603.BAS:1:2", "OD202603.BAS:1:2"}));
    EXPECT_EQ(amb.Log(),
              (QStringList{
                  "103 - ÓRGÃOS|7|NUMERO CNPJ DO ORGÃO|O CNPJ DO ORGÃO \"03-Fundo Municipal de Saúde\" PRECISA SER INFORMADO",
                  "103 - ÓRGÃOS|9|CEP DO ORGÃO|O CEP DO ORGÃO \"03-Fundo Municipal de Saúde\" PRECISA SER INFORMADO",
                  "101 - GESTORES|13|NOME DO GESTOR|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
                  "106 - CONTAS BANCÁRIAS DO MUNICÍPIO|6|CÓDIGO DA UNIDADE ORÇAMENTÁRIA|"
                  "O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO",
                  "107 - CONTAS EXTRA-ORÇAMENTÁRIAS|8|BALCO: 218899-Consignação Banco|A CONTA NÃO FOI PARAMETRIZADA.",
              }));
    EXPECT_EQ(amb.UltimaMensagem(), QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    // One cover-letter row per file, with the lines written.
    EXPECT_EQ(amb.motor->cdsOficio.RecordCount(), 7);
    EXPECT_EQ(oficioGravado().size(), 7);
    // The disk label lists the ticked files.
    ASSERT_EQ(amb.motor->cdsEtiqueta.RecordCount(), 1);
    EXPECT_EQ(amb.motor->cdsEtiqueta.FieldByName(QStringLiteral("DISCO")).AsString(),
              QStringLiteral("Março/2026       Disco ORIGINAL 1/1"));
    EXPECT_TRUE(amb.motor->cdsEtiqueta.FieldByName(QStringLiteral("LISTA")).AsString().startsWith(QStringLiteral("| GEBAS101 | ORBAS103")));
}

TEST_F(ArquivosBAS, TheChamberWritesNinetyNineAsItsManagingUnit)
{
    // The extra-budget accounts passed the gate with their box cleared.
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("CA"), QStringLiteral("2"), {QStringLiteral("BAS")}, false,
                         QStringLiteral("X"), {QStringLiteral("chxcbas107")}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("UG202603.BAS")),
              linhas({"\"108\",\"141\",202600,99,\"01\",\"01\",20260101,202601,\"CAMARA MUNICIPAL\",20260101,\"003/1990\""}));
    // Organs and budget units are the city hall's only; no manager of the chamber began in March.
    EXPECT_FALSE(amb.Existe(QStringLiteral("OR202603.BAS")));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("GE202603.BAS")), QByteArray());
    EXPECT_TRUE(amb.Log().contains(
        QStringLiteral("101 - GESTORES|0|ARQUIVO OBRIGATÓRIO|ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO.")));
    // The file with no information stays listed; the one whose box was cleared leaves the list.
    EXPECT_EQ(amb.Lista(), (QStringList{"GE202603.BAS:0:1", "CB202603.BAS:3:0", "UG202603.BAS:1:1", "OD202603.BAS:1:1"}));
    EXPECT_FALSE(amb.Existe(QStringLiteral("XC202603.BAS")));
}

TEST_F(ArquivosBAS, AManagerWithoutManagingUnitCodeStopsTheRunOnceHisFileIsWritten)
{
    amb.Executa(QStringLiteral(
        "INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, TIPO) "
        "VALUES (4, '01.03.01', '33322211100', 'Francisca Alves', '1', '1', '', '2026-03-20', '2', '2');"));
    EXPECT_FALSE(geraMarco());
    // The unit without a court code sorts first; its field 4 is empty.
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("GE202603.BAS"))
                    .startsWith("\"101\",\"141\",202600,,\"03\",\"01\",\"33322211100\","));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("GE202603.BAS")).count("\r\n"), 3);
    EXPECT_TRUE(amb.Log().contains(QStringLiteral(
        "101 - GESTORES|4|CÓDIGO DA UNIDADE GESTORA|O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO")));
    EXPECT_TRUE(amb.Log().contains(QStringLiteral("101 - GESTORES|10|NOMEAÇÃO OU POSSE|"
                                                  "O NUMERO DO EXPEDIENTE DE NOMEAÇÃO OU POSSE DO CPF 33322211100 NÃO FOI INFORMADO")));
    EXPECT_EQ(amb.UltimaMensagem(), QStringLiteral("Operação Cancelada. Verifique os Erros ocorridos."));
    EXPECT_FALSE(amb.Existe(QStringLiteral("CB202603.BAS")));  // the files after it are not written
    // The cover letter keeps the files finished before the stop, the managers' included.
    EXPECT_EQ(oficioGravado(), QStringList({"103:3", "104:4", "101:3"}));
}

TEST_F(ArquivosBAS, EachFindingNamesItsField)
{
    amb.Executa(QStringLiteral(
        "UPDATE TABEMPRESA SET NOME = 'F S' WHERE EMPRESA = 3;"
        "UPDATE PRALM_GEST SET NOME = 'Zé' WHERE CODIGO = 5;"
        // An authoriser of the unit without a court code, whose term began before the month.
        "INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, TIPO) "
        "VALUES (6, '01.03.01', '44455566677', 'Antônia Rocha', '1', '1', '9/2025', '2025-02-01', '2', '1');"));
    ASSERT_TRUE(geraMarco());
    struct Caso {
        const char *achado;  // TIPO|SEQ|ID|ERRO
        const char *arquivo; // the file's row: its state 0
    };
    const Caso casos[] = {
        {"103 - ÓRGÃOS|6|NOME DO ORGÃO|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).", "OR202603.BAS:0:3"},
        {"109 - ORDENADORES DE DESPESAS|14|NOME DO ORDENADOR|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
         "OD202603.BAS:0:3"},
        // A blank managing-unit code is no whole number either.
        {"109 - ORDENADORES DE DESPESAS|4|CÓDIGO DA UNIDADE GESTORA|O CÓDIGO DA UNIDADE GESTORA \"\" NÃO É UM NÚMERO INTEIRO",
         "OD202603.BAS:0:3"},
    };
    for (const Caso &c : casos) {
        EXPECT_TRUE(amb.Log().contains(QString::fromUtf8(c.achado))) << c.achado;
        EXPECT_TRUE(amb.Lista().contains(QString::fromUtf8(c.arquivo))) << c.arquivo;
    }
    // The authoriser without a code keeps his line, with field 4 empty.
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("OD202603.BAS")).startsWith("\"109\",\"141\",202600,,\"03\",\"01\",20250201,\"44455566677\","));
}

TEST_F(ArquivosBAS, AFullDiskEndsTheRunWithoutAFileCutShort)
{
    // Room for two files of a page each, organs and budget units, and the page of the lock
    // the run holds on the folder.
    DiscoPequeno disco(12);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    amb.tela->Edit(QStringLiteral("EdCaminho"))->setText(disco.Pasta() + QLatin1Char('/'));
    try {
        geraMarco();
        ADD_FAILURE() << "o disco cheio passou em silêncio";
    } catch (const ErroArquivo &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Erro ao gravar o arquivo %1: disco cheio.")
                      .arg(QDir::toNativeSeparators(disco.Pasta() + QStringLiteral("/PAAAA/GE202603.BAS"))));
    }
    EXPECT_EQ(QDir(disco.Pasta() + QStringLiteral("/PAAAA")).entryList(QDir::Files, QDir::Name),
              (QStringList{"OR202603.BAS", "UO202603.BAS"}));
    EXPECT_EQ(amb.Lista(), (QStringList{"OR202603.BAS:0:3", "UO202603.BAS:1:4", "GE202603.BAS:2:0"}));
    EXPECT_TRUE(amb.Log().contains(
        QStringLiteral("101 - GESTORES|0|GRAVAÇÃO DO ARQUIVO|O ARQUIVO GE202603.BAS NÃO FOI GRAVADO: DISCO CHEIO.")));
}

TEST_F(ArquivosBAS, AManagingUnitCodeThatIsNotANumberIsAFindingNotAConversionError)
{
    amb.Executa(QStringLiteral("UPDATE TABUNIDADE SET CODTCE = '1A' WHERE CODLO = '01.01.01';"
                               "UPDATE PRALM_GEST SET DT_INICIO = '2026-02-02' WHERE CODIGO = 1;"));
    ASSERT_TRUE(geraMarco());
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("UG202603.BAS")).contains("\"108\",\"141\",202600,,\"01\",\"01\","));
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("OD202603.BAS")).contains("\"109\",\"141\",202600,,\"01\",\"01\","));
    int achados = 0;
    for (const QString &l : amb.Log())
        achados += l.contains(QStringLiteral("\"1A\" NÃO É UM NÚMERO INTEIRO")) ? 1 : 0;
    EXPECT_EQ(achados, 2);
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("UG202603.BAS:0:2")));
}

}  // namespace
