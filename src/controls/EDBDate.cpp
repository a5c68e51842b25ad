#include "EDBDate.h"

#include "Abort.h"
#include "ConfiguracaoRegional.h"
#include "RegrasData.h"
#include "Relogio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

bool emEdicao(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

// Focus that leaves with the window (another window activated, a menu popping up) comes back
// to the same control: that is no leaving and no entering.
bool focoDaJanela(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TEvDBDateEdit

TEvDBDateEdit::TEvDBDateEdit(QWidget *parent)
    : TEvEditComBotao(Encaixe::Embutido, QStringLiteral("DBDATEED_CALEN"), parent)
{
    setReadOnly(true);  // until the link edits
    link_.OnDataChange = [this] { carregaCampo(); };
    link_.OnEditingChange = [this] { setReadOnly(!link_.Editing()); };
    link_.OnUpdateData = [this] { gravaCampo(); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!carregando_)
            link_.Modified();
    });
    PosicionaBotao();  // hidden: the base placed it before ShowButton was known
    carregaCampo();
}

TEvDBDateEdit::~TEvDBDateEdit()
{
    link_.OnDataChange = nullptr;
    link_.OnEditingChange = nullptr;
    link_.OnUpdateData = nullptr;
}

void TEvDBDateEdit::SetBaseChar(QChar value)
{
    if (value.isNull())
        return;
    baseChar_ = value;
    link_.Reset();
}

void TEvDBDateEdit::SetCentury(bool value)
{
    century_ = value;
    link_.Reset();
}

void TEvDBDateEdit::SetOverCentury(int value)
{
    if (value >= 0 && value <= 99)
        overCentury_ = value;
}

void TEvDBDateEdit::SetShowButton(bool value)
{
    showButton_ = value;
    PosicionaBotao();
    update();
}

QString TEvDBDateEdit::normalizado() const
{
    return RegrasData::Normaliza(text(), overCentury_);
}

QDate TEvDBDateEdit::DateValue() const
{
    return RegrasData::Valor(normalizado());
}

QString TEvDBDateEdit::TextoSemFoco() const
{
    return RegrasData::Valida(normalizado()) ? text() : QString();
}

void TEvDBDateEdit::ShowCalendar()
{
    const TDataSource *fonte = link_.DataSource();
    if (!fonte || (!fonte->AutoEdit() && !emEdicao(fonte->State())))
        return;
    TFrmDBDateEdCal::Instancia()->Abre(this, DateEmpty() ? Relogio::hoje() : DateValue());
}

void TEvDBDateEdit::BtnClick()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

void TEvDBDateEdit::atualizaBotao()
{
    SetEnabledBtn(link_.Field() != nullptr);
}

