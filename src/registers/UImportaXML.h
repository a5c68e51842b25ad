// Unit UImportaXML: the import dialog that rebuilds a court code list (PathXML) from its
// fixed-width text twin (PathTXT, or another file the user picks). The list is replaced whole,
// or, when anything fails, left as it was.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TFrmImportaXML : public QDialog {
    Q_OBJECT

public:
    explicit TFrmImportaXML(QWidget *parent = nullptr);
    ~TFrmImportaXML() override;

    QString PathTXT;
    QString PathXML;

    QLineEdit *EdCaminho = nullptr;       // upper case
    QToolButton *BtnProcura = nullptr;
    QProgressBar *Progresso = nullptr;
    QPushButton *BtnOk = nullptr;         // closes the dialog after the import, whatever came of it
    QPushButton *BtnVoltar = nullptr;
    QToolButton *BtnAjuda = nullptr;      // shows or hides the text format
    QPlainTextEdit *MemoAjuda = nullptr;

    // The import of "&OK" (the dialog is not closed here). True when the list was replaced.
    bool Importa();

    // The description of the text format shown by the help button.
    static QString TextoAjuda();

protected:
    void showEvent(QShowEvent *event) override;
};
