// Unit UGestores: the managers register screen, 'Cadastro de Gestores / Ordenadores - Arquivo
// "GE.BAS  - 101"', over its data module TDM_Gestores.
#pragma once

#include "CadastroBase.h"
#include "uDM_Gestores.h"

#include <vector>

class QLabel;
class QPushButton;
class TDBEdit;
class TEvDBDateEdit;
class TRzDBComboBox;

// The stored code and the text shown of an item of the screen's lists.
struct ItemCodigo {
    const char *valor;
    const char *texto;
};
// Ways of entry (INGRESSO), bonds (VINCULO, the last item empty), offices (CARGO) and roles
// (TIPO), in the order the lists show them.
const std::vector<ItemCodigo> &ItensIngresso();
const std::vector<ItemCodigo> &ItensVinculo();
const std::vector<ItemCodigo> &ItensCargo();
const std::vector<ItemCodigo> &ItensTipoGestor();

class TfrmGestores : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TfrmGestores(QWidget *parent = nullptr);
    ~TfrmGestores() override;

    // The screen's data module (created, owned and freed by the form).
    TDM_Gestores *Modulo() const { return _DM_Gestores; }

    QPushButton *BtnImportar = nullptr;  // "Importar de Arquivo"
    // Record page, in tab order.
    TDBEdit *DbEdCodigo = nullptr;       // editable, not a tab stop
    TDBEdit *EdUnidGestora = nullptr;
    TDBEdit *DbEdUnidade = nullptr;      // the unit's name, tag 66
    QPushButton *BtnUnidade = nullptr;   // managing-unit lookup, tag 55
    TDBEdit *DbEdCPF = nullptr;
    TDBEdit *DbEdNome = nullptr;
    TRzDBComboBox *CboIngresso = nullptr;
    TRzDBComboBox *CboVinculo = nullptr;
    TDBEdit *DbEdNomeacao = nullptr;
    TDBEdit *DbEdNumExp = nullptr;
    TEvDBDateEdit *DtInicio = nullptr;
    TEvDBDateEdit *DtFim = nullptr;
    TRzDBComboBox *CboCargo = nullptr;
    TRzDBComboBox *CboTipo = nullptr;

    // Leaving the unit code: a code typed is checked, and cleared when unknown.
    void EdUnidGestoraExit();
    // The managing-unit lookup, shown modally; a cancel clears the unit.
    void BtnUnidadeClick();
    // Asks for a "GE*.BAS" file and imports it.
    void BtnImportarClick();

private:
    TDM_Gestores *_DM_Gestores = nullptr;
};
