/*
 * Provides an editable grid whose cell colours come from code, and the dialog that holds it.
 * TPinturaRelacao paints striped rows, asks its optional CorCelula callback for a colour per cell,
 * and edits cells with a frameless line edit whose text setModelData hands to GravaCelula, which
 * writes the dataset. TGradeRelacao installs that delegate, and its ConfirmaEdicao commits and
 * closes an editor that is still open. TFrmRelacao lays out a title, the grid, a description panel
 * and two buttons. Its CorCelula callback colours cells by the code field of the dataset given to
 * DefineCampoCodigo.
 */
#include "GradeRelacao.h"

#include "Abort.h"
#include "Cores.h"
#include "DataSetModel.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPinturaRelacao::TPinturaRelacao(QObject *parent) : TPinturaListrada(kCoresRelacoes, parent) {}

// The callback's colour wins whenever it returns one, otherwise the row's striped colour is used.
// The callback gets the column's field name, which is empty when the model is not a DataSetModel.
QColor TPinturaRelacao::CorDe(const QModelIndex &index, bool marcada) const
{
    if (CorCelula) {
        const auto *modelo = qobject_cast<const DataSetModel *>(index.model());
        const QString campo = modelo ? modelo->CampoDaColuna(index.column()) : QString();
        if (const std::optional<TColor> cor = CorCelula(index.row(), campo, marcada))
            return CorDeTColor(*cor);
    }
    return CorDaCelula(index.row(), marcada);
}

void TPinturaRelacao::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Selection and focus are read from the option as the view passed it, before the base class
    // fills it in.
    const bool marcada = option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    TPinturaListrada::initStyleOption(option, index);
    option->backgroundBrush = CorDe(index, marcada);
}

QWidget *TPinturaRelacao::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const auto *modelo = qobject_cast<const DataSetModel *>(index.model());
    if (modelo && modelo->DataSet()) {
        // The length is limited only for a field with a positive size; other fields keep
        // QLineEdit's default.
        if (DataSetField *f = modelo->DataSet()->FindField(modelo->CampoDaColuna(index.column())); f && f->Size() > 0)
            editor->setMaxLength(f->Size());
    }
    return editor;
}

void TPinturaRelacao::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        e->setText(index.data(Qt::DisplayRole).toString());
}

void TPinturaRelacao::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    auto *modelo = qobject_cast<DataSetModel *>(model);
    if (!e || !modelo || !modelo->DataSet())
        return;
    // The editor closes inside Qt's event handling, where an exception must not go.
    try {
        GravaCelula(*modelo->DataSet(), index.row(), modelo->CampoDaColuna(index.column()), e->text());
    } catch (const EAbort &) {
    } catch (const std::exception &erro) {
        MensagemOk(MensagemExcecao(erro));
    }
}

