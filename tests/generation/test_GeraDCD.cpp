// The expense-document files (.DCD) of one month of a small municipality, byte for byte, with
// their findings and cover-letter rows.
#include "AmbienteGeracao.h"

#include "GerarArquivosTeste.h"
#include "uDM_GerarArquivos_DCD.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// March 2026 of the city hall (1); the chamber (2) has a commitment of its own that no file of
// the city hall may carry. Unit 01.03.01 has no manager and no court code; organ 99 is the
// reserve the court does not receive.
const char *kMunicipio = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, ENDERE, CID, UF, PRE, MEXER, VORNE_REC)
  VALUES ('12.345.678/0001-95', 'Município de Açaí', 'Rua da Conceição, 10', 'Açaí', 'CE', 'Raimundo Nonato', 2026, '0102');
INSERT INTO TABPODER (PODER, NOME, CODTCE) VALUES ('01', 'Poder Executivo', '01');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'Finanças');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '03', 'Saúde');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '99', 'Reserva');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '02', '01', 'Secretaria de Finanças', '01.02.01', '2');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '03', '01', 'Fundo de Saúde', '01.03.01', '');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODLO, CODTCE) VALUES ('01', '99', '01', 'Reserva', '01.99.01', '9');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE, CPF_AUTORID, CPF_ORDENA, NOME_ORDENA)
  VALUES (1, 'Prefeitura Municipal de Açaí', 1, '01', 141, 1, NULL, '111.222.333-96', 'Ana Ordenadora');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER, CODMUNTCE, TIPO_TCE) VALUES (2, 'Câmara Municipal de Açaí', 2, '01', 141, 2);
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (1, '01.02.01', '123.456.789-09', 'José da Silva', '1');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (2, '01020100', '98765432100', 'Maria Tesoureira', '2');
INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, INEST, ENDER, TELEF, CEP, CEPCI, UF)
  VALUES (10, 'Papelaria Açaí Ltda', '12.345.678/0001-95', '01', '06.123.456-7', 'Rua A, 10', '8835211234', '63000-000', 'Açaí', 'CE');
INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP) VALUES (11, 'Zé', '123.456.789-09', '02');
INSERT INTO CONTRATOS (CODIGO, EMPRESA, DTASSI) VALUES ('CT 7/2025', 1, '2025-11-10');
INSERT INTO CADLIC (NUMLIC, DATAE) VALUES ('12/2025', '2025-10-01');
INSERT INTO CADOBRA (SEQUENCIAL, DATAINI) VALUES (5, '2026-02-01');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO) VALUES (10, 1, '218810');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, FONRO, CODLO, EXTRA)
  VALUES (1, 1, '01', '02', '01', '4', '122', '2', '2011', '2011', '3.3.90.00', '1234567890', '01.02.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA) VALUES (2, 1, '01', '99', '01', '01.99.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA) VALUES (3, 2, '01', '02', '01', '01.02.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA) VALUES (4, 1, '01', '03', '01', '01.03.01', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA, FICHA_EXTRA, BALCO, BALCO_TCE)
  VALUES (10, 1, '01', '02', '01', '01020100', 'S', 10, '218810', '2.1.8.8.1.0.1');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (20, 1, 'S', '218810102');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('C1', 1, '001', '1234-5', '12345-6', '111120', '02', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('C2', 1, '104', '0678', NULL, '111120', '02', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('C3', 1, '000', NULL, NULL, '111110', '02', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('C99', 1, '001', '1', '2', '111120', '99', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('CX', 1, '000', NULL, NULL, '311101', '02', '01');

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, SATUA, CONTRATO, NUMLIC, LICIT, CODOBRA, DTPAG)
  VALUES (100, 41, 1, 10, '2026-03-05', 1500, '3.3.90.30.00', 'OR', 'Compra de papel A4 para a secretaria', 8500, 'CT 7/2025', '12/2025', 'DISPENSA', 5,
          '2026-03-10');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, SATUA, LICIT)
  VALUES (101, 42, 1, 11, '2026-03-06', 200.5, '3.3.90.36.00', 'XX', NULL, 8299.5, 'INEXIGIBILIDADE');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, SATUA)
  VALUES (102, 43, 1, 10, '2026-03-07', 99.99, '3.3.90.30.00', 'GL', 'Canetas e lápis', 8199.51);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU) VALUES (103, 5, 3, 10, '2026-03-05', 70, '3.3.90.30.00', 'OR', 'Da câmara');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU) VALUES (104, 30, 1, 10, '2026-02-20', 300, '3.3.90.30.00', 'OR', 'De fevereiro');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, SATUA, PKEMPA)
  VALUES (105, 43, 1, 10, '2026-03-20', -99.99, 'GL', 'Anulação total', 8299.5, 102);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, SATUA, PKEMPA)
  VALUES (106, 42, 1, 11, '2026-03-21', -100.5, 'XX', 'Anulação parcial', 8400, 101);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU) VALUES (107, 7, 2, 10, '2026-02-10', 50, '3.3.90.30.00', 'OR', 'Reserva');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, PRALM_TIPOFOLHA)
  VALUES (108, 44, 1, 10, '2026-03-01', 1000, '3.1.90.11.00', 'ES', 'Folha de março', 'PC');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU) VALUES (109, 3, 4, 10, '2026-02-11', 80, '3.3.90.30.00', 'OR', 'Fundo');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU) VALUES (120, 900, 10, 10, '2026-03-10', 300, 'OR', 'Recolhimento INSS');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, ANO_RESTO)
  VALUES (121, 901, 10, 11, '2026-03-11', 50, 'OR', 'Restos', '2025');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU) VALUES (122, 902, 10, 10, '2026-03-12', 20, 'OR', 'Caixa com cheque');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, PKEMPA)
  VALUES (123, 900, 10, 10, '2026-03-25', -30, 'OR', 'Estorno de recolhimento a maior', 120);

INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 1, '2026-03-08', 1500);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, NUMSUBA) VALUES (101, 1, '2026-03-09', 200.5, 2);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, NUMSUBA) VALUES (101, 2, '2026-03-15', -50, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (102, 1, '2026-03-09', 99.99);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (104, 1, '2026-02-25', 300);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, PRALM_TIPOFOLHA) VALUES (108, 1, '2026-03-25', 1000, 'PC');
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (109, 1, '2026-03-18', 80);
INSERT INTO DESLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) VALUES (100, 1, 1, 'Papel A4', 'RESMA', 10, '48025610', 25.5, 255);
INSERT INTO DESLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) VALUES (100, 1, 2, 'Brinde', 'UN', 0, '1', 0, 0);
INSERT INTO DESLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) VALUES (101, 1, 1, 'Serviço de digitação', 'SERV', 1, NULL, 200.5, 200.5);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, CONTROLE, MODELO_NF, CHAVE_NOTA, NFE_AUTORIZACAO, VALOR, VLR_DESCONTO, ISS_DESTACADO)
  VALUES (100, 1, '000000012345', '2026-03-08', 'M123', 'NF-e (ICMS)', '2326 0312 3456 7800 0195 5500 1000 0123 4510 0000 1234',
          '12345678901234567890', 1500, 10, 30);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, MODELO_NF, VALOR) VALUES (100, 1, '000000000000', '2026-03-08', 'NF-e (ICMS)', 1500);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, CONTROLE, MODELO_NF, CHAVE_NOTA, NFE_AUTORIZACAO, VALOR)
  VALUES (101, 1, '77', '2026-03-09', 'Z', 'NF-e (ICMS)', '2326031234567800019555001000012345100000123', '000123', 200.5);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, CONTROLE, MODELO_NF, CHAVE_NOTA, VALOR) VALUES (102, 1, '5', '2026-03-09', NULL, 'NFS-e', '123', 99.99);

INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (100, 1, 1, '2026-03-10', 1000);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (100, 2, 1, '2026-03-12', 400);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (104, 1, 1, '2026-03-03', 300);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (106, 1, NULL, '2026-03-21', -20);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (107, 1, 1, '2026-03-15', 50);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (108, 1, 1, '2026-03-28', 1000);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100, 1, 501);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100, 2, 502);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (104, 1, 503);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (107, 1, 504);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (108, 1, 505);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (100, 20, 'C1', 15);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (100, 20, 'C1', 7.5);

INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (1, 100, 1, 41, 501, 1, 'C1', '2026-03-10', '000123', 600);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (2, 100, 1, 41, 501, 2, 'C2', '2026-03-10', '', 400);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (3, 104, 1, 30, 503, 1, 'C3', '2026-03-03', '', 300);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (4, 107, 1, 7, 504, 1, 'C99', '2026-03-15', '', 50);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (30, 120, 1, 900, 600, 1, 'C1', '2026-03-10', '', 290);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (31, 120, 1, 900, 600, 2, 'C1', '2026-03-10', 'desconto', 5);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (32, 120, 1, 900, 600, 3, 'C1', '2026-03-10', 'DESCONTO', 5);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (33, 121, 1, 901, 601, 1, 'CX', '2026-03-11', NULL, 50);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (34, 122, 1, 902, 602, 1, 'CX', '2026-03-12', '0001', 20);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (35, 123, 1, 900, 603, 1, 'C1', '2026-03-25', '', -30);

INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (7, '2026-03-05', 'C1', 'C2', '123', 100, 'Cobertura de despesas');
INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (8, '2026-03-05', 'C2', 'C1', '0000', 200, 'TRF');
INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (9, '2026-03-08', 'C1', 'C2', '123456789012345678901234567890', 300, 'Cheque longo');
INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (10, '2026-03-08', 'C3', 'C1', '', 50, 'Depósito do caixa');
INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME) VALUES (11, '2026-03-08', 'C2', 'C1', NULL, 400, 'Devolução');
INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQUE, VALOR, HISTO) VALUES (3, '2026-03-05', 'C1', 'C99', '', 1850, 'Duodécimo');
COMMIT;
)SQL";

