// Unit EDBTime: the data-aware time edit TEvDBTimeEdit.
//
// The edit shows a time field of the current record under an hours, minutes (and seconds) mask,
// puts the dataset into edit mode when the user starts typing, and writes the field when it is
// left or the record is posted. Partial input is padded with zeros ("8" is 08:00:00), an
// impossible time (23:60) is refused with OnTimeError or a beep, the focus kept and a post
// aborted silently, and "24:00:00" is accepted as the end of the day: kept as 23:59:59.999 and
// shown as "24:00:00" again. Only the time of day is written, never a date.
#pragma once

#include "VinculoEdit.h"

#include <QTime>

class TEvDBTimeEdit : public TEvEditVinculado {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ShowSeconds READ ShowSeconds WRITE SetShowSeconds)

public:
    explicit TEvDBTimeEdit(QWidget *parent = nullptr);

    // The blank of the mask (default "_"); QChar() is ignored. Reloads the field.
    QChar BaseChar() const { return baseChar_; }
    void SetBaseChar(QChar value);

    // Seconds in the mask and the display (default True). Reloads the field.
    bool ShowSeconds() const { return showSeconds_; }
    void SetShowSeconds(bool value);

    // The time of the current text when it is valid; midnight otherwise.
    QTime TimeValue() const;

    // Raised with the edit as sender when a time is refused; without it the edit beeps.
    std::function<void(QObject *sender)> OnTimeError;

protected:
    bool BotaoVisivel() const override { return false; }
    void CarregaCampo() override;
    void GravaCampo() override;
    bool PreparaSaida() override;

    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString normalizado() const;

    QChar baseChar_ = QLatin1Char('_');
    bool showSeconds_ = true;
};
