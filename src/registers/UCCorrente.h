// Unit UCCorrente: the bank accounts' court relation screen; F2 in the grid picks the
// account's organ and unit in the managing-unit lookup.
#pragma once

#include "uDM_CCorrente.h"

class TFRMCCorrente : public TFCodigosTce {
    Q_OBJECT

public:
    explicit TFRMCCorrente(QWidget *parent = nullptr);
    ~TFRMCCorrente() override;

    TDM_CCorrente *Modulo() const { return _DM_CCorrente; }

    // A key pressed in the grid; true when the screen handled it (F2).
    bool DBGrid1KeyDown(int tecla);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDM_CCorrente *_DM_CCorrente = nullptr;
};
