// Unit uDM_RPPSComiteMembro: the data module of the members of the investment committees.
#pragma once

#include "CadastroRPPSColegiado.h"

// What sets the committees' members apart from the councils' ones: the instrument of the
// appointment, among others.
const MembrosRPPS &DescricaoComiteMembro();

class TDM_RPPSComiteMembro : public TDM_RPPSMembros {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSComiteMembro(QObject *dono = nullptr);

    // The cancel and the exit checks under the names of this register.
    bool _Fechar() { return _Cancelar(); }
    bool _ValidaCodComite(const QString &codigo) { return ValidaColegiado(codigo); }
    bool _ValidaInstLegal(const QString &numero) { return ValidaInstrumento(numero); }

    SqlProvider &DSPRPPSComMem = Dsp;
    ClientDataSet &CdsRPPSComMem = Cds;
};
