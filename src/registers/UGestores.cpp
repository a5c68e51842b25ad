/*
 * Builds the managers register screen on the register base form TfrmCadastro, with its own data
 * module TDM_Gestores created in the constructor and deleted in the destructor. The record page's
 * edits and lists are bound to the module's dsGestor source, while the grid shows the separate
 * list table cdsLista. The base form's actions (insert, alter, delete, save, cancel, search, open
 * from the list) are filled in as lambdas that forward to the module. The combo lists take their
 * items from four fixed tables of code and text defined at the top.
 */
#include "UGestores.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "KelvroDBGrid.h"
#include "LocalizaUnidade.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

// A function-local static, built once on the first call; every call returns the same vector, and
// the reference stays valid for the program's life.
const std::vector<ItemCodigo> &ItensIngresso()
{
    static const std::vector<ItemCodigo> itens{
        {"C", "Nomeação de Cargo Efetivo"},
        {"M", "Admissão em Emprego Público"},
        {"N", "Nomeação de Cargo Comissionado"},
        {"T", "Contratação por Tempo Determinado"},
        {"R", "Regime Especial"},
        {"D", "Contratação por Temporária (autônomos)"},
        {"G", "Estágio ou Bolsa"},
        {"E", "Eleição"},
        {"P", "Beneficiário de pensão"},
        {"V", "Convênio"},
        {"S", "Cargo Político Administrativo"},
    };
    return itens;
}

const std::vector<ItemCodigo> &ItensVinculo()
{
    // The last pair, an empty code with empty text, gives the list a blank choice besides the
    // fourteen bonds.
    static const std::vector<ItemCodigo> itens{
        {"J", "Cargo Efetivo"},
        {"M", "Emprego Público"},
        {"E", "Cargo Comissionado"},
        {"L", "Cargo Eletivo"},
        {"F", "Estagiário ou Bolsista"},
        {"H", "Prestador de Serviço (contratos)"},
        {"I", "Regime Especial"},
        {"P", "Pensionista"},
        {"V", "Conveniado"},
        {"S", "Político Administrativo"},
        {"A", "Cargo Efetivo – Ativ. Adicional"},
        {"B", "Emprego Público – Ativ. Adicional"},
        {"C", "Prestação de Serviço (contratos) – Ativ. Adicional"},
        {"D", "Regime Especial – Ativ. Adicional"},
        {"", ""},
    };
    return itens;
}

const std::vector<ItemCodigo> &ItensCargo()
{
    // Codes are two digits kept as text, and each shown text repeats its code in front, e.g. "03"
    // is shown as "03 - Secretário".
    static const std::vector<ItemCodigo> itens{
        {"00", "00 - Prefeito"},
        {"01", "01 - Vice-Prefeito"},
        {"02", "02 - Presidente da Câmara"},
        {"03", "03 - Secretário"},
        {"04", "04 - Coordenador ou Gerente de Fundo"},
        {"05", "05 - Superintendente de Órgão"},
        {"06", "06 - Presidente de Órgão"},
        {"10", "10 - Procurador Municipal"},
        {"11", "11 - Diretor Geral de Órgão"},
        {"20", "20 - Subsecretário"},
        {"30", "30 - Coordenador"},
        {"31", "31 - Diretor"},
        {"32", "32 - Diretor de Departamento"},
        {"33", "33 - Diretor de Divisão"},
        {"40", "40 - Gerente de Célula"},
        {"41", "41 - Diretor de Núcleo"},
        {"42", "42 - Diretor de Centro"},
        {"50", "50 - Diretor de Função"},
        {"51", "51 - Diretor de Programa"},
        {"52", "52 - Diretor de Sub-programa"},
        {"53", "53 - Gerente de Projeto"},
        {"54", "54 - Coordenador de Atividade"},
        {"55", "55 - Diretor de Subfunção"},
        {"56", "56 - Agente Público"},
        {"57", "57 - Pensionista"},
        {"58", "58 - Vereador"},
        {"90", "90 - Outros Cargos"},
    };
    return itens;
}

