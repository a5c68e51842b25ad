// With the server of this computer down (after a reboot, before it starts, after a crash) any
// user may listen on its port. A user's tools (and the screen, through the same connection
// module) hand that user's program neither the login and password nor the database's path: they
// refuse, naming who listens there and what to do, and end with 1.
#include "FbEngine.h"
#include "OuvinteFalso.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Numbers no other test gives its users.
constexpr uid_t kOuvinte = 61161;
constexpr uid_t kUsuario = 61162;

// `pasta` and all under it become `uid`'s, links included (not what they lead to).
void DaAoUsuario(const QString &pasta, uid_t uid)
{
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    ASSERT_EQ(::lchown(QFile::encodeName(pasta).constData(), uid, gid_t(uid)), 0) << pasta.toStdString();
    while (it.hasNext()) {
        const QString f = it.next();
        ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), uid, gid_t(uid)), 0) << f.toStdString();
    }
}

TEST(Conexao, AToolSendsNothingToAnotherUsersListenerOnTheServersPort)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o root inicia programas como outros usuários";
    const QString gerasim = QStringLiteral(GERASIM_EXE), importafolha = QStringLiteral(IMPORTAFOLHA_EXE);
    const struct {
        const char *nome;
        const char *endereco;  // where the listener listens
        const char *servidor;  // "Servidor" of Kelvro.ini, %1 the listener's port; none: local mode
        const QString &programa;
    } casos[] = {
        {"localhost", "127.0.0.1", "localhost/%1", gerasim},
        {"the IPv4 loopback address, every address listened", "::", "127.0.0.1/%1", gerasim},
        {"the IPv6 loopback address, importafolha", "::", "[::1]/%1", importafolha},
        // The client library tries a file that does not open again through a server on
        // localhost, on the port its settings say: here the listener's.
        {"local mode, the year's database missing", "127.0.0.1", nullptr, gerasim},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        OuvinteFalso ouvinte(kOuvinte, c.endereco);
        ASSERT_GT(ouvinte.Porta(), 0);
        QTemporaryDir raiz;
        ASSERT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
        const QString cfg = QDir(raiz.path()).filePath(QStringLiteral("cfg"));
        const QString dados = QDir(raiz.path()).filePath(QStringLiteral("dados"));
        const QString casa = QDir(raiz.path()).filePath(QStringLiteral("casa"));
        for (const QString &p : {cfg, dados, casa})
            ASSERT_TRUE(QDir().mkpath(p));
        if (c.servidor)
            EscreveKelvroServidor(cfg, QStringLiteral("2026"), QString::fromLatin1(c.servidor).arg(ouvinte.Porta()), dados);
        else
            EscreveKelvroLocal(cfg, QStringLiteral("2026"), dados);

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"FIREBIRD", "FIREBIRD_LOCK", "ISC_USER", "ISC_PASSWORD", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            ambiente.remove(QString::fromLatin1(v));
        ambiente.insert(QStringLiteral("HOME"), casa);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa);
        ambiente.insert(QStringLiteral("PRALM_PASTA_MOTOR"), QDir(casa).filePath(QStringLiteral("motor")));
        if (!c.servidor) {
            const QString motor = QDir(casa).filePath(QStringLiteral("raiz"));
            const QString travas = QDir(casa).filePath(QStringLiteral("travas"));
            ASSERT_TRUE(fb::makeEngineRoot(motor, {QStringLiteral("ServerMode = Classic"),
                                                   QStringLiteral("RemoteServicePort = %1").arg(ouvinte.Porta())}));
            ASSERT_TRUE(QDir().mkpath(travas));
            ambiente.insert(QStringLiteral("FIREBIRD"), motor);
            ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
        }
        DaAoUsuario(casa, kUsuario);
        ASSERT_EQ(::chmod(QFile::encodeName(casa).constData(), 0700), 0);

        QProcess ferramenta;
        ferramenta.setProcessEnvironment(ambiente);
        ferramenta.setProcessChannelMode(QProcess::MergedChannels);
        ComoUsuario(ferramenta, kUsuario);
        QStringList argumentos{"--config", cfg, "--pasta", casa, "--mes", "02"};
        if (&c.programa == &gerasim)
            argumentos << QStringList{"--entidade", "1", "--municipio", "141"};
        ferramenta.start(c.programa, argumentos);
        const ResultadoPrograma r = FimDoPrograma(ferramenta);
        const QByteArray recebido = ouvinte.Recebido();

        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(recebido.isEmpty()) << "the listener received " << recebido.size() << " bytes"
                                        << (recebido.contains("JORCMAANQI1") ? ", the login among them" : "")
                                        << (recebido.contains("KELVRO2026.FDB") ? ", the database's path among them" : "");
        const QStringList trechos =
            c.servidor ? QStringList{QStringLiteral("[Erro na Base de Dados] A porta %1 deste computador").arg(ouvinte.Porta()),
                                     QStringLiteral("ocupada por um programa do usuário %1").arg(kOuvinte),
                                     QStringLiteral("/etc/init.d/firebird3.0 start, ou systemctl start firebird3.0). O Sistema será "
                                                    "finalizado.")}
                       : QStringList{QStringLiteral("Base de Dados do sistema não encontrada")};
        for (const QString &trecho : trechos)
            EXPECT_TRUE(r.saida.contains(trecho)) << r.saida.toStdString();
    }
}

}  // namespace
