/*
 * Builds the works register screen, which owns its datasets. cdsObras reads all of PRALM_OBRA for
 * the record being edited; cdsVIS is a read-only list. A nested Gravacao adapts the shared
 * register pattern to both datasets and to the message panel, and the base form's actions call it
 * or the form's own methods. A work is always reached by reopening cdsObras and locating
 * CODIGO_OBR, both from the list and after a save. The organ is filled either by typing a pattern,
 * checked against organs with non-extra allocations, or by choosing in the budget-unit lookup.
 */
#include "UCadObras.h"

#include "BaseDados.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "KelvroDBGrid.h"
#include "LocalizaUnidadeOrcamentaria.h"
#include "Messenger.h"
#include "SqlQuery.h"
#include "funcoes.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace {

// The edit dataset reads every work, and a single work is reached by Locate, not by a WHERE.
const QString kSqlObras = QStringLiteral("SELECT  O.* FROM  PRALM_OBRA O");

// The description is cut to its first 255 characters and cast to VARCHAR(255) for the list. The
// order is kept apart so it can follow any condition a search adds.
const QString kSqlLista = QStringLiteral("SELECT O.CODIGO_OBR, O.DATA_INI_OBR, "
                                         "CAST(SUBSTRING(O.DESCRICAO_OBR FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO_OBR, "
                                         "O.VALOR_OBR, O.NOME_ENGENHEIRO_OBR FROM PRALM_OBRA O");
const QString kOrdemLista = QStringLiteral(" ORDER BY O.CODIGO_OBR");

// The organs whose court code (power's and organ's) matches a pattern. PODER and ORGAO are
// listed too, since a DISTINCT query orders only by what it selects; they are the organ's key,
// so the pairs stay distinct.
const QString kSqlOrgao = QStringLiteral("SELECT DISTINCT O.PODER, O.ORGAO, P.CODTCE||O.CODTCE AS CODIGO_ORG, O.NOME AS NOME_ORG "
                                         "FROM TABORGAO O "
                                         "INNER JOIN TABPODER P ON P.PODER = O.PODER "
                                         "INNER JOIN DESDIS D ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO "
                                         "WHERE D.EXTRA = 'N' AND P.CODTCE||O.CODTCE LIKE :CODIGO "
                                         "ORDER BY O.PODER, O.ORGAO");


}  // namespace

// Built once on first call and returned by reference, so every caller shares one vector. The combo
// box adds the items in this order.
const std::vector<ItemObra> &ItensTipoExecucao()
{
    static const std::vector<ItemObra> itens{
        {"D", "Administração Direta"},
        {"I", "Administração Indireta"},
        {"M", "Administração Mista"},
    };
    return itens;
}

// The two work types bound to TIPO_OBR. A new work starts at "O" (OnNewRecord).
const std::vector<ItemObra> &ItensTipoObra()
{
    static const std::vector<ItemObra> itens{
        {"O", "Obras Municipais"},
        {"S", "Serviço Engenharia"},
    };
    return itens;
}

// The committed save of the register pattern over the form's datasets: a row the database
// refuses rolls the whole save back and its reason is shown, the row staying pending.
class TFrmCadObras::Gravacao : public TDM_Cadastro {
public:
    // The base module gets no parent: the form owns it through gravacao_ and frees it in its
    // destructor, after both datasets are closed.
    explicit Gravacao(TFrmCadObras *form) : TDM_Cadastro(nullptr)
    {
        DefineEdicao(form->cdsObras, QStringLiteral("CODIGO_OBR"));
        // A work typed in starts at code 0 and the save gives it the next free code.
        DefineCodigoNovo(QStringLiteral("PRALM_OBRA"));
        // The list's count text goes to the form's message panel through this callback.
        DefineLista(form->cdsVIS, [form](const QString &texto) { form->pnMsg->setText(texto); });
    }
    using TDM_Cadastro::AlteraRegistro;
    using TDM_Cadastro::CancelaAlteracoes;
    using TDM_Cadastro::ExcluiRegistro;
    using TDM_Cadastro::GravacaoConfirmada;
};

