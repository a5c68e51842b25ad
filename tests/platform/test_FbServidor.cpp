// What an attachment sends toward a server: to a real one, only the server's secure proofs of
// the password on an encrypted wire; to a program of another system user listening where a
// server of this computer is looked for, nothing at all.
#include "FbDatabase.h"
#include "OuvinteFalso.h"
#include "ServidorTeste.h"

#include <gtest/gtest.h>

#include <QDir>

#include <unistd.h>

namespace {

// A number no other test gives its users.
constexpr uid_t kOuvinte = 61160;

fb::ConnectionParams Parametros(const QString &local)
{
    fb::ConnectionParams p;
    p.location = local;
    p.user = QStringLiteral("JORCMAANQI1");
    p.password = QStringLiteral("kvot");
    return p;
}

// However the location spells the server of this computer and whatever address the listener
// takes, opening or creating a database is refused before a byte is sent, naming the user and
// the port.
TEST(FbServidor, AnotherUsersListenerOnTheServersPortIsNamedAndSentNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const char *const caminho = "/var/lib/pralm-dados/ARQ2026/KELVRO2026.FDB";
    const struct {
        const char *nome;
        const char *endereco;  // where the listener listens
        const char *local;     // the location, %1 the listener's port
        bool cria;
    } casos[] = {
        {"localhost with the port after a slash", "127.0.0.1", "localhost/%1:%2", false},
        {"the IPv4 loopback address, every address listened", "::", "127.0.0.1/%1:%2", false},
        {"the IPv6 loopback address in brackets", "::", "[::1]/%1:%2", false},
        {"a URL, creating the database", "127.0.0.1", "inet://localhost:%1/%2", true},
        {"an IPv4 URL", "127.0.0.1", "inet4://127.0.0.1:%1/%2", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        OuvinteFalso ouvinte(kOuvinte, c.endereco);
        ASSERT_GT(ouvinte.Porta(), 0);
        const fb::ConnectionParams p = Parametros(QString::fromLatin1(c.local).arg(ouvinte.Porta()).arg(QLatin1String(caminho)));
        try {
            if (c.cria) {
                fb::Connection::createDatabase(p);
            } else {
                fb::Connection conexao(p);
                conexao.attach();
            }
            ADD_FAILURE() << "connected to another user's listener";
        } catch (const fb::DatabaseError &e) {
            EXPECT_TRUE(e.untrustedListener()) << e.message().toStdString();
            for (const QString &trecho : {QStringLiteral("A porta %1 deste computador").arg(ouvinte.Porta()),
                                          QStringLiteral("ocupada por um programa do usuário %1, e não pelo servidor").arg(kOuvinte),
                                          QStringLiteral("/etc/init.d/firebird3.0 start")})
                EXPECT_TRUE(e.message().contains(trecho)) << e.message().toStdString();
        }
        const QByteArray recebido = ouvinte.Recebido();
        EXPECT_TRUE(recebido.isEmpty()) << "the listener received " << recebido.size() << " bytes"
                                        << (recebido.contains("JORCMAANQI1") ? ", the login among them" : "")
                                        << (recebido.contains(caminho) ? ", the database's path among them" : "");
    }
}

// A real server is reached with the secure proof on an encrypted wire; one that would take the
// old proof (whose hash whoever answers may crack) or an open wire refuses the attachment.
TEST(FbServidor, OnlyTheSecureProofOnAnEncryptedWireReachesAServer)
{
    const struct {
        const char *nome;
        QStringList ajustes;  // of the server
        bool senhaAntiga;
        bool entra;
    } casos[] = {
        {"the server's defaults", {}, false, true},
        {"the server takes only the old proof", {QStringLiteral("AuthServer = Legacy_Auth"), QStringLiteral("WireCrypt = Enabled")}, true, false},
        {"the server keeps the wire open", {QStringLiteral("WireCrypt = Disabled")}, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ServidorTeste servidor(c.ajustes, c.senhaAntiga);
        if (!servidor.iniciado())
            GTEST_SKIP() << servidor.motivo().toStdString();
        // Made by this test's embedded engine, then served by the server.
        const QString arquivo = QDir(servidor.pasta()).filePath(QStringLiteral("base.fdb"));
        fb::Connection::createDatabase(Parametros(arquivo))->close();
        fb::Connection conexao(Parametros(servidor.local() + u':' + arquivo));
        if (!c.entra) {
            EXPECT_THROW(conexao.attach(), fb::DatabaseError);
            if (conexao.connected()) {
                fb::Statement metodo(conexao, QStringLiteral("SELECT MON$AUTH_METHOD AS M FROM MON$ATTACHMENTS "
                                                             "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
                metodo.execute();
                metodo.next();
                ADD_FAILURE() << "attached with " << metodo.asString(QStringLiteral("M")).toStdString();
                metodo.close();
            }
            continue;
        }
        ASSERT_NO_THROW(conexao.attach());
        fb::Statement st(conexao, QStringLiteral("SELECT TRIM(MON$AUTH_METHOD) AS METODO, RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') AS "
                                                 "CIFRADA FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        st.execute();
        ASSERT_TRUE(st.next());
        EXPECT_TRUE(QStringList({QStringLiteral("Srp"), QStringLiteral("Srp256")}).contains(st.asString(QStringLiteral("METODO"))))
            << st.asString(QStringLiteral("METODO")).toStdString();
        EXPECT_EQ(st.asString(QStringLiteral("CIFRADA")).toStdString(), "TRUE");
        st.close();
        conexao.close();
    }
}

}  // namespace
