// Unit CodigosTce: what the four court-code grids share. The court numbers the structure its
// own way (its organ is our power, its budget unit our organ, its managing unit our managing
// unit) and the layouts read its codes from columns of the accounting tables; each screen is
// a grid over every row of one table in which only the code cells are typed, saved with the
// counted save. The screens differ only in data (DefinicaoCodigosTce): table, query, columns,
// the fields typed, the cells painted by their code and the error text of the save.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "GradePesquisa.h"
#include "SqlProvider.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

struct DefinicaoCodigosTce {
    QString nomeForm;     // object name of the screen
    QString titulo;       // caption
    QString cabecalho;    // heading over the grid
    QString dica;         // the line that says which column to fill
    QString topicoAjuda;
    QString tabela;       // the table the codes are written to
    QString sql;
    QString indice;       // order of the client dataset
    QString campoChave;   // names a refused change
    QStringList naoGravados;  // fields of the table shown but never written
    QStringList editaveis;    // the fields typed in the grid
    std::vector<ColunaGrid> colunas;
    // The cells of these fields are green when every one of them is filled on the row, red
    // otherwise.
    QStringList camposCodigo;
    QString textoErro;    // the counted save's message when a row was refused
};

enum class TelaCodigosTce { UnidadeGestora, UnidadeOrcamentaria, Poder, ContaBancaria };
const DefinicaoCodigosTce &DefinicaoCodigos(TelaCodigosTce tela);

// The data module of a court-code screen: one editable chain over every row, opened on the
// first row when the module is made. The chain takes no new rows.
class TDM_CodigosTce : public TDM_Cadastro {
    Q_OBJECT

public:
    ~TDM_CodigosTce() override;

    const DefinicaoCodigosTce &Definicao() const { return def_; }

    SqlProvider dspCodigos;
    ClientDataSet cdsCodigos;
    TDataSource dsCodigos;

    // The counted save: with rows refused it rolls back and shows the screen's error text
    // (the refused rows stay pending), otherwise it commits and says so. A failing post
    // raises to the caller.
    void _Confirmar();

protected:
    // Needs the connection module `dm`.
    TDM_CodigosTce(QObject *dono, const DefinicaoCodigosTce &def);

private:
    const DefinicaoCodigosTce &def_;
};

// Stripes of the court-code grids, and their code cells green when filled, red when empty,
// over the stripe and the selection colour.
class TPinturaCodigos : public TPinturaListrada {
    Q_OBJECT

public:
    TPinturaCodigos(const QStringList &camposCodigo, QObject *parent);

    // The background of a cell: the stripe or the selection colour, or the code colour on a
    // code cell.
    QColor Fundo(const QModelIndex &index, bool marcada) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A value the dataset refuses (a number that is not one) goes to the application's
    // exception handler; the cell keeps its former value.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QStringList camposCodigo_;
};

// The grid of the court-code screens: cells of the editable fields are typed in place; the
// grid and the dataset share the current row.
class TGradeCodigos : public TGradePesquisa {
    Q_OBJECT

public:
    explicit TGradeCodigos(QWidget *parent = nullptr);
    ~TGradeCodigos() override;

    void Define(ClientDataSet *dataSet, const DefinicaoCodigosTce &def);
    TPinturaCodigos *Pintura() const { return pintura_; }
    // The cell being typed, if any, goes into its row and its editor closes.
    void TerminaEdicao();

private:
    TPinturaCodigos *pintura_ = nullptr;
};

// The frame of the four screens: heading, hint, grid, help, "&OK" (the counted save) and
// "&Voltar" (closes; what was not saved goes with the screen's module).
class TFCodigosTce : public QDialog {
    Q_OBJECT

public:
    ~TFCodigosTce() override;

    QLabel *LabTitulo = nullptr;
    QLabel *LabDica = nullptr;
    TGradeCodigos *DBGrid1 = nullptr;
    QToolButton *spHelp = nullptr;  // tag 99
    QPushButton *BitOk = nullptr;   // "&OK"
    QPushButton *BitSair = nullptr; // "&Voltar"

    void BitOkClick();
    void spHelpClick();

protected:
    TFCodigosTce(const DefinicaoCodigosTce &def, QWidget *parent);
    // The form's module, made by the screen: the grid shows its dataset.
    void Liga(TDM_CodigosTce *modulo);
    // Wide enough, before it is placed, for the grid's columns to show whole.
    void showEvent(QShowEvent *event) override;

private:
    const DefinicaoCodigosTce &def_;
    TDM_CodigosTce *modulo_ = nullptr;
};
