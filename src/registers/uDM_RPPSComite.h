// Unit uDM_RPPSComite: the data module of the pension fund's investment committees.
#pragma once

#include "CadastroRPPSColegiado.h"

// What sets the committees apart from the councils.
const ColegiadoRPPS &DescricaoComite();

class TDM_RPPSComite : public TDM_RPPSColegiado {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSComite(QObject *dono = nullptr);

    // The alter and the exit checks under the names of this register. The manager's CPF
    // that is not found stays as typed.
    bool _Editar() { return _Alterar(); }
    bool _ValidaEntidade(const QString &codigo) { return ValidaEntidade(codigo); }
    bool _ValidaInstLegal(const QString &numero) { return ValidaInstrumento(numero); }
    bool _ValidaInstExtincao(const QString &numero) { return ValidaExtincao(numero); }

    SqlProvider &DSPRPPSComite = Dsp;
    ClientDataSet &CdsRPPSComite = Cds;
};
