// Unit uDM_RPPSConselho: the data module of the pension fund's councils.
#pragma once

#include "CadastroRPPSColegiado.h"

// What sets the councils apart from the committees: the council's kind, among others.
const ColegiadoRPPS &DescricaoConselho();

class TDM_RPPSConselho : public TDM_RPPSColegiado {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSConselho(QObject *dono = nullptr);

    // The exit checks under the names of this register. The manager's CPF that is not found
    // is cleared.
    bool _ValidaCodEnt(const QString &codigo) { return ValidaEntidade(codigo); }
    bool _ValidaInstLeg(const QString &numero) { return ValidaInstrumento(numero); }
    bool _ValidaInst(const QString &numero) { return ValidaExtincao(numero); }

    SqlProvider &DSPRPPSConselho = Dsp;
    ClientDataSet &CdsRPPSConselho = Cds;
};
