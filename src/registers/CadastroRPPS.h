// What the eight pension-fund (RPPS) registers share: the data module's include, alter,
// confirm, cancel-or-close and delete with their messages and the error count, the control
// commands (AcaoTela), the mandatory checks run as a table, the exit checks' bound look-ups,
// and the form with its five buttons, data panel, lookup buttons, keys, modes and striped grid.
//
// How a register configures it:
// - Its data module derives from TDM_RPPSCadastro. It declares its own TTela (deriving from
//   TTelaRPPS, which holds Btnfechar and Btnincluir), its client dataset and provider, and in
//   its constructor calls Configura with them, the table name, the kinds of AcaoTela it answers
//   beyond "EDIT" and "BOTAO", the Tela member that include focuses, and its mandatory checks
//   in their order (ChecagemRPPS rows: the kind and action that read the control, the Tela
//   member, the message, and the rule: filled, a valid CPF, or a date that another field
//   makes mandatory). Its exit checks call Procura with a bound SELECT.
// - Its form derives from TFrmRPPSCadastro: in its constructor it builds its fields in tab
//   order with Texto, Data, Combo, Memo (and BotaoPesquisa and RotuloNome beside them), declares
//   the grid's columns, creates the module, then calls Liga with the module, its client dataset
//   and the field that alter focuses, and fills the module's Tela. Exit handlers are the
//   controls' OnExit; lookups call AbrePesquisa.
//
// The rows are addressed by RDB$DB_KEY (read with the list as the field DB_KEY): a change or
// a deletion touches exactly its row, also beside an identical twin. A save is all or nothing:
// the change log leaves the dataset only after COMMIT, and a failed apply keeps every change
// pending. An exception after BEGIN rolls back and goes on to the application's handler.
#pragma once

#include "CadastroBase.h"
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "SqlProvider.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class SqlQuery;
class TDataSource;
class TDBEdit;
class TDBMemo;
class TEvDBDateEdit;
class TEvDBNumEdit;
class TGradePesquisa;
class TRzDBComboBox;

// The stripes of the register grids.
constexpr CoresListra kCoresRPPS{0xE6EFEF, 0xEFF7F7, 0x9CDEF7};

// The field of each list row that holds its RDB$DB_KEY.
inline constexpr char kCampoDbKey[] = "DB_KEY";

// The top band of the family's windows: white bold title on a gradient from $A7A653 to black.
QLabel *FaixaRPPS(QWidget *pai, const QString &texto);

// "Select T.*, T.RDB$DB_KEY from <tabela> T": every column of the table and the row's key.
QString ComandoRPPS(const QString &tabela);

struct TTelaRPPS {
    QObject *Btnfechar = nullptr;
    QObject *Btnincluir = nullptr;
};

enum class RegraRPPS {
    Preenchido,      // the control's text is not empty (nor only spaces)
    CPFValido,       // dm->CheckCPF.IsValid of the trimmed text
    DataSeInformado  // the date is mandatory once `informado` holds a text
};

// One mandatory check of a confirm, in the register's order.
struct ChecagemRPPS {
    QString tipo;                      // "EDIT", "COMBO" or "MEMO"
    QString acao;                      // "PEGA_TEXTO" or "DATE_PEGA_TEXTO"
    QObject *const *controle = nullptr;  // the Tela member read and focused
    QString mensagem;
    RegraRPPS regra = RegraRPPS::Preenchido;
    QObject *const *informado = nullptr;  // DataSeInformado: the edit whose text makes it mandatory
    QString campoLimpo;                // a refused CPF clears this field (empty: the text stays)
};

// The rows of a register's table of checks.
ChecagemRPPS Preenchido(const QString &tipo, const QString &acao, QObject *const *controle, const QString &mensagem);
ChecagemRPPS CPFValido(QObject *const *controle, const QString &mensagem, const QString &campoLimpo = QString());
ChecagemRPPS DataSeInformado(QObject *const *data, QObject *const *informado, const QString &mensagem);

class TDM_RPPSCadastro : public TDM_Cadastro {
    Q_OBJECT

public:
    ~TDM_RPPSCadastro() override;

