// Unit LocalizaEmpresa: the entity lookup (TABEMPRESA).
#pragma once

#include "GradePesquisa.h"

// After mrOk the chosen entity is the current row of cdsLocEmpresa: EMPRESA, NOME, CODMUNTCE.
class TFrmPesquisaEmpresa : public TFrmLocaliza {
    Q_OBJECT

public:
    explicit TFrmPesquisaEmpresa(QWidget *parent = nullptr);

    ClientDataSet &cdsLocEmpresa = cdsLocaliza_;
};
