// The revenue-receipt files (.DCR) of a small municipality, byte for byte, with their findings;
// the means and documents of a receipt as one table for 401 and 403; the check of 401's total
// against the revenue balance 301 of the same run.
#include "AmbienteGeracao.h"
#include "DocumentoReceita.h"
#include "GerarArquivosTeste.h"
#include "MunicipioTeste.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// March 2026: receipts in cash, by cheque and by transfer, with a CNPJ, a CPF, a short number
// and no contributor; an annulment; a receipt on an account no longer registered, one of April
// and one of the chamber; withholdings received from a commitment's creditor, a deposit by
// nobody named, an item of ledger 3237 and the annulments of extra-budget receipts.
const char *kReceitas = R"SQL(
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Papelaria Açaí Ltda', '12.345.678/0001-90');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'José Sá', '123.456.789-09');
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, '  ', NULL);
INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (4, 'Fulano', '123');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('CX', 1, '000', NULL, NULL, '311110', '02', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('BB', 1, '001', ' 1234 ', '12345-6', '111120', '02', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('FS', 3, '104', '0678', '998877', '111120', '04', '01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO, ORGAOCC, UNIDADECC) VALUES ('CM', 2, '104', '0678', '111', '111120', '01', '01');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (30, 1, '218810', '218810102', 'INSS');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (31, 1, '323710', NULL, 'Duodécimo');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (20, 1, '218899', NULL, 'Outra conta');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO)
  VALUES (10, 1, '1.112.500.100', 'IPTU', 'N', '02', '01', '001', '1001000000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO)
  VALUES (11, 3, '1713500100', 'SUS', 'N', '04', '01', '005', '1005000000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO)
  VALUES (12, 2, '1321001100', 'Rendimentos', 'N', '01', '01', '001', '1001000000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, FICHA_EXTRA, BALCO_TCE, BALCO, ORGAOREC, UNIDADEREC)
  VALUES (20, 1, '9000000020', 'INSS', 'S', 30, '218810102', '218810', '02', '01');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, FICHA_EXTRA, BALCO_TCE, BALCO, ORGAOREC, UNIDADEREC)
  VALUES (21, 1, '9000000021', 'Duodécimo', 'S', 31, NULL, '323710', '02', '01');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (50, 500, 1, 1, '2026-03-01', 1000);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'CX', 1001, '2026-03-05', '2026-03-05', 'Arrecadação de IPTU', NULL, NULL, NULL, 100);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'CX', 1002, '2026-03-06', '2026-03-06', 'Arrecadação com cheque', '123', 2, NULL, 50);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'BB', 1003, '2026-03-07', '2026-03-07', 'Arrecadação transferência', '12A', 1, NULL, 75.57);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'BB', 1004, '2026-03-08', '2026-03-08', 'IPTU', '000', 4, NULL, 20);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (11, 'FS', 1005, '2026-03-10', '2026-03-10', 'Repasse SUS', NULL, 3, NULL, 8000);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'BB', 1006, '2026-03-31', '2026-03-31', 'Anulação de receita em duplicidade', NULL, NULL, NULL, -30);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'XX', 1007, '2026-03-21', '2026-03-21', 'Conta encerrada', NULL, NULL, NULL, 999);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (10, 'BB', 1008, '2026-04-01', '2026-04-01', 'Abril', NULL, NULL, NULL, 5);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (12, 'CM', 1009, '2026-03-05', '2026-03-05', 'Rendimentos', NULL, NULL, NULL, 7);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (20, 'BB', 2001, '2026-03-12', '2026-03-12', 'Retenção de INSS', NULL, NULL, 50, 15);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (20, 'CX', 2002, '2026-03-13', '2026-03-13', 'ISS', NULL, NULL, NULL, 4.55);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (20, 'BB', 2003, '2026-03-31', '2026-03-31', 'Depósito caução', NULL, 4, NULL, 9);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (21, 'BB', 2004, '2026-03-15', '2026-03-15', 'Duodécimo', NULL, NULL, NULL, 50);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (21, 'BB', 2005, '2026-03-16', '2026-03-16', 'Anulação de retenção', NULL, NULL, NULL, -20);
INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) VALUES (20, 'BB', 2006, '2026-03-31', '2026-03-31', 'Anulação de retenção', NULL, NULL, NULL, -10);
COMMIT;
)SQL";

class ArquivosDCR : public ::testing::Test {
protected:
    void SetUp() override
    {
        amb.Executa(QString::fromUtf8(kMunicipioTeste));
        amb.Executa(QString::fromUtf8(kReceitas));
    }

    AmbienteGeracao amb{false};
};

TEST_F(ArquivosDCR, EveryFileOfAMonthWithItsFindings)
{
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("DCR")}, true));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("TR202603.DCR")),
              LinhasArquivo({
                  "\"401\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1001\",20260305,202601,100.00,"
                  "\"ARRECADACAO DE IPTU\",\"7\",\"LANCMENTO 1001\",\"DIVERSOS CONTRIBUINTES\",\"9999\",\"      \",\"0000000000\","
                  "\"00000000000000001001\",20260305,9,\"0000\"",
                  "\"401\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1002\",20260306,202601,50.00,"
                  "\"ARRECADACAO COM CHEQUE\",\"2\",\"12345678909\",\"JOSE SA\",\"9999\",\"      \",\"0000000000\","
                  "\"00000000000000001236\",20260306,1,\"0000\"",
                  "\"401\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1003\",20260307,202601,75.57,"
                  "\"ARRECADACAO TRANSFERENCIA\",\"1\",\"12345678000190\",\"PAPELARIA ACAI LTDA\",\"0001\",\"1234\",\"0000123456\","
                  "\"00000000000000001003\",20260307,2,\"0000\"",
                  "\"401\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1004\",20260308,202601,20.00,"
                  "\"IPTU\",\"7\",\"123\",\"FULANO\",\"0001\",\"1234\",\"0000123456\",\"00000000000000001004\",20260308,2,\"0000\"",
                  "\"401\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1006\",20260331,202601,-30.00,"
                  "\"ANULACAO DE RECEITA EM DUPLICIDADE\",\"7\",\"LANCMENTO 1006\",\"DIVERSOS CONTRIBUINTES\",\"0001\",\"1234\","
                  "\"0000123456\",\"00000000000000001006\",20260331,2,\"0000\"",
                  "\"401\",\"141\",202600,\"04\",\"01\",\"1713500100000\",\"1\",\"005000000\",\"1005\",20260310,202601,8000.00,"
                  "\"REPASSE SUS\",\"7\",\"LANCMENTO 1005\",\"DIVERSOS CONTRIBUINTES\",\"0104\",\"0678\",\"0000998877\","
                  "\"00000000000000001005\",20260310,2,\"0000\"",
              }));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AT202603.DCR")),
              LinhasArquivo({"\"402\",\"141\",202600,\"02\",\"01\",\"1112500100000\",\"1\",\"001000000\",\"1006\",20260331,20260331,202601,"
                             "\"T\",30.00,\"ANULACAO DE RECEITA EM DUPLICIDADE\""}));
    // A withholding names its commitment's creditor; the item of ledger 3237 is left out.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("TX202603.DCR")),
              LinhasArquivo({
                  "\"403\",\"141\",202600,\"02\",\"01\",100040000,\"2001\",20260312,202601,15.00,\"RETENCAO DE INSS\",\"1\","
                  "\"12345678000190\",\"PAPELARIA ACAI LTDA\",\"0001\",\"1234\",\"0000123456\",\"2001\",20260312,2",
                  "\"403\",\"141\",202600,\"02\",\"01\",100040000,\"2002\",20260313,202601,4.55,\"ISS\",\"7\",\"LANCAMENTO 2002\","
                  "\"DIVERSOS CONTRIBUINTES\",\"9999\",\"      \",\"0000000000\",\"2002\",20260313,9",
                  "\"403\",\"141\",202600,\"02\",\"01\",100040000,\"2003\",20260331,202601,9.00,\"DEPOSITO CAUCAO\",\"6\",\"123\","
                  "\"FULANO\",\"0001\",\"1234\",\"0000123456\",\"2003\",20260331,2",
              }));
    // The court code quoted and unpadded here; an item without one writes nine spaces. Each
    // annulment once, by its item's own extra-budget account (not the account that happens to
    // bear the item's number).
    EXPECT_EQ(amb.Arquivo(QStringLiteral("AX202603.DCR")),
              LinhasArquivo({"\"404\",\"141\",202600,\"02\",\"01\",\"         \",\"2005\",20260316,20260316,202601,\"T\",20.00,"
                             "\"ANULACAO DE RETENCAO\"",
                             "\"404\",\"141\",202600,\"02\",\"01\",\"100040000\",\"2006\",20260331,20260331,202601,\"T\",10.00,"
                             "\"ANULACAO DE RETENCAO\""}));

    QStringList log;
    for (const QString &l : amb.Log())
        log << l.left(3) + l.mid(l.indexOf(QLatin1Char('|')));
    const QString minimo = QStringLiteral("CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).");
    // No revenue balance in this run: no total check.
    EXPECT_EQ(log, (QStringList{"401|11|HISTORICO DA RECEITA ORÇAMENTÁRIA|" + minimo, "403|11|HISTORICO DA RECEITA EXTRA-ORÇAMENTÁRIA|" + minimo}));
    EXPECT_EQ(amb.Lista(), (QStringList{"TR202603.DCR:0:6", "AT202603.DCR:1:1", "TX202603.DCR:0:3", "AX202603.DCR:1:2"}));
    ClientDataSet &oficio = amb.motor->cdsOficio;
    QStringList valores;
    for (oficio.First(); !oficio.Eof(); oficio.Next())
        valores << oficio.FieldByName(QStringLiteral("CODIGO")).AsString() + QLatin1Char('=') +
                       QString::number(oficio.FieldByName(QStringLiteral("VALOR")).AsFloat());
    EXPECT_EQ(valores, (QStringList{"401=8215.57", "402=0", "403=0", "404=0"}));
}

