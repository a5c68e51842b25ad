// Unit URPPSComiteMembro: the screen of the members of the investment committees.
#pragma once

#include "CadastroRPPSColegiado.h"

class TDM_RPPSComiteMembro;

class TFrmRPPSComiteMembro : public TFrmRPPSMembros {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSComiteMembro(QWidget *parent = nullptr);
    ~TFrmRPPSComiteMembro() override;

    TDM_RPPSComiteMembro *_DM_RPPSComiteMembro = nullptr;
};

extern TFrmRPPSComiteMembro *FrmRPPSComiteMembro;
