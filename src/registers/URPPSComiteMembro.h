// Unit URPPSComiteMembro: the screen of the members of the investment committees.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSComiteMembro;

class TFrmRPPSComiteMembro : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSComiteMembro(QWidget *parent = nullptr);
    ~TFrmRPPSComiteMembro() override;

    TDM_RPPSComiteMembro *_DM_RPPSComiteMembro = nullptr;

    TDBEdit *CodComite = nullptr;
    TRzRapidFireButton *LocComite = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPF = nullptr;
    TDBEdit *Nome = nullptr;
    TDBEdit *Endereco = nullptr;
    TDBEdit *Email = nullptr;
    TDBEdit *DBEdit3 = nullptr;
    TEvDBDateEdit *DataAdm = nullptr;
    TEvDBDateEdit *DataDem = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TEvDBDateEdit *DataExt = nullptr;
    TDBEdit *InstrLeg = nullptr;
    TRzRapidFireButton *btnPesqLeg = nullptr;

    void CodComiteExit();
    // Leaving the CPF, the name, the address, the e-mail or the telephone with an invalid CPF:
    // a warning box, the focus back on the CPF, which keeps what was typed.
    void CPFExit();
    void InstrLegExit();
    void LocComiteClick();
    void BtnPesqLegClick();
};

extern TFrmRPPSComiteMembro *FrmRPPSComiteMembro;
