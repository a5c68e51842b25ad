// Unit URPPSConselho: the screen of the pension fund's councils.
#pragma once

#include "CadastroRPPSColegiado.h"

class TDM_RPPSConselho;

class TFrmRPPSConselho : public TFrmRPPSColegiado {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSConselho(QWidget *parent = nullptr);
    ~TFrmRPPSConselho() override;

    TDM_RPPSConselho *_DM_RPPSConselho = nullptr;
};

extern TFrmRPPSConselho *FrmRPPSConselho;
