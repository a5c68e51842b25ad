// The client dataset reading and writing a real embedded database through its SQL provider.
#include "ClientDataSet.h"
#include "SqlProvider.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const char *kSchema = R"SQL(
CREATE TABLE GRUPO (
    CODIGO INTEGER NOT NULL,
    NOME VARCHAR(40) NOT NULL,
    ATIVO CHAR(1) DEFAULT 'S' NOT NULL,
    CONSTRAINT PK_GRUPO PRIMARY KEY (CODIGO)
);
CREATE TABLE ITEM (
    ID INTEGER NOT NULL,
    GRUPO INTEGER,
    DESCRICAO VARCHAR(60) NOT NULL,
    VALOR NUMERIC(15,2),
    DATA DATE,
    OBS BLOB SUB_TYPE TEXT,
    DOBRO COMPUTED BY (VALOR * 2),
    CONSTRAINT PK_ITEM PRIMARY KEY (ID),
    CONSTRAINT FK_ITEM_GRUPO FOREIGN KEY (GRUPO) REFERENCES GRUPO (CODIGO)
);
CREATE TABLE AVULSO (NOME VARCHAR(20), QTD INTEGER, "POSITION" INTEGER);
CREATE TABLE PARES (
    A INTEGER NOT NULL,
    B VARCHAR(5) NOT NULL,
    TXT VARCHAR(10),
    CONSTRAINT PK_PARES PRIMARY KEY (B, A)
);
INSERT INTO GRUPO (CODIGO, NOME) VALUES (1, 'Material');
INSERT INTO GRUPO (CODIGO, NOME) VALUES (2, 'Serviço');
INSERT INTO ITEM (ID, GRUPO, DESCRICAO, VALOR, DATA, OBS) VALUES (1, 1, 'Papel', 10.50, '2024-01-15', 'obs um');
INSERT INTO ITEM (ID, GRUPO, DESCRICAO, VALOR, DATA, OBS) VALUES (2, 2, 'Limpeza', 200.00, NULL, NULL);
INSERT INTO AVULSO VALUES ('x', 1, 10);
INSERT INTO AVULSO VALUES ('y', NULL, 20);
INSERT INTO AVULSO VALUES ('dup', 5, 1);
INSERT INTO AVULSO VALUES ('dup', 5, 1);
CREATE TABLE GEMEOS (NOME VARCHAR(20), PERC DOUBLE PRECISION);
INSERT INTO GEMEOS VALUES ('igual', 0.1);
INSERT INTO GEMEOS VALUES ('igual', 0.1);
INSERT INTO PARES VALUES (1, 'a', 'um');
INSERT INTO PARES VALUES (1, 'b', 'dois');
COMMIT;
)SQL";

const QString kNotFound = QStringLiteral("Registro não encontrado ou alterado por outro usuário");

