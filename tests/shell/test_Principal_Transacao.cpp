// The registers' transaction routine on a real year database.
#include "Transacao.h"

#include "ClientDataSet.h"
#include "SqlProvider.h"
#include "SqlQuery.h"
#include "test_Principal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh Tdm as the global dm and starts with the global Transacao and
// ErrosGravacao cleared, because the tests read what ControlaTransacao did only through these
// globals.
class ControlaTransacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        Transacao = nullptr;
        ErrosGravacao = 0;
    }
    void TearDown() override
    {
        modulo.reset();
        // Cleared after the module is freed, so a transaction pointer from the freed module's
        // connection never reaches the next test.
        Transacao = nullptr;
    }

    // Writes on dm->Conexao directly, so the row joins whatever transaction that connection has
    // open at the time. CATEC is the column whose clash makes an apply fail later on.
    void Insere(const QString &catec) const
    {
        fb::Statement s(dm->Conexao, QStringLiteral("INSERT INTO PRALM_FOLHA (CATEC, TIPO, TIPO_FOLHA) VALUES (:CATEC, '1', '1')"));
        s.setParam(QStringLiteral("CATEC"), catec);
        s.execute();
    }
    // Rows another session sees: only what was committed.
    long long LinhasGravadas() const
    {
        // A second session on the same database sees only committed rows. Comparing its count with
        // what was inserted is how each test tells committed work from pending work.
        auto outra = ambiente.base.novaConexao();
        fb::Statement s(*outra, QStringLiteral("SELECT COUNT(*) AS N FROM PRALM_FOLHA"));
        s.execute();
        s.next();
        return s.asInt(QStringLiteral("N"));
    }

    AmbientePrincipal ambiente{false};
    std::unique_ptr<Tdm> modulo;
};

