/*
 * Court-code screens: four descriptions, built once and picked by TelaCodigosTce, drive one
 * module, one grid and one dialog frame. Each screen's constructor makes its module with itself as
 * owner and then calls Liga, which binds the grid to the module's cdsCodigos. Cells of the
 * description's editable fields are typed in place, and the delegate paints the code cells by
 * whether the whole row's codes are filled. "&OK" first closes any open cell editor, then runs the
 * counted save. The bank-account screen adds an F2 lookup that writes the chosen organ and unit
 * into the current row.
 */
#include "CodigosTce.h"

#include "Abort.h"
#include "BaseDados.h"
#include "LocalizaUnidade.h"
#include "SIMPoder.h"
#include "SIMUOrcamentaria.h"
#include "SIMUnidade.h"
#include "UCCorrente.h"
#include "UFundo.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr TColor kCodigoPreenchido = 0xC0DCC0;  // green
constexpr TColor kCodigoVazio = 0x8080FF;       // red

DefinicaoCodigosTce UnidadesGestoras()
{
    // The managing units come with their power's and organ's court codes, taken from the two
    // joins. Only CODTCE and the law's number and date are typed. PODER, ORGAO, UNIDADE and NOME
    // are kept out of the writes to TABUNIDADE.
    DefinicaoCodigosTce d;
    d.nomeForm = QStringLiteral("FSIMUnidade");
    d.titulo = QStringLiteral("Relacionamento de Códigos para Unidades Gestoras - Arquivo \"UG.BAS - 108\"");
    d.cabecalho = QStringLiteral("  UNIDADES GESTORAS");
    d.dica = QStringLiteral("[Unidade Gestora - SIM] >  Preencha a Coluna \"UG PRALM\"");
    d.topicoAjuda = QStringLiteral("::/IDH_Topic2020.htm");
    d.tabela = QStringLiteral("TABUNIDADE");
    d.sql = QStringLiteral("SELECT DISTINCT\n"
                           "  U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODTCE, P.CODTCE AS PODERTCE, O.CODTCE AS ORGAOTCE, "
                           "U.LEI_NUMERO, U.DT_LEI\n"
                           "FROM TABUNIDADE U\n"
                           "INNER JOIN TABPODER P ON P.PODER = U.PODER\n"
                           "INNER JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO\n"
                           "ORDER BY U.PODER, U.ORGAO, U.UNIDADE");
    d.indice = QStringLiteral("PODER;ORGAO;UNIDADE");
    d.campoChave = QStringLiteral("UNIDADE");
    d.naoGravados = {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"), QStringLiteral("NOME")};
    d.editaveis = {QStringLiteral("CODTCE"), QStringLiteral("LEI_NUMERO"), QStringLiteral("DT_LEI")};
    d.colunas = {{QStringLiteral("ORGAO"), QStringLiteral("OR")},
                 {QStringLiteral("UNIDADE"), QStringLiteral("UO")},
                 {QStringLiteral("CODTCE"), QStringLiteral("UG PRALM"), 0, Qt::AlignLeft, true},
                 {QStringLiteral("NOME"), QString()},
                 {QStringLiteral("LEI_NUMERO"), QStringLiteral(" Nº LEI")},
                 {QStringLiteral("DT_LEI"), QStringLiteral(" DATA LEI")}};
    d.camposCodigo = {QStringLiteral("CODTCE")};
    d.textoErro = QStringLiteral("Ocorreram erros! Operação cancelada!");
    return d;
}

DefinicaoCodigosTce UnidadesOrcamentarias()
{
    // The court's budget unit is our organ. The grid's "OR" column therefore shows PODERTCE, the
    // court code of the organ's power, and not our own PODER number.
    DefinicaoCodigosTce d;
    d.nomeForm = QStringLiteral("FSIMUOrcamentaria");
    d.titulo = QStringLiteral("Relacionamento de Códigos para Unidades Orçamentárias - Arquivo \"UO.BAS - 104\"");
    d.cabecalho = QStringLiteral("  UNIDADES ORÇAMENTÁRIAS");
    d.dica = QStringLiteral("[Unidade Orçamentária - SIM] >  Preencha a Coluna \"UO PRALM\" ");
    d.topicoAjuda = QStringLiteral("::/IDH_Topic2010.htm");
    d.tabela = QStringLiteral("TABORGAO");
    d.sql = QStringLiteral("SELECT DISTINCT\n"
                           "   O.PODER, O.ORGAO, P.CODTCE AS PODERTCE, O.CODTCE, O.NOME\n"
                           "FROM TABORGAO O\n"
                           "INNER JOIN TABPODER P ON P.PODER = O.PODER\n"
                           "ORDER BY O.PODER, O.ORGAO");
    d.indice = QStringLiteral("PODER;ORGAO");
    d.campoChave = QStringLiteral("ORGAO");
    d.naoGravados = {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("NOME")};
    d.editaveis = {QStringLiteral("CODTCE")};
    d.colunas = {{QStringLiteral("PODERTCE"), QStringLiteral("OR")},
                 {QStringLiteral("ORGAO"), QStringLiteral("UO")},
                 {QStringLiteral("CODTCE"), QStringLiteral("UO  PRALM")},
                 {QStringLiteral("NOME"), QString()}};
    d.camposCodigo = {QStringLiteral("CODTCE")};
    d.textoErro = QStringLiteral("Ocorreram Erros! Operação Cancelada!");
    return d;
}

DefinicaoCodigosTce Poderes()
{
    // The court's organ is our power, so this screen types the power's CODTCE.
    DefinicaoCodigosTce d;
    d.nomeForm = QStringLiteral("FSIMPoder");
    d.titulo = QStringLiteral("Códigos para Orgãos - Arquivo \"OR.BAS - 103\"");
    d.cabecalho = QStringLiteral("  ORGÃOS");
    d.dica = QStringLiteral("[Unidade Orçamentária - SIM] >  Preencha a Coluna \"OR PRALM\"");
    d.topicoAjuda = QStringLiteral("::/IDH_Topic2010.htm");
    d.tabela = QStringLiteral("TABPODER");
    // Only the powers that have budget (not extra-budget) expense allocations.
    d.sql = QStringLiteral("SELECT DISTINCT\n"
                           "   P.PODER, P.CODTCE, P.NOME\n"
                           "FROM TABPODER P\n"
                           "INNER JOIN DESDIS D ON D.PODER = P.PODER\n"
                           "WHERE D.EXTRA = 'N'\n"
                           "ORDER BY 1, 3");
    d.indice = QStringLiteral("PODER");
    d.campoChave = QStringLiteral("PODER");
    d.naoGravados = {QStringLiteral("PODER"), QStringLiteral("NOME")};
    d.editaveis = {QStringLiteral("CODTCE")};
    d.colunas = {{QStringLiteral("PODER"), QStringLiteral("OR")},
                 {QStringLiteral("CODTCE"), QStringLiteral("OR  PRALM")},
                 {QStringLiteral("NOME"), QString()}};
    d.camposCodigo = {QStringLiteral("CODTCE")};
    d.textoErro = QStringLiteral("Ocorreram erros e a operação foi cancelada");
    return d;
}

DefinicaoCodigosTce ContasBancarias()
{
    // This is the one screen with three code fields. A row is painted green only when ORGAO_TCE,
    // UNIDADE_TCE and COD_RELACIONAMENTO_TCE are all filled. The hint's F2 refers to the lookup in
    // TFRMCCorrente.
    DefinicaoCodigosTce d;
    d.nomeForm = QStringLiteral("FRMCCorrente");
    d.titulo = QStringLiteral("(Kelvro - SIM)");
    d.cabecalho = QStringLiteral("  Relacionamento das Contas Bancárias com Unidades Orçamentárias para o S I M");
    d.dica = QStringLiteral("[Código do TCE] > Preencher com:\nCódigo da Unidade Orçamentária Correspondente\n"
                            "\"F2\" para Selecionar");
    d.topicoAjuda = QStringLiteral("::/IDH_Topic2050.htm");
    // The description sets no indice, so the client dataset keeps the query's ORDER BY C.CONTA
    // order.
    d.tabela = QStringLiteral("DESCON");
    // Ordered by the account, so that the rows always come in the same order.
    d.sql = QStringLiteral("SELECT C.ORGAO_TCE, C.UNIDADE_TCE, C.BANCO, C.AGENCIA, C.CONTA, C.DTLAN, C.SALDOINICIAL, "
                           "C.TIPO, C.BALCO, C.RECUR AS DESCRICAO, C.EMPRESA, E.NOME, C.COD_RELACIONAMENTO_TCE\n"
                           "FROM DESCON C\n"
                           "INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA\n"
                           "ORDER BY C.CONTA");
    d.campoChave = QStringLiteral("CONTA");
    // DESCRICAO is the query's alias for RECUR. It is listed here under that alias, so the write
    // to DESCON leaves it out.
    d.naoGravados = {QStringLiteral("BANCO"),   QStringLiteral("AGENCIA"),   QStringLiteral("CONTA"),
                     QStringLiteral("DTLAN"),   QStringLiteral("SALDOINICIAL"), QStringLiteral("TIPO"),
                     QStringLiteral("BALCO"),   QStringLiteral("DESCRICAO"), QStringLiteral("EMPRESA"),
                     QStringLiteral("NOME")};
    d.editaveis = {QStringLiteral("ORGAO_TCE"), QStringLiteral("UNIDADE_TCE"), QStringLiteral("COD_RELACIONAMENTO_TCE")};
    d.colunas = {{QStringLiteral("ORGAO_TCE"), QStringLiteral("OR")},
                 {QStringLiteral("UNIDADE_TCE"), QStringLiteral("UO")},
                 {QStringLiteral("COD_RELACIONAMENTO_TCE"), QStringLiteral("COD. TCE")},
                 {QStringLiteral("BANCO"), QString()},
                 {QStringLiteral("AGENCIA"), QString()},
                 {QStringLiteral("CONTA"), QString()},
                 {QStringLiteral("DTLAN"), QString()},
                 {.campo = QStringLiteral("SALDOINICIAL"), .titulo = QString(), .decimais = 2},
                 {QStringLiteral("BALCO"), QString()},
                 {QStringLiteral("DESCRICAO"), QString()},
                 {QStringLiteral("EMPRESA"), QStringLiteral("EMP")},
                 {QStringLiteral("NOME"), QStringLiteral("ENTIDADE")}};
    d.camposCodigo = {QStringLiteral("ORGAO_TCE"), QStringLiteral("UNIDADE_TCE"), QStringLiteral("COD_RELACIONAMENTO_TCE")};
    d.textoErro = QStringLiteral("Operação cancelada, ocorreram erros!");
    return d;
}

}  // namespace

