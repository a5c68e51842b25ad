// The accounting database as the schema scripts build it: its objects, the constraint
// errors the error translation recognises by name, column widths, and the scripts under
// isql itself.
#include "DadosDemo.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using fb::Statement;

namespace {

// Runs the query and collects the column aliased NOME from every row, in the order the rows come
// back. Each query below names its one text column NOME, so this one helper serves tables, views
// and procedure parameters alike. A query with no rows gives an empty list.
QStringList objetos(fb::Connection &c, const QString &sql)
{
    QStringList nomes;
    Statement st(c, sql);
    st.execute();
    while (st.next())
        nomes << st.asString(QStringLiteral("NOME"));
    return nomes;
}

// Returns the first column of the first row as an integer. A query with no row records a non-fatal
// failure, because it uses EXPECT rather than ASSERT, and the test keeps running.
long long conta(fb::Connection &c, const QString &sql)
{
    Statement st(c, sql);
    st.execute();
    EXPECT_TRUE(st.next());
    return st.value(0).toLongLong();
}

// Binds the values by position, so index 0 fills the first ?, and then executes. No result rows
// are read. With the default empty list, no parameter is set.
void executa(fb::Connection &c, const QString &sql, const QVariantList &valores = {})
{
    Statement st(c, sql);
    for (int i = 0; i < valores.size(); ++i)
        st.setParam(i, valores.at(i));
    st.execute();
}

}  // namespace

