// The translations on errors the server really raises: keys, required columns, update
// conflicts, unknown names, a lost connection and the look-ups of the post-error routine.
#include "Aplicacao.h"
#include "BaseDados.h"
#include "ClientDataSet.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "Messenger.h"
#include "SqlProvider.h"
#include "TestDatabase.h"
#include "TrataErros.h"
#include "uAppException.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// The fixture keeps one TestDatabase in the static member base, shared by every test in the suite
// and dropped only after the last test. Each test gets its own temporary executable folder. The
// static helpers each capture, in a fresh MessengerRoteiro, the message boxes that one translator
// shows, so box counts always start at zero for each call.
class ErrosBancoTest : public ::testing::Test {
protected:
    // Built once, before the first test of the suite runs; the argument is passed to TestDatabase
    // as it stands.
    static void SetUpTestSuite() { base = std::make_unique<TestDatabase>(2026); }
    static void TearDownTestSuite() { base.reset(); }

    void SetUp() override
    {
        // The folder is created along with the fixture. If it could not be made, the test stops
        // here instead of pointing the program at a path that does not exist.
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        // Gives the temporary executable folder the local settings that lead to the suite's
        // database folder, so that routines which look things up in the database find the test
        // one.
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base->pasta());
        // Clears any termination request left by an earlier test. UpdateConflictBetweenTwoUsers
        // expects the flag to be false before TrataErroBanco runs and true after it.
        Aplicacao::limpaSolicitacao();
    }
    void TearDown() override
    {
        // The temporary folder is deleted along with the fixture, so the executable directory is
        // emptied rather than left pointing at a removed path.
        DefineDiretorioExe(QString());
        Aplicacao::limpaSolicitacao();
    }

    // Runs on the suite's shared connection. Any server error propagates to the caller as
    // fb::DatabaseError.
    static void executa(const QString &sql) { base->conexao().executeImmediate(sql); }

    // The error the statement raises on the test's connection.
    static fb::DatabaseError provoca(const QString &sql)
    {
        try {
            executa(sql);
        } catch (const fb::DatabaseError &e) {
            return e;
        }
        // The statement succeeded when it should have failed. The failure is recorded without
        // stopping the test, and an error with an empty message and zero codes is returned, so the
        // caller's later checks on the message fail too.
        ADD_FAILURE() << "sem erro: " << sql.toStdString();
        return fb::DatabaseError(QString(), 0, 0);
    }

    // The MessengerRoteiro is built before the handler runs, so it captures every box shown during
    // the call. The handler gets a null sender.
    static std::vector<PedidoMensagem> appException(const std::exception &e)
    {
        MessengerRoteiro caixas;
        TfrmAppException().AppException(nullptr, e);
        return caixas.mostradas();
    }

    static std::vector<PedidoMensagem> trataErroBanco(const QString &m)
    {
        MessengerRoteiro caixas;
        TrataErroBanco(m);
        return caixas.mostradas();
    }

    static std::vector<PedidoMensagem> trataErroIB(const fb::DatabaseError &e)
    {
        MessengerRoteiro caixas;
        TrataErroIB(e);
        return caixas.mostradas();
    }

    // Inline static, so the fixture needs no separate definition and all its instances see the
    // same database.
    static inline std::unique_ptr<TestDatabase> base;
    // A non-static member: each test gets a new folder, removed when its fixture is destroyed.
    QTemporaryDir exe;
};

// The text TrataErroBanco shows for a required column, whether the NOT NULL error comes from the
// server or from the dataset's own check.
const QString kObrigatorio = QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
// Only the common start of the text. The tests append a line feed, the constraint name and its
// closing quote, as TrataErroBanco copies them from the server's message.
const QString kChaveEstrangeira = QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                                                 "tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de "
                                                 "chave estrangeira:");

// The same server error goes through three translators with three different results. AppException
// appends the raw message, TrataErroBanco appends it upper-cased, and TrataErroIB shows a fixed
// text without the message.
TEST_F(ErrosBancoTest, DuplicatePrimaryKey)
{
    // This first row must go in, so that the identical key in the next statement is what the
    // server rejects.
    executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (900001, 'A')"));
    const auto e = provoca(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (900001, 'B')"));
    // Makes sure the server really reported the primary-key constraint before any translation is
    // compared; another error fails here with its message printed.
    ASSERT_TRUE(e.message().contains(QStringLiteral("\"PK_PRALM_GEST\""))) << e.message().toStdString();

    auto caixas = appException(e);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + e.message());

    caixas = trataErroBanco(e.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                                              "Operação será cancelada.\r")
                                   + e.message().toUpper());

    caixas = trataErroIB(e);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"));
}

