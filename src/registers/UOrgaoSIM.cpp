#include "UOrgaoSIM.h"

#include "ControlesDB.h"
#include "KelvroDBGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmOrgaoSIM::TfrmOrgaoSIM(QWidget *parent)
    : TfrmCadastro(QStringLiteral("frmOrgaoSIM"), QStringLiteral("Cadastro de Orgãos para o TCE - Arquivo \"OR.BAS - 103\""),
                   QStringLiteral("::/IDH_Topic1980.htm"), true, parent)
{
    _DM_OrgaoSIM = new TDM_OrgaoSIM(this);
    TDM_OrgaoSIM *m = _DM_OrgaoSIM;
    TDataSource *fonte = &m->dsEmpresa;
    // The entities come from the accounting system: only changed here. The list page holds
    // only the grid and the count.
    BitInserir->hide();
    BitExcluir->hide();
    edPesquisar->hide();
    rdOpcao->hide();
    BtnPesquisar->hide();

    QWidget *pagina = AreaCadastro();
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Orgão para Prestação de Contas SIM"), pagina);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    LayoutCadastro()->addWidget(titulo);
    auto *form = new QFormLayout;
    LayoutCadastro()->addLayout(form);

    DbEdCodMun = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCodMun"), fonte, QStringLiteral("CODMUNTCE"));
    form->addRow(QStringLiteral("Cod. Município:"), DbEdCodMun);
    CboTipoTce = CampoDB<TRzDBComboBox>(pagina, QStringLiteral("CboTipoTce"), fonte, QStringLiteral("TIPO_TCE"));
    for (const ItemTipoTce &i : ItensTipoTce())
        CboTipoTce->AddItemValue(QString::fromUtf8(i.texto), QString::number(i.valor));
    form->addRow(QStringLiteral("Tipo de Entidade:"), CboTipoTce);
    DbEdCgc = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCgc"), fonte, QStringLiteral("CGC"));
    form->addRow(QStringLiteral("CNPJ do Orgão:"), DbEdCgc);
    DbEdNome = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdNome"), fonte, QStringLiteral("NOME"));
    form->addRow(QStringLiteral("Nome do Orgão:"), DbEdNome);
    DbEdEndereco = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdEndereco"), fonte, QStringLiteral("ENDERECO"));
    form->addRow(QStringLiteral("Endereço do Orgão:"), DbEdEndereco);
    DbEdBairro = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdBairro"), fonte, QStringLiteral("BAIRRO"));
    form->addRow(QStringLiteral("Bairro do Orgão:"), DbEdBairro);
    DbEdCep = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdCep"), fonte, QStringLiteral("CEP"));
    form->addRow(QStringLiteral("CEP do Orgão:"), DbEdCep);
    DbEdFone = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdFone"), fonte, QStringLiteral("FONE"));
    form->addRow(QStringLiteral("Fone do Orgão:"), DbEdFone);
    DbEdFax = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdFax"), fonte, QStringLiteral("FAX"));
    form->addRow(QStringLiteral("Fax do Orgão:"), DbEdFax);
    DbEdEmail = CampoDB<TDBEdit>(pagina, QStringLiteral("DbEdEmail"), fonte, QStringLiteral("EMAIL_EMPRESA"));
    form->addRow(QStringLiteral("Email do Orgão:"), DbEdEmail);

    GrpPoder = new QGroupBox(QStringLiteral("Selecione o Poder Correspondente:"), pagina);
    auto *grupo = new QVBoxLayout(GrpPoder);
    CboPoder = CampoDB<TRzDBComboBox>(GrpPoder, QStringLiteral("CboPoder"), fonte, QStringLiteral("PODER"));
    for (ClientDataSet &p = m->cdsPODER; !p.Eof(); p.Next())
        CboPoder->AddItemValue(p.FieldByName(QStringLiteral("NOME")).AsString() + QStringLiteral(" - ")
                                   + p.FieldByName(QStringLiteral("PODER")).AsString(),
                               p.FieldByName(QStringLiteral("PODER")).AsString());
    m->cdsPODER.First();
    grupo->addWidget(CboPoder);
    LayoutCadastro()->addWidget(GrpPoder);
    LayoutCadastro()->addStretch();

    QWidget *ordem[] = {DbEdCodMun, CboTipoTce, DbEdCgc, DbEdNome, DbEdEndereco, DbEdBairro,
                        DbEdCep,    DbEdFone,   DbEdFax, DbEdEmail, CboPoder,   BitOk};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    // One dataset for the record page and the list: a grid of all its fields, titled as the
    // record page names them, each column as wide as what it holds (the list scrolls sideways).
    SIPDBGrid1->SetDataSet(&m->cdsEmpresa);
    SIPDBGrid1->SetColunas({{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                            {QStringLiteral("CODMUNTCE"), QStringLiteral("Cod. Município")},
                            {QStringLiteral("TIPO_TCE"), QStringLiteral("Tipo de Entidade")},
                            {QStringLiteral("CGC"), QStringLiteral("CNPJ")},
                            {QStringLiteral("NOME"), QStringLiteral("Nome")},
                            {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                            {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
                            {QStringLiteral("CEP"), QStringLiteral("CEP")},
                            {QStringLiteral("FONE"), QStringLiteral("Fone")},
                            {QStringLiteral("FAX"), QStringLiteral("Fax")},
                            {QStringLiteral("EMAIL_EMPRESA"), QStringLiteral("Email")},
                            {QStringLiteral("PODER"), QStringLiteral("Poder")}});
    SIPDBGrid1->AjustaAoConteudo(false);
    pnMsg->setText(TextoContagemRegistros(m->cdsEmpresa.RecordCount()));
    m->cdsEmpresa.AfterOpen = [this](ClientDataSet &ds) { pnMsg->setText(TextoContagemRegistros(ds.RecordCount())); };

    Acoes.alterar = [m] {
        if (!m->cdsEmpresa.Active() || m->cdsEmpresa.IsEmpty())
            return false;
        m->cdsEmpresa.Edit();
        return true;
    };
    Acoes.aposAlterar = [this] {
        PagMan->setCurrentIndex(0);
        DbEdBairro->setFocus(Qt::OtherFocusReason);
    };
    Acoes.gravar = [m] { m->_Confirmar(); };
    Acoes.pendente = [m] { return AlteracaoPendente(m->cdsEmpresa); };
    Acoes.cancelar = [m] { m->_Cancelar(); };
    Acoes.listaVazia = [m] { return !m->cdsEmpresa.Active() || m->cdsEmpresa.IsEmpty(); };
    Acoes.abreDaLista = [] {};  // the record page already stands on the list's row

    // Enter anywhere moves to the next control.
    LigaTeclasFormulario(this);
    // Wide enough for the caption and for the longest name (80 characters) whole.
    resize(1100, 600);
}

TfrmOrgaoSIM::~TfrmOrgaoSIM()
{
    _DM_OrgaoSIM->cdsEmpresa.AfterOpen = nullptr;
    delete _DM_OrgaoSIM;
    _DM_OrgaoSIM = nullptr;
}
