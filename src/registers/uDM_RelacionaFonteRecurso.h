#pragma once

class TDM_RelacionaFonteRecurso {
public:
    TDM_RelacionaFonteRecurso() = default;
};
