// Demonstration and test data for the accounting database: building a database from the
// schema scripts of db/schema and filling it with one fictitious municipality.
#pragma once

#include "FbDatabase.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace demo {

// The schema scripts of a folder ("*.sql"), in file-name order.
QStringList ScriptsDoEsquema(const QString &pastaSchema);

// Creates the database file of params.location (it must not exist; its folder is created
// when missing) and runs every script of pastaSchema in file-name order, then those of
// pastaAcrescimos when one is given (the demo's additions, db/schema_demo). Returns the
// connection left attached to the new database. A failing script raises fb::DatabaseError
// naming the statement; a folder without scripts raises fb::DatabaseError too.
// `conectada`, when given, is told the connection as soon as the database exists, and told
// nullptr before a failed build lets it go: what a caller needs to cancel the statement running
// from another thread (a signal).
std::unique_ptr<fb::Connection> CriaBaseDeScripts(const fb::ConnectionParams &params, const QString &pastaSchema,
                                                  const QString &pastaAcrescimos = {},
                                                  const std::function<void(fb::Connection *)> &conectada = {});

// Same, for a file path with the default user of the embedded engine.
std::unique_ptr<fb::Connection> CriaBaseDeScripts(const QString &arquivoFdb, const QString &pastaSchema);

// Fills a database made by CriaBaseDeScripts (with or without the demo's additions) with the municipality of São João do Jaguaribe
// for the exercise year ano: client row, powers, organs, units, the city hall, the chamber and
// the health fund, budget, bank and extra-budget accounts, creditors, commitments with their
// liquidations, items and payments, managers, works, daily allowances, payroll files and the
// pension fund. The data depend only on ano and escala. escala 1 gives a small fixture (a few
// rows per table); the movement tables grow linearly with escala (escala 200: tens of
// thousands of liquidations and items). Everything is written in one transaction, committed
// at the end. Raises std::invalid_argument for escala < 1 or a year outside kPrimeiroAnoDemo to
// kUltimoAnoDemo.
void GeraBaseDemo(fb::Connection &conn, int ano, int escala = 1);
// The exercise years the demo municipality can be made for.
constexpr int kPrimeiroAnoDemo = 1900;
constexpr int kUltimoAnoDemo = 2099;

// The municipality's fixed facts, for tests and messages.
QString NomeMunicipio();  // "São João do Jaguaribe"
int CodigoMunicipioTce();  // the court's municipality code (TABEMPRESA.CODMUNTCE, SIM CDPRALM)

// The court's code lists the demo installs (code, description): the extra-budget account codes
// ("EXTRA_ORC"), without two of the codes the demo's accounts hold, and the resource-source
// codes ("FONTE_RECURSO"), holding those of the demo's resource groups.
QList<QPair<QString, QString>> ListaExtraOrcamentaria(int ano);
QList<QPair<QString, QString>> ListaFonteRecurso();

// Number of rows of every user table of the database, ordered by table name.
QList<QPair<QString, qlonglong>> ContaLinhas(fb::Connection &conn);

// CPF and CNPJ check digits (modulo 11), for valid fictitious documents.
QString CpfComDigitos(const QString &noveDigitos);  // 9 digits in, 11 digits out
QString CnpjComDigitos(const QString &dozeDigitos);  // 12 digits in, 14 digits out

}  // namespace demo
