// Unit uDM_Folha: the data module of the payroll-types register (table PRALM_FOLHA): which
// economic categories are payroll or daily allowances, and of which kind of payroll.
#pragma once

#include "CadastroBase.h"
#include "SqlProvider.h"

// The screen's controls the module drives; plain references, cast only in AcaoTela.
struct TTelaFolha {
    QObject *cboTipo = nullptr;        // payroll or daily allowances
    QObject *cboTipo_Folha = nullptr;  // the kind of payroll
    QObject *edCATEC = nullptr;        // the category, in the mask "9.9.99.99.99"
};

class TDM_Folha : public TDM_Cadastro {
    Q_OBJECT

public:
    using TTela = TTelaFolha;

    // Opens the list. Needs the connection module `dm`.
    explicit TDM_Folha(QObject *dono = nullptr);
    ~TDM_Folha() override;

    TTela Tela;

    // Every item by category; the key is the category, TIPO and TIPO_FOLHA together, so an
    // item is changed or deleted alone.
    SqlProvider dspFOLHA;
    ClientDataSet cdsFOLHA;

    // Adds the entry row's item (or confirms it when it is there) and saves at once; then
    // clears the entry row. A choice missing is said and nothing happens; a refused save is
    // shown translated and the list shows what the database holds.
    void _Inserir();
    // Deletes the current item and saves at once, without a question.
    void _Excluir();

private:
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = QVariant(),
                  QVariant *resultado = nullptr);
    void Grava();
};

// The category as it is stored: the mask's twelve positions with the dots, "_" in every
// position left blank ("3.1.9_.__.__"), so that LIKE matches a partly typed code by position.
QString CategoriaParaGravar(const QString &textoDoCampo);
