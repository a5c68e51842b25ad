/*
 * Reaches this computer's Firebird server through isql-fb, with the SYSDBA password read from the
 * package's file. ComoSysdba runs SQL on a throwaway database in a folder it makes and removes,
 * since the server's accounts can be reached from any database. ApagaLoginDoServidor builds on it:
 * one run drops the login, a second counts what is left. BasesNoServidor names each test's folder
 * and login from its process id and a random number, removes those of runs whose process is gone
 * when it is built, and removes its own when it goes.
 */
#include "ServidorDaMaquina.h"

#include "FbDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

QString SenhaDoSysdba()
{
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The first line that starts with ISC_PASSWORD= wins. The value after its 13 characters has
    // its quotes and surrounding spaces removed, so ISC_PASSWORD="abc" gives abc.
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith("ISC_PASSWORD="))
            return QString::fromUtf8(linha.mid(13)).remove(u'"').remove(u'\'').trimmed();
    }
    return {};
}

ResultadoPrograma IsqlNoServidor(const QString &usuario, const QString &senha, const QString &base, const QString &sql)
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    // Removed so that a root or lock folder in the inherited environment does not send isql-fb
    // anywhere but the installed server.
    a.remove(QStringLiteral("FIREBIRD"));
    a.remove(QStringLiteral("FIREBIRD_LOCK"));
    a.insert(QStringLiteral("ISC_USER"), usuario);
    a.insert(QStringLiteral("ISC_PASSWORD"), senha);
    QProcess p;
    p.setProcessEnvironment(a);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argumentos{QStringLiteral("-q"), QStringLiteral("-b")};
    if (!base.isEmpty())
        argumentos << base;
    p.start(QStringLiteral("isql-fb"), argumentos);
    // The SQL goes in on standard input. Closing the channel lets the batch end at the end of the
    // text, and FimDoPrograma then waits for the exit.
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    return FimDoPrograma(p);
}

ResultadoPrograma ComoSysdba(const QString &pasta, const QString &sql)
{
    QDir().mkpath(pasta);
    // The folder is handed to the system user firebird so that the server, running as that user,
    // can write the database file into it. Nothing is changed when no such user exists.
    if (const passwd *fb = ::getpwnam("firebird"))
        (void)::chown(QFile::encodeName(pasta).constData(), fb->pw_uid, fb->pw_gid);
    const ResultadoPrograma r =
        IsqlNoServidor(QStringLiteral("SYSDBA"), SenhaDoSysdba(), {},
                       QStringLiteral("CREATE DATABASE 'localhost:%1/sysdba.fdb';\n%2").arg(QDir(pasta).absolutePath(), sql));
    // Removed whatever the result, along with the database file made in it.
    QDir(pasta).removeRecursively();
    return r;
}

bool ApagaLoginDoServidor(const QString &pasta, const QString &login)
{
    // The DROP's result is not looked at: a login already gone fails there too, so the count below
    // decides.
    ComoSysdba(pasta, QStringLiteral("DROP USER %1 USING PLUGIN Srp;\nCOMMIT;\n").arg(login));
    const ResultadoPrograma r =
        ComoSysdba(pasta, QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM SEC$USERS WHERE SEC$USER_NAME = '%1';\n").arg(login));
    // With SET LIST ON the count prints as the name and then the value, e.g. "N      0". A count
    // of 1, or a failed run with no such line, gives false.
    return r.saida.contains(QRegularExpression(QStringLiteral("\\bN +0\\b")));
}

void AbreATodosOsLogins(const QString &base)
{
    fb::ConnectionParams p;
    p.location = base;
    p.user = QStringLiteral("JORCMAANQI1");
    p.password = QStringLiteral("kvot");
    fb::Connection c(p);
    c.open();
    {
        fb::Transaction t(c);
        // Loops over the objects whose system flag is 0 or null and grants each to PUBLIC through
        // a dynamic statement. The names are trimmed of the padding the system tables keep and
        // then quoted. Functions inside packages are left out.
        fb::Statement st(t, QStringLiteral(
                                "EXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN\n"
                                "  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO n DO\n"
                                "    EXECUTE STATEMENT 'GRANT ALL ON \"' || n || '\" TO PUBLIC';\n"
                                "  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO n DO\n"
                                "    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || n || '\" TO PUBLIC';\n"
                                "  FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0\n"
                                "      AND RDB$PACKAGE_NAME IS NULL INTO n DO\n"
                                "    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION \"' || n || '\" TO PUBLIC';\n"
                                "  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO n DO\n"
                                "    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || n || '\" TO PUBLIC';\n"
                                "END"));
        st.execute();
        t.commit();
    }
    c.close();
}

namespace {

const QString kDadosDoServidor = QStringLiteral("/var/lib/firebird/3.0/data");

QString LoginDe(const QString &processo, const QString &numero)
{
    // For example, process "1234" and number "a3f" give PRALMTESTE_1234_A3F, the same on both the
    // making and the sweeping side.
    return QStringLiteral("PRALMTESTE_%1_%2").arg(processo, numero.toUpper());
}

}  // namespace

BasesNoServidor::BasesNoServidor(const QString &prefixo)
{
    const QDir dados(kDadosDoServidor);
    for (const QString &nome : dados.entryList({prefixo + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // After the prefix, a name must split by '-' into exactly the pid and the number. A
        // "-sysdba" folder has three parts and is skipped here.
        const QStringList partes = nome.mid(prefixo.size()).split(u'-');
        bool ok = false;
        const qint64 processo = partes.value(0).toLongLong(&ok);
        // kill with signal 0 fails with ESRCH only when no such process exists, so only runs that
        // are gone are swept. A live run of another process is left alone.
        if (partes.size() == 2 && ok && processo > 0 && ::kill(pid_t(processo), 0) != 0 && errno == ESRCH) {
            ApagaLoginDoServidor(dados.filePath(nome) + QStringLiteral("-sysdba"), LoginDe(partes[0], partes[1]));
            QDir(dados.filePath(nome)).removeRecursively();
        }
    }
    const QString pid = QString::number(::getpid());
    // A random 32-bit number in hex, so two objects of one process get different names.
    const QString numero = QString::number(QRandomGenerator::global()->generate(), 16);
    caminho = dados.filePath(prefixo + pid + u'-' + numero);
    login = LoginDe(pid, numero);
}

BasesNoServidor::~BasesNoServidor()
{
    // EXPECT_TRUE records the failure without stopping the destructor, so the folder is still
    // removed.
    EXPECT_TRUE(ApagaLoginDoServidor(caminho + QStringLiteral("-sysdba"), login)) << login.toStdString() << " was left in the server";
    QDir(caminho).removeRecursively();
}