class ArquivosDCD : public ::testing::Test {
protected:
    void SetUp() override { amb.Executa(QString::fromUtf8(kMunicipio)); }
    bool geraMarco(const QString &envio) { return amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("DCD")}, false, envio); }
    // The cover-letter rows of a file as "ORDEM:OBS:VALOR".
    QStringList oficio(const QString &codigo)
    {
        QStringList r;
        ClientDataSet &cds = amb.motor->cdsOficio;
        for (cds.First(); !cds.Eof(); cds.Next())
            if (cds.FieldByName(QStringLiteral("CODIGO")).AsString() == codigo)
                r << QStringLiteral("%1:%2:%3")
                         .arg(cds.FieldByName(QStringLiteral("ORDEM")).AsInteger())
                         .arg(cds.FieldByName(QStringLiteral("OBS")).AsString())
                         .arg(cds.FieldByName(QStringLiteral("VALOR")).AsFloat(), 0, 'f', 2);
        return r;
    }
    QStringList log(const char *codigo)
    {
        QStringList r;
        for (const QString &l : amb.Log())
            if (l.startsWith(QLatin1String(codigo)))
                r << l.section(QLatin1Char('|'), 1);
        return r;
    }

    AmbienteGeracao amb{false};
};

QByteArray espacos(int n) { return QByteArray(n, ' '); }