// 401's total against field 12 of 301, with the engine's fields as a run leaves them after 301.
TEST_F(ArquivosDCR, TotalCheckAgainstTheRevenueBalanceOfTheSameRun)
{
    struct Caso {
        bool escrito301;
        double total301;
        const char *corrigir;  // empty: no finding
    };
    const Caso casos[] = {
        {true, 8315.57, "VALOR REG. 401: \"8.215,57\" - VALOR REG. 301: \"8.315,57\" = Diferença: \"100,00\""},
        {true, 0, "VALOR REG. 401: \"8.215,57\" - VALOR REG. 301: \"0,00\" = Diferença: \"-8.215,57\""},
        {true, 8215.57, ""},
        {true, 8215.574, ""},  // the same in cents
        {false, 8315.57, ""},  // 301 not written in this run: nothing to compare with
    };
    // Decimal comma and thousands point whatever the machine's locale.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TDM_GerarArquivos &e = *amb.motor;
    MotorTeste m(e);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total301);
        e._MesChange(QStringLiteral("03 - Março"));
        e.FILTRO_EMPRESAS = QStringLiteral("1,3");
        e.DataREF = QStringLiteral("202601");
        e._CodMunicipio = QStringLiteral("141");
        e._ComboResponsavel = QStringLiteral("PR - Prefeitura");
        e._ComboTipoEnvio = QStringLiteral("M - Mensal");
        e._VerificaSeFaz = [](const QString &, const QString &) { return true; };
        QDir().mkpath(amb.saida.path() + QStringLiteral("/PAAAA"));
        m.Prepara(amb.saida.path() + QStringLiteral("/PAAAA/"), QStringLiteral("202603"));
        e.LayoutsEscritos.clear();
        if (c.escrito301)
            e.LayoutsEscritos.insert(QStringLiteral("301"));
        e.ValorCampo12Arq301 = c.total301;
        m.GeraArquivo401();
        QStringList achados;
        for (e.CdsLOG.First(); !e.CdsLOG.Eof(); e.CdsLOG.Next())
            if (e.CdsLOG.FieldByName(QStringLiteral("SEQ")).AsInteger() == 10) {
                achados << e.CdsLOG.FieldByName(QStringLiteral("CORRIGIR")).AsString();
                EXPECT_EQ(e.CdsLOG.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("VALOR DA RECEITA"));
                EXPECT_EQ(e.CdsLOG.FieldByName(QStringLiteral("ERRO")).AsString(),
                          QStringLiteral("SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 12 DO REGISTRO 301."));
                EXPECT_EQ(e.CdsLOG.FieldByName(QStringLiteral("SOLUCAO")).AsString(), QStringLiteral(" ---- "));
                EXPECT_EQ(e.CdsLOG.FieldByName(QStringLiteral("LINHA")).AsString(), QString());  // about the total, not a line
            }
        EXPECT_EQ(achados, *c.corrigir ? QStringList{QString::fromUtf8(c.corrigir)} : QStringList());
        // The file is written whole either way.
        EXPECT_EQ(amb.Arquivo(QStringLiteral("TR202603.DCR")).count("\r\n"), 6);
    }
    QLocale::setDefault(antes);
}

