// What the register screens share: the base of their data modules (the edit and list chains,
// insert, change, delete, cancel and the two ways of saving), the control commands their
// AcaoTela copies are made of, the keyboard movement between fields, and the base form with
// the register buttons, the record and list pages and the browse and edit modes.
//
// A register adds its own module (TDM_X, derived from TDM_Cadastro: its datasets, its Tela
// record and AcaoTela, its public _Inserir... methods) and its own form (derived from
// TfrmCadastro: its fields, and the Acoes that tie the buttons to the module's methods). The
// form creates, owns and frees its module.
#pragma once

#include "ClientDataSet.h"
#include "Cores.h"
#include "Messenger.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TKelvroDBGrid;

// ".: 12 Registros encontrados."
QString TextoContagemRegistros(int quantidade);

// A record being typed or changed, or changes not saved yet (a save refused keeps them).
bool AlteracaoPendente(const ClientDataSet &cds);

// Reopens a list on its query (consulta, then ordem) with the search of its screen: option 0
// the rows whose colunaCodigo equals the text, option 1 those whose colunaTexto contains it; a
// blank text, or no option, every row. The text is a bound value, so a quote in it is searched
// as typed (and a % or _ stays a wildcard); a code that is not a number raises.
void PesquisaLista(ClientDataSet &lista, const QString &consulta, const QString &ordem, const QString &colunaCodigo,
                   const QString &colunaTexto, const QString &texto, int opcao);

// A change the database refused when the cached updates were applied.
struct FalhaGravacao {
    DataSetUpdateStatus tipo = DataSetUpdateStatus::Unmodified;
    QVariant chave;       // the key field's value of the change (as read, for a deletion)
    QString mensagem;     // the server's text
    long codigoMotor = 0;
    // A primary or unique key the row would have duplicated.
    bool ChaveDuplicada() const;
};

class TDM_Cadastro : public QObject {
    Q_OBJECT

public:
    ~TDM_Cadastro() override;

    // The failures of the last save, in the order the database reported them.
    const std::vector<FalhaGravacao> &FalhasGravacao() const { return falhas_; }

protected:
    // Needs the connection module `dm`.
    explicit TDM_Cadastro(QObject *dono);

    // The edit chain: its post errors go through TrataErroBanco (the post still fails), a
    // deletion the database refuses comes back and any other refused change stays pending.
    // campoChave names the field that identifies a failed change.
    void DefineEdicao(ClientDataSet &cds, const QString &campoChave);
    // The list chain: each time it opens, the count text goes to mostraContagem.
    void DefineLista(ClientDataSet &lista, std::function<void(const QString &)> mostraContagem);
    // A register whose new records start with the code 0 in the key field: the committed save
    // gives a new record still at 0 the next code of `tabela` (its greatest plus one), read in
    // the save's own transaction. A municipality's database has no generator or trigger of
    // ours to do it. A code typed in is kept; a duplicated one is refused with a message that
    // names it.
    void DefineCodigoNovo(const QString &tabela);

    // The edit dataset reopened on no record (every key parameter 0) with a record appended.
    void InsereRegistro(const QStringList &parametrosChave);
    // False on an empty edit dataset; otherwise it enters edit mode.
    bool AlteraRegistro();
    // Deletes the current record (nothing on an empty dataset); true when one was deleted and
    // the caller is to save.
    bool ExcluiRegistro();
    // Drops the edit or insert in progress and every pending change, and rolls back the save
    // transaction when one is open.
    void CancelaAlteracoes();

