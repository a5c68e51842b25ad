// Unit UCadObras: the works register screen, 'Cadastro de Obras Municipais ou Serviços de
// Engenharia - Arquivo "OS.OSE - 901"' (table PRALM_OBRA). Unlike the other registers it keeps
// its datasets on the form.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TEvDBDateEdit;
class TEvDBNumEdit;
class TRzDBComboBox;
class TRzDBRadioGroup;

// Kinds of execution (TIPO_EXEC_OBR) and of work (TIPO_OBR): the stored code and the text.
struct ItemObra {
    const char *valor;
    const char *texto;
};
const std::vector<ItemObra> &ItensTipoExecucao();
const std::vector<ItemObra> &ItensTipoObra();

class TFrmCadObras : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadObras(QWidget *parent = nullptr);
    ~TFrmCadObras() override;

    // Edit chain over the whole table, opened only by an insert or by a choice from the list.
    SqlProvider dspObras;
    ClientDataSet cdsObras;
    TDataSource dsObras;
    // List chain: code, start, the description's first 255 characters, value and engineer.
    SqlProvider dspVIS;
    ClientDataSet cdsVIS;
    TDataSource dsVIS;

    // Record page " Cadastro ", in tab order.
    TDBEdit *DbEdCodigo = nullptr;
    TEvDBDateEdit *DtInicio = nullptr;
    TRzDBRadioGroup *RgTipo = nullptr;  // always disabled
    TEvDBDateEdit *DtPrestacao = nullptr;
    TDBEdit *DbEdRegistro = nullptr;
    TDBEdit *DbEdOrgao = nullptr;        // ORGAO_OBR: the organ's court code, or a pattern
    QPushButton *BtnOrgao = nullptr;     // the budget-unit lookup, tag 55, no tab stop
    QLabel *LbNomeOrgao = nullptr;       // the organ's name
    TDBMemo *MmDescricao = nullptr;
    TRzDBComboBox *CboTipoExecucao = nullptr;
    TEvDBDateEdit *DtTermino = nullptr;
    TEvDBNumEdit *DbEdValor = nullptr;
    QTabWidget *PgDados = nullptr;       // the engineer (0) and the firm (1)
    TDBEdit *DbEdRegEngenheiro = nullptr;
    TDBEdit *DbEdNomeEngenheiro = nullptr;
    TDBEdit *DbEdCPFEngenheiro = nullptr;
    TEvDBDateEdit *DtInicioEngenheiro = nullptr;
    TDBEdit *DbEdCNPJ = nullptr;
    TDBEdit *DbEdNomeEmpresa = nullptr;
    TDBEdit *DbEdRegEmpresa = nullptr;
    TDBEdit *DbEdFone = nullptr;
    TDBEdit *DbEdEndereco = nullptr;
    TDBEdit *DbEdCEP = nullptr;
    TDBEdit *DbEdCidade = nullptr;
    TDBEdit *DbEdUF = nullptr;

    // Leaving the organ code: the first organ (in power and organ order) whose court code
    // matches the text typed, where % and _ are wildcards, fills the code and the name;
    // without a match nothing changes.
    void DbEdOrgaoExit();
    // The budget-unit lookup: on OK the organ's court codes and name; otherwise both cleared.
    void BtnOrgaoClick();
    // Option 0: the work whose code is the text; 1: the descriptions containing it; a blank
    // text lists every work. A code that is not a number raises.
    void Pesquisar(const QString &texto, int opcao);
    // The committed save: the changes of every row, or none with the database's reason shown.
    // True when committed.
    bool Gravar();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Gravacao;
    void abreObras();
    void abreDaLista();
    std::unique_ptr<Gravacao> gravacao_;
};
