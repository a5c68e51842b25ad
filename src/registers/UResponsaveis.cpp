/*
 * Builds the register screen for those responsible for generating and sending the files. It works
 * on one record from the data module, which is edited but never inserted or deleted. Local helpers
 * create bound edits and form groups. The constructor lays out three groups: the manager, the
 * accountant and firm, and the IT adviser and firm. It then aligns their labels, sets the tab and
 * key order, and binds the list grid. It also hands the module the controls it reports to and
 * fills the base screen's Acoes with lambdas that call the module. The destructor deletes the
 * module itself.
 */
#include "UResponsaveis.h"

#include "ControlesDB.h"
#include "KelvroDBGrid.h"
#include "UGestores.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace {

// Creates a bound edit. A positive tamanho sets its maximum length, while 0 or less leaves the
// default.
TDBEdit *Campo(QWidget *pai, const QString &nome, TDataSource *fonte, const QString &campo, int tamanho = 0)
{
    auto *e = CampoDB<TDBEdit>(pai, nome, fonte, campo);
    if (tamanho > 0)
        e->SetMaxLength(tamanho);
    return e;
}

// Returns the new form through the reference so the caller can add rows to it; the form becomes
// the group's layout.
QGroupBox *Grupo(QWidget *pai, const QString &titulo, QFormLayout *&form)
{
    auto *g = new QGroupBox(titulo, pai);
    form = new QFormLayout(g);
    return g;
}

