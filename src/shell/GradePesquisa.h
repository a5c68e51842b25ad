// The grid of the lookup dialogs and the frame the fixed lookups share: a table view on a
// client dataset whose current record follows the grid's current row (the caller reads the
// chosen row from the dataset), drawn in the lookups' stripes.
#pragma once

#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "EGrad.h"
#include "SqlProvider.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

class QLabel;
class QPushButton;

// Black text on $E6EFEF for odd record numbers and $EFF7F7 for even ones; the selected or
// focused cell on $9CDEF7.
class TPinturaPesquisa : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QColor CorImpar();
    static QColor CorPar();
    static QColor CorSelecao();
};

class TGradePesquisa : public QTableView {
    Q_OBJECT

public:
    explicit TGradePesquisa(QWidget *parent = nullptr);
    ~TGradePesquisa() override;

    // Shows the dataset (null detaches it: do so before the dataset goes). The columns fit
    // their titles and texts within the grid's width whenever the rows, their texts or the
    // width change.
    void Liga(ClientDataSet *dataSet, std::vector<ColunaGrid> colunas = {});
    DataSetModel *Modelo() const { return modelo_; }
    // The columns keep the width of their titles and texts (a long text up to 40 average
    // characters) and the grid scrolls sideways, for lists with more columns than a screen
    // shows whole; where they leave part of the grid empty, the long texts take it. Off by
    // default: the columns share the grid's width.
    void SetRolaColunas(bool rola);
    // The field shown in a column; empty outside the columns.
    QString CampoDaColuna(int coluna) const { return modelo_->CampoDaColuna(coluna); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void linhaDaGrade(const QModelIndex &atual, const QModelIndex &anterior);
    void registroDoDataSet();
    void aplicaLarguras();

    DataSetModel *modelo_;
    bool sincronizando_ = false;
    int coluna_ = 0;  // the last current column, kept while the grid has no rows
    bool rolaColunas_ = false;
    bool larguraPendente_ = false;
};

// Widens a window so that its grid shows every column whole, as far as the work area of its
// screen allows: a list is not cut while the screen beside its dialog stands empty. Called
// before the window is shown, the window then centres itself; once shown, it widens about its
// centre.
void AlargaPelaGrade(QWidget &janela, const QTableView &grade);

// A fixed lookup: a heading, a row-select grid `gridpesquisa` on the lookup's query, "&Ok"
// (default, mrOk; also a double click on the grid) and "&Voltar" (mrCancel; also Esc and the
// close box). The query opens when the form is shown and closes when it is destroyed; the
// caller reads the current row of the dataset after mrOk. OK is refused while the query has
// no row, since there is nothing to choose.
class TFrmLocaliza : public QDialog {
    Q_OBJECT

public:
    ~TFrmLocaliza() override;

    // The gradient strip under the title (the unit lookup only; null elsewhere).
    TEvGradient *EvGradient1 = nullptr;
    QLabel *lblCabecalho = nullptr;
    TGradePesquisa *gridpesquisa = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnVoltar = nullptr;

    void Ok();
    void reject() override;

protected:
    // Needs the connection module `dm`.
    TFrmLocaliza(const QString &nome, const QString &titulo, const QString &cabecalho, bool cabecalhoGradiente,
                 const QString &sql, std::vector<ColunaGrid> colunas, QWidget *parent);
    void showEvent(QShowEvent *event) override;

    SqlProvider dspLocaliza_;
    ClientDataSet cdsLocaliza_;
};
