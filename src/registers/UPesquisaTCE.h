// Unit UPesquisaTCE: the code-list dialog. It shows one of the court's code lists (VarLISTA:
// "EXTRA_ORC" or "FONTE_RECURSO") from the table-definition folder, searches it by
// description, lets the user add and edit codes, writes its text twin ("Gerar TXT", shown with
// Ctrl+F10) and rebuilds it from a text file ("Importar").
#pragma once

#include "ClientDataSet.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGradeRelacao;

class TFrmPesquisaTCE : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPesquisaTCE(QWidget *parent = nullptr);
    ~TFrmPesquisaTCE() override;

    // The list shown; set before the dialog is shown.
    QString VarLISTA;

    // The list; its current row is the one chosen.
    ClientDataSet CdsDados;

    QLabel *pNome = nullptr;        // the title, set by the caller
    QLabel *lblStatus = nullptr;    // set by the caller
    QLineEdit *EdPesquisa = nullptr;
    QPushButton *BtnPesquisa = nullptr;
    TGradeRelacao *Grade = nullptr;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnSalvar = nullptr;
    QPushButton *BtnImportar = nullptr;
    QPushButton *BtnGerarTxt = nullptr;    // hidden until Ctrl+F10
    QPushButton *BtnSelecionar = nullptr;
    QPushButton *BtnVoltar = nullptr;
    QToolButton *spHelp = nullptr;
    QLabel *lblDica = nullptr;             // how the extra-budget codes begin; shown on insert

    // The list file and its text twin (known once shown).
    const QString &ArquivoLista() const { return arquivoLista_; }
    const QString &ArquivoTexto() const { return arquivoTexto_; }
    // The file could not be read as a list: it is shown empty, and neither it nor its text
    // twin is written over ("Salvar" and "Gerar TXT" say the list was not read).
    bool ListaRecusada() const { return recusada_; }

    // Opens the list of VarLISTA (what showing the dialog does).
    void AbreLista();
    // The rows whose description holds the text (any case); a blank text shows them all.
    void Pesquisa(const QString &texto);
    void BtnInserirClick();
    // Posts a row being inserted or edited and writes the list when it changed. True when
    // nothing was left unsaved. A row with a character the list file cannot hold is refused,
    // naming its line, field and character; the row being typed stays so. The rows a search
    // hides are looked at too, and the search stays in force.
    bool BtnSalvarClick();
    void BtnGerarTxtClick();
    void BtnImportarClick();
    void GradeDuploClique();
    // However the dialog ends, "Salvar" runs first. Left ("&Voltar", Esc: any result but OK) it
    // cancels the row being typed first and always closes; chosen (OK), a row refused for a
    // character keeps it open on that row.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool emEdicao() const;
    // The message of "Salvar" and "Gerar TXT" on a list that was not read.
    QString ListaNaoLida() const;
    // No row holds a character the list file cannot hold; else the first is said and made the
    // grid's current cell (when the search shows it), and False.
    bool caracteresGravaveis();
    // Says why the row at that grid line (from 1; 0: none the grid shows) is refused, and makes
    // its cell the current one.
    bool recusaLinha(int linha, const QString &campo, const QString &motivo);
    // The grid line of the row being typed (0-based), or -1.
    int linhaDigitada() const;
    bool linhaRecusada_ = false;
    bool saindo_ = false;  // the dialog is being left: a refusal cannot leave the row to be corrected

    QString arquivoLista_;
    QString arquivoTexto_;
    QString filtro_;
    bool recusada_ = false;
};
