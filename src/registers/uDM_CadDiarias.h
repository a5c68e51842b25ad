// Unit uDM_CadDiarias: the data module of the daily-allowance register (table PRALM_DIARIA):
// the list and edit chains, the search and the check of the liquidation an allowance is for.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"
#include "SqlQuery.h"

// The screen's controls the module drives; plain references, cast only in AcaoTela.
struct TTelaCadDiarias {
    QObject *BitOk = nullptr;
    QObject *pnMsg = nullptr;        // the record-count panel
    QObject *DbEdit1 = nullptr;      // the act-number edit
    QObject *PG = nullptr;           // the page control: record (0), list (1)
    QObject *EdPesquisar = nullptr;  // the search edit
    QObject *BtnEntidade = nullptr;  // the liquidation lookup button
};

class TDM_CadDiarias : public TDM_Cadastro {
    Q_OBJECT

public:
    using TTela = TTelaCadDiarias;

    // Opens the list. Needs the connection module `dm`.
    explicit TDM_CadDiarias(QObject *dono = nullptr);
    ~TDM_CadDiarias() override;

    TTela Tela;

    // List chain: the allowances whose liquidation exists, with the commitment's number and
    // value, the agent, the departure date and the city, by liquidation and instalment.
    SqlProvider dspVIS;
    ClientDataSet cdsVIS;
    TDataSource dsVIS;
    // Edit chain: one allowance by the parameters PKEMP and NUMSUB.
    SqlProvider dspDiarias;
    ClientDataSet cdsDiarias;
    TDataSource dsDiarias;
    // The liquidation check.
    SqlQuery qrValida;

    // An empty allowance (liquidation and instalment 0) on the record page.
    void _Inserir();
    // Deletes the shown allowance and saves at once, without a question.
    void _Excluir();
    // The committed save; the list is reopened after the commit. True when committed. An
    // allowance whose liquidation is missing or names none is refused with
    // "Obrigatório informar os dados da liquidação!" and kept as typed.
    bool _Confirmar();
    void _Cancelar();
    // Opcao 0: the allowances of commitment number Texto; 1: the agents' names containing it.
    // An empty text says so, empties the search edit and gives it the focus.
    void _Pesquisar(const QString &Texto, int Opcao);
    // The edit chain reopened on the list's current allowance, unless an allowance is being
    // typed or changed or holds changes not yet saved: those are never dropped by a reload.
    void _SelecionaRegistro();
    // Both numbers must name a liquidation: with either empty the user is told; a pair that
    // is no liquidation (or no number) opens the liquidation lookup.
    void _ValidaNumsub(const QString &Numsub, const QString &Pkemp);
    // The liquidation chosen in the lookup: its numbers, the supplier's name and, as CPF, the
    // digits of its tax number.
    void _DefineLiquidacao(const QVariant &pkemp, const QVariant &numsub, const QVariant &nome, const QString &insmf);

    // The allowance being typed or changed, or changes not saved yet.
    bool Pendente() const;
    // An allowance being typed or changed (the edit chain in insert or edit).
    bool EmEdicao() const;

private:
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = QVariant(),
                  QVariant *resultado = nullptr);
    void abreDiaria(const QVariant &pkemp, const QVariant &numsub);
    // The pair is a liquidation of VIEWLIQ (0 or none names none).
    bool LiquidacaoExiste(const QVariant &pkemp, const QVariant &numsub);
};
