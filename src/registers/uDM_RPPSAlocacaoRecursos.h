// Unit uDM_RPPSAlocacaoRecursos: the data module of the allocation of the pension fund's
// resources (table RPPS_ALOCACAO_RECURSOS): for an entity and an approval date, sixteen
// percentages, one per legal category of investment. Layout 971 sends them.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <utility>
#include <vector>

// The sixteen percentage columns with their category labels, in table order (the categories
// 101 to 109, 201 to 206 and 999 of the investments). Nothing bounds them nor their sum.
const std::vector<std::pair<QString, QString>> &PercentuaisAlocacao();

class TDM_RPPSAlocacaoRecursos : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSAlocacaoRecursos(QObject *dono = nullptr);
    ~TDM_RPPSAlocacaoRecursos() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *DataAprov = nullptr;
        QObject *DataRef = nullptr;
    } Tela;

    SqlProvider DSPRPPSAloca;
    ClientDataSet CdsRPPSAloca;
    SqlQuery Qr;

    // Whether the entity exists; a blank text passes.
    bool _VAlidaEntidade(const QString &codigo);
};
