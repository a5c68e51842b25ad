// Unit uDM_RPPSInvestimento: the data module of the pension fund's investments (table
// RPPS_INVESTIMENTO): per entity, investment and reference month, the fund (by its CNPJ among
// the creditors), the bank account that holds it, the legal category of the allocation and the
// amounts applied, redeemed and earned with the balance. Layout 967 sends them.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The legal categories of investment: the three-digit code stored and the text the combo
// shows; 101 to 109, 201 to 206 and 999, in this order.
const std::vector<std::pair<QString, QString>> &CategoriasAlocacao();

// What the account label shows of a bank account of DESCON.
QString TextoContaBancaria(const QString &banco, const QString &agencia, const QString &conta);

class TDM_RPPSInvestimento : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`; opens the table.
    explicit TDM_RPPSInvestimento(QObject *dono = nullptr);
    ~TDM_RPPSInvestimento() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *Codigo = nullptr;
        QObject *DataRef = nullptr;
        QObject *CNPJFundo = nullptr;
        QObject *ComboAloca = nullptr;
        QObject *Descricao = nullptr;
        QObject *CodConta = nullptr;
        QObject *ValorAplic = nullptr;
        QObject *LabForFun = nullptr;
        QObject *LabConta = nullptr;
    } Tela;

    SqlProvider DSPRPPSInvest;
    ClientDataSet CdsRPPSInvest;
    SqlQuery Qr;  // the exit checks' look-ups

    // The fund of that CNPJ among the creditors of any kind but "02": its name goes to
    // LabForFun. A blank text empties the label and passes; a CNPJ not found empties it and
    // fails. The kind is not used.
    bool _AchaFornecedor(const QString &cnpj, const QString &tipo);
    // The account of DESCON: LabConta shows its bank, branch and number, or nothing when the
    // code is not found (False).
    bool _ValidaConta(const QString &conta);
    // Whether the entity exists; a blank text passes without a query.
    bool _ValidaEntidade(const QString &codigo);
    // The labels show the fund and the account of the row at hand (blank for what is not
    // found); the module calls it whenever another row becomes current, the form once its
    // Tela is filled.
    void _MostraRotulos();

private:
    std::optional<QString> nomeDoFundo(const QString &cnpj);
    std::optional<QString> descricaoDaConta(const QString &conta);
};
