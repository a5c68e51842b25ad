// Unit uDM_RPPSConselhoMembro: the data module of the members of the pension fund's councils.
#pragma once

#include "CadastroRPPSColegiado.h"

// What sets the councils' members apart from the committees' ones: whom the member represents,
// among others.
const MembrosRPPS &DescricaoConselhoMembro();

class TDM_RPPSConselhoMembro : public TDM_RPPSMembros {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSConselhoMembro(QObject *dono = nullptr);

    // The exit checks under the names of this register: a council not found stays as typed,
    // an invalid CPF is cleared.
    bool _ValidaConselho(const QString &codigo) { return ValidaColegiado(codigo); }
    void _ValidaCPF(const QString &cpf) { ValidaCPF(cpf); }

    SqlProvider &DSPRPPSConsMem = Dsp;
    ClientDataSet &CdsRPPSConsMem = Cds;
};
