#include "EChkDocumento.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

TEvCheckDocumento::TEvCheckDocumento(int quantidadeDigitos, QObject *parent)
    : QObject(parent), quantidadeDigitos_(quantidadeDigitos)
{
}

bool TEvCheckDocumento::IsValid(const QString &texto) const
{
    std::vector<int> digitos;
    for (const QChar c : texto) {
        // Only ASCII digits: QChar::isDigit would take Arabic-Indic and other scripts' digits.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.push_back(c.unicode() - '0');
        else if (!QStringLiteral(" -./_").contains(c))
            return false;
    }
    if (digitos.empty())
        return true;
    if (int(digitos.size()) != quantidadeDigitos_)
        return false;
    // All-equal digits pass both check-digit formulas, yet are no one's number.
    if (std::all_of(digitos.begin(), digitos.end(), [&](int d) { return d == digitos.front(); }))
        return false;
    return DigitosConferem(digitos);
}

int TEvCheckDocumento::DigitoVerificador(const std::vector<int> &digitos, int primeiro,
                                         std::initializer_list<int> pesos)
{
    int soma = 0;
    int i = primeiro;
    for (int peso : pesos)
        soma += digitos[size_t(i++)] * peso;
    return soma % 11 % 10;
}

void TEvCheckDocumento::SetNumero(const QString &numero)
{
    if (numero == numero_)
        return;
    numero_ = numero;
    valid_ = IsValid(numero_);
}

void TEvCheckDocumento::SetValid(bool)
{
    valid_ = IsValid(numero_);
}

void TEvCheckDocumento::SetAssociate(QLineEdit *edit)
{
    if (edit == associate_.data())
        return;
    if (associate_)
        associate_->removeEventFilter(this);
    associate_ = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool TEvCheckDocumento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != associate_.data() || event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    QLineEdit *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    if (IsValid(edit->text()))
        return false;
    if (OnError)
        OnError(edit);
    else
        QApplication::beep();
    // OnError may have closed the screen.
    if (associate_.data() == edit) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    }
    return true;
}
