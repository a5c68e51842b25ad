// The asset files (.PAT) of a small municipality, byte for byte, with their findings.
#include "AmbienteGeracao.h"

#include <gtest/gtest.h>

namespace {

// The fields of a unit without manager, and of an asset without address (fields 20 to 27).
#define SEM_GESTOR "\"           \",\" \",\" \",\"          \""
#define SEM_ENDERECO \
    "\" BA  CD/UF / CEP\",\"                                                                           " \
    "                                                                           \",\"      \",\"      \",\"                    \",\"  \",\"                              \",\"          \""

// The city hall (1) and a fund (3) run consolidated; the chamber (2) is left out. Unit 01.02.01
// has two managers, registered out of code order; unit 01.03.01 has none. The building has a
// write-off on its launch day, registered after its last revaluation: no part of its depreciation.
const char *kPatrimonio = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, CID, UF, MEXER, VORNE_REC) VALUES ('12.345.678/0001-95', 'Município de Açaí', 'Açaí', 'CE', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'Poder Executivo');
INSERT INTO TABPODER (PODER, NOME) VALUES ('02', 'Poder Legislativo');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODIGO_ORG) VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01', '01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODIGO_ORG) VALUES (2, 'Câmara Municipal de Açaí', 2, '02', '02');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODIGO_ORG) VALUES (3, 'Fundo Municipal de Saúde', 3, '01', '01');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NOMEACAO, TIPO)
  VALUES (7, '010201', '22233344455', 'Zélia Rocha', '2', '1', 'P-15/2020', '2');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NOMEACAO, TIPO)
  VALUES (4, '010201', '12345678909', 'Antônio Melo', '1', '2', 'D-03/2021', '2');
INSERT INTO CADRUA (CODIGO, DESCRICAO) VALUES (1, 'Rua da Matriz');
INSERT INTO CADBAIRRO (CODIGO, DESCRICAO) VALUES (1, 'Centro');
INSERT INTO DESFOR (CODIF, NOME, CEPCI) VALUES (900, 'Cartório do 1º Ofício', 'Açaí');
INSERT INTO PT_CADPATD (CODIGO_DES, PODER_DES, ORGAO_DES, UNIDADE_DES) VALUES (100, '01', '02', '01');
INSERT INTO PT_CADPATD (CODIGO_DES, PODER_DES, ORGAO_DES, UNIDADE_DES) VALUES (200, '01', '03', '01');
INSERT INTO PT_CADPATD (CODIGO_DES, PODER_DES, ORGAO_DES, UNIDADE_DES) VALUES (300, '02', '01', '01');
INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (10, 100);
INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (20, 200);
INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (30, 300);
INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT, VALRES_PAT, PERCENQTD_PAT,
                       NEMPG_PAT, CODIGO_RUA_PAT, NUMERO_RUA_PAT, CODIGO_BAIRRO_PAT, CIDADE_PAT, UF_PAT, LATITUDE_PAT, LONGITUDE_PAT,
                       NREGIS_PAT, CODIGO_CAR_PAT, AREATOT_PAT)
  VALUES ('IMV-0001', 1, 10, 'Prédio da Secretaria de Finanças', '12', '2024-05-10', 15000, 25, '2024/0155', 1, '120', 1, 'Açaí', 'CE',
          -3.7319, -38.5267, 'MAT-4455', 900, 1250.5);
INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT, VALRES_PAT, PERCENQTD_PAT, NEMPG_PAT)
  VALUES ('77', 3, 20, 'Mesa', '4,1', '2026-01-15', 50, 12.5, '2026/0009');
INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT, VALRES_PAT, PERCENQTD_PAT, NEMPG_PAT)
  VALUES ('ABCDEFGHIJKLMNOPQRSTUVWXYZ', 1, 10, 'Notebook de 14 polegadas', '3', '2026-03-10', 300, 5, '2026/0040');
INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT)
  VALUES ('CAM-1', 2, 30, 'Cadeira do plenário', '4', '2026-03-02');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (1, 'IMV-0001', '2024-05-10', 'A', 150000);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (2, '77', '2026-01-15', 'A', 800);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (3, '77', '2026-03-05', 'A', 200);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (4, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2026-03-10', 'A', 4200);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (5, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2026-03-10', 'A', 4200);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV, DEPRECIACAO_MOV, HISTORICO_MOV)
  VALUES (6, 'IMV-0001', '2026-03-20', 'R', 20000, 'N', 'Reavaliação por laudo técnico');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV, HISTORICO_MOV) VALUES (8, '77', '2026-03-25', 'B', 1000, 'Dano');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (9, 'CAM-1', '2026-03-02', 'A', 350);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (10, 'IMV-0001', '2026-04-01', 'A', 1);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV) VALUES (11, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2026-03-28', 'A', 150);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV, HISTORICO_MOV)
  VALUES (12, 'IMV-0001', '2024-05-10', 'B', 500, 'Baixa de parte do terreno');
COMMIT;
)SQL";

class ArquivosPAT : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kPatrimonio)); }
    bool gera(const char *mes) { return amb.Gera(QString::fromLatin1(mes), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("PAT")}, true); }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosPAT, AMarchRunWritesTheMonthsMovementsOfTheRunsEntities)
{
    ASSERT_TRUE(gera("03"));
    // "77" twice incorporated: only March's line; the two equal movements of the notebook give
    // one line, its code cut to 20, and its accessory of the 28th another; the chamber's chair
    // and April's movement are in no file. The depreciation sums every incorporation of the
    // asset, whatever its date: all three of the notebook, and April's of the building.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BP202603.PAT")),
              linhas({"\"980\",\"141\",\"00000000000000000077\",202603,20260305,\"MESA\",41,1,202600,\"03\",\"01\","
                      SEM_GESTOR ",200.00,50.00,1000.00,\"12\"," SEM_ENDERECO,
                      "\"980\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",202603,20260310,\"NOTEBOOK DE 14 POLEGADAS\",3,1,202600,\"02\",\"01\","
                      "\"12345678909\",\"1\",\"2\",\"032021\",4200.00,300.00,8550.00,\"05\"," SEM_ENDERECO,
                      "\"980\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",202603,20260328,\"NOTEBOOK DE 14 POLEGADAS\",3,1,202600,\"02\",\"01\","
                      "\"12345678909\",\"1\",\"2\",\"032021\",150.00,300.00,8550.00,\"05\"," SEM_ENDERECO}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BO202603.PAT")),
              linhas({"\"981\",\"141\",\"00000000000000000077\",20260305,202603,202600,\"03\",\"01\"," SEM_GESTOR,
                      "\"981\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",20260310,202603,202600,\"02\",\"01\",\"12345678909\",\"1\",\"2\",\"032021\"",
                      "\"981\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",20260328,202603,202600,\"02\",\"01\",\"12345678909\",\"1\",\"2\",\"032021\""}));
    // A revaluation writes 1, a write-off 2.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RB202603.PAT")),
              linhas({"\"982\",\"141\",\"00000000000000000077\",20260325,202603,202600,\"03\",\"01\"," SEM_GESTOR ","
                      "2,1000.00,\"DANO\",50.00,1000.00,\"12\"",
                      "\"982\",\"141\",\"0000000000000IMV0001\",20260320,202603,202600,\"02\",\"01\",\"12345678909\",\"1\",\"2\",\"032021\","
                      "1,20000.00,\"REAVALIACAO POR LAUDO TECNICO\",15000.00,150001.00,\"25\""}));
    // Ordered by organ and unit first.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("BN202603.PAT")),
              linhas({"\"983\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",202600,\"02\",\"01\",20260310,\"20260040\",202603",
                      "\"983\",\"141\",\"ABCDEFGHIJKLMNOPQRST\",202600,\"02\",\"01\",20260328,\"20260040\",202603",
                      "\"983\",\"141\",\"00000000000000000077\",202600,\"03\",\"01\",20260305,\"20260009\",202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RP202603.PAT")),
              linhas({"\"984\",\"141\",\"00000000000000000077\"", "\"984\",\"141\",\"ABCDEFGHIJKLMNOPQRST\"",
                      "\"984\",\"141\",\"ABCDEFGHIJKLMNOPQRST\""}));

    EXPECT_EQ(amb.Lista(), (QStringList{"BP202603.PAT:0:3", "BO202603.PAT:1:3", "RB202603.PAT:0:2", "BN202603.PAT:1:3",
                                        "RP202603.PAT:1:3"}));
    EXPECT_EQ(amb.Log(),
              (QStringList{
                  "980 - BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO|7|TIPO DO BEM|O TIPO DO BEM 77 TEM SEPARADOR, ASPAS OU QUEBRA DE "
                  "LINHA: \"4,1\". FOI GRAVADO SEM ESTES CARACTERES.",
                  "980 - BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO|6|DESCRIÇÃO DO BEM|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO "
                  "MÍNIMO (5 CARACTER).",
                  "982 - REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO|15|DESCRIÇÃO DO MOTIVO DA REAVALIAÇÃO OU BAIXA DO BEM|CONTEÚDO DO "
                  "CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
              }));
}

