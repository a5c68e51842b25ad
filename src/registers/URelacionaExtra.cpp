/*
 * Runs the relation between extra-budget accounts and the court's codes. TDadosRelacionaExtra
 * holds the grid dataset, fed by an SQL provider on the shared connection. It refuses inserts,
 * reopens under a filter while keeping pending edits, and reports a confirmed save.
 * TFrmRelacionaExtra binds the grid and lets only BALCO_TCE be edited. It keeps a set of codes
 * read from a local list file, and the code field's check uses that set. On the first
 * program-driven show it loads the list and opens the grid. F2 opens the court's search, writes
 * the chosen code into the current row and then reloads the list.
 */
#include "URelacionaExtra.h"

#include "Abort.h"
#include "BaseDados.h"
#include "GradePesquisa.h"
#include "ListasTCE.h"
#include "UFundo.h"
#include "UPesquisaTCE.h"
#include "funcoes.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <memory>

// ---------------------------------------------------------------------------------------
// TDadosRelacionaExtra

TDadosRelacionaExtra::TDadosRelacionaExtra(QObject *dono) : TDM_Cadastro(dono), dspGrid(dm->Conexao)
{
    // The provider must be set before the dataset is defined or opened.
    CdsGrid.SetProvider(&dspGrid);
    DefineEdicao(CdsGrid, QStringLiteral("EXTRA"));
    // The save reopens the grid once it is committed.
    DefineLista(CdsGrid, nullptr);
    // The accounts come from the accounting system; here only their court code is given.
    CdsGrid.BeforeInsert = [](ClientDataSet &) { Abort(); };
}

TDadosRelacionaExtra::~TDadosRelacionaExtra() = default;

void TDadosRelacionaExtra::AbreGrade()
{
    // The SQL is rebuilt from Filtro on every call, so a changed filter takes effect on the next
    // open or reopen.
    CdsGrid.SetCommandText(SqlGradeRelacaoExtra(Filtro));
    // A new filter must not drop the codes typed and not yet saved: they stay pending, even
    // on accounts the filter hides, until a save stores them.
    if (CdsGrid.Active())
        CdsGrid.ReopenKeepingChanges(QStringLiteral("EXTRA"));
    else
        CdsGrid.Open();
}

bool TDadosRelacionaExtra::Salva()
{
    // Returns false without the success message when the confirmed write does not go through.
    if (!GravacaoConfirmada())
        return false;
    MensagemOk(QStringLiteral("Informações Salvas Com Sucesso!"));
    return true;
}

// ---------------------------------------------------------------------------------------
// TFrmRelacionaExtra

TFrmRelacionaExtra::TFrmRelacionaExtra(QWidget *parent)
    : TFrmRelacao(QStringLiteral("FrmRelacionaExtra"),
                  QStringLiteral("Relacionamento Contas Extra-Orçamentária com a Tabelas do SIM"),
                  QStringLiteral("   Relacionamento de Conta Extra-Orçamentária"),
                  QStringLiteral("- CÓDIGO SIM [F2] > Preencher com a Conta Extra-Orçamentária do SIM\r- Setas de Direção = "
                                 "Navegação\r- \"F2\" para Selecionar (Abre tela de Pesquisa de Códigos)"),
                  QStringLiteral("&Salvar"), parent)
    , dados_(new TDadosRelacionaExtra(this))
{
    // The shared connection stays as it is: every other open screen works on it.
    BtnGravar->setToolTip(QStringLiteral("Grava todas as configurações acima por definitivo."));
    Grade->Liga(&dados_->CdsGrid, {{QStringLiteral("BALCO_TCE"), QStringLiteral("Código SIM")},
                                   {QStringLiteral("BALCO"), QStringLiteral("Conta")},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                                   {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                   {QStringLiteral("EXTRA"), QStringLiteral("Ficha")},
                                   {QStringLiteral("CODLO"), QStringLiteral("Unid. Gestora")},
                                   {QStringLiteral("CODRE"), QStringLiteral("Receita")}});
    // Only the court code column takes typing; the other columns are read-only.
    Grade->DefineEditaveis({QStringLiteral("BALCO_TCE")});
    // The check returns true when the code's digits are missing from codigosLista_.
    // CarregaListaLocal must fill that set first, or every code counts as missing.
    DefineCampoCodigo(&dados_->CdsGrid, QStringLiteral("BALCO_TCE"),
                      [this](const QString &codigo) { return !CodigoNaLista(codigo); });
    // Lets eventFilter see the grid's keys before the grid does, so F2 can be intercepted.
    Grade->installEventFilter(this);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmRelacionaExtra::BtnSalvarClick);
    connect(ChkVazios, &QCheckBox::clicked, this, &TFrmRelacionaExtra::ChkVaziosClick);
}