// Each test gets a new database file in its own temporary directory, so no test sees another's
// rows. The dataset reads and writes only through `provider`, which works over `conn`.
class SqlProviderTest : public ::testing::Test {
protected:
    // The order matters: the database and its schema must exist before the provider wraps the
    // connection, and the provider must exist before the dataset is given it. A failed ASSERT here
    // ends the setup, and the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        params.location = dir.filePath(QStringLiteral("CDS.FDB"));
        params.user = QStringLiteral("JORCMAANQI1");
        params.password = QStringLiteral("kvot");
        // `createDatabase` hands back the connection that `conn` owns. The schema script ends with
        // COMMIT, so the seed rows are visible to the separate connections that `committed` and
        // `runElsewhere` open.
        conn = fb::Connection::createDatabase(params);
        conn->executeScript(QString::fromUtf8(kSchema));
        provider = std::make_unique<SqlProvider>(*conn);
        ds.SetProvider(provider.get());
    }

    // Closing first lets a test call this again with another query on an already open dataset. The
    // next Open then reads from the database afresh.
    void open(const QString &sql)
    {
        ds.Close();
        ds.SetCommandText(sql);
        ds.Open();
    }

    // What another user sees: committed data only.
    QVariant committed(const QString &sql)
    {
        // A second connection built from the same `params` does not share `conn`'s transaction. It
        // sees only committed work. The result is the first column of the first row, or an invalid
        // QVariant when the query returns no rows.
        fb::Connection other(params);
        other.open();
        fb::Statement st(other, sql);
        st.execute();
        QVariant v = st.next() ? st.value(0) : QVariant();
        st.close();
        return v;
    }

    // Changes rows behind the dataset's back, between its read and its apply. The tests rely on
    // `conn` seeing the change afterwards, as another user's committed work.
    void runElsewhere(const QString &sql)
    {
        fb::Connection other(params);
        other.open();
        other.executeImmediate(sql);
    }

    // The appended record only enters the dataset's change log; nothing reaches the database until
    // ApplyUpdates. VALOR, DATA and OBS stay NULL. `grupo` is a QVariant so a test can pass group
    // 99, which does not exist, to make the insert fail on the foreign key.
    void appendItem(int id, const QVariant &grupo, const QString &descricao)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("GRUPO")).SetValue(grupo);
        ds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
        ds.Post();
    }

    // A failed ASSERT in a void helper only returns from the helper. The calling test goes on, but
    // the failure is still recorded.
    void editField(const char *key, const QVariant &keyValue, const char *field, const QVariant &value)
    {
        ASSERT_TRUE(ds.Locate(QString::fromLatin1(key), keyValue));
        ds.Edit();
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
        ds.Post();
    }

    QTemporaryDir dir;
    fb::ConnectionParams params;
    // Members are destroyed in reverse order: `ds` first, then `provider`, then `conn`. So the
    // dataset never outlives the provider it points to, and the provider never outlives the
    // connection it uses.
    std::unique_ptr<fb::Connection> conn;
    std::unique_ptr<SqlProvider> provider;
    ClientDataSet ds;
};

TEST_F(SqlProviderTest, OpenDefinesFieldsFromTheColumnsAndBindsNamedParameters)
{
    conn->close();  // the first dataset to open connects
    open(QStringLiteral("SELECT I.*, G.NOME AS GRUPO_NOME FROM ITEM I JOIN GRUPO G ON G.CODIGO = I.GRUPO "
                        "WHERE I.GRUPO = :GRUPO ORDER BY I.ID"));
    EXPECT_TRUE(ds.IsEmpty());  // :GRUPO without a value is NULL
    ds.Close();
    // Parameter names are matched without regard to case: "grupo" finds :GRUPO. An unknown name
    // throws instead of creating a parameter.
    ds.Params().ParamByName(QStringLiteral("grupo")).setValue(1);
    EXPECT_THROW(ds.Params().ParamByName(QStringLiteral("OUTRO")), DataSetError);
    // With GRUPO = 1, only item 1 joins and passes the filter, so one record is read.
    ds.Open();

    // Opening connected the closed connection and left no transaction running on it.
    EXPECT_TRUE(conn->connected());
    EXPECT_FALSE(conn->inTransaction());
    ASSERT_EQ(ds.RecordCount(), 1);
    // I.* expands in the table's column order, computed DOBRO included, followed by the joined
    // alias.
    EXPECT_EQ(ds.FieldNames(),
              (QStringList{"ID", "GRUPO", "DESCRICAO", "VALOR", "DATA", "OBS", "DOBRO", "GRUPO_NOME"}));

    // ID is the NOT NULL primary key, so it is required and written by updates.
    const DataSetFieldDef &id = ds.FieldByName(QStringLiteral("ID")).Def();
    EXPECT_EQ(id.type, DataSetFieldType::Integer);
    EXPECT_TRUE(id.required);
    EXPECT_TRUE(id.inUpdate);
    const DataSetFieldDef &descricao = ds.FieldByName(QStringLiteral("DESCRICAO")).Def();
    EXPECT_EQ(descricao.type, DataSetFieldType::String);
    EXPECT_EQ(descricao.size, 60);
    // NUMERIC(15,2) maps to BCD with scale 2. VALOR has no NOT NULL, so it is not required.
    const DataSetFieldDef &valor = ds.FieldByName(QStringLiteral("VALOR")).Def();
    EXPECT_EQ(valor.type, DataSetFieldType::BCD);
    EXPECT_EQ(valor.scale, 2);
    EXPECT_FALSE(valor.required);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OBS")).DataType(), DataSetFieldType::Memo);
    // A column taken from the joined table is neither written nor required.
    const DataSetFieldDef &joined = ds.FieldByName(QStringLiteral("GRUPO_NOME")).Def();
    EXPECT_FALSE(joined.inUpdate);
    EXPECT_FALSE(joined.required);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("DOBRO")).Def().inUpdate);  // computed
    // DOBRO is VALOR * 2, and VALOR of item 1 is 10.50, so it reads 21.
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsFloat(), 21);

    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Papel"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsFloat(), 10.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsDate(), QDate(2024, 1, 15));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OBS")).AsString(), QStringLiteral("obs um"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("GRUPO_NOME")).AsString(), QStringLiteral("Material"));
}

