// Unit UUnidadeReceita: the screen "Unidade Orçamentária para Receitas", where the budget
// unit that receives the revenue entries is chosen in the budget-unit lookup.
#pragma once

#include "CadastroBase.h"
#include "uDM_UnidadeReceita.h"

class QPushButton;
class TDBEdit;

class TFrmUnidadeReceita : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TFrmUnidadeReceita(QWidget *parent = nullptr);
    ~TFrmUnidadeReceita() override;

    TDM_UnidadeReceita *Modulo() const { return _DM_UnidadeReceita; }

    TDBEdit *DbEdCodigo = nullptr;     // VORNE_REC
    QPushButton *BtnUnidade = nullptr; // the budget-unit lookup, tag 55
    TDBEdit *DbEdNome = nullptr;       // the unit's name, tag 66

    // The budget-unit lookup, shown modally; a cancel keeps the stored unit.
    void BtnUnidadeClick();

private:
    TDM_UnidadeReceita *_DM_UnidadeReceita = nullptr;
};
