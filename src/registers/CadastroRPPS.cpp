/*
 * Base of the RPPS register screens: a data module over one table's dataset and a form that lays
 * out its fields, grid and buttons. A register calls the form's builders (Texto, Data, Valor,
 * Combo, Memo, BotaoPesquisa, RotuloNome) to stack labelled fields in column blocks, then Liga
 * with its module, which binds the data source and grid, sizes the edits and wires the keys. The
 * module's Configura names the table, the first field and an ordered list of ChecagemRPPS checks.
 * The buttons call the module's _Incluir, _Alterar, _Confirmar, _Excluir and _Cancelar, and the
 * module reaches the screen only through AcaoTela commands. Fechar doubles as Cancelar while a
 * record is being edited, and the form deletes its module.
 */
#include "CadastroRPPS.h"

#include "BaseDados.h"
#include "ControlesDB.h"
#include "DataSource.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "GradePesquisa.h"
#include "Messenger.h"
#include "SqlQuery.h"
#include "Transacao.h"
#include "UPesquisar.h"
#include "funcoes.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <memory>

QLabel *FaixaRPPS(QWidget *pai, const QString &texto)
{
    auto *faixa = new QLabel(texto, pai);
    // The object name is what the style sheet's QLabel#LabTopo selector matches, so the gradient
    // applies to this label only.
    faixa->setObjectName(QStringLiteral("LabTopo"));
    // A vertical gradient from $A7A653 to black, the title in white bold Tahoma.
    faixa->setStyleSheet(QStringLiteral("QLabel#LabTopo { color: white; font: bold 10pt \"Tahoma\"; padding: 6px;"
                                        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                        " stop:0 #53A6A7, stop:1 black); }"));
    return faixa;
}

QString ComandoRPPS(const QString &tabela)
{
    // Firebird's RDB$DB_KEY is appended to every column of the table, so each row carries its
    // physical row key.
    return QStringLiteral("Select T.*, T.RDB$DB_KEY from %1 T").arg(tabela);
}

ChecagemRPPS Preenchido(const QString &tipo, const QString &acao, QObject *const *controle, const QString &mensagem)
{
    // The rule is left at the struct's default. The control is held as a pointer to the form's
    // member pointer and is read only when the check runs, so a check built before that member is
    // set still finds the control.
    ChecagemRPPS c;
    c.tipo = tipo;
    c.acao = acao;
    c.controle = controle;
    c.mensagem = mensagem;
    return c;
}

