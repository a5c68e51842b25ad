// The grids of the code relations and of the code-list dialog: a lookup grid (its current row
// and the dataset's current record follow each other) drawn in the relations' stripes, whose
// editable fields are typed into in place. What is typed goes into the row's record, which is
// posted when the editor closes; the client dataset keeps it until the screen saves.
#pragma once

#include "CadastroBase.h"
#include "GradePesquisa.h"

#include <functional>
#include <optional>

class TPinturaRelacao : public TPinturaListrada {
    Q_OBJECT

public:
    explicit TPinturaRelacao(QObject *parent = nullptr);

    // The colour of a cell where the screen has a rule of its own (a court code that is blank
    // or not in the list); nothing: the stripes.
    std::function<std::optional<TColor>(int linha, const QString &campo, bool marcada)> CorCelula;

    QColor CorDe(const QModelIndex &index, bool marcada) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TGradeRelacao : public TGradePesquisa {
    Q_OBJECT

public:
    explicit TGradeRelacao(QWidget *parent = nullptr);

    TPinturaRelacao *Pintura() const { return pintura_; }
    // The fields typed into in place.
    void DefineEditaveis(const QStringList &campos);
    // A cell being typed into writes its text now (before a save reads the dataset).
    void ConfirmaEdicao();

private:
    TPinturaRelacao *pintura_;
};

// Writes a typed text into a field of the record at that grid row (0-based) and posts it;
// nothing when the text is the field's. A record being inserted only takes the value (its
// screen posts it). A post the dataset refuses is cancelled and its error goes on to the
// caller.
void GravaCelula(ClientDataSet &ds, int linha, const QString &campo, const QString &texto);

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// What the two relation screens share: a heading, the grid with its hint, the panel under it,
// the check box "Mostrar Somente os NÃO preenchidos", the save button and "&Voltar".
class TFrmRelacao : public QDialog {
    Q_OBJECT

public:
    QLabel *lblTitulo = nullptr;
    TGradeRelacao *Grade = nullptr;
    QLabel *pnDescricao = nullptr;     // 17 spaces and "..."; nothing updates it
    QCheckBox *ChkVazios = nullptr;    // "Mostrar Somente os NÃO preenchidos"
    QPushButton *BtnGravar = nullptr;
    QPushButton *BitSair = nullptr;    // "&Voltar"

    // The colour of a cell of the grid (for tests and the painting).
    QColor CorDaCelula(int linha, const QString &campo, bool marcada) const;

protected:
    TFrmRelacao(const QString &nome, const QString &titulo, const QString &cabecalho, const QString &dica,
                const QString &textoGravar, QWidget *parent);

    // The court-code field of the grid's dataset: blank is red; foraDaLista, when given, says
    // which filled codes get yellow. A selected cell is orange, or plain red on a blank row.
    void DefineCampoCodigo(ClientDataSet *ds, const QString &campo, std::function<bool(const QString &)> foraDaLista = {});

private:
    ClientDataSet *dsCodigo_ = nullptr;
    QString campoCodigo_;
    std::function<bool(const QString &)> foraDaLista_;
};
