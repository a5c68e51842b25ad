// Unit EChkCPF: the validator of the individual taxpayer number (CPF, eleven digits).
#pragma once

#include "EChkDocumento.h"

class TEvCheckCPF : public TEvCheckDocumento {
    Q_OBJECT
    Q_PROPERTY(QString CPF READ CPF WRITE SetCPF)

public:
    explicit TEvCheckCPF(QObject *parent = nullptr);

    // A number held by the component; Valid is IsValid of it.
    const QString &CPF() const { return Numero(); }
    void SetCPF(const QString &cpf) { SetNumero(cpf); }

protected:
    bool DigitosConferem(const std::vector<int> &digitos) const override;
};