const DefinicaoCodigosTce &DefinicaoCodigos(TelaCodigosTce tela)
{
    // The array is built on the first call and lives until the program ends. The modules and
    // frames keep def_ as a reference into it, so it must outlive them. Its order must match the
    // enumerators of TelaCodigosTce, since the enum's value is the index.
    static const DefinicaoCodigosTce definicoes[] = {UnidadesGestoras(), UnidadesOrcamentarias(), Poderes(),
                                                     ContasBancarias()};
    return definicoes[int(tela)];
}

// ---------------------------------------------------------------------------------------
// TDM_CodigosTce

TDM_CodigosTce::TDM_CodigosTce(QObject *dono, const DefinicaoCodigosTce &def)
    : TDM_Cadastro(dono), dspCodigos(dm->Conexao), def_(def)
{
    // The query joins other tables, but updates go only to the description's table, and the
    // naoGravados fields are never written.
    dspCodigos.SetUpdateTableName(def.tabela);
    dspCodigos.SetExcludedFields(def.naoGravados);
    cdsCodigos.SetProvider(&dspCodigos);
    cdsCodigos.SetCommandText(def.sql);
    // An empty indice leaves the order to the query's ORDER BY.
    if (!def.indice.isEmpty())
        cdsCodigos.SetIndexFieldNames(def.indice);
    dsCodigos.SetDataSet(&cdsCodigos);
    // campoChave is the field DefineEdicao is given to name a row whose change was refused.
    DefineEdicao(cdsCodigos, def.campoChave);
    // The counted save has no post handler of its own: a post that fails reaches the
    // application's exception handler once.
    cdsCodigos.OnPostError = nullptr;
    // The grids relate existing rows; they never make one.
    cdsCodigos.BeforeInsert = [](ClientDataSet &) { Abort(); };

    // The dataset is opened and on its first row before the frame's Liga shows it in the grid.
    cdsCodigos.Open();
    cdsCodigos.First();
}