// Texts come into the dataset without a QString on the way when their bytes read the same in
// Latin-1; every other text, NULL, empty and padded ones must come back as the engine's own
// decoding of the column gives them, in every column kind.
TEST_F(SqlProviderTest, TextsComeBackAsTheStatementReadsThem)
{
    // The index in this array is stored in N, so each row read back can be matched to the text it
    // came from.
    const QString textos[] = {
        QString(),  // NULL
        QStringLiteral(""),
        QStringLiteral("simples"),
        QString::fromUtf8("Ação São João ç ÿ"),
        QString::fromUtf8("€ – “aspas” ‰ Ÿ"),
        QString::fromUtf8("metade Ç e metade €"),
    };
    // Three kinds of text column: VARCHAR, blank-padded CHAR, and (in the query) an expression
    // with no table behind it.
    conn->executeImmediate(QStringLiteral("CREATE TABLE TEXTOS (N INTEGER, V VARCHAR(30), C CHAR(30))"));
    for (int i = 0; i < int(std::size(textos)); ++i) {
        // Each insert commits in its own transaction, so the dataset's later read sees every row.
        fb::Transaction tx(*conn);
        fb::Statement st(tx, QStringLiteral("INSERT INTO TEXTOS VALUES (:N, :V, :C)"));
        st.setParam(0, i);
        // A null QString becomes an invalid QVariant, so the row stores SQL NULL and not an empty
        // text.
        st.setParam(1, textos[i].isNull() ? QVariant() : QVariant(textos[i]));
        st.setParam(2, textos[i].isNull() ? QVariant() : QVariant(textos[i]));
        st.execute();
        tx.commit();
    }
    open(QStringLiteral("SELECT N, V, C, V || '' AS EXPR FROM TEXTOS ORDER BY N"));
    ASSERT_EQ(ds.RecordCount(), int(std::size(textos)));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString &esperado = textos[ds.FieldByName(QStringLiteral("N")).AsInteger()];
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_EQ(ds.FieldByName(QStringLiteral("V")).IsNull(), esperado.isNull());
        EXPECT_EQ(ds.FieldByName(QStringLiteral("V")).Value(), esperado.isNull() ? QVariant() : QVariant(esperado));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("EXPR")).Value(), esperado.isNull() ? QVariant() : QVariant(esperado));
        // CHAR(30) comes back padded with spaces to 30 characters. "simples" reads as its 7
        // letters plus 23 spaces, and the empty text as 30 spaces.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("C")).Value(),
                  esperado.isNull() ? QVariant() : QVariant(esperado.leftJustified(30, QLatin1Char(' '))));
    }
}