TEST_F(ArquivosDCD, CommitmentNotesInvoicesItemsPaymentsAndCheques)
{
    ASSERT_TRUE(geraMarco(QStringLiteral("M")));
    // The chamber's commitment, February's, and the annulments are not commitment notes; the
    // commitment of an unknown kind follows an ordinary one and still gets a blank kind.
    const QByteArray cabeca601 = "\"601\",\"141\",202600,\"02\",\"01\",";
    const QByteArray programa = ",202603,\"04\",\"122\",\"0002\",\"2\",\"011\",\"2011\",";
    const QByteArray papelaria = "\"6\",\"66666666666\",\"PAPELARIA ACAI LTDA\",\"RUA A 10\",\"8835211234\",\"63000000\",\"ACAI\",\"CE\",";
    const QByteArray fim601 = "\"O\",\"0000\",\"11122233396\",\"0\",\"\",\"\",\"6789\"";
    const QByteArray semContrato = "\"12345678909\",\"" + espacos(15) + "\",0,\"" + espacos(15) + "\",0,";
    EXPECT_EQ(amb.Arquivo(QStringLiteral("NE202603.DCD")),
              cabeca601 + "20260305,\"00000041\"" + programa +
                  "\"33903000\",\"1\",\"234567890\",\"\",\"O\",\"COMPRA DE PAPEL A4 PARA A SECRETARIA\",10000.00,1500.00,8500.00,"
                  "\"12345678909\",\"72025\",20251110,\"12/2025\",20251001,\"D\"," +
                  papelaria + "20260201,\"O\",\"0005\",\"11122233396\",\"0\",\"\",\"\",\"6789\"\r\n" + cabeca601 + "20260306,\"00000042\"" +
                  programa + "\"33903600\",\"1\",\"234567890\",\"\",\" \",\"" + espacos(510) + "\",8500.00,200.50,8299.50," + semContrato +
                  "\"I\",\"6\",\"66666666666\",\"ZE\",\"" + espacos(255) + "\",\"" + espacos(11) + "\",\"" + espacos(8) + "\",\"" + espacos(30) +
                  "\",\"  \",0," + fim601 + "\r\n" + cabeca601 + "20260307,\"00000043\"" + programa +
                  "\"33903000\",\"1\",\"234567890\",\"\",\"G\",\"CANETAS E LAPIS\",8299.50,99.99,8199.51," + semContrato + "\"N\"," + papelaria +
                  "0," + fim601 + "\r\n" + cabeca601 + "20260301,\"00000044\"" + programa +
                  "\"31901100\",\"1\",\"234567890\",\"\",\"E\",\"FOLHA DE MARCO\",1000.00,1000.00,0.00," + semContrato + "\"N\"," + papelaria + "0," +
                  fim601 + "\r\n");
    // An invoice appears once however many bank rows paid it; its 20-digit authorisation is
    // written whole; the invoice numbered with zeros and the item of quantity 0 are left out.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("NF202603.DCD")),
              linhas({"\"602\",\"141\",202600,\"02\",\"01\",20260308,\"00000041\",20260308,\"M\",000000012345,202603,\"\",\"\",\"\","
                      "\"000000012345\",20260308,061234567,\"CE\",20260308,1500.00,10.00,1500.00,30.00,1500.00,1,12345678901234567890,"
                      "23260312345678000195550010000123451000001234,\"\",\"12345678000195\"",
                      "\"602\",\"141\",202600,\"02\",\"01\",20260309,\"00000042\",20260309,\"Z\",77,202603,\"\",\"\",\"\",\"77\",20260309,,\"CE\","
                      "20260309,200.50,0.00,200.50,0.00,200.50,1,123,2326031234567800019555001000012345100000123,\"\",\"12345678909\"",
                      "\"602\",\"141\",202600,\"02\",\"01\",20260309,\"00000043\",20260309,\"V\",5,202603,\"\",\"\",\"\",\"5\",20260309,061234567,"
                      "\"CE\",20260309,99.99,0.00,99.99,0.00,99.99,2,0,0,\"\",\"12345678000195\""}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("IF202603.DCD")),
              linhas({"\"603\",\"141\",202600,\"02\",\"01\",20260305,\"00000041\",20260308,\"M\",\"000000012345\",\"0001\",\"PAPEL A4\","
                      "\"RESMA\",10.00,25.500000,255.00,\"48025610\"",
                      "\"603\",\"141\",202600,\"02\",\"01\",20260306,\"00000042\",20260309,\"Z\",\"77\",\"0001\",\"SERVICO DE DIGITACAO\","
                      "\"SERV\",1.00,200.500000,200.50,\"        \""}));
    // Still payable is the commitment's own, once per line: 1500 less the 1400 paid in March.
    // The payment of organ 99 gives no line.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("NP202603.DCD")),
              linhas({"\"604\",\"141\",202600,\"02\",\"01\",20260220,\"00000030\",\"001\",\"503\",202603,\"104\",20260303,300.00,0.00,"
                      "\"12345678909\",\"JOSE DA SILVA\"",
                      "\"604\",\"141\",202600,\"02\",\"01\",20260305,\"00000041\",\"001\",\"501\",202603,\"100\",20260310,1000.00,100.00,"
                      "\"12345678909\",\"JOSE DA SILVA\"",
                      "\"604\",\"141\",202600,\"02\",\"01\",20260305,\"00000041\",\"002\",\"502\",202603,\"100\",20260312,400.00,100.00,"
                      "\"12345678909\",\"JOSE DA SILVA\"",
                      "\"604\",\"141\",202600,\"02\",\"01\",20260301,\"00000044\",\"001\",\"505\",202603,\"108\",20260328,1000.00,0.00,"
                      "\"12345678909\",\"JOSE DA SILVA\""}));
    // The cash box (bank 000) and organ 99 give no line.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CP202603.DCD")),
              linhas({"\"605\",\"141\",202600,\"02\",\"00\",20260305,\"00000041\",\"001\",\"00000501\",\"0104\",\"000678\",\"0000000000\","
                      "\"00000000000000000002\",202603,20260310,400.00,2",
                      "\"605\",\"141\",202600,\"02\",\"01\",20260305,\"00000041\",\"001\",\"00000501\",\"0001\",\"012345\",\"0000123456\","
                      "\"00000000000000000001\",202603,20260310,600.00,2"}));
    // Two deductions of a commitment with two payments in the month: four lines. Unit
    // 01.03.01 has a blank court code, and the deductions are written all the same.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DP202603.DCD")),
              linhas({"\"609\",\"141\",202600,\"02\",\"01\",20260310,\"00000041\",\"001\",\"501\",100040000,202603,7.50,\"E\"",
                      "\"609\",\"141\",202600,\"02\",\"01\",20260310,\"00000041\",\"001\",\"501\",100040000,202603,15.00,\"E\"",
                      "\"609\",\"141\",202600,\"02\",\"01\",20260310,\"00000041\",\"002\",\"502\",100040000,202603,7.50,\"E\"",
                      "\"609\",\"141\",202600,\"02\",\"01\",20260310,\"00000041\",\"002\",\"502\",100040000,202603,15.00,\"E\""}));
    // Payroll data only on the payroll liquidation; the unit without a manager writes blanks.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("LQ202603.DCD")),
              linhas({"\"612\",\"141\",202600,\"02\",\"01\",20260305,\"00000041\",20260308,202603,\"12345678909\",\"JOSE DA SILVA\",\"001\","
                      "1500.00,0,\"\",0,0.00",
                      "\"612\",\"141\",202600,\"02\",\"01\",20260306,\"00000042\",20260309,202603,\"12345678909\",\"JOSE DA SILVA\",\"001\","
                      "200.50,0,\"\",0,0.00",
                      "\"612\",\"141\",202600,\"02\",\"01\",20260307,\"00000043\",20260309,202603,\"12345678909\",\"JOSE DA SILVA\",\"001\","
                      "99.99,0,\"\",0,0.00",
                      "\"612\",\"141\",202600,\"02\",\"01\",20260301,\"00000044\",20260325,202603,\"12345678909\",\"JOSE DA SILVA\",\"001\","
                      "1000.00,202603,\"PC\",20260325,1000.00",
                      "\"612\",\"141\",202600,\"03\",\"01\",20260211,\"00000003\",20260318,202603,\"           \","
                      "\"                                        \",\"001\",80.00,0,\"\",0,0.00"}));
    // Only the payment of a "3.1" expense whose paid liquidation has a payroll kind.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PF202603.DCD")),
              linhas({"\"613\",\"141\",202600,\"02\",\"01\",20260301,\"00000044\",\"001\",\"505\",202603,\"PC\",20260328,202603,1000.00"}));
    // A payment and both of its equal discounts in one line; the cash box without cheque
    // (its cheque text null) writes the nines, its identifier and means 9; with cheque 0001,
    // the cheque and means 1; the reversal of the month comes in with its negative value.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("XD202603.DCD")),
              linhas({"\"614\",\"141\",202600,\"02\",\"01\",002188101,\"0001\",\"012345\",\"0000123456\",\"00000000000000000030\",202603,"
                      "\"30\",20260310,290.00,10.00,2,\"PAPELARIA ACAI LTDA\",202603,290.00,290.00",
                      "\"614\",\"141\",202600,\"02\",\"01\",002188101,\"9999\",\"999999\",\"9999999999\",\"00000000000000000033\",202603,"
                      "\"33\",20260311,50.00,0.00,9,\"ZE\",202603,50.00,50.00",
                      "\"614\",\"141\",202600,\"02\",\"01\",002188101,\"9999\",\"999999\",\"9999999999\",\"00000000000000000019\",202603,"
                      "\"34\",20260312,20.00,0.00,1,\"PAPELARIA ACAI LTDA\",202603,20.00,20.00",
                      "\"614\",\"141\",202600,\"02\",\"01\",002188101,\"0001\",\"012345\",\"0000123456\",\"00000000000000000035\",202603,"
                      "\"35\",20260325,-30.00,0.00,2,\"PAPELARIA ACAI LTDA\",202603,-30.00,-30.00"}));

    const QString menor = QStringLiteral("CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).");
    const QString id42 = QStringLiteral("EMPENHO: 42 - ENTID.: 1");
    EXPECT_EQ(log("601"), (QStringList{
                              "19|" + id42 + "|O TIPO DO EMPENHO NÃO É ORDINÁRIO, GLOBAL NEM ESTIMATIVO.",
                              "30|" + id42 + "|ENDEREÇO DO FORNECEDOR NÃO INFORMADO. NOME FORN.:Zé",
                              "33|" + id42 + "|CEP DO FORNECEDOR NÃO INFORMADO. NOME FORN.:Zé",
                              "34|" + id42 + "|UF DO FORNECEDOR NÃO INFORMADO. NOME FORN.:Zé",
                              "17|" + id42 + "|HISTÓRICO DO EMPENHO NÃO INFORMADO.",
                              "17|HISTORICO DA NOTA DE EMPENHO - " + id42 + "|" + menor,
                              "29|NOME OU RAZÃO SOCIAL DO CREDOR - " + id42 + "|" + menor,
                              "30|ENDEREÇO COMPLETO DO CREDOR - " + id42 + "|" + menor,
                          }));
    EXPECT_EQ(log("602"), (QStringList{
                              "9|EMPENHO: 42 - ENTIDADE: 1|O TIPO DA NF ESTA INCORRETA.",
                              "27|EMPENHO: 42 - ENTIDADE: 1|O NUMERO DA CHAVE DE ACESSO DA NFE ESTA INCORRETA. ESTE CAMPO DEVE CONTER 44 DIGITOS.",
                          }));
    EXPECT_EQ(log("605"), (QStringList{
                              "6|CÓDIGO DA UNIDADE ORÇAMENTÁRIA|O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO",
                              "12|EMPENHO: 41 - ENTIDADE: 1|O NUMERO DA CONTA CORRENTE NÃO INFORMADO",
                          }));
    EXPECT_EQ(log("612"), QStringList{"10|VAZIO|GESTOR NÃO CADASTRADO PARA A UNIDADE 01.03.01"});
    EXPECT_EQ(log("614"), QStringList{"17|NOME DO CREDOR|" + menor});
    EXPECT_EQ(amb.Log().size(), 14);
    // The send-type E files are refused by the gate of a monthly sending.
    EXPECT_EQ(amb.Lista(), (QStringList{"NE202603.DCD:0:4", "NF202603.DCD:0:3", "IF202603.DCD:1:2", "NP202603.DCD:1:4", "CP202603.DCD:0:2",
                                        "DP202603.DCD:1:4", "LQ202603.DCD:0:5", "PF202603.DCD:1:1", "XD202603.DCD:0:4"}));

    struct Oficio {
        const char *codigo;
        QStringList linhas;
    };
    const Oficio oficios[] = {
        {"601", {"1::2800.49"}}, {"602", {"1::1800.49"}}, {"603", {"1::0.00"}},
        {"604", {"1::0.00"}},    {"605", {"1::0.00"}},    {"609", {"1::0.00"}},
        {"612", {"2:Total:2880.49", "3:Folha:1000.00"}},  {"613", {"1::0.00"}},
        {"614", {"1::330.00"}},
    };
    for (const Oficio &o : oficios)
        EXPECT_EQ(oficio(QLatin1String(o.codigo)), o.linhas) << o.codigo;

    // The payroll totals kept for the payroll file, by kind.
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612, 1000.0);
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612_PC, 1000.0);
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612_AN, 0.0);
    EXPECT_TRUE(amb.motor->LayoutsEscritos.contains(QStringLiteral("612")));
}