TDM_CodigosTce::~TDM_CodigosTce()
{
    cdsCodigos.Close();
}

void TDM_CodigosTce::_Confirmar()
{
    // The counted save reports refused rows with this screen's own error text.
    GravacaoContada(def_.textoErro);
}

// ---------------------------------------------------------------------------------------
// The grid

TPinturaCodigos::TPinturaCodigos(const QStringList &camposCodigo, QObject *parent)
    : TPinturaListrada(kCoresCodigosTce, parent), camposCodigo_(camposCodigo)
{
}

QColor TPinturaCodigos::Fundo(const QModelIndex &index, bool marcada) const
{
    const auto *modelo = qobject_cast<const DataSetModel *>(index.model());
    // Cells of fields that are not code fields keep the stripe, or the selection colour when
    // marcada is set. The field-name match ignores case.
    if (!modelo || !camposCodigo_.contains(modelo->CampoDaColuna(index.column()), Qt::CaseInsensitive))
        return CorDaCelula(index.row(), marcada);
    bool preenchidos = true;
    // Every code field of the row must have a grid column and non-blank trimmed text. For example,
    // on the account screen, ORGAO_TCE "01", UNIDADE_TCE "02" and a blank COD_RELACIONAMENTO_TCE
    // make all three cells red. A code field with no column (ColunaDoCampo < 0) also makes every
    // code cell red.
    for (const QString &campo : camposCodigo_) {
        const int coluna = modelo->ColunaDoCampo(campo);
        preenchidos = preenchidos && coluna >= 0
                      && !modelo->index(index.row(), coluna).data(Qt::DisplayRole).toString().trimmed().isEmpty();
    }
    return CorDeTColor(preenchidos ? kCodigoPreenchido : kCodigoVazio);
}

