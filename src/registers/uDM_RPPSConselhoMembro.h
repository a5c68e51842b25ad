// Unit uDM_RPPSConselhoMembro: the data module of the members of the pension fund's councils.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <memory>

class TDM_RPPSConselhoMembro : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSConselhoMembro(QObject *dono = nullptr);
    ~TDM_RPPSConselhoMembro() override;

    struct TTela : TTelaRPPS {
        QObject *CodConselho = nullptr;
        QObject *Codigo = nullptr;
        QObject *CPF = nullptr;
        QObject *Nome = nullptr;
        QObject *DataAdm = nullptr;
        QObject *DataRef = nullptr;
        QObject *ComboTipo = nullptr;
    } Tela;

    // A council that exists, or a blank text: True. The field is not cleared.
    bool _ValidaConselho(const QString &codigo);
    // An invalid CPF: "CPF do Membro Inválido!", the CPF cleared and focused. An empty one
    // passes.
    void _ValidaCPF(const QString &cpf);

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider DSPRPPSConsMem;
    ClientDataSet CdsRPPSConsMem;
};
