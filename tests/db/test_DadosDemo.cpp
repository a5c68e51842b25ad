// The demonstration municipality and the building of databases from the schema scripts.
#include "DadosDemo.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

using fb::Statement;

namespace {

QVariant umValor(fb::Connection &c, const QString &sql, const QVariantList &valores = {})
{
    Statement st(c, sql);
    for (int i = 0; i < valores.size(); ++i)
        st.setParam(i, valores.at(i));
    st.execute();
    EXPECT_TRUE(st.next()) << sql.toStdString();
    return st.value(0);
}

qlonglong linhas(fb::Connection &c, const QString &tabela)
{
    for (const auto &[nome, n] : demo::ContaLinhas(c))
        if (nome == tabela)
            return n;
    return -1;
}

class DadosDemo : public ::testing::Test {
protected:
    void SetUp() override { demo::GeraBaseDemo(db.conexao(), 2026, 1); }
    fb::Connection &c() { return db.conexao(); }
    TestDatabase db;
};

}  // namespace

TEST_F(DadosDemo, PreencheTodasAsTabelasEUmaSoLinhaDeCliente)
{
    for (const auto &[tabela, n] : demo::ContaLinhas(c()))
        EXPECT_GT(n, 0) << tabela.toStdString();
    EXPECT_EQ(linhas(c(), QStringLiteral("CADCLI")), 1);
    EXPECT_EQ(linhas(c(), QStringLiteral("PRALM_RESP")), 1);
    EXPECT_EQ(umValor(c(), QStringLiteral("SELECT CODIGO FROM PRALM_RESP")).toInt(), 1);
    // A fixture, not a benchmark: a few dozen rows at the most per table.
    for (const auto &[tabela, n] : demo::ContaLinhas(c()))
        EXPECT_LT(n, 100) << tabela.toStdString();
}

TEST_F(DadosDemo, ClienteEEntidadesDoMunicipio)
{
    Statement cli(c(), QStringLiteral("SELECT CLNT1, CID, MEXER, VORNE_REC FROM CADCLI"));
    cli.execute();
    ASSERT_TRUE(cli.next());
    EXPECT_EQ(cli.asString(QStringLiteral("CLNT1")), QStringLiteral("Município de São João do Jaguaribe"));
    EXPECT_EQ(cli.asString(QStringLiteral("CID")), demo::NomeMunicipio());
    EXPECT_EQ(cli.asInt(QStringLiteral("MEXER")), 2026);
    EXPECT_EQ(cli.asString(QStringLiteral("VORNE_REC")).size(), 4);  // court organ + budget unit, two digits each
    cli.close();

    // The run picks the city hall and the chamber by TIPO; the rest are managing units.
    struct Entidade {
        int empresa, tipo;
        QString nome;
    };
    const Entidade esperadas[] = {{1, 1, QStringLiteral("Prefeitura Municipal de São João do Jaguaribe")},
                                  {2, 2, QStringLiteral("Câmara Municipal de São João do Jaguaribe")},
                                  {3, 3, QStringLiteral("Fundo Municipal de Saúde de São João do Jaguaribe")}};
    for (const Entidade &e : esperadas) {
        Statement st(c(), QStringLiteral("SELECT NOME, TIPO, CODMUNTCE FROM TABEMPRESA WHERE EMPRESA = ?"));
        st.setParam(0, e.empresa);
        st.execute();
        ASSERT_TRUE(st.next()) << e.empresa;
        EXPECT_EQ(st.asString(QStringLiteral("NOME")), e.nome);
        EXPECT_EQ(st.asInt(QStringLiteral("TIPO")), e.tipo);
        EXPECT_EQ(st.asInt(QStringLiteral("CODMUNTCE")), demo::CodigoMunicipioTce());
    }
}