TEST_F(ArquivosDCD, AnnulmentsReversalsAndTransfers)
{
    ASSERT_TRUE(geraMarco(QStringLiteral("E")));
    // The total annulment cancels its commitment exactly; the partial one does not.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AE202603.DCD")),
              linhas({"\"606\",\"141\",202600,\"02\",\"01\",20260306,\"00000042\",\"00000042\",202603,20260321,\"P\",\"ANULACAO PARCIAL\","
                      "8299.50,-100.50,8400.00",
                      "\"606\",\"141\",202600,\"02\",\"01\",20260307,\"00000043\",\"00000043\",202603,20260320,\"T\",\"ANULACAO TOTAL\","
                      "8199.51,-99.99,8299.50"}));
    // Three movements on the 5th and two on the 8th: 1, 2, 3, 1, 2. Cheque 123 with its check
    // digit and means 1; cheque "0000" is no cheque; a cheque of thirty digits is one; the cash
    // box's deposit is not written.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("EF202603.DCD")),
              linhas({"\"607\",\"141\",20260305,1,\"T\",\"0001\",\"012345\",\"0000123456\",\"00000000000000000003\",\"0001\",\"000001\","
                      "\"0000000002\",1850.00,\"DUODECIMO\",2,202603",
                      "\"607\",\"141\",20260305,2,\"T\",\"0001\",\"012345\",\"0000123456\",\"00000000000000001236\",\"0104\",\"000678\","
                      "\"0000000000\",100.00,\"COBERTURA DE DESPESAS\",1,202603",
                      "\"607\",\"141\",20260305,3,\"T\",\"0104\",\"000678\",\"0000000000\",\"00000000000000000008\",\"0001\",\"012345\","
                      "\"0000123456\",200.00,\"TRF\",2,202603",
                      "\"607\",\"141\",20260308,1,\"T\",\"0001\",\"012345\",\"0000123456\",\"12345678901234567890\",\"0104\",\"000678\","
                      "\"0000000000\",300.00,\"CHEQUE LONGO\",1,202603",
                      "\"607\",\"141\",20260308,2,\"T\",\"0104\",\"000678\",\"0000000000\",\"00000000000000000011\",\"0001\",\"012345\","
                      "\"0000123456\",400.00,\"DEVOLUCAO\",2,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("EL202603.DCD")),
              linhas({"\"610\",\"141\",202600,\"02\",\"01\",20260306,\"00000042\",20260309,20260315,202603,\"JOSE DA SILVA\","
                      "\"ESTORNO DE LIQUIDACAO\""}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("EG202603.DCD")),
              linhas({"\"611\",\"141\",202600,\"02\",\"01\",20260321,\"00000042\",\"001\",\"106\",20260321,202603,\"JOSE DA SILVA\","
                      "\"ESTORNO DO PAGAMENTO\""}));
    // The account code keeps its points, cut to nine characters.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("XE202603.DCD")),
              linhas({"\"615\",\"141\",202600,\"02\",\"01\",2.1.8.8.1,\"0001\",\"012345\",\"0000123456\",\"00000000000000000035\",20260325,"
                      "202603,\"MARIA TESOUREIRA\",\"ESTORNO DE RECOLHIMENTO A MAIOR\""}));
    EXPECT_EQ(amb.Log(), QStringList{"607 - ESTORNOS E TRANSFERÊNCIAS FINANCEIRAS|14|DESCRIÇÃO DO MOTIVO P/ O ESTORNO OU TRANSFERENCIA "
                                     "FINANCEIRA|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER)."});
    EXPECT_EQ(amb.Lista(),
              (QStringList{"AE202603.DCD:1:2", "EF202603.DCD:0:5", "EL202603.DCD:1:1", "EG202603.DCD:1:1", "XE202603.DCD:1:1"}));
    // 612 was not written in this run: the payroll file has no totals of it to compare with.
    EXPECT_FALSE(amb.motor->LayoutsEscritos.contains(QStringLiteral("612")));
}

