// The pension-fund files (.RPP) and the control file RC.CTR of a small municipality, byte for
// byte, with their months, entities and gates.
#include "AmbienteGeracao.h"

#include <gtest/gtest.h>

namespace {

// The city hall (1) and its fund (3) run consolidated; the chamber (2) is left out. The revenue
// unit's relation holds organ 03 and unit 07. The database has no key on the extinction
// instruments, as some municipalities' databases have none.
const char *kPrevidencia = R"SQL(
ALTER TABLE RPPS_COMITE DROP CONSTRAINT FK_RPPS_COMITE_LEGIS_EXTINCAO;
ALTER TABLE RPPS_CONSELHO DROP CONSTRAINT FK_RPPS_CONSELHO_LEGIS_EXTINCAO;
INSERT INTO CADCLI (CGC, CLNT1, MEXER, VORNE_REC) VALUES ('12.345.678/0001-95', 'Município de Açaí', 2026, '0307');
INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'Poder Executivo');
INSERT INTO TABPODER (PODER, NOME) VALUES ('02', 'Poder Legislativo');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (2, 'Câmara Municipal de Açaí', 2, '02');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (3, 'Instituto de Previdência de Açaí', 3, '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('C1', 3, '001', '1234-5', '12345-6');
INSERT INTO RPPS_LEGISLACAO (NUM_INSTR_LEGAL, DATA_PUBL, FUNCAO, EMENTA, TIPO, NUM_LEGIS_REVOG, DATA_LEGIS_REVOG)
  VALUES (10, '2026-03-05', '1', 'Cria o Comitê de Investimentos', 'L', '77/2026', '2026-05-20');
INSERT INTO RPPS_LEGISLACAO (NUM_INSTR_LEGAL, DATA_PUBL, FUNCAO, EMENTA, TIPO) VALUES (11, '2025-06-01', '1', 'Institui o Conselho', 'L');
INSERT INTO RPPS_LEGISLACAO (NUM_INSTR_LEGAL, DATA_PUBL, FUNCAO, EMENTA, TIPO) VALUES (12, '2026-03-31', '3', 'Extingue o Conselho Fiscal', 'D');
INSERT INTO RPPS_LEGISLACAO (NUM_INSTR_LEGAL, DATA_PUBL, FUNCAO, EMENTA, TIPO) VALUES (13, '2026-04-01', '2', 'Reestrutura o RPPS', 'P');
INSERT INTO RPPS_COMITE (COD_COMITE, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, NUM_INSTR_LEGAL, NUM_INSTR_LEGAL_EXTINCAO, DATA_EXTINCAO, DATA_REF)
  VALUES (1, 1, '2026-03-02', '123.456.789-09', 10, 99, '2026-12-31', '2026-03-31');
INSERT INTO RPPS_COMITE (COD_COMITE, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, NUM_INSTR_LEGAL, DATA_REF)
  VALUES (123, 3, '2026-03-10', '98765432100', 11, '2026-03-15');
INSERT INTO RPPS_COMITE (COD_COMITE, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, DATA_REF) VALUES (2, 1, '2026-04-01', '98765432100', '2026-04-01');
INSERT INTO RPPS_COMITE (COD_COMITE, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, DATA_REF) VALUES (4, 2, '2026-03-10', '11122233396', '2026-03-10');
INSERT INTO RPPS_COMITE_MEMBROS (COD_MEMBRO, COD_COMITE, CPF, NOME, ENDERECO, EMAIL, TELEFONE, DATA_ADMISSAO, NUM_INSTR_LEGAL, DATA_REF)
  VALUES (1, 1, '111.222.333-96', 'Ana Lúcia Lima', 'Rua da Matriz, 12', 'ana@acai.ce.gov.br', '88999990000', '2026-03-02', 10, '2026-03-31');
INSERT INTO RPPS_COMITE_MEMBROS (COD_MEMBRO, COD_COMITE, CPF, NOME, DATA_REF) VALUES (1, 4, '22233344405', 'Da Câmara', '2026-03-10');
INSERT INTO RPPS_CONSELHO (COD_CONSELHO, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, NUM_INSTR_LEGAL, TIPO_CONSELHO, DATA_EXTINCAO,
                           NUM_INSTR_LEGAL_EXTINCAO, DATA_REF)
  VALUES (1, 1, '2005-08-01', '123.456.789-09', 11, 'F', '2026-03-31', 12, '2026-03-20');
INSERT INTO RPPS_CONSELHO (COD_CONSELHO, ENTIDADE, DATA_CRIACAO, CPF_GESTOR, TIPO_CONSELHO, NUM_INSTR_LEGAL_EXTINCAO, DATA_REF)
  VALUES (5, 1, '2010-01-04', '123.456.789-09', 'A', 98, '2026-03-20');
INSERT INTO RPPS_CONSELHO_MEMBROS (COD_MEMBROS, COD_CONSELHO, CPF, TIPO_REPRES, NOME, ENDERECO, EMAIL, TELEFONE, DATA_ADMISSAO, DATA_REF)
  VALUES (1, 1, '33344455500', '3', 'Bruno Sá', 'Av. Central 5', 'bruno@acai.ce.gov.br', '8835210000', '2025-01-02', '2026-03-20');
INSERT INTO RPPS_CONSELHO_MEMBROS (COD_MEMBROS, COD_CONSELHO, CPF, TIPO_REPRES, NOME, DATA_REF) VALUES (1, 7, '44455566600', '1', 'Sem Conselho', '2026-03-20');
INSERT INTO RPPS_INVESTIMENTO (COD_INVEST, ENTIDADE, COD_CONTA, CNPJ_FUNDO, DATA_REF, DESCR_INVEST, ALOCACAO, VALOR_APLIC, VALOR_RESGATE,
                               VALOR_RENDIMENTO, SALDO_ATUAL)
  VALUES (1, 3, 'C1', '11.328.882/0001-35', '2026-03-31', 'BB Previdenciário IMA-B', '102', 1000.5, 0, 12.34, 250000);
INSERT INTO RPPS_INVESTIMENTO (COD_INVEST, ENTIDADE, COD_CONTA, DATA_REF, DESCR_INVEST, ALOCACAO, SALDO_ATUAL)
  VALUES (2, 3, 'X9', '2026-03-31', 'Fundo sem conta', '104', 10);
INSERT INTO RPPS_ALOCACAO_RECURSOS (ENTIDADE, DATA_APROV, PERC_TES_NAC, PERC_TIT_TN, PERC_RENDA_FIXA, PERC_OUTROS_INVESTIMENTOS, DATA_REF)
  VALUES (3, '2025-12-15', 50, 30.5, 19.5, NULL, '2026-03-01');
INSERT INTO RPPS_PARCELAMENTO (NUMERO_LEI, ENTIDADE, DATA_PUBL, NUMERO_TERMO, DATA_TERMO, COMPET_PARC, VALOR_PARCELA, DATA_REF)
  VALUES ('1102/2024', 3, '2024-11-05', '003/2024', '2024-12-01', 'Patronal de 2023', 2546.98, '2026-03-10');
INSERT INTO PRALM_RESP (CODIGO, GESTOR_CPF, GESTOR_NOME, GESTOR_CARGO, CONT_CPF, CONT_CRC, CONT_NOME, EMP_CNPJ, EMP_NOME, INF_CPF, INF_NOME,
                        INF_CNPJ, INF_EMPRESA)
  VALUES (1, '123.456.789-09', 'Davi', '00', '98765432100', 'CE-012345/O', 'Maria Contadora', '12.345.678/0001-95', 'Contábil Ltda',
          '11122233396', 'José Técnico', '98.765.432/0001-98', 'Sistemas Públicos Ltda');
COMMIT;
)SQL";

