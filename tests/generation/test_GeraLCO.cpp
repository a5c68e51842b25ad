// The procurement files (.LCO) of a small municipality, byte for byte, with their findings; the
// court's code lists as data; the publications' two-digit numbering past 99; the municipality
// bound as a number in 507.
#include "AmbienteGeracao.h"
#include "CodigosLicitacao.h"
#include "MunicipioTeste.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// March 2026: a process homologated on the last day with a commission of two, one whose modality, criterion and vehicle are
// off the court's lists, one not adjudicated yet, one of April and one without a commission;
// bidders, won items, two contracts (one paid by two commitments) and one of the chamber.
const char *kLicitacoes = R"SQL(
INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, ENDER, TELEF, CEP, CEPCI, UF, TIPO_EMPRESA)
  VALUES (1, 'Papelaria Açaí Ltda', '12.345.678/0001-90', '01', 'Rua A, 10', '8835661234', '63000000', 'Açaí', 'CE', '1');
INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, ENDER, TELEF, CEP, CEPCI, UF, TIPO_EMPRESA)
  VALUES (2, 'José Sá', '123.456.789-09', '02', NULL, '88912345678', '63000000', 'Açaí', 'CE', '2');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (1, '030110', '111.222.333-96', 'Heloísa Brandão', '3');
INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (2, '01.02.01', '22233344405', 'Carlos Lima', '1');
INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (1, '2026-01-02', '010/2026', 'P', '2026-01-02', '2026-12-31');
INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (2, '2026-02-01', '011/2026', 'E', '2026-02-01', '2026-06-30');
INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO, TELEFONE, CARGO) VALUES (1, '333.444.555-66', 'Ana Presidente', 'Rua B, 5', '88999', 'Vice-presidente');
INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO, TELEFONE, CARGO) VALUES (1, '44455566677', 'Bruno Suplente', 'Rua C, 7', '88998', 'Membro suplente');
INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO, TELEFONE, CARGO) VALUES (2, '55566677788', 'Caio Secretário', 'S/N', '8', 'Secretário');
INSERT INTO CADLIC (NUMLIC, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTPUB, TIPOPUBL, NOMPUBL, DTENV, DTADJ, DTHOM)
  VALUES ('001/2026', 'CCO2', 'Menor Preco Global', 'Aquisição de papel', 1500.5, '2026-03-02', '09:30', '2026-02-27',
          'Diário Oficial do Estado', 'DOE', '2026-03-25', '2026-03-19', '2026-03-31');
INSERT INTO CADLIC (NUMLIC, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTPUB, TIPOPUBL, NOMPUBL, DTENV, DTADJ, DTHOM)
  VALUES ('002/2026', 'DISP', 'Sorteio', 'Obra X', 0, '2026-02-10', NULL, NULL, 'Mural', 'Mural da Prefeitura', NULL, '2026-03-01', '2026-03-05');
INSERT INTO CADLIC (NUMLIC, MODLIC, DATAE, DTHOM) VALUES ('003/2026', 'TOM3', '2026-03-04', '2026-03-06');
INSERT INTO CADLIC (NUMLIC, MODLIC, DATAE, DTADJ, DTHOM) VALUES ('004/2026', 'TOM3', '2026-03-04', '2026-04-01', '2026-04-02');
INSERT INTO CADLIC (NUMLIC, MODLIC, DATAE, TIPOPUBL, NOMPUBL, DTPUB, DTADJ, DTHOM)
  VALUES ('005/2026', 'PP01', '2026-03-03', 'Outros', 'Jornal Local', '2026-03-01', '2026-03-10', '2026-03-12');
INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES ('001/2026', 1);
INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES ('002/2026', 2);
INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('001/2026', 1, 'Papelaria Açaí');
INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('001/2026', 2, 'José Sá');
INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('003/2026', 1, 'Papelaria Açaí Ltda');
INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel A4', 'RESMA');
INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P2', 'Caneta', 'UN');
INSERT INTO CADPRO (NUMLIC, ITEM, CODIF, CADPRO, FICHA, SUBEM, QUAN1, VAUN1, VATO1) VALUES ('001/2026', 1, 1, 'P1', 1, 1, 10, 1.2345678, 12.35);
INSERT INTO CADPRO (NUMLIC, ITEM, CODIF, CADPRO, FICHA, SUBEM, QUAN1, VAUN1, VATO1) VALUES ('001/2026', 1, 2, 'P1', 1, 0, 10, 1.5, 15);
INSERT INTO CADPRO (NUMLIC, ITEM, CODIF, CADPRO, FICHA, SUBEM, QUAN1, VAUN1, VATO1) VALUES ('001/2026', 2, 1, 'P2', 2, 1, 3, 0.5, 1.5);
INSERT INTO CADPRO (NUMLIC, ITEM, CODIF, CADPRO, FICHA, SUBEM, QUAN1, VAUN1, VATO1) VALUES ('001/2026', 3, 1, 'P2', 3, 0, 1, 2, 2);
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2005', 'Manutenção');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1010', 'Construção');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2030', 'Saúde');
INSERT INTO CADOBRA (SEQUENCIAL, DATAINI, DATACON) VALUES (1, '2026-04-01', '2026-10-30');
INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, TIPOCO, DTASSI, DTPUBL, VIGENI, VIGENF, OBJETO, VALCON, NUMOBRA)
  VALUES ('012/2026', 1, 1, 'O1', '2026-03-21', '2026-03-22', '2026-03-22', '2026-12-31', 'Fornecimento de papel', 12.35, 1);
INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, TIPOCO, DTASSI, DTPUBL, VIGENI, VIGENF, OBJETO, VALCON, NUMOBRA)
  VALUES ('013/2026', 1, 2, NULL, '2026-03-23', '2026-03-24', '2026-03-23', '2026-12-31', 'Obra', 50, NULL);
INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, TIPOCO, DTASSI, DTPUBL, VIGENI, VIGENF, OBJETO, VALCON, NUMOBRA)
  VALUES ('014/2026', 2, 2, 'O2', '2026-03-23', '2026-03-24', '2026-03-23', '2026-12-31', 'Serviço da câmara', 70, NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CONTRATO) VALUES (10, 100, 1, 1, '2026-03-22', 12.35, '012/2026');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CONTRATO) VALUES (11, 101, 2, 1, '2026-03-23', 5, '012/2026');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CONTRATO) VALUES (12, 102, 1, 2, '2026-03-24', 50, '013/2026');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CONTRATO) VALUES (13, 103, 4, 2, '2026-03-24', 70, '014/2026');
COMMIT;
)SQL";

// Builds a quoted text field of n spaces, the form every blank text field of a given width takes
// in these files; for example brancos(3) gives the five bytes `"   "`.
QByteArray brancos(int n)
{
    return '"' + QByteArray(n, ' ') + '"';
}

// Each test gets a new fixture object from gtest, so SetUp runs again before every test and the
// data a test changes with Executa starts from these two scripts.
class ArquivosLCO : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The municipality script runs first and the procurement rows of kLicitacoes go on top of
        // it.
        amb.Executa(QString::fromUtf8(kMunicipioTeste));
        amb.Executa(QString::fromUtf8(kLicitacoes));
    }
    // Generates month "03" for the "LCO" group only; the tests ASSERT on the returned bool so no
    // file is read after a failed generation.
    bool geraMarco() { return amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("LCO")}, true); }

    AmbienteGeracao amb{false};
};

