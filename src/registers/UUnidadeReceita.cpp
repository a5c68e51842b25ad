#include "UUnidadeReceita.h"

#include "ControlesDB.h"
#include "LocalizaUnidadeOrcamentaria.h"
#include "LugarJanela.h"
#include "funcoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

TFrmUnidadeReceita::TFrmUnidadeReceita(QWidget *parent)
    : TfrmCadastro(QStringLiteral("FrmUnidadeReceita"), QStringLiteral("Unidade Orçamentária para Receitas"), QString(),
                   false, parent)
{
    _DM_UnidadeReceita = new TDM_UnidadeReceita(this);
    TDataSource *fonte = &_DM_UnidadeReceita->dsEmpresa;
    // Only the change of the one client row: no insert, no delete; no close box, and the
    // help button opens nothing.
    BitInserir->hide();
    BitExcluir->hide();
    disconnect(spHelp, nullptr, this, nullptr);
    SemCaixaDeFechar(*this);

    QWidget *area = AreaCadastro();
    auto *titulo = new QLabel(QStringLiteral("Configuração para Receitas"), area);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    LayoutCadastro()->addWidget(titulo);
    LayoutCadastro()->addWidget(
        new QLabel(QStringLiteral("Selecione a Unidade Orçamentária que Receberá os Lançamentos de Receita"), area));

    DbEdCodigo = CampoDB<TDBEdit>(area, QStringLiteral("DbEdCodigo"), fonte, QStringLiteral("VORNE_REC"));
    BtnUnidade = new QPushButton(QStringLiteral("..."), area);
    BtnUnidade->setObjectName(QStringLiteral("BtnUnidade"));
    BtnUnidade->setProperty("tag", 55);
    BtnUnidade->setAutoDefault(false);
    DbEdNome = CampoDB<TDBEdit>(area, QStringLiteral("DbEdNome"), fonte, QStringLiteral("NOME"));
    DbEdNome->setProperty("tag", 66);
    DbEdNome->setFocusPolicy(Qt::NoFocus);
    // The code holds four digits and the button is a button: the unit's name takes the rest.
    DbEdCodigo->setMaximumWidth(DbEdCodigo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    BtnUnidade->setMaximumWidth(BtnUnidade->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Unidade Orçamentária PRALM:"), area));
    linha->addWidget(DbEdCodigo);
    linha->addWidget(BtnUnidade);
    linha->addWidget(DbEdNome, 1);
    LayoutCadastro()->addLayout(linha);
    LayoutCadastro()->addStretch();

    TDM_UnidadeReceita *m = _DM_UnidadeReceita;
    Acoes.alterar = [m] { return m->_Alterar(); };
    Acoes.aposAlterar = [this] { DbEdCodigo->setFocus(Qt::OtherFocusReason); };
    Acoes.gravar = [m] { m->_Confirmar(); };
    Acoes.pendente = [m] { return AlteracaoPendente(m->cdsEmpresa); };
    Acoes.cancelar = [m] { m->_Cancelar(); };
    connect(BtnUnidade, &QPushButton::clicked, this, &TFrmUnidadeReceita::BtnUnidadeClick);
    // Wide enough for a budget unit's name (60 characters) beside its code.
    resize(820, sizeHint().height());
}

TFrmUnidadeReceita::~TFrmUnidadeReceita()
{
    delete _DM_UnidadeReceita;
    _DM_UnidadeReceita = nullptr;
}

void TFrmUnidadeReceita::BtnUnidadeClick()
{
    auto pesquisa = std::make_unique<TFrmPesquisaUnidadeOrcamentaria>(this);
    // A lookup left without a choice keeps the unit already stored: emptying it would make
    // the revenue files lose their budget unit for a click on "Voltar".
    if (pesquisa->exec() == mrOk) {
        ClientDataSet &escolhida = pesquisa->cdsLocUnidade;
        _DM_UnidadeReceita->_DefineUnidade(escolhida.FieldByName(QStringLiteral("PODERTCE")).AsString(),
                                           escolhida.FieldByName(QStringLiteral("CODTCE")).AsString(),
                                           escolhida.FieldByName(QStringLiteral("NOME")).Value());
    }
    DbEdCodigo->setFocus(Qt::OtherFocusReason);
}
