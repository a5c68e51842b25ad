// Unit uDM_RPPSParcelamento: the data module of the pension fund's instalment agreements
// (table RPPS_PARCELAMENTO): for an entity, the law an agreement rests on, its term, the
// periods it covers, the instalment amount and the revocation of the term. Layout 972 sends
// them. The program also makes one at start-up, which only reads the table.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSParcelamento : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSParcelamento(QObject *dono = nullptr);
    ~TDM_RPPSParcelamento() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *NUmeroLei = nullptr;
        QObject *DataRef = nullptr;
        QObject *DataPublic = nullptr;
        QObject *COmpetParc = nullptr;
    } Tela;

    SqlProvider DSPRPPSParc;
    ClientDataSet CdsRPPSParc;

    // Whether the entity exists; a blank text passes. Runs on a query of its own, made for the
    // check and freed after it.
    bool _ValidaEntidade(const QString &codigo);
};
