// Unit EDBNum: the data-aware number edit TEvDBNumEdit and its pop-up calculator
// TFrmDBNumEdCalc.
//
// The edit shows a numeric field of the current record with a fixed number of decimals (with
// thousands separators while it has no focus), lets only a well-formed number with at most
// that many decimals be typed or pasted, toggles the sign with the minus key, checks an
// optional range when it is left or the record posted (OnOutOfRange or a beep, the focus kept,
// a post aborted silently) and opens the calculator from its button or the "C" key. A decimal
// column receives the digits typed, never a binary approximation of them.
#pragma once

#include "Calculadora.h"
#include "VinculoEdit.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;

class TEvDBNumEdit : public TEvEditVinculado {
    Q_OBJECT
    Q_PROPERTY(bool AutoHideCalculator READ AutoHideCalculator WRITE SetAutoHideCalculator)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)

public:
    explicit TEvDBNumEdit(QWidget *parent = nullptr);

    // The calculator closes itself when it stops being the active window (default True).
    bool AutoHideCalculator() const { return autoHideCalculator_; }
    void SetAutoHideCalculator(bool value) { autoHideCalculator_ = value; }

    // Decimals shown and accepted, 0 to 255 (default 2). Reloads the field.
    int Decimals() const { return decimals_; }
    void SetDecimals(int value);

    // The button is enabled when the edit is bound to a field and this is True (default).
    bool EnabledBtn() const { return enabledBtn_; }
    void SetEnabledBtn(bool value);

    // The edit's length limit; 0 (the default) for none.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);

    // The accepted range, both ends included; both 0 (the default) switches it off, and a
    // MinValue above 0 with MaxValue 0 sets a floor alone.
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }

    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool value);

    // Thousands separators while the edit has no focus (default True).
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool value);

    // The number the current text reads as: its digits and first decimal separator, negative
    // when it begins with a minus sign.
    double Value() const;

    // Opens the calculator beside the edit on Value, without blocking; nothing when the data
    // source neither edits automatically nor is editing already.
    void ShowCalculator();

    // The clipboard's text read as a number and typed through the key filter in place of the
    // whole text; nothing when the field cannot be edited or the clipboard holds no text.
    void Cola();

    // What the edit shows while it has no focus: Value with its decimals (and separators).
    QString TextoSemFoco() const;

    // The digits before the decimal separator that the bound field holds (a NUMERIC(15,2)
    // column 13); 0 without a field. No more can be typed, and the edit is never narrower
    // than the widest value they make, so no digit is dropped for want of room.
    int DigitosInteiros() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Raised with the edit as sender when the value is outside the range; without it, a beep.
    std::function<void(QObject *sender)> OnOutOfRange;

protected:
    bool BotaoVisivel() const override { return showButton_; }
    void BtnClick() override;
    void CarregaCampo() override;
    void GravaCampo() override;
    bool PreparaSaida() override { return verificaFaixa(); }

    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class TFrmDBNumEdCalc;
    bool botaoHabilitado() const;
    bool filtra(QChar &k, const QKeyEvent *event);
    bool cabe(QChar k) const;
    bool tudoSelecionado() const;
    bool inteiraCheia() const;
    int larguraDoMaiorValor() const;
    bool verificaFaixa();
    void recebeDaCalculadora(const QString &texto);

    bool autoHideCalculator_ = true;
    int decimals_ = 2;
    bool enabledBtn_ = true;
    int maxLength_ = 0;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showButton_ = false;
    bool showSeparator_ = true;
    int digitosMedidos_ = -1;  // DigitosInteiros when the size was last asked for
};

// The calculator of the number edit: one for the whole program, created on first use, kept
// hidden between uses and shown without blocking. OK puts the displayed number into the edit.
class TFrmDBNumEdCalc : public QWidget {
    Q_OBJECT

public:
    static constexpr int Largura = 123;
    static constexpr int Altura = 166;

    static TFrmDBNumEdCalc *Instancia();
    static TFrmDBNumEdCalc *Existente();

    TEvDBNumEdit *Dono() const { return dono_; }
    const Calculadora &Logica() const { return calc_; }
    QString Visor() const;

    // Resets, loads the value, places the calculator at the owner and shows it.
    void Abre(TEvDBNumEdit *dono, double valor);

    // A character as typed on the calculator (the buttons pass theirs).
    void Tecla(QChar c);
    // OK: the displayed number into the owner (not an "E"), then close.
    void Confirma();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TFrmDBNumEdCalc();
    void mostra();

    Calculadora calc_;
    QPointer<TEvDBNumEdit> dono_;
    QLabel *visor_ = nullptr;
    QWidget *fundo_ = nullptr;
    QPoint ultimaPosicao_;
};
