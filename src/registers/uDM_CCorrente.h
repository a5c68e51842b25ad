#pragma once

class TDM_CCorrente {
public:
    TDM_CCorrente() = default;
};
