#include "EChkCPF.h"

TEvCheckCPF::TEvCheckCPF(QObject *parent) : TEvCheckDocumento(11, parent)
{
}

// The ascending form of the published rule: weights 1 to 9 from the left, remainder of 11,
// and 10 counting as 0. The second sum runs over c2..c9 and the first check digit.
bool TEvCheckCPF::DigitosConferem(const std::vector<int> &digitos) const
{
    if (DigitoVerificador(digitos, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}) != digitos[9])
        return false;
    return DigitoVerificador(digitos, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}) == digitos[10];
}