// The two providers are built on the shared connection before the body wires them to their client
// datasets.
TFrmCadObras::TFrmCadObras(QWidget *parent)
    : TfrmCadastro(QStringLiteral("FrmCadObras"),
                   QStringLiteral("Cadastro de Obras Municipais ou Serviços de Engenharia - Arquivo \"OS.OSE - 901\""),
                   QStringLiteral("::/IDH_Topic2150.htm"), true, parent),
      dspObras(dm->Conexao), dspVIS(dm->Conexao)
{
    dspObras.SetUpdateTableName(QStringLiteral("PRALM_OBRA"));
    cdsObras.SetProvider(&dspObras);
    cdsObras.SetCommandText(kSqlObras);
    dsObras.SetDataSet(&cdsObras);
    // A new work gets code 0, which the save replaces with the next free code, and type "O". The
    // radio group is read-only, so that type stays.
    cdsObras.OnNewRecord = [](ClientDataSet &ds) {
        ds.FieldByName(QStringLiteral("CODIGO_OBR")).SetAsInteger(0);
        ds.FieldByName(QStringLiteral("TIPO_OBR")).SetAsString(QStringLiteral("O"));
    };
    // The list's provider is read-only: the list is never written, only reopened.
    dspVIS.SetReadOnly(true);
    cdsVIS.SetProvider(&dspVIS);
    cdsVIS.SetCommandText(kSqlLista + kOrdemLista);
    dsVIS.SetDataSet(&cdsVIS);
    // Gravacao is made only after both datasets have their providers and commands, because its
    // constructor registers cdsObras and cdsVIS with the pattern.
    gravacao_ = std::make_unique<Gravacao>(this);
    TDataSource *fonte = &dsObras;

    QWidget *pagina = AreaCadastro();
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Obras Municipais ou Serviços de Engenharia"), pagina);
    LayoutCadastro()->addWidget(titulo);
    // Two columns, the description across both, then the engineer's and the firm's pages:
    // the whole window fits a 768-pixel screen with its buttons.
    auto *colunas = new QHBoxLayout;
    LayoutCadastro()->addLayout(colunas);
    auto *esquerda = new QFormLayout;
    auto *direita = new QFormLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);

    DbEdCodigo = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCodigo"), fonte, QStringLiteral("CODIGO_OBR"));
    esquerda->addRow(QStringLiteral("Código:"), DbEdCodigo);
    DtInicio = CampoDataDB(pagina, QStringLiteral("DtInicio"), fonte, QStringLiteral("DATA_INI_OBR"));
    esquerda->addRow(QStringLiteral("Data Início Obra:"), DtInicio);
    RgTipo = CampoDB<TRzDBRadioGroup>(pagina, QStringLiteral("RgTipo"), fonte, QStringLiteral("TIPO_OBR"));
    RgTipo->setTitle(QStringLiteral(" Tipo: "));
    RgTipo->SetColumns(2);
    for (const ItemObra &i : ItensTipoObra())
        RgTipo->AddItemValue(QString::fromUtf8(i.texto), QString::fromUtf8(i.valor));
    // New works are always public works: the type is shown, never chosen here.
    RgTipo->SetReadOnly(true);
    direita->addRow(RgTipo);
    DtPrestacao = CampoDataDB(pagina, QStringLiteral("DtPrestacao"), fonte, QStringLiteral("DATA_PRESTACAO_OBR"));
    esquerda->addRow(QStringLiteral("Data p/ Prestação de Contas:"), DtPrestacao);
    DbEdRegistro = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdRegistro"), fonte, QStringLiteral("REGISTRO_OBR"));
    esquerda->addRow(QStringLiteral("Reg. Obra/Serv. no CREA:"), DbEdRegistro);

    auto *grupoOrgao = new QGroupBox(QStringLiteral("Unidade Orçamentária PRALM pertencente à Obra: "), pagina);
    auto *linhaOrgao = new QHBoxLayout(grupoOrgao);
    DbEdOrgao = CampoDB<TDBEdit>(grupoOrgao, QStringLiteral("DbEdOrgao"), fonte, QStringLiteral("ORGAO_OBR"));
    BtnOrgao = new QPushButton(QStringLiteral("..."), grupoOrgao);
    BtnOrgao->setObjectName(QStringLiteral("BtnOrgao"));
    BtnOrgao->setProperty("tag", 55);
    BtnOrgao->setFocusPolicy(Qt::NoFocus);
    BtnOrgao->setAutoDefault(false);
    LbNomeOrgao = new QLabel(grupoOrgao);
    LbNomeOrgao->setObjectName(QStringLiteral("LbNomeOrgao"));
    linhaOrgao->addWidget(DbEdOrgao);
    linhaOrgao->addWidget(BtnOrgao);
    linhaOrgao->addWidget(LbNomeOrgao, 1);
    direita->addRow(grupoOrgao);

    MmDescricao = CampoDB<TDBMemo>(pagina, QStringLiteral("MmDescricao"), fonte, QStringLiteral("DESCRICAO_OBR"));
    MmDescricao->setMaximumHeight(64);
    auto *descricao = new QFormLayout;
    descricao->addRow(QStringLiteral("Descrição da Obra:"), MmDescricao);
    CboTipoExecucao = CampoDB<TRzDBComboBox>(pagina, QStringLiteral("CboTipoExecucao"), fonte, QStringLiteral("TIPO_EXEC_OBR"));
    for (const ItemObra &i : ItensTipoExecucao())
        CboTipoExecucao->AddItemValue(QString::fromUtf8(i.texto), QString::fromUtf8(i.valor));
    esquerda->addRow(QStringLiteral("Tipo de Execução:"), CboTipoExecucao);
    DtTermino = CampoDataDB(pagina, QStringLiteral("DtTermino"), fonte, QStringLiteral("DATA_TERMINO_OBR"));
    direita->addRow(QStringLiteral("Previsão de Término:"), DtTermino);
    DbEdValor = CampoDB<TEvDBNumEdit>(pagina, QStringLiteral("DbEdValor"), fonte, QStringLiteral("VALOR_OBR"));
    DbEdValor->SetAutoHideCalculator(false);  // no button: the calculator opens with the "C" key
    direita->addRow(QStringLiteral("Valor da Obra/Serv.:"), DbEdValor);
    LayoutCadastro()->addLayout(descricao);

    PgDados = new QTabWidget(pagina);
    PgDados->setObjectName(QStringLiteral("PgDados"));
    auto *engenheiro = new QWidget;
    auto *empresa = new QWidget;
    PgDados->addTab(engenheiro, QStringLiteral("   Dados do Engenheiro   "));
    PgDados->addTab(empresa, QStringLiteral("   Dados da Empresa   "));
    LayoutCadastro()->addWidget(PgDados, 1);

    auto *fe = new QFormLayout(engenheiro);
    DbEdRegEngenheiro = CampoDB<TDBEdit>(engenheiro, QStringLiteral("DbEdRegEngenheiro"), fonte, QStringLiteral("REG_ENGENHEIRO_OBR"));
    fe->addRow(QStringLiteral("Reg. Engenheiro. no CREA:"), DbEdRegEngenheiro);
    DbEdNomeEngenheiro = CampoDB<TDBEdit>(engenheiro, QStringLiteral("DbEdNomeEngenheiro"), fonte, QStringLiteral("NOME_ENGENHEIRO_OBR"));
    fe->addRow(QStringLiteral("Nome do Engenheiro:"), DbEdNomeEngenheiro);
    DbEdCPFEngenheiro = CampoDB<TDBEdit>(engenheiro, QStringLiteral("DbEdCPFEngenheiro"), fonte, QStringLiteral("CPF_ENGENHEIRO_OBR"));
    DbEdCPFEngenheiro->SetSoDigitos(11);
    fe->addRow(QStringLiteral("CPF do Engenheiro:"), DbEdCPFEngenheiro);
    DtInicioEngenheiro = CampoDataDB(engenheiro, QStringLiteral("DtInicioEngenheiro"), fonte, QStringLiteral("DATA_INI_ENGENHEIRO_OBR"));
    fe->addRow(QStringLiteral("Data Início de Sua Responsábilidade na Empresa:"), DtInicioEngenheiro);

    auto *linhasEmpresa = new QHBoxLayout(empresa);
    auto *fm = new QFormLayout;
    auto *fm2 = new QFormLayout;
    linhasEmpresa->addLayout(fm, 1);
    linhasEmpresa->addLayout(fm2, 1);
    DbEdCNPJ = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdCNPJ"), fonte, QStringLiteral("CNPJ_EMP_ENGENHEIRO_OBR"));
    DbEdCNPJ->SetMaxLength(14);
    DbEdCNPJ->SetSoDigitos(14);
    fm->addRow(QStringLiteral("CNPJ da Empresa:"), DbEdCNPJ);
    DbEdNomeEmpresa = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdNomeEmpresa"), fonte, QStringLiteral("NOME_EMP_ENGENHEIRO_OBR"));
    fm->addRow(QStringLiteral("Nome da Empresa:"), DbEdNomeEmpresa);
    DbEdRegEmpresa = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdRegEmpresa"), fonte, QStringLiteral("REG_EMP_OBR"));
    fm->addRow(QStringLiteral("Reg. no CREA:"), DbEdRegEmpresa);
    DbEdFone = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdFone"), fonte, QStringLiteral("FONE_EMP_OBR"));
    fm->addRow(QStringLiteral("Telefone da Empresa:"), DbEdFone);
    DbEdEndereco = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdEndereco"), fonte, QStringLiteral("ENDERECO_EMP_OBR"));
    fm2->addRow(QStringLiteral("Endereço da Empresa:"), DbEdEndereco);
    DbEdCEP = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdCEP"), fonte, QStringLiteral("CEP_EMP_OBR"));
    fm2->addRow(QStringLiteral("CEP:"), DbEdCEP);
    DbEdCidade = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdCidade"), fonte, QStringLiteral("CIDADE_EMP_OBR"));
    fm2->addRow(QStringLiteral("Cidade:"), DbEdCidade);
    DbEdUF = CampoDB<TDBEdit>(empresa, QStringLiteral("DbEdUF"), fonte, QStringLiteral("UF_EMP_OBR"));
    fm2->addRow(QStringLiteral("UF:"), DbEdUF);

    // The tab order follows reading order across both columns and pages, not the order the widgets
    // were added to the layouts. Tab goes from DbEdRegistro on the left to DbEdOrgao on the right,
    // and the order ends at the OK button.
    QWidget *ordem[] = {DbEdCodigo, DtInicio, RgTipo, DtPrestacao, DbEdRegistro, DbEdOrgao, MmDescricao, CboTipoExecucao,
                        DtTermino, DbEdValor, DbEdRegEngenheiro, DbEdNomeEngenheiro, DbEdCPFEngenheiro, DtInicioEngenheiro,
                        DbEdCNPJ, DbEdNomeEmpresa, DbEdRegEmpresa, DbEdFone, DbEdEndereco, DbEdCEP, DbEdCidade, DbEdUF, BitOk};
    // Each widget is paired with the next: the 23 widgets give 22 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    SIPDBGrid1->SetDataSet(&cdsVIS);
    SIPDBGrid1->SetColunas({{QStringLiteral("CODIGO_OBR"), QStringLiteral(" COD.")},
                            {QStringLiteral("DATA_INI_OBR"), QStringLiteral(" INICIO")},
                            {QStringLiteral("DESCRICAO_OBR"), QStringLiteral(" DESCRIÇÃO")},
                            {.campo = QStringLiteral("VALOR_OBR"), .titulo = QStringLiteral(" VALOR"), .decimais = 2},
                            {QStringLiteral("NOME_ENGENHEIRO_OBR"), QStringLiteral(" ENGENHEIRO")}});

    // Inserting clears the previous work's organ name and rereads the whole table before
    // appending, so the new row joins freshly read data.
    Acoes.inserir = [this] {
        LbNomeOrgao->clear();
        abreObras();
        cdsObras.Append();
        PagMan->setCurrentIndex(0);
        DbEdCodigo->setFocus(Qt::OtherFocusReason);
    };
    Acoes.alterar = [this] { return gravacao_->AlteraRegistro(); };
    Acoes.aposAlterar = [this] { DbEdCodigo->setFocus(Qt::OtherFocusReason); };
    Acoes.excluir = [this] {
        // Deleting saves at once, without a question.
        if (gravacao_->ExcluiRegistro())
            emit BitOk->clicked(false);
    };
    Acoes.gravar = [this] { Gravar(); };
    // The pending check looks at cdsObras, the edited dataset, not at the list.
    Acoes.pendente = [this] { return AlteracaoPendente(cdsObras); };
    Acoes.cancelar = [this] { gravacao_->CancelaAlteracoes(); };
    Acoes.pesquisar = [this](const QString &texto, int opcao) { Pesquisar(texto, opcao); };
    Acoes.listaVazia = [this] { return !cdsVIS.Active() || cdsVIS.IsEmpty(); };
    Acoes.abreDaLista = [this] { abreDaLista(); };
    // A choice in the list opens the work only when nothing is pending. A pending insert or edit
    // keeps its record on screen.
    Acoes.escolheNaLista = [this] {
        if (!AlteracaoPendente(cdsObras))
            abreDaLista();
    };

    DbEdOrgao->OnExit = [this](QObject *) { DbEdOrgaoExit(); };
    connect(BtnOrgao, &QPushButton::clicked, this, &TFrmCadObras::BtnOrgaoClick);
    LigaTeclasFormulario(this);
    resize(980, 620);
}