// Reads each procurement file of March 2026 whole, then the log and the file list.
TEST_F(ArquivosLCO, EveryFileOfAMonthWithItsFindings)
{
    ASSERT_TRUE(geraMarco());
    // The tail shared by every LI line: four blank fields of widths 510, 510, 255 and 255, then
    // the competence 202603.
    const QByteArray fim = brancos(510) + ',' + brancos(510) + ',' + brancos(255) + ',' + brancos(255) + ",202603";
    // One line per member of the process's commission; the manager of the procurement unit
    // signs every one; values off the court's lists are blank.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("LI202603.LCO")),
              LinhasArquivo({
                  "\"501\",\"141\",0,\"002/2026\",\"1\",\"OBRA X\",0.00,\"11122233396\",\"HELOISA BRANDAO\",\"55566677788\",20260201,\"02\","
                  "\"11122233396\",\"HELOISA BRANDAO\",20260305,\"     \",20260210,\" \",\" \",0.00," + fim,
                  "\"501\",\"141\",20260325,\"001/2026\",\"1\",\"AQUISICAO DE PAPEL\",1500.50,\"11122233396\",\"HELOISA BRANDAO\","
                  "\"33344455566\",20260102,\"01\",\"11122233396\",\"HELOISA BRANDAO\",20260331,\"0930\",20260302,\"1\",\"1\",0.00," + fim,
                  "\"501\",\"141\",20260325,\"001/2026\",\"1\",\"AQUISICAO DE PAPEL\",1500.50,\"11122233396\",\"HELOISA BRANDAO\","
                  "\"44455566677\",20260102,\"01\",\"11122233396\",\"HELOISA BRANDAO\",20260331,\"0930\",20260302,\"1\",\"1\",0.00," + fim,
              }));
    // One line per process with a publication, numbered "01" to "03" in the order of the date
    // after "141" (20260210, 20260302, 20260303). The NULL DTPUB of 002/2026 is written 0. The
    // vehicles "Diário Oficial do Estado" and "Outros" become "2" and "9", while "Mural" becomes a
    // blank with a finding.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("PE202603.LCO")),
              LinhasArquivo({"\"502\",\"141\",20260210,\"002/2026\",\"01\",\" \",\"MURAL DA PREFEITURA\",0,202603",
                             "\"502\",\"141\",20260302,\"001/2026\",\"02\",\"2\",\"DOE\",20260227,202603",
                             "\"502\",\"141\",20260303,\"005/2026\",\"03\",\"9\",\"JORNAL LOCAL\",20260301,202603"}));
    // Every commission and member of the database, whatever the month.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CL202603.LCO")),
              LinhasArquivo({"\"503\",\"141\",\"33344455566\",20260102,\"01\",\"010/2026\",\"1\",20261231,\"010/2026\",202603",
                             "\"503\",\"141\",\"44455566677\",20260102,\"01\",\"010/2026\",\"1\",20261231,\"010/2026\",202603",
                             "\"503\",\"141\",\"55566677788\",20260201,\"02\",\"011/2026\",\"2\",20260630,\"011/2026\",202603"}));
    // Commas leave the address ("Rua B, 5" becomes "RUA B 5"). "Vice-presidente" and "Membro
    // suplente" become "1" and "2", and "Secretário" is off the list, so its field is blank with a
    // finding.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("MC202603.LCO")),
              LinhasArquivo({"\"504\",\"141\",\"33344455566\",20260102,\"01\",\"33344455566\",\"ANA PRESIDENTE\",\"RUA B 5\",\"88999\",\"1\","
                             "20260102,20261231,202603",
                             "\"504\",\"141\",\"44455566677\",20260102,\"01\",\"44455566677\",\"BRUNO SUPLENTE\",\"RUA C 7\",\"88998\",\"2\","
                             "20260102,20261231,202603",
                             "\"504\",\"141\",\"55566677788\",20260201,\"02\",\"55566677788\",\"CAIO SECRETARIO\",\"S/N\",\"8\",\" \","
                             "20260201,20260630,202603"}));
    // Process 001/2026 has two bidders and 003/2026 has one. The bidder name is the PROLIC one
    // ("PAPELARIA ACAI", not the register's "LTDA" name) without accents, and the CPF or CNPJ is
    // digits only. José Sá's NULL address is a 255-wide blank with a finding.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("LT202603.LCO")),
              LinhasArquivo({"\"505\",\"141\",20260302,\"001/2026\",\"2\",\"12345678909\",\"JOSE SA\"," + brancos(255) +
                                 ",\"88912345678\",\"63000000\",\"ACAI\",\"CE\",202603",
                             "\"505\",\"141\",20260302,\"001/2026\",\"1\",\"12345678000190\",\"PAPELARIA ACAI\",\"RUA A 10\",\"8835661234\","
                             "\"63000000\",\"ACAI\",\"CE\",202603",
                             "\"505\",\"141\",20260304,\"003/2026\",\"1\",\"12345678000190\",\"PAPELARIA ACAI LTDA\",\"RUA A 10\",\"8835661234\","
                             "\"63000000\",\"ACAI\",\"CE\",202603"}));
    // The winning quotes only; the unit price with six decimals.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("TL202603.LCO")),
              LinhasArquivo({"\"506\",\"141\",20260302,\"001/2026\",1,\"PAPEL A4\",\"RESMA\",10.00,1.234568,12.35,\"1\",\"12345678000190\",202603",
                             "\"506\",\"141\",20260302,\"001/2026\",2,\"CANETA\",\"UN\",3.00,0.500000,1.50,\"1\",\"12345678000190\",202603"}));
    // Only the entities whose court municipality is the one typed (the fund's is 12).
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DL202603.LCO")),
              LinhasArquivo({"\"507\",\"141\",20260302,\"001/2026\",202600,\"02\",\"01\",\"04\",\"122\",\"0002\",\"2\",\"005\",\"2005\","
                             "\"33903000\",\"1\",\"001000000\",27.35,202603",
                             "\"507\",\"141\",20260302,\"001/2026\",202600,\"03\",\"01\",\"12\",\"361\",\"0010\",\"1\",\"010\",\"1010\","
                             "\"44905100\",\"1\",\"101000000\",1.50,202603"}));
    // One line per commitment of a contract, each with the manager of its allocation's unit.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CO202603.LCO")),
              LinhasArquivo({"\"511\",\"141\",\"22233344405\",\"0122026\",20260321,\"E\",\"OR\",\"0122026\",20260321,20260322,20261231,"
                             "\"FORNECIMENTO DE PAPEL\",12.35,20260401,\"O\",\"0001\",20261030,202603",
                             "\"511\",\"141\",\"00000000000\",\"0122026\",20260321,\"E\",\"OR\",\"0122026\",20260321,20260322,20261231,"
                             "\"FORNECIMENTO DE PAPEL\",12.35,20260401,\"O\",\"0001\",20261030,202603",
                             "\"511\",\"141\",\"22233344405\",\"0132026\",20260323,\"O\",\"OR\",\"0132026\",20260323,20260323,20261231,"
                             "\"OBRA\",50.00,0,\"O\",\"0000\",0,202603"}));
    EXPECT_EQ(amb.Arquivo(QStringLiteral("CT202603.LCO")),
              LinhasArquivo({"\"513\",\"141\",\"22233344405\",\"0122026\",20260321,\"1\",\"12345678000190\",\"PAPELARIA ACAI LTDA\","
                             "\"RUA A 10\",\"8835661234\",\"63000000\",\"ACAI\",\"CE\",202603",
                             "\"513\",\"141\",\"00000000000\",\"0122026\",20260321,\"1\",\"12345678000190\",\"PAPELARIA ACAI LTDA\","
                             "\"RUA A 10\",\"8835661234\",\"63000000\",\"ACAI\",\"CE\",202603",
                             "\"513\",\"141\",\"22233344405\",\"0132026\",20260323,\"2\",\"12345678909\",\"JOSE SA\"," + brancos(255) +
                                 ",\"88912345678\",\"63000000\",\"ACAI\",\"CE\",202603"}));

    // The two finding texts these files produce: a value off the court's lists and a text below
    // five characters.
    const QString fora = QStringLiteral(" NÃO ESTÁ NA TABELA DO TRIBUNAL.");
    const QString minimo = QStringLiteral("CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).");
    // The log as layout code and finding (the log's file column is cut to its width).
    QStringList log;
    for (const QString &l : amb.Log())
        log << l.left(3) + l.mid(l.indexOf(QLatin1Char('|')));
    // The findings behind each line: "DOE" (3 characters) gives 502|7, "S/N" gives 504|8, "OBRA"
    // (4) gives 511|12, and José Sá's empty address gives both 505|8 and 513|9. Process 001/2026
    // has no finding in 501, because its modality and criterion are on the lists.
    EXPECT_EQ(log, (QStringList{
                       "501|18|MODALIDADE DO PROCESSO|O VALOR \"DISP\" DO PROCESSO 002/2026" + fora,
                       "501|19|CRITÉRIO DE JULGAMENTO|O VALOR \"Sorteio\" DO PROCESSO 002/2026" + fora,
                       "502|6|VEÍCULO DE PUBLICAÇÃO|O VALOR \"Mural\" DO PROCESSO 002/2026" + fora,
                       "502|7|DESCRIÇÃO DO VEICULO DE PUBLICAÇÃO|" + minimo,
                       "504|10|CARGO DO MEMBRO DA COMISSÃO|O VALOR \"Secretário\" DO MEMBRO Caio Secretário" + fora,
                       "504|8|ENDEREÇO DO MEMBRO DA COMISSÃO DE LICITAÇÃO|" + minimo,
                       "505|8|ENDEREÇO DO LICITANTE OU FORNECEDOR|" + minimo,
                       "511|12|DESCRIÇÃO DO OBJETO DO CONTRATO|" + minimo,
                       "513|9|ENDEREÇO DO CONTRATADO|" + minimo,
                   }));
    // The error page's file filter finds the findings of a file whose description is longer
    // than the log's file column.
    QComboBox *arquivos = amb.tela->Combo(QStringLiteral("ComboXML"));
    // The entry has to sit above index 0, the entry the test puts back at the end.
    const int item = arquivos->findText(QStringLiteral("501 - "), Qt::MatchStartsWith);
    ASSERT_GT(item, 0);
    arquivos->setCurrentIndex(item);
    // The combo change alone does not filter; the handler has to be called. After that, only the
    // two 501 findings (modality and criterion) remain in CdsLOG.
    amb.motor->_ComboXmlChange();
    EXPECT_EQ(amb.motor->CdsLOG.RecordCount(), 2);
    // Puts the first entry back and reruns the handler, so the log is no longer filtered to one
    // file.
    arquivos->setCurrentIndex(0);
    amb.motor->_ComboXmlChange();

    // Each entry is "file:flag:count". The count matches the lines checked above, for example TL
    // with 2. The flag is 0 for each file with a finding in the log above and 1 for CL, TL and DL,
    // which have none.
    EXPECT_EQ(amb.Lista(), (QStringList{"LI202603.LCO:0:3", "PE202603.LCO:0:3", "CL202603.LCO:1:3", "MC202603.LCO:0:3",
                                        "LT202603.LCO:0:3", "TL202603.LCO:1:2", "DL202603.LCO:1:2", "CO202603.LCO:0:3",
                                        "CT202603.LCO:0:3"}));
}