TEST_F(ControlaTransacaoTest, CommitKeepsAndRollbackUndoesWhatWasWrittenAfterBegin)
{
    ControlaTransacao(QStringLiteral("BEGIN"));
    ASSERT_NE(Transacao, nullptr);
    EXPECT_TRUE(dm->Conexao.inTransaction());
    Insere(QStringLiteral("31900000"));
    // The insert is pending, so the other session still counts 0. After the COMMIT below it counts
    // 1.
    EXPECT_EQ(LinhasGravadas(), 0);
    ControlaTransacao(QStringLiteral("COMMIT"));
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    EXPECT_EQ(LinhasGravadas(), 1);

    ControlaTransacao(QStringLiteral("BEGIN"));
    Insere(QStringLiteral("31900001"));
    ControlaTransacao(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    // The ROLLBACK drops the second insert, so the count stays at the 1 from the first commit.
    EXPECT_EQ(LinhasGravadas(), 1);
}

TEST_F(ControlaTransacaoTest, ANestedBeginSharesTheOpenTransaction)
{
    ControlaTransacao(QStringLiteral("BEGIN"));
    fb::Transaction *primeira = Transacao;
    Insere(QStringLiteral("31900000"));
    ControlaTransacao(QStringLiteral("BEGIN"));
    // The second BEGIN hands back the same transaction. One COMMIT then ends it and keeps both
    // inserts, giving 2 rows.
    EXPECT_EQ(Transacao, primeira);
    Insere(QStringLiteral("31900001"));
    ControlaTransacao(QStringLiteral("COMMIT"));
    EXPECT_FALSE(dm->Conexao.inTransaction());
    EXPECT_EQ(LinhasGravadas(), 2);
}

TEST_F(ControlaTransacaoTest, CommitOrRollbackWithNothingOpenDoNothing)
{
    for (const char *comando : {"COMMIT", "ROLLBACK"}) {
        EXPECT_NO_THROW(ControlaTransacao(QString::fromLatin1(comando))) << comando;
        EXPECT_EQ(Transacao, nullptr) << comando;
        // The fixture's connection was never opened, and a COMMIT or ROLLBACK with nothing open
        // does not open it.
        EXPECT_FALSE(dm->Conexao.connected()) << comando;
    }
}

TEST_F(ControlaTransacaoTest, OnlyTheExactCommandsAct)
{
    // Lower case, mixed case, surrounding spaces and the empty string are all ignored. This holds
    // both with no transaction and with one open.
    const char *outros[] = {"begin", "Begin", " BEGIN", "BEGIN ", "commit", "Rollback", "START", ""};
    for (const char *comando : outros) {
        ControlaTransacao(QString::fromLatin1(comando));
        EXPECT_FALSE(dm->Conexao.inTransaction()) << '"' << comando << '"';
    }

    ControlaTransacao(QStringLiteral("BEGIN"));
    Insere(QStringLiteral("31900000"));
    for (const char *comando : outros) {
        ControlaTransacao(QString::fromLatin1(comando));
        EXPECT_TRUE(dm->Conexao.inTransaction()) << '"' << comando << '"';
    }
    ControlaTransacao(QStringLiteral("COMMIT"));
    EXPECT_EQ(LinhasGravadas(), 1);
}

TEST_F(ControlaTransacaoTest, ATransactionAScreenStartedItselfIsLeftToThatScreen)
{
    // The connection's transaction is started without ControlaTransacao. From then on BEGIN leaves
    // Transacao null and COMMIT/ROLLBACK leave the transaction open, until the screen's own commit
    // makes the row visible.
    dm->Conexao.startTransaction();
    Insere(QStringLiteral("31900000"));
    ControlaTransacao(QStringLiteral("BEGIN"));
    EXPECT_EQ(Transacao, nullptr);
    ControlaTransacao(QStringLiteral("COMMIT"));
    ControlaTransacao(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(dm->Conexao.inTransaction());
    EXPECT_EQ(LinhasGravadas(), 0);
    dm->Conexao.commit();
    EXPECT_EQ(LinhasGravadas(), 1);
}

TEST_F(ControlaTransacaoTest, AClosedConnectionTakesTheTransactionWithIt)
{
    ControlaTransacao(QStringLiteral("BEGIN"));
    Insere(QStringLiteral("31900000"));
    // Closing the connection loses the uncommitted insert. The later COMMIT does not throw, clears
    // Transacao and keeps 0 rows, and a new BEGIN starts afresh.
    dm->Conexao.close();  // what the reconnection after a lost link does
    EXPECT_NO_THROW(ControlaTransacao(QStringLiteral("COMMIT")));
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_EQ(LinhasGravadas(), 0);

    ControlaTransacao(QStringLiteral("BEGIN"));
    Insere(QStringLiteral("31900000"));
    ControlaTransacao(QStringLiteral("COMMIT"));
    EXPECT_EQ(LinhasGravadas(), 1);
}

// The counted save of the registers: the apply runs inside Transacao, so one refused change
// takes the accepted ones back with it on ROLLBACK.
TEST_F(ControlaTransacaoTest, ACountedSaveRollsBackEveryChangeWhenOneFails)
{
    Insere(QStringLiteral("31900000"));
    // Written with no transaction open, yet the other session already counts it.
    ASSERT_EQ(LinhasGravadas(), 1);

    SqlProvider provedor(dm->Conexao);
    ClientDataSet cds;
    cds.SetProvider(&provedor);
    cds.SetCommandText(QStringLiteral("SELECT CATEC, TIPO, TIPO_FOLHA FROM PRALM_FOLHA"));
    cds.Open();
    auto acrescenta = [&cds](const QString &catec) {
        cds.Append();
        cds.FieldByName(QStringLiteral("CATEC")).SetAsString(catec);
        cds.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("1"));
        cds.FieldByName(QStringLiteral("TIPO_FOLHA")).SetAsString(QStringLiteral("1"));
        cds.Post();
    };
    auto salva = [&cds] {
        ControlaTransacao(QStringLiteral("BEGIN"));
        // Returns how many changes the database refused. Any refusal turns the closing command
        // into ROLLBACK.
        ErrosGravacao = cds.ApplyUpdates(-1);
        ControlaTransacao(ErrosGravacao == 0 ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    };

    acrescenta(QStringLiteral("31900001"));
    // 31900001 is accepted but 31900000 clashes with the row already there, so the save counts 1
    // error and rolls back, leaving 1 row.
    acrescenta(QStringLiteral("31900000"));  // the key is taken
    salva();
    EXPECT_EQ(ErrosGravacao, 1);
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_EQ(LinhasGravadas(), 1);

    cds.Last();
    // The ROLLBACK did not empty the dataset's pending changes. Deleting the last record removes
    // only the clashing insert, so the next save applies 31900001 with 0 errors, giving 2 rows.
    cds.Delete();  // the refused insert goes; the other one is still pending
    salva();
    EXPECT_EQ(ErrosGravacao, 0);
    EXPECT_EQ(LinhasGravadas(), 2);

    // With nothing pending, the apply refuses nothing and COMMIT changes nothing.
    salva();  // nothing left to apply
    EXPECT_EQ(ErrosGravacao, 0);
    EXPECT_EQ(LinhasGravadas(), 2);
}

}  // namespace
