// Unit URPPSLegislacao: the screen of the pension fund's legislation register.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSLegislacao;

class TFrmRPPSLegislacao : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSLegislacao(QWidget *parent = nullptr);
    ~TFrmRPPSLegislacao() override;

    TDM_RPPSLegislacao *_DM_RPPSLegislacao = nullptr;

    TDBEdit *NumInstr = nullptr;
    TRzDBComboBox *ComboFuncao = nullptr;
    TRzDBComboBox *ComboTipo = nullptr;
    TEvDBDateEdit *DataPublic = nullptr;
    TDBMemo *Ementa = nullptr;
    TDBEdit *NumRevog = nullptr;
    TEvDBDateEdit *DataRevog = nullptr;
};

extern TFrmRPPSLegislacao *FrmRPPSLegislacao;
