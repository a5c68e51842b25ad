// Unit uDM_CCorrente: the bank accounts' court relation: the organ and unit the account
// belongs to (DESCON.ORGAO_TCE, UNIDADE_TCE) and its relation code (COD_RELACIONAMENTO_TCE).
#pragma once

#include "CodigosTce.h"

class TDM_CCorrente : public TDM_CodigosTce {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TDM_CCorrente(QObject *dono = nullptr);
    ~TDM_CCorrente() override;

    // Every bank account with its entity's name, by account.
    ClientDataSet &cdsCONTA = cdsCodigos;
    TDataSource &dsCONTA = dsCodigos;

    // The local organ and unit chosen in the managing-unit lookup go into the current
    // account, which is posted; nothing happens without accounts.
    void _DefineUnidade(const QVariant &orgao, const QVariant &unidade);
};
