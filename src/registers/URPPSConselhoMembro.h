// Unit URPPSConselhoMembro: the screen of the members of the pension fund's councils.
#pragma once

#include "CadastroRPPSColegiado.h"

class TDM_RPPSConselhoMembro;

class TFrmRPPSConselhoMembro : public TFrmRPPSMembros {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSConselhoMembro(QWidget *parent = nullptr);
    ~TFrmRPPSConselhoMembro() override;

    TDM_RPPSConselhoMembro *_DM_RPPSConselhoMembro = nullptr;
};

extern TFrmRPPSConselhoMembro *FrmRPPSConselhoMembro;
