#pragma once

class TDM_SIMUOrcamentaria {
public:
    TDM_SIMUOrcamentaria() = default;
};
