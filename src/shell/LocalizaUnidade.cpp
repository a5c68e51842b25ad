/*
 * Builds the managing-unit lookup, with the gradient strip under its heading, listing the units
 * that have a DESDIS row whose EXTRA is 'N'.
 */
#include "LocalizaUnidade.h"

// DISTINCT leaves one row per unit however many DESDIS rows it joins; PODER, ORGAO and UNIDADE
// show centred under OR, UO and UG.
TFrmPesquisaUnidade::TFrmPesquisaUnidade(QWidget *parent)
    : TFrmLocaliza(QStringLiteral("FrmPesquisaUnidade"), QStringLiteral("Pesquisa"),
                   QStringLiteral("UNIDADES GESTORAS"), true,
                   QStringLiteral("SELECT DISTINCT U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODLO FROM TABUNIDADE U "
                                  "INNER JOIN DESDIS D ON D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND "
                                  "D.UNIDADE = U.UNIDADE WHERE D.EXTRA = 'N' "
                                  "ORDER BY U.PODER, U.ORGAO, U.UNIDADE, U.NOME"),
                   {{QStringLiteral("PODER"), QStringLiteral("OR"), 28, Qt::AlignHCenter},
                    {QStringLiteral("ORGAO"), QStringLiteral("UO"), 28, Qt::AlignHCenter},
                    {QStringLiteral("UNIDADE"), QStringLiteral("UG"), 28, Qt::AlignHCenter},
                    {QStringLiteral("NOME"), QString(), 388},
                    {QStringLiteral("CODLO"), QString(), 77}},
                   parent)
{
}