// Removing the manager of unit '030110' leaves every LI line with two empty manager slots, the
// CPF/name pairs at fields 8–9 and 13–14.
TEST_F(ArquivosLCO, WithoutTheProcurementUnitsManagerEveryProcessLineHasTwoFindings)
{
    amb.Executa(QStringLiteral("DELETE FROM PRALM_GEST WHERE CODLO = '030110'; COMMIT;"));
    ASSERT_TRUE(geraMarco());
    const QByteArray li = amb.Arquivo(QStringLiteral("LI202603.LCO"));
    // Each empty slot is written as eleven zeros and a 40-wide blank name: 3 lines of 001/2026 and
    // 002/2026 times 2 slots gives 6.
    EXPECT_EQ(li.count(",\"00000000000\"," + brancos(40) + ','), 6);
    int achados = 0;
    // Only the name fields 9 and 14 of layout 501 are counted, one finding per empty slot, again 3
    // × 2.
    for (const QString &l : amb.Log())
        achados += l.startsWith(QStringLiteral("501 - ")) && (l.contains(QStringLiteral("|9|")) || l.contains(QStringLiteral("|14|")));
    EXPECT_EQ(achados, 6);
}

// A process is the month's by its homologation (501, 502, 505, 506), its allocations by the
// process date (507), a contract by its publication (511, 513): the month's first and last days
// are in it, the days either side are not.
TEST_F(ArquivosLCO, TheMonthsFirstAndLastDaysAreInItsFiles)
{
    struct Caso {
        const char *data;
        bool doMes;
    };
    // The last day of February, the first and last days of March, and the first day of April.
    const Caso casos[] = {{"2026-02-28", false}, {"2026-03-01", true}, {"2026-03-31", true}, {"2026-04-01", false}};
    // The lines of process 001/2026 and of its contract 012/2026 in a month that has them.
    struct Linhas {
        const char *arquivo, *numero;
        int quantas;
    };
    // Expected counts when the dates fall in March: two LI lines for the two members of commission
    // 1, two bidders, two winning quotes, two allocations, and two commitments of contract
    // 012/2026. The contract number loses its slash ("0122026").
    const Linhas linhasDoMes[] = {
        {"LI202603.LCO", "\"001/2026\"", 2}, {"PE202603.LCO", "\"001/2026\"", 1}, {"LT202603.LCO", "\"001/2026\"", 2},
        {"TL202603.LCO", "\"001/2026\"", 2}, {"DL202603.LCO", "\"001/2026\"", 2}, {"CO202603.LCO", "\"0122026\"", 2},
        {"CT202603.LCO", "\"0122026\"", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data);
        // DTHOM decides the month for 501, 502, 505 and 506, and DATAE does so for 507. Both get
        // the same date so that every process file moves together. Each case overwrites the
        // previous one, so no undo is needed.
        amb.Executa(QStringLiteral("UPDATE CADLIC SET DTHOM = '%1', DATAE = '%1' WHERE NUMLIC = '001/2026'; "
                                   "UPDATE CONTRATOS SET DTPUBL = '%1' WHERE CODIGO = '012/2026'; COMMIT;")
                        .arg(QLatin1String(c.data)));
        // Generates again for each date; LinhasCom counts the lines of a file that contain the
        // quoted number.
        ASSERT_TRUE(geraMarco());
        for (const Linhas &l : linhasDoMes)
            EXPECT_EQ(amb.LinhasCom(QString::fromLatin1(l.arquivo), l.numero), c.doMes ? l.quantas : 0) << l.arquivo;
    }
}

