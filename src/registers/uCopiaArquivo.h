// Unit uCopiaArquivo: copies the payroll file into the month's export folder.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmCopiaArquivo : public QDialog {
    Q_OBJECT

public:
    TfrmCopiaArquivo(const QString &origem, const QString &destino, QWidget *parent = nullptr);

    QLineEdit *edOrigem = nullptr;
    QLineEdit *edDestino = nullptr;
    QPushButton *btnCopiar = nullptr;
    QPushButton *btnFechar = nullptr;

    // Creates the destination's folder (one level) when missing and copies over an existing
    // file; the copy appears whole or not at all, and success is said only when it did.
    void Copiar();
};