TEST_F(ArquivosDCD, FilesWhoseRecordsAreAllSkippedEndAsEmptyOnes)
{
    // Only the payment and the bank movement of organ 99 are left.
    amb.Executa(QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ID <> 4; DELETE FROM DESCSUB;"
                               "DELETE FROM SUBORD WHERE PKEMP <> 107; DELETE FROM DESSUB WHERE PKEMP <> 107;"));
    ASSERT_TRUE(geraMarco(QStringLiteral("M")));
    // 604: deleted, state 3, no cover row. 605: a required file, kept empty with its finding.
    EXPECT_FALSE(amb.Existe(QStringLiteral("NP202603.DCD")));
    EXPECT_TRUE(amb.Existe(QStringLiteral("CP202603.DCD")));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CP202603.DCD")), QByteArray());
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("NP202603.DCD:3:0")));
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("CP202603.DCD:0:1")));
    EXPECT_EQ(oficio(QStringLiteral("604")), QStringList());
    EXPECT_EQ(oficio(QStringLiteral("605")), QStringList());
    EXPECT_EQ(log("605"), QStringList{"6|TABELA 605 - CHEQUES DAS NOTAS DE PAGAMENTOS|ESTA TABELA PRECISA SER PREENCHIDA"});

    // With no bank movement at all, the same.
    amb.Executa(QStringLiteral("DELETE FROM RATEIO_PAGAMENTO;"));
    ASSERT_TRUE(geraMarco(QStringLiteral("M")));
    EXPECT_TRUE(amb.Lista().contains(QStringLiteral("CP202603.DCD:0:1")));
    EXPECT_EQ(log("605"), QStringList{"6|TABELA 605 - CHEQUES DAS NOTAS DE PAGAMENTOS|ESTA TABELA PRECISA SER PREENCHIDA"});
}