// Accents survive the trip through the WIN1252 database, also read by a fresh attachment.
TEST_F(DadosDemo, TextosAcentuadosVoltamComoForamEscritos)
{
    auto outra = db.novaConexao();
    EXPECT_EQ(umValor(*outra, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2")).toString(),
              QStringLiteral("Câmara Municipal de São João do Jaguaribe"));
    EXPECT_EQ(umValor(*outra, QStringLiteral("SELECT NOME FROM TABPODER WHERE PODER = '02'")).toString(), QStringLiteral("Poder Legislativo"));
    EXPECT_EQ(umValor(*outra, QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '001'")).toString(),
              QStringLiteral("Recursos Ordinários"));
    // The generated names of people and firms keep their accents too.
    const long long comAcento =
        umValor(*outra, QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE NOME SIMILAR TO ?"), {QStringLiteral("%[ãáâàçéêíóôõú]%")}).toLongLong();
    EXPECT_GT(comAcento, 0);
}

TEST_F(DadosDemo, AsViewsEOProcedimentoRespondem)
{
    EXPECT_GT(umValor(c(), QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ WHERE VADEM > 0")).toLongLong(), 0);
    // Every invoice item belongs to a liquidation.
    EXPECT_EQ(umValor(c(), QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ_ITEM I WHERE NOT EXISTS "
                                          "(SELECT 1 FROM VIEWLIQ L WHERE L.PKEMP = I.PKEMP AND L.NUMSUB = I.NUMLIQ)"))
                  .toLongLong(),
              0);
    EXPECT_GT(umValor(c(), QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ_ITEM")).toLongLong(), 0);
    // Only payments made are payments; a merely scheduled one is not.
    EXPECT_EQ(umValor(c(), QStringLiteral("SELECT COUNT(*) FROM VIEWVAPAG")).toLongLong(),
              umValor(c(), QStringLiteral("SELECT COUNT(*) FROM DESSUB WHERE DTPAG IS NOT NULL")).toLongLong());

    // The procedure takes the month's first and last day, bound as dates.
    const QDate inicio(2026, 3, 1), fim(2026, 3, 31);
    Statement st(c(), QStringLiteral("SELECT P.PKEMP, P.NUMSUB, P.DTPAG, P.ORDPG, O.ORDPG AS ORDEM FROM VIEWVAPAG_ORDPG(:INI, :FIM) P "
                                     "LEFT JOIN SUBORD O ON O.PKEMP = P.PKEMP AND O.NUMSUB = P.NUMSUB"));
    st.setParam(QStringLiteral("INI"), inicio);
    st.setParam(QStringLiteral("FIM"), fim);
    st.execute();
    int n = 0;
    while (st.next()) {
        ++n;
        const QDate pago = st.asDate(QStringLiteral("DTPAG"));
        EXPECT_TRUE(pago >= inicio && pago <= fim) << pago.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(st.value(QStringLiteral("ORDPG")), st.value(QStringLiteral("ORDEM")));
    }
    EXPECT_EQ(n, umValor(c(), QStringLiteral("SELECT COUNT(*) FROM VIEWVAPAG WHERE DTPAG BETWEEN ? AND ?"), {inicio, fim}).toInt());
    EXPECT_GT(n, 0);
}

// The payroll file of each month adds up to that month's payroll liquidations, as the court's
// check of the payroll file against the liquidations expects.
TEST_F(DadosDemo, FolhaDoMesConfereComAsLiquidacoesDaFolha)
{
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate inicio(2026, mes, 1);
        const double arquivo =
            umValor(c(), QStringLiteral("SELECT SUM(CAST(TTPROVORCA AS NUMERIC(15,2))) FROM SIM958 WHERE CDPRALM = ? AND DTREFEDOCU = ?"),
                    {demo::CodigoMunicipioTce(), 2026 * 100 + mes})
                .toDouble();
        const double liquidado = umValor(c(),
                                         QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES D ON D.PKEMP = L.PKEMP "
                                                        "JOIN PRALM_FOLHA F ON F.CATEC = D.CATEC AND F.TIPO_FOLHA = D.PRALM_TIPOFOLHA "
                                                        "WHERE L.DATAE BETWEEN ? AND ?"),
                                         {inicio, inicio.addMonths(1).addDays(-1)})
                                     .toDouble();
        EXPECT_GT(arquivo, 0) << mes;
        EXPECT_DOUBLE_EQ(arquivo, liquidado) << mes;
    }
}

TEST_F(DadosDemo, DocumentosTemDigitosVerificadoresValidos)
{
    for (const QString &sql : {QStringLiteral("SELECT CPF AS DOC FROM PRALM_GEST"), QStringLiteral("SELECT CDCPFAGENT AS DOC FROM SIM951"),
                               QStringLiteral("SELECT INSMF AS DOC FROM DESFOR"), QStringLiteral("SELECT CGC AS DOC FROM TABEMPRESA")}) {
        Statement st(c(), sql);
        st.execute();
        int n = 0;
        while (st.next()) {
            QString doc = st.asString(QStringLiteral("DOC"));
            doc.remove(QRegularExpression(QStringLiteral("\\D")));
            const QString esperado = doc.size() == 11 ? demo::CpfComDigitos(doc.left(9)) : demo::CnpjComDigitos(doc.left(12));
            EXPECT_EQ(doc, esperado) << sql.toStdString();
            ++n;
        }
        EXPECT_GT(n, 0) << sql.toStdString();
    }
}

// A fill that breaks on its last table leaves nothing of the earlier ones behind.
TEST(DadosDemoEscala, FalhaNoFimNaoDeixaNadaGravado)
{
    TestDatabase db;
    Statement resp(db.conexao(), QStringLiteral("INSERT INTO PRALM_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'Já cadastrado')"));
    resp.execute();
    try {
        demo::GeraBaseDemo(db.conexao(), 2026, 1);
        FAIL() << "a geração deveria falhar no responsável já existente";
    } catch (const fb::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("PK_PRALM_RESP"))) << e.message().toStdString();
    }
    for (const auto &[tabela, n] : demo::ContaLinhas(db.conexao()))
        EXPECT_EQ(n, tabela == QLatin1String("PRALM_RESP") ? 1 : 0) << tabela.toStdString();
}

TEST(DadosDemoEscala, MesmoAnoEEscalaDaoAMesmaBase)
{
    auto assinatura = [](int ano, int escala) {
        TestDatabase db(ano);
        demo::GeraBaseDemo(db.conexao(), ano, escala);
        QStringList partes;
        for (const QString &sql : {QStringLiteral("SELECT LIST(NOME, '|') FROM (SELECT NOME FROM PRALM_GEST ORDER BY CODIGO)"),
                                   QStringLiteral("SELECT CAST(SUM(VADEM) AS VARCHAR(30)) FROM DESPES"),
                                   QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM DESLIQ_ITEM"),
                                   QStringLiteral("SELECT CAST(MIN(DATAE) AS VARCHAR(10)) || ' ' || CAST(MAX(DATAE) AS VARCHAR(10)) FROM DESPES")})
            partes << umValor(db.conexao(), sql).toString();
        return partes;
    };
    const QStringList a = assinatura(2026, 1);
    EXPECT_EQ(a, assinatura(2026, 1));
    // Another year: dates of that year.
    const QStringList outroAno = assinatura(2027, 1);
    EXPECT_TRUE(outroAno.last().startsWith(QLatin1String("2027-")) && outroAno.last().contains(QLatin1String(" 2027-")))
        << outroAno.last().toStdString();
}

TEST(DadosDemoEscala, TabelasDeMovimentoCrescemComAEscala)
{
    auto contagem = [](int escala) {
        TestDatabase db;
        demo::GeraBaseDemo(db.conexao(), 2026, escala);
        return std::make_pair(linhas(db.conexao(), QStringLiteral("DESLIQ")), linhas(db.conexao(), QStringLiteral("CADCLI")));
    };
    const auto um = contagem(1), tres = contagem(3);
    EXPECT_GT(tres.first, 2 * um.first);
    EXPECT_EQ(tres.second, 1);
}

// demodb builds the municipality's part and then the demo's additions: the generator writes
// only the first, and the additions number what it leaves out.
TEST(DadosDemoEscala, ComOsAcrescimosDaDemoAsChavesEOsNomesSaoPreenchidos)
{
    TestDatabase db(2026, TestDatabase::PastaEsquema(), {}, TestDatabase::PastaAcrescimosDemo());
    demo::GeraBaseDemo(db.conexao(), 2026, 1);
    const struct {
        const char *tabela, *chave;
    } chaves[] = {{"RECEIT", "CODREC"}, {"DESALD", "CODALD"}, {"RECORC", "ID"}, {"DESORC", "ID"}, {"CONDIA_TCE", "ID"},
                  {"DESCSUB", "PKEMP || '-' || ITEM"}};
    for (const auto &c : chaves) {
        const long long total = linhas(db.conexao(), QLatin1String(c.tabela));
        EXPECT_GT(total, 0) << c.tabela;
        const QString distintas = QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2").arg(QLatin1String(c.chave), QLatin1String(c.tabela));
        EXPECT_EQ(umValor(db.conexao(), distintas).toLongLong(), total) << c.tabela;
    }
    // The names the system does not read are the demo's, written where the table has them.
    for (const char *tabela : {"VINGRUPO", "VINCODIGO", "FONGRUPOTIPO", "FONCODIGO", "CONPLA_TCE"}) {
        const QString semNome = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOME IS NULL").arg(QLatin1String(tabela));
        EXPECT_GT(linhas(db.conexao(), QLatin1String(tabela)), 0) << tabela;
        EXPECT_EQ(umValor(db.conexao(), semNome).toLongLong(), 0) << tabela;
    }
}

TEST(DadosDemoEscala, RecusaEscalaOuAnoInvalidos)
{
    TestDatabase db;
    EXPECT_THROW(demo::GeraBaseDemo(db.conexao(), 2026, 0), std::invalid_argument);
    EXPECT_THROW(demo::GeraBaseDemo(db.conexao(), 26, 1), std::invalid_argument);
    EXPECT_EQ(linhas(db.conexao(), QStringLiteral("CADCLI")), 0);
}

TEST(Documentos, DigitosVerificadores)
{
    struct Caso {
        QString base, completo;
    };
    const Caso cpfs[] = {{QStringLiteral("111444777"), QStringLiteral("11144477735")},
                         {QStringLiteral("529982247"), QStringLiteral("52998224725")},
                         {QStringLiteral("000000001"), QStringLiteral("00000000191")}};
    for (const Caso &k : cpfs)
        EXPECT_EQ(demo::CpfComDigitos(k.base), k.completo);
    const Caso cnpjs[] = {{QStringLiteral("112223330001"), QStringLiteral("11222333000181")},
                          {QStringLiteral("000000000001"), QStringLiteral("00000000000191")}};
    for (const Caso &k : cnpjs)
        EXPECT_EQ(demo::CnpjComDigitos(k.base), k.completo);
}

// Building from scripts: the scripts run in file-name order; a failing one is named and the
// half-built file is dropped, so the next attempt starts clean.
TEST(CriaBaseDeScripts, RodaOsScriptsEmOrdemEDesfazAFalha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString schema = dir.filePath(QStringLiteral("schema"));
    QDir().mkpath(schema);
    auto escreve = [&](const QString &nome, const QByteArray &sql) {
        QFile f(QDir(schema).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sql);
    };
    escreve(QStringLiteral("020_depois.sql"), "INSERT INTO ORDEM VALUES ('segundo');\nCOMMIT;\n");
    escreve(QStringLiteral("010_antes.sql"), "CREATE TABLE ORDEM (NOME VARCHAR(20));\n");
    escreve(QStringLiteral("leia-me.txt"), "não é script");
    const QString arquivo = dir.filePath(QStringLiteral("ARQ2026/KELVRO2026.FDB"));

    {
        auto conn = demo::CriaBaseDeScripts(arquivo, schema);
        EXPECT_EQ(umValor(*conn, QStringLiteral("SELECT NOME FROM ORDEM")).toString(), QStringLiteral("segundo"));
    }
    fb::ConnectionParams params;
    params.location = arquivo;
    fb::Connection::dropDatabase(params);

    escreve(QStringLiteral("030_quebrado.sql"), "CREATE TABLE QUEBRADA (;\n");
    try {
        demo::CriaBaseDeScripts(arquivo, schema);
        FAIL() << "o script quebrado deveria falhar";
    } catch (const fb::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("030_quebrado.sql: "))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    EXPECT_THROW(demo::CriaBaseDeScripts(dir.filePath(QStringLiteral("VAZIA.FDB")), dir.filePath(QStringLiteral("nada"))), fb::DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("VAZIA.FDB"))));
}
