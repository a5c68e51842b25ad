// Unit uDM_RPPSLegislacao: the data module of the pension fund's legislation register (the
// laws, decrees, ordinances, resolutions and normative instructions of the fund).
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSLegislacao : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSLegislacao(QObject *dono = nullptr);
    ~TDM_RPPSLegislacao() override;

    struct TTela : TTelaRPPS {
        QObject *NumInstr = nullptr;
        QObject *ComboFuncao = nullptr;
        QObject *ComboTipo = nullptr;
        QObject *DataPublic = nullptr;
        QObject *Ementa = nullptr;
    } Tela;

    SqlProvider DSPRPPSLegis;
    ClientDataSet CDSRPPSLegis;
};
