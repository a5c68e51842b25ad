// Unit uDM_RPPSComiteMembro: the data module of the members of the investment committees.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <memory>

class TDM_RPPSComiteMembro : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSComiteMembro(QObject *dono = nullptr);
    ~TDM_RPPSComiteMembro() override;

    struct TTela : TTelaRPPS {
        QObject *CodComite = nullptr;
        QObject *Codigo = nullptr;
        QObject *CPF = nullptr;
        QObject *Nome = nullptr;
        QObject *DataAdm = nullptr;
        QObject *DataRef = nullptr;
        QObject *InstrLeg = nullptr;
    } Tela;

    // The cancel of the family.
    bool _Fechar() { return _Cancelar(); }

    // A committee, an instrument that exists: True. A blank text is True; one not found (or not
    // a number) clears its field and is False.
    bool _ValidaCodComite(const QString &codigo);
    bool _ValidaInstLegal(const QString &numero);

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider DSPRPPSComMem;
    ClientDataSet CdsRPPSComMem;
};