TEST(Esquema, CriaAsTabelasViewsEProcedimentoQueOSistemaLe)
{
    TestDatabase db;
    // A system flag of 0 or NULL leaves out the engine's own relations, and a null RDB$VIEW_BLR
    // keeps tables and drops views. TRIM is there because the catalogue pads names with spaces.
    const QStringList tabelas = objetos(
        db.conexao(),
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    // Only presence is checked, so extra tables from the scripts do not fail the test. The name
    // streamed after the expectation tells which table is missing.
    for (const char *t : {"CADCLI",
                          "TABPODER",
                          "TABORGAO",
                          "TABUNIDADE",
                          "TABEMPRESA",
                          "TABCATEC",
                          "DESFOR",
                          "FONGRUPO",
                          "VINGRUPO",
                          "VINCODIGO",
                          "EXTRA",
                          "DESDIS",
                          "RECDIS",
                          "DESCON",
                          "DESPES",
                          "DESLIQ",
                          "DESLIQ_ITEM",
                          "DESSUB",
                          "SUBORD",
                          "RECEIT",
                          "CADLIC",
                          "COMISSAO",
                          "MEMBROS",
                          "LICITCOMISS",
                          "PROLIC",
                          "CADEST",
                          "CADPRO",
                          "CADOBRA",
                          "CONTRATOS",
                          "CADDECRETO",
                          "DESALD",
                          "TABPROJATIV",
                          "PRALM_GEST",
                          "PRALM_RESP",
                          "PRALM_OBRA",
                          "PRALM_DIARIA",
                          "PRALM_FOLHA",
                          "SIM951",
                          "SIM952",
                          "SIM953",
                          "SIM954",
                          "SIM955",
                          "SIM956",
                          "SIM957",
                          "SIM958",
                          "SIM959",
                          "RPPS_LEGISLACAO",
                          "RPPS_COMITE",
                          "RPPS_COMITE_MEMBROS",
                          "RPPS_CONSELHO",
                          "RPPS_CONSELHO_MEMBROS",
                          "RPPS_INVESTIMENTO",
                          "RPPS_PARCELAMENTO",
                          "RPPS_ALOCACAO_RECURSOS"})
        EXPECT_TRUE(tabelas.contains(QLatin1String(t))) << t;

    // Views are compared exactly and in name order through ORDER BY 1. A view that is added,
    // dropped or renamed fails the test.
    const QStringList views =
        objetos(db.conexao(), QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL ORDER BY 1"));
    EXPECT_EQ(views, (QStringList{QStringLiteral("VIEWLIQ"), QStringLiteral("VIEWLIQ_ITEM"), QStringLiteral("VIEWVAPAG")}));

    // The payments procedure is selectable and takes the first and the last day.
    const QStringList entradas = objetos(
        db.conexao(), QStringLiteral("SELECT F.RDB$FIELD_TYPE || ' ' || TRIM(P.RDB$PARAMETER_NAME) AS NOME FROM RDB$PROCEDURE_PARAMETERS P "
                                     "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                                     "WHERE P.RDB$PROCEDURE_NAME = 'VIEWVAPAG_ORDPG' AND P.RDB$PARAMETER_TYPE = 0 ORDER BY P.RDB$PARAMETER_NUMBER"));
    // A parameter type of 0 selects the inputs. Each entry joins the field type code to the
    // parameter name, ordered by position, so this fixes both the types and the order: DTINI, then
    // DTFIM.
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("12 DTINI"), QStringLiteral("12 DTFIM")}));  // 12: DATE
    EXPECT_EQ(conta(db.conexao(), QStringLiteral("SELECT RDB$PROCEDURE_TYPE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'VIEWVAPAG_ORDPG'")), 1);
}

// The error translation recognises key and constraint errors by the constraint name in the
// server's text, and some by the engine code.
struct Violacao {
    // Also used as the gtest instance name through the naming lambda and by PrintTo. It must
    // therefore be a valid identifier and unique among the instances.
    const char *nome;
    QStringList preparo;  // statements run and committed first
    QString falha;  // the statement that must fail
    QString textoEsperado;  // a piece of the server's message
    long codigo;  // engine code, 0 = not checked
};

// Prints only the case name. Without this overload, gtest would print the struct as raw bytes in
// failure reports.
void PrintTo(const Violacao &v, std::ostream *os)
{
    *os << v.nome;
}

// An empty fixture: each case builds its own TestDatabase in the test body, so rows from one case
// never meet those of another.
class ViolacaoDeRestricao : public ::testing::TestWithParam<Violacao> {};

TEST_P(ViolacaoDeRestricao, DevolveOTextoDoServidorComONomeDaRestricao)
{
    const Violacao &v = GetParam();
    TestDatabase db;
    // The preparation runs outside the try. A preparation that fails escapes to gtest as an
    // unexpected exception instead of being taken for the expected error.
    for (const QString &sql : v.preparo)
        executa(db.conexao(), sql);
    try {
        // The FAIL below is reached only when this statement did not throw.
        executa(db.conexao(), v.falha);
        FAIL() << "sem erro: " << v.falha.toStdString();
    } catch (const fb::DatabaseError &e) {
        // A substring match, so textoEsperado can be the whole message line or just the constraint
        // name, as in the delete and check cases.
        EXPECT_TRUE(e.message().contains(v.textoEsperado)) << e.message().toStdString();
        // Cases with code 0 are checked by their text alone.
        if (v.codigo) {
            EXPECT_EQ(e.engineCode(), v.codigo) << e.message().toStdString();
        }
    }
}

// ChavePrimariaDoGestor inserts CODIGO 7 twice. ChaveEstrangeiraAoExcluir deletes a legislation
// row that a committee still references, so the foreign-key error comes from a delete. In
// ChavePrimariaDosTiposDeFolha, two rows that differ only in the third value both commit, which
// shows that the key includes that column. Repeating 'AN' then fails. IndicadorExtraOrcamentario
// expects the check constraint to reject 'X'.
INSTANTIATE_TEST_SUITE_P(
    Restricoes, ViolacaoDeRestricao,
    ::testing::Values(Violacao{"ChavePrimariaDoGestor",
                               {QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (7, 'José Simões')")},
                               QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (7, 'Inês Leitão')"),
                               QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_PRALM_GEST\" on table \"PRALM_GEST\""),
                               335544665},
                      Violacao{"ChaveEstrangeiraAoIncluir",
                               {},
                               QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('09', '01', 'Órgão sem poder')"),
                               QStringLiteral("violation of FOREIGN KEY constraint \"FK_TABORGAO_TABPODER\" on table \"TABORGAO\""),
                               335544466},
                      Violacao{"ChaveEstrangeiraAoExcluir",
                               {QStringLiteral("INSERT INTO RPPS_LEGISLACAO (NUM_INSTR_LEGAL, EMENTA) VALUES (45, 'Cria o Comitê')"),
                                QStringLiteral("INSERT INTO RPPS_COMITE (COD_COMITE, ENTIDADE, NUM_INSTR_LEGAL) VALUES (1, 1, 45)")},
                               QStringLiteral("DELETE FROM RPPS_LEGISLACAO WHERE NUM_INSTR_LEGAL = 45"),
                               QStringLiteral("FK_RPPS_COMITE_LEGISLACAO"),
                               335544466},
                      Violacao{"CampoObrigatorio",
                               {QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'Poder Executivo')")},
                               QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, PODER) VALUES (1, '01')"),
                               QStringLiteral("validation error for column \"TABEMPRESA\".\"NOME\", value \"*** null ***\""),
                               0},
                      Violacao{"ChavePrimariaDosTiposDeFolha",
                               {QStringLiteral("INSERT INTO PRALM_FOLHA VALUES ('3.1.90.11.00', 'F', 'AN')"),
                                QStringLiteral("INSERT INTO PRALM_FOLHA VALUES ('3.1.90.11.00', 'F', 'AD')")},
                               QStringLiteral("INSERT INTO PRALM_FOLHA VALUES ('3.1.90.11.00', 'F', 'AN')"),
                               QStringLiteral("\"PK_PRALM_FOLHA\""),
                               335544665},
                      Violacao{"IndicadorExtraOrcamentario",
                               {QStringLiteral("INSERT INTO TABPODER (PODER) VALUES ('01')"),
                                QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, PODER) VALUES (1, 'Prefeitura', '01')")},
                               QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'X')"),
                               QStringLiteral("CK_DESDIS_EXTRA"),
                               0}),
    [](const ::testing::TestParamInfo<Violacao> &info) { return std::string(info.param.nome); });

