#include "ControlesDB.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace {

// Focus lost to another window or to a pop-up (the list of a combo) is not leaving the field.
bool focoDaJanela(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

bool mudaTexto(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString texto = event->text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

// Writes the link's field when a field is left; a refused value keeps the focus, and the error
// goes on to the application's handler as any error of an event does.
template <typename Controle>
void saiDoCampo(Controle *controle, TFieldDataLink &link, QFocusEvent *event,
                const std::function<void(QObject *)> &onExit, const std::function<void()> &recusado)
{
    if (focoDaJanela(event))
        return;
    try {
        link.UpdateRecord();
    } catch (...) {
        recusado();
        controle->setFocus(Qt::OtherFocusReason);
        throw;
    }
    if (onExit)
        onExit(controle);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDBEdit

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    link_.OnDataChange = [this] { carregaCampo(); };
    link_.OnUpdateData = [this] { gravaCampo(); };
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::textoEditado);
    carregaCampo();
}

TDBEdit::~TDBEdit()
{
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TDBEdit::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    ajustaTamanho();
}

void TDBEdit::ajustaTamanho()
{
    const DataSetField *f = link_.Field();
    if (maxLength_ > 0)
        setMaxLength(maxLength_);
    else if (f && f->DataType() == DataSetFieldType::String && f->Size() > 0)
        setMaxLength(f->Size());
    else
        setMaxLength(32767);
}

void TDBEdit::carregaCampo()
{
    carregando_ = true;
    const DataSetField *f = link_.Field();
    ajustaTamanho();
    setAlignment(AlinhamentoCampo(f) | Qt::AlignVCenter);
    setText(f ? f->AsString() : QString());
    // A value shown, not being typed, reads from its start ("Secretaria de Educação", not
    // "retaria de Educação"): setText leaves the cursor, and the view, at the end.
    if (!hasFocus())
        setCursorPosition(0);
    carregando_ = false;
}

void TDBEdit::gravaCampo()
{
    if (DataSetField *f = link_.Field())
        f->SetAsString(text());
}

void TDBEdit::textoEditado()
{
    if (carregando_)
        return;
    // A paste from the context menu changes the text before anyone asked the dataset.
    if (!link_.Editing() && !link_.Edit()) {
        link_.Reset();
        return;
    }
    link_.Modified();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    // The dataset enters edit mode before the key changes the text, so that a record inserted
    // on an empty dataset receives the first character too.
    if (mudaTexto(event) && !link_.Editing() && !link_.Edit()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    saiDoCampo(this, link_, event, OnExit, [this] { selectAll(); });
}

// ---------------------------------------------------------------------------------------
// TRzDBComboBox

TRzDBComboBox::TRzDBComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    link_.OnDataChange = [this] { carregaCampo(); };
    link_.OnUpdateData = [this] { gravaCampo(); };
    connect(this, qOverload<int>(&QComboBox::activated), this, &TRzDBComboBox::escolhido);
}

TRzDBComboBox::~TRzDBComboBox()
{
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TRzDBComboBox::AddItemValue(const QString &texto, const QString &valor)
{
    addItem(texto, valor);
    carregaCampo();
}

QString TRzDBComboBox::ValueAt(int index) const
{
    return (index >= 0 && index < count()) ? itemData(index).toString() : QString();
}

QString TRzDBComboBox::Value() const
{
    return ValueAt(currentIndex());
}

void TRzDBComboBox::carregaCampo()
{
    carregando_ = true;
    int indice = -1;
    // An empty field shows the item without a code, where the list has one.
    if (const DataSetField *f = link_.Field()) {
        const QString valor = f->AsString().trimmed();
        for (int i = 0; i < count() && indice < 0; ++i) {
            if (ValueAt(i).trimmed() == valor)
                indice = i;
        }
    }
    setCurrentIndex(indice);
    carregando_ = false;
}

void TRzDBComboBox::gravaCampo()
{
    DataSetField *f = link_.Field();
    if (!f)
        return;
    const QString valor = Value();
    if (valor.isEmpty())
        f->Clear();
    else
        f->SetAsString(valor);
}

void TRzDBComboBox::escolhido(int index)
{
    if (carregando_)
        return;
    if (!link_.Editing() && !link_.Edit()) {
        carregaCampo();
        return;
    }
    // Entering edit mode on an empty dataset inserts a record and reloads the selection.
    if (currentIndex() != index) {
        carregando_ = true;
        setCurrentIndex(index);
        carregando_ = false;
    }
    link_.Modified();
}

void TRzDBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    saiDoCampo(this, link_, event, OnExit, [] {});
}
