// Unit URPPSInvestimento: the screen of the pension fund's investments.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSInvestimento;

// The pension fund's investment screen. Its controls are public pointers that start null, and the
// exit and click handlers below act on them.
class TFrmRPPSInvestimento : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSInvestimento(QWidget *parent = nullptr);
    ~TFrmRPPSInvestimento() override;

    // The data module behind the screen; null until it is set.
    TDM_RPPSInvestimento *_DM_RPPSInvestimento = nullptr;

    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CNPJFundo = nullptr;
    TRzRapidFireButton *btnPesqForFun = nullptr;
    QLabel *LabForFun = nullptr;
    TDBMemo *Descricao = nullptr;
    TRzDBComboBox *ComboAloca = nullptr;
    TEvDBNumEdit *ValorAplic = nullptr;
    TEvDBNumEdit *ValorResg = nullptr;
    TEvDBNumEdit *ValorRend = nullptr;
    TEvDBNumEdit *ValorSald = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TDBEdit *CodConta = nullptr;
    TRzRapidFireButton *btnPesqCon = nullptr;
    QLabel *LabConta = nullptr;

    // Exit handlers of the three code edits: the entity, the fund's CNPJ and the account.
    void CodEntExit();
    void CNPJFundoExit();
    void CodContaExit();
    // Click handlers of the three search buttons declared above.
    void LocEmpresaClick();
    void BtnPesqForFunClick();
    void BtnPesqConClick();
};

// Global pointer to the screen, null until assigned.
extern TFrmRPPSInvestimento *FrmRPPSInvestimento;
