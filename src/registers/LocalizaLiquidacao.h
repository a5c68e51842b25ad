// Unit LocalizaLiquidacao: the lookup of the liquidations of daily-allowance commitments
// (expense element "14"), filtered by commitment number, supplier's name and a period.
#pragma once

#include "GradePesquisa.h"

#include <QDate>

class QLineEdit;

// After mrOk the chosen liquidation is the current row of cdsLocLiq: NEMPG, DATAE, PKEMP,
// NUMSUB, VADEM, NOME (the supplier) and INSMF (its tax number).
class TFrmPesquisaLiquidacao : public TFrmLocaliza {
    Q_OBJECT

public:
    explicit TFrmPesquisaLiquidacao(QWidget *parent = nullptr);

    ClientDataSet &cdsLocLiq = cdsLocaliza_;

    QLineEdit *edEmpenho = nullptr;  // "Empenho:"
    QLineEdit *edNome = nullptr;     // "Nome:"
    QLineEdit *edDataIni = nullptr;  // "Data:"
    QLineEdit *edDataFim = nullptr;  // "até"
    QPushButton *btnPesquisar = nullptr;

    // Rebuilds the query from the filled filters and reopens it: the commitment number, a part
    // of the name, and the period only when both of its dates are filled (one alone is
    // ignored). A date that is not a date is refused with a message and nothing is searched.
    void Pesquisar();

    // The date typed in a date edit (an invalid QDate when it is empty or not a date), and
    // whether anything was typed there at all.
    static QDate DataDigitada(const QLineEdit *edit);
    static bool DataPreenchida(const QLineEdit *edit);
};
