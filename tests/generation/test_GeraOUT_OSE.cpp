// The daily-allowance and transfer files (.OUT) and the works files (.OSE) of a small
// municipality, byte for byte, with their findings, cover-letter rows and gates.
#include "AmbienteGeracao.h"
#include "MunicipioTeste.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// March 2026. Allowances: one paid in two parts (two lines, each with the whole value, in the
// order they were paid: the part numbered 2 was paid first), one without portaria and with a
// short motive, paid without a payment order, one liquidated in February and paid in March
// (left out).
const char *kDiarias = R"SQL(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ELEMENTO) VALUES (1, 41, 1, '2026-03-02', 500, '14');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ELEMENTO) VALUES (2, 42, 1, '2026-03-03', 150, '14');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ELEMENTO) VALUES (3, 43, 1, '2026-02-10', 100, '14');
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2026-03-05', 500);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2026-03-07', 150);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '2026-02-20', 100);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (1, 1, 1, '2026-03-20', 300);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (1, 2, 1, '2026-03-06', 200);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (2, 1, 1, '2026-03-08', 150);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (3, 1, 1, '2026-03-02', 100);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG, DATA) VALUES (1, 1, 77, '2026-03-20');
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG, DATA) VALUES (1, 2, 78, '2026-03-06');
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG, DATA) VALUES (3, 1, 79, '2026-03-02');
INSERT INTO PRALM_DIARIA (PKEMP, NUMSUB, CPF, PORTARIA, DT_PORTARIA, MOTIVO, CIDADE, UF, DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL)
  VALUES (1, 1, '12345678909', '015/2026', '2026-03-01', 'Curso de contabilidade pública', 'Fortaleza', 'CE', '2026-03-10', '2026-03-12', 2.5, 200, 500);
INSERT INTO PRALM_DIARIA (PKEMP, NUMSUB, CPF, PORTARIA, DT_PORTARIA, MOTIVO, CIDADE, UF, DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL)
  VALUES (2, 1, '98765432100', NULL, '2026-03-02', 'Ida', 'Crato', 'CE', '2026-03-15', NULL, 1, 150, 150);
INSERT INTO PRALM_DIARIA (PKEMP, NUMSUB, CPF, PORTARIA, DT_PORTARIA, MOTIVO, CIDADE, UF, DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL)
  VALUES (3, 1, '98765432100', '001/2026', '2026-02-01', 'Reunião na capital', 'Fortaleza', 'CE', '2026-02-15', '2026-02-16', 1, 100, 100);
COMMIT;
)SQL";

// Transfers: a federal one whose FICHA has two budget rows, entered on the month's first day;
// a state one received in two receipts agreeing in every grouped column, on its last day; one
// in a cash account (bank 000), a tax, an annulment, federal ones of the days before and
// after the month, and the chamber's own federal transfer of the month (another entity: not in
// the files of the town hall's run, consolidated or not).
const char *kTransferencias = R"SQL(
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('1', 1, '1', '1234-5', '12.345-6');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('2', 1, '000', NULL, NULL);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, TOTOR) VALUES (10, 1, '1721011100', 'FPM', 'N', 1000);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, TOTOR) VALUES (11, 1, '1722011100', 'ICMS', 'N', 500);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, TOTOR) VALUES (12, 1, '1112500100', 'IPTU', 'N', 800);
INSERT INTO DESORC (EMPRESA, FICHA, PODER, ORGAO, UNIDADE, FUNCAO) VALUES (1, 10, '01', '03', '01', '12');
INSERT INTO DESORC (EMPRESA, FICHA, PODER, ORGAO, UNIDADE, FUNCAO) VALUES (1, 10, '01', '02', '01', '04');
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (10, '1', 57, '2026-03-01', '2026-02-27', 'Cota-parte do FPM de março', 1000);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (11, '1', 58, '2026-03-31', '2026-03-31', 'ICMS', 300);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (11, '1', 58, '2026-03-31', '2026-03-31', 'ICMS', 200.25);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (10, '2', 59, '2026-03-11', '2026-03-11', 'FPM em caixa', 50);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (12, '1', 60, '2026-03-12', '2026-03-12', 'IPTU de março', 70);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (10, '1', 61, '2026-03-13', '2026-03-13', 'Estorno do FPM', -20);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (10, '1', 62, '2026-04-01', '2026-04-01', 'FPM de abril', 900);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (10, '1', 56, '2026-02-28', '2026-02-28', 'FPM de fevereiro', 800);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('3', 2, '104', '0321-0', '98.765-4');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, TOTOR) VALUES (13, 2, '1721019900', 'Convênio da Câmara', 'N', 400);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (13, '3', 63, '2026-03-16', '2026-03-16', 'Convênio federal da Câmara', 400);
COMMIT;
)SQL";

