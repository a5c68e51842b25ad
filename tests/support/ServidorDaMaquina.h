// This computer's own Firebird server (port 3050), as the tests of scripts/servidor use it: as
// SYSDBA with the package's password, and with the login of each test's own, removed after.
#pragma once

#include "ProgramaTeste.h"

#include <QString>

// The SYSDBA password of the package (/etc/firebird/3.0/SYSDBA.password); empty when unreadable.
QString SenhaDoSysdba();

// isql-fb through the server with the login in its environment, never on its command line; `base`
// may be empty when the SQL makes its own (CREATE DATABASE).
ResultadoPrograma IsqlNoServidor(const QString &usuario, const QString &senha, const QString &base, const QString &sql);

// SQL as SYSDBA on a database made for it in a folder of the server's user under the server's
// data folder (`pasta`, made and removed around it): the accounts are the server's, reached from
// any database.
ResultadoPrograma ComoSysdba(const QString &pasta, const QString &sql);

// Drops a login of the server; false when it is still there afterwards.
bool ApagaLoginDoServidor(const QString &pasta, const QString &login);

// Every table, view, procedure, function and sequence of a database of the embedded engine opened
// to every login, so that a test's own server login may use it as the database's owner does.
void AbreATodosOsLogins(const QString &base);

// A test's folder under the server's data folder (`<prefixo><pid>-<n>`) and its server login
// (`PRALMTESTE_<pid>_<N>`), both removed when it goes; those of runs that were killed (their
// process gone) go when the next one is made.
struct BasesNoServidor {
    explicit BasesNoServidor(const QString &prefixo);
    ~BasesNoServidor();
    BasesNoServidor(const BasesNoServidor &) = delete;
    BasesNoServidor &operator=(const BasesNoServidor &) = delete;

    QString caminho;
    QString login;
};
