// A throw-away embedded accounting database for the tests: a temporary folder laid out as
// the system expects in local mode (<pasta>/ARQ<ano>/KELVRO<ano>.FDB), the database created
// from the schema scripts of db/schema, and everything removed again by the destructor.
// db/schema is what a municipality's database has of what the system names, and nothing
// more: a query or screen that needs a column, trigger or generator of the demo's additions
// (db/schema_demo) fails here. Tests that need the demo municipality fill it with
// demo::GeraBaseDemo (library demodata), which writes only what db/schema has.
#pragma once

#include "FbDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TestDatabase {
public:
    // Raises fb::DatabaseError when the database cannot be built. With `servidor`
    // ("localhost/3050"), the database is made and reached through that server. The scripts
    // of pastaAcrescimos, when given, run after those of pastaSchema.
    explicit TestDatabase(int ano = 2026, const QString &pastaSchema = PastaEsquema(), const QString &servidor = {},
                          const QString &pastaAcrescimos = {});

    static QString PastaEsquema() { return QStringLiteral(PRALM_SOURCE_DIR "/db/schema"); }
    static QString PastaAcrescimosDemo() { return QStringLiteral(PRALM_SOURCE_DIR "/db/schema_demo"); }
    // Drops the database through the engine (no lock file left behind), then the folder.
    // Connections of the test's own must be closed first.
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    fb::Connection &conexao() { return *conn_; }
    const fb::ConnectionParams &parametros() const { return params_; }
    std::unique_ptr<fb::Connection> novaConexao() const;  // a second attachment, opened

    int ano() const { return ano_; }
    QString pasta() const { return dir_.path(); }  // plays "Caminho_Base_Dados"
    QString arquivo() const { return params_.location; }  // the .FDB file (with the server part)

private:
    QTemporaryDir dir_;
    int ano_;
    fb::ConnectionParams params_;
    std::unique_ptr<fb::Connection> conn_;
};

// Writes the Kelvro.ini of a folder that plays the executable's: local mode (no server), the
// exercise year and its databases under pastaBases (ARQ<ano>/KELVRO<ano>.FDB).
void EscreveKelvroLocal(const QString &pastaExe, const QString &ano, const QString &pastaBases);
// The same in server mode: the databases under pastaBases reached through `servidor`
// ("localhost/3050"), which also serves as the shared data folder.
void EscreveKelvroServidor(const QString &pastaExe, const QString &ano, const QString &servidor, const QString &pastaBases);

// The engine's number of the connection's attachment (CURRENT_CONNECTION): a reopened
// connection gets another one.
long long NumeroDaConexao(fb::Connection &conexao);

// The number of rows of a table, read through an attachment of its own.
long long LinhasDaTabela(const fb::ConnectionParams &base, const QString &tabela);
