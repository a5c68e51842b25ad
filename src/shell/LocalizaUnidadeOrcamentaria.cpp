/*
 * Builds the budget-unit lookup: organs with a DESDIS row whose EXTRA is 'N', each with the CODTCE
 * of its power from TABPODER as PODERTCE.
 */
#include "LocalizaUnidadeOrcamentaria.h"

// Only the two court codes and NOME become columns; PODER and ORGAO stay in the dataset for the
// caller. DISTINCT folds an organ's repeated DESDIS rows into one.
TFrmPesquisaUnidadeOrcamentaria::TFrmPesquisaUnidadeOrcamentaria(QWidget *parent)
    : TFrmLocaliza(QStringLiteral("FrmPesquisaUnidadeOrcamentaria"), QStringLiteral("Pesquisa"),
                   QStringLiteral("  SELECIONE UNIDADES ORÇAMENTÁRIAS"), false,
                   QStringLiteral("SELECT DISTINCT O.PODER, O.ORGAO, P.CODTCE AS PODERTCE, O.CODTCE, O.NOME "
                                  "FROM TABORGAO O INNER JOIN TABPODER P ON P.PODER = O.PODER "
                                  "INNER JOIN DESDIS D ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO "
                                  "WHERE D.EXTRA = 'N' ORDER BY O.PODER, O.ORGAO"),
                   {{QStringLiteral("PODERTCE"), QStringLiteral("OR PRALM"), 49},
                    {QStringLiteral("CODTCE"), QStringLiteral("UO PRALM"), 52},
                    {QStringLiteral("NOME"), QString(), 450}},
                   parent)
{
}
