#include "URPPSConselho.h"

#include "uDM_RPPSConselho.h"

TFrmRPPSConselho *FrmRPPSConselho = nullptr;

TFrmRPPSConselho::TFrmRPPSConselho(QWidget *parent) : TFrmRPPSColegiado(DescricaoConselho(), parent)
{
    _DM_RPPSConselho = new TDM_RPPSConselho(this);
    LigaModulo(_DM_RPPSConselho);
}

TFrmRPPSConselho::~TFrmRPPSConselho()
{
    if (FrmRPPSConselho == this)
        FrmRPPSConselho = nullptr;
}