TEST_F(ErrosBancoTest, ForeignKeys)
{
    // A detail without its master: the post-error routine names the constraint.
    const auto semMestre = provoca(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('ZZ', '001')"));
    // The insert fails because TABPODER has no row 'ZZ'. The look-up still finds and shows the
    // constraint's name.
    auto caixas = trataErroBanco(semMestre.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, kChaveEstrangeira + QStringLiteral("\nFK_TABORGAO_TABPODER\""));

    // A master with details.
    executa(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('77', 'Poder de teste')"));
    executa(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('77', '001')"));
    // The delete fails because the TABORGAO row just inserted refers to poder '77'. The violation
    // is the same constraint seen from the master's side.
    const auto comDetalhe = provoca(QStringLiteral("DELETE FROM TABPODER WHERE PODER = '77'"));
    caixas = trataErroBanco(comDetalhe.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, kChaveEstrangeira + QStringLiteral("\nFK_TABORGAO_TABPODER\""));
    // For this error AppException shows only its own text, without the server's message.
    caixas = appException(comDetalhe);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                              "cadastro(s).\r\rVerifique e tente novamente..."));
    // Only the start of the text is fixed; the rest of the sentence is not checked.
    caixas = trataErroIB(comDetalhe);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("Este registro não pode ser excluído porque")));
}

TEST_F(ErrosBancoTest, RequiredColumnFromTheServerAndFromTheDataset)
{
    // NOME is left out, so the server's NOT NULL rule rejects the row.
    const auto e = provoca(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, PODER) VALUES (901, '01')"));
    auto caixas = appException(e);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("O Campo 'NOME' deve ser preenchido!!"));
    caixas = trataErroBanco(e.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, kObrigatorio);

    // The dataset checks the column the catalogue marks NOT NULL before the server sees it.
    SqlProvider provedor(base->conexao());
    // The dataset reads the table's columns through the provider on the suite's connection. Append
    // then adds a new row with NOME still unset.
    ClientDataSet cds;
    cds.SetProvider(&provedor);
    cds.SetCommandText(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = -1"));
    cds.Open();
    cds.Append();
    cds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(902);
    cds.FieldByName(QStringLiteral("PODER")).SetAsString(QStringLiteral("01"));
    // Post must throw DataSetError before anything is sent. If it returns, the test fails at once.
    try {
        cds.Post();
        FAIL() << "o post passou sem NOME";
    } catch (const DataSetError &d) {
        caixas = appException(d);
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].texto, QStringLiteral("O Campo 'NOME' deve ser preenchido!!"));
        // The dataset's message leads TrataErroBanco to the same text as the server's error did.
        caixas = trataErroBanco(d.message());
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].texto, kObrigatorio);
    }
}

TEST_F(ErrosBancoTest, UpdateConflictBetweenTwoUsers)
{
    executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, NOME) VALUES (900010, 'ORIGINAL')"));
    // A second attachment, standing for the other user.
    auto outro = base->novaConexao();
    // Starts with an empty message, so the contains check further down fails if the catch is never
    // reached.
    fb::DatabaseError erro(QString(), 0, 0);
    {
        // The second user's snapshot starts before the first user's change is committed.
        fb::Transaction snapshot(*outro, fb::Isolation::Snapshot);
        fb::Statement le(snapshot, QStringLiteral("SELECT NOME FROM PRALM_GEST WHERE CODIGO = 900010"));
        // Reading inside the snapshot before the update makes its view older than that change.
        // Closing the statement frees its cursor before the update runs.
        le.execute();
        ASSERT_TRUE(le.next());
        le.close();
        executa(QStringLiteral("UPDATE PRALM_GEST SET NOME = 'PRIMEIRO' WHERE CODIGO = 900010"));
        // Updating the same row from the older snapshot is what makes the server raise the update
        // conflict.
        fb::Statement altera(snapshot, QStringLiteral("UPDATE PRALM_GEST SET NOME = 'SEGUNDO' WHERE CODIGO = 900010"));
        try {
            altera.execute();
            FAIL() << "sem conflito";
        } catch (const fb::DatabaseError &e) {
            erro = e;
        }
    }
    // The transaction object is destroyed when its block ends, before its connection is closed
    // here.
    outro->close();
    ASSERT_TRUE(erro.message().contains(QStringLiteral("update conflicts with concurrent update"))) << erro.message().toStdString();

    auto caixas = appException(erro);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                                              "usuário.\r\rVerifique, ou tente mais tarde."));
    // AppException only warns and leaves the program running. TrataErroBanco, below, asks it to
    // end.
    EXPECT_FALSE(Aplicacao::terminoSolicitado());

    caixas = trataErroBanco(erro.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!")));
    EXPECT_TRUE(caixas[0].texto.endsWith(erro.message()));
    EXPECT_TRUE(Aplicacao::terminoSolicitado());
}