void TPinturaCodigos::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    TPinturaListrada::initStyleOption(option, index);
    // A focused cell counts as marked even when it is not selected. Fundo ignores marcada on code
    // cells, so their colour stays under the selection.
    const bool marcada = option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    option->backgroundBrush = Fundo(index, marcada);
}

QWidget *TPinturaCodigos::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const auto *modelo = qobject_cast<const DataSetModel *>(index.model());
    ClientDataSet *ds = modelo ? modelo->DataSet() : nullptr;
    if (ds) {
        // Only string fields with a positive size limit the typed length. Number and date fields
        // take text of any length, and the dataset judges it on setData.
        if (DataSetField *f = ds->FindField(modelo->CampoDaColuna(index.column()));
            f && f->DataType() == DataSetFieldType::String && f->Size() > 0)
            editor->setMaxLength(f->Size());
    }
    return editor;
}

void TPinturaCodigos::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *linha = qobject_cast<QLineEdit *>(editor);
    // Only QLineEdit editors are written back; any other editor leaves the cell untouched.
    if (!linha)
        return;
    try {
        model->setData(index, linha->text(), Qt::EditRole);
    } catch (...) {
        // The exception goes to the application's handler and stops here, so the view's commit
        // goes on and the refused cell keeps its old value.
        TAplicacao::TrataExcecao(editor);
    }
}

