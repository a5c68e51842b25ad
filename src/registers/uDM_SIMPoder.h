#pragma once

class TDM_SIMPoder {
public:
    TDM_SIMPoder() = default;
};
