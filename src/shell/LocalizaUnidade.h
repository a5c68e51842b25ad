// Unit LocalizaUnidade: the managing-unit lookup (units with non-extra-budget expense
// allotments).
#pragma once

#include "GradePesquisa.h"

// After mrOk the chosen unit is the current row of cdsLocUnidade: PODER, ORGAO, UNIDADE,
// NOME, CODLO.
class TFrmPesquisaUnidade : public TFrmLocaliza {
    Q_OBJECT

public:
    explicit TFrmPesquisaUnidade(QWidget *parent = nullptr);

    ClientDataSet &cdsLocUnidade = cdsLocaliza_;
};
