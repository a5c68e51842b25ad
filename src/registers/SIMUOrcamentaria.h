// Unit SIMUOrcamentaria: the budget-unit codes screen, 'Relacionamento de Códigos para
// Unidades Orçamentárias - Arquivo "UO.BAS - 104"'.
#pragma once

#include "uDM_SIMUOrcamentaria.h"

class TFSIMUOrcamentaria : public TFCodigosTce {
    Q_OBJECT

public:
    explicit TFSIMUOrcamentaria(QWidget *parent = nullptr);
    ~TFSIMUOrcamentaria() override;

    TDM_SIMUOrcamentaria *Modulo() const { return _DM_SIMUOrcamentaria; }

private:
    TDM_SIMUOrcamentaria *_DM_SIMUOrcamentaria = nullptr;
};
