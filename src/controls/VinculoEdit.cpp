#include "VinculoEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

bool VinculoEdit::EmEdicao(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

bool VinculoEdit::FocoDaJanela(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

void VinculoEdit::AlinhaComOCampo(QLineEdit *edit, const DataSetField *campo)
{
    const Qt::Alignment alinhamento = campo ? AlinhamentoCampo(campo) : Qt::AlignLeft;
    if ((edit->alignment() & Qt::AlignHorizontal_Mask) != alinhamento)
        edit->setAlignment(alinhamento | Qt::AlignVCenter);
}

bool VinculoEdit::MudaTexto(const QKeyEvent *event, QChar c, QChar separador)
{
    return c == QLatin1Char('\b') || c == QChar(0x16) || c == QChar(0x18)
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (!c.isNull() && c == separador)
        || event->key() == Qt::Key_Delete
        || (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
}

bool VinculoEdit::ForaDaMascara(const QKeyEvent *event, QChar c, QChar separador)
{
    return c.isPrint() && !c.isDigit() && c != separador && !(event->modifiers() & Qt::ControlModifier);
}

void VinculoEdit::DigitaDoInicioNaMascaraVazia(QLineEdit *edit, QChar c, QChar separador)
{
    if (!c.isDigit() && c != separador)
        return;
    for (QChar t : edit->text()) {
        if (t.isDigit())
            return;
    }
    edit->setCursorPosition(0);
}

// ---------------------------------------------------------------------------------------
// TEvEditVinculado

TEvEditVinculado::TEvEditVinculado(Encaixe encaixe, const QString &recursoGlyph, QWidget *parent)
    : TEvEditComBotao(encaixe, recursoGlyph, parent)
{
    setReadOnly(true);  // until the link edits
    link_.OnDataChange = [this] { recarrega(); };
    link_.OnEditingChange = [this] { setReadOnly(!link_.Editing()); };
    link_.OnUpdateData = [this] { GravaCampo(); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!carregando_)
            link_.Modified();
    });
}

TEvEditVinculado::~TEvEditVinculado()
{
    link_.OnDataChange = nullptr;
    link_.OnEditingChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TEvEditVinculado::Inicia()
{
    PosicionaBotao();  // the base placed it before the derived edit knew whether it is shown
    recarrega();
}

void TEvEditVinculado::recarrega()
{
    carregando_ = true;
    CarregaCampo();
    setReadOnly(!link_.Editing());
    const TDataSource *fonte = link_.DataSource();
    if (hasFocus() && !(fonte && VinculoEdit::EmEdicao(fonte->State())))
        selectAll();
    carregando_ = false;
    update();
}

void TEvEditVinculado::DefineTextoCarregado(const QString &texto)
{
    const bool antes = carregando_;
    carregando_ = true;
    setText(texto);
    carregando_ = antes;
}

void TEvEditVinculado::Entra()
{
    if (focado_)
        return;
    focado_ = true;
    link_.Reset();  // the field as it is edited
    selectAll();
}

void TEvEditVinculado::Recusa(const std::function<void(QObject *sender)> &evento)
{
    if (evento)
        evento(this);
    else
        QApplication::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TEvEditVinculado::focusInEvent(QFocusEvent *event)
{
    if (focado_) {
        // The window came back, or the focus returned after a refused value.
        QLineEdit::focusInEvent(event);
        return;
    }
    focado_ = true;
    link_.Reset();  // the field as it is edited
    QLineEdit::focusInEvent(event);
    selectAll();
    selecionaNoClique_ = event->reason() == Qt::MouseFocusReason;
    update();
}

void TEvEditVinculado::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (VinculoEdit::FocoDaJanela(event) || !focado_) {
        update();
        return;
    }
    if (!PreparaSaida())
        return;
    try {
        link_.UpdateRecord();
    } catch (...) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    focado_ = false;
    link_.Reset();  // the field as it is shown
    setCursorPosition(0);
    update();
    if (OnExit)
        OnExit(this);
}

void TEvEditVinculado::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selecionaNoClique_ && event->button() == Qt::LeftButton)
        selectAll();
    selecionaNoClique_ = false;
}