    // Appends a record, focuses the first field and names the Fechar button "Cancelar".
    void _Incluir();
    // "Não há Registros para Alterar!" on an empty table (False); else edit state, "Cancelar".
    bool _Alterar();
    // Browse mode (Incluir enabled): False, the form closes. Edit mode: "Fechar" again, the
    // record being typed and every pending change dropped, the save's transaction rolled back;
    // True.
    bool _Cancelar();
    // The checks in order (the first that fails shows its message, focuses its control and
    // ends with False, nothing posted); then post, BEGIN, apply, COMMIT with "Registro Gravado
    // com Sucesso!" or ROLLBACK with "Erro ao Gravar o Registro!".
    bool _Confirmar();
    // Asks "Deseja realmente Excluir o Registro?"; on Yes deletes the current row in one
    // transaction. A refused deletion rolls back, the row comes back and "Erro ao Excluir o
    // Registro!" is shown.
    void _Excluir();

    ClientDataSet &Dados() const { return *cds_; }
    SqlProvider &Provedor() const { return *dsp_; }
    const std::vector<ChecagemRPPS> &Checagens() const { return checagens_; }

    // The control commands of this family; kinds other than "EDIT", "BOTAO" and those the
    // register answers, and unknown actions, do nothing. Reading actions write `resultado`.
    void AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor = {},
                  QVariant *resultado = nullptr);

protected:
    // Needs the connection module `dm`.
    TDM_RPPSCadastro(QObject *dono, TTelaRPPS &tela);
    // Called from the register's constructor, once its dataset and provider exist: the dataset
    // reads ComandoRPPS(tabela) through the provider, which addresses rows by their key and
    // keeps changes until the COMMIT.
    void Configura(ClientDataSet &cds, SqlProvider &dsp, const QString &tabela, const QStringList &outrosTipos,
                   QObject *const *primeiroCampo, std::vector<ChecagemRPPS> checagens);
    // Close and open the client dataset: the whole table, as the database returns it.
    void AbreTabela();
    // After "Cancelar" has dropped what was typed: the row at hand is the current one again
    // (a register that shows more of it than its fields refreshes that here).
    virtual void Cancelado() {}

    // The exit checks' look-up: runs `sql` (one ":NAME" marker) on the query with the value bound;
    // true when a row came back (the query stays on it). A code that must be an integer and is
    // not one ("1-", "12a") is not found, without a query.
    static bool Procura(SqlQuery &qr, const QString &sql, const QVariant &valor);
    // The look-ups several registers share: an entity (TABEMPRESA) and a legal instrument
    // (RPPS_LEGISLACAO) by their code as typed.
    static bool ExisteEntidade(SqlQuery &qr, const QString &codigo);
    static bool ExisteInstrumento(SqlQuery &qr, const QString &numero);
    // A manager (a creditor of kind "02") by CPF: the label shows the name found, or nothing.
    // A blank CPF looks nothing up, empties the label and counts as found.
    bool AchaGestor(SqlQuery &qr, const QString &cpf, QObject *rotulo);

public:
    // The integer a code edit holds, or an invalid QVariant when its text is not one.
    static QVariant CodigoInteiro(const QString &texto);

protected:
    // Clears a field of the current record, entering edit state when needed.
    void LimpaCampo(const QString &campo);
    // The amounts whose edits show an empty field as 0,00: a record is stored with the 0 the
    // screen showed, not with the field left empty.
    void ValoresComoMostrados(const QStringList &campos);

private:
    bool passa(const ChecagemRPPS &c);
    QString texto(const QString &tipo, const QString &acao, QObject *controle);

    ClientDataSet *cds_ = nullptr;
    SqlProvider *dsp_ = nullptr;
    TTelaRPPS *tela_;
    QStringList tipos_{QStringLiteral("EDIT"), QStringLiteral("BOTAO")};
    QObject *const *primeiroCampo_ = nullptr;
    std::vector<ChecagemRPPS> checagens_;
};

// The flat rapid-fire buttons beside the code fields that open the lookups (never the focus).
class TRzRapidFireButton : public QToolButton {
    Q_OBJECT
public:
    explicit TRzRapidFireButton(QWidget *parent = nullptr);
};

// The bit buttons of the button bars.
class TRzBitBtn : public QPushButton {
    Q_OBJECT
public:
    TRzBitBtn(const QString &texto, QWidget *parent = nullptr);
};

class TFrmRPPSCadastro : public QDialog {
    Q_OBJECT

public:
    ~TFrmRPPSCadastro() override;

