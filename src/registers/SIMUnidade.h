// Unit SIMUnidade: the managing-unit codes screen, 'Relacionamento de Códigos para Unidades
// Gestoras - Arquivo "UG.BAS - 108"'.
#pragma once

#include "uDM_SIMUnidade.h"

class TFSIMUnidade : public TFCodigosTce {
    Q_OBJECT

public:
    explicit TFSIMUnidade(QWidget *parent = nullptr);
    ~TFSIMUnidade() override;

    TDM_SIMUnidade *Modulo() const { return _DM_SIMUnidade; }

private:
    TDM_SIMUnidade *_DM_SIMUnidade = nullptr;
};