// Works: two accounted for in March (one, on the month's last day, with an engineer's name too short), one in February
// whose commitments of March still give measurements; four commitments of work 7 in March,
// one of them the chamber's, three of them on one day, and one in April. The engine breaks a tie
// of its sort by the bytes of the columns it carries, which put the positive keys in order by
// chance but a negative one after them: only the commitment's key in the ORDER BY puts the day's
// three in one order.
const char *kObras = R"SQL(
INSERT INTO PRALM_OBRA (CODIGO_OBR, DATA_INI_OBR, TIPO_OBR, UNI_ORCAMENTARIA_OBR, DESCRICAO_OBR, TIPO_EXEC_OBR, DATA_TERMINO_OBR, VALOR_OBR,
  REGISTRO_OBR, REG_ENGENHEIRO_OBR, NOME_ENGENHEIRO_OBR, CPF_ENGENHEIRO_OBR, DATA_INI_ENGENHEIRO_OBR, CNPJ_EMP_ENGENHEIRO_OBR,
  NOME_EMP_ENGENHEIRO_OBR, REG_EMP_OBR, FONE_EMP_OBR, ENDERECO_EMP_OBR, CEP_EMP_OBR, CIDADE_EMP_OBR, UF_EMP_OBR, ORGAO_OBR, DATA_PRESTACAO_OBR)
  VALUES (7, '2026-02-01', 'O', 1, 'Pavimentação da Rua São José', 'I', '2026-10-01', 150000.5, 'ART 123', 'CE12345', 'Maria Engenheira',
  '12345678909', '2020-01-02', '12345678000195', 'Construtora Sertão Ltda', 'CREA 1', '8899990000', 'Rua A, 10', '63475000', 'Iguatu', 'CE',
  '0201', '2026-03-15');
INSERT INTO PRALM_OBRA (CODIGO_OBR, DATA_INI_OBR, TIPO_OBR, UNI_ORCAMENTARIA_OBR, DESCRICAO_OBR, NOME_ENGENHEIRO_OBR, NOME_EMP_ENGENHEIRO_OBR,
  ENDERECO_EMP_OBR, CIDADE_EMP_OBR, ORGAO_OBR, DATA_PRESTACAO_OBR)
  VALUES (8, NULL, 'S', 1, 'Reforma do posto de saúde', 'Ana', 'Obras Gerais SA', 'Av. Central, 5', 'Crato', '0101', '2026-03-31');
INSERT INTO PRALM_OBRA (CODIGO_OBR, DATA_INI_OBR, TIPO_OBR, UNI_ORCAMENTARIA_OBR, DESCRICAO_OBR, NOME_ENGENHEIRO_OBR, CPF_ENGENHEIRO_OBR,
  ORGAO_OBR, DATA_PRESTACAO_OBR)
  VALUES (9, '2025-11-03', 'O', 1, 'Passagem molhada', 'José Pedreiro', '111222333-4', '0301', '2026-02-10');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (20, 50, 1, '2026-03-09', 1000, 7);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (21, 51, 1, '2026-03-02', 2000, 7);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (22, 9, 4, '2026-03-09', 3000, 7);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (-25, 54, 1, '2026-03-09', 500, 7);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (23, 52, 1, '2026-04-01', 4000, 7);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODOBRA) VALUES (24, 53, 3, '2026-03-31', 5000, 9);
