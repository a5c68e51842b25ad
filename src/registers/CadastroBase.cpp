/*
 * Holds the shared machinery of the register screens. TDM_Cadastro ties one edit dataset and an
 * optional list dataset to the screen: it opens, edits and deletes records, numbers new records as
 * the table's greatest code plus one, and saves changes between BEGIN and COMMIT, rolling back and
 * reporting the first refused row when any row fails. Key filters make Enter and the arrow keys
 * move the focus along the tab chain. TPinturaListrada stripes grid rows. TfrmCadastro builds the
 * dialog's buttons, with optional pages for the record and a searchable list, and hands each click
 * to the callbacks in Acoes.
 */
#include "CadastroBase.h"

#include "Abort.h"
#include "BaseDados.h"
#include "GradePesquisa.h"
#include "KelvroDBGrid.h"
#include "TrataErros.h"
#include "Transacao.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool emEdicao(const ClientDataSet &cds)
{
    // Insert and Edit both count as a record being edited; every other state does not.
    return cds.State() == DataSetState::Edit || cds.State() == DataSetState::Insert;
}

// Engine codes of a duplicated primary or unique key.
constexpr long kViolacaoChaveUnica = 335544665;
constexpr long kChaveDuplicada = 335544349;

}  // namespace

QString TextoContagemRegistros(int quantidade)
{
    // A count of 3 gives ".: 3 Registros encontrados.".
    return QStringLiteral(".: %1 Registros encontrados.").arg(quantidade);
}

// The column names and the ordering text go into the SQL as given, and the ordering is appended
// right after the condition, so it must carry its own leading space; only the typed text is bound,
// as :FILTRO. Option 1 matches the text anywhere in colunaTexto (texto "ab" binds "%ab%",
// untrimmed), option 0 matches colunaCodigo exactly against the trimmed text, and blank text or
// any other option opens the query with no condition.
void PesquisaLista(ClientDataSet &lista, const QString &consulta, const QString &ordem, const QString &colunaCodigo,
                   const QString &colunaTexto, const QString &texto, int opcao)
{
    QString condicao;
    QVariant valor;
    if (!texto.trimmed().isEmpty()) {
        if (opcao == 1) {
            condicao = QStringLiteral(" WHERE %1 LIKE :FILTRO").arg(colunaTexto);
            valor = QLatin1Char('%') + texto + QLatin1Char('%');
        } else if (opcao == 0) {
            condicao = QStringLiteral(" WHERE %1 = :FILTRO").arg(colunaCodigo);
            valor = texto.trimmed();
        }
    }
    // The dataset is closed before its text changes, so the new text and its parameters take
    // effect on the Open below.
    lista.Close();
    lista.SetCommandText(consulta + condicao + ordem);
    // The FILTRO parameter exists only when a condition added its marker.
    if (!condicao.isEmpty())
        lista.Params().ParamByName(QStringLiteral("FILTRO")).setValue(valor);
    lista.Open();
}

bool AlteracaoPendente(const ClientDataSet &cds)
{
    // A record still being typed, or posted changes not yet applied, both count as pending.
    return emEdicao(cds) || (cds.Active() && cds.ChangeCount() > 0);
}

bool FalhaGravacao::ChaveDuplicada() const
{
    // Either engine code counts as a duplicated key.
    return codigoMotor == kViolacaoChaveUnica || codigoMotor == kChaveDuplicada;
}

// ---------------------------------------------------------------------------------------
// TDM_Cadastro

TDM_Cadastro::TDM_Cadastro(QObject *dono) : QObject(dono)
{
    // The connection module dm must exist before any register module is built.
    if (!dm)
        throw std::logic_error("TDM_Cadastro: o módulo de conexão não foi criado");
}

TDM_Cadastro::~TDM_Cadastro() = default;