// The typed municipality is written as-is into the second field ("012" where the other tests show
// "141"). It still selects the allocation whose court municipality is 12.
TEST_F(ArquivosLCO, TheMunicipalityOfTheAllocationsIsComparedAsANumber)
{
    // "012" is the court code 12 of the health fund; a text that is no number selects nothing.
    amb.tela->Edit(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("012"));
    ASSERT_TRUE(geraMarco());
    // Only allocation 3 is the fund's: the one item on it, worth 2, gives 2.00. Allocations 1 and
    // 2 from the first test are gone.
    EXPECT_EQ(amb.Arquivo(QStringLiteral("DL202603.LCO")),
              LinhasArquivo({"\"507\",\"012\",20260302,\"001/2026\",202600,\"04\",\"01\",\"10\",\"301\",\"0020\",\"2\",\"030\",\"2030\","
                             "\"33903900\",\"1\",\"\",2.00,202603"}));
}

TEST_F(ArquivosLCO, PublicationsPastTheNinetyNinthRepeatTwoDigitsAndAreReported)
{
    // Every table that names a process is emptied together with CADLIC, so the file holds just the
    // 101 new processes.
    QString script = QStringLiteral("DELETE FROM LICITCOMISS; DELETE FROM PROLIC; DELETE FROM CADPRO; DELETE FROM CADLIC;");
    // The zero-padded arg turns i into "001" … "101", and each process has the same dates and
    // vehicle.
    for (int i = 1; i <= 101; ++i)
        script += QStringLiteral("INSERT INTO CADLIC (NUMLIC, DATAE, TIPOPUBL, NOMPUBL, DTADJ, DTHOM) VALUES "
                                 "('%1/2026', '2026-03-02', 'Outros', 'Jornal Local', '2026-03-10', '2026-03-12');")
                      .arg(i, 3, 10, QLatin1Char('0'));
    amb.Executa(script + QStringLiteral("COMMIT;"));
    ASSERT_TRUE(geraMarco());
    // The split can leave an empty element after the last newline, hence at least 101 elements
    // rather than exactly 101.
    const QList<QByteArray> linhas = amb.Arquivo(QStringLiteral("PE202603.LCO")).split('\n');
    ASSERT_GE(linhas.size(), 101);
    struct Caso {
        int linha;
        const char *numero;
    };
    // Field 4 (zero-based) is the sequence. Only its first two digits are kept: 1 gives "01" and
    // 99 gives "99", but 100 and 101 both give "10", the same as the tenth publication.
    for (const Caso &c : {Caso{1, "01"}, Caso{99, "99"}, Caso{100, "10"}, Caso{101, "10"}})
        EXPECT_EQ(linhas[c.linha - 1].split(',').value(4), QByteArray('"' + QByteArray(c.numero) + '"')) << c.linha;
    QStringList achados;
    // Section 3 onwards is the error text, after the file, the field and the value to correct.
    for (const QString &l : amb.Log())
        if (l.startsWith(QStringLiteral("502 - ")))
            achados << l.section(QLatin1Char('|'), 3);
    // Only the two sequences past 99 are reported, one finding each, in process order.
    EXPECT_EQ(achados, (QStringList{
                           "O SEQUENCIAL 100 DA PUBLICAÇÃO DO PROCESSO 100/2026 NÃO CABE EM DOIS DÍGITOS E REPETE O DE OUTRA PUBLICAÇÃO.",
                           "O SEQUENCIAL 101 DA PUBLICAÇÃO DO PROCESSO 101/2026 NÃO CABE EM DOIS DÍGITOS E REPETE O DE OUTRA PUBLICAÇÃO.",
                       }));
}