TEST_F(SqlProviderTest, AColumnWithADefaultNeedNotBeFilled)
{
    // ATIVO is NOT NULL but has DEFAULT 'S', so it is not required. NOME has no default, so it is.
    open(QStringLiteral("SELECT * FROM GRUPO"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME")).Required());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("ATIVO")).Required());
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(3);
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Obras"));
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // The committed row holds 'S'. That shows the insert left the unfilled column out and let the
    // default apply; a NULL written there would break the NOT NULL rule.
    EXPECT_EQ(committed(QStringLiteral("SELECT ATIVO FROM GRUPO WHERE CODIGO = 3")).toString(), QStringLiteral("S"));
}

TEST_F(SqlProviderTest, ATextBlobIsAMemoEvenWhenEveryValueIsNull)
{
    // Item 2's OBS is NULL, so the Memo type must come from the column's metadata, not from any
    // value read.
    open(QStringLiteral("SELECT * FROM ITEM WHERE ID = 2"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OBS")).DataType(), DataSetFieldType::Memo);
    editField("ID", 2, "OBS", QStringLiteral("Observação\r\nsegunda linha"));
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT OBS FROM ITEM WHERE ID = 2")).toString(),
              QStringLiteral("Observação\r\nsegunda linha"));
}

TEST_F(SqlProviderTest, OpenInsideTheConnectionsTransactionSeesItsWork)
{
    // The insert stays uncommitted in the connection's own transaction. Opening inside that
    // transaction must see it, so three groups are read, and the transaction must still be running
    // afterwards. The rollback then removes group 3.
    conn->startTransaction();
    conn->executeImmediate(QStringLiteral("INSERT INTO GRUPO (CODIGO, NOME) VALUES (3, 'Novo')"));
    open(QStringLiteral("SELECT * FROM GRUPO"));
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(conn->inTransaction());
    conn->rollback();
}

// While the connection's reading transaction is open, every read goes through that one
// transaction; changes still go in one of their own and are committed; once it ends, each read
// has its own again.
TEST_F(SqlProviderTest, ReadsShareTheReadingTransactionWhileItIsOpen)
{
    // CURRENT_TRANSACTION names the transaction running the statement. Equal results from two
    // reads mean they shared one transaction.
    const QString qual = QStringLiteral("SELECT CURRENT_TRANSACTION AS T FROM RDB$DATABASE");
    auto transacao = [&] {
        open(qual);
        return ds.FieldByName(QStringLiteral("T")).AsString();
    };
    QString primeira, segunda;
    {
        // While `leitura` is in scope, the connection holds a reading transaction. Once the scope
        // ends, it is gone again.
        fb::ReadingScope leitura(*conn);
        ASSERT_NE(conn->readingTransaction(), nullptr);
        primeira = transacao();
        segunda = transacao();
        EXPECT_EQ(primeira, segunda);

        open(QStringLiteral("SELECT * FROM GRUPO"));
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(3);
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
        ds.Post();
        // The apply runs in a transaction of its own and commits, so another connection sees three
        // groups while the reading scope is still open. The next read still reports the first
        // transaction.
        EXPECT_EQ(ds.ApplyUpdates(0), 0);
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toInt(), 3);
        EXPECT_EQ(transacao(), primeira);
    }
    EXPECT_EQ(conn->readingTransaction(), nullptr);
    // With no reading transaction, each read runs in a new transaction, so two reads in a row
    // report different numbers.
    const QString depois = transacao();
    EXPECT_NE(depois, primeira);
    EXPECT_NE(transacao(), depois);
}

TEST_F(SqlProviderTest, ChangesAreWrittenWithBoundParametersAndLeaveTheLog)
{
    open(QStringLiteral("SELECT * FROM ITEM ORDER BY ID"));
    // Quotes and statement text inside a value. Finding it stored verbatim, with only row 2
    // removed, shows it went in as a bound value and was not pasted into the SQL.
    const QString hostile = QStringLiteral("O'Brien'); DELETE FROM ITEM; --");
    editField("ID", 1, "VALOR", 11.25);
    appendItem(3, 1, hostile);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
    ds.Delete();
    // One edit, one insert and one delete make three logged changes.
    ASSERT_EQ(ds.ChangeCount(), 3);

    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // A successful apply empties the change log and leaves no transaction open on the connection.
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("SELECT VALOR FROM ITEM WHERE ID = 1")).toDouble(), 11.25);
    EXPECT_EQ(committed(QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE ID = 3")).toString(), hostile);
    // Row 2 was deleted and row 3 inserted, so rows 1 and 3 remain.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toLongLong(), 2);

    // A composite key locates the row by all its columns.
    open(QStringLiteral("SELECT TXT, A, B FROM PARES"));
    // Two rows share A = 1, so only a WHERE using both A and B changes row 'b' alone. The key's
    // column order (B, A) differs from both the table's and the query's.
    editField("B", QStringLiteral("b"), "TXT", QStringLiteral("DOIS"));
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT TXT FROM PARES WHERE B = 'a'")).toString(), QStringLiteral("um"));
    EXPECT_EQ(committed(QStringLiteral("SELECT TXT FROM PARES WHERE B = 'b'")).toString(), QStringLiteral("DOIS"));
}

TEST_F(SqlProviderTest, OnlyTheChangedColumnsAreWritten)
{
    open(QStringLiteral("SELECT * FROM ITEM"));
    // Another user changes DESCRICAO after the read. The apply still succeeds, so the row is found
    // by its key and not by all its original values.
    runElsewhere(QStringLiteral("UPDATE ITEM SET DESCRICAO = 'Alterado por outro' WHERE ID = 1"));
    editField("ID", 1, "VALOR", 99);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // The other user's text survives. The update set only VALOR, where writing every column would
    // have put 'Papel' back.
    EXPECT_EQ(committed(QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE ID = 1")).toString(),
              QStringLiteral("Alterado por outro"));
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("SELECT VALOR FROM ITEM WHERE ID = 1")).toDouble(), 99);
}

TEST_F(SqlProviderTest, TheErrorLimitDecidesBetweenCommitAndRollback)
{
    struct Case {
        int maxErrors;
        // ApplyUpdates returns the number of failed changes.
        int errors;         // the apply stops at the first error past the limit
        bool committed;
        int pendingAfter;
    };
    // There are three inserts: 10 succeeds, 11 breaks the foreign key, and 1 repeats a key. With
    // limit 0, the first error (11) is past the limit: the apply stops, rolls back, and all 3 stay
    // pending. With limit 1, the second error is past it, with the same outcome. With limit 2, two
    // errors are allowed: it commits item 10, and the two failures stay pending. A limit of -1
    // means no limit.
    const Case cases[] = {{0, 1, false, 3}, {1, 2, false, 3}, {2, 2, true, 2}, {-1, 2, true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE("maxErrors " + std::to_string(c.maxErrors));
        open(QStringLiteral("SELECT * FROM ITEM"));
        appendItem(10, 1, QStringLiteral("válido"));
        appendItem(11, 99, QStringLiteral("grupo inexistente"));
        appendItem(1, 1, QStringLiteral("chave repetida"));

        EXPECT_EQ(ds.ApplyUpdates(c.maxErrors), c.errors);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(ds.ChangeCount(), c.pendingAfter);
        // The last error message is kept whether the apply committed or rolled back.
        EXPECT_FALSE(ds.LastApplyError().isEmpty());
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 10")).toLongLong(), c.committed ? 1 : 0);
        // Removes the committed item 10, so the next case starts from the seed rows when `open`
        // rereads.
        runElsewhere(QStringLiteral("DELETE FROM ITEM WHERE ID = 10"));
    }
}

TEST_F(SqlProviderTest, InsideTheCallersTransactionNothingIsCommittedByTheApply)
{
    open(QStringLiteral("SELECT * FROM ITEM"));
    appendItem(20, 1, QStringLiteral("vinte"));
    // When the caller has a transaction running, the apply works inside it and leaves the commit
    // to the caller.
    conn->startTransaction();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_TRUE(conn->inTransaction());
    // The log is cleared even though nothing is committed yet. Other connections see item 20 only
    // after the caller's commit.
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 20")).toLongLong(), 0);
    conn->commit();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 20")).toLongLong(), 1);

    // With a failure the caller rolls back: every change, the applied ones too, stays pending
    // so that the next save writes it again.
    appendItem(21, 1, QStringLiteral("vinte e um"));
    // Group 99 does not exist, so this insert fails on the foreign key while item 21 succeeds.
    appendItem(22, 99, QStringLiteral("grupo inexistente"));
    conn->startTransaction();
    // With no error limit, the apply goes through both changes and returns the one failure.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    conn->rollback();
    EXPECT_EQ(ds.ChangeCount(), 2);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 22));
    ds.Edit();
    // An existing group lets the next apply, in its own transaction, write items 21 and 22
    // together.
    ds.FieldByName(QStringLiteral("GRUPO")).SetAsInteger(2);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID IN (21, 22)")).toLongLong(), 2);
}

