#include "TelaSemJanela.h"

#include "LayoutsSIM.h"
#include "uDM_GerarArquivos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

template <class T>
T *cria(QWidget *pai, const QString &nome)
{
    auto *c = new T(pai);
    c->setObjectName(nome);
    return c;
}

QComboBox *criaCombo(QWidget *pai, const QString &nome, const QStringList &itens, int indice)
{
    auto *c = cria<QComboBox>(pai, nome);
    c->addItems(itens);
    c->setCurrentIndex(indice);
    return c;
}

}  // namespace

TelaSemJanela::TelaSemJanela(TDM_GerarArquivos &motor) : motor_(motor), raiz_(std::make_unique<QWidget>())
{
    QWidget *r = raiz_.get();
    r->setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    TTela &t = motor_.Tela;

    auto *pg = cria<QTabWidget>(r, QStringLiteral("PgGeral"));
    auto *pagina0 = new QWidget;
    auto *pagina1 = new QWidget;
    auto *erros = new QWidget;
    erros->setObjectName(QStringLiteral("TabErros"));
    auto *sql = new QWidget;
    sql->setObjectName(QStringLiteral("TabSQL"));
    pg->addTab(pagina0, QStringLiteral("Geração de Arquivos"));
    pg->addTab(pagina1, QStringLiteral("Escolha os Arquivos"));
    pg->addTab(erros, QStringLiteral("Log de Erros"));
    pg->addTab(sql, QStringLiteral("SQL do Arquivo"));
    t.PgGeral = pg;
    t.TabErros = erros;

    t.LabContaErros = cria<QLabel>(pagina0, QStringLiteral("LabContaErros"));
    t.Status = cria<QLabel>(pagina0, QStringLiteral("Status"));
    t.ProgTotal = cria<QProgressBar>(pagina0, QStringLiteral("ProgTotal"));
    t.ProgParcial = cria<QProgressBar>(pagina0, QStringLiteral("ProgParcial"));
    t.EdMunicipio = cria<QLineEdit>(pagina0, QStringLiteral("EdMunicipio"));
    t.EdEmpresa = cria<QLineEdit>(pagina0, QStringLiteral("EdEmpresa"));
    t.LblNome = cria<QLabel>(pagina0, QStringLiteral("LblNome"));
    t.EdCaminho = cria<QLineEdit>(pagina0, QStringLiteral("EdCaminho"));
    t.CboMesSIM = criaCombo(pagina0, QStringLiteral("CboMesSIM"), ItensMesSIM(), -1);
    t.ComboTipoEnvio = criaCombo(pagina0, QStringLiteral("ComboTipoEnvio"), ItensTipoEnvio(), 0);
    t.ComboResponsavel = criaCombo(pagina0, QStringLiteral("ComboResponsavel"), ItensResponsavel(), -1);
    t.ComboTipoBalancete = criaCombo(pagina0, QStringLiteral("ComboTipoBalancete"), ItensTipoBalancete(), -1);
    auto *consolidar = cria<QCheckBox>(pagina0, QStringLiteral("CheckConsolidar"));
    consolidar->setText(QStringLiteral("Fazer Dados Consolidados"));
    consolidar->setChecked(true);
    t.CheckConsolidar = consolidar;
    t.BtnGeraArq = cria<QPushButton>(r, QStringLiteral("btnGeraArq"));
    t.BitParar = cria<QPushButton>(r, QStringLiteral("BitParar"));
    t.BtnEtiqueta = cria<QPushButton>(pagina0, QStringLiteral("btnEtiqueta"));
    t.BtnOficio = cria<QPushButton>(pagina0, QStringLiteral("btnOficio"));
    t.BtnVisualizar = cria<QPushButton>(erros, QStringLiteral("BtnVisualizar"));
    t.ComboXML = criaCombo(erros, QStringLiteral("ComboXML"), {QStringLiteral("TODOS")}, 0);
    t.ComboFiltroErro = criaCombo(erros, QStringLiteral("ComboFiltroErro"), ItensFiltroErro(), 2);
    t.Memo1 = cria<QPlainTextEdit>(sql, QStringLiteral("Memo1"));

    QObject **grupos[] = {&t.CheckBAS, &t.CheckORC, &t.CheckBAL, &t.CheckDCR, &t.CheckLCO, &t.CheckOSC, &t.CheckDCD,
                          &t.CheckCRD, &t.CheckOUT, &t.CheckOSE, &t.CheckCPF, &t.CheckRPP, &t.CheckPAT, &t.CheckCTR};
    for (size_t i = 0; i < GruposSIM().size(); ++i) {
        const QString nome = QString::fromLatin1(GruposSIM()[i]);
        auto *caixa = cria<QCheckBox>(pagina1, nome);
        caixa->setText(LegendaGrupo(nome));
        caixa->setChecked(true);
        QObject::connect(caixa, &QCheckBox::clicked, r, [this] { SincronizaArquivos(); });
        *grupos[i] = caixa;
    }
    auto *todos = cria<QCheckBox>(pagina1, QStringLiteral("CheckTOD"));
    todos->setText(QStringLiteral("Marcar Todos"));
    todos->setChecked(true);
    t.CheckTOD = todos;
    auto *xml = cria<QCheckBox>(pagina1, QStringLiteral("CheckBoxXML"));
    xml->setText(QStringLiteral("Marcar/Desmarcar Todos."));
    xml->setChecked(true);
    t.CheckBoxXML = xml;
    for (const LayoutSIM *l : LayoutsComCaixa())
        CriaCaixaArquivo(*l, pagina1);

    motor_._AtualizaTela = [] {};
    motor_._VerificaSeFaz = [r](const QString &arquivo, const QString &codigo) {
        return TDM_GerarArquivos::CaixaArquivoMarcada(r, arquivo, codigo);
    };
}

TelaSemJanela::~TelaSemJanela()
{
    motor_.Tela = TTela();
    motor_._AtualizaTela = nullptr;
    motor_._VerificaSeFaz = nullptr;
}

QCheckBox *TelaSemJanela::Caixa(const QString &nome) const
{
    for (QCheckBox *c : raiz_->findChildren<QCheckBox *>())
        if (c->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QComboBox *TelaSemJanela::Combo(const QString &nome) const { return raiz_->findChild<QComboBox *>(nome); }

QLineEdit *TelaSemJanela::Edit(const QString &nome) const { return raiz_->findChild<QLineEdit *>(nome); }

bool TelaSemJanela::EscolheItem(const QString &combo, const QString &inicio)
{
    QComboBox *c = Combo(combo);
    if (!c)
        return false;
    for (int i = 0; i < c->count(); ++i) {
        if (c->itemText(i).startsWith(inicio, Qt::CaseInsensitive)) {
            c->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TelaSemJanela::EscolheMes(const QString &mes)
{
    if (!EscolheItem(QStringLiteral("CboMesSIM"), mes.rightJustified(2, QLatin1Char('0')) + QStringLiteral(" -")))
        return false;
    motor_._MesChange(Combo(QStringLiteral("CboMesSIM"))->currentText().trimmed());
    SincronizaArquivos();
    return true;
}

void TelaSemJanela::SincronizaArquivos()
{
    SincronizaCaixasArquivos(raiz_.get());
}

void TelaSemJanela::MontaListaEtiquetas()
{
    ::MontaListaEtiquetas(raiz_.get(), motor_);
}

void TelaSemJanela::Gerar()
{
    ::MontaListaEtiquetas(raiz_.get(), motor_);
    CopiaEscolhas(raiz_.get(), motor_);
    motor_._Gerar();
}
