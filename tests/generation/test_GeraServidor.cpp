// A month generated through a real Firebird server (one of the test's own, on a free local
// port), as a municipality whose "Kelvro.ini" names its server sees it: the schema made and the
// month written through "localhost/<port>:<path>", then the attachment killed from another
// one, as the server's administrator does, and the work going on after the reconnection.
#include "Abort.h"
#include "AmbienteGeracao.h"
#include "ServidorTeste.h"
#include "uAppException.h"

#include <gtest/gtest.h>

namespace {

TEST(GeracaoServidor, AMonthThroughAServerSurvivesAKilledAttachment)
{
    ServidorTeste servidor;
    if (!servidor.iniciado())
        GTEST_SKIP() << servidor.motivo().toStdString();
    AmbienteGeracao amb(true, servidor.local());
    ASSERT_TRUE(dm->Conexao.params().location.startsWith(servidor.local() + u':')) << dm->Conexao.params().location.toStdString();

    auto geraMarco = [&] { return amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true); };
    ASSERT_TRUE(geraMarco()) << amb.Mensagens().join(u'\n').toStdString();
    const QByteArray gestores = amb.Arquivo(QStringLiteral("GE202603.BAS"));
    ASSERT_FALSE(gestores.isEmpty());

    const long long vitima = NumeroDaConexao(dm->Conexao);
    {
        fb::Connection administrador(amb.base.parametros());
        fb::Statement derruba(administrador, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        derruba.setParam(QStringLiteral("ID"), vitima);
        derruba.execute();
        derruba.close();
        administrador.close();
    }

    // The run meets the dead attachment; the error handler says so and connects again.
    try {
        geraMarco();
        ADD_FAILURE() << "a geração passou numa conexão derrubada";
    } catch (const fb::DatabaseError &e) {
        EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
        MessengerRoteiro caixas;
        TfrmAppException().AppException(nullptr, e);
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + e.message());
    }
    ASSERT_TRUE(dm->Conexao.connected());
    EXPECT_NE(NumeroDaConexao(dm->Conexao), vitima);

    ASSERT_TRUE(geraMarco()) << amb.Mensagens().join(u'\n').toStdString();
    EXPECT_EQ(amb.Arquivo(QStringLiteral("GE202603.BAS")), gestores);
}

// The server stopped in the middle of the work: the run ends, and everything the user reads
// says that the connection was lost, not that the database is missing.
TEST(GeracaoServidor, AServerStoppedMidRunIsALostConnection)
{
    ServidorTeste servidor;
    if (!servidor.iniciado())
        GTEST_SKIP() << servidor.motivo().toStdString();
    AmbienteGeracao amb(true, servidor.local());
    auto geraMarco = [&] { return amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true); };
    ASSERT_TRUE(geraMarco()) << amb.Mensagens().join(u'\n').toStdString();

    servidor.Para();
    try {
        geraMarco();
        ADD_FAILURE() << "a geração passou com o servidor parado";
    } catch (const fb::DatabaseError &e) {
        ASSERT_TRUE(e.connectionLost()) << e.message().toStdString();
        // The reason a script prints: the meaning first, the engine's words after.
        EXPECT_TRUE(MotivoExcecao(e).startsWith(QStringLiteral("a conexão com o banco de dados foi perdida"))) << MotivoExcecao(e).toStdString();
        EXPECT_TRUE(MotivoExcecao(e).endsWith(QString(e.message()).replace(u'\n', u' '))) << MotivoExcecao(e).toStdString();
        MessengerRoteiro caixas;
        // The handler says the connection failed and tries again; the server does not answer.
        EXPECT_THROW(TfrmAppException().AppException(nullptr, e), EAbort);
        ASSERT_EQ(caixas.mostradas().size(), 2u);
        EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + e.message());
        EXPECT_EQ(caixas.mostradas()[1].texto,
                  QStringLiteral("A conexão com o servidor do Banco de Dados foi perdida: o servidor não responde (parado ou fora "
                                 "da rede) !!! O Sistema será finalizado."));
    }
}

}  // namespace