ChecagemRPPS CPFValido(QObject *const *controle, const QString &mensagem, const QString &campoLimpo)
{
    // The text is read trimmed. On failure, campoLimpo names a dataset field that _Confirmar
    // clears before focusing the control.
    ChecagemRPPS c = Preenchido(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"), controle, mensagem);
    c.regra = RegraRPPS::CPFValido;
    c.campoLimpo = campoLimpo;
    return c;
}

ChecagemRPPS DataSeInformado(QObject *const *data, QObject *const *informado, const QString &mensagem)
{
    // The date is read with DATE_PEGA_TEXTO. The check fails only when the `informado` edit holds
    // text and this date reads empty.
    ChecagemRPPS c = Preenchido(QStringLiteral("EDIT"), QStringLiteral("DATE_PEGA_TEXTO"), data, mensagem);
    c.regra = RegraRPPS::DataSeInformado;
    c.informado = informado;
    return c;
}

// ---------------------------------------------------------------------------------------
// Data module

TDM_RPPSCadastro::TDM_RPPSCadastro(QObject *dono, TTelaRPPS &tela) : TDM_Cadastro(dono), tela_(&tela)
{
}

TDM_RPPSCadastro::~TDM_RPPSCadastro() = default;

void TDM_RPPSCadastro::Configura(ClientDataSet &cds, SqlProvider &dsp, const QString &tabela,
                                 const QStringList &outrosTipos, QObject *const *primeiroCampo,
                                 std::vector<ChecagemRPPS> checagens)
{
    cds_ = &cds;
    dsp_ = &dsp;
    cds.SetProvider(&dsp);
    cds.SetCommandText(ComandoRPPS(tabela));
    dsp.SetRowIdField(QString::fromLatin1(kCampoDbKey));
    dsp.SetMergeAfterCommit(true);
    // The base's edit chain: a deletion the database refuses comes back, any other refused
    // change stays pending. Post errors are not translated here: they go on, as every error
    // of these registers, to the application's handler.
    DefineEdicao(cds, QString::fromLatin1(kCampoDbKey));
    cds.OnPostError = nullptr;
    // AcaoTela ignores any control type missing from tipos_, so a register lists here the extra
    // types its screen uses.
    tipos_ << outrosTipos;
    primeiroCampo_ = primeiroCampo;
    checagens_ = std::move(checagens);
}

void TDM_RPPSCadastro::AbreTabela()
{
    // Closing first makes Open fetch the table again rather than keep the rows already loaded.
    cds_->Close();
    cds_->Open();
}

void TDM_RPPSCadastro::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                                QVariant *resultado)
{
    // An unlisted type, a null control or an unknown action does nothing, and `resultado` is then
    // left as the caller passed it.
    if (!tipos_.contains(tipo) || !controle)
        return;
    auto devolve = [resultado](const QVariant &v) {
        if (resultado)
            *resultado = v;
    };
    if (tipo == u"EDIT") {
        auto *edit = qobject_cast<QLineEdit *>(controle);
        if (acao == u"FOCO" || acao == u"DATE_FOCO")
            DaFoco(controle);
        else if (acao == u"PEGA_TEXTO" && edit)
            devolve(edit->text().trimmed());
        else if (acao == u"DATE_PEGA_TEXTO" && edit)
            devolve(TiraEspacos(SoNumeros(edit->text())));
    } else if (tipo == u"BOTAO") {
        auto *botao = qobject_cast<QAbstractButton *>(controle);
        if (acao == u"RENOMEIA" && botao)
            botao->setText(valor.toString());
        else if (acao == u"PEGA_ENABLED" && botao)
            devolve(botao->isEnabled());
    } else if (tipo == u"LABEL") {
        if (acao == u"ATRIBUIR")
            AtribuiLegenda(controle, valor);
    } else if (tipo == u"COMBO") {
        if (acao == u"FOCO")
            DaFoco(controle);
        else if (acao == u"PEGA_TEXTO")
            devolve(PegaTexto(controle));
    } else if (tipo == u"MEMO") {
        auto *memo = qobject_cast<QPlainTextEdit *>(controle);
        if (acao == u"FOCO")
            DaFoco(controle);
        else if (acao == u"PEGA_TEXTO" && memo)
            devolve(memo->toPlainText());
    }
}

QString TDM_RPPSCadastro::texto(const QString &tipo, const QString &acao, QObject *controle)
{
    QVariant v;
    AcaoTela(tipo, acao, controle, QVariant(), &v);
    // A command that returned nothing leaves the QVariant invalid, which turns into an empty
    // string.
    return v.toString();
}

void TDM_RPPSCadastro::_Incluir()
{
    // Append starts the new record. The focus and the "Cancelar" caption go through AcaoTela, so
    // they take effect only when EDIT and BOTAO are in tipos_.
    cds_->Append();
    if (primeiroCampo_)
        AcaoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), *primeiroCampo_);
    AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("RENOMEIA"), tela_->Btnfechar, QStringLiteral("Cancelar"));
}

bool TDM_RPPSCadastro::_Alterar()
{
    // On an empty dataset nothing enters edit mode and false tells the form to keep the fields
    // locked.
    if (cds_->IsEmpty()) {
        MensagemOk(QStringLiteral("Não há Registros para Alterar!"));
        return false;
    }
    cds_->Edit();
    AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("RENOMEIA"), tela_->Btnfechar, QStringLiteral("Cancelar"));
    return true;
}