TEST_F(SqlProviderTest, ChangingOrDeletingAVanishedRecordIsAnError)
{
    // The same vanished row is tried once with an edit and once with a deletion.
    for (bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "update");
        open(QStringLiteral("SELECT * FROM ITEM"));
        runElsewhere(QStringLiteral("DELETE FROM ITEM WHERE ID = 2"));
        // The dataset still holds its copy of row 2, so Locate finds it even though the database
        // no longer has it.
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
        if (deleting) {
            ds.Delete();
        } else {
            ds.Edit();
            ds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("outra"));
            ds.Post();
        }
        // Neither the update nor the delete matches a row, so each counts as one error with the
        // fixed message. The change stays in the log.
        EXPECT_EQ(ds.ApplyUpdates(0), 1);
        EXPECT_EQ(ds.LastApplyError(), kNotFound);
        EXPECT_EQ(ds.ChangeCount(), 1);
        // Puts row 2 back as seeded, so the next iteration's read finds it again.
        runElsewhere(QStringLiteral("INSERT INTO ITEM (ID, GRUPO, DESCRICAO) VALUES (2, 2, 'Limpeza')"));
    }
}

TEST_F(SqlProviderTest, ATableWithoutKeyIsMatchedByAllItsOriginalValues)
{
    open(QStringLiteral("SELECT * FROM AVULSO"));
    // AVULSO has no key, so the row is found by every original value. Row y's NULL QTD must still
    // match for the write to land.
    editField("NOME", QStringLiteral("y"), "QTD", 7);  // its original QTD is NULL
    // POSITION had to be quoted in the schema, and the update must name it the same way to
    // succeed.
    editField("NOME", QStringLiteral("x"), "POSITION", 11);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT QTD FROM AVULSO WHERE NOME = 'y'")).toLongLong(), 7);
    EXPECT_EQ(committed(QStringLiteral("SELECT \"POSITION\" FROM AVULSO WHERE NOME = 'x'")).toLongLong(), 11);

    // Two identical rows cannot be told apart: neither is touched.
    editField("NOME", QStringLiteral("dup"), "QTD", 6);
    // The apply counts the change as one error. No row gets QTD 6, so neither duplicate was
    // written.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM AVULSO WHERE QTD = 6")).toLongLong(), 0);
}

