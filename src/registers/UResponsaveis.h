// Unit UResponsaveis: the register of the persons responsible for generating and sending the
// files, 'Cadastro de Responsáveis pela Geração e Envio - Arquivo "RC.CTR - 999"': one row,
// only changed (no insert, no delete).
#pragma once

#include "CadastroBase.h"
#include "uDM_Responsaveis.h"

class QGroupBox;
class TDBEdit;
class TRzDBComboBox;

class TfrmResponsaveis : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TfrmResponsaveis(QWidget *parent = nullptr);
    ~TfrmResponsaveis() override;

    TDM_Responsaveis *Modulo() const { return _DM_Responsaveis; }

    // The manager who answers for the files.
    QGroupBox *GrpGestor = nullptr;
    TDBEdit *DbEdit9 = nullptr;          // GESTOR_CPF
    TDBEdit *DbEdGestorNome = nullptr;
    TRzDBComboBox *CboGestorCargo = nullptr;
    // The accountant and the accounting firm.
    QGroupBox *GrpContador = nullptr;
    TDBEdit *DbEdContCpf = nullptr;
    TDBEdit *DbEdContCrc = nullptr;
    TDBEdit *DbEdContNome = nullptr;
    TDBEdit *DbEdEmpCnpj = nullptr;
    TDBEdit *DbEdEmpNome = nullptr;
    // The information-technology adviser and firm.
    QGroupBox *GrpInformatica = nullptr;
    TDBEdit *DbEdInfCpf = nullptr;
    TDBEdit *DbEdInfNome = nullptr;
    TDBEdit *DbEdInfCnpj = nullptr;
    TDBEdit *DbEdInfEmpresa = nullptr;

private:
    TDM_Responsaveis *_DM_Responsaveis = nullptr;
};
