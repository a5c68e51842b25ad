#include "EChkCNPJ.h"

TEvCheckCNPJ::TEvCheckCNPJ(QObject *parent) : TEvCheckDocumento(14, parent)
{
}

// The ascending form of the published rule: the weights run 6..9 then 2..9 over the first
// twelve digits, 5..9 then 2..9 over the first thirteen; remainder of 11, 10 counting as 0.
bool TEvCheckCNPJ::DigitosConferem(const std::vector<int> &digitos) const
{
    if (DigitoVerificador(digitos, 0, {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9}) != digitos[12])
        return false;
    return DigitoVerificador(digitos, 0, {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9}) == digitos[13];
}