bool TDM_RPPSCadastro::_Cancelar()
{
    QVariant incluir;
    // An enabled Incluir button is taken as browse mode: false then tells the form to close the
    // window. An unanswered query (invalid QVariant) counts as edit mode.
    AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("PEGA_ENABLED"), tela_->Btnincluir, QVariant(), &incluir);
    if (incluir.toBool())
        return false;
    AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("RENOMEIA"), tela_->Btnfechar, QStringLiteral("Fechar"));
    // A change posted by a save that failed must not stay in the grid as if it had been saved.
    CancelaAlteracoes();
    Cancelado();
    return true;
}

bool TDM_RPPSCadastro::passa(const ChecagemRPPS &c)
{
    const QString lido = texto(c.tipo, c.acao, *c.controle);
    switch (c.regra) {
    case RegraRPPS::Preenchido:
        return !EstaVazio(lido);
    case RegraRPPS::CPFValido:
        return dm->CheckCPF.IsValid(lido.trimmed());
    case RegraRPPS::DataSeInformado:
        // Passes when the `informado` edit is blank or this date is filled. For example, an empty
        // date with an `informado` that holds a value fails.
        return EstaVazio(texto(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"), *c.informado)) || !EstaVazio(lido);
    }
    // Reached only for a rule value that no case covers; such a check passes.
    return true;
}

bool TDM_RPPSCadastro::_Confirmar()
{
    // The checks run in the order Configura received them. Only the first failure is reported, and
    // then nothing is posted or saved.
    for (const ChecagemRPPS &c : checagens_) {
        if (passa(c))
            continue;
        MensagemOk(c.mensagem);
        if (!c.campoLimpo.isEmpty())
            LimpaCampo(c.campoLimpo);
        // A date control gets DATE_FOCO and any other control gets FOCO, matching the read action
        // of its check.
        AcaoTela(c.tipo, c.acao == u"DATE_PEGA_TEXTO" ? QStringLiteral("DATE_FOCO") : QStringLiteral("FOCO"),
                 *c.controle);
        return false;
    }

    ClientDataSet &cds = *cds_;
    // Post runs before the try, so a failing post raises with no transaction open and nothing to
    // roll back.
    if (cds.State() == DataSetState::Edit || cds.State() == DataSetState::Insert)
        cds.Post();
    try {
        ControlaTransacao(QStringLiteral("BEGIN"));
        // One refused change rolls the whole save back; the log keeps every change until the
        // COMMIT, so a later confirm applies them all again.
        ErrosGravacao = AplicaPendentes(1);
        if (ErrosGravacao != 0) {
            ControlaTransacao(QStringLiteral("ROLLBACK"));
            MensagemOk(QStringLiteral("Erro ao Gravar o Registro!"));
            return false;
        }
        ControlaTransacao(QStringLiteral("COMMIT"));
    } catch (...) {
        FechaTransacao();
        throw;
    }
    // Merging after the COMMIT clears the change log, so the saved changes are no longer pending
    // for a later save.
    cds.MergeChangeLog();
    AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("RENOMEIA"), tela_->Btnfechar, QStringLiteral("Fechar"));
    MensagemOk(QStringLiteral("Registro Gravado com Sucesso!"));
    return true;
}

void TDM_RPPSCadastro::_Excluir()
{
    ClientDataSet &cds = *cds_;
    if (cds.IsEmpty()) {
        MensagemOk(QStringLiteral("Não há Registros para Excluir!"));
        return;
    }
    // Only an explicit Yes goes on; any other answer returns without touching the dataset.
    if (MensagemPergunta(QStringLiteral("Deseja realmente Excluir o Registro?"), TipoMensagem::Pergunta, mbYesNo) != mrYes)
        return;
    // The deletion moves to the next row; one the database refuses comes back into the grid
    // (the reconcile handler cancels it) and is again the row at hand, so that a second
    // "Excluir" never takes its neighbour.
    const QVariant chave = cds.FieldByName(QString::fromLatin1(kCampoDbKey)).Value();
    // Captures the key by reference, so it locates the row read before the Delete. A row without a
    // key (null value) is not searched for.
    const auto voltaALinha = [&cds, &chave] {
        if (!chave.isNull())
            cds.Locate(QString::fromLatin1(kCampoDbKey), chave);
    };
    try {
        ControlaTransacao(QStringLiteral("BEGIN"));
        // The Delete happens inside the try, after BEGIN, so a Delete that raises is also rolled
        // back and the row restored.
        cds.Delete();
        ErrosGravacao = AplicaPendentes(1);
        if (ErrosGravacao != 0) {
            ControlaTransacao(QStringLiteral("ROLLBACK"));
            voltaALinha();
            MensagemOk(QStringLiteral("Erro ao Excluir o Registro!"));
            return;
        }
        ControlaTransacao(QStringLiteral("COMMIT"));
    } catch (...) {
        FechaTransacao();
        // The row must not stay hidden while the database still holds it.
        if (cds.ChangeCount() > 0)
            cds.CancelUpdates();
        voltaALinha();
        throw;
    }
    cds.MergeChangeLog();
}

bool TDM_RPPSCadastro::Procura(SqlQuery &qr, const QString &sql, const QVariant &valor)
{
    // Closing first means a call with no valid value leaves the query closed rather than holding
    // the previous result.
    qr.Close();
    if (!valor.isValid())
        return false;
    qr.SetSQL(sql);
    qr.Params()[0].setValue(valor);
    qr.Open();
    return !qr.IsEmpty();
}

bool TDM_RPPSCadastro::ExisteEntidade(SqlQuery &qr, const QString &codigo)
{
    // A code that is not a whole number becomes an invalid QVariant, so the result is false
    // without a query.
    return Procura(qr, QStringLiteral("select empresa, nome from TABEMPRESA where empresa = :VALOR"), CodigoInteiro(codigo));
}

bool TDM_RPPSCadastro::ExisteInstrumento(SqlQuery &qr, const QString &numero)
{
    return Procura(qr, QStringLiteral("select NUM_INSTR_LEGAL from RPPS_LEGISLACAO where NUM_INSTR_LEGAL = :VALOR"),
                   CodigoInteiro(numero));
}

bool TDM_RPPSCadastro::AchaGestor(SqlQuery &qr, const QString &cpf, QObject *rotulo)
{
    // A blank CPF is accepted, and the label is cleared. A CPF not found clears the label too and
    // returns false. A found one shows its NOME.
    const bool vazio = EstaVazio(cpf);
    const bool achou = !vazio
        && Procura(qr, QStringLiteral("select INSMF, NOME FROM DESFOR where INSMF = :VALOR and CODTIP = '02' "), cpf);
    AcaoTela(QStringLiteral("LABEL"), QStringLiteral("ATRIBUIR"), rotulo,
             achou ? qr.FieldByName(QStringLiteral("NOME")).AsString() : QString());
    return vazio || achou;
}

QVariant TDM_RPPSCadastro::CodigoInteiro(const QString &texto)
{
    bool ok = false;
    // Surrounding spaces are dropped before converting. For example, " 12 " gives 12, while "12a"
    // or "" gives an invalid QVariant.
    const int codigo = texto.trimmed().toInt(&ok);
    return ok ? QVariant(codigo) : QVariant();
}

void TDM_RPPSCadastro::LimpaCampo(const QString &campo)
{
    ClientDataSet &cds = *cds_;
    if (!cds.Active())
        return;
    // A record in browse mode is put into edit mode so the clear becomes a change. A record
    // already being inserted or edited stays as it is.
    if (cds.State() == DataSetState::Browse)
        cds.Edit();
    cds.FieldByName(campo).Clear();
}

void TDM_RPPSCadastro::ValoresComoMostrados(const QStringList &campos)
{
    // Replaces any BeforePost the dataset had, and a second call replaces the first list. Each
    // listed field that is null becomes 0 before the post.
    cds_->BeforePost = [campos](ClientDataSet &cds) {
        for (const QString &campo : campos) {
            if (DataSetField &f = cds.FieldByName(campo); f.IsNull())
                f.SetAsFloat(0);
        }
    };
}

// ---------------------------------------------------------------------------------------
// Buttons

TRzRapidFireButton::TRzRapidFireButton(QWidget *parent) : QToolButton(parent)
{
    // Never taking the focus keeps the button out of the tab order, so Enter and the arrow keys
    // skip it between fields.
    setFocusPolicy(Qt::NoFocus);
    // Framed like a button: a bare "..." beside the field is not seen as one.
    setAutoRaise(false);
    setText(QStringLiteral("..."));
    setProperty("tag", 55);
}

TRzBitBtn::TRzBitBtn(const QString &texto, QWidget *parent) : QPushButton(texto, parent)
{
    // Without auto-default, a focused button does not become the dialog's default, so Enter in the
    // form does not press it.
    setAutoDefault(false);
}

// ---------------------------------------------------------------------------------------
// Form

namespace {

TRzBitBtn *Botao(QWidget *pai, const QString &nome, const QString &texto, int tag = 0)
{
    auto *b = new TRzBitBtn(texto, pai);
    b->setObjectName(nome);
    b->setProperty("tag", tag);
    return b;
}

}  // namespace

TFrmRPPSCadastro::TFrmRPPSCadastro(const QString &nome, const QString &titulo, const QString &faixa,
                                   QWidget *parent)
    : QDialog(parent), DTS(new TDataSource(this))
{
    setObjectName(nome);
    setWindowTitle(titulo);
    DTS->setObjectName(QStringLiteral("DTS"));
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    LabTopo = FaixaRPPS(this, faixa);
    principal->addWidget(LabTopo);

    auto *barra = new QFrame(this);
    auto *topo = new QHBoxLayout(barra);
    BtnIncluir = Botao(barra, QStringLiteral("BtnIncluir"), QStringLiteral("Incluir"));
    BtnAlterar = Botao(barra, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"));
    BtnExcluir = Botao(barra, QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"));
    topo->addWidget(BtnIncluir);
    topo->addWidget(BtnAlterar);
    topo->addWidget(BtnExcluir);
    topo->addStretch();
    principal->addWidget(barra);

    pnDados = new QFrame(this);
    pnDados->setObjectName(QStringLiteral("pnDados"));
    grade_ = new QGridLayout(pnDados);
    principal->addWidget(pnDados);

    DBGrid1 = new TGradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A stretch factor of 1 gives the grid every extra pixel of height, while the title, bars and
    // field panel keep their natural height.
    principal->addWidget(DBGrid1, 1);

    auto *rodape = new QFrame(this);
    auto *baixo = new QHBoxLayout(rodape);
    BtnConfirma = Botao(rodape, QStringLiteral("BtnConfirma"), QStringLiteral("Confirmar"), 55);
    // Confirmar starts disabled, and the form itself enables it nowhere.
    BtnConfirma->setEnabled(false);
    BtnFechar = Botao(rodape, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), 55);
    baixo->addStretch();
    baixo->addWidget(BtnConfirma);
    baixo->addWidget(BtnFechar);
    principal->addWidget(rodape);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmRPPSCadastro::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmRPPSCadastro::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmRPPSCadastro::BtnExcluirClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmRPPSCadastro::BtnConfirmaClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmRPPSCadastro::BtnFecharClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmRPPSCadastro::DBGrid1DblClick);
}

TFrmRPPSCadastro::~TFrmRPPSCadastro()
{
    // The grid and the data source let go of the dataset before the module takes it away.
    DBGrid1->Liga(nullptr);
    DTS->SetDataSet(nullptr);
    // Deleting a null modulo_ (Liga never called) does nothing.
    delete modulo_;
    modulo_ = nullptr;
}

void TFrmRPPSCadastro::coloca(const QString &rotulo, QWidget *controle, int coluna)
{
    // Each column block keeps its own row counter, so columns fill independently. The vector grows
    // with zeros the first time a higher column is used.
    if (int(linhas_.size()) <= coluna)
        linhas_.resize(size_t(coluna) + 1, 0);
    int &linha = linhas_[size_t(coluna)];
    auto *r = new QLabel(rotulo, pnDados);
    // The label spans four grid columns of its block. For example, coluna 1 on its first call puts
    // the label at row 0, columns 4 to 7, and the control at row 1, column 4, then advances to row
    // 2. BotaoPesquisa and RotuloNome fill the spare columns beside the control.
    grade_->addWidget(r, linha, coluna * 4, 1, 4);
    grade_->addWidget(controle, linha + 1, coluna * 4);
    linha += 2;
    // campos_ is the list that Liga binds the Enter and arrow keys to, so only fields placed here
    // move the focus by keyboard.
    campos_.push_back(controle);
}

TDBEdit *TFrmRPPSCadastro::Texto(const QString &nome, const QString &rotulo, const QString &campo, int maximo,
                                 bool maiusculas, int coluna)
{
    auto *e = CampoDB<TDBEdit>(pnDados, nome, DTS, campo);
    coloca(rotulo, e, coluna);
    // The limit set here is the one DimensionaPeloCampo reads in Liga to size the edit.
    e->SetMaxLength(maximo);
    e->SetMaiusculas(maiusculas);
    return e;
}

TEvDBDateEdit *TFrmRPPSCadastro::Data(const QString &nome, const QString &rotulo, const QString &campo, int coluna)
{
    auto *e = CampoDataDB(pnDados, nome, DTS, campo);
    coloca(rotulo, e, coluna);
    return e;
}

TEvDBNumEdit *TFrmRPPSCadastro::Valor(const QString &nome, const QString &rotulo, const QString &campo, int coluna)
{
    auto *e = CampoDB<TEvDBNumEdit>(pnDados, nome, DTS, campo);
    coloca(rotulo, e, coluna);
    return e;
}

TRzDBComboBox *TFrmRPPSCadastro::Combo(const QString &nome, const QString &rotulo, const QString &campo,
                                       const std::vector<std::pair<QString, QString>> &itens, int coluna)
{
    auto *c = CampoDB<TRzDBComboBox>(pnDados, nome, DTS, campo);
    coloca(rotulo, c, coluna);
    // The form's data source gets its dataset only in Liga, after the items are in.
    for (const auto &[texto, valor] : itens)
        c->AddItemValue(texto, valor);
    // Up to 25 entries show in the open list before it scrolls.
    c->setMaxVisibleItems(25);
    return c;
}

TDBMemo *TFrmRPPSCadastro::Memo(const QString &nome, const QString &rotulo, const QString &campo, int coluna)
{
    auto *m = CampoDB<TDBMemo>(pnDados, nome, DTS, campo);
    coloca(rotulo, m, coluna);
    // The memo is capped at four lines of its font, so it does not push the grid down.
    m->setMaximumHeight(m->fontMetrics().height() * 4);
    // A summary or description reads in lines of some sixty characters, not in a narrow strip.
    m->setMinimumWidth(m->fontMetrics().averageCharWidth() * 60);
    return m;
}

TRzRapidFireButton *TFrmRPPSCadastro::BotaoPesquisa(const QString &nome, QWidget *campo)
{
    auto *b = new TRzRapidFireButton(pnDados);
    b->setObjectName(nome);
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    // The button goes into the row of the given field, one grid column to its right.
    grade_->getItemPosition(grade_->indexOf(campo), &linha, &coluna, &linhas, &colunas);
    grade_->addWidget(b, linha, coluna + 1);
    return b;
}

QLabel *TFrmRPPSCadastro::RotuloNome(const QString &nome, QWidget *campo)
{
    auto *l = new QLabel(pnDados);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("color: green; font-style: italic;"));
    l->setMinimumWidth(250);
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grade_->getItemPosition(grade_->indexOf(campo), &linha, &coluna, &linhas, &colunas);
    // The name label goes two grid columns right of the field, leaving the column between for the
    // search button.
    grade_->addWidget(l, linha, coluna + 2);
    return l;
}