const std::vector<ItemCodigo> &ItensTipoGestor()
{
    static const std::vector<ItemCodigo> itens{
        {"1", "ORDENADOR DE DESPESA"},
        {"2", "RESPONSÁVEL PATRIMONIO"},
        {"3", "RESPONSÁVEL LICITAÇÃO"},
    };
    return itens;
}

namespace {

// Builds a data-bound list: each item is added with its shown text and its stored code, then the
// list is tied to the given field of the source.
TRzDBComboBox *Lista(QWidget *pai, const QString &nome, TDataSource *fonte, const QString &campo,
                     const std::vector<ItemCodigo> &itens)
{
    auto *c = new TRzDBComboBox(pai);
    c->setObjectName(nome);
    for (const ItemCodigo &i : itens)
        c->AddItemValue(QString::fromUtf8(i.texto), QString::fromUtf8(i.valor));
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    return c;
}

}  // namespace

// The base form receives the object name, window title and help topic; the record page, button
// panel, grid, OK button and message panel used below are all the base form's, since this class
// declares none of them.
TfrmGestores::TfrmGestores(QWidget *parent)
    : TfrmCadastro(QStringLiteral("frmGestores"),
                   QStringLiteral("Cadastro de Gestores / Ordenadores - Arquivo \"GE.BAS  - 101\""),
                   QStringLiteral("::/IDH_Topic1990.htm"), true, parent)
{
    // Created before any field, since every data-bound edit and list below is bound to its
    // dsGestor source.
    _DM_Gestores = new TDM_Gestores(this);
    TDataSource *fonte = &_DM_Gestores->dsGestor;

    BtnImportar = new QPushButton(QStringLiteral("Importar de Arquivo"), PainelBotoes());
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnImportar->setAutoDefault(false);
    PainelBotoes()->layout()->addWidget(BtnImportar);

    QWidget *pagina = AreaCadastro();
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Gestores para o S I M"), pagina);
    LayoutCadastro()->addWidget(titulo);
    auto *form = new QFormLayout;
    LayoutCadastro()->addLayout(form);

    DbEdCodigo = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCodigo"), fonte, QStringLiteral("CODIGO"));
    // Click focus only: the code can still be typed into, but Tab passes over it, and it is also
    // left out of the tab order set below.
    DbEdCodigo->setFocusPolicy(Qt::ClickFocus);
    form->addRow(QStringLiteral("Código"), DbEdCodigo);

    EdUnidGestora = CampoDB<TDBEdit>(pagina, QStringLiteral("EdUnidGestora"), fonte, QStringLiteral("CODLO"));
    DbEdUnidade = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdUnidade"), fonte, QStringLiteral("UNIDADE"));
    DbEdUnidade->setProperty("tag", 66);
    // The unit's name is only shown: it takes no focus by click or by Tab.
    DbEdUnidade->setFocusPolicy(Qt::NoFocus);
    BtnUnidade = new QPushButton(QStringLiteral("..."), pagina);
    BtnUnidade->setObjectName(QStringLiteral("BtnUnidade"));
    BtnUnidade->setProperty("tag", 55);
    BtnUnidade->setFocusPolicy(Qt::NoFocus);
    BtnUnidade->setAutoDefault(false);
    // The unit's code is short (8 characters) and the button a button: the name takes the rest.
    EdUnidGestora->setMaximumWidth(EdUnidGestora->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    // Same measure as the code edit above (twelve widths of '0' plus 12, so 96 pixels where a '0'
    // is 7 wide): the button is capped at its text's width plus 24, e.g. 36 pixels for a 12-pixel
    // "...".
    BtnUnidade->setMaximumWidth(BtnUnidade->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto *linhaUnidade = new QHBoxLayout;
    linhaUnidade->addWidget(EdUnidGestora);
    linhaUnidade->addWidget(BtnUnidade);
    linhaUnidade->addWidget(DbEdUnidade, 1);
    form->addRow(QStringLiteral("Unidade Gestora"), linhaUnidade);

    DbEdCPF = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCPF"), fonte, QStringLiteral("CPF"));
    DbEdCPF->SetMaxLength(11);
    DbEdCPF->SetSoDigitos(11);
    form->addRow(QStringLiteral("CPF"), DbEdCPF);
    DbEdNome = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdNome"), fonte, QStringLiteral("NOME"));
    form->addRow(QStringLiteral("Nome"), DbEdNome);
    CboIngresso = Lista(pagina, QStringLiteral("CboIngresso"), fonte, QStringLiteral("INGRESSO"), ItensIngresso());
    form->addRow(QStringLiteral("Forma de Ingresso"), CboIngresso);
    CboVinculo = Lista(pagina, QStringLiteral("CboVinculo"), fonte, QStringLiteral("VINCULO"), ItensVinculo());
    form->addRow(QStringLiteral("Tipo de Vínculo"), CboVinculo);
    DbEdNomeacao = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdNomeacao"), fonte, QStringLiteral("NOMEACAO"));
    form->addRow(QStringLiteral("Número da Nomeação"), DbEdNomeacao);
    DbEdNumExp = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdNumExp"), fonte, QStringLiteral("NUMEXP"));
    form->addRow(QStringLiteral("Número do Expediente"), DbEdNumExp);
    DtInicio = CampoDataDB(pagina, QStringLiteral("DtInicio"), fonte, QStringLiteral("DT_INICIO"));
    form->addRow(QStringLiteral("Início"), DtInicio);
    DtFim = CampoDataDB(pagina, QStringLiteral("DtFim"), fonte, QStringLiteral("DT_FIM"));
    form->addRow(QStringLiteral("Fim"), DtFim);
    CboCargo = Lista(pagina, QStringLiteral("CboCargo"), fonte, QStringLiteral("CARGO"), ItensCargo());
    form->addRow(QStringLiteral("Cargo"), CboCargo);
    CboTipo = Lista(pagina, QStringLiteral("CboTipo"), fonte, QStringLiteral("TIPO"), ItensTipoGestor());
    form->addRow(QStringLiteral("Tipo"), CboTipo);

    auto *nota = new QLabel(QStringLiteral("Será Necessário Cadastrar um Responsável para Cada Cargo:\n"
                                           "   ° ORDENADOR DE DESPESA\n   ° RESPONSÁVEL PATRIMONIO\n"
                                           "   ° RESPONSÁVEL LICITAÇÃO"),
                            pagina);
    LayoutCadastro()->addWidget(nota);
    LayoutCadastro()->addStretch();

    // Tab order of the record page, then the OK button.
    QWidget *ordem[] = {EdUnidGestora, DbEdCPF, DbEdNome, CboIngresso, CboVinculo, DbEdNomeacao,
                        DbEdNumExp, DtInicio, DtFim, CboCargo, CboTipo, BitOk};
    // Each neighbouring pair is linked, so twelve widgets give eleven setTabOrder calls and the
    // chain ends on the base form's OK button; DbEdCodigo, the unit's name and its button stay out
    // of it.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // Enter, Down and Up move between the fields; seven of them move when the key is released.
    for (QWidget *w : {static_cast<QWidget *>(DbEdCodigo), static_cast<QWidget *>(EdUnidGestora),
                       static_cast<QWidget *>(DbEdCPF), static_cast<QWidget *>(DbEdNome),
                       static_cast<QWidget *>(CboTipo)})
        LigaTeclasCampo(w);
    // The second group passes true, the released-key variant: the three code lists, the two number
    // fields and the two dates.
    for (QWidget *w : {static_cast<QWidget *>(CboIngresso), static_cast<QWidget *>(CboVinculo),
                       static_cast<QWidget *>(CboCargo), static_cast<QWidget *>(DbEdNomeacao),
                       static_cast<QWidget *>(DbEdNumExp), static_cast<QWidget *>(DtInicio),
                       static_cast<QWidget *>(DtFim)})
        LigaTeclasCampo(w, true);

    // The grid lists cdsLista, a table apart from cdsGestor, the record being edited; its six
    // columns are given by field name and title.
    SIPDBGrid1->SetDataSet(&_DM_Gestores->cdsLista);
    SIPDBGrid1->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                            {QStringLiteral("NOME"), QStringLiteral("Nome")},
                            {QStringLiteral("DT_INICIO"), QStringLiteral("Início")},
                            {QStringLiteral("DT_FIM"), QStringLiteral("Fim")},
                            {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                            {QStringLiteral("CODLO"), QStringLiteral("Unid. Gestora")}});

    // The module reaches these three widgets through Tela, so they are handed over only once all
    // of them exist.
    _DM_Gestores->Tela.EdUnidGestora = EdUnidGestora;
    _DM_Gestores->Tela.BitOk = BitOk;
    _DM_Gestores->Tela.pnMsg = pnMsg;
    // The list opened with the module, before the panel was known to it.
    pnMsg->setText(TextoContagemRegistros(_DM_Gestores->cdsLista.RecordCount()));

    // Each action forwards to the module through the captured pointer m; pendente reports whether
    // cdsGestor holds an unsaved change, and pesquisar passes the filter text and option on
    // unchanged.
    TDM_Gestores *m = _DM_Gestores;
    Acoes.inserir = [m] { m->_Inserir(); };
    Acoes.alterar = [m] { return m->_Alterar(); };
    Acoes.excluir = [m] { m->_Excluir(); };
    Acoes.gravar = [m] { m->_Gravar(); };
    Acoes.pendente = [m] { return AlteracaoPendente(m->cdsGestor); };
    Acoes.cancelar = [m] { m->_Cancelar(); };
    Acoes.pesquisar = [m](const QString &filtro, int opcao) { m->_Pesquisar(filtro, opcao); };
    Acoes.listaVazia = [m] { return m->cdsLista.IsEmpty(); };
    // Opens on the record page the manager whose CODIGO is on the list's current row.
    Acoes.abreDaLista = [m] { m->_AbreGestor(m->cdsLista.FieldByName(QStringLiteral("CODIGO")).Value()); };
    // A choice in the list does nothing while the open record has an unsaved change, so the edit
    // in progress is not replaced by the list's row.
    Acoes.escolheNaLista = [this, m] {
        if (!AlteracaoPendente(m->cdsGestor))
            Acoes.abreDaLista();
    };

    EdUnidGestora->OnExit = [this](QObject *) { EdUnidGestoraExit(); };
    connect(BtnUnidade, &QPushButton::clicked, this, &TfrmGestores::BtnUnidadeClick);
    connect(BtnImportar, &QPushButton::clicked, this, &TfrmGestores::BtnImportarClick);
    // Wide enough for a unit's name (60 characters) beside its code.
    resize(820, 600);
}

TfrmGestores::~TfrmGestores()
{
    delete _DM_Gestores;
    _DM_Gestores = nullptr;
}

void TfrmGestores::EdUnidGestoraExit()
{
    // Blanks around the code are dropped, and an empty code is accepted without any check.
    const QString codigo = EdUnidGestora->text().trimmed();
    if (codigo.isEmpty())
        return;
    // A code the module rejects is cleared from the edit; a valid one stays as typed.
    if (!_DM_Gestores->_ValidaUnidGestora(codigo))
        EdUnidGestora->clear();
}

void TfrmGestores::BtnUnidadeClick()
{
    // Owned by unique_ptr, so the lookup is deleted on every way out of the method.
    auto pesquisa = std::make_unique<TFrmPesquisaUnidade>(this);
    // The chosen row's CODLO and NOME are read while the lookup, and so its table cdsLocUnidade,
    // still exists; any result other than mrOk sends two null values.
    if (pesquisa->exec() == mrOk) {
        ClientDataSet &escolhida = pesquisa->cdsLocUnidade;
        _DM_Gestores->_DefineUnidade(escolhida.FieldByName(QStringLiteral("CODLO")).Value(),
                                     escolhida.FieldByName(QStringLiteral("NOME")).Value());
    } else {
        _DM_Gestores->_DefineUnidade(QVariant(), QVariant());
    }
    EdUnidGestora->setFocus(Qt::OtherFocusReason);
}

void TfrmGestores::BtnImportarClick()
{
    // Starts in the documents folder and shows only files matching GE*.BAS; an empty name means
    // the dialog was cancelled, and nothing is imported.
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), PastaDocumentos(),
                                                         QStringLiteral("Arquivo BAS (Gestores) (GE*.BAS)"));
    if (!arquivo.isEmpty())
        _DM_Gestores->_Importar(arquivo);
}
