// Unit EDateEd: the plain date edit TEvDateEdit and its pop-up calendar TFrmDateEdCal.
//
// The date edit without a data link: it holds a date of its own, which the screen reads and
// writes (DateValue, DateText). It follows the date rules of the data-aware date edit (mask,
// completion from today, century pivot, validity) and opens its calendar modally. Typing a
// valid date updates the held date at once; leaving completes or refuses what was typed.
#pragma once

#include "ECalendario.h"
#include "EEdBtn.h"

#include <QDate>
#include <QPointer>

class TEvDateEdit : public TEvEditComBotao {
    Q_OBJECT
    Q_PROPERTY(bool AssumeDefault READ AssumeDefault WRITE SetAssumeDefault)
    Q_PROPERTY(bool AutoHideCalendar READ AutoHideCalendar WRITE SetAutoHideCalendar)
    Q_PROPERTY(bool Century READ Century WRITE SetCentury)
    Q_PROPERTY(QString DateText READ DateText WRITE SetDateText)
    Q_PROPERTY(int OverCentury READ OverCentury WRITE SetOverCentury)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)

public:
    explicit TEvDateEdit(QWidget *parent = nullptr);
    ~TEvDateEdit() override;

    // Left (default), right or centre.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment value);

    bool AssumeDefault() const { return assumeDefault_; }
    void SetAssumeDefault(bool value) { assumeDefault_ = value; }

    bool AutoHideCalendar() const { return autoHideCalendar_; }
    void SetAutoHideCalendar(bool value) { autoHideCalendar_ = value; }

    // The blank of the mask (default "_"); QChar() is ignored.
    QChar BaseChar() const { return baseChar_; }
    void SetBaseChar(QChar value);

    // Four-digit years (default True).
    bool Century() const { return century_; }
    void SetCentury(bool value);

    // Century pivot for one- and two-digit years, 0 to 99 (0 switches it off).
    int OverCentury() const { return overCentury_; }
    void SetOverCentury(int value);

    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool value);

    // The held date; an invalid QDate when there is none.
    QDate DateValue() const { return data_; }
    void SetDateValue(const QDate &value);
    bool DateEmpty() const { return !data_.isValid(); }

    // The held date in the display format ("00/00/0000" when there is none). Writing it reads
    // the text with the date rules: an empty or impossible text holds no date.
    QString DateText() const;
    void SetDateText(const QString &texto);

    // Opens the calendar under (or above) the edit on the held date, or today, and waits
    // until it is closed.
    void ShowCalendar();

    // What the edit shows while it has no focus: its text when a date is held, else nothing.
    QString TextoSemFoco() const;

    // The text changed (not while the edit puts its mask on, on entry).
    std::function<void(QObject *sender)> OnChange;
    // Raised with the edit as sender when a date is refused; without it the edit beeps.
    std::function<void(QObject *sender)> OnDateError;
    // Raised when the edit is left with its date accepted.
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
    friend class TFrmDateEdCal;
    QDate valorDoTexto() const;
    void mostra();
    void reaplicaMascara();
    void textoMudou();
    void erroData();

    QDate data_;
    bool assumeDefault_ = true;
    bool autoHideCalendar_ = true;
    QChar baseChar_ = QLatin1Char('_');
    bool century_ = true;
    int overCentury_ = 0;
    bool showButton_ = false;
    bool mascarando_ = false;  // the mask goes on: no OnChange
    bool mostrando_ = false;   // the held date is being shown: the text does not change it
    bool selecionaNoClique_ = false;
};

// The calendar of the plain date edit: one for the whole program, shown modally; accepting a
// day sets the owner's date.
class TFrmDateEdCal : public TFrmCalendario {
    Q_OBJECT

public:
    static TFrmDateEdCal *Instancia();
    static TFrmDateEdCal *Existente();

    TEvDateEdit *Dono() const { return dono_; }
    // Places the calendar at the owner, shows the date and waits until it closes.
    void Abre(TEvDateEdit *dono, const QDate &data);

protected:
    void Aceita(const QDate &data) override;
    bool FechaAoDesativar() const override;

private:
    TFrmDateEdCal();
    QPointer<TEvDateEdit> dono_;
};