COMMIT;
)SQL";

class ArquivosOUTeOSE : public ::testing::Test {
protected:
    void SetUp() override
    {
        amb.Executa(QString::fromUtf8(kMunicipioTeste));
        amb.Executa(QString::fromUtf8(kDiarias));
        amb.Executa(QString::fromUtf8(kTransferencias));
        amb.Executa(QString::fromUtf8(kObras));
    }
    bool geraMarco(const QStringList &grupos, const QString &resp = QStringLiteral("PR"), const QString &entidade = QStringLiteral("1"),
                   const QString &envio = QStringLiteral("X"))
    {
        return amb.Gera(QStringLiteral("03"), resp, entidade, grupos, resp == u"PR", envio);
    }
    QStringList oficio() const
    {
        QStringList r;
        ClientDataSet &cds = amb.motor->cdsOficio;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << QStringLiteral("%1|%2|%3")
                     .arg(cds.FieldByName(QStringLiteral("CODIGO")).AsString())
                     .arg(cds.FieldByName(QStringLiteral("ORDEM")).AsInteger())
                     .arg(cds.FieldByName(QStringLiteral("VALOR")).AsFloat());
        return r;
    }

    AmbienteGeracao amb{false};
};

const char *kBrancos27a32 =
    "\"                    \",\"                    \",\"            \","
    "\"                                                                                \",\"        \",\"            \"";