TFrmRelacionaExtra::~TFrmRelacionaExtra()
{
    // Unbinds the grid from CdsGrid while the dataset still exists.
    Grade->Liga(nullptr);
}

QString TFrmRelacionaExtra::ArquivoListaLocal()
{
    // Built from RetornaCaminho with "D" plus the list file name for kListaExtraOrc.
    return RetornaCaminho(QStringLiteral("D")) + NomeArquivoLista(kListaExtraOrc);
}

void TFrmRelacionaExtra::CarregaListaLocal()
{
    // Cleared first, so a list that fails to load leaves the set empty.
    codigosLista_.clear();
    const QString arquivo = ArquivoListaLocal();
    try {
        // A missing file is created empty instead of being treated as an error.
        if (QFile::exists(arquivo))
            CarregaLista(CdsLista, arquivo);
        else
            CriaListaVazia(CdsLista, arquivo);
    } catch (const EListaInvalida &e) {
        // Shown as an empty list: every filled code yellow, the file kept for an import.
        MensagemOk(QString::fromStdString(e.what()), TipoMensagem::Erro);
        return;
    }
    // Each row's trimmed CODIGO goes into the set, and duplicates collapse into one entry.
    for (CdsLista.First(); !CdsLista.Eof(); CdsLista.Next())
        codigosLista_.insert(CdsLista.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed());
    // Returns the list's cursor to its first row after the scan.
    CdsLista.First();
    // Repaints the grid so its cells reflect the new set.
    Grade->viewport()->update();
}

bool TFrmRelacionaExtra::CodigoNaLista(const QString &codigo) const
{
    return codigosLista_.contains(SoDigitos(codigo));
}

void TFrmRelacionaExtra::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example a restore. Only a
    // program-driven show, and only while the grid is closed, loads the list and opens the grid.
    // Showing the screen again therefore does not reload it.
    if (!event->spontaneous() && !dados_->CdsGrid.Active()) {
        CarregaListaLocal();
        dados_->AbreGrade();
        // Widens the dialog to fit the grid's columns.
        AlargaPelaGrade(*this, *Grade);
    }
    QDialog::showEvent(event);
}

bool TFrmRelacionaExtra::eventFilter(QObject *alvo, QEvent *evento)
{
    // Only F2 on the grid is consumed. Every other key and object goes on to the base filter.
    if (alvo == Grade && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        AbrePesquisa();
        return true;
    }
    return TFrmRelacao::eventFilter(alvo, evento);
}

void TFrmRelacionaExtra::BtnSalvarClick()
{
    // Puts the grid's current edit into the dataset first, so a code still being typed is saved
    // too.
    Grade->ConfirmaEdicao();
    dados_->Salva();
}

void TFrmRelacionaExtra::ChkVaziosClick()
{
    // When checked, the filter keeps only unfilled accounts; when unchecked, Filtro becomes a
    // single space.
    dados_->Filtro = ChkVazios->isChecked() ? kFiltroExtraNaoPreenchidos : QStringLiteral(" ");
    dados_->AbreGrade();
}

void TFrmRelacionaExtra::AbrePesquisa()
{
    ClientDataSet &grade = dados_->CdsGrid;
    // Owned here and released explicitly below, before the list is reloaded.
    auto pesquisa = std::make_unique<TFrmPesquisaTCE>(this);
    pesquisa->pNome->setText(QStringLiteral("Relação de Conta Extra-Orçamentária do SIM"));
    pesquisa->VarLISTA = kListaExtraOrc;
    // When the grid has rows, the search shows the current account as "BALCO - DESCRICAO".
    if (grade.Active() && !grade.IsEmpty())
        pesquisa->lblStatus->setText(grade.FieldByName(QStringLiteral("BALCO")).AsString() + QStringLiteral(" - ")
                                     + grade.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    // A code is set only on mrOk with an open, non-empty result dataset.
    if (MostraFormComFundo(pesquisa.get()) == mrOk && pesquisa->CdsDados.Active() && !pesquisa->CdsDados.IsEmpty())
        DefineCodigo(pesquisa->CdsDados.FieldByName(QStringLiteral("CODIGO")).AsString());
    pesquisa.reset();
    // Reloaded after every search, whether or not a code was chosen.
    CarregaListaLocal();
}

void TFrmRelacionaExtra::DefineCodigo(const QString &codigo)
{
    ClientDataSet &grade = dados_->CdsGrid;
    // Does nothing on a closed or empty grid.
    if (!grade.Active() || grade.IsEmpty())
        return;
    // Enters edit only from browse; a row already being edited stays in its state.
    if (grade.State() == DataSetState::Browse)
        grade.Edit();
    grade.FieldByName(QStringLiteral("BALCO_TCE")).SetAsString(codigo.trimmed());
    // Posting keeps the code pending in the dataset until Salva applies it.
    grade.Post();
}