TEST_F(ErrosBancoTest, UnknownColumnAndTable)
{
    // CADCLI has no column XYZ. AppException names that column in quotes under a structure-error
    // title.
    const auto coluna = provoca(QStringLiteral("UPDATE CADCLI SET XYZ = 1"));
    auto caixas = appException(coluna);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("O Campo \"XYZ\" não foi encontrado na tabela !! ")))
        << caixas[0].texto.toStdString();
    caixas = trataErroBanco(coluna.message());
    ASSERT_EQ(caixas.size(), 1u);
    // For an unknown column, TrataErroBanco adds its own label followed by the upper-cased
    // message.
    EXPECT_TRUE(caixas[0].texto.endsWith(QStringLiteral("Erro Campo Não Encontrado:") + coluna.message().toUpper()));

    const auto tabela = provoca(QStringLiteral("DELETE FROM TABELA_QUE_NAO_HA"));
    caixas = appException(tabela);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("A Tabela \"TABELA_QUE_NAO_HA\" não foi encontrada no banco de "
                                                          "dados !! ")))
        << caixas[0].texto.toStdString();
    caixas = trataErroBanco(tabela.message());
    ASSERT_EQ(caixas.size(), 1u);
    // For an unknown table, TrataErroBanco falls back to the general text followed by the message
    // as the server sent it.
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Ocorreram Problemas...\r") + tabela.message());
}

TEST_F(ErrosBancoTest, ALostConnectionIsReopened)
{
    // Nothing listens on port 1: the network attempt fails as a lost server does.
    fb::ConnectionParams rede = base->parametros();
    // The network form host/port:file sends the attach to port 1 of the local machine instead of
    // to the embedded engine.
    rede.location = QStringLiteral("127.0.0.1/1:") + base->arquivo();
    fb::DatabaseError perdida(QString(), 0, 0);
    try {
        fb::Connection(rede).open();
        FAIL() << "conectou pela porta 1";
    } catch (const fb::DatabaseError &e) {
        perdida = e;
    }
    ASSERT_TRUE(perdida.message().toUpper().contains(QStringLiteral("UNABLE TO COMPLETE"))) << perdida.message().toStdString();

    Tdm modulo;
    // The handler reaches the connection through the global dm. It is reset to null before modulo
    // goes out of scope.
    dm = &modulo;
    // The attachment number changes when the connection is opened again, which is how the test
    // sees that a reconnection happened.
    auto conexaoAtual = [] { return NumeroDaConexao(dm->Conexao); };
    // Opening the dataset connects the module, so there is a live attachment to compare against.
    modulo.CdsCliente.Open();
    const long long antes = conexaoAtual();

    auto caixas = appException(perdida);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + perdida.message());
    ASSERT_TRUE(modulo.Conexao.connected());
    // After showing the failure text, AppException has reopened the module's connection as a new
    // attachment.
    EXPECT_NE(conexaoAtual(), antes);

    // A reconnection that fails raises inside the handler; the default display reports it.
    InstalaTratamentoExcecao();
    // From now on, every connect of the module goes to the unreachable address, so the
    // reconnection inside the handler fails.
    modulo.Conexao.beforeConnect = [rede](fb::Connection &c) { c.params() = rede; };
    {
        MessengerRoteiro roteiro;
        // Goes through the application's handler, as an escaped exception does. The first box is
        // the translation; the second, of type Erro, is the default display reporting the failed
        // reconnection.
        TAplicacao::TrataExcecao(nullptr, std::make_exception_ptr(perdida));
        ASSERT_EQ(roteiro.mostradas().size(), 2u);
        EXPECT_EQ(roteiro.mostradas()[0].texto, caixas[0].texto);
        EXPECT_EQ(roteiro.mostradas()[1].tipo, TipoMensagem::Erro);
        EXPECT_TRUE(roteiro.mostradas()[1].texto.toUpper().contains(QStringLiteral("UNABLE TO COMPLETE")));
    }
    // The failed reconnection leaves the module without a connection.
    EXPECT_FALSE(modulo.Conexao.connected());
    dm = nullptr;
}

