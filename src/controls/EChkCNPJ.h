// Unit EChkCNPJ: the validator of the company taxpayer number (CNPJ, fourteen digits).
#pragma once

#include "EChkDocumento.h"

class TEvCheckCNPJ : public TEvCheckDocumento {
    Q_OBJECT
    Q_PROPERTY(QString CNPJ READ CNPJ WRITE SetCNPJ)

public:
    explicit TEvCheckCNPJ(QObject *parent = nullptr);

    // A number held by the component; Valid is IsValid of it.
    const QString &CNPJ() const { return Numero(); }
    void SetCNPJ(const QString &cnpj) { SetNumero(cnpj); }

protected:
    bool DigitosConferem(const std::vector<int> &digitos) const override;
};
