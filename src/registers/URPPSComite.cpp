#include "URPPSComite.h"

#include "uDM_RPPSComite.h"

TFrmRPPSComite *FrmRPPSComite = nullptr;

TFrmRPPSComite::TFrmRPPSComite(QWidget *parent) : TFrmRPPSColegiado(DescricaoComite(), parent)
{
    _DM_RPPSComite = new TDM_RPPSComite(this);
    LigaModulo(_DM_RPPSComite);
}

TFrmRPPSComite::~TFrmRPPSComite()
{
    if (FrmRPPSComite == this)
        FrmRPPSComite = nullptr;
}