// The embedded engine calls it "connection shutdown": an attachment killed by another one (as
// an administrator does) is a lost connection too, said as one and opened again, also with a
// transaction of the connection running and with the read that meets it starting its own.
TEST_F(ErrosBancoTest, AKilledAttachmentIsReopened)
{
    Tdm modulo;
    dm = &modulo;
    auto conexaoAtual = [] { return NumeroDaConexao(dm->Conexao); };
    // Connects the module once. Each round of the loop then kills its current attachment.
    modulo.CdsCliente.Open();

    // Once with no transaction open and once with one running, which the handler must drop as
    // well.
    for (const bool comTransacao : {false, true}) {
        SCOPED_TRACE(comTransacao ? "com transação" : "sem transação");
        // Recorded before the kill, to prove afterwards that a different attachment took its
        // place.
        const long long vitima = conexaoAtual();
        if (comTransacao)
            modulo.Conexao.startTransaction();
        // Only the module's attachment: the suite's own connection stays.
        auto outra = base->novaConexao();
        // A separate attachment deletes the module's row in the monitoring table, which ends that
        // attachment. It is closed in each round, so the suite's own connection is never touched.
        fb::Statement derruba(*outra, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        derruba.setParam(QStringLiteral("ID"), vitima);
        derruba.execute();
        derruba.close();
        outra->close();

        // Closing and then reopening makes the read go to the server, where it meets the dead
        // attachment.
        modulo.CdsCliente.Close();
        try {
            modulo.CdsCliente.Open();
            FAIL() << "a leitura passou numa conexão derrubada";
        } catch (const fb::DatabaseError &e) {
            const auto caixas = appException(e);
            ASSERT_EQ(caixas.size(), 1u);
            EXPECT_EQ(caixas[0].texto, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + e.message());
            EXPECT_TRUE(e.message().contains(QStringLiteral("shutdown"))) << e.message().toStdString();
        }
        // The handler reopened the connection, left no transaction behind and got a new attachment
        // number.
        ASSERT_TRUE(modulo.Conexao.connected());
        EXPECT_FALSE(modulo.Conexao.inTransaction());
        EXPECT_NE(conexaoAtual(), vitima);
        modulo.CdsCliente.Open();
        EXPECT_TRUE(modulo.CdsCliente.Active());
    }
    // Closed while modulo still exists, then dm is cleared before modulo is destroyed.
    modulo.Conexao.close();
    dm = nullptr;
}

TEST_F(ErrosBancoTest, DatabaseLockedForMaintenance)
{
    executa(QStringLiteral("CREATE EXCEPTION E_BANCO_BLOQUEADO 'Operação não permitida, banco de dados bloqueado!'"));
    // The block raises the user exception, so the message carries that exception's text.
    const auto e = provoca(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_BANCO_BLOQUEADO; END"));
    ASSERT_TRUE(e.message().contains(QStringLiteral("Operação não permitida"))) << e.message().toStdString();

    // CADCLI is emptied first, so the look-up reads only this row, with the lock flag set to 'S'.
    executa(QStringLiteral("DELETE FROM CADCLI"));
    executa(QStringLiteral("INSERT INTO CADCLI (CGC, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES "
                           "('07.000.000/0001-00', 'S', 'Fulano', 'Cópia de segurança')"));
    // With the lock flag on, TrataErroBanco adds the name and the note stored in CADCLI to its own
    // text, followed by the server's message.
    auto caixas = trataErroBanco(e.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                              "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                              "bloqueio: Fulano\rMensagem do usuário: Cópia de segurança\r\rErro:")
                                   + e.message());

    // With the flag set to 'N', the message is shown exactly as the server sent it.
    executa(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    caixas = trataErroBanco(e.message());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, e.message());
    // Leaves CADCLI empty, as this test found it after its own first delete.
    executa(QStringLiteral("DELETE FROM CADCLI"));
}

TEST_F(ErrosBancoTest, DiscountDetailKeyFollowsTheSuitesSettings)
{
    executa(QStringLiteral("CREATE TABLE CONFIG_KELVRO (MODULO VARCHAR(20), PARAMETRO VARCHAR(40), VALOR VARCHAR(10))"));
    // The padded ' N ' still counts as N: changing it to 'S' below is what turns the specific
    // message off.
    executa(QStringLiteral("INSERT INTO CONFIG_KELVRO VALUES ('CONTAS', 'RECEITA_DETALHE', ' N ')"));
    executa(QStringLiteral("INSERT INTO CONFIG_KELVRO VALUES ('CONTAS', 'CTA_PAG_DESCO', 'S')"));
    // Built by hand rather than raised by the server. It names the detail unique key and the
    // receipt table that the settings decide on.
    const QString m = QStringLiteral("exception 7\nUNQ1_DESCON_DETALHE\nCTA_RECEIT_DESCON_DETALHE X_DESCSUB Y_SUBORD");

    auto caixas = trataErroBanco(m);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas[0].tipo, TipoMensagem::Advertencia);
    EXPECT_TRUE(caixas[0].texto.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    // The specific text is a warning titled Atenção and ends with the whole message after its own
    // label.
    EXPECT_TRUE(caixas[0].texto.endsWith(QStringLiteral("Descrição do problema: \r") + m));

    // Neither setting "N": nothing of its own, the general message.
    executa(QStringLiteral("UPDATE CONFIG_KELVRO SET VALOR = 'S'"));
    caixas = trataErroBanco(m);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Ocorreram Problemas...\r") + m);
}

}  // namespace
