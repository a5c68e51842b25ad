// The budget files (.ORC) of a small municipality, byte for byte, with their findings.
#include "AmbienteGeracao.h"

#include <gtest/gtest.h>

namespace {

// The city hall (1) and the chamber (2); unit codes of the court that are not numbers and one
// equal to the city hall's entity code, which must change nothing in the revenue budget; a
// category name of exactly five letters, long enough.
const char *kOrcamento = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, CID, UF, PRE, MEXER, VORNE_REC) VALUES ('1', 'Município de Açaí', 'Açaí', 'CE', 'Prefeito', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Executivo', '01');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('02', 'Legislativo', '02');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'Câmara');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '01', 'Tesouro', '01.02.01', '1');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '02', 'Fazenda', '01.02.02', '1');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('02', '01', '01', 'Câmara', '02.01.01', 'X1');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('02', '01', '02', 'Plenário', '02.01.02', '');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (1, 'Prefeitura', 1, '01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (2, 'Câmara', 2, '02');
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'Material de Consumo');
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.90.52.00', 'Equip');
INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR) VALUES ('2001', 'Manutenção da Secretaria', 'Secretaria mantida em 100%');
INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR) VALUES ('1002', 'Aquisição de Veículos', NULL);
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('12', 'Gestão Fazendária');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('31', 'Lei');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('99', 'Programa sem Dotação');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, EXTRA) VALUES (1, 1, '01', '02', '01', '12', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, EXTRA) VALUES (2, 1, '01', '02', '02', '12', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, EXTRA) VALUES (3, 2, '02', '01', '01', '31', 'N');
INSERT INTO PARAMORC (LEI, DTLEI, PERCE, DTPUBLICACAO) VALUES ('45', '2025-12-10', 20, '2025-12-15');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.50.0.1', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.7.1.8.01.2.1', 'Cota-Parte do FPM');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.3.2.1.00.1.1', 'Rendimentos de Aplicações');
INSERT INTO RECORC (EMPRESA, CODRE, FONINDUSO, FONRO, ORGAOREC, UNIDADEREC, TOTOR) VALUES (1, '1.1.1.2.50.0.1', '1', '1500000000', '1', '2', 300000);
INSERT INTO RECORC (EMPRESA, CODRE, FONINDUSO, FONRO, ORGAOREC, UNIDADEREC, TOTOR) VALUES (1, '1.1.1.2.50.0.1', '1', '1500000000', '1', '2', 50000.5);
INSERT INTO RECORC (EMPRESA, CODRE, FONINDUSO, FONRO, ORGAOREC, UNIDADEREC, TOTOR) VALUES (1, '1.7.1.8.01.2.1', '1', '1500000000', '1', '2', 700000);
INSERT INTO RECORC (EMPRESA, CODRE, FONINDUSO, FONRO, ORGAOREC, UNIDADEREC, TOTOR) VALUES (1, '1.3.2.1.00.1.1', '1', NULL, NULL, '2', 1200);
INSERT INTO DESORC (EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, ESFERA, CATEC, FONINDUSO, FONRO, DOTAC)
  VALUES (1, '02', '01', '4', '123', '12', '2001', '1', 10, '3.3.90.30.00', '1', '150-00.000', 600000);
INSERT INTO DESORC (EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, ESFERA, CATEC, FONINDUSO, FONRO, DOTAC)
  VALUES (1, '02', '01', '4', '123', '12', '2001', '1', 10, '3.3.90.30.00', '1', '150-00.000', 150000);
INSERT INTO DESORC (EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, ESFERA, CATEC, FONINDUSO, FONRO, DOTAC)
  VALUES (1, '02', '02', '4', '123', '12', '1002', '2', 30, '4.4.90.52.00', '2', NULL, 250000);
INSERT INTO DESORC (EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, ESFERA, CATEC, FONINDUSO, FONRO, DOTAC)
  VALUES (2, '01', '01', '1', '31', '31', '2001', '3', NULL, '3.3.90.30.00', '1', '1500000000', 77.25);
COMMIT;
)SQL";

class ArquivosORC : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kOrcamento)); }
    bool geraOrcamento(const QString &responsavel = QStringLiteral("PR"), const QString &entidade = QStringLiteral("1"))
    {
        return amb.Gera(QStringLiteral("00"), responsavel, entidade, {QStringLiteral("ORC")}, responsavel == u"PR");
    }
    AmbienteGeracao amb{false};
};

