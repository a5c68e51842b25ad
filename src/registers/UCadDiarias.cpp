/*
 * Builds the daily-allowance register screen over the register base form, with its data module
 * created here and freed in the destructor. The constructor lays out the liquidation group and the
 * agent and financial pages, and binds every field to the module's dsDiarias. It points the list
 * grid at the module's cdsVIS, hands the module the widgets it drives through its Tela record, and
 * maps each base-form action onto a module method. Editing, saving, cancelling and searching thus
 * run in the module. The form itself handles only showing, the liquidation lookup button and
 * leaving the instalment field.
 */
#include "UCadDiarias.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "EDBTime.h"
#include "KelvroDBGrid.h"
#include "LocalizaLiquidacao.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <memory>

TFrmCadDiarias::TFrmCadDiarias(QWidget *parent)
    : TfrmCadastro(QStringLiteral("FrmCadDiarias"), QStringLiteral("Cadastro de Diárias - Arquivo \"DA.OUT - 805\""),
                   QStringLiteral("::/IDH_Topic2150.htm"), true, parent)
{
    // The module must exist before any field is built, since every field below binds to its
    // dsDiarias.
    _DM_CadDiarias = new TDM_CadDiarias(this);
    TDataSource *fonte = &_DM_CadDiarias->dsDiarias;
    // PG is the base form's PagMan under this screen's name, so the page changes here and in
    // showEvent act on the base form's own pages.
    PG = PagMan;
    PG->setObjectName(QStringLiteral("PG"));

    QWidget *pagina = AreaCadastro();
    auto *grupoLiq = new QGroupBox(QStringLiteral(" Selecione a Liquidação: "), pagina);
    auto *linhaLiq = new QHBoxLayout(grupoLiq);
    DbEdPkemp = CampoDB<TDBEdit>(grupoLiq, QStringLiteral("DbEdPkemp"), fonte, QStringLiteral("PKEMP"));
    DbEdNumsub = CampoDB<TDBEdit>(grupoLiq, QStringLiteral("DbEdNumsub"), fonte, QStringLiteral("NUMSUB"));
    BtnEntidade = new QPushButton(QStringLiteral("..."), grupoLiq);
    BtnEntidade->setObjectName(QStringLiteral("BtnEntidade"));
    BtnEntidade->setProperty("tag", 55);
    BtnEntidade->setFocusPolicy(Qt::NoFocus);
    BtnEntidade->setAutoDefault(false);
    // This field and DbEdVlrTotal on the financial page both bind VLR_TOTAL. This one is read-only
    // and takes no focus, so the amount is typed only on the financial page.
    DbEdValorLiq = CampoDB<TEvDBNumEdit>(grupoLiq, QStringLiteral("DbEdValorLiq"), fonte, QStringLiteral("VLR_TOTAL"));
    DbEdValorLiq->SetReadOnly(true);
    DbEdValorLiq->setFocusPolicy(Qt::NoFocus);
    linhaLiq->addWidget(new QLabel(QStringLiteral("Liquidação:"), grupoLiq));
    linhaLiq->addWidget(DbEdPkemp);
    linhaLiq->addWidget(new QLabel(QStringLiteral("Parcela:"), grupoLiq));
    linhaLiq->addWidget(DbEdNumsub);
    linhaLiq->addWidget(BtnEntidade);
    linhaLiq->addWidget(new QLabel(QStringLiteral("Valor:"), grupoLiq));
    linhaLiq->addWidget(DbEdValorLiq);
    LayoutCadastro()->addWidget(grupoLiq);

    PgDados = new QTabWidget(pagina);
    PgDados->setObjectName(QStringLiteral("PgDados"));
    auto *agente = new QWidget;
    auto *financeiro = new QWidget;
    PgDados->addTab(agente, QStringLiteral("   Dados do Agente Público   "));
    PgDados->addTab(financeiro, QStringLiteral("   Dados Financeiros"));
    LayoutCadastro()->addWidget(PgDados, 1);

    auto *fa = new QFormLayout(agente);
    DbEdCPF = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdCPF"), fonte, QStringLiteral("CPF"));
    DbEdCPF->SetSoDigitos(11);
    fa->addRow(QStringLiteral("CPF do Agente:"), DbEdCPF);
    DbEdNome = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdNome"), fonte, QStringLiteral("NOME"));
    fa->addRow(QStringLiteral("Nome do Agente Público Municipal:"), DbEdNome);
    DbEdMatricula = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdMatricula"), fonte, QStringLiteral("MATRICULA"));
    fa->addRow(QStringLiteral("Matrícula:"), DbEdMatricula);
    DbEdit1 = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdit1"), fonte, QStringLiteral("PORTARIA"));
    fa->addRow(QStringLiteral("Portaria:"), DbEdit1);
    DtPortaria = CampoDataDB(agente, QStringLiteral("DtPortaria"), fonte, QStringLiteral("DT_PORTARIA"));
    fa->addRow(QStringLiteral("Data da Portaria:"), DtPortaria);
    MmMotivo = CampoDB<TDBMemo>(agente, QStringLiteral("MmMotivo"), fonte, QStringLiteral("MOTIVO"));
    MmMotivo->setMaximumHeight(70);
    fa->addRow(QStringLiteral("Motivo:"), MmMotivo);
    DbEdCidade = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdCidade"), fonte, QStringLiteral("CIDADE"));
    fa->addRow(QStringLiteral("Cidade:"), DbEdCidade);
    DbEdUF = CampoDB<TDBEdit>(agente, QStringLiteral("DbEdUF"), fonte, QStringLiteral("UF"));
    fa->addRow(QStringLiteral("UF:"), DbEdUF);
    DtSaida = CampoDataDB(agente, QStringLiteral("DtSaida"), fonte, QStringLiteral("DT_SAIDA"));
    fa->addRow(QStringLiteral("Data da Saída:"), DtSaida);
    HrSaida = CampoDB<TEvDBTimeEdit>(agente, QStringLiteral("HrSaida"), fonte, QStringLiteral("HORA_SAIDA"));
    fa->addRow(QStringLiteral("Hora da Saída:"), HrSaida);
    DtChegada = CampoDataDB(agente, QStringLiteral("DtChegada"), fonte, QStringLiteral("DT_CHEGADA"));
    fa->addRow(QStringLiteral("Data da Chegada:"), DtChegada);
    HrChegada = CampoDB<TEvDBTimeEdit>(agente, QStringLiteral("HrChegada"), fonte, QStringLiteral("HORA_CHEGADA"));
    fa->addRow(QStringLiteral("Hora da Chegada:"), HrChegada);

    auto *ff = new QFormLayout(financeiro);
    DbEdQtd = CampoDB<TEvDBNumEdit>(financeiro, QStringLiteral("DbEdQtd"), fonte, QStringLiteral("QTD"));
    ff->addRow(QStringLiteral("Quantidade:"), DbEdQtd);
    DbEdVlrUni = CampoDB<TEvDBNumEdit>(financeiro, QStringLiteral("DbEdVlrUni"), fonte, QStringLiteral("VLR_UNI"));
    ff->addRow(QStringLiteral("Valor Unitário:"), DbEdVlrUni);
    DbEdVlrTotal = CampoDB<TEvDBNumEdit>(financeiro, QStringLiteral("DbEdVlrTotal"), fonte, QStringLiteral("VLR_TOTAL"));
    ff->addRow(QStringLiteral("Valor Total:"), DbEdVlrTotal);
    // The three amounts carry the calculator's button.
    for (TEvDBNumEdit *valor : {DbEdQtd, DbEdVlrUni, DbEdVlrTotal}) {
        valor->SetShowButton(true);
        valor->SetAutoHideCalculator(false);
    }
    DtEmissao = CampoDataDB(financeiro, QStringLiteral("DtEmissao"), fonte, QStringLiteral("DT_EMISSAO"));
    ff->addRow(QStringLiteral("Data da Emissão:"), DtEmissao);

    // The grid shows the module's cdsVIS list, not dsDiarias. The list and the allowance being
    // edited are separate datasets, and _SelecionaRegistro carries the list's current row into the
    // record.
    SIPDBGrid1->SetDataSet(&_DM_CadDiarias->cdsVIS);
    SIPDBGrid1->SetColunas({{QStringLiteral("NEMPG"), QStringLiteral("EMPENHO")},
                            {QStringLiteral("PKEMP"), QStringLiteral(" LIQUIDAÇÃO")},
                            {QStringLiteral("NUMSUB"), QStringLiteral(" PARCELA")},
                            {.campo = QStringLiteral("VADEM"), .titulo = QStringLiteral(" VALOR"), .decimais = 2},
                            {QStringLiteral("NOME"), QStringLiteral(" AGENTE")},
                            {QStringLiteral("DT_SAIDA"), QStringLiteral("SAÍDA")},
                            {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")}});

    // The module sees the form's widgets only through Tela: the OK button, the message panel, the
    // act field, the page control, the search box and the lookup button.
    TDM_CadDiarias::TTela &tela = _DM_CadDiarias->Tela;
    tela.BitOk = BitOk;
    tela.pnMsg = pnMsg;
    tela.DbEdit1 = DbEdit1;
    tela.PG = PG;
    tela.EdPesquisar = edPesquisar;
    tela.BtnEntidade = BtnEntidade;
    // The list opened with the module, before the panel was known to it.
    pnMsg->setText(TextoContagemRegistros(_DM_CadDiarias->cdsVIS.RecordCount()));

    TDM_CadDiarias *m = _DM_CadDiarias;
    // Every action captures the module pointer rather than the form, so the base form's buttons
    // call straight into the module.
    Acoes.inserir = [m] { m->_Inserir(); };
    // The screen puts the allowance into edit state itself when there is one.
    Acoes.alterar = [m] {
        ClientDataSet &cds = m->cdsDiarias;
        // With no allowance loaded, or an empty dataset, it returns false without calling Edit.
        if (!cds.Active() || cds.IsEmpty())
            return false;
        cds.Edit();
        return true;
    };
    // Once a change starts, the record page is shown and the act number gets the focus.
    Acoes.aposAlterar = [this] {
        PG->setCurrentIndex(0);
        DbEdit1->setFocus(Qt::OtherFocusReason);
    };
    Acoes.excluir = [m] { m->_Excluir(); };
    Acoes.gravar = [m] { m->_Confirmar(); };
    Acoes.pendente = [m] { return m->Pendente(); };
    Acoes.cancelar = [m] { m->_Cancelar(); };
    // The search text is trimmed before the module sees it, so "  12 " searches for "12".
    Acoes.pesquisar = [m](const QString &filtro, int opcao) { m->_Pesquisar(filtro.trimmed(), opcao); };
    Acoes.listaVazia = [m] { return !m->cdsVIS.Active() || m->cdsVIS.IsEmpty(); };
    Acoes.abreDaLista = [m] { m->_SelecionaRegistro(); };
    // A choice in the list and opening from the list are the same action: both load the list's
    // current allowance.
    Acoes.escolheNaLista = Acoes.abreDaLista;

    // Every page change, by the user or by code, asks for the list's current allowance; the
    // module keeps an allowance being typed or changed.
    connect(PG, &QTabWidget::currentChanged, this, [m] { m->_SelecionaRegistro(); });
    connect(BtnEntidade, &QPushButton::clicked, this, &TFrmCadDiarias::BtnEntidadeClick);
    // OnExit is the field's own hook, not a Qt signal. DbEdNumsubExit decides whether the pair is
    // checked.
    DbEdNumsub->OnExit = [this](QObject *) { DbEdNumsubExit(); };
    LigaTeclasFormulario(this);
    resize(760, 560);
}

// The module is deleted here, while the form's widgets still exist. The pointer is cleared so that
// Modulo() returns null afterwards.
TFrmCadDiarias::~TFrmCadDiarias()
{
    delete _DM_CadDiarias;
    _DM_CadDiarias = nullptr;
}

// Only a show the program asks for resets the pages; one sent by the window system, such as a
// restore, keeps them. Setting PG to the list page (1) also fires currentChanged, so the module is
// asked for the list's current allowance. The agent page (0) comes first among the data pages.
void TFrmCadDiarias::showEvent(QShowEvent *event)
{
    TfrmCadastro::showEvent(event);
    if (event->spontaneous())
        return;
    PG->setCurrentIndex(1);
    PgDados->setCurrentIndex(0);
}

// The lookup is a modal dialog freed when the method returns, so the chosen row is read before
// then. PKEMP, NUMSUB and NOME go to the module as raw values and INSMF as text. Cancelling
// changes nothing.
void TFrmCadDiarias::BtnEntidadeClick()
{
    auto pesquisa = std::make_unique<TFrmPesquisaLiquidacao>(this);
    if (pesquisa->exec() == mrOk) {
        ClientDataSet &escolhida = pesquisa->cdsLocLiq;
        _DM_CadDiarias->_DefineLiquidacao(escolhida.FieldByName(QStringLiteral("PKEMP")).Value(),
                                          escolhida.FieldByName(QStringLiteral("NUMSUB")).Value(),
                                          escolhida.FieldByName(QStringLiteral("NOME")).Value(),
                                          escolhida.FieldByName(QStringLiteral("INSMF")).AsString());
    }
    // The focus returns to the liquidation number whether or not a row was chosen.
    DbEdPkemp->setFocus(Qt::OtherFocusReason);
}

void TFrmCadDiarias::DbEdNumsubExit()
{
    // Leaving the field for "Cancelar" (a click gives the button the focus first), or because
    // the cancel locked it, asks for no liquidation: the allowance is being dropped. Leaving it
    // for "Ok" asks nothing either: the save checks the liquidation itself, and the user would
    // otherwise be told twice.
    if (!_DM_CadDiarias->EmEdicao() || QApplication::focusWidget() == BitCancelar ||
        QApplication::focusWidget() == BitOk)
        return;
    // Both texts are trimmed, so " 3" is checked as "3". The instalment is passed first, the
    // liquidation second.
    _DM_CadDiarias->_ValidaNumsub(DbEdNumsub->text().trimmed(), DbEdPkemp->text().trimmed());
}
