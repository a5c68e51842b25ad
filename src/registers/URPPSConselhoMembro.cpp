#include "URPPSConselhoMembro.h"

#include "uDM_RPPSConselhoMembro.h"

TFrmRPPSConselhoMembro *FrmRPPSConselhoMembro = nullptr;

TFrmRPPSConselhoMembro::TFrmRPPSConselhoMembro(QWidget *parent) : TFrmRPPSMembros(DescricaoConselhoMembro(), parent)
{
    _DM_RPPSConselhoMembro = new TDM_RPPSConselhoMembro(this);
    LigaModulo(_DM_RPPSConselhoMembro);
}

TFrmRPPSConselhoMembro::~TFrmRPPSConselhoMembro()
{
    if (FrmRPPSConselhoMembro == this)
        FrmRPPSConselhoMembro = nullptr;
}
