// Unit URPPSComite: the screen of the pension fund's investment committees.
#pragma once

#include "CadastroRPPSColegiado.h"

class TDM_RPPSComite;

class TFrmRPPSComite : public TFrmRPPSColegiado {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSComite(QWidget *parent = nullptr);
    ~TFrmRPPSComite() override;

    TDM_RPPSComite *_DM_RPPSComite = nullptr;
};

extern TFrmRPPSComite *FrmRPPSComite;
