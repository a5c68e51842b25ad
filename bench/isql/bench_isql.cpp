// bench_isql <base> <registro> <pasta>: turns the statements a run executed (the file that
// PRALM_SQL_LOG named to gerasim of the benchmark's own build, each with its parameters written
// in and the rows it gave) into two isql-fb scripts in <pasta>, both in one read-only
// read-committed transaction as the run reads:
//   busca.sql  every select as it is, its rows fetched and printed by isql-fb (SET COUNT ON
//              prints how many, which compare.sh checks against the run's own count);
//   piso.sql   every select inside EXECUTE BLOCK ... FOR SELECT ... INTO, its rows fetched by the
//              engine into variables and nothing sent out: the floor no client can go under.
// linhas.txt gets the rows of each select that the run read to its end, "-" for one it left
// part-read. Prints the number of statements. Only selects are replayed: a run writes nothing.
#include "Cp1252.h"
#include "FbDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

struct Registro {
    QString sql;
    QString linhas;  // "-" when the run did not read to the end
};

QList<Registro> leRegistro(const QString &arquivo)
{
    QList<Registro> registros;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return registros;
    static const QRegularExpression cabecalho(QStringLiteral("^-- pralm-sql linhas=(\\d+) leitura=(\\w+)$"));
    Registro atual;
    bool dentro = false;
    QStringList texto;
    for (const QByteArray &bruta : f.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta);
        if (!dentro) {
            const auto m = cabecalho.match(linha);
            if (m.hasMatch()) {
                dentro = true;
                atual.linhas = m.captured(2) == u"completa" ? m.captured(1) : QStringLiteral("-");
                texto.clear();
            }
            continue;
        }
        if (linha == u"-- pralm-sql-fim") {
            atual.sql = texto.join(QLatin1Char('\n')).trimmed();
            registros << atual;
            dentro = false;
            continue;
        }
        texto << linha;
    }
    return registros;
}

// The type of a PSQL variable that takes the column as the engine gives it.
QString tipoDaVariavel(const fb::ColumnInfo &c)
{
    switch (c.type) {
    case fb::FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(std::clamp(c.size, 1, 32765));
    case fb::FieldType::Integer: return QStringLiteral("INTEGER");
    case fb::FieldType::BigInt: return QStringLiteral("BIGINT");
    case fb::FieldType::SmallInt: return QStringLiteral("SMALLINT");
    case fb::FieldType::Float:
    case fb::FieldType::Double: return QStringLiteral("DOUBLE PRECISION");
    case fb::FieldType::Numeric: return QStringLiteral("NUMERIC(18, %1)").arg(c.scale);
    case fb::FieldType::Date: return QStringLiteral("DATE");
    case fb::FieldType::Time: return QStringLiteral("TIME");
    case fb::FieldType::Timestamp: return QStringLiteral("TIMESTAMP");
    case fb::FieldType::Blob: return QStringLiteral("BLOB SUB_TYPE %1").arg(c.subType);
    case fb::FieldType::Boolean: return QStringLiteral("BOOLEAN");
    }
    return QStringLiteral("VARCHAR(32765)");
}

bool grava(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    // The scripts go to isql-fb in the connection's code page (-ch WIN1252).
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(cp1252::encode(texto)) >= 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: bench_isql <base> <registro> <pasta>\n");
        return 2;
    }
    fb::ConnectionParams params;
    params.location = QString::fromLocal8Bit(argv[1]);
    const QList<Registro> registros = leRegistro(QString::fromLocal8Bit(argv[2]));
    const QDir pasta(QString::fromLocal8Bit(argv[3]));
    QString busca = QStringLiteral("SET HEADING OFF;\nSET COUNT ON;\nSET TRANSACTION READ ONLY READ COMMITTED;\n");
    QString piso = QStringLiteral("SET TERM ^ ;\nSET TRANSACTION READ ONLY READ COMMITTED^\n");
    QString linhas;
    int n = 0;
    try {
        fb::Connection conn(params);
        conn.open();
        fb::Transaction tx(conn, fb::Isolation::ReadCommitted, fb::Access::ReadOnly);
        for (const Registro &r : registros) {
            fb::Statement st(tx, r.sql);
            if (!st.hasRows())
                continue;
            ++n;
            busca += r.sql + QStringLiteral(";\n");
            QStringList variaveis, declaracoes;
            for (int i = 0; i < st.columnCount(); ++i) {
                variaveis << QStringLiteral(":V%1").arg(i);
                declaracoes << QStringLiteral("DECLARE V%1 %2;").arg(i).arg(tipoDaVariavel(st.column(i)));
            }
            piso += QStringLiteral("EXECUTE BLOCK AS\n%1\nBEGIN\n  FOR %2\n  INTO %3 DO BEGIN END\nEND^\n")
                        .arg(declaracoes.join(QLatin1Char('\n')), r.sql, variaveis.join(QStringLiteral(", ")));
            linhas += r.linhas + QLatin1Char('\n');
        }
        tx.commit();
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    busca += QStringLiteral("COMMIT;\n");
    piso += QStringLiteral("COMMIT^\nSET TERM ; ^\n");
    if (!grava(pasta.filePath(QStringLiteral("busca.sql")), busca) || !grava(pasta.filePath(QStringLiteral("piso.sql")), piso) ||
        !grava(pasta.filePath(QStringLiteral("linhas.txt")), linhas))
        return 1;
    std::printf("%d\n", n);
    return 0;
}
