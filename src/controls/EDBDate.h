// Unit EDBDate: the data-aware date edit TEvDBDateEdit and its pop-up calendar TFrmDBDateEdCal.
//
// The edit shows a date field of the current record under a day/month/year mask, puts the
// dataset into edit mode when the user starts typing, and writes the field when it is left
// or the record is posted. Partial input is completed from today's date, two-digit years
// follow the century pivot, and an impossible date is completed (AssumeDefault) or refused:
// OnDateError or a beep, the focus kept, and a post aborted silently. Without the focus the
// edit shows a valid date or nothing, never the mask.
#pragma once

#include "ECalendario.h"
#include "VinculoEdit.h"

#include <QDate>
#include <QPointer>

class TEvDBDateEdit : public TEvEditVinculado {
    Q_OBJECT
    Q_PROPERTY(bool AssumeDefault READ AssumeDefault WRITE SetAssumeDefault)
    Q_PROPERTY(bool AutoHideCalendar READ AutoHideCalendar WRITE SetAutoHideCalendar)
    Q_PROPERTY(bool Century READ Century WRITE SetCentury)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(int OverCentury READ OverCentury WRITE SetOverCentury)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)

public:
    explicit TEvDBDateEdit(QWidget *parent = nullptr);

    // An incomplete or impossible date is completed instead of refused (default True).
    bool AssumeDefault() const { return assumeDefault_; }
    void SetAssumeDefault(bool value) { assumeDefault_ = value; }

    // The calendar closes itself when it stops being the active window (default True).
    bool AutoHideCalendar() const { return autoHideCalendar_; }
    void SetAutoHideCalendar(bool value) { autoHideCalendar_ = value; }

    // The blank of the mask (default "_"); QChar() is ignored. Reloads the field.
    QChar BaseChar() const { return baseChar_; }
    void SetBaseChar(QChar value);

    // Four-digit years (default True); two with False. Reloads the field.
    bool Century() const { return century_; }
    void SetCentury(bool value);

    // Century pivot for one- and two-digit years, 0 to 99 (0, the default, switches it off);
    // other values are ignored.
    int OverCentury() const { return overCentury_; }
    void SetOverCentury(int value);

    // The button that opens the calendar (default False: hidden, the text takes the width).
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool value);

    // The date of the current text when it is valid; an invalid QDate (no date) otherwise.
    QDate DateValue() const;
    bool DateEmpty() const { return !DateValue().isValid(); }

    // Opens the calendar under (or above) the edit, on DateValue or today, without blocking;
    // nothing when the data source neither edits automatically nor is editing already.
    void ShowCalendar();

    // What the edit shows while it has no focus: its text when that is a valid date, else
    // nothing.
    QString TextoSemFoco() const;

    // Raised with the edit as sender when a date is refused; without it the edit beeps.
    std::function<void(QObject *sender)> OnDateError;

    // Never narrower than a date in the display format beside the button.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool BotaoVisivel() const override { return showButton_; }
    void BtnClick() override;

    void CarregaCampo() override;
    void GravaCampo() override;
    bool PreparaSaida() override;

    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TFrmDBDateEdCal;
    QString normalizado() const;
    void atualizaBotao();
    void recebeDataDoCalendario(const QDate &data);

    bool assumeDefault_ = true;
    bool autoHideCalendar_ = true;
    QChar baseChar_ = QLatin1Char('_');
    bool century_ = true;
    int overCentury_ = 0;
    bool showButton_ = false;
};

// The calendar of the data-aware date edit: one for the whole program, created on first use
// and kept hidden between uses. Accepting a day puts the owner's dataset into edit mode and
// types the date into the owner.
class TFrmDBDateEdCal : public TFrmCalendario {
    Q_OBJECT

public:
    // The calendar, created when there is none yet.
    static TFrmDBDateEdCal *Instancia();
    // The calendar if it was ever opened; nullptr before.
    static TFrmDBDateEdCal *Existente();

    TEvDBDateEdit *Dono() const { return dono_; }
    // Places the calendar at the owner, shows the date and opens without blocking.
    void Abre(TEvDBDateEdit *dono, const QDate &data);

protected:
    void Aceita(const QDate &data) override;
    bool FechaAoDesativar() const override;

private:
    TFrmDBDateEdCal();
    QPointer<TEvDBDateEdit> dono_;
};
