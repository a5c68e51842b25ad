// Unit URPPSParcelamento: the screen of the pension fund's instalment agreements.
#pragma once

#include "CadastroRPPS.h"

// A forward declaration is enough, since only a pointer to the module is held.
class TDM_RPPSParcelamento;

// Controls are public pointers, null until the constructor creates them in tab order.
class TFrmRPPSParcelamento : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSParcelamento(QWidget *parent = nullptr);
    ~TFrmRPPSParcelamento() override;

    // Created by the constructor after the controls, with the screen as parent.
    TDM_RPPSParcelamento *_DM_RPPSParcelamento = nullptr;

    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TDBEdit *NumeroLei = nullptr;
    TEvDBDateEdit *DataPublic = nullptr;
    TDBEdit *NumeroTermo = nullptr;
    TEvDBDateEdit *DataTermo = nullptr;
    TDBMemo *CompetParc = nullptr;
    TEvDBNumEdit *ValorParc = nullptr;
    TDBEdit *NumRevog = nullptr;
    TEvDBDateEdit *DataRevog = nullptr;
    TEvDBDateEdit *DataRef = nullptr;

    // The exit check of CodEnt, and the entity search it falls back to.
    void CodEntExit();
    void LocEmpresaClick();
};

// Cleared by the destructor only when it points to the screen being destroyed.
extern TFrmRPPSParcelamento *FrmRPPSParcelamento;
