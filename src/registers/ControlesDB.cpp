#include "ControlesDB.h"

#include "EDBDate.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QRadioButton>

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

// What a limit of the screen's comes to on a field: never more than a text column holds, which
// the dataset would cut without a word; 0 (no limit of the screen's) takes the column's.
int LimiteNaColuna(int limite, const DataSetField *f)
{
    const int coluna = f && f->DataType() == DataSetFieldType::String && f->Size() > 0 ? f->Size() : 0;
    return coluna > 0 && (limite <= 0 || limite > coluna) ? coluna : limite;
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

void TDBEdit::SetSoDigitos(int digitos)
{
    soDigitos_ = std::max(0, digitos);
    ajustaTamanho();
}

void TDBEdit::ajustaTamanho()
{
    // A digits-only edit counts its digits itself: a number pasted with its punctuation must
    // reach it whole before the punctuation is taken out.
    const int limite = soDigitos_ > 0 ? 0 : LimiteNaColuna(maxLength_, link_.Field());
    setMaxLength(limite > 0 ? limite : 32767);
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
    if (soDigitos_ > 0)
        deixaSoDigitos();
    link_.Modified();
}

void TDBEdit::deixaSoDigitos()
{
    const QString atual = text();
    QString digitos;
    int cursor = 0;
    for (int i = 0; i < atual.size(); ++i) {
        if (!atual.at(i).isDigit() || atual.at(i).unicode() > u'9')
            continue;
        digitos += atual.at(i);
        if (i < cursorPosition())
            ++cursor;
    }
    digitos.truncate(LimiteNaColuna(soDigitos_, link_.Field()));
    if (digitos == atual)
        return;
    const bool antes = carregando_;
    carregando_ = true;
    setText(digitos);
    setCursorPosition(qMin(cursor, int(digitos.size())));
    carregando_ = antes;
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    // The dataset enters edit mode before the key changes the text, so that a record inserted
    // on an empty dataset receives the first character too.
    if (mudaTexto(event) && !link_.Editing() && !link_.Edit()) {
        event->accept();
        return;
    }
    if (maiusculas_ && event->text() != event->text().toUpper()) {
        QKeyEvent maiuscula(event->type(), event->key(), event->modifiers(), event->text().toUpper(),
                            event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&maiuscula);
        event->setAccepted(maiuscula.isAccepted());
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

// ---------------------------------------------------------------------------------------
// TDBMemo

namespace {

QString ComQuebrasCrLf(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto;
}

// The longest start of texto whose stored form (CR LF breaks) has at most limite characters.
QString CortaArmazenado(const QString &texto, int limite)
{
    int armazenados = 0;
    qsizetype i = 0;
    for (; i < texto.size(); ++i) {
        const int custo = texto.at(i) == QLatin1Char('\n') ? 2 : 1;
        if (armazenados + custo > limite)
            break;
        armazenados += custo;
    }
    return texto.left(i);
}

}  // namespace

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    link_.OnDataChange = [this] { carregaCampo(); };
    link_.OnUpdateData = [this] { gravaCampo(); };
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::textoEditado);
    carregaCampo();
}

TDBMemo::~TDBMemo()
{
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TDBMemo::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
}

int TDBMemo::Limite() const
{
    return LimiteNaColuna(maxLength_, link_.Field());
}

QString TDBMemo::Texto() const
{
    return ComQuebrasCrLf(toPlainText());
}

void TDBMemo::carregaCampo()
{
    carregando_ = true;
    const DataSetField *f = link_.Field();
    QString texto = f ? f->AsString() : QString();
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(texto);
    carregando_ = false;
}

void TDBMemo::gravaCampo()
{
    if (DataSetField *f = link_.Field())
        f->SetAsString(Texto());
}

void TDBMemo::textoEditado()
{
    if (carregando_)
        return;
    if (!link_.Editing() && !link_.Edit()) {
        link_.Reset();
        return;
    }
    // Whatever got in beyond the limit (an undo, a drop) is cut at once.
    const int limite = Limite();
    if (limite > 0 && Texto().size() > limite) {
        carregando_ = true;
        const QString cortado = CortaArmazenado(toPlainText(), limite);
        setPlainText(cortado);
        moveCursor(QTextCursor::End);
        carregando_ = false;
    }
    link_.Modified();
}

void TDBMemo::keyPressEvent(QKeyEvent *event)
{
    if (mudaTexto(event) && !link_.Editing() && !link_.Edit()) {
        event->accept();
        return;
    }
    // A character that would pass the limit is not typed (one replacing a selection is).
    const int limite = Limite();
    const QString texto = event->text();
    const bool caractere = !texto.isEmpty() && (texto.at(0).isPrint() || event->key() == Qt::Key_Return
                                                 || event->key() == Qt::Key_Enter);
    if (limite > 0 && caractere && !textCursor().hasSelection()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int custo = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? 2 : int(texto.size());
        if (Texto().size() + custo > limite) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::insertFromMimeData(const QMimeData *source)
{
    const int limite = Limite();
    if (limite <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Room left once the selection the paste replaces is gone.
    QString restante = toPlainText();
    const QTextCursor c = textCursor();
    restante.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    const int livre = limite - int(ComQuebrasCrLf(restante).size());
    QString colado = source->text();
    colado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    colado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    insertPlainText(CortaArmazenado(colado, std::max(0, livre)));
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    saiDoCampo(this, link_, event, OnExit, [] {});
}

// ---------------------------------------------------------------------------------------
// TRzDBRadioGroup

TRzDBRadioGroup::TRzDBRadioGroup(QWidget *parent) : QGroupBox(parent), grupo_(new QButtonGroup(this))
{
    new QGridLayout(this);
    link_.OnDataChange = [this] { carregaCampo(); };
    link_.OnUpdateData = [this] { gravaCampo(); };
    connect(grupo_, &QButtonGroup::buttonClicked, this, &TRzDBRadioGroup::escolhido);
}

TRzDBRadioGroup::~TRzDBRadioGroup()
{
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TRzDBRadioGroup::SetColumns(int columns)
{
    colunas_ = std::max(1, columns);
    dispoe();
}

void TRzDBRadioGroup::AddItemValue(const QString &texto, const QString &valor)
{
    auto *b = new QRadioButton(texto, this);
    b->setEnabled(!ReadOnly());
    grupo_->addButton(b, int(valores_.size()));
    valores_.push_back(valor);
    dispoe();
    carregaCampo();
}

QRadioButton *TRzDBRadioGroup::Botao(int index) const
{
    return qobject_cast<QRadioButton *>(grupo_->button(index));
}

int TRzDBRadioGroup::ItemIndex() const
{
    return grupo_->checkedId();
}

void TRzDBRadioGroup::SetReadOnly(bool readOnly)
{
    link_.SetReadOnly(readOnly);
    for (QAbstractButton *b : grupo_->buttons())
        b->setEnabled(!readOnly);
}

void TRzDBRadioGroup::dispoe()
{
    auto *grade = static_cast<QGridLayout *>(layout());
    const int linhas = (int(valores_.size()) + colunas_ - 1) / colunas_;
    for (int i = 0; i < int(valores_.size()); ++i) {
        grade->removeWidget(grupo_->button(i));
        grade->addWidget(grupo_->button(i), linhas ? i % linhas : 0, linhas ? i / linhas : 0);
    }
}

void TRzDBRadioGroup::carregaCampo()
{
    carregando_ = true;
    int indice = -1;
    if (const DataSetField *f = link_.Field()) {
        const QString valor = f->AsString().trimmed();
        for (int i = 0; i < int(valores_.size()) && indice < 0; ++i) {
            if (valores_[size_t(i)].trimmed() == valor && !valor.isEmpty())
                indice = i;
        }
    }
    // Unchecking needs the group's exclusiveness off for a moment.
    grupo_->setExclusive(false);
    for (QAbstractButton *b : grupo_->buttons())
        b->setChecked(grupo_->id(b) == indice);
    grupo_->setExclusive(true);
    carregando_ = false;
}

void TRzDBRadioGroup::gravaCampo()
{
    DataSetField *f = link_.Field();
    const int i = ItemIndex();
    if (!f)
        return;
    if (i < 0)
        f->Clear();
    else
        f->SetAsString(valores_[size_t(i)]);
}

void TRzDBRadioGroup::escolhido(QAbstractButton *botao)
{
    if (carregando_)
        return;
    const int escolhido = grupo_->id(botao);
    if (!link_.Editing() && !link_.Edit()) {
        carregaCampo();
        return;
    }
    if (ItemIndex() != escolhido) {
        carregando_ = true;
        botao->setChecked(true);
        carregando_ = false;
    }
    link_.Modified();
    link_.UpdateRecord();
}

TEvDBDateEdit *CampoDataDB(QWidget *pai, const QString &nome, TDataSource *fonte, const QString &campo)
{
    auto *d = CampoDB<TEvDBDateEdit>(pai, nome, fonte, campo);
    d->SetShowButton(true);
    return d;
}
