// Unit SIMPoder: the organ codes screen, 'Códigos para Orgãos - Arquivo "OR.BAS - 103"'.
#pragma once

#include "uDM_SIMPoder.h"

class TFSIMPoder : public TFCodigosTce {
    Q_OBJECT

public:
    explicit TFSIMPoder(QWidget *parent = nullptr);
    ~TFSIMPoder() override;

    TDM_SIMPoder *Modulo() const { return _DM_SIMPoder; }

private:
    TDM_SIMPoder *_DM_SIMPoder = nullptr;
};