// With the row's RDB$DB_KEY read beside it, a change or deletion touches that row and no
// other: one of two identical rows (with a float column, which equality may miss) is changed
// and the other deleted, and a row inserted gets its key back so that it can be changed next.
TEST_F(SqlProviderTest, TheRowKeyAddressesExactlyOneOfTwoIdenticalRows)
{
    // DB_KEY names the dataset field that holds the row key. The query reads G.RDB$DB_KEY into
    // that field.
    provider->SetRowIdField(QStringLiteral("DB_KEY"));
    open(QStringLiteral("SELECT G.*, G.RDB$DB_KEY FROM GEMEOS G"));
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    ds.Edit();
    // The first twin gets 0.3 and the second is deleted. The new row has a NULL PERC and a key
    // still unknown.
    ds.FieldByName(QStringLiteral("PERC")).SetAsFloat(0.3);
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.Append();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("novo"));
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // After the apply, two rows remain: the changed twin and the new row. Exactly one has 0.3.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM GEMEOS")).toLongLong(), 2);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM GEMEOS WHERE PERC = 0.3")).toLongLong(), 1);

    ASSERT_TRUE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("novo")));
    // The apply wrote the inserted row's key back, so the following edit can address that row by
    // its key.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("DB_KEY")).IsNull());
    ds.Edit();
    ds.FieldByName(QStringLiteral("PERC")).SetAsFloat(0.7);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT PERC FROM GEMEOS WHERE NOME = 'novo'")).toDouble(), 0.7);
}

// Inside the caller's transaction the changes stay logged until the caller merges them after
// its commit: a commit that fails loses nothing.
TEST_F(SqlProviderTest, MergeAfterCommitKeepsTheLogUntilTheCallerMergesIt)
{
    // With this setting, an apply inside the caller's transaction leaves the change log as it is.
    provider->SetMergeAfterCommit(true);
    open(QStringLiteral("SELECT * FROM ITEM"));
    appendItem(30, 1, QStringLiteral("trinta"));
    conn->startTransaction();
    // No errors, yet the insert stays logged. After the rollback it is still pending and gets
    // written again next time.
    EXPECT_EQ(ds.ApplyUpdates(1), 0);
    EXPECT_EQ(ds.ChangeCount(), 1);
    conn->rollback();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 30")).toLongLong(), 0);

    conn->startTransaction();
    EXPECT_EQ(ds.ApplyUpdates(1), 0);
    conn->commit();
    // Only this explicit merge, done after the commit succeeded, clears the log.
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 30")).toLongLong(), 1);
}

TEST_F(SqlProviderTest, ColumnsOfOtherTablesAreNotWritten)
{
    // NOME comes from GRUPO through the join. Only ITEM's columns are written back.
    open(QStringLiteral("SELECT I.ID, I.DESCRICAO, G.NOME FROM ITEM I JOIN GRUPO G ON G.CODIGO = I.GRUPO"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 1));
    ds.Edit();
    ds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Papel A4"));
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Outro grupo"));
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Papel A4"));
    // The group keeps its name, though the edited NOME field was posted with the rest.
    EXPECT_EQ(committed(QStringLiteral("SELECT NOME FROM GRUPO WHERE CODIGO = 1")).toString(), QStringLiteral("Material"));
}