    // Committed save: post, BEGIN, apply, COMMIT, reopen the list. True when committed. A row
    // the database refuses rolls the whole save back and its error is shown translated (the
    // refused rows stay pending, so a later save retries them); any other failure rolls back
    // too and is shown once, unless the post error handler already showed it. Never raises.
    // With DefineCodigoNovo, the transaction opens first and a new record at code 0 takes
    // its code before the post; when the save fails the code goes back to 0.
    bool GravacaoConfirmada();
    // Counted save: post, BEGIN, apply counting the errors into ErrosGravacao (0 when there
    // was nothing to apply); with errors ROLLBACK and textoErro, else COMMIT and "Alteração
    // Salva Com Sucesso!". True when committed. A failing post raises before the transaction
    // opens; any other exception rolls back first and then goes on to the caller.
    // The success box is of tipoSucesso, titled "Atenção".
    bool GravacaoContada(const QString &textoErro, int maxErros = -1,
                         TipoMensagem tipoSucesso = TipoMensagem::Advertencia);

    // Applies the edit dataset's pending changes without a limit of errors inside the open
    // transaction; returns the number refused (0 with nothing to apply) and keeps their
    // failures in FalhasGravacao.
    int AplicaPendentes(int maxErros = -1);
    // ROLLBACK of the save transaction, when one is open; its own errors are dropped, since
    // the failure that called for it is the one to report.
    void FechaTransacao();

private:
    // True when the current record is new, still at code 0, and the register numbers it.
    bool PrecisaDeCodigo() const;
    int ProximoCodigo();
    void VoltaCodigoZero();

protected:

    // Close and open, so that the list shows what was saved.
    void ReabreLista();

    ClientDataSet *Edicao() const { return edicao_; }
    ClientDataSet *Lista() const { return lista_; }

    // The copy of AcaoTela of the registers whose modules drive only a focus, a click and the
    // count panel: "EDIT" "FOCO", "BOTAO" "CLICK", "PANEL" "ATRIBUIR"; anything else: nothing.
    static void AcaoTelaFocoCliqueLegenda(const QString &tipo, const QString &acao, QObject *controle,
                                          const QVariant &valor);

    // --- the commands the AcaoTela copies are made of (a control of another class: nothing)
    static void DaFoco(QObject *controle);                          // "FOCO"
    static void Clica(QObject *controle);                           // "BOTAO", "CLICK"
    static void AtribuiLegenda(QObject *controle, const QVariant &valor);  // "PANEL", "ATRIBUIR"
    static void AtribuiTexto(QObject *controle, const QVariant &valor);    // "EDIT", "ATRIBUIR"
    static QString PegaTexto(QObject *controle);                    // "EDIT"/"COMBO", "PEGA_TEXTO"
    static void MudaPagina(QObject *controle, const QVariant &valor);      // "PG", "MUDA_PG"

private:
    ClientDataSet *edicao_ = nullptr;
    ClientDataSet *lista_ = nullptr;
    QString campoChave_;
    QString tabelaCodigoNovo_;
    std::vector<FalhaGravacao> falhas_;
    bool erroPostMostrado_ = false;
};

// --- Keyboard movement -------------------------------------------------------------------

// The field handlers: Enter or Down moves the focus to the next control in tab order, Up to
// the previous one, counting only enabled, visible tab stops of the same window. Enter never
// reaches the field, so it never presses a default button. With aoSoltar the move happens when
// the key is released (the key press itself reaching the field, Enter excepted).
void LigaTeclasCampo(QWidget *campo, bool aoSoltar = false);
// The form handler: Enter anywhere in the form moves the focus to the next control and goes no
// further. The form's controls that exist when it is called are watched.
void LigaTeclasFormulario(QWidget *form);
// The next (or previous) enabled, visible tab stop of the window after `de`; null when none.
QWidget *ProximoControle(QWidget *de, bool frente);

// --- Striping of the plain data grids that draw their own cells --------------------------

// Odd rows, even rows and the selected or focused cell, as $BBGGRR.
struct CoresListra {
    TColor impar;
    TColor par;
    TColor selecao;
};
constexpr CoresListra kCoresCodigosTce{0xC5DADA, 0xF7F9F9, 0x9CDEF7};    // unit, budget-unit, power, bank codes
constexpr CoresListra kCoresRelacoes{0xC5DADA, 0xF7F9F9, 0x6CB6FF};      // extra-budget and resource relations
constexpr CoresListra kCoresCategoria{0xE6EFEF, 0xEFF7F7, 0x9CDEF7};     // economic-category search
constexpr CoresListra kCoresComparaFolha{0xC5DADA, 0xD2E6D2, 0x6CB6FF};  // payroll comparison