TEST_F(ArquivosORC, TheSixFilesOfTheBudget)
{
    ASSERT_TRUE(geraOrcamento());
    EXPECT_EQ(amb.motor->FILTRO_EMPRESAS, QStringLiteral("1,2"));

    // 20 % of 1 000 077.25 over the budget of every entity; the law's date twice.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DO202601.ORC")),
              linhas({"\"200\",\"141\",202600,\"00045/2025\",1000077.25,20.00,1200092.70,20251210,20251210,20251215"}));
    // Two budget rows of one revenue are one line with their sum, whatever the managing units
    // and their court codes are.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RE202601.ORC")),
              linhas({"\"201\",\"141\",202600,\"00\",\"02\",\"13210011000\",\"\",\"\",\"RENDIMENTOS DE APLICACOES\",1200.00",
                      "\"201\",\"141\",202600,\"01\",\"02\",\"11125001000\",\"1\",\"500000000\",\"IPTU\",350000.50",
                      "\"201\",\"141\",202600,\"01\",\"02\",\"17180121000\",\"1\",\"500000000\",\"COTAPARTE DO FPM\",700000.00"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DE202601.ORC")),
              linhas({"\"202\",\"141\",202600,\"01\",\"01\",\"33903000\",\"MATERIAL DE CONSUMO\",77.25",
                      "\"202\",\"141\",202600,\"02\",\"01\",\"33903000\",\"MATERIAL DE CONSUMO\",750000.00",
                      "\"202\",\"141\",202600,\"02\",\"02\",\"44905200\",\"EQUIP\",250000.00"}));
    // Spheres 10 and 20 are "F", any other (30, none) "S"; a project without an indicator
    // describes itself by its name.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PA202601.ORC")),
              linhas({"\"203\",\"141\",202600,\"01\",\"01\",\"01\",\"031\",\"0031\",\"2\",\"001\",\"0003\",\"S\",\"MANUTENCAO DA SECRETARIA\","
                      "\"SECRETARIA MANTIDA EM 100%\",77.25",
                      "\"203\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"2\",\"001\",\"0001\",\"F\",\"MANUTENCAO DA SECRETARIA\","
                      "\"SECRETARIA MANTIDA EM 100%\",750000.00",
                      "\"203\",\"141\",202600,\"02\",\"02\",\"04\",\"123\",\"0012\",\"1\",\"002\",\"0002\",\"S\",\"AQUISICAO DE VEICULOS\","
                      "\"AQUISICAO DE VEICULOS\",250000.00"}));
    // The resource detail code goes as it is kept, hyphen and point included; none is two
    // empty pairs of quotes.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("EP202601.ORC")),
              linhas({"\"204\",\"141\",202600,\"01\",\"01\",\"01\",\"031\",\"0031\",\"2\",\"001\",\"0003\",\"33903000\",\"1\",\"500000000\",77.25",
                      "\"204\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"2\",\"001\",\"0001\",\"33903000\",\"1\",\"50-00.000\",750000.00",
                      "\"204\",\"141\",202600,\"02\",\"02\",\"04\",\"123\",\"0012\",\"1\",\"002\",\"0002\",\"44905200\",\"\",\"\",250000.00"}));
    // Only programmes with allocations of the run's entities.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PG202601.ORC")),
              linhas({"\"205\",\"141\",202600,\"0012\",\"GESTAO FAZENDARIA\"", "\"205\",\"141\",202600,\"0031\",\"LEI\""}));

    EXPECT_EQ(amb.Lista(), (QStringList{"DO202601.ORC:1:1", "RE202601.ORC:0:3", "DE202601.ORC:1:3", "PA202601.ORC:1:3",
                                        "EP202601.ORC:0:3", "PG202601.ORC:0:2"}));
    // The organ and resource checks of 201 and 204 come before the line: the first record's
    // findings carry no line, a later record's the line before it.
    const QString linhaIptu = QStringLiteral(
        "\"201\",\"141\",202600,\"01\",\"02\",\"11125001000\",\"1\",\"500000000\",\"IPTU\",350000.50");
    const QString linhaEp = QStringLiteral(
        "\"204\",\"141\",202600,\"02\",\"01\",\"04\",\"123\",\"0012\",\"2\",\"001\",\"0001\",\"33903000\",\"1\",\"50-00.000\",750000.00");
    EXPECT_EQ(amb.LogComLinha(),
              (QStringList{
                  "201 - ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA|4|CAMPO VAZIO|",
                  "201 - ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA|8|CAMPO VAZIO|",
                  "201 - ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA|7|CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"IPTU\" |" + linhaIptu,
                  "204 - ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES|14|CAMPO VAZIO|" + linhaEp,
                  "205 - PROGRAMAS DE GOVERNO|5|CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"Lei\" |"
                  "\"205\",\"141\",202600,\"0031\",\"LEI\"",
              }));
    // One cover-letter row per file, ORDEM 1 and no value.
    EXPECT_EQ(amb.Oficio(), (QStringList{"200:1:1:0.00:", "201:1:3:0.00:", "202:1:3:0.00:", "203:1:3:0.00:", "204:1:3:0.00:",
                                         "205:1:2:0.00:"}));
}

