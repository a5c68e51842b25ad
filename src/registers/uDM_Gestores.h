// Unit uDM_Gestores: the data module of the managers register (table PRALM_GEST): the list
// and edit chains, the search, the managing-unit check and the import of a "GE*.BAS" file.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"
#include "SqlQuery.h"

#include <QStringList>

// The screen's controls the module drives; plain references, cast only in AcaoTela.
struct TTelaGestores {
    QObject *EdUnidGestora = nullptr;  // the unit-code edit
    QObject *BitOk = nullptr;
    QObject *pnMsg = nullptr;          // the record-count panel
};

class TDM_Gestores : public TDM_Cadastro {
    Q_OBJECT

public:
    using TTela = TTelaGestores;

    // Opens both chains (the edit chain on no record). Needs the connection module `dm`.
    explicit TDM_Gestores(QObject *dono = nullptr);
    ~TDM_Gestores() override;

    TTela Tela;

    // List chain: code, name, start, end, role and unit of every manager, by name.
    SqlProvider dspLista;
    ClientDataSet cdsLista;
    TDataSource dsLista;
    // Edit chain: one manager by the parameter CODIGO, with its unit's name (UNIDADE, never
    // written).
    SqlProvider dspGestor;
    ClientDataSet cdsGestor;
    TDataSource dsGestor;
    // Look-ups.
    SqlQuery qrAux;

    // A new record (with a code of its own) and the focus on the unit code.
    void _Inserir();
    bool _Alterar();
    // Deletes the shown manager and saves at once, without a question.
    void _Excluir();
    // The committed save; the list is reopened after the commit.
    void _Gravar();
    void _Cancelar();
    // Opcao 0: the manager whose code is Filtro; 1: the names containing Filtro. An empty
    // filter says so and aborts silently; a code that is not a number raises.
    void _Pesquisar(const QString &Filtro, int Opcao);
    // Valor names a managing unit with non-extra-budget allotments: its code and name go into
    // the record (true); otherwise both are cleared and the user is told (false).
    bool _ValidaUnidGestora(const QString &Valor);
    // The unit chosen in the managing-unit lookup (null values clear it).
    void _DefineUnidade(const QVariant &codlo, const QVariant &nome);
    // The edit chain reopened on one manager (the list's current one, on a double click).
    void _AbreGestor(const QVariant &codigo);
    // Imports the managers of a file in the layout of "GE.BAS", every record or none: a line
    // that cannot be read or a record the database refuses stores nothing and the message
    // names the line; success is announced only when every record was stored. Failures end
    // with a silent EAbort after the message. Nothing happens without an existing file.
    void _Importar(const QString &Arquivo);

private:
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = QVariant(),
                  QVariant *resultado = nullptr);
    QString importaLinha(const QStringList &campos, int linha);
    QVariant unidadePorCodigosTce(const QString &ug, const QString &orgao, const QString &unidade);
};

// Splits a line of the import file at commas: a field may be enclosed in double quotes (a
// doubled quote inside stands for one); outside quotes, blanks and control characters end an
// unquoted field and are skipped; an empty field between two commas (or after a last comma)
// counts. A blank line has no field.
// `aspas`, when given, tells the first field whose quotes break the line (see AspasForaDoLugar).
struct AspasForaDoLugar;
QStringList SeparaCamposImportacao(const QString &linha, AspasForaDoLugar *aspas = nullptr);

// A quoted field that goes on after its closing quote (a quote inside it that was not doubled)
// or that is never closed: the fields after it are not where the file meant them.
struct AspasForaDoLugar {
    int campo = 0;        // the field, counted from 1 as the split counts; 0 when the quotes are sound
    bool fechada = true;  // false: the quote is never closed
    QString trecho;       // the field after its opening quote, to a little past the stray one
};

// The lines of an import file read as Windows-1252 (CR LF, LF or CR), without the blank
// lines that end it.
QStringList LinhasDoArquivo(const QByteArray &bytes);