TFrmCadObras::~TFrmCadObras()
{
    // The grid is detached before the datasets close. The saver is then freed while cdsObras and
    // cdsVIS, which it refers to, still exist, because members are destroyed only after this body.
    SIPDBGrid1->SetDataSet(nullptr);
    cdsObras.Close();
    cdsVIS.Close();
    gravacao_.reset();
}

// Only a show the program requests rereads the list, so a restore by the window system does not.
// The record page and the engineer page are then shown.
void TFrmCadObras::showEvent(QShowEvent *event)
{
    TfrmCadastro::showEvent(event);
    if (event->spontaneous())
        return;
    cdsVIS.Close();
    cdsVIS.Open();
    PagMan->setCurrentIndex(0);
    PgDados->setCurrentIndex(0);
}

// Closing drops both datasets' rows. The next show reopens the list, and cdsObras is reopened only
// by an insert or a choice from the list.
void TFrmCadObras::closeEvent(QCloseEvent *event)
{
    cdsObras.Close();
    cdsVIS.Close();
    TfrmCadastro::closeEvent(event);
}

// Close before Open forces a fresh read even when the dataset is already open, so callers see what
// a save changed.
void TFrmCadObras::abreObras()
{
    cdsObras.Close();
    cdsObras.Open();
}

// The code is read from the list before cdsObras is reopened. A code the reopened table lacks,
// such as a work deleted since the list was read, gives "Registro não encontrado!".
void TFrmCadObras::abreDaLista()
{
    const QVariant codigo = cdsVIS.FieldByName(QStringLiteral("CODIGO_OBR")).Value();
    LbNomeOrgao->clear();
    abreObras();
    if (!cdsObras.Locate(QStringLiteral("CODIGO_OBR"), codigo))
        MensagemOk(QStringLiteral("Registro não encontrado!"));
}