TEST_F(ArquivosORC, TheBudgetLawWithoutPercentageOrDates)
{
    amb.Executa(QStringLiteral("UPDATE PARAMORC SET PERCE = NULL, DTLEI = NULL, DTPUBLICACAO = NULL;"));
    ASSERT_TRUE(geraOrcamento());
    // Without the year of the law its number is empty; the limit is the budget itself.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DO202601.ORC")),
              linhas({"\"200\",\"141\",202600,\"0000000000\",1000077.25,0.00,1000077.25,0,0,0"}));
    QStringList achados;
    for (const QString &l : amb.Log())
        if (l.startsWith(QLatin1String("200")))
            achados << l;
    EXPECT_EQ(achados, (QStringList{"200 - DADOS DO ORÇAMENTO|6|VALOR DO PERCENTUAL|VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO",
                                    "200 - DADOS DO ORÇAMENTO|8|DATA DA LEI|DATA DA LEI NÃO PREENCHIDA",
                                    "200 - DADOS DO ORÇAMENTO|10|DATA DA PUBLICAÇÃO|DATA DA PUBLICAÇÃO NÃO PREENCHIDA"}));
}

// Two budget laws: every field of the line comes from the same one, the first by number,
// whichever of them the table holds first.
TEST_F(ArquivosORC, OfTwoBudgetLawsTheFirstByNumberGivesEveryField)
{
    amb.Executa(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI, PERCE, DTPUBLICACAO) VALUES ('12', '2024-11-20', 15, '2024-11-25');"));
    ASSERT_TRUE(geraOrcamento());
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DO202601.ORC")),
              linhas({"\"200\",\"141\",202600,\"00012/2024\",1000077.25,15.00,1150088.84,20241120,20241120,20241125"}));
}

TEST_F(ArquivosORC, OnlyTheCityHallSendsTheBudgetAndAMonthChangesNothing)
{
    // The chamber: no budget file passes the gate.
    ASSERT_TRUE(geraOrcamento(QStringLiteral("CA"), QStringLiteral("2")));
    EXPECT_FALSE(amb.Existe(QStringLiteral("DO202601.ORC")));
    EXPECT_EQ(amb.Mensagens().last(), QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));

    // A month with the budget group ticked and the budget sending: the same files for the
    // same entities.
    ASSERT_TRUE(amb.Gera(QStringLiteral("00"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("ORC")}));
    const QByteArray pa = amb.Arquivo(QStringLiteral("PA202601.ORC"));
    EXPECT_EQ(pa.count("\r\n"), 2);
    // The city hall alone: the chamber's allocation stays out of the expense budget too.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DE202601.ORC")),
              linhas({"\"202\",\"141\",202600,\"02\",\"01\",\"33903000\",\"MATERIAL DE CONSUMO\",750000.00",
                      "\"202\",\"141\",202600,\"02\",\"02\",\"44905200\",\"EQUIP\",250000.00"}));
    ASSERT_TRUE(amb.Gera(QStringLiteral("05"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("ORC")}, false, QStringLiteral("O")));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PA202605.ORC")), pa);
}

}  // namespace
