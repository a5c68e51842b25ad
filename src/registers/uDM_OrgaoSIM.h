#pragma once

class TDM_OrgaoSIM {
public:
    TDM_OrgaoSIM() = default;
};
