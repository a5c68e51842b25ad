// Unit BaseDados: the configuration paths of the suite (file "Kelvro.ini", section "KELVRO")
// and the connection data module of the system.
#pragma once

#include "ClientDataSet.h"
#include "EChkCNPJ.h"
#include "EChkCPF.h"
#include "FbDatabase.h"
#include "SqlProvider.h"
#include "SqlQuery.h"

#include <QString>

#include <functional>
#include <stdexcept>

// ---------------------------------------------------------------------------------------------
// Configuration file and paths
//
// Nothing here is cached: each call reads "Kelvro.ini" anew, since the suite's other modules
// may change it while the system runs.
// ---------------------------------------------------------------------------------------------

// A folder that RetornaCaminho must create could not be created. what() holds
// "Não é possível criar o diretório: " followed by the folder.
class EDiretorioNaoCriado : public std::runtime_error {
public:
    explicit EDiretorioNaoCriado(const QString &folder);
    const QString &Diretorio() const { return diretorio_; }

private:
    QString diretorio_;
};

// A text that must be a whole number is not: the year "Ano" of "Kelvro.ini" or the number of a
// path code such as "DA2". what() holds "'<text>' não é um valor inteiro válido".
class EConversaoInteiro : public std::runtime_error {
public:
    explicit EConversaoInteiro(const QString &text);
};

// The executable's file name without its extension.
QString ModuloBase();
// The executable's folder, ending with the platform's separator.
QString DiretorioExe();

// Replace the executable's folder or name (tests place their "Kelvro.ini" in a temporary
// folder); an empty text goes back to the real one.
void DefineDiretorioExe(const QString &folder);
void DefineModuloBase(const QString &name);

// True when the folder exists (links followed).
bool DiretorioExiste(const QString &folder);

// The value of the environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString &name);

// The function that installs the application's exception handler; LocalizaIni calls it on
// every call unless ModuloBase is "tavim_servidor". Nothing is called while none is defined.
void DefineInstaladorTratamentoExcecao(std::function<void()> installer);

// The folder, ending with a separator, from which the configuration file `fileName` is read:
// the executable's folder, or the per-user copy under "APPDATA" when "TERMINAL_SERVICES" is
// "S" (the copy is made on first use).
QString LocalizaIni(const QString &fileName);

// The folder or database location for a short code ("D" the year's data folder, "B" the
// year's database folder, "TD" the table-definition folder...). In server mode ("Servidor" set)
// an unknown code gives an empty text; in local mode it gives the TABDEF folder.
// Throws EDiretorioNaoCriado and EConversaoInteiro.
QString RetornaCaminho(const QString &code);

// ---------------------------------------------------------------------------------------------
// Connection data module
// ---------------------------------------------------------------------------------------------

// The exercise year (four digits): set from "Kelvro.ini" when the connection opens and from
// CADCLI.MEXER when the main window first shows.
extern QString AnoExercicio;

// The one connection of the system and the datasets shared by the screens and the generator.
class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Opens the year's database the first time a dataset needs it (ConexaoBeforeConnect).
    fb::Connection Conexao;

    SqlProvider dspClasse{Conexao};
    ClientDataSet cdsClasse;      // the expense balance builder sets its command text
    SqlProvider dspEntidade{Conexao};
    ClientDataSet CdsEntidade;    // "select * from tabempresa order by empresa ascending"
    SqlProvider dpsGestor{Conexao};
    ClientDataSet cdsGestor;      // managers of one kind, parameter TIPO
    SqlProvider dspKelvro{Conexao};
    ClientDataSet cdsKelvro;      // read-only, no command text
    SqlProvider dspCliente{Conexao};
    ClientDataSet CdsCliente;     // "SELECT * FROM CADCLI", the client's configuration row
    ClientDataSet cdsXML;         // no provider
    SqlProvider dspAux{Conexao};
    ClientDataSet cdsAux;         // every SIM writer sets its command text and walks it
    SqlProvider dspTemp{Conexao};
    ClientDataSet cdsTemp;
    SqlProvider dspCadCli{Conexao};
    ClientDataSet cdsCadCli;      // "select * from cadcli"
    ClientDataSet CdsNomesArquivos;  // one field, Endereco

    SqlQuery qrAux{Conexao};        // the expense balance builder's single-value queries
    SqlQuery qrVerifica2{Conexao};
    SqlQuery qrAtualiza{Conexao};   // the works register's organ look-up

    // Taxpayer-number checks of the pension fund's committee and council members; tied to no
    // edit, every property at its default.
    TEvCheckCPF CheckCPF;
    TEvCheckCNPJ CheckCNPJ;

    // The connection's before-connect handler: reads the year and attaches the connection to
    // its database, which is the check that it can be opened. A database that cannot be
    // opened shows its message (missing, or in use by another program's engine), asks the
    // program to end and aborts the connection (EAbort) without a second attempt.
    void ConexaoBeforeConnect(fb::Connection &conexao);

    // True when a database file of that name can be opened in the folder RetornaCaminho gives
    // for the kind (a "D" in the kind reads as "B"). Never raises, never shows a message.
    bool BaseDadosExiste(const QString &arquivo, const QString &tipo);

    // Connection parameters for the year's databases: the suite's user, unless "Kelvro.ini"
    // (keys "User_Name", "Password") or the environment (ISC_USER, ISC_PASSWORD) says otherwise.
    static fb::ConnectionParams ParametrosConexao();
};

extern Tdm *dm;