TEST_F(ArquivosPAT, JanuaryCarriesEveryIncorporationUpToItsEndAndTheBudgetMonthOnlyJanuarys)
{
    // The real estate keeps its address, its registry, its area with a decimal point and its
    // southern and western coordinates with their signs.
    const char *predio =
        "\"980\",\"141\",\"0000000000000IMV0001\",202405,20240510,\"PREDIO DA SECRETARIA DE FINANCAS\",12,1,202600,\"02\",\"01\","
        "\"12345678909\",\"1\",\"2\",\"032021\",150000.00,15000.00,150001.00,\"25\",\"RUA DA MATRIZ120 BA CENTRO CD/UF ACAI/CE CEP\","
        "\"CENTRO\",\"-3.731\",\"-38.52\",\"MAT4455\",\"  \",\"ACAI\",\"1250.5\"";
    const char *mesa =
        "\"980\",\"141\",\"00000000000000000077\",202601,20260115,\"MESA\",41,1,202600,\"03\",\"01\","
        SEM_GESTOR ",800.00,50.00,1000.00,\"12\"," SEM_ENDERECO;
    struct Caso {
        const char *mes;
        const char *arquivo;
        QByteArray bp;
    };
    const Caso casos[] = {
        {"01", "BP202601.PAT", linhas({mesa, predio})},
        {"00", "BP202601.PAT", linhas({mesa})},
        {"02", "BP202602.PAT", QByteArray()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mes);
        ASSERT_TRUE(gera(c.mes));
        EXPECT_EQ(amb.Arquivo(QString::fromLatin1(c.arquivo)), c.bp);
        EXPECT_EQ(amb.Existe(QString::fromLatin1(c.arquivo)), !c.bp.isEmpty());
    }
}

TEST_F(ArquivosPAT, OnlyTheSendingForSpecificReasonsCarriesTheAssets)
{
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("PAT")}, true, QStringLiteral("M")));
    EXPECT_TRUE(amb.Lista().isEmpty());
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("UG"), QStringLiteral("3"), {QStringLiteral("PAT")}, false, QStringLiteral("E")));
    // The fund alone: only its table.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RP202603.PAT")), linhas({"\"984\",\"141\",\"00000000000000000077\""}));
}

TEST_F(ArquivosPAT, EachRunReadsTheManagersAgain)
{
    ASSERT_TRUE(gera("03"));
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("BO202603.PAT")).contains("\"12345678909\",\"1\",\"2\",\"032021\""));
    amb.Executa(QStringLiteral("UPDATE PRALM_GEST SET CPF = '55566677788', NOMEACAO = 'D-9' WHERE CODIGO = 4;"));
    ASSERT_TRUE(gera("03"));
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("BO202603.PAT")).contains("\"55566677788\",\"1\",\"2\",\"9\""));
}

}  // namespace