TEST_F(ArquivosOUTeOSE, EveryFileOfAMonthWithItsFindingsAndCoverRows)
{
    ASSERT_TRUE(geraMarco({QStringLiteral("OUT"), QStringLiteral("OSE")}));
    // One line per payment of the month, each with the allowance's whole value, the parts of one
    // allowance in the order they were paid; 2.5 days keep their decimal; a payment without an
    // order leaves field 21 blank.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DA202603.OUT")),
              linhas({"\"805\",\"141\",202600,\"02\",\"01\",\"12345678909\",\"015/2026\",20260301,202603,\"CURSO DE CONTABILIDADE PUBLICA\","
                      "\"FORTALEZA\",\"CE\",20260310,20260312,2.5,200.00,500.00,20260302,\"00000041\",\"002\",\"78\"",
                      "\"805\",\"141\",202600,\"02\",\"01\",\"12345678909\",\"015/2026\",20260301,202603,\"CURSO DE CONTABILIDADE PUBLICA\","
                      "\"FORTALEZA\",\"CE\",20260310,20260312,2.5,200.00,500.00,20260302,\"00000041\",\"001\",\"77\"",
                      "\"805\",\"141\",202600,\"02\",\"01\",\"98765432100\",\"          \",20260302,202603,\"IDA\",\"CRATO\",\"CE\",20260315,0,"
                      "1.0,150.00,150.00,20260303,\"00000042\",\"001\",\"        \""}));
    // The federal receipt's FICHA has two budget rows: it is sent once, with the function and
    // unit of the first row by key (1000.00, not 2000.00). The two state receipts agree in every
    // grouped column: one line, their values summed, the forecast added once per receipt.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("TF202603.OUT")),
              linhas({"\"807\",\"141\",\"FED000057202603\",202603,\"1721011100000\",\"04\",1,\"SECRETARIA DE FINANCAS\","
                      "\"COTAPARTE DO FPM DE MARCO\",\"0001\",\"012345\",\"0000123456\",20260301,20260227,20260227,1000.00,1000.00",
                      "\"807\",\"141\",\"EST000058202603\",202603,\"1722011100000\",\"  \",1,"
                      "\"                                                            \",\"ICMS\",\"0001\",\"012345\",\"0000123456\","
                      "20260331,20260331,20260331,1000.00,500.25"}));
    // Works of every organ, accounted for in the month.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("OS202603.OSE")),
              QByteArray("\"901\",\"141\",0,\"S\",\"0008\",202600,\"01\",\"01\",\"REFORMA DO POSTO DE SAUDE\",\"         \",\" \",0,0.00,"
                         "\"                         \",\"               \",\"ANA\",\"           \",0,\"                         \","
                         "\"OBRAS GERAIS SA\",\"                         \",\"           \",\"AV. CENTRAL 5\",\"        \",\"CRATO\",\"  \",") +
                  kBrancos27a32 +
                  "\r\n\"901\",\"141\",20260201,\"O\",\"0007\",202600,\"02\",\"01\",\"PAVIMENTACAO DA RUA SAO JOSE\",\"         \",\"I\","
                  "20261001,150000.50,\"ART 123\",\"CE12345\",\"MARIA ENGENHEIRA\",\"12345678909\",20200102,\"12345678000195\","
                  "\"CONSTRUTORA SERTAO LTDA\",\"CREA 1\",\"8899990000\",\"RUA A 10\",\"63475000\",\"IGUATU\",\"CE\"," +
                  kBrancos27a32 + "\r\n");
    // Four commitments of work 7 in March, the chamber's among them, give four lines, those of one
    // day in the order of their keys (the key's digits are written); a work accounted for in
    // February still gives its March commitment.
    const char *medicao = ",\"  \",0.00,0,\"           \",\"                                        \",\"           \","
                          "\"                                        \",A,";
    auto mo = [&](const char *inicio, const char *fim) { return QByteArray(inicio) + medicao + fim + "\r\n"; };
    EXPECT_EQ(amb.Arquivo(QStringLiteral("MO202603.OSE")),
              mo("\"902\",\"141\",202600,\"02\",\"01\",20260302,\"21\",20260201,\"O\",\"0007\"",
                 "\"12345678909\",\"MARIA ENGENHEIRA\",\"            \",\"202603\"") +
                  mo("\"902\",\"141\",202600,\"02\",\"01\",20260309,\"25\",20260201,\"O\",\"0007\"",
                     "\"12345678909\",\"MARIA ENGENHEIRA\",\"            \",\"202603\"") +
                  mo("\"902\",\"141\",202600,\"02\",\"01\",20260309,\"20\",20260201,\"O\",\"0007\"",
                     "\"12345678909\",\"MARIA ENGENHEIRA\",\"            \",\"202603\"") +
                  mo("\"902\",\"141\",202600,\"02\",\"01\",20260309,\"22\",20260201,\"O\",\"0007\"",
                     "\"12345678909\",\"MARIA ENGENHEIRA\",\"            \",\"202603\"") +
                  mo("\"902\",\"141\",202600,\"03\",\"01\",20260331,\"24\",20251103,\"O\",\"0009\"",
                     "\"1112223334\",\"JOSE PEDREIRO\",\"            \",\"202603\""));
    EXPECT_FALSE(amb.Existe(QStringLiteral("SO202603.OSE")));

    EXPECT_EQ(amb.Lista(), (QStringList{"DA202603.OUT:0:3", "TF202603.OUT:0:2", "OS202603.OSE:0:2", "MO202603.OSE:1:5", "SO202603.OSE:3:0"}));
    EXPECT_EQ(amb.Log(),
              (QStringList{"805 - DIÁRIAS|7|EMPENHO: 42 - ENTIDADE: 1|Numero da Portaria da Diária não foi Informado.",
                           "805 - DIÁRIAS|10|DESCRIÇÃO DO MOTIVO DA DIÁRIA|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
                           "807 - TRANSFERÊNCIAS FEDERAIS E ESTADUAIS|8|NOME OU RAZÃO SOCIAL DO ORGÃO|"
                           "CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
                           "807 - TRANSFERÊNCIAS FEDERAIS E ESTADUAIS|9|DESCRIÇÃO DO OBJETO DE TRANSFERENCIA|"
                           "CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
                           "901 - OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA|16|NOME DO ENGENHEIRO RESPONSAVEL PELA OBRA|"
                           "CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER)."}));
    // The transfers add no row to the cover letter.
    EXPECT_EQ(oficio(), (QStringList{"805|1|0", "901|1|0", "902|1|0"}));
}