namespace {

// A text edit as wide as the longest value its field holds (at most sixty characters: a
// longer address or e-mail scrolls within the edit), so that a code, a CNPJ or a name is not
// cut at its start.
void DimensionaPeloCampo(TDBEdit *e)
{
    const DataSetField *f = e->Field();
    // An edit not bound to a field yet keeps its size.
    if (!f)
        return;
    int caracteres = 0;
    QChar modelo = QLatin1Char('9');
    switch (f->DataType()) {
    case DataSetFieldType::String:
        caracteres = e->maxLength();
        modelo = QLatin1Char('A');
        break;
    // A BCD field takes two characters more than its definition's size. SmallInt, LargeInt and
    // other non-string types use fixed counts.
    case DataSetFieldType::BCD: caracteres = f->Def().size + 2; break;
    case DataSetFieldType::SmallInt: caracteres = 6; break;
    case DataSetFieldType::LargeInt: caracteres = 19; break;
    default: caracteres = 11; break;
    }
    // A limit set on the edit wins over the type's count. The result is then kept between 4 and
    // 60; a string edit limited to 100, for example, is sized for 60 characters.
    if (e->MaxLength() > 0)
        caracteres = e->MaxLength();
    caracteres = qBound(4, caracteres, 60);
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e);
    // The width is that many model characters ('A' for text, '9' for numbers) plus six pixels. The
    // style's sizeFromContents then adds its own frame for a line edit.
    const QSize conteudo(e->fontMetrics().horizontalAdvance(QString(caracteres, modelo)) + 2 * 2 + 2,
                         e->fontMetrics().height());
    e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, e).width());
}

}  // namespace

