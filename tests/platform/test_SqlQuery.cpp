// The query used for look-ups and statements without rows, on a real embedded database.
#include "SqlQuery.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlQuery, LooksUpWithBoundParametersAndRunsStatements)
{
    TestDatabase base(2026);
    fb::Connection &conn = base.conexao();
    conn.executeScript(QStringLiteral(
        "INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'Poder Executivo');"
        "INSERT INTO TABPODER (PODER, NOME) VALUES ('02', 'Poder Legislativo');"));

    SqlQuery qr(conn);
    qr.SetSQL(QStringLiteral("SELECT PODER, NOME FROM TABPODER WHERE NOME LIKE :NOME ORDER BY PODER"));
    qr.Params().ParamByName(QStringLiteral("NOME")).setValue(QStringLiteral("Poder%"));
    qr.Open();
    EXPECT_EQ(qr.RecordCount(), 2);
    EXPECT_EQ(qr.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Poder Executivo"));
    qr.Next();
    EXPECT_EQ(qr.FieldByName(QStringLiteral("PODER")).AsString(), QStringLiteral("02"));
    EXPECT_THROW(qr.Edit(), DataSetError);  // look-ups are read-only

    // A new text closes the open rows; the statement runs inside the caller's transaction.
    qr.SetSQL(QStringLiteral("UPDATE TABPODER SET NOME = :NOME WHERE PODER = :PODER"));
    EXPECT_FALSE(qr.Active());
    qr.Params().ParamByName(QStringLiteral("NOME")).setValue(QStringLiteral("Câmara d'Água"));
    qr.Params().ParamByName(QStringLiteral("PODER")).setValue(QStringLiteral("02"));
    conn.startTransaction();
    EXPECT_EQ(qr.ExecSQL(), 1);
    conn.rollback();

    qr.SetSQL(QStringLiteral("SELECT NOME FROM TABPODER WHERE PODER = '02'"));
    qr.Open();
    EXPECT_EQ(qr.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Poder Legislativo"));

    // Without a transaction of the caller it commits its own.
    qr.SetSQL(QStringLiteral("UPDATE TABPODER SET NOME = :NOME WHERE PODER = '02'"));
    qr.Params().ParamByName(QStringLiteral("NOME")).setValue(QStringLiteral("Câmara d'Água"));
    EXPECT_EQ(qr.ExecSQL(), 1);
    auto outra = base.novaConexao();
    fb::Statement st(*outra, QStringLiteral("SELECT NOME FROM TABPODER WHERE PODER = '02'"));
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.asString(QStringLiteral("NOME")), QStringLiteral("Câmara d'Água"));
}

}  // namespace
