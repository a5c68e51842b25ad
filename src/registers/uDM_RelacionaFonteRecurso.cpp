#include "uDM_RelacionaFonteRecurso.h"

#include "Abort.h"
#include "BaseDados.h"

TDM_RelacionaFonteRecurso::TDM_RelacionaFonteRecurso(QObject *dono) : TDM_Cadastro(dono), dspGrid(dm->Conexao)
{
    CdsGrid.SetProvider(&dspGrid);
    dsGrid.SetDataSet(&CdsGrid);
    DefineEdicao(CdsGrid, QStringLiteral("FONGRUPO"));
    // The groups come from the accounting system; here only their court code is given.
    CdsGrid.BeforeInsert = [](ClientDataSet &) { Abort(); };
    AbreGrade();
}

TDM_RelacionaFonteRecurso::~TDM_RelacionaFonteRecurso()
{
    dsGrid.SetDataSet(nullptr);
}

void TDM_RelacionaFonteRecurso::AbreGrade()
{
    CdsGrid.SetCommandText(QStringLiteral("SELECT * FROM FONGRUPO ") + VarWhere + QStringLiteral(" ORDER BY FONGRUPO "));
    // A new filter must not drop the codes typed and not yet saved: they stay pending, even
    // on groups the filter hides, until a save stores them.
    if (CdsGrid.Active())
        CdsGrid.ReopenKeepingChanges(QStringLiteral("FONGRUPO"));
    else
        CdsGrid.Open();
}

void TDM_RelacionaFonteRecurso::_CheckVazios(bool somenteVazios)
{
    VarWhere = somenteVazios ? QStringLiteral(" WHERE (FONGRUPOTCE = '' OR FONGRUPOTCE IS NULL) ") : QStringLiteral(" ");
    AbreGrade();
}

bool TDM_RelacionaFonteRecurso::_Confirmar(TipoMensagem tipoSucesso)
{
    return GravacaoContada(QStringLiteral("Alteração cancelada, ocorreram erros!"), -1, tipoSucesso);
}
