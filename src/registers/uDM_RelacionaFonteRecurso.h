// Unit uDM_RelacionaFonteRecurso: the resource groups (FONGRUPO) with the court code
// FONGRUPOTCE of each, typed in the grid of the resource-group relation, and their counted
// save. The program also makes one at start-up, which only opens its grid.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "Messenger.h"
#include "SqlProvider.h"

class TDM_RelacionaFonteRecurso : public TDM_Cadastro {
    Q_OBJECT

public:
    // Opens the grid on every group. Needs the connection module `dm`.
    explicit TDM_RelacionaFonteRecurso(QObject *dono = nullptr);
    ~TDM_RelacionaFonteRecurso() override;

    // FONGRUPO (3, required), FONGRUPOTCE (3), FONGRUPODESC (70, required), FONTIPO, by group;
    // no row can be added.
    SqlProvider dspGrid;
    ClientDataSet CdsGrid;
    TDataSource dsGrid;

    // The grid's filter (empty at first).
    QString VarWhere;

    // True: only the groups without a court code; false: all. Reads the grid again, keeping
    // the codes typed and not yet saved.
    void _CheckVazios(bool somenteVazios);
    // The counted save: with refused rows it rolls back, says "Alteração cancelada, ocorreram
    // erros!" and keeps them pending; otherwise it commits and says so (a box of tipoSucesso).
    bool _Confirmar(TipoMensagem tipoSucesso = TipoMensagem::Advertencia);

private:
    void AbreGrade();
};