// A commitment of the month's last day, liquidated, invoiced, paid and deducted that same day,
// is in the file of each of its documents; its twin of the next month's first day is in none.
TEST_F(ArquivosDCD, TheMonthsLastDayIsInEveryFileAndTheNextDayIsNot)
{
    amb.Executa(QStringLiteral(R"SQL(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, DTPAG)
  VALUES (130, 45, 1, 10, '2026-03-31', 10, '3.3.90.30.00', 'OR', 'Clipes do último dia', '2026-03-31');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC, TPEM, PRODU, DTPAG)
  VALUES (131, 46, 1, 10, '2026-04-01', 10, '3.3.90.30.00', 'OR', 'Clipes de abril', '2026-04-01');
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (130, 1, '2026-03-31', 10);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (131, 1, '2026-04-01', 10);
INSERT INTO DESLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) VALUES (130, 1, 1, 'Clipes', 'CX', 1, '1', 10, 10);
INSERT INTO DESLIQ_ITEM (PKEMP, NUMLIQ, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) VALUES (131, 1, 1, 'Clipes', 'CX', 1, '1', 10, 10);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, MODELO_NF, VALOR) VALUES (130, 1, '999', '2026-03-31', 'NFS-e', 10);
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, MODELO_NF, VALOR) VALUES (131, 1, '998', '2026-04-01', 'NFS-e', 10);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (130, 1, 1, '2026-03-31', 10);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (131, 1, 1, '2026-04-01', 10);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (130, 1, 506);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (131, 1, 507);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (130, 20, 'C1', 1);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (131, 20, 'C1', 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (40, 130, 1, 45, 506, 1, 'C1', '2026-03-31', '', 10);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, NEMPG, ORDPG, ORDPGSEQ, CONTA, DTLAN, CHEQN, VALOR) VALUES (41, 131, 1, 46, 507, 1, 'C1', '2026-04-01', '', 10);
COMMIT;
)SQL"));
    ASSERT_TRUE(geraMarco(QStringLiteral("M")));
    auto linhasDoEmpenho = [&](const char *arquivo, const QByteArray &empenho) {
        int n = 0;
        for (const QByteArray &l : amb.Arquivo(QString::fromLatin1(arquivo)).split('\n'))
            n += l.contains(",\"" + empenho + "\",") ? 1 : 0;
        return n;
    };
    for (const char *arquivo : {"NE202603.DCD", "NF202603.DCD", "IF202603.DCD", "NP202603.DCD", "CP202603.DCD", "DP202603.DCD",
                                "LQ202603.DCD"}) {
        SCOPED_TRACE(arquivo);
        EXPECT_EQ(linhasDoEmpenho(arquivo, "00000045"), 1);
        EXPECT_EQ(linhasDoEmpenho(arquivo, "00000046"), 0);
    }
}