TEST_F(SqlProviderTest, TheUpdateTableCanBeNamed)
{
    // The query reads GRUPO first. Naming ITEM, even in lower case, sends the changes to ITEM.
    provider->SetUpdateTableName(QStringLiteral("item"));
    open(QStringLiteral("SELECT G.NOME, I.ID, I.DESCRICAO FROM GRUPO G JOIN ITEM I ON I.GRUPO = G.CODIGO"));
    editField("ID", 2, "DESCRICAO", QStringLiteral("Faxina"));
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE ID = 2")).toString(), QStringLiteral("Faxina"));
}

TEST_F(SqlProviderTest, TheReconcileHandlerChoosesWhatBecomesOfAFailedChange)
{
    struct Case {
        DataSetReconcileAction action;
        int visibleAfter;
        int pendingAfter;
    };
    // Cancel undoes the deletion, so row 2 shows again and nothing is pending. Skip keeps it
    // deleted and pending. Merge keeps it deleted but drops it from the log.
    const Case cases[] = {{DataSetReconcileAction::Cancel, 2, 0},  // the deleted record comes back
                          {DataSetReconcileAction::Skip, 1, 1},
                          {DataSetReconcileAction::Merge, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.action));
        open(QStringLiteral("SELECT * FROM ITEM"));
        runElsewhere(QStringLiteral("DELETE FROM ITEM WHERE ID = 2"));
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
        ds.Delete();
        QString message;
        QVariant oldId;
        DataSetUpdateStatus kind = DataSetUpdateStatus::Unmodified;
        // The handler receives the engine's message, the record's original values and the kind of
        // change that failed. Its return value decides what happens to that change.
        ds.OnReconcileError = [&](ClientDataSet &, const DataSetUpdateError &e) {
            message = e.error.message();
            oldId = e.oldValue(QStringLiteral("ID"));
            kind = e.kind;
            return c.action;
        };
        // The failure is counted whatever the handler chooses.
        EXPECT_EQ(ds.ApplyUpdates(0), 1);
        EXPECT_EQ(message, kNotFound);
        EXPECT_EQ(oldId.toInt(), 2);
        EXPECT_EQ(kind, DataSetUpdateStatus::Deleted);
        EXPECT_EQ(ds.RecordCount(), c.visibleAfter);
        EXPECT_EQ(ds.ChangeCount(), c.pendingAfter);
        // The handler captures this iteration's locals by reference. It must be removed before
        // they go out of scope.
        ds.OnReconcileError = nullptr;
        runElsewhere(QStringLiteral("INSERT INTO ITEM (ID, GRUPO, DESCRICAO) VALUES (2, 2, 'Limpeza')"));
    }
}

