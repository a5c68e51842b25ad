// Unit LocalizaUnidadeOrcamentaria: the budget-unit lookup (organs with non-extra-budget
// expense allotments, with the court codes of the organ and of its power).
#pragma once

#include "GradePesquisa.h"

// After mrOk the chosen budget unit is the current row of cdsLocUnidade: PODER, ORGAO,
// PODERTCE, CODTCE, NOME.
class TFrmPesquisaUnidadeOrcamentaria : public TFrmLocaliza {
    Q_OBJECT

public:
    explicit TFrmPesquisaUnidadeOrcamentaria(QWidget *parent = nullptr);

    ClientDataSet &cdsLocUnidade = cdsLocaliza_;
};
