// Unit uDM_RPPSConselho: the data module of the pension fund's councils.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <memory>

class TDM_RPPSConselho : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSConselho(QObject *dono = nullptr);
    ~TDM_RPPSConselho() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *Codigo = nullptr;
        QObject *DataRef = nullptr;
        QObject *InstrLeg = nullptr;
        QObject *CPFGestor = nullptr;
        QObject *DataCria = nullptr;
        QObject *ComboTipo = nullptr;
        QObject *InstrExt = nullptr;
        QObject *DataExt = nullptr;
        QObject *LabForFun = nullptr;
    } Tela;

    // The manager's CPF among the creditors of kind "02": its name in LabForFun and True; not
    // found, the CPF is cleared, the label emptied and the result False. A blank CPF is True
    // with an empty label. The kind the form passes is not used.
    bool _AchaFornecedor(const QString &cpf, const QString &tipo);
    // An entity, an instrument of creation, an instrument of extinction that exists: True. A
    // blank text is True; one not found (or not a number) clears its field and is False.
    bool _ValidaCodEnt(const QString &codigo);
    bool _ValidaInstLeg(const QString &numero);
    bool _ValidaInst(const QString &numero);

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider DSPRPPSConselho;
    ClientDataSet CdsRPPSConselho;
};