// db/schema is what a municipality's database has of what the system names: no generator or
// trigger of ours, so that a statement relying on one fails in the tests. The demo's additions
// run after it and give the suite's own keys to rows written without them.
TEST(Esquema, OEsquemaDoMunicipioNaoTemGeradorNemGatilhoEOsAcrescimosDaDemoVemDepois)
{
    // The system flag filter leaves out the engine's own generators and triggers, so only objects
    // the scripts created are counted.
    const QString geradores = QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    const QString gatilhos = QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    {
        // Its own scope, so the municipality database's destructor runs before the demo database
        // is created.
        TestDatabase municipio;
        EXPECT_EQ(conta(municipio.conexao(), geradores), 0);
        EXPECT_EQ(conta(municipio.conexao(), gatilhos), 0);
        // On the municipality schema alone, selecting ID from DESORC must fail.
        EXPECT_THROW(executa(municipio.conexao(), QStringLiteral("SELECT ID FROM DESORC")), fb::DatabaseError);
    }
    // Year 2026, the municipality schema, an empty server (local, as AmbienteGeracao passes it),
    // and then the demo additions folder run after the schema.
    TestDatabase demo(2026, TestDatabase::PastaEsquema(), {}, TestDatabase::PastaAcrescimosDemo());
    EXPECT_GT(conta(demo.conexao(), gatilhos), 0);
    // Neither insert gives an ID; the additions must supply one.
    for (const char *funcao : {"04", "12"})
        executa(demo.conexao(), QStringLiteral("INSERT INTO DESORC (EMPRESA, FICHA, FUNCAO) VALUES (1, 10, ?)"), {QLatin1String(funcao)});
    const QStringList ids =
        objetos(demo.conexao(), QStringLiteral("SELECT CAST(ID AS VARCHAR(10)) || ' ' || FUNCAO AS NOME FROM DESORC ORDER BY ID"));
    // IDs follow insertion order: "04" gets 1 and "12" gets 2.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1 04"), QStringLiteral("2 12")}));
}

// Texts of the registers' full widths fit, accents included (one byte each in WIN1252); one
// character more is refused, not cut.
TEST(Esquema, TextosComAcentoCabemNaLarguraDoCampo)
{
    // The table, the key column used to find the row again, the text column, and its width in
    // characters.
    struct Campo {
        const char *tabela, *chave, *coluna;
        int largura;
    };
    const Campo campos[] = {
        {"PRALM_GEST", "CODIGO", "NOME", 40},
        {"PRALM_GEST", "CODIGO", "CPF", 18},
        {"PRALM_RESP", "CODIGO", "EMP_NOME", 60},
        {"PRALM_OBRA", "CODIGO_OBR", "DESCRICAO_OBR", 510},
        {"PRALM_OBRA", "CODIGO_OBR", "ENDERECO_EMP_OBR", 225},
        {"RPPS_LEGISLACAO", "NUM_INSTR_LEGAL", "EMENTA", 200},
    };
    TestDatabase db;
    // Incremented before every insert, the refused ones included, so each key is new. The first
    // field uses 1 and its refused insert 2, and the next field starts at 3.
    int codigo = 0;
    for (const Campo &c : campos) {
        // The 14-character phrase repeated 40 times gives 560 characters, enough for the widest
        // field (510), and is then cut to the exact width. For width 18 the result is "Ação é não
        // çá Ação".
        const QString texto = QStringLiteral("Ação é não çá ").repeated(40).left(c.largura);
        // Table and column names are spliced in with arg. The key and the text are bound as
        // parameters.
        const QString insere =
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(QLatin1String(c.tabela), QLatin1String(c.chave), QLatin1String(c.coluna));
        executa(db.conexao(), insere, {++codigo, texto});
        Statement st(
            db.conexao(),
            QStringLiteral("SELECT %3 AS V FROM %1 WHERE %2 = ?").arg(QLatin1String(c.tabela), QLatin1String(c.chave), QLatin1String(c.coluna)));
        st.setParam(0, codigo);
        st.execute();
        ASSERT_TRUE(st.next());
        // Equality shows that the accents survived the round trip and that nothing was trimmed.
        EXPECT_EQ(st.asString(QStringLiteral("V")), texto) << c.tabela << "." << c.coluna;
        st.close();

        // Width plus one character, ending in 'ã', must raise an error rather than be stored cut.
        EXPECT_THROW(executa(db.conexao(), insere, {++codigo, texto + QStringLiteral("ã")}), fb::DatabaseError) << c.tabela << "." << c.coluna;
    }
}