// Must run before any other member that uses the edit dataset, since they all dereference edicao_.
// A failed Post is shown at once and flagged, so that GravacaoConfirmada does not report it a
// second time. Each row refused while applying is recorded in falhas_ with its kind, key, message
// and engine code; a deletion's key is read from the old values. Refused deletions answer Cancel
// and the other kinds answer Skip.
void TDM_Cadastro::DefineEdicao(ClientDataSet &cds, const QString &campoChave)
{
    edicao_ = &cds;
    campoChave_ = campoChave;
    cds.OnPostError = [this](ClientDataSet &, const std::exception &e) {
        TrataErroBanco(MensagemExcecao(e));
        erroPostMostrado_ = true;
        return DataSetErrorAction::Fail;
    };
    cds.OnReconcileError = [this](ClientDataSet &, const DataSetUpdateError &e) {
        FalhaGravacao f;
        f.tipo = e.kind;
        f.chave = e.kind == DataSetUpdateStatus::Deleted ? e.oldValue(campoChave_) : e.value(campoChave_);
        f.mensagem = e.error.message();
        f.codigoMotor = e.error.engineCode();
        falhas_.push_back(f);
        return e.kind == DataSetUpdateStatus::Deleted ? DataSetReconcileAction::Cancel : DataSetReconcileAction::Skip;
    };
}

void TDM_Cadastro::DefineCodigoNovo(const QString &tabela)
{
    tabelaCodigoNovo_ = tabela;
}

// A new number is needed only when a numbering table is set, the dataset is open, the record is
// new, and its key is null or 0. A code the user typed, such as 15, is kept.
bool TDM_Cadastro::PrecisaDeCodigo() const
{
    const ClientDataSet &cds = *edicao_;
    if (tabelaCodigoNovo_.isEmpty() || !cds.Active())
        return false;
    // A record being inserted is not counted yet: an insert into an empty dataset is new too.
    const bool novo = cds.State() == DataSetState::Insert || (!cds.IsEmpty() && cds.UpdateStatus() == DataSetUpdateStatus::Inserted);
    // FieldByName needs a non-const dataset; the field is only read here.
    const DataSetField &codigo = const_cast<ClientDataSet &>(cds).FieldByName(campoChave_);
    return novo && (codigo.IsNull() || codigo.AsLargeInt() == 0);
}

