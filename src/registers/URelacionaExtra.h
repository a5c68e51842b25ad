// Unit URelacionaExtra: the extra-budget relation, where the court code EXTRA.BALCO_TCE of
// each extra-budget account is typed or picked (F2) from the court's list.
#pragma once

#include "GradeRelacao.h"
#include "SqlProvider.h"

#include <QSet>

// The relation's grid and its save; the screen owns it.
class TDadosRelacionaExtra : public TDM_Cadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; the grid opens with AbreGrade.
    explicit TDadosRelacionaExtra(QObject *dono);
    ~TDadosRelacionaExtra() override;

    // BALCO_TCE (the only field written), EXTRA (key), EMPRESA, DESCRICAO, BALCO, CODLO, CODRE,
    // by ledger code; no row can be added.
    SqlProvider dspGrid;
    ClientDataSet CdsGrid;
    // " AND ..." after the grid's condition; empty: every account.
    QString Filtro;

    // Opens the grid with Filtro; an open grid is read again keeping its pending codes.
    void AbreGrade();
    // Posts, applies in a transaction and commits, then reopens the grid and says
    // "Informações Salvas Com Sucesso!". A row the database refuses rolls everything back,
    // its error is shown translated and the rows stay pending for another try.
    bool Salva();
};

class TFrmRelacionaExtra : public TFrmRelacao {
    Q_OBJECT

public:
    explicit TFrmRelacionaExtra(QWidget *parent = nullptr);
    ~TFrmRelacionaExtra() override;

    TDadosRelacionaExtra *Dados() const { return dados_; }

    // The local copy of the extra-budget list, read from the year's data folder (created there
    // empty when missing); its codes decide which filled codes are shown yellow.
    ClientDataSet CdsLista;
    static QString ArquivoListaLocal();
    void CarregaListaLocal();
    // The digits of the code are a code of the local copy.
    bool CodigoNaLista(const QString &codigo) const;

    // "&Salvar".
    void BtnSalvarClick();
    // The check box: only the accounts without a court code, or all.
    void ChkVaziosClick();
    // F2: the court's list; the code chosen goes into the current account.
    void AbrePesquisa();
    // The code into the current account (posted, pending until the save).
    void DefineCodigo(const QString &codigo);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    TDadosRelacionaExtra *dados_;
    QSet<QString> codigosLista_;
};
