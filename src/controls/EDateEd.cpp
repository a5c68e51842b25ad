#include "EDateEd.h"

#include "ConfiguracaoRegional.h"
#include "JanelaSuspensa.h"
#include "RegrasData.h"
#include "Relogio.h"
#include "VinculoEdit.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

// ---------------------------------------------------------------------------------------
// TEvDateEdit

TEvDateEdit::TEvDateEdit(QWidget *parent)
    : TEvEditComBotao(Encaixe::Embutido, QStringLiteral("DATEED_CALEN"), parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { textoMudou(); });
    PosicionaBotao();  // hidden: the base placed it before ShowButton was known
}

TEvDateEdit::~TEvDateEdit() = default;

void TEvDateEdit::SetAlignment(Qt::Alignment value)
{
    if (Alignment() == value)
        return;
    setAlignment(value | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::SetBaseChar(QChar value)
{
    if (value.isNull() || value == baseChar_)
        return;
    baseChar_ = value;
    if (!inputMask().isEmpty())
        reaplicaMascara();
    mostra();
    update();
}

void TEvDateEdit::SetCentury(bool value)
{
    if (value == century_)
        return;
    century_ = value;
    if (!inputMask().isEmpty())
        reaplicaMascara();
    mostra();
    update();
}

void TEvDateEdit::SetOverCentury(int value)
{
    if (value >= 0 && value <= 99)
        overCentury_ = value;
}

void TEvDateEdit::SetShowButton(bool value)
{
    showButton_ = value;
    PosicionaBotao();
    update();
}

void TEvDateEdit::SetDateValue(const QDate &value)
{
    data_ = value.isValid() ? value : QDate();
    mostra();
}

QString TEvDateEdit::DateText() const
{
    return RegrasData::Formata(data_, century_);
}

void TEvDateEdit::SetDateText(const QString &texto)
{
    data_ = RegrasData::Valor(RegrasData::Normaliza(texto, overCentury_));
    mostra();
}

QString TEvDateEdit::TextoSemFoco() const
{
    return DateEmpty() ? QString() : text();
}

QDate TEvDateEdit::valorDoTexto() const
{
    return RegrasData::Valor(RegrasData::Normaliza(text(), overCentury_));
}

void TEvDateEdit::mostra()
{
    // The date shown is the one held: showing it must not read it back (a two-digit year
    // would fall in the wrong century).
    mostrando_ = true;
    if (DateEmpty()) {
        setInputMask(QString());
        setText(QString());
    } else {
        if (hasFocus())
            setInputMask(RegrasData::Mascara(century_, baseChar_));
        setText(RegrasData::Formata(data_, century_));
    }
    mostrando_ = false;
    if (hasFocus())
        selectAll();
    update();
}

void TEvDateEdit::reaplicaMascara()
{
    const QDate valor = valorDoTexto();
    mascarando_ = true;
    setText(QString());
    setInputMask(RegrasData::Mascara(century_, baseChar_));
    setText(valor.isValid() ? RegrasData::Formata(valor, century_) : QString());
    mascarando_ = false;
}

void TEvDateEdit::textoMudou()
{
    if (!mostrando_)
        data_ = valorDoTexto();
    if (!mascarando_ && OnChange)
        OnChange(this);
}

void TEvDateEdit::erroData()
{
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal::Instancia()->Abre(this, DateEmpty() ? Relogio::hoje() : data_);
}

void TEvDateEdit::BtnClick()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

void TEvDateEdit::focusInEvent(QFocusEvent *event)
{
    // Under the mask already (the window came back, or the focus returned after a refused
    // date) the text stays as it is.
    if (inputMask().isEmpty())
        reaplicaMascara();
    QLineEdit::focusInEvent(event);
    selectAll();
    selecionaNoClique_ = event->reason() == Qt::MouseFocusReason;
    update();
}

void TEvDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (VinculoEdit::FocoDaJanela(event)) {
        update();
        return;
    }
    const auto saida = RegrasData::TextoAoSair(text(), overCentury_, century_, assumeDefault_);
    if (!saida) {
        erroData();
        return;
    }
    if (*saida != text())
        setText(*saida);
    // The date of the text as typed, so that a two-digit year keeps the century the pivot
    // gave it while typing.
    data_ = valorDoTexto();
    update();
    if (OnExit)
        OnExit(this);
}

void TEvDateEdit::keyPressEvent(QKeyEvent *event)
{
    QChar c = CaractereDaTecla(event);
    if (c == QLatin1Char('\r') || c == QChar(0x1b)) {
        // The form's own keyboard handling (next control, default or cancel button) sees it;
        // the edit takes nothing from these keys.
        PostaTeclaAoFormulario(event, false);
        event->accept();
        return;
    }
    if ((c == QLatin1Char('C') || c == QLatin1Char('c')) && EnabledBtn()) {
        BtnClick();
        event->accept();
        return;
    }
    const QChar separador = ConfiguracaoRegional::Atual().separadorData;
    if (c == QLatin1Char('.'))
        c = separador;
    if (!c.isNull() && !FiltraTecla(c)) {
        event->accept();
        return;
    }
    if (VinculoEdit::ForaDaMascara(event, c, separador)) {
        event->accept();
        return;
    }
    VinculoEdit::DigitaDoInicioNaMascaraVazia(this, c, separador);
    DigitaComo(event, c);
}

void TEvDateEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selecionaNoClique_ && event->button() == Qt::LeftButton)
        selectAll();
    selecionaNoClique_ = false;
}

void TEvDateEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    PintaTextoSemFoco(TextoSemFoco());
}

// ---------------------------------------------------------------------------------------
// TFrmDateEdCal

namespace {
QPointer<TFrmDateEdCal> calendarioDateEd;
}

TFrmDateEdCal::TFrmDateEdCal()
    : TFrmCalendario(nullptr)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
}

TFrmDateEdCal *TFrmDateEdCal::Instancia()
{
    return JanelaUnica(calendarioDateEd, [] { return new TFrmDateEdCal; });
}

TFrmDateEdCal *TFrmDateEdCal::Existente()
{
    return calendarioDateEd;
}

void TFrmDateEdCal::Abre(TEvDateEdit *dono, const QDate &data)
{
    dono_ = dono;
    setWindowModality(Qt::ApplicationModal);
    AbreJuntoA(dono, data);
    // Modal: the screen waits until a day is accepted or the calendar is closed.
    QEventLoop espera;
    QPointer<TFrmDateEdCal> eu(this);
    while (eu && isVisible())
        espera.processEvents(QEventLoop::WaitForMoreEvents);
}

void TFrmDateEdCal::Aceita(const QDate &data)
{
    if (dono_) {
        dono_->SetDateValue(data);
        dono_->window()->activateWindow();
        dono_->setFocus(Qt::OtherFocusReason);
        dono_->selectAll();
    }
    close();
}

bool TFrmDateEdCal::FechaAoDesativar() const
{
    return !dono_ || dono_->AutoHideCalendar();
}
