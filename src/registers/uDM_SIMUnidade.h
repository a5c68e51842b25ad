// Unit uDM_SIMUnidade: the court's managing-unit codes (TABUNIDADE.CODTCE) and the law that
// created each unit.
#pragma once

#include "CodigosTce.h"

class TDM_SIMUnidade : public TDM_CodigosTce {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TDM_SIMUnidade(QObject *dono = nullptr);
    ~TDM_SIMUnidade() override;

    // Every managing unit with the court codes of its power and organ, by power, organ, unit.
    ClientDataSet &cdsUNIDADE = cdsCodigos;
    TDataSource &dsUNIDADE = dsCodigos;
};
