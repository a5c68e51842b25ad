#include "URPPSComiteMembro.h"

#include "uDM_RPPSComiteMembro.h"

TFrmRPPSComiteMembro *FrmRPPSComiteMembro = nullptr;

TFrmRPPSComiteMembro::TFrmRPPSComiteMembro(QWidget *parent) : TFrmRPPSMembros(DescricaoComiteMembro(), parent)
{
    _DM_RPPSComiteMembro = new TDM_RPPSComiteMembro(this);
    LigaModulo(_DM_RPPSComiteMembro);
}

TFrmRPPSComiteMembro::~TFrmRPPSComiteMembro()
{
    if (FrmRPPSComiteMembro == this)
        FrmRPPSComiteMembro = nullptr;
}
