// Unit URPPSConselho: the screen of the pension fund's councils.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSConselho;

class TFrmRPPSConselho : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSConselho(QWidget *parent = nullptr);
    ~TFrmRPPSConselho() override;

    TDM_RPPSConselho *_DM_RPPSConselho = nullptr;

    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPFGestor = nullptr;
    TRzRapidFireButton *btnPesqForFun = nullptr;
    QLabel *LabForFun = nullptr;
    TRzDBComboBox *ComboTipo = nullptr;
    TEvDBDateEdit *DataCria = nullptr;
    TEvDBDateEdit *DataExt = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TDBEdit *InstrLeg = nullptr;
    TRzRapidFireButton *btnPesqLeg = nullptr;
    TDBEdit *InstrExt = nullptr;
    TRzRapidFireButton *btnPesqExt = nullptr;

    void CodEntExit();
    void CPFGestorExit();
    void InstrLegExit();
    void InstrExtExit();
    void LocEmpresaClick();
    void BtnPesqForFunClick();
    void btnPesqLegClick();
    void btnPesqExtClick();
};

extern TFrmRPPSConselho *FrmRPPSConselho;