// The payroll writers filter with the municipality code and the month written without quotes.
TEST(Esquema, TabelasDaFolhaAceitamOFiltroSemAspas)
{
    TestDatabase db;
    // Written as text exactly as the payroll system writes it, quotes included.
    executa(db.conexao(),
            QStringLiteral("INSERT INTO SIM958 (TPDOCUMENT, CDPRALM, DTREFEDOCU, TTPROVORCA) VALUES ('958', '057', '202603', '1234.56')"));
    executa(db.conexao(),
            QStringLiteral("INSERT INTO SIM958 (TPDOCUMENT, CDPRALM, DTREFEDOCU, TTPROVORCA) VALUES ('958', '057', '202604', '99.00')"));
    // The filter compares with the unquoted numbers 057 and 202603. Only the March row must match,
    // giving 1.
    EXPECT_EQ(conta(db.conexao(), QStringLiteral("SELECT COUNT(*) FROM SIM958 WHERE CDPRALM = 057 AND DTREFEDOCU = 202603")), 1);
    // The amount stays the text the payroll system wrote.
    Statement st(db.conexao(), QStringLiteral("SELECT TTPROVORCA FROM SIM958 WHERE DTREFEDOCU = 202603"));
    st.execute();
    ASSERT_TRUE(st.next());
    // Read back as the same text, not reformatted as a number.
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("1234.56"));
}

// The scripts are meant for isql as well: each runs there on its own, stopping at the first
// error.
TEST(Esquema, ScriptsRodamNoIsql)
{
    // Searches PATH. If isql-fb is absent, the test fails rather than being skipped.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb não encontrado";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fb::ConnectionParams params;
    params.location = dir.filePath(QStringLiteral("ISQL.FDB"));
    // Only the empty database file is wanted, so the returned connection is released at once.
    fb::Connection::createDatabase(params).reset();

    // The municipality's part, then the demo's additions, as demodb runs them.
    const QStringList scripts =
        demo::ScriptsDoEsquema(TestDatabase::PastaEsquema()) + demo::ScriptsDoEsquema(TestDatabase::PastaAcrescimosDemo());
    // Each script runs in its own isql process, in the same order as demodb.
    for (const QString &script : scripts) {
        QProcess p;
        // The login in the environment: a command line is every user's to read.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The same login the test's own connection uses.
        ambiente.insert(QStringLiteral("ISC_USER"), params.user);
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), params.password);
        p.setProcessEnvironment(ambiente);
        // -q keeps isql quiet, -bail stops at the first error, -i names the script, and the
        // database path comes last.
        p.start(isql, {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), script, params.location});
        // Sixty seconds per script; a hang fails the test fatally.
        ASSERT_TRUE(p.waitForFinished(60000)) << script.toStdString();
        // The script's name and isql's stderr are shown with a nonzero exit.
        EXPECT_EQ(p.exitCode(), 0) << script.toStdString() << ": " << p.readAllStandardError().toStdString();
    }
    auto conn = std::make_unique<fb::Connection>(params);
    conn->open();
    // One table that the scripts create is taken as the sign that they all ran.
    EXPECT_EQ(conta(*conn, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PRALM_GEST'")), 1);
    // The connection is released before the drop, so this test holds no attachment when the
    // database is dropped.
    conn.reset();
    fb::Connection::dropDatabase(params);
}
