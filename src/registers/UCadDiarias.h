// Unit UCadDiarias: the daily-allowance register screen, 'Cadastro de Diárias - Arquivo
// "DA.OUT - 805"', over its data module TDM_CadDiarias.
#pragma once

#include "CadastroBase.h"
#include "uDM_CadDiarias.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TEvDBDateEdit;
class TEvDBNumEdit;
class TEvDBTimeEdit;

class TFrmCadDiarias : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadDiarias(QWidget *parent = nullptr);
    ~TFrmCadDiarias() override;

    // The screen's data module (created, owned and freed by the form).
    TDM_CadDiarias *Modulo() const { return _DM_CadDiarias; }

    QTabWidget *PG = nullptr;  // the page control: record (0), list (1)
    // Group " Selecione a Liquidação: "
    TDBEdit *DbEdPkemp = nullptr;
    TDBEdit *DbEdNumsub = nullptr;
    QPushButton *BtnEntidade = nullptr;  // the liquidation lookup, tag 55
    TEvDBNumEdit *DbEdValorLiq = nullptr;  // VLR_TOTAL shown, never written here
    QTabWidget *PgDados = nullptr;       // agent (0) and financial (1) data
    // Agent page
    TDBEdit *DbEdCPF = nullptr;
    TDBEdit *DbEdNome = nullptr;
    TDBEdit *DbEdMatricula = nullptr;
    TDBEdit *DbEdit1 = nullptr;  // the act's number (PORTARIA)
    TEvDBDateEdit *DtPortaria = nullptr;
    TDBMemo *MmMotivo = nullptr;
    TDBEdit *DbEdCidade = nullptr;
    TDBEdit *DbEdUF = nullptr;
    TEvDBDateEdit *DtSaida = nullptr;
    TEvDBTimeEdit *HrSaida = nullptr;
    TEvDBDateEdit *DtChegada = nullptr;
    TEvDBTimeEdit *HrChegada = nullptr;
    // Financial page
    TEvDBNumEdit *DbEdQtd = nullptr;
    TEvDBNumEdit *DbEdVlrUni = nullptr;
    TEvDBNumEdit *DbEdVlrTotal = nullptr;
    TEvDBDateEdit *DtEmissao = nullptr;

    // The liquidation lookup, shown modally; on OK it fills the liquidation, the agent's name
    // and CPF.
    void BtnEntidadeClick();
    // Leaving the instalment: the pair typed must be a liquidation.
    void DbEdNumsubExit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM_CadDiarias *_DM_CadDiarias = nullptr;
};
