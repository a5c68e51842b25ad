// Unit UFolha: the payroll-types register screen, "Identificação dos Tipos da Folha de
// Pagamento": a list with an entry row, each item added or deleted and saved at once.
#pragma once

#include "uDM_Folha.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGradePesquisa;

class TFrmFolha : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFolha(QWidget *parent = nullptr);
    ~TFrmFolha() override;

    TDM_Folha *Modulo() const { return _DM_Folha; }

    QLineEdit *edCATEC = nullptr;
    QToolButton *btnPesquisa = nullptr;
    QComboBox *cboTipo = nullptr;
    QComboBox *cboTipo_Folha = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnVoltar = nullptr;
    TGradePesquisa *Grade = nullptr;

    // The category search, shown modally; OK takes its category into the entry row.
    void btnPesquisaClick();
    // The list's current item into the entry row.
    void GradeDuploClique();

private:
    TDM_Folha *_DM_Folha = nullptr;
};