void TFrmRPPSCadastro::Liga(TDM_RPPSCadastro *modulo, std::vector<ColunaGrid> colunas, QWidget *primeiroCampo)
{
    modulo_ = modulo;
    primeiroCampo_ = primeiroCampo;
    DTS->SetDataSet(&modulo->Dados());
    // This runs after SetDataSet. findChildren also reaches edits not made by Texto, and one whose
    // Field() is still null is skipped.
    for (TDBEdit *e : findChildren<TDBEdit *>())
        DimensionaPeloCampo(e);
    for (ColunaGrid &c : colunas)
        c.alinhamentoTitulo = Qt::AlignHCenter;
    // More columns than the screen shows whole: each keeps its width and the grid scrolls.
    DBGrid1->SetRolaColunas(true);
    DBGrid1->Liga(&modulo->Dados(), std::move(colunas));
    // Liga must come after the last field is built, since later fields get no key handling.
    for (QWidget *campo : campos_)
        LigaTeclasCampo(campo);
    // The stretch goes to the column after the last one used, so the fields stay packed at the
    // left and the spare width is left empty.
    grade_->setColumnStretch(grade_->columnCount(), 1);
}

void TFrmRPPSCadastro::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system (such as a restore), so it neither resizes
    // the window nor locks the fields again.
    if (!event->spontaneous() && !dimensionada_) {
        dimensionada_ = true;
        OcupaATela();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrmRPPSCadastro::OcupaATela()
{
    // The whole width, so that the grid's columns show their texts, and the height the fields
    // and buttons need with the rest for the grid's rows. Only the window manager knows the
    // frame it draws around the window (title bar and borders), and it learns it only when it
    // takes the window: so it is the one that fits the window, frame included, to the work area.
    // The work area itself is the size where no window manager runs (no frame then).
    if (QScreen *monitor = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(monitor->availableGeometry());
    // Maximizing after setting the geometry lets the window manager fit the frame to the work
    // area.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmRPPSCadastro::FormShow()
{
    BloqueiaCampos(this);
    // Enabled after the lock, so the screen in browse mode can always be closed.
    BtnFechar->setEnabled(true);
}

void TFrmRPPSCadastro::BtnIncluirClick()
{
    // Unlocking comes first because a disabled field cannot take the focus that _Incluir gives the
    // first field.
    LiberaCampos(this);
    modulo_->_Incluir();
}

void TFrmRPPSCadastro::BtnAlterarClick()
{
    // The fields are unlocked and focused only when the module allowed the change.
    if (!modulo_->_Alterar())
        return;
    LiberaCampos(this);
    if (primeiroCampo_)
        primeiroCampo_->setFocus(Qt::OtherFocusReason);
}

void TFrmRPPSCadastro::BtnConfirmaClick()
{
    // A refused check or save leaves the fields open with what was typed.
    if (modulo_->_Confirmar())
        BloqueiaCampos(this);
}

void TFrmRPPSCadastro::BtnExcluirClick()
{
    modulo_->_Excluir();
}

void TFrmRPPSCadastro::BtnFecharClick()
{
    // True means an edit was cancelled and the screen returns to browse mode. False means it was
    // already in browse mode, so Fechar closes the window.
    if (modulo_->_Cancelar())
        BloqueiaCampos(this);
    else
        close();
}

void TFrmRPPSCadastro::DBGrid1DblClick()
{
    // A double click counts as Alterar only while that button is enabled. click() goes through the
    // same clicked handler.
    if (BtnAlterar->isEnabled())
        BtnAlterar->click();
}

void TFrmRPPSCadastro::PesquisaEntidade(QWidget *foco)
{
    AbrePesquisa(QStringLiteral("Pesquisar Entidades"), QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"),
                 QStringLiteral("empresa"), QStringLiteral("ENTIDADE"), foco);
}

void TFrmRPPSCadastro::PesquisaComNome(const QString &titulo, const QString &sql, const QString &coluna,
                                       const QString &colunaNome, const QString &campo, QWidget *foco, QLabel *rotulo)
{
    AbrePesquisa(titulo, sql, coluna, campo, foco, rotulo,
                 [colunaNome](ClientDataSet &escolhido) { return escolhido.FieldByName(colunaNome).AsString(); });
}

namespace {

class FiltroDigitos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only key presses are filtered; releases and other events pass.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        const QString texto = k->text();
        // Keys that type no text (arrows, modifiers) and Backspace pass.
        if (texto.isEmpty() || k->key() == Qt::Key_Backspace)
            return false;
        // Tab, Enter, Esc and the control keys type nothing: they move the focus or reach the
        // form as on every other field.
        if (!texto.at(0).isPrint())
            return false;
        // Returning true eats the key. A single digit passes, and any other printable text, such
        // as a letter or a minus sign, is dropped.
        return !(texto.size() == 1 && texto.at(0) >= u'0' && texto.at(0) <= u'9');
    }
};

}  // namespace

void TFrmRPPSCadastro::SoDigitos(QWidget *campo)
{
    // The filter is parented to the field, so it is freed with it.
    campo->installEventFilter(new FiltroDigitos(campo));
}

void TFrmRPPSCadastro::AoSair(TDBEdit *campo, std::function<void()> checagem)
{
    campo->OnExit = [this, campo, checagem = std::move(checagem)](QObject *) {
        // A field being disabled (browse mode after a save or a cancel) loses the focus
        // without the user leaving it: nothing to check there.
        if (campo->isEnabled() && !Cancelando())
            checagem();
    };
}

bool TFrmRPPSCadastro::Cancelando() const
{
    // A click on the button gives it the focus before the field left hears of it.
    return !BtnIncluir->isEnabled() && QApplication::focusWidget() == BtnFechar;
}

bool TFrmRPPSCadastro::AbrePesquisa(const QString &titulo, const QString &sql, const QString &coluna,
                                    const QString &campo, QWidget *foco, QLabel *rotulo,
                                    std::function<QString(ClientDataSet &)> textoRotulo)
{
    // Cleared before the search opens, so a cancelled search leaves the name label empty.
    if (rotulo)
        rotulo->clear();
    // The dialog is freed when this returns, whatever the result.
    auto pesquisa = std::make_unique<TFrmPesquisar>(this);
    pesquisa->LabTitulo->setText(titulo);
    pesquisa->VarPesqSQL = sql;
    bool escolhido = false;
    if (pesquisa->exec() == mrOk) {
        ClientDataSet &cds = modulo_->Dados();
        // A record in browse mode is put into edit mode so the chosen value becomes a change.
        if (cds.State() == DataSetState::Browse)
            cds.Edit();
        cds.FieldByName(campo).SetAsString(pesquisa->CdsPesquisa.FieldByName(coluna).AsString());
        if (rotulo && textoRotulo)
            rotulo->setText(textoRotulo(pesquisa->CdsPesquisa));
        escolhido = true;
    }
    // The focus goes back to the given field whether or not a row was chosen, when that field is
    // enabled.
    if (foco && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
    return escolhido;
}
