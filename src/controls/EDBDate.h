// Unit EDBDate: the data-aware date edit TEvDBDateEdit and its pop-up calendar TFrmDBDateEdCal.
//
// The edit shows a date field of the current record under a day/month/year mask, puts the
// dataset into edit mode when the user starts typing, and writes the field when it is left
// or the record is posted. Partial input is completed from today's date, two-digit years
// follow the century pivot, and an impossible date is completed (AssumeDefault) or refused:
// OnDateError or a beep, the focus kept, and a post aborted silently. Without the focus the
// edit shows a valid date or nothing, never the mask.
#pragma once

#include "DataSource.h"
#include "ECalendario.h"
#include "EEdBtn.h"

#include <QDate>
#include <QPointer>

class TEvDBDateEdit : public TEvEditComBotao {
    Q_OBJECT
    Q_PROPERTY(bool AssumeDefault READ AssumeDefault WRITE SetAssumeDefault)
    Q_PROPERTY(bool AutoHideCalendar READ AutoHideCalendar WRITE SetAutoHideCalendar)
    Q_PROPERTY(bool Century READ Century WRITE SetCentury)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(int OverCentury READ OverCentury WRITE SetOverCentury)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)

public:
    explicit TEvDBDateEdit(QWidget *parent = nullptr);
    ~TEvDBDateEdit() override;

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

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    // A destroyed data source unbinds the edit.
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }
    DataSetField *Field() const { return link_.Field(); }

    // Century pivot for one- and two-digit years, 0 to 99 (0, the default, switches it off);
    // other values are ignored.
    int OverCentury() const { return overCentury_; }
    void SetOverCentury(int value);

    // The edit never writes its field (the link's flag; the text is only changeable while the
    // dataset is in edit or insert state anyway).
    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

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
    // Raised when the edit is left with its date accepted (not when it keeps the focus).
    std::function<void(QObject *sender)> OnExit;

protected:
    bool BotaoVisivel() const override { return showButton_; }
    void BtnClick() override;

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TFrmDBDateEdCal;
    QString normalizado() const;
    void entra();
    void carregaCampo();
    void gravaCampo();
    void erroData();
    void atualizaBotao();
    void recebeDataDoCalendario(const QDate &data);

    TFieldDataLink link_;
    bool assumeDefault_ = true;
    bool autoHideCalendar_ = true;
    QChar baseChar_ = QLatin1Char('_');
    bool century_ = true;
    int overCentury_ = 0;
    bool showButton_ = false;
    bool focado_ = false;
    bool carregando_ = false;
    bool selecionaNoClique_ = false;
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
