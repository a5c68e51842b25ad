// Unit uDM_UnidadeReceita: the budget unit that receives the revenue entries, kept in the
// client row as the court's organ code and budget-unit code, two digits each
// (CADCLI.VORNE_REC, "0103").
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"

class TDM_UnidadeReceita : public TDM_Cadastro {
    Q_OBJECT

public:
    // Opens the client row. Needs the connection module `dm`.
    explicit TDM_UnidadeReceita(QObject *dono = nullptr);
    ~TDM_UnidadeReceita() override;

    // The client row: CGC, CLNT1, VORNE_REC and the name of the budget unit the stored code
    // names (NOME, never written).
    SqlProvider dspEmpresa;
    ClientDataSet cdsEmpresa;
    TDataSource dsEmpresa;

    bool _Alterar();
    void _Cancelar();
    // The committed save: a change the database refuses rolls back and is shown.
    void _Confirmar();
    // The budget unit chosen in the lookup: its name and its court codes, each as two digits.
    void _DefineUnidade(const QString &poderTce, const QString &codTce, const QVariant &nome);
};

// The stored code of a budget unit: the court's organ code and the court's budget-unit code,
// only their digits, two each ("1" and "3" give "0103").
QString CodigoUnidadeReceita(const QString &poderTce, const QString &codTce);
