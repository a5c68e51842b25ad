// What the CPF and CNPJ validators share: the characters a number may be written with, the
// digits taken from it, the refusal of repeated digits, the held number with its verdict, and
// the guard of an associated edit's exit. Each validator adds its digit count and check digits.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class TEvCheckDocumento : public QObject {
    Q_OBJECT
    Q_PROPERTY(QLineEdit *Associate READ Associate WRITE SetAssociate)
    Q_PROPERTY(bool Valid READ Valid WRITE SetValid)

public:
    // Digits 0 to 9 and the punctuation " -./_" (the underscore is a mask's blank) may appear
    // anywhere and in any number; anything else, other scripts' digits included, is invalid.
    // A text without digits (empty, or an untouched mask) is valid: the number is optional.
    // No side effect: the held number and Valid stay as they are.
    bool IsValid(const QString &texto) const;

    // The edit whose exit is guarded: leaving it with an invalid number raises OnError (or
    // beeps without one), selects the text and gives the focus back to the edit. Handlers of
    // the edit's exit installed before it was tied (event filters, and the edit's own
    // focus-out handling) run only when the number is valid. Tying another edit (or none)
    // hands the former one its exit back; a destroyed edit is dropped.
    QLineEdit *Associate() const { return qobject_cast<QLineEdit *>(associate_.data()); }
    void SetAssociate(QLineEdit *edit);

    // The verdict on the held number; writing any value only recomputes it.
    bool Valid() const { return valid_; }
    void SetValid(bool);

    // Raised with the guarded edit as sender when it is left with an invalid number.
    std::function<void(QObject *sender)> OnError;

protected:
    TEvCheckDocumento(int quantidadeDigitos, QObject *parent);

    // The check digits of exactly quantidadeDigitos digits, not all equal.
    virtual bool DigitosConferem(const std::vector<int> &digitos) const = 0;

    // (sum of digitos[primeiro + i] * pesos[i]) mod 11 mod 10.
    static int DigitoVerificador(const std::vector<int> &digitos, int primeiro, std::initializer_list<int> pesos);

    const QString &Numero() const { return numero_; }
    // A text other than the held one is stored and judged; the same text changes nothing.
    void SetNumero(const QString &numero);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int quantidadeDigitos_;
    QString numero_;
    bool valid_ = false;
    // Held as a plain object: the edit's own destructor still sends it events, when it is no
    // longer an edit.
    QPointer<QObject> associate_;
};
