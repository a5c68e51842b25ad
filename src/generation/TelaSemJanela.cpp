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
#include <QSocketNotifier>
#include <QTabWidget>

#include <csignal>
#include <iterator>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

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

// ---------------------------------------------------------------------------------------------
// Signals
// ---------------------------------------------------------------------------------------------

#ifdef Q_OS_UNIX
namespace {

// A signal handler may do next to nothing: it writes the signal's number into a socket, whose
// other end the event loop watches.
int canalSinal[2] = {-1, -1};
// A closed terminal or session (SIGHUP) asks the program to end as the system does.
constexpr int kSinais[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kQuantosSinais = int(std::size(kSinais));
struct sigaction anteriores[kQuantosSinais];

extern "C" void avisaSinal(int sinal)
{
    const char numero = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(canalSinal[0], &numero, 1);
}

}  // namespace
#endif

InterrupcaoPorSinal::InterrupcaoPorSinal(TDM_GerarArquivos &motor) : motor_(motor)
{
#ifdef Q_OS_UNIX
    if (canalSinal[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, canalSinal) != 0)
        return;
    aviso_ = std::make_unique<QSocketNotifier>(canalSinal[1], QSocketNotifier::Read);
    QObject::connect(aviso_.get(), &QSocketNotifier::activated, [this] {
        char numero = 0;
        if (::read(canalSinal[1], &numero, 1) == 1) {
            sinal_ = numero;
            motor_._Parar = true;
        }
    });
    struct sigaction acao = {};
    acao.sa_handler = avisaSinal;
    sigemptyset(&acao.sa_mask);
    // Calls the signal breaks off (the database's, the disk's) start again.
    acao.sa_flags = SA_RESTART;
    for (int i = 0; i < kQuantosSinais; ++i)
        ::sigaction(kSinais[i], &acao, &anteriores[i]);
#endif
}

InterrupcaoPorSinal::~InterrupcaoPorSinal()
{
#ifdef Q_OS_UNIX
    if (!aviso_)
        return;
    for (int i = 0; i < kQuantosSinais; ++i)
        ::sigaction(kSinais[i], &anteriores[i], nullptr);
    aviso_.reset();
    ::close(canalSinal[0]);
    ::close(canalSinal[1]);
    canalSinal[0] = canalSinal[1] = -1;
#endif
}
