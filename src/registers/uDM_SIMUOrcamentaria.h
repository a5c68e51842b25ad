// Unit uDM_SIMUOrcamentaria: the court's budget-unit codes, kept in TABORGAO.CODTCE.
#pragma once

#include "CodigosTce.h"

class TDM_SIMUOrcamentaria : public TDM_CodigosTce {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TDM_SIMUOrcamentaria(QObject *dono = nullptr);
    ~TDM_SIMUOrcamentaria() override;

    // Every organ with its power's court code, by power and organ.
    ClientDataSet &cdsORGAO = cdsCodigos;
    TDataSource &dsORGAO = dsCodigos;
};
