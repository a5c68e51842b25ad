/*
 * Builds the entity lookup: the shared lookup frame runs a query over every row of TABEMPRESA in
 * EMPRESA order and shows its three fields, EMPRESA under the title ENTIDADE.
 */
#include "LocalizaEmpresa.h"

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget *parent)
    : TFrmLocaliza(QStringLiteral("FrmPesquisaEmpresa"), QStringLiteral("Pesquisa de Empresas"),
                   QStringLiteral("Pesquisa de Empresas"), false,
                   QStringLiteral("SELECT E.EMPRESA, E.NOME, E.CODMUNTCE FROM TABEMPRESA E ORDER BY E.EMPRESA"),
                   {{QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
                    {QStringLiteral("NOME"), QString(), 343},
                    {QStringLiteral("CODMUNTCE"), QStringLiteral("COD. MUNICÍPIO")}},
                   parent)
{
}
