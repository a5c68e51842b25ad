// The Firebird layer against a real embedded database in a temporary folder.
#include "FbDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace fb;

namespace {

const char *kSchema = R"SQL(
CREATE TABLE ORGAO (
    CODIGO INTEGER NOT NULL,
    NOME VARCHAR(60) NOT NULL,
    CONSTRAINT PK_ORGAO PRIMARY KEY (CODIGO)
);
CREATE TABLE DESPESA (
    ID INTEGER NOT NULL,
    ORGAO INTEGER,
    HISTORICO VARCHAR(120),
    SIGLA CHAR(4),
    VALOR NUMERIC(15,2),
    TAXA DOUBLE PRECISION,
    DATA DATE,
    MOMENTO TIMESTAMP,
    HORA TIME,
    OBS BLOB SUB_TYPE TEXT,
    ANEXO BLOB SUB_TYPE 0,
    PAGO BOOLEAN,
    CONSTRAINT PK_DESPESA PRIMARY KEY (ID),
    CONSTRAINT FK_DESPESA_ORGAO FOREIGN KEY (ORGAO) REFERENCES ORGAO (CODIGO)
);
SET TERM ^ ;
CREATE PROCEDURE TOTAL_ORGAO (P_ORGAO INTEGER)
RETURNS (TOTAL NUMERIC(15,2), QTD INTEGER)
AS
BEGIN
  /* a comment with a ; inside */
  SELECT COALESCE(SUM(VALOR), 0), COUNT(*) FROM DESPESA WHERE ORGAO = :P_ORGAO INTO :TOTAL, :QTD;
  SUSPEND;
END^
SET TERM ; ^
INSERT INTO ORGAO VALUES (1, 'Secretaria de Educação');
INSERT INTO ORGAO VALUES (2, 'Gabinete do Prefeito; anexo');
COMMIT;
)SQL";

class FbDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        params.location = dir.filePath(QStringLiteral("TESTE.FDB"));
        params.user = QStringLiteral("JORCMAANQI1");
        params.password = QStringLiteral("kvot");
        conn = Connection::createDatabase(params);
        conn->executeScript(QString::fromUtf8(kSchema));
    }

    long long count(Connection &c, const QString &sql)
    {
        Statement st(c, sql);
        st.execute();
        EXPECT_TRUE(st.next());
        return st.asInt(QStringLiteral("N"));
    }

    QTemporaryDir dir;
    ConnectionParams params;
    std::unique_ptr<Connection> conn;
};