// A register value the layouts read as a number, left blank or typed with a letter, used to
// stop the query and with it every later file of the month. Now its field is written blank,
// the record carries a finding with the value, the file ends with errors and the month goes on
// to the commitments group.
TEST_F(ArquivosLCO, AValueReadAsANumberThatIsNoneIsAFindingAndTheMonthGoesOn)
{
    struct Caso {
        const char *nome, *ajuste, *desfaz;
        QStringList achados;  // "file code|field|value to correct|error", in log order
        QStringList arquivosComErro;
    };
    // Every finding of this test ends with this text, which is how the loop below tells them from
    // the length findings the fixture data also produces.
    const QString solucao = QStringLiteral("NÃO É UM NÚMERO INTEIRO.");
    // Supplier 2 is both a bidder of 001/2026 and the contractor of 013/2026, so its blank or
    // lettered kind gives one finding in 505 and one in 513. Supplier 1 wins both TL quotes, so
    // 'PJ' appears twice in 506. The manager's single space is reported as "CAMPO VAZIO" with an
    // empty quoted value.
    const Caso casos[] = {
        {"tipo de empresa em branco", "UPDATE DESFOR SET TIPO_EMPRESA = '' WHERE CODIF = 2",
         "UPDATE DESFOR SET TIPO_EMPRESA = '2' WHERE CODIF = 2",
         {"505|5|CAMPO VAZIO|O TIPO DA EMPRESA DO LICITANTE \"\" " + solucao,
          "513|6|CAMPO VAZIO|O TIPO DA EMPRESA DO CONTRATADO \"\" " + solucao},
         {"LT202603.LCO", "CT202603.LCO"}},
        {"tipo de empresa com letra", "UPDATE DESFOR SET TIPO_EMPRESA = 'J' WHERE CODIF = 2",
         "UPDATE DESFOR SET TIPO_EMPRESA = '2' WHERE CODIF = 2",
         {"505|5|VALOR DO CAMPO: J|O TIPO DA EMPRESA DO LICITANTE \"J\" " + solucao,
          "513|6|VALOR DO CAMPO: J|O TIPO DA EMPRESA DO CONTRATADO \"J\" " + solucao},
         {"LT202603.LCO", "CT202603.LCO"}},
        {"tipo do vencedor com letra", "UPDATE DESFOR SET CODTIP = 'PJ' WHERE CODIF = 1",
         "UPDATE DESFOR SET CODTIP = '01' WHERE CODIF = 1",
         {"506|11|VALOR DO CAMPO: PJ|O TIPO DO FORNECEDOR VENCEDOR \"PJ\" " + solucao,
          "506|11|VALOR DO CAMPO: PJ|O TIPO DO FORNECEDOR VENCEDOR \"PJ\" " + solucao},
         {"TL202603.LCO"}},
        {"papel do gestor em branco", "UPDATE PRALM_GEST SET TIPO = ' ' WHERE CODIGO = 1",
         "UPDATE PRALM_GEST SET TIPO = '3' WHERE CODIGO = 1",
         {"601|24|CAMPO VAZIO|O TIPO DO GESTOR \"\" " + solucao},
         {"NE202603.DCD"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        amb.Executa(QString::fromUtf8(c.ajuste) + QStringLiteral("; COMMIT;"));
        // Both groups are generated, LCO and then DCD, so that the commitments file NE202603.DCD
        // shows whether the month went on past the procurement files.
        ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("LCO"), QStringLiteral("DCD")}, true));
        QStringList achados;
        ClientDataSet &log = amb.motor->CdsLOG;
        // Reads CdsLOG's columns directly. TIPO is cut to its three-digit code, matching the shape
        // of each expected entry.
        for (log.First(); !log.Eof(); log.Next()) {
            const QString erro = log.FieldByName(QStringLiteral("ERRO")).AsString();
            if (erro.endsWith(solucao))
                achados << QStringLiteral("%1|%2|%3|%4").arg(log.FieldByName(QStringLiteral("TIPO")).AsString().left(3),
                                                             log.FieldByName(QStringLiteral("SEQ")).AsString(),
                                                             log.FieldByName(QStringLiteral("CORRIGIR")).AsString(), erro);
        }
        EXPECT_EQ(achados, c.achados);
        const QStringList lista = amb.Lista();
        for (const QString &arquivo : c.arquivosComErro) {
            // Matching on the name followed by ':' ties each entry to its exact file name.
            const auto item = std::find_if(lista.begin(), lista.end(), [&](const QString &l) { return l.startsWith(arquivo + QLatin1Char(':')); });
            ASSERT_NE(item, lista.end()) << arquivo.toStdString();
            // A flag of 0 marks a file that ended with errors, as in the first test's list.
            EXPECT_TRUE(item->startsWith(arquivo + QStringLiteral(":0:"))) << item->toStdString();
        }
        // The later files of the month are there: the commitments group after the procurement.
        EXPECT_TRUE(amb.Existe(QStringLiteral("NE202603.DCD"))) << lista.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(amb.Existe(QStringLiteral("CT202603.LCO")));
        // Undoes the case's change so that the next case has only its own finding.
        amb.Executa(QString::fromUtf8(c.desfaz) + QStringLiteral("; COMMIT;"));
    }
    // The blank kind of company is a blank field of its line.
    amb.Executa(QStringLiteral("UPDATE DESFOR SET TIPO_EMPRESA = '' WHERE CODIF = 2; COMMIT;"));
    ASSERT_TRUE(geraMarco());
    // The kind of company of José Sá's bidder line becomes a one-space quoted field at position 5.
    EXPECT_TRUE(amb.Arquivo(QStringLiteral("LT202603.LCO")).contains("\"505\",\"141\",20260302,\"001/2026\",\" \",\"12345678909\",\"JOSE SA\""));
}