TEST(DocumentoReceita, MeansAndDocumentsOfTheBudgetAndExtraBudgetReceipts)
{
    struct Caso {
        bool orcamentaria;
        const char *balco, *banco, *cheque, *insmf, *nome;
        const char *meio, *bancoEsperado, *documento, *tipo, *cpfCnpj, *nomeEsperado;
    };
    const Caso casos[] = {
        // cash without a cheque: bank 9999, means 9, the entry as document
        {true, "311110", "000", "", "", "", "9", "9999", "00000000000000000015", "7", "LANCMENTO 15", "DIVERSOS CONTRIBUINTES"},
        {false, "311110", "000", "", "", "", "9", "9999", "15", "7", "LANCAMENTO 15", "DIVERSOS CONTRIBUINTES"},
        // cheque 123: means 1 and its check digit 6, even from the cash box
        {true, "311110", "000", "123", "123.456.789-09", "José", "1", "9999", "00000000000000001236", "2", "12345678909", "José"},
        {false, "111120", "001", "98765", "123", "Fulano", "1", "001", "987654", "6", "123", "Fulano"},
        {true, "111120", "001", "0012", "", "", "1", "001", "00000000000000000124", "7", "LANCMENTO 15", "DIVERSOS CONTRIBUINTES"},
        // a cheque with a letter, or of zeros, is not one
        {true, "111120", "001", "12A", "12.345.678/0001-90", " Empresa ", "2", "001", "00000000000000000015", "1", "12345678000190", "Empresa"},
        {false, "111120", "001", "000", "12.345.678/0001-90", "Empresa", "2", "001", "15", "1", "12345678000190", "Empresa"},
        // a document of another length: 7, or in 403 6 when the contributor has a name
        {true, "111120", "001", "", "123", "Fulano", "2", "001", "00000000000000000015", "7", "123", "Fulano"},
        {false, "111120", "001", "", "123", "", "2", "001", "15", "7", "123", "DIVERSOS CONTRIBUINTES"},
        {false, "111120", "001", "", "", "Fulano", "2", "001", "15", "6", "LANCAMENTO 15", "Fulano"},
        {false, "111120", "001", "", "12345678909", "   ", "2", "001", "15", "2", "12345678909", "DIVERSOS CONTRIBUINTES"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.orcamentaria ? "401 " : "403 ") + c.cheque + " " + c.insmf);
        const DocumentoReceita d = DocumentoDaReceita(c.orcamentaria, QLatin1String(c.balco), QLatin1String(c.banco), QLatin1String(c.cheque),
                                                      QStringLiteral("15"), QLatin1String(c.insmf), QString::fromUtf8(c.nome));
        EXPECT_EQ(d.meio, QLatin1String(c.meio));
        EXPECT_EQ(d.banco, QLatin1String(c.bancoEsperado));
        EXPECT_EQ(d.documento, QLatin1String(c.documento));
        EXPECT_EQ(d.tipo, QLatin1String(c.tipo));
        EXPECT_EQ(d.cpfCnpj, QLatin1String(c.cpfCnpj));
        EXPECT_EQ(d.nome, QString::fromUtf8(c.nomeEsperado));
    }
}

}  // namespace
