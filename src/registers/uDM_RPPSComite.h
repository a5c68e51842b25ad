// Unit uDM_RPPSComite: the data module of the pension fund's investment committees.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <memory>

class TDM_RPPSComite : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSComite(QObject *dono = nullptr);
    ~TDM_RPPSComite() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *Codigo = nullptr;
        QObject *CpfGestor = nullptr;
        QObject *DataCria = nullptr;
        QObject *DataRef = nullptr;
        QObject *InstrLeg = nullptr;
        QObject *InstrExt = nullptr;
        QObject *DataExt = nullptr;
        QObject *labForFun = nullptr;
    } Tela;

    // The alter of the family.
    bool _Editar() { return _Alterar(); }

    // The manager's CPF among the creditors of kind "02": its name in labForFun and True, or an
    // empty label and False (the CPF stays as typed). A blank CPF is True with an empty label.
    // The kind the form passes is not used.
    bool _AchaFornecedor(const QString &cpf, const QString &tipo);
    // An entity, an instrument of creation, an instrument of extinction that exists: True. A
    // blank text is True; one not found (or not a number) clears its field and is False.
    bool _ValidaEntidade(const QString &codigo);
    bool _ValidaInstLegal(const QString &numero);
    bool _ValidaInstExtincao(const QString &numero);

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider DSPRPPSComite;
    ClientDataSet CdsRPPSComite;
};
