// Unit URPPSConselhoMembro: the screen of the members of the pension fund's councils.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSConselhoMembro;

class TFrmRPPSConselhoMembro : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSConselhoMembro(QWidget *parent = nullptr);
    ~TFrmRPPSConselhoMembro() override;

    TDM_RPPSConselhoMembro *_DM_RPPSConselhoMembro = nullptr;

    TDBEdit *CodConselho = nullptr;
    TRzRapidFireButton *LocConselho = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPF = nullptr;
    TDBEdit *Nome = nullptr;
    TDBEdit *Endereco = nullptr;
    TDBEdit *Email = nullptr;
    TDBEdit *DBEdit3 = nullptr;
    TEvDBDateEdit *DataAdm = nullptr;
    TEvDBDateEdit *DataDem = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TRzDBComboBox *ComboTipo = nullptr;

    void CodConselhoExit();
    // Leaving the CPF, the name, the address, the e-mail or the telephone with an invalid CPF
    // clears it.
    void CPFExit();
    void LocConselhoClick();
};

extern TFrmRPPSConselhoMembro *FrmRPPSConselhoMembro;