// A commitment carried over from last year keeps its number, which one of this year may have
// too; one payment order pays both. Their deductions, of one value and court account, tie on
// every column they are ordered by but the commitment's date: the deduction's account gives
// them one order. The deduction it puts first comes last by every other measure (its rows
// stored last, its keys, its revenue item and its date the greater), so no order the engine
// happens to read or sort them in gives it first.
TEST_F(ArquivosDCD, DeductionsThatTieOnTheirDocumentComeInOneOrder)
{
    amb.Executa(QStringLiteral(R"SQL(
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (19, 1, 'S', '218810102');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (22, 1, 'S', '218810102');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('C0', 1, '001', '9', '9', '111120', '02', '01');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, ANO_RESTO, DTPAG)
  VALUES (150, 48, 1, 10, '2025-11-03', 100, 'OR', 'De 2025', '2025', '2026-03-16');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PRODU, DTPAG) VALUES (151, 48, 1, 10, '2026-03-02', 100, 'OR', 'De 2026', '2026-03-17');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (150, 1, 1, '2026-03-18', 100);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) VALUES (151, 1, 1, '2026-03-18', 100);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (150, 1, 510);
INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (151, 1, 510);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (150, 19, 'C1', 5);
INSERT INTO DESCSUB (PKEMP, FICHA, CONTA, VALOR) VALUES (151, 22, 'C0', 5);
COMMIT;
)SQL"));
    ASSERT_TRUE(geraMarco(QStringLiteral("M")));
    QList<QByteArray> doEmpenho;
    for (const QByteArray &l : amb.Arquivo(QStringLiteral("DP202603.DCD")).split('\n'))
        if (l.contains(",\"00000048\","))
            doEmpenho << l;
    EXPECT_EQ(doEmpenho, (QList<QByteArray>{"\"609\",\"141\",202600,\"02\",\"01\",20260317,\"00000048\",\"001\",\"510\",100040000,202603,5.00,\"E\"\r",
                                            "\"609\",\"141\",202600,\"02\",\"01\",20260316,\"00000048\",\"001\",\"510\",100040000,202603,5.00,\"E\"\r"}));
}

TEST_F(ArquivosDCD, PayrollTotalsAreLeftAsTheyWereWhenTheLiquidationsAreNotWritten)
{
    MotorTeste m(*amb.motor);
    m.Prepara(amb.saida.path() + QLatin1Char('/'), QStringLiteral("202603"));
    amb.motor->_ComboResponsavel = QStringLiteral("PR - Prefeitura");
    amb.motor->ValorCampo17Arq612 = 7;
    amb.motor->ValorCampo17Arq612_PC = 7;
    // Refused by its gate (a run of send type E): the totals are not its to touch.
    amb.motor->_ComboTipoEnvio = QStringLiteral("E - Motivos Especificos");
    m.GeraArquivo612();
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612, 7.0);
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612_PC, 7.0);
    // Let through with nothing to write: every total starts again at 0.
    amb.motor->_ComboTipoEnvio = QStringLiteral("M - Mensal");
    amb.motor->SDtIni = QStringLiteral("'2026-05-01'");
    amb.motor->SDtFim = QStringLiteral("'2026-05-31'");
    amb.motor->FILTRO_EMPRESAS = QStringLiteral("1");
    amb.motor->ValorCampo17Arq612_AN = 3;
    m.GeraArquivo612();
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612, 0.0);
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612_PC, 0.0);
    EXPECT_DOUBLE_EQ(amb.motor->ValorCampo17Arq612_AN, 0.0);
}

TEST(ValoresDCD, AmountsAreComparedAsCurrency)
{
    struct Caso {
        double a, b;
        bool iguais;
    };
    const Caso casos[] = {
        {1500.0, 1500.0, true},
        {0.1 + 0.2, 0.3, true},          // the noise of a floating-point sum
        {100.0, 99.999, false},          // a fraction of a cent apart
        {100.0, 100.0001, false},
        {-30.0, -30.0, true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(dcd::MesmoValor(c.a, c.b), c.iguais) << c.a << " " << c.b;
    // The cover totals add whole cents: an amount whose double lies just under its cents
    // (0.29 is 28.9999... cents) counts in full, else every such line takes a cent off.
    EXPECT_EQ(dcd::Centavos(0.29), 29);
    EXPECT_EQ(dcd::Centavos(-1.15), -115);
}

TEST(ValoresDCD, AuthorisationsAndChequesAsDocuments)
{
    const std::pair<const char *, const char *> autorizacoes[] = {
        {"", "0"}, {"000", "0"}, {"000123", "123"}, {"2147483648", "2147483648"}, {"123.456.789.012.345.678.901", "123456789012345678901"}};
    for (const auto &[texto, esperado] : autorizacoes)
        EXPECT_EQ(dcd::AutorizacaoNFe(QString::fromLatin1(texto)), QLatin1String(esperado)) << texto;
    EXPECT_EQ(dcd::DocumentoCheque(QStringLiteral("123")), QStringLiteral("00000000000000001236"));
    for (const char *t : {"", " ", "12a", "-1"})
        EXPECT_FALSE(dcd::SoAlgarismos(QLatin1String(t))) << t;
    EXPECT_TRUE(dcd::SoAlgarismos(QStringLiteral("0000")));
}

}  // namespace
