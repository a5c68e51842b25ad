// Unit UOrgaoSIM: the organs register, 'Cadastro de Orgãos para o TCE - Arquivo "OR.BAS - 103"':
// the court's data of each entity, changed one at a time.
#pragma once

#include "CadastroBase.h"
#include "uDM_OrgaoSIM.h"

class QGroupBox;
class TDBEdit;
class TRzDBComboBox;

class TfrmOrgaoSIM : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TfrmOrgaoSIM(QWidget *parent = nullptr);
    ~TfrmOrgaoSIM() override;

    TDM_OrgaoSIM *Modulo() const { return _DM_OrgaoSIM; }

    // Record page, in tab order.
    TDBEdit *DbEdCodMun = nullptr;
    TRzDBComboBox *CboTipoTce = nullptr;
    TDBEdit *DbEdCgc = nullptr;
    TDBEdit *DbEdNome = nullptr;
    TDBEdit *DbEdEndereco = nullptr;
    TDBEdit *DbEdBairro = nullptr;
    TDBEdit *DbEdCep = nullptr;
    TDBEdit *DbEdFone = nullptr;
    TDBEdit *DbEdFax = nullptr;
    TDBEdit *DbEdEmail = nullptr;
    QGroupBox *GrpPoder = nullptr;
    TRzDBComboBox *CboPoder = nullptr;  // the powers, by name and code

private:
    TDM_OrgaoSIM *_DM_OrgaoSIM = nullptr;
};
