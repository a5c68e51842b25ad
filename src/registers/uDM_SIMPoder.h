// Unit uDM_SIMPoder: the court's organ codes, kept in TABPODER.CODTCE.
#pragma once

#include "CodigosTce.h"

class TDM_SIMPoder : public TDM_CodigosTce {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TDM_SIMPoder(QObject *dono = nullptr);
    ~TDM_SIMPoder() override;

    // The powers with budget (not extra-budget) expense allocations.
    ClientDataSet &cdsPODER = cdsCodigos;
    TDataSource &dsPODER = dsCodigos;
};
