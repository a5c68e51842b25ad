#pragma once

class TDM_SIMUnidade {
public:
    TDM_SIMUnidade() = default;
};