TGradeCodigos::TGradeCodigos(QWidget *parent) : TGradePesquisa(parent)
{
    // AnyKeyPressed lets a typed character open the editor at once. Cells outside editaveis are
    // not opened, because the model only makes those fields editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

TGradeCodigos::~TGradeCodigos() = default;

void TGradeCodigos::TerminaEdicao()
{
    // Outside EditingState there is no editor to commit, and the call does nothing.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // commitData writes the text through setModelData before closeEditor discards the editor.
        // NoHint keeps the current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TGradeCodigos::Define(ClientDataSet *dataSet, const DefinicaoCodigosTce &def)
{
    // The delegate is owned by the grid, so it goes with it.
    pintura_ = new TPinturaCodigos(def.camposCodigo, this);
    setItemDelegate(pintura_);
    Modelo()->SetCamposEditaveis(def.editaveis);
    Liga(dataSet, def.colunas);
}

// ---------------------------------------------------------------------------------------
// The frame

TFCodigosTce::TFCodigosTce(const DefinicaoCodigosTce &def, QWidget *parent) : QDialog(parent), def_(def)
{
    setObjectName(def.nomeForm);
    setWindowTitle(def.titulo);

    LabTitulo = new QLabel(def.cabecalho, this);
    LabTitulo->setObjectName(QStringLiteral("LabTitulo"));
    QFont negrito = LabTitulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    LabTitulo->setFont(negrito);
    LabDica = new QLabel(def.dica, this);
    LabDica->setObjectName(QStringLiteral("LabDica"));

    DBGrid1 = new TGradeCodigos(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The tag is set as a dynamic property that other code can read.
    DBGrid1->setProperty("tag", 99);

    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    spHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    spHelp->setProperty("tag", 99);
    BitOk = new QPushButton(QStringLiteral("&OK"), this);
    BitOk->setObjectName(QStringLiteral("BitOk"));
    // With autoDefault off, neither button becomes the dialog's default, so Enter pressed while
    // typing in a cell does not press "&OK" or "&Voltar".
    BitOk->setAutoDefault(false);
    BitSair = new QPushButton(QStringLiteral("&Voltar"), this);
    BitSair->setObjectName(QStringLiteral("BitSair"));
    BitSair->setAutoDefault(false);

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(spHelp);
    baixo->addStretch();
    baixo->addWidget(BitOk);
    baixo->addWidget(BitSair);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(LabTitulo);
    coluna->addWidget(LabDica);
    coluna->addWidget(DBGrid1, 1);
    coluna->addLayout(baixo);
    resize(760, 480);

    connect(BitOk, &QPushButton::clicked, this, &TFCodigosTce::BitOkClick);
    // "&Voltar" only rejects the dialog and saves nothing.
    connect(BitSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(spHelp, &QToolButton::clicked, this, &TFCodigosTce::spHelpClick);
}

TFCodigosTce::~TFCodigosTce() = default;

void TFCodigosTce::Liga(TDM_CodigosTce *modulo)
{
    modulo_ = modulo;
    // Liga must come after the module exists, since the grid takes its dataset. Until it is
    // called, modulo_ stays null and "&OK" does nothing.
    DBGrid1->Define(&modulo->cdsCodigos, def_);
}

void TFCodigosTce::showEvent(QShowEvent *event)
{
    // Only a show asked for by the program widens the dialog; a spontaneous one from the window
    // system, such as a restore, keeps the user's size.
    if (!event->spontaneous())
        AlargaPelaGrade(*this, *DBGrid1);
    QDialog::showEvent(event);
}

void TFCodigosTce::BitOkClick()
{
    // A cell being typed is taken into the row before the save.
    DBGrid1->TerminaEdicao();
    // If Liga was never called, modulo_ is null and there is nothing to save.
    if (modulo_)
        modulo_->_Confirmar();
}

void TFCodigosTce::spHelpClick()
{
    AbreAjuda(def_.topicoAjuda);
}

// ---------------------------------------------------------------------------------------
// The four modules

TDM_SIMUnidade::TDM_SIMUnidade(QObject *dono) : TDM_CodigosTce(dono, DefinicaoCodigos(TelaCodigosTce::UnidadeGestora))
{
    // A code the user erased is stored as null, not as blanks; decided when the row is
    // posted, whatever the grid happens to paint.
    cdsUNIDADE.BeforePost = [](ClientDataSet &ds) {
        // The row is posted with a null CODTCE only when the code is non-null, blank after
        // trimming and changed. For example, a stored "12" erased to "" is posted as null, while a
        // stored blank value that was not touched stays as it is.
        DataSetField &codigo = ds.FieldByName(QStringLiteral("CODTCE"));
        if (!codigo.IsNull() && codigo.AsString().trimmed().isEmpty() && codigo.Value() != codigo.OldValue())
            codigo.Clear();
    };
}

TDM_SIMUnidade::~TDM_SIMUnidade() = default;

TDM_SIMUOrcamentaria::TDM_SIMUOrcamentaria(QObject *dono)
    : TDM_CodigosTce(dono, DefinicaoCodigos(TelaCodigosTce::UnidadeOrcamentaria))
{
}

TDM_SIMUOrcamentaria::~TDM_SIMUOrcamentaria() = default;

TDM_SIMPoder::TDM_SIMPoder(QObject *dono) : TDM_CodigosTce(dono, DefinicaoCodigos(TelaCodigosTce::Poder)) {}

TDM_SIMPoder::~TDM_SIMPoder() = default;

TDM_CCorrente::TDM_CCorrente(QObject *dono) : TDM_CodigosTce(dono, DefinicaoCodigos(TelaCodigosTce::ContaBancaria)) {}

TDM_CCorrente::~TDM_CCorrente() = default;

void TDM_CCorrente::_DefineUnidade(const QVariant &orgao, const QVariant &unidade)
{
    // A closed or empty dataset has no row to take the codes, so the call does nothing.
    if (!cdsCONTA.Active() || cdsCONTA.IsEmpty())
        return;
    // A row already in Edit keeps its state. Only a browsed row is put into Edit, so the two
    // values can be assigned.
    if (cdsCONTA.State() == DataSetState::Browse)
        cdsCONTA.Edit();
    cdsCONTA.FieldByName(QStringLiteral("ORGAO_TCE")).SetValue(orgao);
    cdsCONTA.FieldByName(QStringLiteral("UNIDADE_TCE")).SetValue(unidade);
    // The row is posted at once, so the grid shows the new codes and paints them by the filled
    // test.
    cdsCONTA.Post();
}

// ---------------------------------------------------------------------------------------
// The four screens

TFSIMUnidade::TFSIMUnidade(QWidget *parent) : TFCodigosTce(DefinicaoCodigos(TelaCodigosTce::UnidadeGestora), parent)
{
    _DM_SIMUnidade = new TDM_SIMUnidade(this);
    Liga(_DM_SIMUnidade);
}

TFSIMUnidade::~TFSIMUnidade()
{
    delete _DM_SIMUnidade;
}

TFSIMUOrcamentaria::TFSIMUOrcamentaria(QWidget *parent)
    : TFCodigosTce(DefinicaoCodigos(TelaCodigosTce::UnidadeOrcamentaria), parent)
{
    _DM_SIMUOrcamentaria = new TDM_SIMUOrcamentaria(this);
    Liga(_DM_SIMUOrcamentaria);
}

TFSIMUOrcamentaria::~TFSIMUOrcamentaria()
{
    delete _DM_SIMUOrcamentaria;
}

TFSIMPoder::TFSIMPoder(QWidget *parent) : TFCodigosTce(DefinicaoCodigos(TelaCodigosTce::Poder), parent)
{
    _DM_SIMPoder = new TDM_SIMPoder(this);
    Liga(_DM_SIMPoder);
}

TFSIMPoder::~TFSIMPoder()
{
    delete _DM_SIMPoder;
}

TFRMCCorrente::TFRMCCorrente(QWidget *parent) : TFCodigosTce(DefinicaoCodigos(TelaCodigosTce::ContaBancaria), parent)
{
    _DM_CCorrente = new TDM_CCorrente(this);
    Liga(_DM_CCorrente);
    // The filter sees the grid's key presses before the grid does, so F2 can be taken before the
    // grid acts on it.
    DBGrid1->installEventFilter(this);
}

TFRMCCorrente::~TFRMCCorrente()
{
    // The filter is removed before the module its F2 lookup writes to is deleted.
    DBGrid1->removeEventFilter(this);
    delete _DM_CCorrente;
}

bool TFRMCCorrente::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid go to DBGrid1KeyDown; its result says whether the key was used
    // up. Everything else goes to the base filter.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress)
        return DBGrid1KeyDown(static_cast<QKeyEvent *>(event)->key());
    return TFCodigosTce::eventFilter(watched, event);
}

bool TFRMCCorrente::DBGrid1KeyDown(int tecla)
{
    // Keys other than F2 return false and reach the grid as usual.
    if (tecla != Qt::Key_F2)
        return false;
    // The lookup dialog is destroyed when this call returns, so the chosen row's values are read
    // before that.
    auto pesquisa = std::make_unique<TFrmPesquisaUnidade>(this);
    // Only mrOk copies the chosen ORGAO and UNIDADE into the current account; any other result
    // leaves the row as it was.
    if (MostraFormComFundo(pesquisa.get()) == mrOk) {
        ClientDataSet &escolhida = pesquisa->cdsLocUnidade;
        _DM_CCorrente->_DefineUnidade(escolhida.FieldByName(QStringLiteral("ORGAO")).Value(),
                                      escolhida.FieldByName(QStringLiteral("UNIDADE")).Value());
    }
    // F2 is used up even when the lookup is cancelled, so the grid never receives it, including as
    // the platform edit key that EditKeyPressed responds to.
    return true;
}
