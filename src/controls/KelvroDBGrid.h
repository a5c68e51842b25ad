// Unit KelvroDBGrid: the data grid of the register screens. It stripes its rows by record
// number, marks the current row and the focused cell, sorts its client dataset by a clicked
// title and shows the order in the titles, and can show one "S"/"N" string field as a check
// box or a radio button that a click changes.
//
// The grid shows a client dataset through a DataSetModel; its current row follows the
// dataset's current record and moving the grid moves the dataset. Titles and the indicator
// column are drawn with the fixed colours, data cells with light 3D edges instead of lines.
#pragma once

#include "AjusteColunas.h"
#include "ClientDataSet.h"
#include "DataSetModel.h"

#include <QColor>
#include <QRect>
#include <QTableView>

#include <functional>
#include <vector>

class QPainter;
class QStyleOptionViewItem;

class TKelvroDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString CampoCK READ CampoCK WRITE SetCampoCK)
    Q_PROPERTY(bool RadioButton READ RadioButton WRITE SetRadioButton)
    Q_PROPERTY(bool CheckBox READ CheckBox WRITE SetCheckBox)
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(QColor CorImpar READ CorImpar WRITE SetCorImpar)
    Q_PROPERTY(QColor CorPar READ CorPar WRITE SetCorPar)
    Q_PROPERTY(QColor CorFoco READ CorFoco WRITE SetCorFoco)
    Q_PROPERTY(QColor CorLinha READ CorLinha WRITE SetCorLinha)
    Q_PROPERTY(bool CampoCKEditar READ CampoCKEditar WRITE SetCampoCKEditar)
    Q_PROPERTY(QColor CorFixa READ CorFixa WRITE SetCorFixa)
    Q_PROPERTY(QColor CorGradienteInicial READ CorGradienteInicial WRITE SetCorGradienteInicial)
    Q_PROPERTY(QColor CorGradienteFinal READ CorGradienteFinal WRITE SetCorGradienteFinal)
    Q_PROPERTY(bool CliqueTitulo READ CliqueTitulo WRITE SetCliqueTitulo)

