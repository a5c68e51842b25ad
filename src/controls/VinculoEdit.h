// What the data-aware edits (date, time, number) share in the way they follow their field:
// the field data link, reloading the field (without taking that for a change of the user's),
// entering, leaving with the record written, refusing a value, and selecting all on the click
// that enters the edit.
#pragma once

#include "DataSource.h"
#include "EEdBtn.h"

#include <QChar>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace VinculoEdit {

// The dataset is in edit or insert state.
bool EmEdicao(DataSetState state);

// Focus that leaves with the window (another window activated, a menu popping up) comes back
// to the same control: that is no leaving and no entering.
bool FocoDaJanela(const QFocusEvent *event);

// The edit takes the alignment of its field (numbers to the right), or the left without one.
void AlinhaComOCampo(QLineEdit *edit, const DataSetField *campo);

// The key changes the text, so the dataset must enter edit mode first: Backspace, Ctrl+V,
// Ctrl+X (c being the character typed, or QChar()), a digit, the separator of the edit,
// Delete, Shift+Insert, paste and cut.
bool MudaTexto(const QKeyEvent *event, QChar c, QChar separador);

// A printable character that a digits-and-separator mask cannot take. QLineEdit would first
// delete the selection with it, so a stray letter over a selected date or time would wipe it.
bool ForaDaMascara(const QKeyEvent *event, QChar c, QChar separador);

// A digit or separator typed into an edit that shows only its mask (no digit yet) goes to the
// first position, wherever a click left the cursor: a date is typed from its day, never from
// the middle of its year.
void DigitaDoInicioNaMascaraVazia(QLineEdit *edit, QChar c, QChar separador);

}  // namespace VinculoEdit

class TEvEditVinculado : public TEvEditComBotao {
    Q_OBJECT

public:
    ~TEvEditVinculado() override;

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    // A destroyed data source unbinds the edit.
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }
    DataSetField *Field() const { return link_.Field(); }

    // The edit never writes its field (the link's flag; the text is only changeable while the
    // dataset is in edit or insert state anyway).
    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

    // Raised when the edit is left with its value accepted (not when it keeps the focus).
    std::function<void(QObject *sender)> OnExit;

protected:
    TEvEditVinculado(Encaixe encaixe, const QString &recursoGlyph, QWidget *parent);

    // The derived edit is built: place the button and show the field.
    void Inicia();

    // The field into the text (the link's data change); the text so set is no change of the
    // user's. Called with the edit's read-only state and selection settled afterwards.
    virtual void CarregaCampo() = 0;
    // The text into the field (the record is written); throws EAbort to refuse.
    virtual void GravaCampo() = 0;
    // Leaving: check and settle the text before the record is written; false keeps the focus
    // (the value was refused).
    virtual bool PreparaSaida() = 0;

    // Text set by the program: the link does not take it for a change.
    void DefineTextoCarregado(const QString &texto);
    // Entering by the program (a pop-up giving its value back) as the focus does.
    void Entra();
    // A refused value: the handler, or the beep without one; the whole text selected and the
    // focus back in the edit.
    void Recusa(const std::function<void(QObject *sender)> &evento);

    bool Focado() const { return focado_; }

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    TFieldDataLink link_;

private:
    void recarrega();

    bool focado_ = false;
    bool carregando_ = false;
    bool selecionaNoClique_ = false;
};
