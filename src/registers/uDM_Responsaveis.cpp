/*
 * Builds the responsible-persons module on two chains over PRALM_RESP. One is a read-only list of
 * code, name and office, ordered by name; the other is an editable chain holding only CODIGO 1.
 * The constructor opens both and, when the list is empty, appends that row client-side. The screen
 * actions forward to the base's edit, cancel and save helpers, and _Pesquisa rebuilds the list's
 * query with a bound filter.
 */
#include "uDM_Responsaveis.h"

#include "BaseDados.h"
#include "funcoes.h"

namespace {

const QString kSqlLista = QStringLiteral(" SELECT R.CODIGO, R.GESTOR_NOME, R.GESTOR_CARGO "
                                         " FROM PRALM_RESP R ");
// Ties of name come in the order of their codes, so the list is always the same.
const QString kOrdemLista = QStringLiteral(" ORDER BY R.GESTOR_NOME, R.CODIGO");

// The edit chain reads only CODIGO 1, whatever the list shows.
const QString kSqlResp = QStringLiteral("SELECT * \nFROM PRALM_RESP\nWHERE CODIGO=1");

}  // namespace

TDM_Responsaveis::TDM_Responsaveis(QObject *dono) : TDM_Cadastro(dono), dspLista(dm->Conexao), dspResp(dm->Conexao)
{
    dspLista.SetReadOnly(true);
    cdsLista.SetProvider(&dspLista);
    cdsLista.SetCommandText(kSqlLista + kOrdemLista);
    dsLista.SetDataSet(&cdsLista);
    DefineLista(cdsLista, [this](const QString &texto) {
        AcaoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUIR"), Tela.pnMsg, texto);
    });

    dspResp.SetUpdateTableName(QStringLiteral("PRALM_RESP"));
    cdsResp.SetProvider(&dspResp);
    cdsResp.SetCommandText(kSqlResp);
    dsResp.SetDataSet(&cdsResp);
    DefineEdicao(cdsResp, QStringLiteral("CODIGO"));

    ReabreLista();
    cdsResp.Close();
    cdsResp.Open();
    // An empty list means the table has no row, so the one row is appended with CODIGO 1 and
    // posted to the client dataset.
    if (cdsLista.IsEmpty()) {
        cdsResp.Append();
        cdsResp.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
        cdsResp.Post();
    }
}

TDM_Responsaveis::~TDM_Responsaveis()
{
    cdsResp.Close();
    cdsLista.Close();
}

void TDM_Responsaveis::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                                QVariant *resultado)
{
    Q_UNUSED(resultado);
    AcaoTelaFocoCliqueLegenda(tipo, acao, controle, valor);
}

bool TDM_Responsaveis::_Alterar()
{
    return AlteraRegistro();
}

void TDM_Responsaveis::_Cancelar()
{
    CancelaAlteracoes();
}

void TDM_Responsaveis::_Confirmar()
{
    GravacaoConfirmada();
}

void TDM_Responsaveis::_ReabreLista()
{
    ReabreLista();
}

void TDM_Responsaveis::_Pesquisa(const QString &Valor, int Opcao)
{
    // The text is a bound value: a name with an apostrophe is searched as typed.
    QString condicao;
    QVariant valor;
    if (!EstaVazio(Valor)) {
        // Opcao 1 wraps the text, so "Silva" becomes "%Silva%"; Opcao 0 trims it. Any other Opcao,
        // like a blank Valor, leaves no condition and lists every row.
        if (Opcao == 1) {
            condicao = QStringLiteral(" WHERE R.GESTOR_NOME LIKE :FILTRO");
            valor = QLatin1Char('%') + Valor + QLatin1Char('%');
        } else if (Opcao == 0) {
            condicao = QStringLiteral(" WHERE R.CODIGO = :FILTRO");
            valor = Valor.trimmed();
        }
    }
    cdsLista.Close();
    cdsLista.SetCommandText(kSqlLista + condicao + kOrdemLista);
    // Only a query that contains :FILTRO has the parameter to fill.
    if (!condicao.isEmpty())
        cdsLista.Params().ParamByName(QStringLiteral("FILTRO")).setValue(valor);
    cdsLista.Open();
}