// Calls each list function directly with text values, with no database or generation.
TEST(CodigosLicitacao, TheCourtsListsAsData)
{
    struct Caso {
        QString (*codigo)(const QString &);
        const char *valor, *esperado;
    };
    // A value must match a list entry exactly to get a code: "cco2", "Menor Preço Global" (with ç)
    // and "Quadro de Avisos" (plural) give "". Two entries can share a code, as "Jornal Regional"
    // and "Diário Oficial do Município" both give "3". An empty value gives "".
    const Caso casos[] = {
        {CodigoModalidade, "CCO2", "1"},
        {CodigoModalidade, "CCO5", "1"},
        {CodigoModalidade, "TOM3", "2"},
        {CodigoModalidade, "TOM6", "2"},
        {CodigoModalidade, "CON4", "3"},
        {CodigoModalidade, "CON7", "3"},
        {CodigoModalidade, "PP01", "6"},
        {CodigoModalidade, "PE01", "6"},
        {CodigoModalidade, "cco2", ""},  // the whole value, case included
        {CodigoModalidade, "DISP", ""},
        {CodigoCriterioJulgamento, "Menor Preco Unitario", "1"},
        {CodigoCriterioJulgamento, "Menor Preco Global", "1"},
        {CodigoCriterioJulgamento, "Melhor Tecnica", "2"},
        {CodigoCriterioJulgamento, "Tecnica e Preco", "3"},
        {CodigoCriterioJulgamento, "Menor Preço Global", ""},
        {CodigoVeiculoPublicacao, "Diário Oficial da União", "1"},
        {CodigoVeiculoPublicacao, "Diário Oficial do Estado", "2"},
        {CodigoVeiculoPublicacao, "Diário Oficial do Município", "3"},
        {CodigoVeiculoPublicacao, "Jornal de Grande Circulação", "4"},
        {CodigoVeiculoPublicacao, "Jornal Regional", "3"},
        {CodigoVeiculoPublicacao, "Quadro de Aviso", "5"},
        {CodigoVeiculoPublicacao, "Outros", "9"},
        {CodigoVeiculoPublicacao, "Quadro de Avisos", ""},
        {CodigoCargoComissao, "Presidente", "1"},
        {CodigoCargoComissao, "Vice-presidente", "1"},
        {CodigoCargoComissao, "membro", "2"},
        {CodigoCargoComissao, "Membro suplente", "2"},
        {CodigoCargoComissao, "Suplente", "3"},
        {CodigoCargoComissao, "Secretário", ""},
        {CodigoCargoComissao, "", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.codigo(QString::fromUtf8(c.valor)), QString::fromLatin1(c.esperado)) << c.valor;
}

}  // namespace
