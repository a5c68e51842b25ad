#include "EDBDate.h"

#include "Abort.h"
#include "ConfiguracaoRegional.h"
#include "JanelaSuspensa.h"
#include "RegrasData.h"
#include "Relogio.h"
#include "VinculoEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

using VinculoEdit::EmEdicao;

// ---------------------------------------------------------------------------------------
// TEvDBDateEdit

TEvDBDateEdit::TEvDBDateEdit(QWidget *parent)
    : TEvEditVinculado(Encaixe::Embutido, QStringLiteral("DBDATEED_CALEN"), parent)
{
    Inicia();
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
    updateGeometry();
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

namespace {

// The width of the widest date the edit shows, beside its button.
int larguraDaData(const TEvDBDateEdit *e, bool century)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e);
    const QMargins m = e->textMargins();
    // Eights are as wide as any digit; QLineEdit keeps two pixels each side of its text.
    const int texto = e->fontMetrics().horizontalAdvance(RegrasData::Formata(QDate(2088, 8, 28), century));
    const QSize conteudo(texto + 2 * 2 + 2 + m.left() + m.right(), e->fontMetrics().height());
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, e).width();
}

}  // namespace

QSize TEvDBDateEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setWidth(qMax(s.width(), larguraDaData(this, century_)));
    return s;
}

QSize TEvDBDateEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    s.setWidth(qMax(s.width(), larguraDaData(this, century_)));
    return s;
}

void TEvDBDateEdit::ShowCalendar()
{
    const TDataSource *fonte = link_.DataSource();
    if (!fonte || (!fonte->AutoEdit() && !EmEdicao(fonte->State())))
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

void TEvDBDateEdit::CarregaCampo()
{
    if (const DataSetField *campo = link_.Field()) {
        VinculoEdit::AlinhaComOCampo(this, campo);
        setInputMask(RegrasData::Mascara(century_, baseChar_));
        setText(campo->IsNull() ? QString() : RegrasData::Formata(campo->AsDate(), century_));
    } else {
        setInputMask(QString());
        setText(QString());
        VinculoEdit::AlinhaComOCampo(this, nullptr);
    }
    atualizaBotao();
}

void TEvDBDateEdit::GravaCampo()
{
    const QString n = normalizado();
    DataSetField *campo = link_.Field();
    if (RegrasData::Vazia(n)) {
        campo->Clear();
    } else if (RegrasData::Valida(n) || (assumeDefault_ && !RegrasData::AnoAntigo(n))) {
        // The completed date itself, not its text: a two-digit year keeps the century that
        // the pivot gave it.
        campo->SetAsDate(RegrasData::Completa(n));
    } else {
        Recusa(OnDateError);
        Abort();
    }
}

bool TEvDBDateEdit::PreparaSaida()
{
    const auto saida = RegrasData::TextoAoSair(text(), overCentury_, century_, assumeDefault_);
    if (!saida) {
        Recusa(OnDateError);
        return false;
    }
    if (*saida != text())
        setText(*saida);
    return true;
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
    // Whether the text may change at all is the link's answer: the dataset enters edit mode
    // or the edit stays read-only.
    if (VinculoEdit::ForaDaMascara(event, c, separador)) {
        event->accept();
        return;
    }
    if (VinculoEdit::MudaTexto(event, c, separador))
        link_.Edit();
    VinculoEdit::DigitaDoInicioNaMascaraVazia(this, c, separador);
    DigitaComo(event, c);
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
    PintaTextoSemFoco(TextoSemFoco());
}

void TEvDBDateEdit::recebeDataDoCalendario(const QDate &data)
{
    // The text only changes while the dataset is being edited, here as anywhere.
    if (!link_.Edit())
        return;
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    Entra();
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
    return JanelaUnica(calendarioDBDate, [] { return new TFrmDBDateEdCal; });
}

TFrmDBDateEdCal *TFrmDBDateEdCal::Existente()
{
    return calendarioDBDate;
}

void TFrmDBDateEdCal::Abre(TEvDBDateEdit *dono, const QDate &data)
{
    dono_ = dono;
    AbreJuntoA(dono, data);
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
