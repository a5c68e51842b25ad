// A month generated through a real Firebird server (one of the test's own, on a free local
// port), as a municipality whose "Kelvro.ini" names its server sees it: the schema made and the
// month written through "localhost/<port>:<path>", then the attachment killed from another
// one, as the server's administrator does, and the work going on after the reconnection.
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
        EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + e.message());
    }
    ASSERT_TRUE(dm->Conexao.connected());
    EXPECT_NE(NumeroDaConexao(dm->Conexao), vitima);

    ASSERT_TRUE(geraMarco()) << amb.Mensagens().join(u'\n').toStdString();
    EXPECT_EQ(amb.Arquivo(QStringLiteral("GE202603.BAS")), gestores);
}

}  // namespace