bool TFrmCadObras::Gravar()
{
    // The table is read whole: after the save it is read again, so that the record shown is
    // the one stored, with the code the save gave a work typed with code 0.
    if (!gravacao_->GravacaoConfirmada())
        return false;
    // With cdsObras closed there is no row to find again, but the save still counts as done.
    if (!cdsObras.Active())
        return true;
    // An empty table gives code 0. For example, after the last work is deleted and saved, Locate
    // looks for 0 and finds nothing.
    const int codigo = cdsObras.IsEmpty() ? 0 : cdsObras.FieldByName(QStringLiteral("CODIGO_OBR")).AsInteger();
    abreObras();
    cdsObras.Locate(QStringLiteral("CODIGO_OBR"), codigo);
    return true;
}

// The list is filtered on the code or the description, chosen by opcao, through the shared
// PesquisaLista, given the list's base command, its order and both columns.
void TFrmCadObras::Pesquisar(const QString &texto, int opcao)
{
    PesquisaLista(cdsVIS, kSqlLista, kOrdemLista, QStringLiteral("O.CODIGO_OBR"), QStringLiteral("O.DESCRICAO_OBR"), texto,
                  opcao);
}

// An empty field runs no query. Otherwise the text is matched as a LIKE pattern against the
// power's court code joined to the organ's. Only the first organ in PODER, ORGAO order is taken:
// typing "01%" takes the lowest-keyed organ whose code starts with "01".
void TFrmCadObras::DbEdOrgaoExit()
{
    const QString texto = DbEdOrgao->text();
    if (texto.isEmpty())
        return;
    // The module's shared qrAtualiza is closed before its SQL changes and closed again at the end,
    // so it is left closed.
    SqlQuery &q = dm->qrAtualiza;
    q.Close();
    q.SetSQL(kSqlOrgao);
    // Bound as typed: a % or _ in it is a wildcard of the pattern.
    q.Params().ParamByName(QStringLiteral("CODIGO")).setValue(texto);
    q.Open();
    // With no match, or no open work, nothing changes: the field keeps what was typed and the
    // label keeps its text.
    if (!q.IsEmpty() && cdsObras.Active()) {
        q.First();
        // Edit is called only from Browse, so an insert or edit in progress is kept as it is.
        if (cdsObras.State() == DataSetState::Browse)
            cdsObras.Edit();
        cdsObras.FieldByName(QStringLiteral("ORGAO_OBR")).SetValue(q.FieldByName(QStringLiteral("CODIGO_ORG")).Value());
        LbNomeOrgao->setText(q.FieldByName(QStringLiteral("NOME_ORG")).AsString());
    }
    q.Close();
}

