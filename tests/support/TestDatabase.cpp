/*
 * Builds a database for a year in a temporary folder, with files laid out as
 * ARQ<year>/KELVRO<year>.FDB, either through a server or embedded. It then runs every .sql of the
 * schema folder and then of the extra folder. Destruction drops the database, and novaConexao
 * opens further connections to it. The free functions write Kelvro.ini settings for a program
 * under test and run small queries.
 */
#include "TestDatabase.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>

TestDatabase::TestDatabase(int ano, const QString &pastaSchema, const QString &servidor, const QString &pastaAcrescimos)
    : ano_(ano)
{
    if (!dir_.isValid())
        throw fb::DatabaseError(QStringLiteral("Pasta temporária não criada: %1").arg(dir_.errorString()), 0, 0);
    const QString arq = QStringLiteral("ARQ%1").arg(ano);
    QDir(dir_.path()).mkpath(arq);
    // For example, year 2024 gives <tmp>/ARQ2024/KELVRO2024.FDB, and with server "localhost/3051"
    // the location becomes "localhost/3051:<tmp>/ARQ2024/KELVRO2024.FDB".
    params_.location = QDir(dir_.path()).filePath(QStringLiteral("%1/KELVRO%2.FDB").arg(arq).arg(ano));
    if (!servidor.isEmpty())
        params_.location = servidor + QLatin1Char(':') + params_.location;
    // The user and password of the system's own connection; the embedded engine accepts any.
    params_.user = QStringLiteral("JORCMAANQI1");
    params_.password = QStringLiteral("kvot");

    QStringList scripts;
    // The schema folder goes first, then the extras, each in name order. A folder given with no
    // .sql in it throws, and so does having both folders empty.
    for (const QString &pasta : {pastaSchema, pastaAcrescimos}) {
        if (pasta.isEmpty())
            continue;
        const QDir schema(pasta);
        const QStringList nomes = schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        if (nomes.isEmpty())
            throw fb::DatabaseError(QStringLiteral("Nenhum script em %1").arg(pasta), 0, 0);
        for (const QString &nome : nomes)
            scripts << schema.filePath(nome);
    }
    if (scripts.isEmpty())
        throw fb::DatabaseError(QStringLiteral("Nenhum script em %1").arg(pastaSchema), 0, 0);
    conn_ = fb::Connection::createDatabase(params_);
    for (const QString &script : scripts) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw fb::DatabaseError(QStringLiteral("Script ilegível: %1").arg(f.fileName()), 0, 0);
        // Each script is read whole as UTF-8 and run on the creating connection, in the order
        // collected.
        conn_->executeScript(QString::fromUtf8(f.readAll()));
    }
}

TestDatabase::~TestDatabase()
{
    // The object's own connection is released first, so it does not keep the drop from succeeding.
    conn_.reset();
    try {
        fb::Connection::dropDatabase(params_);
    } catch (const fb::DatabaseError &) {
        // Still attached elsewhere: the temporary folder goes all the same.
    }
}

std::unique_ptr<fb::Connection> TestDatabase::novaConexao() const
{
    auto c = std::make_unique<fb::Connection>(params_);
    c->open();
    return c;
}

void EscreveKelvroLocal(const QString &pastaExe, const QString &ano, const QString &pastaBases)
{
    TIniFile ini(QDir(pastaExe).filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), ano);
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), pastaBases + QLatin1Char('/'));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
}

void EscreveKelvroServidor(const QString &pastaExe, const QString &ano, const QString &servidor, const QString &pastaBases)
{
    // The local settings are written first. The same file is then opened again to add the server
    // and the server's folder, both ending in '/'.
    EscreveKelvroLocal(pastaExe, ano, pastaBases);
    TIniFile ini(QDir(pastaExe).filePath(QStringLiteral("Kelvro.ini")));
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Servidor"), servidor);
    ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Diretorio_Servidor"), pastaBases + QLatin1Char('/'));
}

long long NumeroDaConexao(fb::Connection &conexao)
{
    // CURRENT_CONNECTION is the attachment's number, which tells two connections to the same
    // database apart.
    fb::Statement st(conexao, QStringLiteral("SELECT CURRENT_CONNECTION AS C FROM RDB$DATABASE"));
    st.execute();
    st.next();
    const long long numero = st.asInt(QStringLiteral("C"));
    st.close();
    return numero;
}

long long LinhasDaTabela(const fb::ConnectionParams &base, const QString &tabela)
{
    // The count uses a connection of its own, closed afterwards. The table name goes into the SQL
    // as given, without quoting.
    fb::Connection c(base);
    c.open();
    fb::Statement st(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    st.execute();
    st.next();
    const long long n = st.value(0).toLongLong();
    st.close();
    c.close();
    return n;
}