void TEvDBDateEdit::carregaCampo()
{
    carregando_ = true;
    if (const DataSetField *campo = link_.Field()) {
        const Qt::Alignment alinhamento = AlinhamentoCampo(campo);
        if ((alignment() & Qt::AlignHorizontal_Mask) != alinhamento)
            setAlignment(alinhamento | Qt::AlignVCenter);
        setInputMask(RegrasData::Mascara(century_, baseChar_));
        setText(campo->IsNull() ? QString() : RegrasData::Formata(campo->AsDate(), century_));
    } else {
        setInputMask(QString());
        setText(QString());
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    setReadOnly(!link_.Editing());
    const TDataSource *fonte = link_.DataSource();
    if (hasFocus() && !(fonte && emEdicao(fonte->State())))
        selectAll();
    carregando_ = false;
    atualizaBotao();
    update();
}

void TEvDBDateEdit::gravaCampo()
{
    const QString n = normalizado();
    DataSetField *campo = link_.Field();
    if (RegrasData::Vazia(n)) {
        campo->Clear();
    } else if (RegrasData::Valida(n) || assumeDefault_) {
        // The completed date itself, not its text: a two-digit year keeps the century that
        // the pivot gave it.
        campo->SetAsDate(RegrasData::Completa(n));
    } else {
        erroData();
        Abort();
    }
}

void TEvDBDateEdit::erroData()
{
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TEvDBDateEdit::entra()
{
    if (focado_)
        return;
    focado_ = true;
    link_.Reset();  // reloads the field under the mask
    selectAll();
}

void TEvDBDateEdit::focusInEvent(QFocusEvent *event)
{
    if (focado_) {
        // The window came back, or the focus returned after a refused date.
        QLineEdit::focusInEvent(event);
        return;
    }
    focado_ = true;
    link_.Reset();
    QLineEdit::focusInEvent(event);
    selectAll();
    selecionaNoClique_ = event->reason() == Qt::MouseFocusReason;
    update();
}

void TEvDBDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (focoDaJanela(event) || !focado_) {
        update();
        return;
    }
    const QString n = normalizado();
    if (RegrasData::Valida(n)) {
        setText(RegrasData::Formata(RegrasData::Valor(n), century_));
    } else if (!RegrasData::Vazia(n)) {
        if (!assumeDefault_) {
            erroData();
            return;
        }
        setText(RegrasData::Formata(RegrasData::Completa(n), century_));
    }
    try {
        link_.UpdateRecord();
    } catch (...) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    focado_ = false;
    link_.Reset();  // the field as written, without the mask's blanks
    update();
    if (OnExit)
        OnExit(this);
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const QChar separador = ConfiguracaoRegional::Atual().separadorData;
    QChar c = CaractereDaTecla(event);
    if (c == QLatin1Char('\r') || c == QChar(0x1b)) {
        // The form's own keyboard handling (next control, default or cancel button) sees it.
        PostaTeclaAoFormulario(event, false);
    } else if ((c == QLatin1Char('C') || c == QLatin1Char('c')) && EnabledBtn()) {
        BtnClick();
        event->accept();
        return;
    } else if (c == QLatin1Char('.')) {
        c = separador;
    }
    if (!c.isNull() && !FiltraTecla(c)) {
        event->accept();
        return;
    }
    if (c == QChar(0x1b)) {
        link_.Reset();
        selectAll();
        event->accept();
        return;
    }
    if (c == QLatin1Char('\r')) {
        event->accept();
        return;
    }
    const bool mudaTexto = c == QLatin1Char('\b') || c == QChar(0x16) || c == QChar(0x18)
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == separador
        || event->key() == Qt::Key_Delete
        || (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    // Whether the text may change at all is the link's answer: the dataset enters edit mode
    // or the edit stays read-only.
    if (mudaTexto)
        link_.Edit();
    DigitaComo(event, c);
}

void TEvDBDateEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selecionaNoClique_ && event->button() == Qt::LeftButton)
        selectAll();
    selecionaNoClique_ = false;
}

void TEvDBDateEdit::paintEvent(QPaintEvent *event)
{
    atualizaBotao();
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Without the focus the edit shows a date or nothing: never the mask, never a date that
    // could not be written.
    QPainter p(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &p, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this).marginsRemoved(textMargins());
    area.adjust(2, 0, -2, 0);  // QLineEdit's own margins, so the text does not jump on entry
    p.setClipRect(area);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, TextoSemFoco());
}

void TEvDBDateEdit::recebeDataDoCalendario(const QDate &data)
{
    // The text only changes while the dataset is being edited, here as anywhere.
    if (!link_.Edit())
        return;
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    entra();
    setText(RegrasData::Formata(data, century_));
    selectAll();
}

// ---------------------------------------------------------------------------------------
// TFrmDBDateEdCal

namespace {
QPointer<TFrmDBDateEdCal> calendarioDBDate;
}

TFrmDBDateEdCal::TFrmDBDateEdCal()
    : TFrmCalendario(nullptr)
{
    setObjectName(QStringLiteral("FrmDBDateEdCal"));
}

TFrmDBDateEdCal *TFrmDBDateEdCal::Instancia()
{
    if (!calendarioDBDate) {
        calendarioDBDate = new TFrmDBDateEdCal;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, calendarioDBDate, &QObject::deleteLater);
    }
    return calendarioDBDate;
}

TFrmDBDateEdCal *TFrmDBDateEdCal::Existente()
{
    return calendarioDBDate;
}

void TFrmDBDateEdCal::Abre(TEvDBDateEdit *dono, const QDate &data)
{
    dono_ = dono;
    PertenceAJanelaDe(dono);
    PosicionaJuntoA(dono);
    DefineDataAtiva(data);
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TFrmDBDateEdCal::Aceita(const QDate &data)
{
    if (dono_)
        dono_->recebeDataDoCalendario(data);
    close();
}

bool TFrmDBDateEdCal::FechaAoDesativar() const
{
    return !dono_ || dono_->AutoHideCalendar();
}