TGradeRelacao::TGradeRelacao(QWidget *parent) : TGradePesquisa(parent), pintura_(new TPinturaRelacao(this))
{
    setItemDelegate(pintura_);
    // Editing starts on any key or the platform's edit key, not on a double-click.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

void TGradeRelacao::DefineEditaveis(const QStringList &campos)
{
    Modelo()->SetCamposEditaveis(campos);
}

void TGradeRelacao::ConfirmaEdicao()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The focused widget stands in for the open editor, and it is committed only when it lies
    // inside this grid.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor))
        return;
    // Committing before closing sends the typed text through setModelData to GravaCelula; closing
    // alone would drop it.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GravaCelula(ClientDataSet &ds, int linha, const QString &campo, const QString &texto)
{
    // An inactive dataset is left as it is. In Insert state, linha is ignored and the text goes to
    // the record being inserted.
    if (!ds.Active())
        return;
    // A row being inserted stays so until its screen saves it; a change of an existing row is
    // posted at once, so that moving on cannot lose it.
    if (ds.State() == DataSetState::Insert) {
        ds.FieldByName(campo).SetAsString(texto);
        return;
    }
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    // Rows count from 0 and records from 1, so row 2 is record 3. The record is moved only in
    // Browse; in Edit the text goes to the record already being edited.
    if (ds.State() == DataSetState::Browse && ds.RecNo() != linha + 1)
        ds.SetRecNo(linha + 1);
    DataSetField &f = ds.FieldByName(campo);
    // Unchanged text puts the dataset into no edit and posts nothing.
    if (f.AsString() == texto)
        return;
    try {
        if (ds.State() == DataSetState::Browse)
            ds.Edit();
        f.SetAsString(texto);
        ds.Post();
    } catch (...) {
        // A failed edit or post is cancelled before the error goes on to the caller.
        ds.Cancel();
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// TFrmRelacao

namespace {

// Colours of the code column: an empty code, a code the list does not have, and a selected row
// without a code.
constexpr TColor kCodigoVazio = 0x8080FF;
constexpr TColor kCodigoForaDaLista = 0x80FFFF;
constexpr TColor kSelecaoSemCodigo = 0x0000FF;

}  // namespace

TFrmRelacao::TFrmRelacao(const QString &nome, const QString &titulo, const QString &cabecalho, const QString &dica,
                         const QString &textoGravar, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    lblTitulo = new QLabel(cabecalho, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    lblTitulo->setFont(negrito);

    Grade = new TGradeRelacao(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setToolTip(QString(dica).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Grade->Pintura()->CorCelula = [this](int linha, const QString &campo, bool marcada) -> std::optional<TColor> {
        if (!dsCodigo_ || !dsCodigo_->Active() || linha < 0 || linha >= dsCodigo_->RecordCount())
            return std::nullopt;
        // The code's column index among the dataset's fields, used to read rows other than the one
        // being edited.
        const int i = dsCodigo_->FieldNames().indexOf(campoCodigo_);
        // The row being edited shows its typed value.
        const bool editada = dsCodigo_->State() != DataSetState::Browse && dsCodigo_->RecNo() == linha + 1;
        const QString codigo = (editada ? dsCodigo_->FieldByName(campoCodigo_).AsString()
                                        : dsCodigo_->ValueAt(linha, i).toString()).trimmed();
        // A selected row is coloured in every column; an unselected row gets a colour only in its
        // code cell. For example, a selected row with an empty code shows kSelecaoSemCodigo across
        // the whole row.
        if (marcada)
            return codigo.isEmpty() ? kSelecaoSemCodigo : kCoresRelacoes.selecao;
        if (campo.compare(campoCodigo_, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (codigo.isEmpty())
            return kCodigoVazio;
        if (foraDaLista_ && foraDaLista_(codigo))
            return kCodigoForaDaLista;
        return std::nullopt;
    };

    pnDescricao = new QLabel(QString(17, QLatin1Char(' ')) + QStringLiteral("..."), this);
    pnDescricao->setObjectName(QStringLiteral("pnDescricao"));
    pnDescricao->setFrameShape(QFrame::Panel);
    pnDescricao->setFrameShadow(QFrame::Sunken);
    ChkVazios = new QCheckBox(QStringLiteral("Mostrar Somente os NÃO preenchidos"), this);
    ChkVazios->setObjectName(QStringLiteral("ChkVazios"));
    BtnGravar = new QPushButton(textoGravar, this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    // With neither button autoDefault, Enter does not press them.
    BtnGravar->setAutoDefault(false);
    BitSair = new QPushButton(QStringLiteral("&Voltar"), this);
    BitSair->setObjectName(QStringLiteral("BitSair"));
    BitSair->setAutoDefault(false);
    connect(BitSair, &QPushButton::clicked, this, &QDialog::reject);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(ChkVazios);
    rodape->addStretch();
    rodape->addWidget(BtnGravar);
    rodape->addWidget(BitSair);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(lblTitulo);
    coluna->addWidget(Grade, 1);
    coluna->addWidget(pnDescricao);
    coluna->addLayout(rodape);
    resize(760, 520);
}

// The dataset is only pointed to, not owned. An empty foraDaLista never marks a code as out of the
// list.
void TFrmRelacao::DefineCampoCodigo(ClientDataSet *ds, const QString &campo, std::function<bool(const QString &)> foraDaLista)
{
    dsCodigo_ = ds;
    campoCodigo_ = campo;
    foraDaLista_ = std::move(foraDaLista);
}

QColor TFrmRelacao::CorDaCelula(int linha, const QString &campo, bool marcada) const
{
    const DataSetModel *m = Grade->Modelo();
    const int coluna = m->ColunaDoCampo(campo);
    // A negative column from ColunaDoCampo falls back to column 0.
    return Grade->Pintura()->CorDe(m->index(linha, qMax(coluna, 0)), marcada);
}