// COALESCE makes an empty table start at 1; a greatest code of 41 gives 42. The read takes no
// lock, so another station can get the same number, and GravacaoConfirmada catches that as a
// duplicate key.
int TDM_Cadastro::ProximoCodigo()
{
    // Table and column are the register's own names, never typed text.
    fb::Statement st(dm->Conexao, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 AS CODIGO FROM %2").arg(campoChave_, tabelaCodigoNovo_));
    st.execute();
    st.next();
    const int codigo = int(st.asInt(QStringLiteral("CODIGO")));
    st.close();
    return codigo;
}

void TDM_Cadastro::VoltaCodigoZero()
{
    // The record stays as typed, at code 0, so that the next save numbers it again.
    ClientDataSet &cds = *edicao_;
    try {
        // Nothing is reset on a closed dataset, or on an empty one with no record being edited.
        if (!cds.Active() || (!emEdicao(cds) && cds.IsEmpty()))
            return;
        if (!emEdicao(cds))
            cds.Edit();
        cds.FieldByName(campoChave_).SetAsInteger(0);
    } catch (const std::exception &) {
        // The failure being reported is the one that matters; the code then shows as read.
    }
}

// mostraContagem may be empty, and then the counts are simply not shown.
void TDM_Cadastro::DefineLista(ClientDataSet &lista, std::function<void(const QString &)> mostraContagem)
{
    lista_ = &lista;
    lista.AfterOpen = [mostraContagem](ClientDataSet &ds) {
        if (mostraContagem)
            mostraContagem(TextoContagemRegistros(ds.RecordCount()));
    };
    // A list that could not be reopened (a search the database refused) shows no rows, and
    // the count says so rather than keeping the last one.
    lista.AfterClose = [mostraContagem](ClientDataSet &) {
        if (mostraContagem)
            mostraContagem(TextoContagemRegistros(0));
    };
}

// Each named key parameter is set to 0 before the reopening, and a new record is then appended to
// whatever that reopening read.
void TDM_Cadastro::InsereRegistro(const QStringList &parametrosChave)
{
    ClientDataSet &cds = *edicao_;
    cds.Close();
    for (const QString &p : parametrosChave)
        cds.Params().ParamByName(p).setValue(0);
    cds.Open();
    cds.Append();
}

bool TDM_Cadastro::AlteraRegistro()
{
    ClientDataSet &cds = *edicao_;
    // Returns false, and changes no state, when there is no record to act on.
    if (!cds.Active() || cds.IsEmpty())
        return false;
    cds.Edit();
    return true;
}

bool TDM_Cadastro::ExcluiRegistro()
{
    ClientDataSet &cds = *edicao_;
    if (!cds.Active() || cds.IsEmpty())
        return false;
    // The record goes into Edit before Delete; the deletion then waits in the change log for the
    // save.
    cds.Edit();
    cds.Delete();
    return true;
}

// Drops the record being typed first, then every posted change that was never applied, and ends by
// rolling back the transaction.
void TDM_Cadastro::CancelaAlteracoes()
{
    ClientDataSet &cds = *edicao_;
    cds.Cancel();
    if (cds.Active() && cds.ChangeCount() > 0)
        cds.CancelUpdates();
    ControlaTransacao(QStringLiteral("ROLLBACK"));
}

void TDM_Cadastro::ReabreLista()
{
    if (!lista_)
        return;
    // Closing and then reopening fires AfterClose and then AfterOpen, so the count shows 0 and
    // then the new number of rows.
    lista_->Close();
    lista_->Open();
}

int TDM_Cadastro::AplicaPendentes(int maxErros)
{
    // Clearing falhas_ first keeps only this run's refused rows. The result is the error count
    // that ApplyUpdates returns, or 0 when nothing is pending.
    falhas_.clear();
    ClientDataSet &cds = *edicao_;
    return cds.ChangeCount() > 0 ? cds.ApplyUpdates(maxErros) : 0;
}

void TDM_Cadastro::FechaTransacao()
{
    try {
        ControlaTransacao(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The server drops a transaction whose rollback it refused; the error that brought
        // us here is the one the user hears of.
    }
}

// The steps run in a fixed order: the edits are moved into the record, the record is numbered if
// it needs a code, it is posted, and the change log is applied inside a transaction. The result is
// true only after COMMIT; the list is then reopened. Every failure path rolls back, and a number
// taken here is reset to 0, so the record stays on screen as typed.
bool TDM_Cadastro::GravacaoConfirmada()
{
    ClientDataSet &cds = *edicao_;
    erroPostMostrado_ = false;
    falhas_.clear();
    bool numerado = false;
    try {
        // What the edits still hold goes into the record first: a code typed in is the user's.
        if (emEdicao(cds))
            cds.UpdateRecord();
        if (PrecisaDeCodigo()) {
            ControlaTransacao(QStringLiteral("BEGIN"));
            const int codigo = ProximoCodigo();
            if (!emEdicao(cds))
                cds.Edit();
            cds.FieldByName(campoChave_).SetAsInteger(codigo);
            numerado = true;
        }
        if (emEdicao(cds))
            cds.Post();
        ControlaTransacao(QStringLiteral("BEGIN"));
        if (AplicaPendentes() > 0) {
            // A refused row must neither leave the rest of the save in the database nor pass
            // for a save that went through: roll back and say why.
            FechaTransacao();
            // Only the first refused row is reported.
            const FalhaGravacao *falha = falhas_.empty() ? nullptr : &falhas_.front();
            // A duplicate key on an inserted row has its own message. When this code gave the
            // number, another station took it first; otherwise the user typed a code that already
            // exists.
            if (!tabelaCodigoNovo_.isEmpty() && falha && falha->tipo == DataSetUpdateStatus::Inserted && falha->ChaveDuplicada()) {
                if (numerado) {
                    // Another station saved the same code in the meantime: the next save reads
                    // the greatest code again.
                    VoltaCodigoZero();
                    MensagemOk(QStringLiteral("O código %1 acabou de ser gravado por outro usuário. Grave novamente: o "
                                              "registro receberá o próximo código livre.")
                                   .arg(falha->chave.toString()));
                } else {
                    MensagemOk(QStringLiteral("Já existe um registro com o código %1. Informe outro código, ou deixe o código "
                                              "0 para que o sistema dê o próximo código livre.")
                                   .arg(falha->chave.toString()));
                }
                return false;
            }
            if (numerado)
                VoltaCodigoZero();
            // If the failure was not recorded through OnReconcileError, the dataset's last apply
            // error is shown instead.
            TrataErroBanco(falha ? falha->mensagem : cds.LastApplyError());
            return false;
        }
        ControlaTransacao(QStringLiteral("COMMIT"));
        ReabreLista();
        return true;
    } catch (const EAbort &) {
        FechaTransacao();
    } catch (const std::exception &e) {
        FechaTransacao();
        if (numerado)
            VoltaCodigoZero();
        // A lost connection is reported by TrataConexaoPerdida, and no second message is shown.
        if (TrataConexaoPerdida(e))
            return false;
        // Skips the message when OnPostError has already shown this failure.
        if (!erroPostMostrado_)
            TrataErroBanco(MensagemExcecao(e));
        return false;
    }
    if (numerado)
        VoltaCodigoZero();
    return false;
}

// The Post runs before the transaction and outside the try, so its failure reaches the caller with
// no rollback. Up to maxErros refused rows are allowed while applying, but any error count other
// than 0 rolls back and shows textoErro. The count is kept in ErrosGravacao. Any exception rolls
// back and is rethrown to the caller.
bool TDM_Cadastro::GravacaoContada(const QString &textoErro, int maxErros, TipoMensagem tipoSucesso)
{
    ClientDataSet &cds = *edicao_;
    falhas_.clear();
    if (emEdicao(cds))
        cds.Post();
    try {
        ControlaTransacao(QStringLiteral("BEGIN"));
        ErrosGravacao = AplicaPendentes(maxErros);
        if (ErrosGravacao != 0) {
            ControlaTransacao(QStringLiteral("ROLLBACK"));
            MensagemOk(textoErro);
            return false;
        }
        ControlaTransacao(QStringLiteral("COMMIT"));
    } catch (...) {
        FechaTransacao();
        throw;
    }
    MensagemBotoes(QStringLiteral("Alteração Salva Com Sucesso!"), tipoSucesso, mbOK, {}, mrOk, 0, QStringLiteral("Atenção"));
    return true;
}

// Pairs of kind and action that match none of the branches are ignored.
void TDM_Cadastro::AcaoTelaFocoCliqueLegenda(const QString &tipo, const QString &acao, QObject *controle,
                                             const QVariant &valor)
{
    if (tipo == QLatin1String("EDIT")) {
        if (acao == QLatin1String("FOCO"))
            DaFoco(controle);
    } else if (tipo == QLatin1String("BOTAO")) {
        if (acao == QLatin1String("CLICK"))
            Clica(controle);
    } else if (tipo == QLatin1String("PANEL")) {
        if (acao == QLatin1String("ATRIBUIR"))
            AtribuiLegenda(controle, valor);
    }
}

// Each ancestor of the field is checked against the nearest tab widget above it, and that
// ancestor's page is shown when it is one. This brings forward each page level in nested tabs
// before the focus is set.
void TDM_Cadastro::DaFoco(QObject *controle)
{
    auto *w = qobject_cast<QWidget *>(controle);
    if (!w)
        return;
    // A field on a page not shown is brought forward with its page.
    for (QWidget *a = w; a; a = a->parentWidget()) {
        for (QWidget *p = a->parentWidget(); p; p = p->parentWidget()) {
            if (auto *paginas = qobject_cast<QTabWidget *>(p)) {
                const int i = paginas->indexOf(a);
                if (i >= 0)
                    paginas->setCurrentIndex(i);
                break;
            }
        }
    }
    w->setFocus(Qt::OtherFocusReason);
}

// Emitting the signal runs every connected handler without checking whether the button is enabled,
// and passes the checked state as false.
void TDM_Cadastro::Clica(QObject *controle)
{
    // The button's handler runs even while browse mode has the button disabled (a deletion
    // clicks the OK button to save at once).
    if (auto *b = qobject_cast<QAbstractButton *>(controle))
        emit b->clicked(false);
}

void TDM_Cadastro::AtribuiLegenda(QObject *controle, const QVariant &valor)
{
    // Labels, group boxes and buttons are handled; any other kind of control is left as it is.
    if (auto *l = qobject_cast<QLabel *>(controle))
        l->setText(valor.toString());
    else if (auto *g = qobject_cast<QGroupBox *>(controle))
        g->setTitle(valor.toString());
    else if (auto *b = qobject_cast<QAbstractButton *>(controle))
        b->setText(valor.toString());
}

void TDM_Cadastro::AtribuiTexto(QObject *controle, const QVariant &valor)
{
    if (auto *e = qobject_cast<QLineEdit *>(controle))
        e->setText(valor.toString());
}

QString TDM_Cadastro::PegaTexto(QObject *controle)
{
    if (auto *e = qobject_cast<QLineEdit *>(controle))
        return e->text().trimmed();
    if (auto *c = qobject_cast<QComboBox *>(controle))
        return c->currentText().trimmed();
    return QString();
}

void TDM_Cadastro::MudaPagina(QObject *controle, const QVariant &valor)
{
    if (auto *t = qobject_cast<QTabWidget *>(controle))
        t->setCurrentIndex(valor.toInt());
}

// ---------------------------------------------------------------------------------------
// Keyboard movement

QWidget *ProximoControle(QWidget *de, bool frente)
{
    if (!de)
        return nullptr;
    // Follows the focus chain in the given direction until it comes back to the start. It returns
    // the first widget of the same window that is enabled, visible, has no focus proxy and takes
    // Tab focus, or null when there is none.
    QWidget *janela = de->window();
    QWidget *w = de;
    for (;;) {
        w = frente ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == de)
            return nullptr;
        if (w->window() == janela && !w->isWindow() && w->isEnabled() && w->isVisible() && !w->focusProxy()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
}

namespace {

void MoveFoco(QWidget *de, bool frente)
{
    // The focus stays where it is when no other control qualifies.
    if (QWidget *para = ProximoControle(de, frente))
        para->setFocus(frente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TeclaEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// Owned by its field, so it is deleted together with the field.
class FiltroTeclasCampo : public QObject {
public:
    FiltroTeclasCampo(QWidget *campo, bool aoSoltar) : QObject(campo), campo_(campo), aoSoltar_(aoSoltar) {}

    // Enter and Down move forward and Up moves back; keys held with Ctrl or Alt pass through
    // untouched. When moving on release, Enter's press is swallowed while the arrows' press goes
    // on to the field.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const int tecla = k->key();
        const bool avanca = TeclaEnter(tecla) || tecla == Qt::Key_Down;
        const bool volta = tecla == Qt::Key_Up;
        if (!avanca && !volta)
            return false;
        if (event->type() == QEvent::KeyPress) {
            if (!aoSoltar_) {
                MoveFoco(campo_, avanca);
                return true;
            }
            // Only a key pressed here moves on release: a key whose press moved the focus
            // into this field must not move it again.
            pressionada_ = tecla;
            return TeclaEnter(tecla);
        }
        // A release with no matching press in this field, or an auto-repeat, moves nothing. An
        // Enter release is still swallowed, while the arrow releases go on to the field.
        if (!aoSoltar_ || k->isAutoRepeat() || pressionada_ != tecla)
            return TeclaEnter(tecla);
        pressionada_ = 0;
        MoveFoco(campo_, avanca);
        return true;
    }

private:
    QWidget *campo_;
    bool aoSoltar_;
    int pressionada_ = 0;
};

class FiltroTeclasFormulario : public QObject {
public:
    explicit FiltroTeclasFormulario(QWidget *form) : QObject(form), form_(form) {}

    // Any Enter without Ctrl or Alt moves forward from the form's focused widget, or from the
    // watched object when the focus lies outside this form, and the key is always consumed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        if (!TeclaEnter(k->key()) || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QWidget *de = QApplication::focusWidget();
        if (!de || de->window() != form_)
            de = qobject_cast<QWidget *>(watched);
        MoveFoco(de, true);
        return true;
    }

private:
    QWidget *form_;
};

}  // namespace

void LigaTeclasCampo(QWidget *campo, bool aoSoltar)
{
    if (campo)
        campo->installEventFilter(new FiltroTeclasCampo(campo, aoSoltar));
}

void LigaTeclasFormulario(QWidget *form)
{
    if (!form)
        return;
    auto *filtro = new FiltroTeclasFormulario(form);
    form->installEventFilter(filtro);
    // Only children that exist at the time of this call get the filter; widgets created later do
    // not.
    for (QWidget *w : form->findChildren<QWidget *>())
        w->installEventFilter(filtro);
}

// ---------------------------------------------------------------------------------------
// Striping

TPinturaListrada::TPinturaListrada(const CoresListra &cores, QObject *parent) : QStyledItemDelegate(parent), cores_(cores)
{
}

QColor TPinturaListrada::CorDaCelula(int linha, bool marcada) const
{
    // A row 3 that is not selected gets the par colour.
    if (marcada)
        return CorDeTColor(cores_.selecao);
    // Rows count from 0 and record numbers from 1: row 0 is record 1, an odd one.
    return CorDeTColor(linha % 2 == 0 ? cores_.impar : cores_.par);
}

void TPinturaListrada::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The focused cell is painted in the selection colour too.
    const bool marcada = option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    option->backgroundBrush = CorDaCelula(index.row(), marcada);
    // The cell's own colour stands for the selection; the style adds no highlight of its own.
    option->state &= ~QStyle::State_Selected;
    // The text stays black over the stripe and the selection colours alike.
    option->palette.setColor(QPalette::Text, Qt::black);
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
}

// ---------------------------------------------------------------------------------------
// TfrmCadastro

namespace {

QPushButton *Botao(QWidget *pai, const QString &nome, const QString &texto, int tag = 0)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setProperty("tag", tag);
    // With autoDefault off, Enter never presses the button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Without pages, the list, the search box and the tab members are not created here, and the
// methods below check them before using them.
TfrmCadastro::TfrmCadastro(const QString &nome, const QString &titulo, const QString &topicoAjuda, bool comPaginas,
                           QWidget *parent)
    : QDialog(parent), topicoAjuda_(topicoAjuda)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    auto *principal = new QVBoxLayout(this);

    pnTopo_ = new QFrame(this);
    pnTopo_->setObjectName(QStringLiteral("pnTopo"));
    auto *topo = new QHBoxLayout(pnTopo_);
    BitInserir = Botao(pnTopo_, QStringLiteral("BitInserir"), QStringLiteral("&Inserir"));
    BitAlterar = Botao(pnTopo_, QStringLiteral("BitAlterar"), QStringLiteral("&Alterar"));
    BitExcluir = Botao(pnTopo_, QStringLiteral("BitExcluir"), QStringLiteral("&Excluir"));
    topo->addWidget(BitInserir);
    topo->addWidget(BitAlterar);
    topo->addWidget(BitExcluir);
    topo->addStretch();
    principal->addWidget(pnTopo_);

    if (comPaginas) {
        PagMan = new QTabWidget(this);
        PagMan->setObjectName(QStringLiteral("PagMan"));
        TabCadastro = new QWidget;
        TabCadastro->setObjectName(QStringLiteral("TabCadastro"));
        TabVisualizar = new QWidget;
        TabVisualizar->setObjectName(QStringLiteral("TabVisualizar"));
        PagMan->addTab(TabCadastro, QStringLiteral(" Cadastro "));
        PagMan->addTab(TabVisualizar, QStringLiteral(" Visualizar "));
        areaCadastro_ = TabCadastro;

        auto *vis = new QVBoxLayout(TabVisualizar);
        auto *busca = new QHBoxLayout;
        edPesquisar = new QLineEdit(TabVisualizar);
        edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
        edPesquisar->setProperty("tag", 55);
        rdOpcao = new QGroupBox(TabVisualizar);
        rdOpcao->setObjectName(QStringLiteral("rdOpcao"));
        auto *opcoes = new QHBoxLayout(rdOpcao);
        rdCodigo = new QRadioButton(QStringLiteral("&Código"), rdOpcao);
        rdDescricao = new QRadioButton(QStringLiteral("&Descrição"), rdOpcao);
        rdDescricao->setChecked(true);
        opcoes->addWidget(rdCodigo);
        opcoes->addWidget(rdDescricao);
        BtnPesquisar = Botao(TabVisualizar, QStringLiteral("BtnPesquisar"), QStringLiteral("Pesquisar"));
        busca->addWidget(edPesquisar, 1);
        busca->addWidget(rdOpcao);
        busca->addWidget(BtnPesquisar);
        vis->addLayout(busca);

        SIPDBGrid1 = new TKelvroDBGrid(TabVisualizar);
        SIPDBGrid1->setObjectName(QStringLiteral("SIPDBGrid1"));
        SIPDBGrid1->SetCliqueTitulo(true);
        SIPDBGrid1->AjustaAoConteudo();
        vis->addWidget(SIPDBGrid1, 1);

        auto *rodape = new QHBoxLayout;
        auto *dica = new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), TabVisualizar);
        pnMsg = new QLabel(TextoContagemRegistros(0), TabVisualizar);
        pnMsg->setObjectName(QStringLiteral("pnMsg"));
        rodape->addWidget(dica);
        rodape->addStretch();
        rodape->addWidget(pnMsg);
        vis->addLayout(rodape);

        principal->addWidget(PagMan, 1);
        // The widening waits for the event loop so that it runs once the newly shown page has been
        // laid out.
        connect(PagMan, &QTabWidget::currentChanged, this, [this] { QTimer::singleShot(0, this, &TfrmCadastro::alargaPelaLista); });
        connect(BtnPesquisar, &QPushButton::clicked, this, &TfrmCadastro::BtnPesquisarClick);
        connect(SIPDBGrid1, &QAbstractItemView::doubleClicked, this, &TfrmCadastro::GradeDuploClique);
        // A single click chooses the row unless listaVazia reports that the list is empty.
        SIPDBGrid1->OnCellClick = [this](int) {
            if (Acoes.escolheNaLista && !(Acoes.listaVazia && Acoes.listaVazia()))
                Acoes.escolheNaLista();
        };
    } else {
        areaCadastro_ = new QWidget(this);
        areaCadastro_->setObjectName(QStringLiteral("pnCadastro"));
        principal->addWidget(areaCadastro_, 1);
    }
    // Forms built on this dialog add their own fields to this layout.
    layoutCadastro_ = new QVBoxLayout(areaCadastro_);

    auto *pnBaixo = new QFrame(this);
    pnBaixo->setObjectName(QStringLiteral("pnBaixo"));
    auto *baixo = new QHBoxLayout(pnBaixo);
    spHelp = new QToolButton(pnBaixo);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    spHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    spHelp->setProperty("tag", 99);
    BitOk = Botao(pnBaixo, QStringLiteral("BitOk"), QStringLiteral("&Ok"), 55);
    BitCancelar = Botao(pnBaixo, QStringLiteral("BitCancelar"), QStringLiteral("&Cancelar"), 55);
    BitSair = Botao(pnBaixo, QStringLiteral("BitSair"), QStringLiteral("&Voltar"));
    baixo->addWidget(spHelp);
    baixo->addStretch();
    baixo->addWidget(BitOk);
    baixo->addWidget(BitCancelar);
    baixo->addWidget(BitSair);
    principal->addWidget(pnBaixo);

    connect(BitInserir, &QPushButton::clicked, this, &TfrmCadastro::BitInserirClick);
    connect(BitAlterar, &QPushButton::clicked, this, &TfrmCadastro::BitAlterarClick);
    connect(BitExcluir, &QPushButton::clicked, this, &TfrmCadastro::BitExcluirClick);
    connect(BitOk, &QPushButton::clicked, this, &TfrmCadastro::BitOkClick);
    connect(BitCancelar, &QPushButton::clicked, this, &TfrmCadastro::BitCancelarClick);
    connect(BitSair, &QPushButton::clicked, this, &TfrmCadastro::BitSairClick);
    connect(spHelp, &QToolButton::clicked, this, &TfrmCadastro::spHelpClick);
}

