#pragma once

class TDM_RPPSParcelamento {
public:
    TDM_RPPSParcelamento() = default;
};
