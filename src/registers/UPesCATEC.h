// Unit UPesCATEC: the search of economic categories (TABCATEC) by a partly typed code and a
// part of the name.
#pragma once

#include "ClientDataSet.h"
#include "SqlProvider.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGradePesquisa;

// The category field of the payroll screens: the mask "9.9.99.99.99" with "_" for blanks.
QLineEdit *CriaCampoCategoria(QWidget *parent = nullptr);

class TFrmPesCATEC : public QDialog {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the whole list.
    explicit TFrmPesCATEC(QWidget *parent = nullptr);
    ~TFrmPesCATEC() override;

    SqlProvider dspCATEC;
    ClientDataSet cdsCATEC;

    QLineEdit *edCodigo = nullptr;
    QLineEdit *edNome = nullptr;
    QPushButton *btnPesquisar = nullptr;
    TGradePesquisa *Grade = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnVoltar = nullptr;

    // The categories whose code matches the typed digits in their positions and whose name
    // holds the typed name; both go to the query as parameters.
    void Pesquisar();
    // The chosen category's code ("" when the list is empty).
    QString CategoriaEscolhida();
};