// The labels of every group as wide as the widest of them, so that the edits of the groups
// start in one column.
void AlinhaRotulos(const std::vector<QFormLayout *> &forms)
{
    // Collects the label widgets of all forms and their widest size hint in one pass.
    std::vector<QWidget *> rotulos;
    int largura = 0;
    for (QFormLayout *form : forms) {
        for (int linha = 0; linha < form->rowCount(); ++linha) {
            // Rows without a label widget are skipped.
            if (QLayoutItem *item = form->itemAt(linha, QFormLayout::LabelRole); item && item->widget()) {
                rotulos.push_back(item->widget());
                // For example, labels hinting 90 and 130 pixels wide give all labels a minimum
                // width of 130.
                largura = std::max(largura, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *rotulo : rotulos)
        rotulo->setMinimumWidth(largura);
}

}  // namespace

TfrmResponsaveis::TfrmResponsaveis(QWidget *parent)
    : TfrmCadastro(QStringLiteral("frmResponsaveis"),
                   QStringLiteral("Cadastro de Responsáveis pela Geração e Envio - Arquivo \"RC.CTR - 999\""),
                   QStringLiteral("::/IDH_Topic2000.htm"), true, parent)
{
    _DM_Responsaveis = new TDM_Responsaveis(this);
    TDataSource *fonte = &_DM_Responsaveis->dsResp;
    // One row, made by the module: it is only changed.
    BitInserir->hide();
    BitExcluir->hide();
    BitSair->setText(QStringLiteral("Sai&r"));

    QWidget *pagina = AreaCadastro();
    auto *titulo = new QLabel(QStringLiteral("  Cadastro de Responsáveis pela Geração do Arquivo para o S I M"), pagina);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    LayoutCadastro()->addWidget(titulo);

    QFormLayout *form = nullptr;
    GrpGestor = Grupo(pagina, QStringLiteral(" Dados do Gestor Responsável pela Geração dos Arquivos "), form);
    DbEdit9 = Campo(GrpGestor, QStringLiteral("DbEdit9"), fonte, QStringLiteral("GESTOR_CPF"), 11);
    // A CPF has 11 digits, so the edit takes digits only, at most 11.
    DbEdit9->SetSoDigitos(11);
    form->addRow(QStringLiteral("CPF do Gestor:"), DbEdit9);
    DbEdGestorNome = Campo(GrpGestor, QStringLiteral("DbEdGestorNome"), fonte, QStringLiteral("GESTOR_NOME"));
    form->addRow(QStringLiteral("Nome do Gestor:"), DbEdGestorNome);
    CboGestorCargo = CampoDB<TRzDBComboBox>(GrpGestor, QStringLiteral("CboGestorCargo"), fonte, QStringLiteral("GESTOR_CARGO"));
    // Each cargo item's text and value are UTF-8 bytes, converted for the combo.
    for (const ItemCodigo &i : ItensCargo())
        CboGestorCargo->AddItemValue(QString::fromUtf8(i.texto), QString::fromUtf8(i.valor));
    form->addRow(QStringLiteral("Tipo de Cargo:"), CboGestorCargo);
    LayoutCadastro()->addWidget(GrpGestor);
    // Grupo reassigns form, so each group's form is pushed after its rows are added.
    std::vector<QFormLayout *> formularios{form};

    GrpContador = Grupo(pagina, QStringLiteral(" Dados dos Responsáveis pelos Registros Contábeis Remetidos "), form);
    DbEdContCpf = Campo(GrpContador, QStringLiteral("DbEdContCpf"), fonte, QStringLiteral("CONT_CPF"), 11);
    DbEdContCpf->SetSoDigitos(11);
    form->addRow(QStringLiteral("CPF do Responsável:"), DbEdContCpf);
    // The CRC edit is limited to 11 characters, but unlike the CPF and CNPJ edits it is not
    // restricted to digits.
    DbEdContCrc = Campo(GrpContador, QStringLiteral("DbEdContCrc"), fonte, QStringLiteral("CONT_CRC"), 11);
    form->addRow(QStringLiteral("CRC do Responsável:"), DbEdContCrc);
    DbEdContNome = Campo(GrpContador, QStringLiteral("DbEdContNome"), fonte, QStringLiteral("CONT_NOME"));
    form->addRow(QStringLiteral("Nome do Responsável:"), DbEdContNome);
    DbEdEmpCnpj = Campo(GrpContador, QStringLiteral("DbEdEmpCnpj"), fonte, QStringLiteral("EMP_CNPJ"), 14);
    // A CNPJ has 14 digits.
    DbEdEmpCnpj->SetSoDigitos(14);
    form->addRow(QStringLiteral("CNPJ da Empresa:"), DbEdEmpCnpj);
    DbEdEmpNome = Campo(GrpContador, QStringLiteral("DbEdEmpNome"), fonte, QStringLiteral("EMP_NOME"));
    form->addRow(QStringLiteral("Nome da Empresa:"), DbEdEmpNome);
    LayoutCadastro()->addWidget(GrpContador);
    formularios.push_back(form);

    GrpInformatica = Grupo(pagina, QStringLiteral(" Dados do Assessor de Informática Responsável pela Geração dos Arquivos "), form);
    DbEdInfCpf = Campo(GrpInformatica, QStringLiteral("DbEdInfCpf"), fonte, QStringLiteral("INF_CPF"), 11);
    DbEdInfCpf->SetSoDigitos(11);
    form->addRow(QStringLiteral("CPF do Assessor:"), DbEdInfCpf);
    DbEdInfNome = Campo(GrpInformatica, QStringLiteral("DbEdInfNome"), fonte, QStringLiteral("INF_NOME"));
    form->addRow(QStringLiteral("Nome do Assessor:"), DbEdInfNome);
    DbEdInfCnpj = Campo(GrpInformatica, QStringLiteral("DbEdInfCnpj"), fonte, QStringLiteral("INF_CNPJ"), 14);
    DbEdInfCnpj->SetSoDigitos(14);
    form->addRow(QStringLiteral("CNPJ da Empresa:"), DbEdInfCnpj);
    DbEdInfEmpresa = Campo(GrpInformatica, QStringLiteral("DbEdInfEmpresa"), fonte, QStringLiteral("INF_EMPRESA"));
    form->addRow(QStringLiteral("Nome da Empresa:"), DbEdInfEmpresa);
    LayoutCadastro()->addWidget(GrpInformatica);
    formularios.push_back(form);
    // Called after all three groups are filled, so that every label counts toward the width.
    AlinhaRotulos(formularios);
    LayoutCadastro()->addStretch();

    // Tab order through the three groups, then the OK button; Enter, Down and Up move along it.
    QWidget *ordem[] = {DbEdit9,     DbEdGestorNome, CboGestorCargo, DbEdContCpf, DbEdContCrc,    DbEdContNome, DbEdEmpCnpj,
                        DbEdEmpNome, DbEdInfCpf,     DbEdInfNome,    DbEdInfCnpj, DbEdInfEmpresa, BitOk};
    // Links each neighbouring pair: the 13 widgets give 12 links, ending at BitOk.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // Key handling is bound to the 12 fields; BitOk, the last entry, is left out.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        LigaTeclasCampo(ordem[i]);

    // The list grid shows the code, the manager's name and the cargo of the rows in cdsLista.
    SIPDBGrid1->SetDataSet(&_DM_Responsaveis->cdsLista);
    SIPDBGrid1->SetColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                            {QStringLiteral("GESTOR_NOME"), QStringLiteral("Nome do Gestor")},
                            {QStringLiteral("GESTOR_CARGO"), QStringLiteral("Cargo")}});

    // The module reports to these controls, so they must be set before the module acts.
    _DM_Responsaveis->Tela.BitOk = BitOk;
    _DM_Responsaveis->Tela.pnMsg = pnMsg;
    _DM_Responsaveis->Tela.DbEdit9 = DbEdit9;
    // The list opened with the module, before the panel was known to it.
    pnMsg->setText(TextoContagemRegistros(_DM_Responsaveis->cdsLista.RecordCount()));

    TDM_Responsaveis *m = _DM_Responsaveis;
    // The change action returns the module's result to the base screen.
    Acoes.alterar = [m] { return m->_Alterar(); };
    // After a change starts, the first page is shown and the manager's CPF edit takes focus.
    Acoes.aposAlterar = [this] {
        PagMan->setCurrentIndex(0);
        DbEdit9->setFocus(Qt::OtherFocusReason);
    };
    Acoes.gravar = [m] { m->_Confirmar(); };
    // Pending changes are checked on cdsResp, while the list actions work on cdsLista.
    Acoes.pendente = [m] { return AlteracaoPendente(m->cdsResp); };
    Acoes.cancelar = [m] { m->_Cancelar(); };
    Acoes.pesquisar = [m](const QString &filtro, int opcao) { m->_Pesquisa(filtro, opcao); };
    Acoes.listaVazia = [m] { return !m->cdsLista.Active() || m->cdsLista.IsEmpty(); };
    Acoes.abreDaLista = [m] { m->_ReabreLista(); };
    // Wide enough for the caption and the longest group title.
    resize(760, 640);
}

TfrmResponsaveis::~TfrmResponsaveis()
{
    // The module is deleted here and its pointer nulled, rather than being left to the screen's
    // children.
    delete _DM_Responsaveis;
    _DM_Responsaveis = nullptr;
}