// Black text on the colour of the row's record number (the first record is odd), or on the
// selection colour for a selected or focused cell; the rest is the default drawing.
class TPinturaListrada : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TPinturaListrada(const CoresListra &cores, QObject *parent = nullptr);
    QColor CorDaCelula(int linha, bool marcada) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    CoresListra cores_;
};

// --- Base form ---------------------------------------------------------------------------

class TfrmCadastro : public QDialog {
    Q_OBJECT

public:
    ~TfrmCadastro() override;

    // Top panel
    QPushButton *BitInserir = nullptr;   // "&Inserir"
    QPushButton *BitAlterar = nullptr;   // "&Alterar"
    QPushButton *BitExcluir = nullptr;   // "&Excluir"
    // Bottom panel
    QPushButton *BitOk = nullptr;        // "&Ok", tag 55
    QPushButton *BitCancelar = nullptr;  // "&Cancelar", tag 55
    QPushButton *BitSair = nullptr;      // "&Voltar"
    QToolButton *spHelp = nullptr;       // tag 99

    // Record and list pages (registers built with them; null otherwise)
    QTabWidget *PagMan = nullptr;        // " Cadastro " (0), " Visualizar " (1)
    QWidget *TabCadastro = nullptr;
    QWidget *TabVisualizar = nullptr;
    QLineEdit *edPesquisar = nullptr;    // tag 55
    QGroupBox *rdOpcao = nullptr;        // "&Código" (0), "&Descrição" (1, chosen)
    QRadioButton *rdCodigo = nullptr;
    QRadioButton *rdDescricao = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    TKelvroDBGrid *SIPDBGrid1 = nullptr;
    QLabel *pnMsg = nullptr;             // ".: 0 Registros encontrados."

    int OpcaoPesquisa() const;  // rdOpcao's item index
    // Where the register's own fields go: the record page, or the body of a form without pages.
    QWidget *AreaCadastro() const { return areaCadastro_; }
    QVBoxLayout *LayoutCadastro() const { return layoutCadastro_; }
    QWidget *PainelBotoes() const { return pnTopo_; }

    // The button handlers (the buttons run them; public so that tests can run the same path).
    void BitInserirClick();
    void BitAlterarClick();
    void BitExcluirClick();
    void BitOkClick();
    void BitCancelarClick();
    void BitSairClick();
    void BtnPesquisarClick();
    void spHelpClick();
    void GradeDuploClique();

protected:
    TfrmCadastro(const QString &nome, const QString &titulo, const QString &topicoAjuda, bool comPaginas,
                 QWidget *parent = nullptr);

    // What the buttons run on the register's data module; the form of each register sets them.
    struct AcoesCadastro {
        std::function<void()> inserir;
        std::function<bool()> alterar;
        std::function<void()> aposAlterar;  // after a change was allowed and edit mode is on
        std::function<void()> excluir;
        std::function<void()> gravar;
        // Whether the edit chain still holds what the user typed (a save refused): the screen
        // then stays in edit mode with it. Unset: every save ends in browse mode.
        std::function<bool()> pendente;
        std::function<void()> cancelar;
        std::function<void(const QString &filtro, int opcao)> pesquisar;
        std::function<bool()> listaVazia;
        std::function<void()> abreDaLista;  // load the list's current record into the edit chain
        // A row clicked (or reached by the keys) in the list becomes the record the buttons act
        // on, without leaving the list; unset: the click only moves the list.
        std::function<void()> escolheNaLista;
    };
    AcoesCadastro Acoes;

    void showEvent(QShowEvent *event) override;

private:
    void alargaPelaLista();

    QString topicoAjuda_;
    QWidget *pnTopo_ = nullptr;
    QWidget *areaCadastro_ = nullptr;
    QVBoxLayout *layoutCadastro_ = nullptr;
};