    QLabel *LabTopo = nullptr;       // "Digitação ..."
    TRzBitBtn *BtnIncluir = nullptr;
    TRzBitBtn *BtnAlterar = nullptr;
    TRzBitBtn *BtnExcluir = nullptr;
    TRzBitBtn *BtnConfirma = nullptr;  // tag 55
    TRzBitBtn *BtnFechar = nullptr;    // tag 55
    QWidget *pnDados = nullptr;
    TGradePesquisa *DBGrid1 = nullptr;
    TDataSource *DTS = nullptr;      // the form's data source on the module's dataset

    TDM_RPPSCadastro *Modulo() const { return modulo_; }

    void FormShow();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnConfirmaClick();
    void BtnExcluirClick();
    void BtnFecharClick();
    void DBGrid1DblClick();

    // The lookup dialog: title and SELECT; on OK the chosen row's `coluna` is written as text
    // into `campo` of the current record, and `rotulo` (emptied before the dialog opens) gets
    // what `textoRotulo` makes of the chosen row. Whether or not a row was chosen, `foco` gets
    // the focus when enabled. True when a row was chosen.
    bool AbrePesquisa(const QString &titulo, const QString &sql, const QString &coluna, const QString &campo,
                      QWidget *foco, QLabel *rotulo = nullptr,
                      std::function<QString(ClientDataSet &)> textoRotulo = {});

    // The entities' lookup ("Pesquisar Entidades"), into ENTIDADE.
    void PesquisaEntidade(QWidget *foco);
    // A lookup whose chosen row also names the code in a label: `coluna` into `campo`, and the
    // row's `colunaNome` into `rotulo`.
    void PesquisaComNome(const QString &titulo, const QString &sql, const QString &coluna, const QString &colunaNome,
                         const QString &campo, QWidget *foco, QLabel *rotulo);

protected:
    // Only digits and backspace reach the edit (a code field); call it before Liga, so that
    // Enter and the arrows still move the focus.
    static void SoDigitos(QWidget *campo);

    // The field's exit check, run when the user leaves the field with its text written; not
    // when the focus goes to "Cancelar" (what is being dropped needs no lookup nor message, and
    // a check that opened its dialog there would swallow the click that leaves edit mode), nor
    // when the field loses the focus because browse mode disables it.
    void AoSair(TDBEdit *campo, std::function<void()> checagem);
    // Edit mode, and the focus on the button that cancels it.
    bool Cancelando() const;

    // nome: the form's object name; titulo: the title bar; faixa: the top band's text.
    TFrmRPPSCadastro(const QString &nome, const QString &titulo, const QString &faixa, QWidget *parent = nullptr);

    // The controls, created in tab order, each under its label in a column of the data panel
    // (coluna 0 by default; a second column lays out beside the first).
    TDBEdit *Texto(const QString &nome, const QString &rotulo, const QString &campo, int maximo = 0,
                   bool maiusculas = true, int coluna = 0);
    TEvDBDateEdit *Data(const QString &nome, const QString &rotulo, const QString &campo, int coluna = 0);
    // An amount: two decimals, with thousands separators while it has no focus.
    TEvDBNumEdit *Valor(const QString &nome, const QString &rotulo, const QString &campo, int coluna = 0);
    TRzDBComboBox *Combo(const QString &nome, const QString &rotulo, const QString &campo,
                         const std::vector<std::pair<QString, QString>> &itens, int coluna = 0);
    TDBMemo *Memo(const QString &nome, const QString &rotulo, const QString &campo, int coluna = 0);
    // Beside the control just placed.
    TRzRapidFireButton *BotaoPesquisa(const QString &nome, QWidget *campo);
    QLabel *RotuloNome(const QString &nome, QWidget *campo);

    // Ties the form to its module: the data source, the grid with its columns, the keys, the
    // buttons. `primeiroCampo` gets the focus after a successful alter.
    void Liga(TDM_RPPSCadastro *modulo, std::vector<ColunaGrid> colunas, QWidget *primeiroCampo);

    void showEvent(QShowEvent *event) override;
    // The work area of its screen, left to the window manager to fill (maximised).
    void OcupaATela();

private:
    void coloca(const QString &rotulo, QWidget *controle, int coluna);

    TDM_RPPSCadastro *modulo_ = nullptr;
    QWidget *primeiroCampo_ = nullptr;
    QGridLayout *grade_ = nullptr;
    std::vector<int> linhas_;  // next row of each column
    std::vector<QWidget *> campos_;
    bool dimensionada_ = false;
};
