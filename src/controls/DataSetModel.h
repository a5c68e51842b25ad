// The adapter through which Qt's views see a client dataset: one row per visible record, in
// the dataset's current order and filter, one column per declared field (every field of the
// dataset when none is declared). The model only reads; the views edit through the dataset.
#pragma once

#include "ClientDataSet.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

// A column as the screens declare it.
struct ColunaGrid {
    QString campo;   // field name (case-insensitive)
    QString titulo;  // empty: the field name
    int largura = 0;  // pixels; 0: from the field's size and the title
    Qt::Alignment alinhamentoTitulo = Qt::AlignLeft;
    bool tituloDestacado = false;  // the title in bold and underlined
    // A number shown with thousands separators and this many decimals ("###,##0.00" is 2; an
    // empty value stays empty); -1 shows it as the field gives it.
    int decimais = -1;
    // The text shown for the field's text, where the screen shows more than the field keeps;
    // none: the field's text.
    std::function<QString(const QString &)> texto = {};
    // Every text the column shows, where the screen knows them (a column of a few values over a
    // long list): a grid sized to its content measures them all, not only the rows it samples.
    std::function<QStringList()> textosMostrados = {};
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    // A dataset destroyed while shown leaves the model empty, without a dataset.
    void SetDataSet(ClientDataSet *dataSet);
    ClientDataSet *DataSet() const { return ds_; }

    // An empty declaration shows every field of the open dataset, titled by its name.
    void SetColunas(std::vector<ColunaGrid> colunas);
    const std::vector<ColunaGrid> &ColunasDeclaradas() const { return declaradas_; }
    // The columns shown, titles filled in.
    const std::vector<ColunaGrid> &Colunas() const { return colunas_; }
    QString CampoDaColuna(int coluna) const;  // empty outside the columns
    int ColunaDoCampo(const QString &campo) const;  // -1 when no column shows it

    // The order the dataset's index gives a column: ascending when its field is the dataset's
    // IndexFieldNames; otherwise, when the selected index (IndexName) is defined on that one
    // field, descending or ascending as the index's option says; none in any other case (a
    // closed dataset, no dataset).
    enum class Ordem { Nenhuma, Crescente, Decrescente };
    Ordem OrdemDaColuna(int coluna) const;

    // Fields a view may edit (names, case-insensitive); none at first.
    void SetCamposEditaveis(const QStringList &campos) { editaveis_ = campos; }
    const QStringList &CamposEditaveis() const { return editaveis_; }
    // A record being inserted is shown as a last row with the values typed so far (off by
    // default: the register grids insert on their record pages).
    void SetMostraInsercao(bool mostra)
    {
        mostraInsercao_ = mostra;
        mudou();
    }
    // That row; -1 when none is shown.
    int LinhaInsercao() const;

    // Grows at every change the model takes in from its dataset or its declarations, before it
    // tells its views, and is never the same for two models: what was measured on the texts at
    // one version holds while the version stays.
    quint64 Versao() const { return versao_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the field's text (the edit buffer on the record being edited);
    // TextAlignmentRole: numbers to the right.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Horizontal: the titles and their alignment; vertical: nothing (the indicator column).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Editable: a column of an editable field on an open dataset that is not read-only.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // EditRole on an editable column: the dataset goes to the row's record (posting an edit
    // of another one), enters edit mode when browsing and takes the text into the field, as
    // the field's SetAsString converts it. What the dataset refuses raises.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The columns were rebuilt (a new structure or declaration): widths are to be set anew.
    void ColunasRefeitas();
    // Records, their order or their values changed (after the rows were brought up to date).
    void DadosMudaram();
    // The dataset may stand on another record, or its current record changed state.
    void RegistroAtualMudou();

private:
    void aoEvento(DataSetEvent evento);
    void mudou();
    void sincroniza(bool refazColunas);
    std::vector<ColunaGrid> colunasEfetivas() const;
    void resolveCampos();
    int linhaEmEdicao() const;

    ClientDataSet *ds_ = nullptr;
    int ouvinte_ = 0;
    std::vector<ColunaGrid> declaradas_;
    QStringList editaveis_;
    bool mostraInsercao_ = false;
    std::vector<ColunaGrid> colunas_;
    std::vector<int> indices_;  // field index in the dataset's structure, per column (-1: none)
    int linhas_ = 0;
    quint64 versao_ = 0;
};