TfrmCadastro::~TfrmCadastro() = default;

// Uses the option numbers of PesquisaLista: 0 for code and 1 for description. It returns -1 when
// neither button is checked or the dialog has no pages.
int TfrmCadastro::OpcaoPesquisa() const
{
    if (!rdOpcao)
        return -1;
    return rdCodigo->isChecked() ? 0 : rdDescricao->isChecked() ? 1 : -1;
}

void TfrmCadastro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system are skipped; the setup runs only when the program
    // itself shows the dialog.
    if (event->spontaneous())
        return;
    // Enter belongs to the keyboard movement, never to a default button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    BloqueiaCampos(this);
    QTimer::singleShot(0, this, &TfrmCadastro::alargaPelaLista);
}

// Wide enough for the list once the screen has read it (some read it as they are shown) and
// the list is in view, laid out at the width it has.
void TfrmCadastro::alargaPelaLista()
{
    if (SIPDBGrid1 && SIPDBGrid1->isVisible())
        AlargaPelaGrade(*this, *SIPDBGrid1);
}

void TfrmCadastro::BitInserirClick()
{
    // The fields are unlocked before inserir runs, so the new record can be typed at once.
    LiberaCampos(this);
    if (Acoes.inserir)
        Acoes.inserir();
}

void TfrmCadastro::BitAlterarClick()
{
    // The fields are unlocked only when alterar reports that a record was put into editing.
    if (!Acoes.alterar || !Acoes.alterar())
        return;
    LiberaCampos(this);
    if (Acoes.aposAlterar)
        Acoes.aposAlterar();
}

