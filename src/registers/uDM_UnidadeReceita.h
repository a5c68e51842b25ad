#pragma once

class TDM_UnidadeReceita {
public:
    TDM_UnidadeReceita() = default;
};
