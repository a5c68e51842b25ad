#pragma once

class TDM_Folha {
public:
    TDM_Folha() = default;
};
