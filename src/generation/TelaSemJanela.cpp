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
#include <QStackedWidget>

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

    // The pages without a tab bar: a tab bar measures its captions as soon as it has one, and
    // that alone would set up the fonts, which a run never shown and writing no PDF never uses.
    // The run's page changes find no tabs here and do nothing.
    auto *pg = cria<QStackedWidget>(r, QStringLiteral("PgGeral"));
    auto *pagina0 = new QWidget;
    auto *pagina1 = new QWidget;
    auto *erros = new QWidget;
    erros->setObjectName(QStringLiteral("TabErros"));
    auto *sql = new QWidget;
    sql->setObjectName(QStringLiteral("TabSQL"));
    for (QWidget *pagina : {pagina0, pagina1, erros, sql})
        pg->addWidget(pagina);

    cria<QLabel>(pagina0, QStringLiteral("LabContaErros"));
    cria<QLabel>(pagina0, QStringLiteral("Status"));
    cria<QProgressBar>(pagina0, QStringLiteral("ProgTotal"));
    cria<QProgressBar>(pagina0, QStringLiteral("ProgParcial"));
    cria<QLineEdit>(pagina0, QStringLiteral("EdMunicipio"));
    cria<QLineEdit>(pagina0, QStringLiteral("EdEmpresa"));
    cria<QLabel>(pagina0, QStringLiteral("LblNome"));
    cria<QLineEdit>(pagina0, QStringLiteral("EdCaminho"));
    criaCombo(pagina0, QStringLiteral("CboMesSIM"), ItensMesSIM(), -1);
    criaCombo(pagina0, QStringLiteral("ComboTipoEnvio"), ItensTipoEnvio(), 0);
    criaCombo(pagina0, QStringLiteral("ComboResponsavel"), ItensResponsavel(), -1);
    criaCombo(pagina0, QStringLiteral("ComboTipoBalancete"), ItensTipoBalancete(), -1);
    auto *consolidar = cria<QCheckBox>(pagina0, QStringLiteral("CheckConsolidar"));
    consolidar->setText(QStringLiteral("Fazer Dados Consolidados"));
    consolidar->setChecked(true);
    cria<QPushButton>(r, QStringLiteral("btnGeraArq"));
    cria<QPushButton>(r, QStringLiteral("BitParar"));
    cria<QPushButton>(pagina0, QStringLiteral("btnEtiqueta"));
    cria<QPushButton>(pagina0, QStringLiteral("btnOficio"));
    cria<QPushButton>(erros, QStringLiteral("BtnVisualizar"));
    criaCombo(erros, QStringLiteral("ComboXML"), {QStringLiteral("TODOS")}, 0);
    criaCombo(erros, QStringLiteral("ComboFiltroErro"), ItensFiltroErro(), 2);
    cria<QPlainTextEdit>(sql, QStringLiteral("Memo1"));

    for (const char *grupo : GruposSIM()) {
        const QString nome = QString::fromLatin1(grupo);
        auto *caixa = cria<QCheckBox>(pagina1, nome);
        caixa->setText(LegendaGrupo(nome));
        caixa->setChecked(true);
        QObject::connect(caixa, &QCheckBox::clicked, r, [this] { SincronizaArquivos(); });
    }
    auto *todos = cria<QCheckBox>(pagina1, QStringLiteral("CheckTOD"));
    todos->setText(QStringLiteral("Marcar Todos"));
    todos->setChecked(true);
    auto *xml = cria<QCheckBox>(pagina1, QStringLiteral("CheckBoxXML"));
    xml->setText(QStringLiteral("Marcar/Desmarcar Todos."));
    xml->setChecked(true);
    for (const LayoutSIM *l : LayoutsComCaixa())
        CriaCaixaArquivo(*l, pagina1);
    motor_.Tela.Preenche(r);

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

QCheckBox *TelaSemJanela::Caixa(const QString &nome) const { return TDM_GerarArquivos::CaixaDeNome(raiz_.get(), nome); }

QComboBox *TelaSemJanela::Combo(const QString &nome) const { return raiz_->findChild<QComboBox *>(nome); }

QLineEdit *TelaSemJanela::Edit(const QString &nome) const { return raiz_->findChild<QLineEdit *>(nome); }

int IndiceDoItem(const QStringList &itens, const QString &inicio)
{
    for (qsizetype i = 0; i < itens.size(); ++i)
        if (itens[i].startsWith(inicio, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

QString InicioDoItemMes(const QString &mes) { return mes.rightJustified(2, QLatin1Char('0')) + QStringLiteral(" -"); }

bool TelaSemJanela::EscolheItem(const QString &combo, const QString &inicio)
{
    QComboBox *c = Combo(combo);
    if (!c)
        return false;
    QStringList itens;
    for (int i = 0; i < c->count(); ++i)
        itens << c->itemText(i);
    const int escolhido = IndiceDoItem(itens, inicio);
    if (escolhido >= 0)
        c->setCurrentIndex(escolhido);
    return escolhido >= 0;
}

bool TelaSemJanela::EscolheMes(const QString &mes)
{
    if (!EscolheItem(QStringLiteral("CboMesSIM"), InicioDoItemMes(mes)))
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
