// Building a database from the schema scripts, counting its rows, and the check digits of
// the fictitious documents. The generator itself is in DadosDemo_Gerador.cpp.
#include "DadosDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace demo {

// ---------------------------------------------------------------------------------------------
// Schema scripts

QStringList ScriptsDoEsquema(const QString &pastaSchema)
{
    QDir dir(pastaSchema);
    QStringList arquivos;
    for (const QString &nome : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        arquivos << dir.filePath(nome);
    return arquivos;
}

std::unique_ptr<fb::Connection> CriaBaseDeScripts(const fb::ConnectionParams &params, const QString &pastaSchema,
                                                  const QString &pastaAcrescimos,
                                                  const std::function<void(fb::Connection *)> &conectada)
{
    QStringList pastas{pastaSchema};
    if (!pastaAcrescimos.isEmpty())
        pastas << pastaAcrescimos;
    QStringList scripts;
    for (const QString &pasta : pastas) {
        const QStringList daPasta = ScriptsDoEsquema(pasta);
        if (daPasta.isEmpty())
            throw fb::DatabaseError(QStringLiteral("Nenhum script (*.sql) encontrado na pasta: %1").arg(pasta), 0, 0);
        scripts << daPasta;
    }
    QDir().mkpath(QFileInfo(params.location).absolutePath());

    auto conn = fb::Connection::createDatabase(params);
    if (conectada)
        conectada(conn.get());
    QString atual;
    try {
        for (const QString &script : scripts) {
            atual = QFileInfo(script).fileName();
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw fb::DatabaseError(QStringLiteral("Não foi possível ler o script: %1").arg(script), 0, 0);
            conn->executeScript(QString::fromUtf8(f.readAll()));
        }
    } catch (const fb::DatabaseError &e) {
        // A half-built database would make the next attempt fail on "file exists".
        if (conectada)
            conectada(nullptr);
        conn.reset();
        try {
            fb::Connection::dropDatabase(params);
        } catch (const fb::DatabaseError &) {
        }
        throw fb::DatabaseError(QStringLiteral("%1: %2").arg(atual, e.message()), e.sqlCode(), e.engineCode(), e.sql());
    } catch (...) {
        if (conectada)
            conectada(nullptr);
        throw;
    }
    return conn;
}

std::unique_ptr<fb::Connection> CriaBaseDeScripts(const QString &arquivoFdb, const QString &pastaSchema)
{
    fb::ConnectionParams params;
    params.location = arquivoFdb;
    return CriaBaseDeScripts(params, pastaSchema);
}

QList<QPair<QString, qlonglong>> ContaLinhas(fb::Connection &conn)
{
    QStringList tabelas;
    {
        fb::Statement st(conn, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        st.execute();
        while (st.next())
            tabelas << st.asString(QStringLiteral("NOME"));
    }
    QList<QPair<QString, qlonglong>> contagem;
    for (const QString &tabela : tabelas) {
        // The names come from the system tables; an identifier cannot be a parameter.
        fb::Statement st(conn, QStringLiteral("SELECT COUNT(*) AS N FROM \"%1\"").arg(tabela));
        st.execute();
        st.next();
        contagem.append({tabela, st.asInt(QStringLiteral("N"))});
    }
    return contagem;
}

// ---------------------------------------------------------------------------------------------
// Documents

namespace {

int digitoModulo11(const QString &digitos, const std::vector<int> &pesos)
{
    int soma = 0;
    for (int i = 0; i < int(pesos.size()); ++i)
        soma += digitos.at(i).digitValue() * pesos[size_t(i)];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

QString CpfComDigitos(const QString &noveDigitos)
{
    QString cpf = noveDigitos;
    cpf += QString::number(digitoModulo11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    cpf += QString::number(digitoModulo11(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return cpf;
}

QString CnpjComDigitos(const QString &dozeDigitos)
{
    QString cnpj = dozeDigitos;
    cnpj += QString::number(digitoModulo11(cnpj, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    cnpj += QString::number(digitoModulo11(cnpj, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return cnpj;
}

QString NomeMunicipio()
{
    return QStringLiteral("São João do Jaguaribe");
}
int CodigoMunicipioTce()
{
    return 141;
}

}  // namespace demo