void TfrmCadastro::BitExcluirClick()
{
    if (Acoes.excluir)
        Acoes.excluir();
}

void TfrmCadastro::BitOkClick()
{
    if (Acoes.gravar)
        Acoes.gravar();
    // A refused save leaves the user where he was, with what he typed, to mend it.
    if (Acoes.pendente && Acoes.pendente())
        return;
    // The fields are locked only once nothing is left pending.
    BloqueiaCampos(this);
}

void TfrmCadastro::BitCancelarClick()
{
    if (Acoes.cancelar)
        Acoes.cancelar();
    // The fields are locked whether or not a cancel callback is set.
    BloqueiaCampos(this);
}

void TfrmCadastro::BitSairClick()
{
    close();
}

void TfrmCadastro::BtnPesquisarClick()
{
    if (Acoes.pesquisar && edPesquisar)
        Acoes.pesquisar(edPesquisar->text(), OpcaoPesquisa());
}

void TfrmCadastro::spHelpClick()
{
    AbreAjuda(topicoAjuda_);
}

void TfrmCadastro::GradeDuploClique()
{
    if (!Acoes.abreDaLista || (Acoes.listaVazia && Acoes.listaVazia()))
        return;
    Acoes.abreDaLista();
    // Page 0 is the record page, where the opened record is shown.
    if (PagMan)
        PagMan->setCurrentIndex(0);
}
