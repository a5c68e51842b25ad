/*
 * Builds the payroll-types register screen over its own data module TDM_Folha, which holds the
 * table cdsFOLHA. The entry row (the category edit and two code lists) is handed to the module
 * through its Tela fields. The Add and Delete buttons call the module's slots directly, so the
 * form itself never writes the table. The grid is bound to the opened table, and a double click
 * copies its current row back into the entry row, matching each list by stored code.
 */
#include "UFolha.h"

#include "GradePesquisa.h"
#include "UPesCATEC.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each pair is (stored code, shown text): the text is what the list displays, and the code goes
// into the item's data, which GradeDuploClique later searches with findData.
QComboBox *Combo(const char *nome, const std::initializer_list<std::pair<const char *, const char *>> &itens)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(nome));
    for (const auto &[valor, texto] : itens)
        combo->addItem(QString::fromUtf8(texto), QString::fromLatin1(valor));
    // Starts with nothing chosen, so an untouched entry row has no type instead of the first item,
    // which addItem would otherwise leave selected.
    combo->setCurrentIndex(-1);
    return combo;
}

}  // namespace

TFrmFolha::TFrmFolha(QWidget *parent) : QDialog(parent), _DM_Folha(new TDM_Folha(this))
{
    setObjectName(QStringLiteral("FrmFolha"));
    setWindowTitle(QStringLiteral("Identificação dos Tipos da Folha de Pagamento"));

    auto *titulo = new QLabel(QStringLiteral("Identificação dos Tipos da Folha de Pagamento"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);

    edCATEC = CriaCampoCategoria();
    edCATEC->setObjectName(QStringLiteral("edCATEC"));
    btnPesquisa = new QToolButton;
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("..."));
    cboTipo = Combo("cboTipo", {{"F", "FOLHA DE PAGAMENTO"}, {"D", "DIÁRIAS"}});
    cboTipo_Folha = Combo("cboTipo_Folha", {{"AN", "AN - Ativo Normal"},
                                            {"AC", "AC - Ativo Complementar"},
                                            {"AD", "AD - Ativo 13º Salário"},
                                            {"IN", "IN - Inativo Normal"},
                                            {"IC", "IC - Inativo Complementar"},
                                            {"ID", "ID - Inativo 13º Salário"},
                                            {"PN", "PN - Pensionista Normal"},
                                            {"PC", "PC - Pensionista Complementar"}});
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar Item"));
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnExcluir = new QPushButton(QStringLiteral("&Excluir Item"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"));
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));

    auto *grupo = new QGroupBox(QStringLiteral(" Relacione os Campos e Clique em \"Adicionar Item\": "));
    auto *campos = new QFormLayout(grupo);
    auto *linhaCategoria = new QHBoxLayout;
    linhaCategoria->addWidget(edCATEC);
    linhaCategoria->addWidget(btnPesquisa);
    linhaCategoria->addStretch(1);
    campos->addRow(QStringLiteral("Categoria Econômica :"), linhaCategoria);
    campos->addRow(QStringLiteral("Tipo de Folha de Pagamento:"), cboTipo);
    campos->addRow(QStringLiteral("Tipo da Folha:"), cboTipo_Folha);

    Grade = new TGradePesquisa;
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnExcluir);
    botoes->addStretch(1);
    botoes->addWidget(btnVoltar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(titulo);
    coluna->addWidget(new QLabel(QStringLiteral("Mantenha na Lista abaixo o Relacionamento:")));
    coluna->addWidget(grupo);
    coluna->addLayout(botoes);
    coluna->addWidget(Grade, 1);
    resize(560, 480);

    // The module is given the entry-row widgets here; the Add and Delete buttons connected below
    // go straight to the module's slots, not through this form.
    _DM_Folha->Tela.cboTipo = cboTipo;
    _DM_Folha->Tela.cboTipo_Folha = cboTipo_Folha;
    _DM_Folha->Tela.edCATEC = edCATEC;
    _DM_Folha->cdsFOLHA.Open();
    // A plain grid of the table's three columns, under their own names.
    Grade->Liga(&_DM_Folha->cdsFOLHA);

    connect(btnAdicionar, &QPushButton::clicked, _DM_Folha, &TDM_Folha::_Inserir);
    connect(btnExcluir, &QPushButton::clicked, _DM_Folha, &TDM_Folha::_Excluir);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPesquisa, &QToolButton::clicked, this, &TFrmFolha::btnPesquisaClick);
    // Enter in the category edit moves on to the first list; passing cboTipo as context object
    // drops the connection if that list is destroyed.
    connect(edCATEC, &QLineEdit::returnPressed, cboTipo, [this] { cboTipo->setFocus(); });
    connect(Grade, &QAbstractItemView::doubleClicked, this, &TFrmFolha::GradeDuploClique);
}

// Unbinds the grid from cdsFOLHA in the body, before QObject's destructor deletes the dialog's
// children, so the grid keeps no pointer to the table while they are torn down.
TFrmFolha::~TFrmFolha() { Grade->Liga(nullptr); }

void TFrmFolha::btnPesquisaClick()
{
    // Modal lookup on the stack, freed when the method returns; only an accepted dialog changes
    // the category, and focus returns to the edit either way.
    TFrmPesCATEC pesquisa(this);
    if (pesquisa.exec() == QDialog::Accepted)
        edCATEC->setText(pesquisa.CategoriaEscolhida());
    edCATEC->setFocus();
}

void TFrmFolha::GradeDuploClique()
{
    ClientDataSet &cds = _DM_Folha->cdsFOLHA;
    // An empty table has no current row to copy, so the entry row is left as it is.
    if (cds.IsEmpty())
        return;
    // The stored "_" are the mask's own blank character: the edit shows them as unfilled.
    edCATEC->setText(cds.FieldByName(QStringLiteral("CATEC")).AsString());
    // findData returns -1 for a stored code that is not among the list's items, and index -1 then
    // leaves the list with nothing chosen, e.g. a TIPO of "X" blanks cboTipo.
    cboTipo->setCurrentIndex(cboTipo->findData(cds.FieldByName(QStringLiteral("TIPO")).AsString()));
    cboTipo_Folha->setCurrentIndex(cboTipo_Folha->findData(cds.FieldByName(QStringLiteral("TIPO_FOLHA")).AsString()));
}
