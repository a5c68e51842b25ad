// Unit UPesquisar: the generic lookup dialog. The caller gives the title and the SELECT; the
// user narrows the rows by typing over the column chosen in the grid and confirms a row.
#pragma once

#include "GradePesquisa.h"

#include <QString>
#include <QValidator>

class QFrame;
class QLineEdit;

// Turns what is typed into upper case as it is typed (the suite's upper-case edits).
class TValidadorMaiusculas : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &texto, int &posicao) const override;
};

// Use: create it, set LabTitulo's text and VarPesqSQL, exec(); on mrOk read the chosen row
// from CdsPesquisa by the fields' aliases; free it. Needs the connection module `dm`.
class TFrmPesquisar : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPesquisar(QWidget *parent = nullptr);
    ~TFrmPesquisar() override;

    QString VarPesqSQL;      // the SELECT shown
    QString VarCampoFiltro;  // the field the typed text filters
    QString VarTipoCampo;    // "S" text, "I" integer or float, empty when it cannot be filtered

    SqlProvider DspPesquisa;
    ClientDataSet CdsPesquisa;  // case-insensitive filtering

    QFrame *pnlTitulo = nullptr;
    QLabel *LabTitulo = nullptr;  // "Pesquisar "
    QLabel *lblDica = nullptr;
    QLineEdit *EdtFiltro = nullptr;  // upper-case input
    TGradePesquisa *DBGrid1 = nullptr;
    QLabel *LabCampo = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // What showing the form does: reopens CdsPesquisa on VarPesqSQL.
    void Abre();
    // The grid's column became the current one: its field is the one filtered, and LabCampo
    // says so (or that the field can only be sorted).
    void EscolheCampo(int coluna);
    // What typing in EdtFiltro does. The text is only ever a quoted literal of the dataset's
    // filter, never part of SQL; a text that cannot be a value of the field shows no rows.
    void Filtra(const QString &texto);
    // "Confirmar" (also Enter anywhere and a double click on the grid): mrOk when a row is there
    // to choose.
    void Confirmar();
    // "Cancelar", Esc and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool semLinhas_ = false;  // the typed text cannot match any row of the field's type
};
