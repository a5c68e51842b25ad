// Unit LocalizaLiquidacao: the lookup of the liquidations of daily-allowance commitments
// (expense element "14"), filtered by commitment number, supplier's name and a period.
#pragma once

#include "GradePesquisa.h"

class QLineEdit;
class TEvDateEdit;

// After mrOk the chosen liquidation is the current row of cdsLocLiq: NEMPG, DATAE, PKEMP,
// NUMSUB, VADEM, NOME (the supplier) and INSMF (its tax number).
class TFrmPesquisaLiquidacao : public TFrmLocaliza {
    Q_OBJECT

public:
    explicit TFrmPesquisaLiquidacao(QWidget *parent = nullptr);

    ClientDataSet &cdsLocLiq = cdsLocaliza_;

    QLineEdit *edEmpenho = nullptr;  // "Empenho:"
    QLineEdit *edNome = nullptr;     // "Nome:"
    TEvDateEdit *edDataIni = nullptr;  // "Data:"
    TEvDateEdit *edDataFim = nullptr;  // "até"
    QPushButton *btnPesquisar = nullptr;

    // Rebuilds the query from the filled filters and reopens it: the commitment number, a part
    // of the name, and the period only when both of its dates are filled (one alone is
    // ignored).
    void Pesquisar();
};