class ArquivosRPP : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kPrevidencia)); }
    bool gera(const char *mes, const char *envio = "X")
    {
        return amb.Gera(QString::fromLatin1(mes), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("RPP"), QStringLiteral("CTR")},
                        true, QString::fromLatin1(envio));
    }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosRPP, AMarchRunWritesEveryFileOfTheMonth)
{
    ASSERT_TRUE(gera("03"));
    // Committee 1 on the month's last day, with an extinction instrument the legislation does
    // not hold; committee 123 of the fund cut to two characters; April's and the chamber's out.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CI202603.RPP")),
              linhas({"\"965\",\"141\",\"12345678909\",20260302,\"01\",\"10\",20260305,\"L\",20261231,\"               \",0,202603",
                      "\"965\",\"141\",\"98765432100\",20260310,\"12\",\"11\",20250601,\"L\",0,\"               \",0,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("MI202603.RPP")),
              linhas({"\"966\",\"141\",\"12345678909\",20260302,\"01\",\"11122233396\",\"ANA LUCIA LIMA\",\"RUA DA MATRIZ 12\","
                      "\"ANA@ACAI.CE.GOV.BR\",\"88999990000\",20260302,0,\"10\",20260305,\"L\",202603"}));
    // Organ 03 and unit 07 of the revenue unit; the account without a bank row writes zeros
    // and blanks; field 13 is always zero.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("IN202603.RPP")),
              linhas({"\"967\",\"141\",202600,\"03\",\"07\",\"0001\",\"012345\",\"123456\",\"11328882000135\",202603,"
                      "\"BB PREVIDENCIARIO IMAB\",\"102\",0.00,1000.50,0.00,12.34,250000.00",
                      "\"967\",\"141\",202600,\"03\",\"07\",\"0000\",\"000000\",\"          \",\"              \",202603,"
                      "\"FUNDO SEM CONTA\",\"104\",0.00,0.00,0.00,0.00,10.00"}));
    // The council's own extinction number stays when the legislation does not hold it.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CN202603.RPP")),
              linhas({"\"968\",\"141\",\"12345678909\",20050801,\"01\",\"11\",20250601,\"L\",\"F\",20260331,\"12\",20260331,202603",
                      "\"968\",\"141\",\"12345678909\",20100104,\"05\",\"               \",0,\" \",\"A\",0,\"98\",0,202603"}));
    // The member of council 7, which does not exist, is left out.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("ME202603.RPP")),
              linhas({"\"969\",\"141\",\"12345678909\",20050801,\"01\",\"33344455500\",\"3\",\"BRUNO SA\",\"AV. CENTRAL 5\","
                      "\"BRUNO@ACAI.CE.GOV.BR\",\"8835210000\",20250102,0,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("LR202603.RPP")),
              linhas({"\"970\",\"141\",202600,\"03\",\"07\",\"10\",20260305,\"1\",\"CRIA O COMITE DE INVESTIMENTOS\",\"L\",\"77/2026\",20260520",
                      "\"970\",\"141\",202600,\"03\",\"07\",\"12\",20260331,\"3\",\"EXTINGUE O CONSELHO FISCAL\",\"D\",\"          \",0"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AR202603.RPP")),
              linhas({"\"971\",\"141\",202600,\"03\",\"07\",20251215,50.00,30.50,0.00,0.00,19.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                      "0.00,0.00,0.00,0.00,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PR202603.RPP")),
              linhas({"\"972\",\"141\",202600,\"03\",\"07\",\"1102/2024\",20241105,\"003/2024\",20241201,\"PATRONAL DE 2023\",2546.98,"
                      "\"          \",0,202603"}));
    // No municipality, no year; a name of four letters is too short.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("RC202603.CTR")),
              linhas({"\"999\",\"12345678909\",\"DAVI\",\"00\",\"98765432100\",\"0CE012345 O\",\"MARIA CONTADORA\",\"12345678000195\","
                      "\"CONTABIL LTDA\",\"11122233396\",\"JOSE TECNICO\",\"98765432000198\",\"SISTEMAS PUBLICOS LTDA\""}));

    EXPECT_EQ(amb.Lista(), (QStringList{"CI202603.RPP:1:2", "MI202603.RPP:1:1", "IN202603.RPP:1:2", "CN202603.RPP:1:2",
                                        "ME202603.RPP:1:1", "LR202603.RPP:1:2", "AR202603.RPP:1:1", "PR202603.RPP:1:1",
                                        "BS202603.RPP:3:0", "PN202603.RPP:3:0", "RC202603.CTR:0:1"}));
    EXPECT_FALSE(amb.Existe(QStringLiteral("BS202603.RPP")));
    EXPECT_EQ(amb.Log(), QStringList{"999 - RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS|3|NOME DO GERSTOR RESPONSÁVEL PELA "
                                     "REMESSA|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER)."});
}

// The first lines' identifying field of a file, or nothing when the file was not written.
QStringList campos(const QByteArray &arquivo, int campo)
{
    QStringList l;
    for (const QByteArray &linha : arquivo.split('\n'))
        if (!linha.trimmed().isEmpty())
            l << QString::fromLatin1(linha.split(',').value(campo)).remove(u'"');
    return l;
}

TEST_F(ArquivosRPP, EachRowGoesInTheMonthOfItsDatesOnly)
{
    struct Caso {
        const char *mes;
        QStringList comites;      // CI field 5
        QStringList instrumentos;  // LR field 6
    };
    const Caso casos[] = {
        {"02", {}, {}},
        {"03", {"01", "12"}, {"10", "12"}},
        {"04", {"02"}, {"13"}},
        {"05", {}, {"10"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mes);
        ASSERT_TRUE(gera(c.mes));
        const QString sufixo = QStringLiteral("2026%1.RPP").arg(QLatin1String(c.mes));
        EXPECT_EQ(campos(amb.Arquivo(QStringLiteral("CI") + sufixo), 4), c.comites);
        EXPECT_EQ(campos(amb.Arquivo(QStringLiteral("LR") + sufixo), 5), c.instrumentos);
    }
}

TEST_F(ArquivosRPP, TheGatesFollowTheKindOfSendingAndTheResponsibility)
{
    const QStringList anuais = {"CI202603.RPP", "MI202603.RPP", "CN202603.RPP", "ME202603.RPP", "LR202603.RPP",
                                "AR202603.RPP", "PR202603.RPP", "BS202603.RPP", "PN202603.RPP"};
    struct Caso {
        const char *responsavel, *entidade, *envio;
        QStringList arquivos;
    };
    const Caso casos[] = {
        {"PR", "1", "M", {"IN202603.RPP", "RC202603.CTR"}},
        {"PR", "1", "A", anuais},
        {"PR", "1", "E", anuais},
        {"PR", "1", "O", {}},
        // The chamber sends only the control file; a managing unit sends everything.
        {"CA", "2", "X", {"RC202603.CTR"}},
        {"UG", "3", "M", {"IN202603.RPP", "RC202603.CTR"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.responsavel) + " " + c.envio);
        ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QString::fromLatin1(c.responsavel), QString::fromLatin1(c.entidade),
                             {QStringLiteral("RPP"), QStringLiteral("CTR")}, false, QString::fromLatin1(c.envio)));
        QStringList nomes;
        for (const QString &l : amb.Lista())
            nomes << l.section(u':', 0, 0);
        QStringList esperados = c.arquivos;
        esperados.sort();
        nomes.sort();
        EXPECT_EQ(nomes, esperados);
    }
}

TEST_F(ArquivosRPP, AnEmptyResponsiblePersonRegisterWritesNoControlFile)
{
    amb.Executa(QStringLiteral("DELETE FROM PRALM_RESP;"));
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("CTR")}, true));
    EXPECT_EQ(amb.Lista(), QStringList{"RC202603.CTR:3:0"});
    EXPECT_FALSE(amb.Existe(QStringLiteral("RC202603.CTR")));
    EXPECT_EQ(amb.UltimaMensagem(), QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
}

}  // namespace
