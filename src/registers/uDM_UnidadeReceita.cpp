#include "uDM_UnidadeReceita.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

// The name shown is that of the budget unit whose court codes, two digits each, give the
// stored value (the first by power and organ when several do): the value holds court codes,
// not the local ones, so the local keys cannot find it.
const QString kSqlEmpresa = QStringLiteral(
    "SELECT DISTINCT C.CGC, C.CLNT1, C.VORNE_REC,\n"
    "  (SELECT FIRST 1 O.NOME FROM TABORGAO O\n"
    "   INNER JOIN TABPODER P ON P.PODER = O.PODER\n"
    "   WHERE RIGHT(LPAD(TRIM(P.CODTCE), 20, '0'), 2) || RIGHT(LPAD(TRIM(O.CODTCE), 20, '0'), 2) = TRIM(C.VORNE_REC)\n"
    "   ORDER BY O.PODER, O.ORGAO) AS NOME\n"
    "FROM CADCLI C");

}  // namespace

QString CodigoUnidadeReceita(const QString &poderTce, const QString &codTce)
{
    return NumeroZerosEsquerda(poderTce, 2) + NumeroZerosEsquerda(codTce, 2);
}

TDM_UnidadeReceita::TDM_UnidadeReceita(QObject *dono) : TDM_Cadastro(dono), dspEmpresa(dm->Conexao)
{
    dspEmpresa.SetUpdateTableName(QStringLiteral("CADCLI"));
    dspEmpresa.SetExcludedFields({QStringLiteral("NOME")});
    cdsEmpresa.SetProvider(&dspEmpresa);
    cdsEmpresa.SetCommandText(kSqlEmpresa);
    cdsEmpresa.SetIndexFieldNames(QStringLiteral("NOME"));
    dsEmpresa.SetDataSet(&cdsEmpresa);
    DefineEdicao(cdsEmpresa, QStringLiteral("CGC"));
    cdsEmpresa.Open();
    cdsEmpresa.First();
}

TDM_UnidadeReceita::~TDM_UnidadeReceita()
{
    cdsEmpresa.Close();
}

bool TDM_UnidadeReceita::_Alterar()
{
    return AlteraRegistro();
}

void TDM_UnidadeReceita::_Cancelar()
{
    CancelaAlteracoes();
}

void TDM_UnidadeReceita::_Confirmar()
{
    GravacaoConfirmada();
}

void TDM_UnidadeReceita::_DefineUnidade(const QString &poderTce, const QString &codTce, const QVariant &nome)
{
    if (!cdsEmpresa.Active() || cdsEmpresa.IsEmpty())
        return;
    if (cdsEmpresa.State() == DataSetState::Browse)
        cdsEmpresa.Edit();
    cdsEmpresa.FieldByName(QStringLiteral("NOME")).SetValue(nome);
    cdsEmpresa.FieldByName(QStringLiteral("VORNE_REC")).SetAsString(CodigoUnidadeReceita(poderTce, codTce));
}
