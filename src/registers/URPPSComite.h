// Unit URPPSComite: the screen of the pension fund's investment committees.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSComite;

class TFrmRPPSComite : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSComite(QWidget *parent = nullptr);
    ~TFrmRPPSComite() override;

    TDM_RPPSComite *_DM_RPPSComite = nullptr;

    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPFGestor = nullptr;
    TRzRapidFireButton *btnPesqForFun = nullptr;
    QLabel *LabForFun = nullptr;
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

extern TFrmRPPSComite *FrmRPPSComite;
