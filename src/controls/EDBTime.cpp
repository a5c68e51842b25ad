#include "EDBTime.h"

#include "Abort.h"
#include "ConfiguracaoRegional.h"
#include "RegrasHora.h"
#include "VinculoEdit.h"

#include <QKeyEvent>

namespace {

// Day 0 of the day numbering the suite's databases share: a time alone is this day's.
const QDate DiaZero(1899, 12, 30);

// The field's value as the edit writes it: a time of day, or the end of the day for a date
// and time one day or more past day 0 (the edit is meant for times alone).
QString textoDoCampo(const DataSetField *campo, bool seconds)
{
    if (campo->IsNull())
        return RegrasHora::Formata(QTime(0, 0), seconds);
    if (campo->DataType() == DataSetFieldType::DateTime || campo->DataType() == DataSetFieldType::Date) {
        const QDateTime dt = campo->AsDateTime();
        if (DiaZero.daysTo(dt.date()) >= 1)
            return RegrasHora::TextoFimDoDia(seconds);
        return RegrasHora::Formata(dt.time(), seconds);
    }
    return RegrasHora::Formata(campo->AsTime(), seconds);
}

}  // namespace

TEvDBTimeEdit::TEvDBTimeEdit(QWidget *parent)
    : TEvEditVinculado(Encaixe::Embutido, QString(), parent)
{
    Inicia();
}

void TEvDBTimeEdit::SetBaseChar(QChar value)
{
    if (value.isNull())
        return;
    baseChar_ = value;
    link_.Reset();
}

void TEvDBTimeEdit::SetShowSeconds(bool value)
{
    showSeconds_ = value;
    link_.Reset();
}

QString TEvDBTimeEdit::normalizado() const
{
    return RegrasHora::Normaliza(text());
}

QTime TEvDBTimeEdit::TimeValue() const
{
    return RegrasHora::Valor(normalizado());
}

void TEvDBTimeEdit::CarregaCampo()
{
    if (const DataSetField *campo = link_.Field()) {
        VinculoEdit::AlinhaComOCampo(this, campo);
        setInputMask(RegrasHora::Mascara(showSeconds_, baseChar_));
        // Read back through the rules, so that the end of the day shows as 24:00:00 and a
        // field without a value as 00:00:00.
        const QString n = RegrasHora::Normaliza(textoDoCampo(campo, showSeconds_));
        setText(RegrasHora::Formata(RegrasHora::Valor(n), showSeconds_));
    } else {
        setInputMask(QString());
        setText(QString());
        VinculoEdit::AlinhaComOCampo(this, nullptr);
    }
}

void TEvDBTimeEdit::GravaCampo()
{
    const QString n = normalizado();
    if (!RegrasHora::Valida(n)) {
        Recusa(OnTimeError);
        Abort();
    }
    const QTime hora = RegrasHora::Valor(n);
    DataSetField *campo = link_.Field();
    switch (campo->DataType()) {
    case DataSetFieldType::DateTime:
        campo->SetAsDateTime(QDateTime(DiaZero, hora));
        break;
    case DataSetFieldType::Time:
        campo->SetAsTime(hora);
        break;
    default:
        campo->SetAsString(RegrasHora::Formata(hora, true));
        break;
    }
}

bool TEvDBTimeEdit::PreparaSaida()
{
    const QString n = normalizado();
    if (!RegrasHora::Valida(n)) {
        Recusa(OnTimeError);
        return false;
    }
    // The canonical text; only the user's own changes mark the field for writing.
    DefineTextoCarregado(RegrasHora::Formata(RegrasHora::Valor(n), showSeconds_));
    return true;
}

void TEvDBTimeEdit::keyPressEvent(QKeyEvent *event)
{
    const QChar separador = ConfiguracaoRegional::Atual().separadorHora;
    QChar c = CaractereDaTecla(event);
    if (c == QLatin1Char('.'))
        c = separador;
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
    if (VinculoEdit::ForaDaMascara(event, c, separador)) {
        event->accept();
        return;
    }
    if (VinculoEdit::MudaTexto(event, c, separador))
        link_.Edit();
    DigitaComo(event, c);
}

void TEvDBTimeEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    PintaTextoSemFoco(link_.Field() ? text() : QString());
}