// An allowance is the month's by its liquidation and its payment, a work by the date it was
// accounted for (901), a measurement by its commitment (902): the month's first and last days
// are in it, the days either side are not. The transfers' fixture has its receipts on these days.
TEST_F(ArquivosOUTeOSE, TheMonthsFirstAndLastDaysAreInItsFiles)
{
    struct Caso {
        const char *data;
        bool doMes;
    };
    const Caso casos[] = {{"2026-02-28", false}, {"2026-03-01", true}, {"2026-03-31", true}, {"2026-04-01", false}};
    // The allowance 42, the work 8 and the commitment 21 of work 7, one line each in a month that has them.
    const std::pair<const char *, const char *> linhasDoMes[] = {
        {"DA202603.OUT", ",\"00000042\","}, {"OS202603.OSE", ",\"0008\","}, {"MO202603.OSE", ",\"21\","}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data);
        amb.Executa(QStringLiteral("UPDATE DESLIQ SET DATAE = '%1' WHERE PKEMP = 2; UPDATE DESSUB SET DTPAG = '%1' WHERE PKEMP = 2; "
                                   "UPDATE PRALM_OBRA SET DATA_PRESTACAO_OBR = '%1' WHERE CODIGO_OBR = 8; "
                                   "UPDATE DESPES SET DATAE = '%1' WHERE PKEMP = 21; COMMIT;")
                        .arg(QLatin1String(c.data)));
        ASSERT_TRUE(geraMarco({QStringLiteral("OUT"), QStringLiteral("OSE")}));
        for (const auto &[nome, marca] : linhasDoMes)
            EXPECT_EQ(amb.LinhasCom(QString::fromLatin1(nome), marca), c.doMes ? 1 : 0) << nome;
    }
}

TEST_F(ArquivosOUTeOSE, GatesOfTheGroups)
{
    struct Caso {
        const char *resp, *entidade, *envio;
        QStringList lista;
    };
    const Caso casos[] = {
        {"PR", "1", "E", {"DA202603.OUT:0:3", "TF202603.OUT:0:2", "OS202603.OSE:0:2", "MO202603.OSE:1:5"}},
        {"PR", "1", "M", {"SO202603.OSE:3:0"}},
        // The chamber has no allowance of its own; the works are everyone's.
        {"CA", "2", "A", {"DA202603.OUT:3:0", "OS202603.OSE:0:2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.resp) + " " + c.envio);
        ASSERT_TRUE(geraMarco({QStringLiteral("OUT"), QStringLiteral("OSE")}, QString::fromLatin1(c.resp), QString::fromLatin1(c.entidade),
                              QString::fromLatin1(c.envio)));
        EXPECT_EQ(amb.Lista(), c.lista);
    }
}

// The demo's January writes every file of both groups: allowances paid in the month, a federal
// transfer received in two parts and a state one, works and their commitments.
TEST(ArquivosOUTeOSEDemo, TheDemoMonthWritesBothGroups)
{
    AmbienteGeracao amb;
    ASSERT_TRUE(amb.Gera(QStringLiteral("01"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("OUT"), QStringLiteral("OSE")}, true));
    QStringList nomes;
    for (const QString &l : amb.Lista()) {
        nomes << l.section(QLatin1Char(':'), 0, 0);
        if (!l.startsWith(QLatin1String("SO")))
            EXPECT_GT(l.section(QLatin1Char(':'), 2).toInt(), 0) << qPrintable(l);
    }
    EXPECT_EQ(nomes, (QStringList{"DA202601.OUT", "TF202601.OUT", "OS202601.OSE", "MO202601.OSE", "SO202601.OSE"}));
    const QByteArray tf = amb.Arquivo(QStringLiteral("TF202601.OUT"));
    EXPECT_EQ(tf.count("\r\n"), 2);
    EXPECT_TRUE(tf.contains(",\"FED") && tf.contains(",\"EST")) << tf.constData();
    // The two parts of the federal transfer share a launch: one line with their sum, and the
    // item's forecast counted once per receipt.
    EXPECT_TRUE(tf.contains(",720000.00,90000.00\r\n")) << tf.constData();
}

}  // namespace