// The reopen re-reads with the current command text and lays the logged changes back over the
// rows, matched by the named ID field.
TEST_F(SqlProviderTest, AReopenKeepsTheChangeLogAndHidesTheChangesItNoLongerReads)
{
    const QString todos = QStringLiteral("SELECT * FROM ITEM ORDER BY ID");
    const QString grupo1 = QStringLiteral("SELECT * FROM ITEM WHERE GRUPO = 1 ORDER BY ID");
    auto visiveis = [&] {
        QList<int> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("ID")).AsInteger();
        return ids;
    };
    auto reabre = [&](const QString &sql) {
        ds.SetCommandText(sql);
        ds.ReopenKeepingChanges(QStringLiteral("ID"));
    };
    // Item 3 exists only so this test can delete it after reading it.
    runElsewhere(QStringLiteral("INSERT INTO ITEM (ID, GRUPO, DESCRICAO) VALUES (3, 1, 'Caneta')"));
    open(todos);
    editField("ID", 1, "DESCRICAO", QStringLiteral("Papel A4"));  // read again by the new query
    editField("ID", 2, "VALOR", 250);                             // left out by it
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 3));
    ds.Delete();
    // Item 4 is in group 2, yet it stays visible after reopening with the group 1 query. Deleted
    // item 3 stays hidden. Edited item 2 is not read by that query, so it drops out of view.
    appendItem(4, 2, QStringLiteral("Balde"));
    // A column changed elsewhere shows through where nothing was typed over it.
    runElsewhere(QStringLiteral("UPDATE ITEM SET VALOR = 11 WHERE ID = 1"));

    reabre(grupo1);
    EXPECT_EQ(visiveis(), (QList<int>{1, 4}));
    EXPECT_EQ(ds.ChangeCount(), 4);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Papel A4"));
    // Only DESCRICAO was typed over on item 1, so the 11 written elsewhere shows through. The
    // record is still Modified.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsCurrency(), 11.0);
    EXPECT_EQ(ds.UpdateStatus(), DataSetUpdateStatus::Modified);

    reabre(todos);
    // Reading every item again brings item 2 back with its edited 250. Deleted item 3 stays
    // hidden.
    EXPECT_EQ(visiveis(), (QList<int>{1, 2, 4}));
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsCurrency(), 250.0);
    EXPECT_EQ(ds.UpdateStatus(), DataSetUpdateStatus::Modified);
    EXPECT_EQ(ds.ChangeCount(), 4);

    // Applied while hidden, the change is stored and leaves the dataset.
    reabre(grupo1);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(visiveis(), (QList<int>{1, 4}));
    EXPECT_EQ(committed(QStringLiteral("SELECT VALOR FROM ITEM WHERE ID = 2")).toDouble(), 250.0);
    // The update of item 1 wrote only DESCRICAO, so the 11 written elsewhere stays. NUMERIC(15,2)
    // prints with two decimals.
    EXPECT_EQ(committed(QStringLiteral("SELECT DESCRICAO || '/' || VALOR FROM ITEM WHERE ID = 1")).toString(),
              QStringLiteral("Papel A4/11.00"));
    // Item 3 was deleted and item 4 inserted, so exactly one of them exists.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID IN (3, 4)")).toInt(), 1);
}

TEST_F(SqlProviderTest, AReopenThatFailsChangesNothingAndAHiddenChangeCanBeCancelled)
{
    open(QStringLiteral("SELECT * FROM ITEM ORDER BY ID"));
    editField("ID", 2, "VALOR", 250);
    // One query names a table that does not exist. The other does not read VALOR, the edited
    // column. Both reopens must throw and leave records, log and values as they were.
    for (const char *sql : {"SELECT * FROM NADA", "SELECT ID, DESCRICAO FROM ITEM"}) {
        SCOPED_TRACE(sql);
        ds.SetCommandText(QString::fromLatin1(sql));
        EXPECT_ANY_THROW(ds.ReopenKeepingChanges(QStringLiteral("ID")));
        EXPECT_EQ(ds.RecordCount(), 2);
        EXPECT_EQ(ds.ChangeCount(), 1);
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsCurrency(), 250.0);
    }

    ds.SetCommandText(QStringLiteral("SELECT * FROM ITEM WHERE GRUPO = 1"));
    // The GRUPO = 1 query hides edited item 2. CancelUpdates discards its hidden change as well,
    // leaving one record and no changes.
    ds.ReopenKeepingChanges(QStringLiteral("ID"));
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.SetCommandText(QStringLiteral("SELECT * FROM ITEM ORDER BY ID"));
    ds.ReopenKeepingChanges(QStringLiteral("ID"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
    // With the change cancelled, item 2 shows its stored 200.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsCurrency(), 200.0);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(SqlProviderTest, AReadOnlyProviderOrADataSetWithoutOneCannotApply)
{
    open(QStringLiteral("SELECT * FROM GRUPO"));
    editField("CODIGO", 1, "NOME", QStringLiteral("x"));
    provider->SetReadOnly(true);
    // A read-only provider refuses to apply and keeps the change logged.
    EXPECT_THROW(ds.ApplyUpdates(0), DataSetError);
    EXPECT_EQ(ds.ChangeCount(), 1);

    ClientDataSet local;
    // This dataset is built from field definitions alone and has no provider, so it has nowhere to
    // apply its change.
    local.FieldDefs().Add(QStringLiteral("N"), DataSetFieldType::Integer);
    local.CreateDataSet();
    local.Append();
    local.Fields(0).SetAsInteger(1);
    local.Post();
    EXPECT_THROW(local.ApplyUpdates(0), DataSetError);
}

}  // namespace