TEST_F(FbDatabaseTest, ValuesOfEveryTypeSurviveARoundTripThroughBoundParameters)
{
    const QString accented = QStringLiteral("Ação de saúde em São João — “pagamento” € ç");
    Statement ins(*conn, QStringLiteral("INSERT INTO DESPESA (ID, ORGAO, HISTORICO, SIGLA, VALOR, TAXA, DATA, MOMENTO, HORA, OBS, ANEXO, PAGO) "
                                        "VALUES (:ID, :ORGAO, :HIST, :SIGLA, :VALOR, :TAXA, :DATA, :MOMENTO, :HORA, :OBS, :ANEXO, :PAGO)"));
    ins.setParam(QStringLiteral("ID"), 1);
    ins.setParam(QStringLiteral("orgao"), 1);
    ins.setParam(QStringLiteral(":HIST"), accented);
    ins.setParam(QStringLiteral("SIGLA"), QStringLiteral("AB"));
    ins.setParam(QStringLiteral("VALOR"), 1234.565);
    ins.setParam(QStringLiteral("TAXA"), 0.1);
    ins.setParam(QStringLiteral("DATA"), QDate(2019, 3, 5));
    ins.setParam(QStringLiteral("MOMENTO"), QDateTime(QDate(2019, 3, 5), QTime(14, 0, 1, 250)));
    ins.setParam(QStringLiteral("HORA"), QTime(23, 59, 58));
    ins.setParam(QStringLiteral("OBS"), QString(40000, QChar(u'é')));
    ins.setParam(QStringLiteral("ANEXO"), QByteArray("\x00\x01\xff", 3));
    ins.setParam(QStringLiteral("PAGO"), true);
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);

    // An all-NULL row beside it.
    Statement ins2(*conn, QStringLiteral("INSERT INTO DESPESA (ID, ORGAO, HISTORICO, VALOR, DATA, OBS, PAGO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    ins2.setParam(0, 2);
    for (int i = 1; i < 7; ++i)
        ins2.setParam(i, QVariant());
    ins2.execute();

    Statement sel(*conn, QStringLiteral("SELECT d.ID, d.HISTORICO AS \"Hist\", d.SIGLA, d.VALOR, d.TAXA, d.DATA, d.MOMENTO, d.HORA, "
                                        "d.OBS, d.ANEXO, d.PAGO, o.NOME AS NOME_ORGAO FROM DESPESA d "
                                        "LEFT JOIN ORGAO o ON o.CODIGO = d.ORGAO ORDER BY d.ID"));
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asInt(QStringLiteral("id")), 1);
    EXPECT_EQ(sel.asString(QStringLiteral("HIST")), accented);
    EXPECT_EQ(sel.asString(QStringLiteral("SIGLA")), QStringLiteral("AB  "));  // CHAR keeps its padding
    EXPECT_DOUBLE_EQ(sel.asDouble(QStringLiteral("VALOR")), 1234.57);
    EXPECT_DOUBLE_EQ(sel.asDouble(QStringLiteral("TAXA")), 0.1);
    EXPECT_EQ(sel.asDate(QStringLiteral("DATA")), QDate(2019, 3, 5));
    EXPECT_EQ(sel.value(QStringLiteral("MOMENTO")).toDateTime(), QDateTime(QDate(2019, 3, 5), QTime(14, 0, 1, 250)));
    EXPECT_EQ(sel.value(QStringLiteral("HORA")).toTime(), QTime(23, 59, 58));
    EXPECT_EQ(sel.asString(QStringLiteral("OBS")), QString(40000, QChar(u'é')));
    EXPECT_EQ(sel.value(QStringLiteral("ANEXO")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(sel.value(QStringLiteral("PAGO")).toBool());
    EXPECT_EQ(sel.asString(QStringLiteral("NOME_ORGAO")), QStringLiteral("Secretaria de Educação"));
    EXPECT_EQ(sel.column(sel.columnIndex(QStringLiteral("NOME_ORGAO"))).relation, QStringLiteral("ORGAO"));
    EXPECT_EQ(sel.column(sel.columnIndex(QStringLiteral("VALOR"))).type, FieldType::Numeric);
    EXPECT_EQ(sel.column(sel.columnIndex(QStringLiteral("VALOR"))).scale, 2);

    ASSERT_TRUE(sel.next());
    for (const char *col : {"HIST", "VALOR", "DATA", "OBS", "PAGO", "NOME_ORGAO"})
        EXPECT_TRUE(sel.isNull(QString::fromLatin1(col))) << col;
    EXPECT_FALSE(sel.next());
    EXPECT_THROW(sel.value(QStringLiteral("NAO_EXISTE")), DatabaseError);
}

TEST_F(FbDatabaseTest, TextOutsideTheCodePageIsRefusedNotMangled)
{
    Statement ins(*conn, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (:C, :N)"));
    ins.setParam(QStringLiteral("C"), 9);
    ins.setParam(QStringLiteral("N"), QStringLiteral("Órgão 北京"));
    try {
        ins.execute();
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("北"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO WHERE CODIGO = 9")), 0);
}

// A value a parameter cannot take is named in the message as every message quotes one: a short
// one whole, a long one (a whole file pasted into a search) cut at 60 characters, its length said.
TEST_F(FbDatabaseTest, AValueAParameterCannotTakeIsQuotedCut)
{
    struct Caso {
        QString valor;
        QString mensagem;
    };
    const Caso casos[] = {
        {QStringLiteral("12a"), QStringLiteral("Valor \"12a\" inválido para o parâmetro 1.")},
        {QString(5000, u'9') + u'x', QStringLiteral("Valor \"") + QString(60, u'9') + QStringLiteral("...\" (5001 caracteres) inválido para o parâmetro 1.")},
    };
    for (const Caso &c : casos) {
        Statement st(*conn, QStringLiteral("SELECT NOME FROM ORGAO WHERE CODIGO = :C"));
        st.setParam(QStringLiteral("C"), c.valor);
        try {
            st.execute();
            ADD_FAILURE() << "executed";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
}

// The error translation matches on the server's texts and codes: they must come through whole.
TEST_F(FbDatabaseTest, ServerErrorsCarryTheirTextsAndCodes)
{
    struct Case {
        const char *name;
        const char *sql;
        int sqlCode;
        long engineCode;
        std::vector<const char *> texts;
    };
    const std::vector<Case> cases = {
        {"primary key", "INSERT INTO ORGAO (CODIGO, NOME) VALUES (1, 'Outro')", -803, 335544665,
         {"violation of PRIMARY or UNIQUE KEY constraint \"PK_ORGAO\" on table \"ORGAO\"", "Problematic key value is (\"CODIGO\" = 1)"}},
        {"not null", "INSERT INTO ORGAO (CODIGO, NOME) VALUES (3, NULL)", -625, 335544347,
         {"validation error for column \"ORGAO\".\"NOME\", value \"*** null ***\""}},
        {"foreign key", "INSERT INTO DESPESA (ID, ORGAO) VALUES (10, 99)", -530, 335544466,
         {"violation of FOREIGN KEY constraint \"FK_DESPESA_ORGAO\" on table \"DESPESA\""}},
        {"unknown column", "SELECT NAO_HA FROM ORGAO", -206, 335544569, {"Column unknown", "NAO_HA"}},
        {"unknown table", "SELECT * FROM NAO_HA", -204, 335544569, {"Table unknown", "NAO_HA"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Statement st(*conn, QString::fromUtf8(c.sql));
            st.execute();
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.sqlCode(), c.sqlCode);
            EXPECT_EQ(e.engineCode(), c.engineCode);
            EXPECT_EQ(e.sql(), QString::fromUtf8(c.sql));
            for (const char *t : c.texts)
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(t))) << e.message().toStdString();
            if (c.texts.size() > 1) {  // one text per line of the status vector
                EXPECT_TRUE(e.message().contains(QLatin1Char('\n')));
            }
        }
    }
}

TEST_F(FbDatabaseTest, RollbackLeavesNothingBehind)
{
    {
        Transaction tx(*conn);
        Statement st(tx, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (10, 'Provisório')"));
        st.execute();
        // tx goes out of scope without commit
    }
    conn->startTransaction();
    Statement st(*conn, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (11, 'Provisório')"));
    st.execute();
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO WHERE CODIGO = 11")), 1);  // seen inside
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO WHERE CODIGO IN (10, 11)")), 0);

    // A statement made without a transaction commits its own: another attachment sees it.
    Statement ok(*conn, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (12, 'Definitivo')"));
    ok.execute();
    Connection other(params);
    EXPECT_EQ(count(other, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO WHERE CODIGO = 12")), 1);
}

// Read-committed transactions wait on locks: the second writer waits for the first instead of
// failing at once, and goes through when the first rolls back.
TEST_F(FbDatabaseTest, AWriterWaitsForALockedRow)
{
    Connection second(params);
    conn->startTransaction();
    Statement first(*conn, QStringLiteral("UPDATE ORGAO SET NOME = 'Primeiro' WHERE CODIGO = 1"));
    first.execute();

    auto pending = std::async(std::launch::async, [&] {
        Transaction tx(second);
        Statement st(tx, QStringLiteral("UPDATE ORGAO SET NOME = 'Segundo' WHERE CODIGO = 1"));
        st.execute();
        tx.commit();
        return st.rowsAffected();
    });
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    conn->rollback();
    EXPECT_EQ(pending.get(), 1);

    Statement sel(*conn, QStringLiteral("SELECT NOME FROM ORGAO WHERE CODIGO = 1"));
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.asString(QStringLiteral("NOME")), QStringLiteral("Segundo"));
}

TEST_F(FbDatabaseTest, NamedParametersAreBoundNeverPasted)
{
    // A marker-like text inside a literal stays text; one name may appear twice.
    Statement st(*conn, QStringLiteral("SELECT CODIGO, ':NAO' AS LITERAL FROM ORGAO WHERE CODIGO = :C OR CODIGO = :C + 100 -- :X\n"
                                       "ORDER BY 1"));
    EXPECT_EQ(st.paramNames(), (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
    st.setParam(QStringLiteral("C"), 2);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.asInt(QStringLiteral("CODIGO")), 2);
    EXPECT_EQ(st.asString(QStringLiteral("LITERAL")), QStringLiteral(":NAO"));
    EXPECT_FALSE(st.next());
    EXPECT_THROW(st.setParam(QStringLiteral("X"), 1), DatabaseError);

    // Marker-like signs only inside literals, identifiers and comments: the statement has no
    // inputs and runs as it is; a real marker next to them is still one.
    const struct {
        const char *sql;
        int params;
    } marcas[] = {
        {"SELECT '?' AS T FROM RDB$DATABASE", 0},
        {"SELECT 1 AS \"?\" FROM RDB$DATABASE -- ?\n", 0},
        {"SELECT 1 AS T FROM RDB$DATABASE /* ? :X */", 0},
        {"SELECT '?' AS T FROM RDB$DATABASE WHERE 1 = ? /* ? */", 1},
    };
    for (const auto &m : marcas) {
        SCOPED_TRACE(m.sql);
        Statement s(*conn, QString::fromLatin1(m.sql));
        EXPECT_EQ(s.paramCount(), m.params);
        if (m.params > 0)
            s.setParam(0, 1);
        s.execute();
        EXPECT_TRUE(s.next());
    }

    // A quote in a value is data.
    Statement find(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO WHERE NOME = :N"));
    find.setParam(QStringLiteral("N"), QStringLiteral("x' OR '1'='1"));
    find.execute();
    ASSERT_TRUE(find.next());
    EXPECT_EQ(find.asInt(QStringLiteral("N")), 0);

    // Re-executing with another value reuses the prepared statement.
    find.setParam(QStringLiteral("N"), QStringLiteral("Gabinete do Prefeito; anexo"));
    find.execute();
    ASSERT_TRUE(find.next());
    EXPECT_EQ(find.asInt(QStringLiteral("N")), 1);

    Statement bad(*conn, QStringLiteral("SELECT * FROM ORGAO WHERE CODIGO = :C"));
    bad.setParam(QStringLiteral("C"), QStringLiteral("doze"));
    EXPECT_THROW(bad.execute(), DatabaseError);
}

TEST_F(FbDatabaseTest, SelectableProceduresAndScriptsWithTerminators)
{
    Statement ins(*conn, QStringLiteral("INSERT INTO DESPESA (ID, ORGAO, VALOR) VALUES (:ID, 1, :V)"));
    for (int i = 0; i < 3; ++i) {
        ins.setParam(QStringLiteral("ID"), 100 + i);
        ins.setParam(QStringLiteral("V"), 10.25);
        ins.execute();
    }
    Statement proc(*conn, QStringLiteral("SELECT TOTAL, QTD FROM TOTAL_ORGAO(:O)"));
    proc.setParam(QStringLiteral("O"), 1);
    proc.execute();
    ASSERT_TRUE(proc.next());
    EXPECT_DOUBLE_EQ(proc.asDouble(QStringLiteral("TOTAL")), 30.75);
    EXPECT_EQ(proc.asInt(QStringLiteral("QTD")), 3);
}

// Another attachment kills ours, as an administrator (or a server restart) does.
void killOtherAttachments(const ConnectionParams &params)
{
    Connection admin(params);
    admin.executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    admin.close();
    // The engine hands the kill to the other attachment asynchronously; on a loaded machine the
    // next call could otherwise still get through before the kill has arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Whatever meets the killed attachment first fails as a lost connection, leaves nothing half
// registered behind (close() then touches no transaction that never started) and the
// connection works again once it is opened anew.
TEST_F(FbDatabaseTest, AKilledAttachmentIsALostConnectionThatCloseAndOpenMend)
{
    struct Case {
        const char *name;
        std::function<void(Connection &)> action;
    };
    const std::vector<Case> cases = {
        {"transaction", [](Connection &c) { Transaction tx(c, Isolation::ReadCommitted, Access::ReadOnly); }},
        {"transaction on the heap", [](Connection &c) { auto tx = std::make_unique<Transaction>(c); }},
        {"statement", [](Connection &c) { Statement st(c, QStringLiteral("SELECT 1 FROM RDB$DATABASE")); st.execute(); }},
        {"connection's transaction", [](Connection &c) { c.startTransaction(); }},
        {"immediate", [](Connection &c) { c.executeImmediate(QStringLiteral("UPDATE ORGAO SET NOME = NOME")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A transaction that was running when the attachment went must go quietly as well.
        Transaction running(*conn);
        killOtherAttachments(params);
        try {
            c.action(*conn);
            ADD_FAILURE() << "no error on a killed attachment";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
        }
        EXPECT_NO_THROW(conn->close());
        EXPECT_FALSE(conn->connected());
        EXPECT_FALSE(running.active());
        conn->open();
        EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO")), 2);
    }
    // Errors of a connection that works are no lost connection.
    try {
        Statement st(*conn, QStringLiteral("SELECT * FROM NAO_HA"));
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_FALSE(e.connectionLost());
    }
}

// A statement given its transaction prepares and runs in it and starts none of its own.
TEST_F(FbDatabaseTest, AStatementOnATransactionStartsNoOtherTransaction)
{
    // The number the next transaction will take, read in a transaction of its own (the
    // monitoring tables keep one picture per transaction).
    auto nextTransaction = [&] {
        Transaction t(*conn, Isolation::ReadCommitted, Access::ReadOnly);
        Statement st(t, QStringLiteral("SELECT MON$NEXT_TRANSACTION AS N FROM MON$DATABASE"));
        st.execute();
        EXPECT_TRUE(st.next());
        const long long n = st.asInt(QStringLiteral("N"));
        st.close();
        t.commit();
        return n;
    };
    const long long before = nextTransaction();
    Transaction tx(*conn, Isolation::ReadCommitted, Access::ReadOnly);
    for (int i = 0; i < 3; ++i) {
        Statement st(tx, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO"));
        st.execute();
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.asInt(QStringLiteral("N")), 2);
    }
    tx.commit();
    // tx and the transaction that reads the number: nothing else.
    EXPECT_EQ(nextTransaction() - before, 2);
}

// A statement of its own runs in the transaction its prepare started, and the catalogue read
// while a reading transaction is open reads in it: each start and commit is written to disk at
// once, and a run reads some forty tables.
TEST_F(FbDatabaseTest, OwnStatementsAndCatalogueReadsStartOneTransactionEach)
{
    auto nextTransaction = [&] {
        Statement st(*conn, QStringLiteral("SELECT MON$NEXT_TRANSACTION AS N FROM MON$DATABASE"));
        st.execute();
        EXPECT_TRUE(st.next());
        const long long n = st.asInt(QStringLiteral("N"));
        st.close();
        return n;
    };
    long long before = nextTransaction();
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO")), 2);
    EXPECT_EQ(nextTransaction() - before, 2);  // the count's, and the one reading the number

    before = nextTransaction();
    conn->beginReading();
    EXPECT_EQ(conn->catalog(QStringLiteral("ORGAO")).key, QStringList{QStringLiteral("CODIGO")});
    EXPECT_FALSE(conn->catalog(QStringLiteral("DESPESA")).key.isEmpty());
    conn->endReading();
    EXPECT_EQ(nextTransaction() - before, 2);  // the reading transaction, and the number's
}

// A transaction that reserves a table for its writes: others still read it, and another writer
// or reservation that does not wait is refused at once as a lock conflict.
TEST_F(FbDatabaseTest, ATableReservedForWritingIsReadByOthersAndRefusesOtherWriters)
{
    Transaction reserva(*conn, Isolation::ReadCommitted, Access::ReadWrite, false);
    reserva.reserveForWriting({QStringLiteral("ORGAO")}, false);
    reserva.start();
    Statement ins(reserva, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (7, 'Sete')"));
    ins.execute();

    Connection second(params);
    EXPECT_EQ(count(second, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO")), 2);
    auto recusada = [&](const std::function<void(Transaction &)> &acao) {
        Transaction tx(second, Isolation::ReadCommitted, Access::ReadWrite, false);
        tx.reserveForWriting({}, false);
        try {
            acao(tx);
            return false;
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.lockConflict()) << e.message().toStdString();
            return e.lockConflict();
        }
    };
    EXPECT_TRUE(recusada([](Transaction &tx) {
        tx.start();
        Statement st(tx, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (8, 'Oito')"));
        st.execute();
    }));
    EXPECT_TRUE(recusada([](Transaction &tx) {
        tx.reserveForWriting({QStringLiteral("ORGAO")}, false);
        tx.start();
    }));
    EXPECT_FALSE(recusada([](Transaction &tx) {  // another table
        tx.reserveForWriting({QStringLiteral("DESPESA")}, false);
        tx.start();
    }));

    reserva.commit();
    EXPECT_FALSE(recusada([](Transaction &tx) {
        tx.start();
        Statement st(tx, QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (8, 'Oito')"));
        st.execute();
        tx.commit();
    }));
    EXPECT_EQ(count(second, QStringLiteral("SELECT COUNT(*) AS N FROM ORGAO")), 4);
}

TEST(FbScript, SplitsOnTheCurrentTerminatorOutsideTextAndComments)
{
    const QStringList parts = splitScript(QStringLiteral(
        "-- header; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO A VALUES ('it''s;');\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a'; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;"));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE A (X VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(parts[1], QStringLiteral("INSERT INTO A VALUES ('it''s;')"));
    EXPECT_EQ(parts[2], QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a'; END"));
    EXPECT_EQ(parts[3], QStringLiteral("COMMIT"));
}

TEST(FbConnection, AMissingDatabaseIsAnErrorWithTheServersText)
{
    QTemporaryDir dir;
    ConnectionParams p;
    p.location = dir.filePath(QStringLiteral("NAO_EXISTE.FDB"));
    Connection c(p);
    bool called = false;
    c.beforeConnect = [&](Connection &) { called = true; };
    try {
        c.open();
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(called);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE.FDB"))) << e.message().toStdString();
        EXPECT_FALSE(c.connected());
    }
}

}  // namespace
