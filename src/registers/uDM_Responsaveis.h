// Unit uDM_Responsaveis: the data module of the register of the persons responsible for
// generating and sending the files (table PRALM_RESP, one row with CODIGO 1).
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"

// The screen's controls the module drives; plain references, cast only in AcaoTela.
struct TTelaResponsaveis {
    QObject *BitOk = nullptr;
    QObject *pnMsg = nullptr;    // the record-count panel
    QObject *DbEdit9 = nullptr;  // the manager's CPF
};

class TDM_Responsaveis : public TDM_Cadastro {
    Q_OBJECT

public:
    using TTela = TTelaResponsaveis;

    // Opens the list and the one row; on an empty table the row (CODIGO 1) is made in the
    // client dataset only, and reaches the database with the next save. Needs `dm`.
    explicit TDM_Responsaveis(QObject *dono = nullptr);
    ~TDM_Responsaveis() override;

    TTela Tela;

    // List chain: code, manager's name and office, by name.
    SqlProvider dspLista;
    ClientDataSet cdsLista;
    TDataSource dsLista;
    // Edit chain: the row with CODIGO 1.
    SqlProvider dspResp;
    ClientDataSet cdsResp;
    TDataSource dsResp;

    bool _Alterar();
    void _Cancelar();
    // The committed save; the list is reopened after the commit. A change the database
    // refuses rolls the save back, is shown, and stays pending for a correction.
    void _Confirmar();
    // Opcao 0: the row whose code is Valor; 1: the managers' names containing Valor; a blank
    // Valor lists every row. A code that is not a number raises.
    void _Pesquisa(const QString &Valor, int Opcao);
    // The list read again (a double click on it: the record page shows the one row).
    void _ReabreLista();

private:
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = QVariant(),
                  QVariant *resultado = nullptr);
};