public:
    // Created read-only, without lines or border, font "Tahoma", white titles on the fixed
    // colour $808000, tag 99, title clicks off (the screens turn them on).
    explicit TKelvroDBGrid(QWidget *parent = nullptr);
    ~TKelvroDBGrid() override;

    // --- data ---------------------------------------------------------------------------
    // A dataset destroyed while the grid lives is let go of by the grid's model.
    void SetDataSet(ClientDataSet *dataSet);
    ClientDataSet *DataSet() const;
    DataSetModel &Modelo() { return *modelo_; }

    // The columns shown, as the screen declares them; none declared: every field.
    void SetColunas(std::vector<ColunaGrid> colunas);
    // Sizes the columns to their titles and texts within the visible width, now and again
    // whenever the grid's width changes, its columns are rebuilt or rows are added (not on
    // each change of a row, which a running generation makes per file). With dentroDaLargura
    // false the columns keep their whole width and the grid scrolls sideways (a list of many wide
    // columns, each to be read whole), a long text up to `limiteTexto` pixels when one is given.
    // The texts are measured on at most `linhasMedidas` rows spread over the list.
    void AjustaAoConteudo(bool dentroDaLargura = true, int linhasMedidas = kLinhasMedidasPadrao, int limiteTexto = 0);
    const std::vector<ColunaGrid> &Colunas() const { return modelo_->Colunas(); }
    QString CampoDaColuna(int coluna) const { return modelo_->CampoDaColuna(coluna); }
    int ColunaDoCampo(const QString &campo) const { return modelo_->ColunaDoCampo(campo); }

    // --- check column -------------------------------------------------------------------
    // The field shown as a check box or radio button (a field name; empty: none).
    QString CampoCK() const { return campoCK_; }
    void SetCampoCK(const QString &campo);
    // Each sets the other to its negation. With neither set the grid acts as in radio mode.
    bool RadioButton() const { return radioButton_; }
    void SetRadioButton(bool valor);
    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool valor);
    // A click anywhere in a row acts on the check field, not only in its column.
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool valor) { autoCheck_ = valor; }
    // Clicks may change the check field at all.
    bool CampoCKEditar() const { return campoCKEditar_; }
    void SetCampoCKEditar(bool valor) { campoCKEditar_ = valor; }

    // --- colours ------------------------------------------------------------------------
    QColor CorImpar() const { return corImpar_; }  // rows with an odd record number
    void SetCorImpar(const QColor &cor) { mudaCor(corImpar_, cor); }
    QColor CorPar() const { return corPar_; }      // rows with an even record number
    void SetCorPar(const QColor &cor) { mudaCor(corPar_, cor); }
    QColor CorFoco() const { return corFoco_; }    // the focused cell
    void SetCorFoco(const QColor &cor) { mudaCor(corFoco_, cor); }
    QColor CorLinha() const { return corLinha_; }  // the current record's row
    void SetCorLinha(const QColor &cor) { mudaCor(corLinha_, cor); }
    QColor CorFixa() const { return corFixa_; }    // titles not sorted
    void SetCorFixa(const QColor &cor);
    // The indicator column, top to bottom.
    QColor CorGradienteInicial() const { return corGradienteInicial_; }
    void SetCorGradienteInicial(const QColor &cor) { mudaCor(corGradienteInicial_, cor); }
    QColor CorGradienteFinal() const { return corGradienteFinal_; }
    void SetCorGradienteFinal(const QColor &cor) { mudaCor(corGradienteFinal_, cor); }

    // --- titles and sorting -------------------------------------------------------------
    // Clicking a title runs OnTitleClick only while this is on.
    bool CliqueTitulo() const { return cliqueTitulo_; }
    void SetCliqueTitulo(bool valor) { cliqueTitulo_ = valor; }

    // The grid's own title-click handler: sort the dataset ascending by the column's field
    // (its index field names), however often the same title is clicked.
    void TitleClick(int coluna);

    enum class Ordem { Nenhuma, Crescente, Decrescente };
    // The order a column's title shows. With index definitions and a selected index: the
    // column whose field is the index's field list, descending when the index name contains
    // "Dec"; otherwise the column whose field is the whole of the index field names, ascending.
    Ordem OrdemDaColuna(int coluna) const;
    // A title's background and text colours, as the last decoration left them.
    QColor CorTitulo(int coluna) const;
    QColor CorTextoTitulo(int coluna) const;
    // Where the sort arrow of a title goes in the header (empty: no arrow).
    QRect RetanguloSeta(int coluna) const;
    // Recolours the titles from the dataset's order and widens a sorted column whose title
    // would not leave room for the arrow. The grid runs it whenever the data or order changes.
    void DecoraTitulos();

    // --- steps of a cell click ----------------------------------------------------------
    // What a click on a data cell (and Tab, Enter, Page Up/Down, Up, Down) runs after the
    // grid moved: OnCellClick, then the check-field action. In check-box mode the field flips
    // between "S" and "N" (any other value becomes "S"); in radio mode the pending changes of
    // the check field are undone on every other record (the other pending changes stay) and
    // the clicked record gets "S", so one record at most holds a pending "S". Dataset errors
    // (a read-only dataset, a field it does not have, a refused post) go to the caller.
    void CellClick(int coluna);

    // --- events -------------------------------------------------------------------------
    // Replaced by the screen to sort its own way; by default TitleClick.
    std::function<void(int coluna)> OnTitleClick;
    std::function<void(int coluna)> OnCellClick;
    // Raised for each data cell after its default drawing, before the check image.
    std::function<void(QPainter &painter, const QRect &rect, int coluna, const QStyleOptionViewItem &opcao)>
        OnDrawColumnCell;

    // The background a data cell takes: the focused cell CorFoco, the current row CorLinha,
    // other rows CorImpar or CorPar by record number (the first record is odd).
    QColor CorDeFundo(int linha, bool focada) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class DelegateKelvro;
    friend class CabecalhoKelvro;

    struct AparenciaTitulo {
        QColor fundo;
        QColor texto;
    };

    void aoRefazerColunas();
    void aoMudarDados();
    void segueRegistroAtual();
    void marcaCheckBox(ClientDataSet &ds);
    void marcaRadio(ClientDataSet &ds);
    int larguraPadrao(int coluna) const;
    int larguraTitulo(int coluna) const;
    bool colunaCK(int coluna) const;
    void repinta();
    void ajustaAlturaLinhas();
    void mudaCor(QColor &campo, const QColor &cor);

    DataSetModel *modelo_;  // a child: it outlasts the view's own teardown
    QString campoCK_;
    bool radioButton_ = false;
    bool checkBox_ = false;
    bool autoCheck_ = false;
    bool campoCKEditar_ = false;
    bool cliqueTitulo_ = false;
    QColor corImpar_, corPar_, corFoco_, corLinha_, corFixa_, corGradienteInicial_, corGradienteFinal_;
    std::vector<AparenciaTitulo> titulos_;
    bool seguindo_ = false;
    bool ajusteAoConteudo_ = false;
    bool linhasChegaram_ = false;  // rows came since the columns were last sized
    bool dentroDaLargura_ = true;
    int linhasMedidas_ = kLinhasMedidasPadrao;
    int limiteTexto_ = 0;
    QWidget *canto_ = nullptr;  // the table's corner button  // the view is being moved to the dataset's record
};
