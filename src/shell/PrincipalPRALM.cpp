/*
 * Builds the program's main window and opens its screens. The constructor creates the data module
 * dm, the query Qr on its connection, every action (disabled except three utilities), the menu
 * bar, a black header, a teal launcher of collapsible groups beside an MDI area and a four-panel
 * status bar. Callers then register, through DefineTela or DefineTelaMdi, how to make each screen,
 * which enables its action; Abre shows it either as a dialog over the backdrop or as a maximised
 * MDI child. On the first show FormShow fills the header and status bar from the command line,
 * Kelvro.ini and CADCLI.
 */
#include "PrincipalPRALM.h"

#include "Aplicacao.h"
#include "BaseDados.h"
#include "ConfiguracaoRegional.h"
#include "Cores.h"
#include "EFocCol.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "LugarJanela.h"
#include "SqlQuery.h"
#include "Transacao.h"
#include "UCaminhoNotas.h"
#include "UFundo.h"
#include "funcoes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

// Set by the constructor before the data module is made, and cleared by the destructor only while
// it still names this window.
TFrmPrincipalPRALM *FrmPrincipalPRALM = nullptr;

namespace {

// Buttons, the menu and the launcher carry tag 99, so that the focus colouring and the flat
// look leave them alone.
constexpr int kTagIgnorado = 99;

// The title of every message MensagemAtencao shows.
const QString kTitulo = QStringLiteral("Atenção");

// The actions whose screen is shown over the backdrop, and those that open an MDI child.
const std::array kAcoesFundo{
    "AcCadDadosOrgaos", "AcCadGestores", "AcCadResponsavel", "AcCadObras", "AcCadDiarias", "AcRelExtra",
    "AcRelFonteRecurso", "AcRelConta", "AcRelUnidOrcRec", "AcRelFolha", "AcRelOrgaos",
    "AcRelUnidGestora", "AcRelUnidOrc", "ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1",
    "ImportaoArquivosdaFolhadePagto1", "CompararArquivoExternodaFolhadePagamento1",
};
// Matched against each action's objectName, so every entry must be spelled exactly as the name
// given to CriaAcao; an unmatched name leaves its action unwired and refused by DefineTela or
// DefineTelaMdi.
const std::array kAcoesMdi{"AcGerar", "AcCadRPPS"};

// Compares the action's objectName with each name in turn; a null action is in no list.
template <size_t N>
bool pertence(const std::array<const char *, N> &nomes, const QAction *acao)
{
    for (const char *nome : nomes) {
        if (acao && acao->objectName() == QLatin1String(nome))
            return true;
    }
    return false;
}

// The date and time as the suite's workstations write them: the time is left out at midnight.
QString DataHoraTexto(const QDateTime &momento)
{
    // A stamp at exactly 00:00:00 gives the date alone; one at 14:05:09 gets " 14:05:09" after the
    // date.
    QString texto = FormataData(momento.date(), QStringLiteral("dd/mm/yyyy"));
    if (momento.time() != QTime(0, 0))
        texto += QLatin1Char(' ') + momento.time().toString(QStringLiteral("hh:mm:ss"));
    return texto;
}

void MensagemAtencao(const QString &texto, TipoMensagem tipo)
{
    // Offers only an OK button; the answer is not read.
    MensagemBotoes(texto, tipo, mbOK, {}, mrOk, 0, kTitulo);
}

// Keeps the window's painting locked while an MDI child is built, shown and maximised, also
// when the child raises.
class PinturaTravada {
public:
    // The destructor turns updates back on also when the code between throws, so the window does
    // not stay frozen; copies are barred so one lock is released once.
    explicit PinturaTravada(QWidget *janela) : janela_(janela) { janela_->setUpdatesEnabled(false); }
    ~PinturaTravada() { janela_->setUpdatesEnabled(true); }
    PinturaTravada(const PinturaTravada &) = delete;
    PinturaTravada &operator=(const PinturaTravada &) = delete;

private:
    QWidget *janela_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Launcher group
// ---------------------------------------------------------------------------------------------

TGrupoLancador::TGrupoLancador(const QString &titulo, QWidget *parent) : QWidget(parent)
{
    // The title is a checkable button that starts checked: its toggled signal, wired below, shows
    // or hides the buttons, so checked means the group is open.
    Titulo = new QToolButton(this);
    Titulo->setText(titulo);
    Titulo->setCheckable(true);
    Titulo->setChecked(true);
    Titulo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Titulo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Titulo->setProperty("tag", kTagIgnorado);
    Titulo->setStyleSheet(QStringLiteral("QToolButton { background: white; color: black; font-weight: bold;"
                                         " border: 1px solid #004040; padding: 4px; text-align: left; }"));

    conteudo_ = new QWidget(this);
    auto *botoes = new QVBoxLayout(conteudo_);
    botoes->setContentsMargins(6, 2, 6, 4);
    botoes->setSpacing(1);

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(Titulo);
    coluna->addWidget(conteudo_);

    connect(Titulo, &QToolButton::toggled, conteudo_, &QWidget::setVisible);
}

QToolButton *TGrupoLancador::AdicionaBotaoInativo(QAction *acao)
{
    // Made as a child of conteudo_ and added to its layout, so Botoes finds it. It stays disabled
    // and has no action, so nothing triggers it.
    auto *botao = new QToolButton(conteudo_);
    // Named Bt plus the action's name, e.g. BtAcRelFonteRecurso.
    botao->setObjectName(QStringLiteral("Bt") + acao->objectName());
    botao->setText(acao->text());
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    botao->setAutoRaise(true);
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    botao->setProperty("tag", kTagIgnorado);
    botao->setStyleSheet(QStringLiteral("QToolButton { color: white; text-align: left; padding: 3px; }"
                                        " QToolButton:disabled { color: #9CC; }"
                                        " QToolButton:hover { color: yellow; }"));
    botao->setEnabled(false);
    conteudo_->layout()->addWidget(botao);
    return botao;
}

QToolButton *TGrupoLancador::AdicionaBotao(QAction *acao)
{
    QToolButton *botao = AdicionaBotaoInativo(acao);
    // The default action gives the button its text and enabled state and is triggered on click, so
    // from now on the button follows the action instead of the disabled state set above.
    botao->setDefaultAction(acao);
    return botao;
}

QList<QToolButton *> TGrupoLancador::Botoes() const
{
    // Only direct children of conteudo_: the buttons of the two Adiciona methods, not the title.
    return conteudo_->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Opening and closing only change the title's checked state; the toggled connection shows or hides
// the buttons, and a call that leaves the state as it was emits nothing.
void TGrupoLancador::Abre() { Titulo->setChecked(true); }
void TGrupoLancador::Fecha() { Titulo->setChecked(false); }
bool TGrupoLancador::Aberto() const { return Titulo->isChecked(); }

// ---------------------------------------------------------------------------------------------
// Main window
// ---------------------------------------------------------------------------------------------

QIcon IconePrograma()
{
    // A sheet with lines of text, in the launcher's teal: the program writes text files.
    QIcon icone;
    // One pixmap per size. For 16: the page starts at x 3, 10 wide and 15 high; lines start 4
    // down, every 3 pixels while below 13, giving three 1-pixel lines at y 4, 7 and 10, 6 wide.
    // For 32: four 2-pixel lines at y 8, 14, 20 and 26, 12 wide.
    for (const int lado : {16, 32}) {
        QPixmap folha(lado, lado);
        folha.fill(Qt::transparent);
        QPainter p(&folha);
        const QColor teal = CorDeTColor(0x808000);
        const int margem = lado / 8;
        const QRect pagina(margem + lado / 16, 0, lado - 2 * margem - lado / 8, lado - 1);
        p.setPen(teal);
        p.setBrush(Qt::white);
        p.drawRect(pagina);
        for (int y = pagina.top() + lado / 4; y < pagina.bottom() - 1; y += lado / 5)
            p.fillRect(pagina.left() + lado / 8, y, pagina.width() - lado / 4, qMax(1, lado / 16), teal);
        p.end();
        icone.addPixmap(folha);
    }
    return icone;
}

TFrmPrincipalPRALM::TFrmPrincipalPRALM(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalPRALM"));
    // Set before TituloSemONomeDoPrograma, whose filter hands each later title, this one too once
    // the window is shown, to the window manager without the program's name.
    setWindowTitle(QStringLiteral("PRALM [2012]"));
    TituloSemONomeDoPrograma(*this);
    // Every window of the program, the screens inside the main window too, shows the
    // program's own icon instead of the toolkit's.
    QApplication::setWindowIcon(IconePrograma());
    // Published before the data module is made, so code run during its creation can already reach
    // the window.
    FrmPrincipalPRALM = this;
    // The program's own path is dropped: Argumentos[0] must be "ok" and Argumentos[1] is the user
    // name shown in the status bar.
    Argumentos = QCoreApplication::arguments().mid(1);

    modulo_ = std::make_unique<Tdm>();
    // dm must point at the module before Qr is built on its connection; the window owns the module
    // through modulo_.
    dm = modulo_.get();
    Qr = std::make_unique<SqlQuery>(dm->Conexao);

    // Each action starts disabled; those in kAcoesFundo are already wired to Abre by CriaAcao, and
    // apart from the three enabled below they wait for DefineTela or DefineTelaMdi.
    AcGerar = CriaAcao("AcGerar", QStringLiteral("Gerar Arquivos"));
    AcCadDadosOrgaos = CriaAcao("AcCadDadosOrgaos", QStringLiteral("Dados dos Orgãos"));
    AcCadGestores = CriaAcao("AcCadGestores", QStringLiteral("Gestores e Ordenadores"));
    AcCadResponsavel = CriaAcao("AcCadResponsavel", QStringLiteral("Responsável pelo Envio"));
    AcCadObras = CriaAcao("AcCadObras", QStringLiteral("Obras"));
    AcCadDiarias = CriaAcao("AcCadDiarias", QStringLiteral("Diárias"));
    AcCadRPPS = CriaAcao("AcCadRPPS", QStringLiteral("RPPS"));
    AcRelExtra = CriaAcao("AcRelExtra", QStringLiteral("Extra Orçamentária"));
    AcRelFonteRecurso = CriaAcao("AcRelFonteRecurso", QStringLiteral("Fonte de Recurso"));
    AcRelConta = CriaAcao("AcRelConta", QStringLiteral("Conta Bancária"));
    AcRelUnidOrcRec = CriaAcao("AcRelUnidOrcRec", QStringLiteral("Unid. Orç. p/ Receitas"));
    AcRelFolha = CriaAcao("AcRelFolha", QStringLiteral("Folha de Pagamento"));
    AcRelOrgaos = CriaAcao("AcRelOrgaos", QStringLiteral("Orgãos"));
    AcRelUnidGestora = CriaAcao("AcRelUnidGestora", QStringLiteral("Unidade Gestora"));
    AcRelUnidOrc = CriaAcao("AcRelUnidOrc", QStringLiteral("Unidade Orçamentária"));
    AcUtilEditor = CriaAcao("AcUtilEditor", QStringLiteral("Editor de arquivos"));

    ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1 =
        CriaAcao("ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1",
                 QStringLiteral("Obras Municipais/Serviços de Engenharia (OS.OSE - 901)"));
    ImportaoArquivosdaFolhadePagto1 = CriaAcao("ImportaoArquivosdaFolhadePagto1",
                                               QStringLiteral("Importação dos Arquivos da Folha de Pagto (.CPF)"));
    CompararArquivoExternodaFolhadePagamento1 = CriaAcao("CompararArquivoExternodaFolhadePagamento1",
                                                         QStringLiteral("Comparar Arquivo Externo da Folha de Pagamento"));
    CaminhodoEditordeTextoBlocodeNotas1 = CriaAcao("CaminhodoEditordeTextoBlocodeNotas1",
                                                   QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"));
    AcertaCadastrosDuplicadorFornecedores1 = CriaAcao("AcertaCadastrosDuplicadorFornecedores1",
                                                      QStringLiteral("Acerta Cadastros Duplicados  (Fornecedores)"));

    // The screens of this layer are at hand; the others wait for DefineTela.
    for (QAction *acao : {AcUtilEditor, CaminhodoEditordeTextoBlocodeNotas1, AcertaCadastrosDuplicadorFornecedores1})
        acao->setEnabled(true);
    connect(AcUtilEditor, &QAction::triggered, this, &TFrmPrincipalPRALM::AcUtilEditorExecute);
    connect(CaminhodoEditordeTextoBlocodeNotas1, &QAction::triggered, this,
            &TFrmPrincipalPRALM::CaminhodoEditordeTextoBlocodeNotas1Click);
    connect(AcertaCadastrosDuplicadorFornecedores1, &QAction::triggered, this,
            &TFrmPrincipalPRALM::AcertaCadastrosDuplicadorFornecedores1Click);
    // AcGerar and AcCadRPPS are MDI actions, which CriaAcao leaves unwired, so their handlers
    // reach Abre here.
    connect(AcGerar, &QAction::triggered, this, &TFrmPrincipalPRALM::AcGerarExecute);
    connect(AcCadRPPS, &QAction::triggered, this, &TFrmPrincipalPRALM::AcCadRPPSExecute);

    // The menu and the launcher are built after every action exists, since both take the action
    // pointers.
    CriaMenu();
    CriaLayout();

    // The focused edit of every screen turns money green; controls tagged 99 keep their look.
    EvFocusColor1 = new TEvFocusColor(this);
    EvFocusColor1->setObjectName(QStringLiteral("EvFocusColor1"));
    EvFocusColor1->SetChangeFont(false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    EvFocusColor1->SetFont(tahoma);
    EvFocusColor1->SetSkipTag(kTagIgnorado);
    EvFocusColor1->SetColor(CorDeTColor(0xC0DCC0));  // clMoneyGreen
}

TFrmPrincipalPRALM::~TFrmPrincipalPRALM()
{
    // MDI children are deleted first, while dm and Qr still exist for the screens they hold; Qr
    // goes before the module whose connection it uses.
    for (QMdiSubWindow *filho : AreaMdi->subWindowList())
        delete filho;
    Qr.reset();
    Transacao = nullptr;  // the connection rolls back what is still open
    modulo_.reset();
    if (FrmPrincipalPRALM == this)
        FrmPrincipalPRALM = nullptr;
}

QAction *TFrmPrincipalPRALM::CriaAcao(const char *nome, const QString &legenda)
{
    auto *acao = new QAction(legenda, this);
    acao->setObjectName(QLatin1String(nome));
    acao->setEnabled(false);
    // Actions for screens over the backdrop call Abre with themselves; until DefineTela registers
    // them, Abre finds nothing and returns.
    if (pertence(kAcoesFundo, acao))
        connect(acao, &QAction::triggered, this, [this, acao] { Abre(acao); });
    return acao;
}

void TFrmPrincipalPRALM::CriaMenu()
{
    // Tagged 99 so the focus colouring leaves the menu alone; the QMenu rules of its style sheet
    // reach the drop-down menus, which addMenu makes as its children.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setProperty("tag", kTagIgnorado);
    // White menus, a teal selection framed in black.
    const QColor selecao = CorDeTColor(0x9F9F00);
    MainMenu1->setStyleSheet(QStringLiteral("QMenuBar { background: white; }"
                                            " QMenu { background: white; border: 1px solid #808080; }"
                                            " QMenu::item { padding: 4px 24px 4px 28px; }"
                                            " QMenu::item:selected { background: %1; color: white; border: 1px solid black; }"
                                            " QMenu::item:disabled { color: #A0A0A0; }")
                                 .arg(selecao.name()));
    setMenuBar(MainMenu1);

    // Entries without a handler do nothing when chosen.
    auto inerte = [](QMenu *menu, const QString &texto) { return menu->addAction(texto); };
    // Entries that open the same screen as a launcher action: enabled as that action is. The
    // resource groups' relation is reached here only: its launcher button stays disabled.
    auto pelaAcao = [this](QMenu *menu, const QString &texto, QAction *acao) {
        // The entry is a separate action: it copies the launcher action's enabled state now and on
        // every change, and triggering it triggers that action, so both open the screen the same
        // way.
        QAction *entrada = menu->addAction(texto);
        entrada->setEnabled(acao->isEnabled());
        connect(acao, &QAction::changed, entrada, [entrada, acao] { entrada->setEnabled(acao->isEnabled()); });
        connect(entrada, &QAction::triggered, acao, &QAction::trigger);
        return entrada;
    };

    QMenu *cadastros = MainMenu1->addMenu(QStringLiteral("   Cadastros"));
    pelaAcao(cadastros, QStringLiteral("Orgãos (OR.BAS - 103)"), AcCadDadosOrgaos);
    pelaAcao(cadastros, QStringLiteral("Gestores/Ordenadores (GE.BAS  - 101)"), AcCadGestores);
    pelaAcao(cadastros, QStringLiteral("Responsáveis pela Geração e Envio (RC.CTR - 999)"), AcCadResponsavel);
    // The action itself is placed in the menu, so entry and action are one and share their state.
    cadastros->addAction(ArquivoOSOSECadastrodeObrasMunicipaisouServiosdeEngenharia1);
    // The allowances entry opens what the launcher's "Diárias" opens, when it has a screen.
    pelaAcao(cadastros, QStringLiteral("Diárias (DA.OUT - 805)"), AcCadDiarias);
    cadastros->addSeparator();
    pelaAcao(cadastros, QStringLiteral("RPPS Manual"), AcCadRPPS);

    QMenu *relacionamento = MainMenu1->addMenu(QStringLiteral("Relacionamento"));
    pelaAcao(relacionamento, QStringLiteral("Contas Extra-Orçamentárias"), AcRelExtra);
    // The separator and the "Vinculos de Aplicação" entry are created hidden; the entry has no
    // handler.
    QAction *separadorVinculos = relacionamento->addSeparator();
    QAction *vinculos = inerte(relacionamento, QStringLiteral("Vinculos de Aplicação"));
    separadorVinculos->setVisible(false);
    vinculos->setVisible(false);
    relacionamento->addSeparator();
    pelaAcao(relacionamento, QStringLiteral("Fontes de Recurso"), AcRelFonteRecurso);
    pelaAcao(relacionamento, QStringLiteral("Contas Bancárias com Unidades Orçamentárias"), AcRelConta);
    pelaAcao(relacionamento, QStringLiteral("Definir Unidade Orçamentária padrão para as  Receitas"), AcRelUnidOrcRec);
    pelaAcao(relacionamento, QStringLiteral("Configuração dos Tipos de Folha de Pagamento / Diárias"), AcRelFolha);
    relacionamento->addSeparator();
    pelaAcao(relacionamento, QStringLiteral("Códigos para Unidades Orçamentárias (UO.BAS - 104)"), AcRelUnidOrc);
    pelaAcao(relacionamento, QStringLiteral("Códigos para Orgãos (OR.BAS - 103)"), AcRelOrgaos);
    pelaAcao(relacionamento, QStringLiteral("Códigos para Unidades Gestoras (UG.BAS - 108) "), AcRelUnidGestora);

    QMenu *utilitarios = MainMenu1->addMenu(QStringLiteral("   Utilitários"));
    utilitarios->addAction(ImportaoArquivosdaFolhadePagto1);
    utilitarios->addAction(CompararArquivoExternodaFolhadePagamento1);
    utilitarios->addSeparator();
    utilitarios->addAction(CaminhodoEditordeTextoBlocodeNotas1);
    utilitarios->addSeparator();
    utilitarios->addAction(AcertaCadastrosDuplicadorFornecedores1);
}

void TFrmPrincipalPRALM::CriaLayout()
{
    const QColor teal = CorDeTColor(0x808000);

    // Header: the year twice, a dark grey copy five pixels right and six down behind a white
    // one, and "Sair" on the right.
    PanelTopo = new QFrame;
    PanelTopo->setObjectName(QStringLiteral("PanelTopo"));
    // A fixed 71-pixel strip filled with black: autoFillBackground makes the palette's Window
    // colour paint it.
    PanelTopo->setFixedHeight(71);
    PanelTopo->setAutoFillBackground(true);
    QPalette preto = PanelTopo->palette();
    preto.setColor(QPalette::Window, Qt::black);
    PanelTopo->setPalette(preto);

    auto *imagemAno = new QWidget(PanelTopo);
    imagemAno->setObjectName(QStringLiteral("ImagemAno"));
    imagemAno->setFixedSize(300, 60);
    QFont fonteAno;
    // Families are tried in order, so a desktop without the first takes the next.
    fonteAno.setFamilies({QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman"), QStringLiteral("DejaVu Serif")});
    fonteAno.setPixelSize(37);
    fonteAno.setBold(true);
    fonteAno.setItalic(true);
    // LabANO2 is made first so LabANO1, the later sibling, is drawn on top of it; both read "- "
    // until FormShow writes the year.
    LabANO2 = new QLabel(imagemAno);
    LabANO2->setObjectName(QStringLiteral("LabANO2"));
    LabANO1 = new QLabel(imagemAno);
    LabANO1->setObjectName(QStringLiteral("LabANO1"));
    for (QLabel *rotulo : {LabANO2, LabANO1}) {
        rotulo->setFont(fonteAno);
        rotulo->setText(QStringLiteral("- "));
    }
    LabANO2->setStyleSheet(QStringLiteral("color: #404040;"));
    LabANO1->setStyleSheet(QStringLiteral("color: white;"));
    LabANO2->move(5, 6);
    LabANO1->move(0, 0);

    SpeedButton1 = new QToolButton(PanelTopo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sair"));
    SpeedButton1->setProperty("tag", kTagIgnorado);
    SpeedButton1->setFixedSize(70, 40);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: 1px solid #606060; }"
                                               " QToolButton:hover { background: #303030; }"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmPrincipalPRALM::SpeedButton1Click);

    auto *linhaTopo = new QHBoxLayout(PanelTopo);
    linhaTopo->setContentsMargins(8, 0, 12, 0);
    // Stretches on both sides centre the year in the space left of the Sair button.
    linhaTopo->addStretch(1);
    linhaTopo->addWidget(imagemAno);
    linhaTopo->addStretch(1);
    linhaTopo->addWidget(SpeedButton1);

    // Launcher bar.
    PanelLancador = new QFrame;
    PanelLancador->setObjectName(QStringLiteral("PanelLancador"));
    PanelLancador->setFixedWidth(201);
    PanelLancador->setAutoFillBackground(true);
    QPalette fundoLancador = PanelLancador->palette();
    fundoLancador.setColor(QPalette::Window, teal);
    PanelLancador->setPalette(fundoLancador);
    PanelLancador->setProperty("tag", kTagIgnorado);

    RzGroupBar1 = new QWidget(PanelLancador);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    GrupoGerar = new TGrupoLancador(QStringLiteral("Gerar Arquivos"), RzGroupBar1);
    GrupoGerar->AdicionaBotao(AcGerar);
    GrupoCadastros = new TGrupoLancador(QStringLiteral("Cadastros"), RzGroupBar1);
    for (QAction *acao : {AcCadDadosOrgaos, AcCadGestores, AcCadResponsavel, AcCadObras, AcCadDiarias, AcCadRPPS})
        GrupoCadastros->AdicionaBotao(acao);
    GrupoRelacionamentos = new TGrupoLancador(QStringLiteral("Relacionamentos"), RzGroupBar1);
    GrupoRelacionamentos->AdicionaBotao(AcRelExtra);
    GrupoRelacionamentos->AdicionaBotaoInativo(AcRelFonteRecurso);
    for (QAction *acao : {AcRelConta, AcRelUnidOrcRec, AcRelFolha, AcRelOrgaos, AcRelUnidGestora, AcRelUnidOrc})
        GrupoRelacionamentos->AdicionaBotao(acao);
    GrupoUtilitarios = new TGrupoLancador(QStringLiteral("Utilitários"), RzGroupBar1);
    GrupoUtilitarios->AdicionaBotao(AcUtilEditor);
    // Utilitários starts collapsed; FormShow collapses the other three on the first show.
    GrupoUtilitarios->Fecha();
    auto *grupos = new QVBoxLayout(RzGroupBar1);
    grupos->setContentsMargins(4, 4, 4, 4);
    grupos->setSpacing(4);
    for (TGrupoLancador *grupo : {GrupoGerar, GrupoCadastros, GrupoRelacionamentos, GrupoUtilitarios})
        grupos->addWidget(grupo);
    // The stretch keeps the groups at the top; RzGroupBar1 takes the column's spare height so
    // BitHelp sits at its foot.
    grupos->addStretch(1);

    BitHelp = new QToolButton(PanelLancador);
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitHelp->setText(QStringLiteral("Arquivo de Help"));
    BitHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    BitHelp->setProperty("tag", kTagIgnorado);
    BitHelp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BitHelp, &QToolButton::clicked, this, &TFrmPrincipalPRALM::BitHelpClick);

    auto *colunaLancador = new QVBoxLayout(PanelLancador);
    colunaLancador->setContentsMargins(0, 0, 0, 4);
    colunaLancador->addWidget(RzGroupBar1, 1);
    colunaLancador->addWidget(BitHelp);

    AreaMdi = new QMdiArea;
    AreaMdi->setObjectName(QStringLiteral("AreaMdi"));

    auto *centro = new QWidget;
    auto *linhaCentro = new QHBoxLayout;
    linhaCentro->setContentsMargins(0, 0, 0, 0);
    linhaCentro->setSpacing(0);
    linhaCentro->addWidget(PanelLancador);
    linhaCentro->addWidget(AreaMdi, 1);
    auto *coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(PanelTopo);
    coluna->addLayout(linhaCentro, 1);
    setCentralWidget(centro);

    // Status bar: year, client, version and user, centred; the last panel takes the rest.
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panels 0 to 2 are fixed at 108, 360 and 110 pixels (minimum equals maximum); panel 3 starts
    // at 40 and takes the rest through its stretch of 1. FormShow fills them with year, client,
    // version and user.
    const int larguras[4] = {108, 360, 110, 40};
    for (int i = 0; i < 4; ++i) {
        paineis_[i] = new QLabel(StatusBar1);
        paineis_[i]->setAlignment(Qt::AlignCenter);
        paineis_[i]->setMinimumWidth(larguras[i]);
        if (i < 3)
            paineis_[i]->setMaximumWidth(larguras[i]);
        StatusBar1->addWidget(paineis_[i], i < 3 ? 0 : 1);
    }
    setStatusBar(StatusBar1);
}

QString TFrmPrincipalPRALM::Painel(int indice) const
{
    // Outside 0 to 3 the answer is an empty string, e.g. Painel(4).
    return indice >= 0 && indice < 4 ? paineis_[indice]->text() : QString();
}

void TFrmPrincipalPRALM::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later shows, such as after a restore, leave the window
    // as it is.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrmPrincipalPRALM::FormShow()
{
    // Set here too, so a direct call before the first show keeps showEvent from running it again.
    mostrado_ = true;
    const QString atualizacao = LocalizaArquivo(DiretorioExe(), QStringLiteral("PRALM8.exe"));
    // Without PRALM8.exe found from the program's directory, the title stays as the constructor
    // set it.
    if (QFileInfo(atualizacao).isFile()) {
        setWindowTitle(QStringLiteral("KELVRO 8.0 - MODULO PRALM - Atualizado dia ")
                       + DataHoraTexto(QFileInfo(atualizacao).lastModified()) + QStringLiteral("   Versão : ") + VersaoExe());
    }

    // value(0) is empty when no argument was given, which is refused as well.
    if (Argumentos.value(0) != QLatin1String("ok")) {
        MensagemAtencao(QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"), TipoMensagem::Erro);
        Aplicacao::solicitaTermino();
    }

    paineis_[2]->setText(QStringLiteral("Versão : ") + VersaoExe());
    // value(1) is empty when absent, leaving "Usuário: " alone.
    paineis_[3]->setText(QStringLiteral("Usuário: ") + Argumentos.value(1));

    // Only a screen exactly 800 pixels wide maximises the window; any other width leaves its state
    // as it stands.
    if (QScreen *tela = screen(); tela && tela->size().width() == 800)
        setWindowState(windowState() | Qt::WindowMaximized);

    const TIniFile kelvro(LocalizaArquivo(DiretorioExe(), QStringLiteral("Kelvro.ini")));
    // The year comes from key ano of section KELVRO, empty when missing.
    paineis_[0]->setText(kelvro.ReadString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QString()));

    // Closed before its SQL changes so the same query can be opened again; the fields read are
    // those of the current row after Open.
    Qr->Close();
    Qr->SetSQL(QStringLiteral("SELECT MEXER, CLNT1 FROM CADCLI"));
    Qr->Open();
    AnoExercicio = Qr->FieldByName(QStringLiteral("MEXER")).AsString();
    paineis_[1]->setText(Qr->FieldByName(QStringLiteral("CLNT1")).AsString());
    // Both labels get the same text and adjustSize, so each grows from the width of "- " to fit
    // the year.
    for (QLabel *rotulo : {LabANO1, LabANO2}) {
        rotulo->setText(QStringLiteral("- ") + AnoExercicio + QLatin1Char(' '));
        rotulo->adjustSize();
    }

    // With Utilitários already closed, all four groups are collapsed after the first show.
    GrupoCadastros->Fecha();
    GrupoRelacionamentos->Fecha();
    GrupoGerar->Fecha();
}

// ---------------------------------------------------------------------------------------------
// Opening the screens
// ---------------------------------------------------------------------------------------------

void TFrmPrincipalPRALM::DefineTela(QAction *acao, FabricaDialogo fabrica)
{
    // Only names in kAcoesFundo take a dialog maker, and an empty maker is refused; both throw
    // std::invalid_argument before anything changes.
    if (!pertence(kAcoesFundo, acao) || !fabrica)
        throw std::invalid_argument("DefineTela: a ação não abre uma tela sobre o fundo");
    // A second definition for the same action replaces the first. The empty screen maker is how
    // Abre tells a dialog from an MDI child.
    aberturas_[acao] = Abertura{std::move(fabrica), {}};
    // Enabling the action enables its launcher button through setDefaultAction and its menu entry
    // through the changed signal.
    acao->setEnabled(true);
}

void TFrmPrincipalPRALM::DefineTelaMdi(QAction *acao, FabricaTela fabrica)
{
    // Only AcGerar and AcCadRPPS qualify; the dialog maker is left empty.
    if (!pertence(kAcoesMdi, acao) || !fabrica)
        throw std::invalid_argument("DefineTelaMdi: a ação não abre uma janela filha");
    aberturas_[acao] = Abertura{{}, std::move(fabrica)};
    acao->setEnabled(true);
}

void TFrmPrincipalPRALM::Abre(QAction *acao)
{
    const auto abertura = aberturas_.find(acao);
    // An action with nothing registered does nothing.
    if (abertura == aberturas_.end())
        return;
    // A set dialog maker wins; otherwise the screen maker from DefineTelaMdi is used.
    if (abertura->second.dialogo)
        MostraTelaComFundo(abertura->second.dialogo);
    else
        AbreFilhoMdi(abertura->second.tela);
}

void TFrmPrincipalPRALM::MostraTelaComFundo(const FabricaDialogo &fabrica)
{
    // The unique_ptr frees the dialog when MostraFormComFundo returns, or when it throws.
    std::unique_ptr<QDialog> tela(fabrica());
    MostraFormComFundo(tela.get());
}

void TFrmPrincipalPRALM::AbreFilhoMdi(const FabricaTela &fabrica)
{
    // A visible current child is asked to close before the new screen is made; with
    // WA_DeleteOnClose set on it below, closing frees it.
    if (QMdiSubWindow *ativo = AreaMdi->currentSubWindow(); ativo && !ativo->isHidden())
        ativo->close();
    QWidget *tela = fabrica();
    // The lock starts after the screen is built and ends when the function returns, after
    // showMaximized, so the window repaints with the child already maximised.
    PinturaTravada travada(this);
    QMdiSubWindow *filho = AreaMdi->addSubWindow(tela);
    // Closing the child, by its own buttons or SpeedButton1Click, frees it and the screen inside.
    filho->setAttribute(Qt::WA_DeleteOnClose);
    filho->showMaximized();
}

// Wired in the constructor, since CriaAcao connects only the kAcoesFundo actions.
void TFrmPrincipalPRALM::AcGerarExecute() { Abre(AcGerar); }
void TFrmPrincipalPRALM::AcCadRPPSExecute() { Abre(AcCadRPPS); }

void TFrmPrincipalPRALM::AcUtilEditorExecute()
{
    // Shown modally on its own, without the backdrop that the menu's
    // CaminhodoEditordeTextoBlocodeNotas1 entry gives the same screen.
    TfrmCaminhoNotas tela;
    tela.exec();
}

void TFrmPrincipalPRALM::CaminhodoEditordeTextoBlocodeNotas1Click()
{
    MostraTelaComFundo([] { return new TfrmCaminhoNotas; });
}

void TFrmPrincipalPRALM::SpeedButton1Click()
{
    // Sair asks Aplicacao to end the program with 0 only when no MDI child is showing; otherwise
    // it closes the current child and the program stays. The QPointer turns null if the child is
    // destroyed while closing, which skips the delete.
    QPointer<QMdiSubWindow> ativo = AreaMdi->currentSubWindow();
    if (!ativo || ativo->isHidden()) {
        Aplicacao::solicitaTermino(0);
        return;
    }
    // A child that refuses to close (a run in progress) is not freed under its own feet.
    if (ativo->close() && ativo)
        delete ativo.data();
}

void TFrmPrincipalPRALM::BitHelpClick() { AbreAjuda(QStringLiteral("::/PRALM_SIM_PG1.htm")); }

void TFrmPrincipalPRALM::AcertaCadastrosDuplicadorFornecedores1Click()
{
    // Trevalo.exe is looked for from the program's directory by LocalizaArquivo.
    const QString nome = QStringLiteral("Trevalo.exe");
    try {
        const QString programa = LocalizaArquivo(DiretorioExe(), nome);
        if (QFileInfo(programa).isFile()) {
            // A found program that fails to start throws into the catch below, which shows the
            // same message as any other failure in this block.
            if (!ExecutaComando(programa))
                throw std::runtime_error("o programa não pôde ser iniciado");
            return;
        }
        // Reached only when the file was not found: the message names the file and the directory
        // to copy it into.
        MensagemAtencao(QStringLiteral("O arquivo necessário para executar o programa não foi encontrado:\n\n") + nome
                            + QStringLiteral("\n\nFaça o download do arquivo na área de atualizações do suporte do "
                                             "sistema e copie-o para a pasta do programa:\n")
                            + DiretorioExe(),
                        TipoMensagem::Informacao);
    } catch (const std::exception &) {
        // Fifteen spaces pad both sides of the last line; the caught exception's own text is not
        // shown.
        const QString margem(15, QLatin1Char(' '));
        MensagemAtencao(QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\n\n") + margem
                            + QStringLiteral("Favor Verificar !!!") + margem,
                        TipoMensagem::Informacao);
    }
}