// The budget-unit lookup fills the organ with the unit's PODERTCE followed by its CODTCE, for
// example "1" and "02" giving "102". Cancelling clears both the field and the name. With cdsObras
// closed, the choice is dropped.
void TFrmCadObras::BtnOrgaoClick()
{
    auto pesquisa = std::make_unique<TFrmPesquisaUnidadeOrcamentaria>(this);
    // The result is read while the dialog still exists, and the unique_ptr frees the dialog when
    // the method returns.
    const bool escolhido = pesquisa->exec() == mrOk;
    if (cdsObras.Active()) {
        if (cdsObras.State() == DataSetState::Browse)
            cdsObras.Edit();
        DataSetField &orgao = cdsObras.FieldByName(QStringLiteral("ORGAO_OBR"));
        if (escolhido) {
            ClientDataSet &u = pesquisa->cdsLocUnidade;
            LbNomeOrgao->setText(u.FieldByName(QStringLiteral("NOME")).AsString());
            orgao.SetAsString(u.FieldByName(QStringLiteral("PODERTCE")).AsString() + u.FieldByName(QStringLiteral("CODTCE")).AsString());
        } else {
            LbNomeOrgao->clear();
            orgao.Clear();
        }
    }
    DbEdOrgao->setFocus(Qt::OtherFocusReason);
}
