/*
 * Starts a Firebird server of the test's own. prepara finds the installed binary and takes a free
 * port. It writes an engine root with the firebird.conf lines, makes the security database with
 * isql-fb in the same environment, then starts the server and polls the port until it answers.
 * Each failure leaves its reason in motivo_, which also tells iniciado(). The constructor kills a
 * server left running after a failure, and the destructor stops it through Para.
 */
#include "ServidorTeste.h"

#include "FbDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// A port nobody listens on now: the one the system gives a socket bound to port 0.
int portaLivre()
{
    // Binding to port 0 on loopback makes the kernel choose a port, which getsockname reads back.
    // The socket is closed so that the server can bind the port itself. The result is 0 when
    // either call fails, and prepara treats that as a failure.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

bool aceitaConexoes(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(porta));
    // A successful connect means something listens on the port; prepara takes that as the server
    // being ready.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString programaServidor()
{
    // The first of the two paths that is executable wins; empty when there is neither.
    for (const char *c : {"/usr/sbin/firebird", "/opt/firebird/bin/firebird"}) {
        if (QFileInfo(QString::fromLatin1(c)).isExecutable())
            return QString::fromLatin1(c);
    }
    return {};
}

}  // namespace

ServidorTeste::ServidorTeste(const QStringList &ajustes, bool senhaAntiga)
{
    // A process still running here means the server started but prepara gave up afterwards, for
    // example when the port never answered in time.
    if (!prepara(ajustes, senhaAntiga) && processo_.state() != QProcess::NotRunning)
        processo_.kill();
}

ServidorTeste::~ServidorTeste()
{
    Para();
}

void ServidorTeste::Para()
{
    if (processo_.state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM and gives 3 seconds. After that kill sends SIGKILL and waits up to 5
    // more.
    processo_.terminate();
    if (!processo_.waitForFinished(3000)) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

bool ServidorTeste::prepara(const QStringList &ajustes, bool senhaAntiga)
{
    const QString servidor = programaServidor();
    if (servidor.isEmpty()) {
        motivo_ = QStringLiteral("o servidor do Firebird (pacote firebird3.0-server, /usr/sbin/firebird) não está instalado");
        return false;
    }
    // Temporary folder layout: raiz is the engine root, trava the lock folder, security3.fdb the
    // security database, and dados the folder pasta() gives for databases.
    const QString raiz = pasta_.filePath(QStringLiteral("raiz"));
    const QString trava = pasta_.filePath(QStringLiteral("trava"));
    const QString seguranca = pasta_.filePath(QStringLiteral("security3.fdb"));
    QDir().mkpath(trava);
    QDir().mkpath(pasta());
    porta_ = portaLivre();
    QStringList conf{QStringLiteral("ServerMode = Super"), QStringLiteral("RemoteServicePort = %1").arg(porta_),
                     QStringLiteral("RemoteBindAddress = 127.0.0.1"), QStringLiteral("SecurityDatabase = %1").arg(seguranca)};
    // The legacy user manager is listed as a second one so that the user can also be made with
    // Legacy_UserManager below.
    if (senhaAntiga)
        conf << QStringLiteral("UserManager = Srp, Legacy_UserManager");
    // The test's own lines come after the fixed ones in the firebird.conf.
    if (porta_ == 0 || !fb::makeEngineRoot(raiz, conf + ajustes)) {
        motivo_ = QStringLiteral("pasta do servidor não preparada em %1").arg(raiz);
        return false;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), trava);

    // Its security database, made with the engine of its own root: the system's user, allowed
    // to create databases.
    QProcess isql;
    isql.setProcessEnvironment(ambiente);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                                           QStringLiteral("SYSDBA")});
    // The old way's users are kept in tables of the package's own script.
    const QString legado = senhaAntiga ? QStringLiteral("INPUT '/usr/share/firebird/3.0/security.sql';\n"
                                                         "COMMIT;\n"
                                                         "CREATE USER JORCMAANQI1 PASSWORD 'kvot' USING PLUGIN Legacy_UserManager;\n")
                                       : QString();
    // The order matters: the database comes first, then the optional legacy tables and user, then
    // the Srp user. A commit lands that user before the grant to create databases.
    isql.write(QStringLiteral("CREATE DATABASE '%1';\n"
                              "%2"
                              "CREATE USER JORCMAANQI1 PASSWORD 'kvot' USING PLUGIN Srp;\n"
                              "COMMIT;\n"
                              "GRANT CREATE DATABASE TO USER JORCMAANQI1;\n"
                              "COMMIT;\n")
                   .arg(seguranca, legado)
                   .toUtf8());
    isql.closeWriteChannel();
    // In batch mode isql exits nonzero on a failed statement. The reason shown is the process
    // error together with what it wrote on standard error.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0) {
        motivo_ = QStringLiteral("base de segurança não criada: %1%2")
                      .arg(isql.errorString(), QString::fromLocal8Bit(isql.readAllStandardError()));
        return false;
    }

    processo_.setProcessEnvironment(ambiente);
    processo_.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test process, however that ends.
    processo_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    processo_.start(servidor, {});
    if (!processo_.waitForStarted(10000)) {
        motivo_ = QStringLiteral("%1 não iniciou: %2").arg(servidor, processo_.errorString());
        return false;
    }
    QElapsedTimer espera;
    espera.start();
    // Polled every 50 ms for up to 120 seconds. A server that exits ends the wait at once, with
    // its merged output as the reason.
    while (!aceitaConexoes(porta_)) {
        if (processo_.state() == QProcess::NotRunning || espera.elapsed() > 120000) {
            motivo_ = QStringLiteral("%1 não atendeu na porta %2: %3")
                          .arg(servidor)
                          .arg(porta_)
                          .arg(QString::fromLocal8Bit(processo_.readAll()));
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}
