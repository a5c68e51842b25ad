#include "UGerarArquivoTXT.h"

#include "BaseDados.h"
#include "KelvroDBGrid.h"
#include "RotuloElidido.h"
#include "LayoutsSIM.h"
#include "LocalizaEmpresa.h"
#include "TelaGeracao.h"
#include "UCaminhoNotas.h"
#include "UFundo.h"
#include "UOpenDiretorio.h"
#include "funcoes.h"
#include "uAppException.h"
#include "uDM_GerarArquivos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Lays the file checkboxes out in columns read downwards, as many columns as the scroll area's
// width holds (one at least), again whenever that width changes.
class ColunasQueCabem : public QObject {
public:
    ColunasQueCabem(QScrollArea *rolagem, QGridLayout *grade, std::vector<QCheckBox *> caixas)
        : QObject(rolagem), rolagem_(rolagem), grade_(grade), caixas_(std::move(caixas))
    {
        rolagem_->viewport()->installEventFilter(this);
        distribui();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            distribui();
        return false;
    }

private:
    void distribui()
    {
        int larguraCaixa = 1;
        for (const QCheckBox *c : caixas_)
            larguraCaixa = std::max(larguraCaixa, c->sizeHint().width());
        const QMargins m = grade_->contentsMargins();
        const int espaco = grade_->horizontalSpacing();
        const int livre = rolagem_->viewport()->width() - m.left() - m.right() - rolagem_->verticalScrollBar()->sizeHint().width();
        const int colunas = std::max(1, (livre + espaco) / (larguraCaixa + espaco));
        if (colunas == colunas_)
            return;
        colunas_ = colunas;
        const int linhas = int((caixas_.size() + size_t(colunas) - 1) / size_t(colunas));
        for (QCheckBox *c : caixas_)
            grade_->removeWidget(c);
        for (size_t i = 0; i < caixas_.size(); ++i)
            grade_->addWidget(caixas_[i], int(i) % linhas, int(i) / linhas);
    }

    QScrollArea *rolagem_;
    QGridLayout *grade_;
    std::vector<QCheckBox *> caixas_;
    int colunas_ = 0;
};

// The log rows the widths of its columns are measured on.
constexpr int kLinhasMedidasLog = 100;
// How often, in milliseconds, the file list follows a run.
constexpr qint64 kRitmoListaNaExecucao = 1000;

// Runs a handler of the screen; whatever escapes it goes to the application's handler (an
// abort silently), so that no exception crosses Qt's event delivery.
template <class F>
void protegido(QObject *origem, F &&f)
{
    try {
        f();
    } catch (...) {
        TAplicacao::TrataExcecao(origem);
    }
}

template <class W>
W *cria(QWidget *pai, const char *nome)
{
    auto *w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QComboBox *criaCombo(QWidget *pai, const char *nome, const QStringList &itens, int indice)
{
    auto *c = cria<QComboBox>(pai, nome);
    // A long item shows whole in the open list; closed, the combo takes the room it is given.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(18);
    c->addItems(itens);
    c->setCurrentIndex(indice);
    return c;
}

QCheckBox *criaCaixa(QWidget *pai, const char *nome, const QString &legenda, bool marcada)
{
    auto *c = cria<QCheckBox>(pai, nome);
    c->setText(legenda);
    c->setChecked(marcada);
    return c;
}

QGroupBox *grupo(const QString &titulo, QWidget *pai)
{
    return new QGroupBox(titulo, pai);
}

QLabel *negrito(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// ---------------------------------------------------------------------------------------------
// State icons, drawn once
// ---------------------------------------------------------------------------------------------

QImage desenhaIcone(int indice)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (indice) {
    case 0: {  // red cross: written with errors
        p.setPen(QPen(QColor(140, 10, 10), 1));
        p.setBrush(QColor(215, 35, 35));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
        p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
        break;
    }
    case 1: {  // green tick: written without errors
        QPainterPath tique;
        tique.moveTo(2.5, 8.5);
        tique.lineTo(6.3, 12.3);
        tique.lineTo(13.5, 3.5);
        p.setPen(QPen(QColor(10, 90, 20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tique);
        p.setPen(QPen(QColor(40, 175, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tique);
        break;
    }
    case 2: {  // hourglass: being filled
        QPainterPath vidro;
        vidro.moveTo(4, 2.5);
        vidro.lineTo(12, 2.5);
        vidro.lineTo(8.9, 8);
        vidro.lineTo(12, 13.5);
        vidro.lineTo(4, 13.5);
        vidro.lineTo(7.1, 8);
        vidro.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 110), 1));
        p.setBrush(QColor(225, 240, 250));
        p.drawPath(vidro);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 170, 40));
        QPainterPath areia;
        areia.moveTo(5.4, 13);
        areia.lineTo(10.6, 13);
        areia.lineTo(8, 10);
        areia.closeSubpath();
        areia.moveTo(5.6, 3.6);
        areia.lineTo(10.4, 3.6);
        areia.lineTo(8.6, 6.6);
        areia.lineTo(7.4, 6.6);
        areia.closeSubpath();
        p.drawPath(areia);
        p.setPen(QPen(QColor(110, 70, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 1.5), QPointF(13, 1.5));
        p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
        break;
    }
    case 3: {  // blank page: no record, no file
        QPainterPath folha;
        folha.moveTo(3.5, 1.5);
        folha.lineTo(9.5, 1.5);
        folha.lineTo(12.5, 4.5);
        folha.lineTo(12.5, 14.5);
        folha.lineTo(3.5, 14.5);
        folha.closeSubpath();
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(Qt::white);
        p.drawPath(folha);
        QPainterPath dobra;
        dobra.moveTo(9.5, 1.5);
        dobra.lineTo(9.5, 4.5);
        dobra.lineTo(12.5, 4.5);
        p.setBrush(QColor(220, 220, 220));
        p.drawPath(dobra);
        break;
    }
    default: {  // yellow shield with "!": warning or not generated by this module
        QPainterPath escudo;
        escudo.moveTo(8, 1);
        escudo.lineTo(14, 3);
        escudo.cubicTo(14, 9, 11.5, 12.5, 8, 15);
        escudo.cubicTo(4.5, 12.5, 2, 9, 2, 3);
        escudo.closeSubpath();
        p.setPen(QPen(QColor(130, 95, 0), 1));
        p.setBrush(QColor(250, 205, 20));
        p.drawPath(escudo);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(8, 11.6), 1.1, 1.1);
        break;
    }
    }
    return img;
}

// The legend of the states under the file list, in the order of the icons.
const char16_t *const kLegendas[] = {u"Dados incorretos", u"Com Sucesso", u"Sendo Preenchido", u"Nenhuma Informação",
                                     u"Advertência ou Não Gerado por este Módulo"};

}  // namespace

const QImage &TfrmGeraArquivoTXT::IconeStatus(int indice)
{
    // QImage, not QPixmap: the statics may outlive the application object.
    static const std::array<QImage, 5> icones = [] {
        std::array<QImage, 5> out;
        for (int i = 0; i < 5; ++i)
            out[size_t(i)] = desenhaIcone(i);
        return out;
    }();
    return icones[size_t(qBound(0, indice, 4))];
}

// ---------------------------------------------------------------------------------------------
// FormCreate
// ---------------------------------------------------------------------------------------------

TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(QWidget *parent)
    : QWidget(parent)
    , _DM_GeraArquivos(std::make_unique<TDM_GerarArquivos>())
{
    setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gera Arquivo TXT"));

    PTitulo = cria<QLabel>(this, "PTitulo");
    PTitulo->setAlignment(Qt::AlignCenter);
    PTitulo->setMinimumHeight(34);
    QFont fonteTitulo = PTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(fonteTitulo.pointSize() + 4);
    PTitulo->setFont(fonteTitulo);
    PTitulo->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3f7f, stop:1 #9fb7df); }"));

    PgGeral = cria<QTabWidget>(this, "PgGeral");
    TabGeracao = cria<QWidget>(nullptr, "TabGeracao");
    TabArquivos = cria<QWidget>(nullptr, "TabArquivos");
    TabErros = cria<QWidget>(nullptr, "TabErros");
    TabSQL = cria<QWidget>(nullptr, "TabSQL");
    PgGeral->addTab(TabGeracao, QStringLiteral("Geração de Arquivos"));
    PgGeral->addTab(TabArquivos, QStringLiteral("Escolha os Arquivos"));
    PgGeral->addTab(TabErros, QStringLiteral("Log de Erros"));
    PgGeral->addTab(TabSQL, QStringLiteral("SQL do Arquivo"));
    criaPaginaGeracao();
    criaPaginaArquivos();
    criaPaginaErros();
    criaPaginaSQL();

    btnGeraArq = cria<QPushButton>(this, "btnGeraArq");
    btnGeraArq->setText(QStringLiteral("Gerar Arquivos"));
    BitParar = cria<QPushButton>(this, "BitParar");
    BitParar->setText(QStringLiteral("Cancelar"));
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(btnGeraArq);
    barra->addWidget(BitParar);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(PTitulo);
    principal->addWidget(PgGeral, 1);
    principal->addLayout(barra);

    ligaMotor();
    ligaEventos();
    // Ctrl+F10 and the memos' keys are seen before the focused control sees them.
    qApp->installEventFilter(this);
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    qApp->removeEventFilter(this);
    // The grids let go of the engine's datasets before the engine, and the engine of the
    // controls before they go.
    GridList->SetDataSet(nullptr);
    DBGrid1->SetDataSet(nullptr);
    _DM_GeraArquivos->Tela = TTela();
    _DM_GeraArquivos->_AtualizaTela = nullptr;
    _DM_GeraArquivos->_VerificaSeFaz = nullptr;
    _DM_GeraArquivos.reset();
}

void TfrmGeraArquivoTXT::criaPaginaGeracao()
{
    QWidget *p = TabGeracao;

    auto *consolidar = grupo(QStringLiteral("Consolidar Informações?"), p);
    CheckConsolidar = criaCaixa(consolidar, "CheckConsolidar", QStringLiteral("Fazer Dados Consolidados"), true);
    (new QVBoxLayout(consolidar))->addWidget(CheckConsolidar);

    auto *diretorio = grupo(QStringLiteral("Informe o Diretório onde será gravado os arquivos"), p);
    EdCaminho = cria<QLineEdit>(diretorio, "EdCaminho");
    BtnAbrir = cria<QToolButton>(diretorio, "BtnAbrir");
    BtnAbrir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto *linhaDiretorio = new QHBoxLayout(diretorio);
    linhaDiretorio->addWidget(EdCaminho, 1);
    linhaDiretorio->addWidget(BtnAbrir);

    auto *referencia = grupo(QStringLiteral("Selecione a Referência"), p);
    CboMesSIM = criaCombo(referencia, "CboMesSIM", ItensMesSIM(), -1);
    CboMesSIM->setPlaceholderText(QStringLiteral("< Selecione o Periodo >"));
    auto *colunaReferencia = new QVBoxLayout(referencia);
    colunaReferencia->addWidget(CboMesSIM);
    colunaReferencia->addWidget(new QLabel(QStringLiteral("Exemplo: 00 - Orçamento, 01 - Janeiro, 02 - Fevereiro, etc."), referencia));

    auto *envio = grupo(QStringLiteral("Tipo de Envio"), p);
    ComboTipoEnvio = criaCombo(envio, "ComboTipoEnvio", ItensTipoEnvio(), 0);
    (new QVBoxLayout(envio))->addWidget(ComboTipoEnvio);

    auto *responsavel = grupo(QStringLiteral("Responsabilidade pelo Envio"), p);
    ComboResponsavel = criaCombo(responsavel, "ComboResponsavel", ItensResponsavel(), -1);
    (new QVBoxLayout(responsavel))->addWidget(ComboResponsavel);

    auto *balancete = grupo(QStringLiteral("Tipo de Balancete"), p);
    ComboTipoBalancete = criaCombo(balancete, "ComboTipoBalancete", ItensTipoBalancete(), -1);
    (new QVBoxLayout(balancete))->addWidget(ComboTipoBalancete);

    auto *entidade = grupo(QStringLiteral("Dados da Entidade"), p);
    EdMunicipio = cria<QLineEdit>(entidade, "EdMunicipio");
    EdMunicipio->setMaximumWidth(80);
    EdEmpresa = cria<QLineEdit>(entidade, "EdEmpresa");
    EdEmpresa->setMaximumWidth(80);
    BtnEntidade = cria<QToolButton>(entidade, "BtnEntidade");
    BtnEntidade->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    LblNome = cria<TRotuloElidido>(entidade, "LblNome");
    LblNome->setFrameShape(QFrame::StyledPanel);
    LblNome->setMinimumWidth(220);
    auto *gradeEntidade = new QGridLayout(entidade);
    gradeEntidade->addWidget(new QLabel(QStringLiteral("Cód. Município"), entidade), 0, 0);
    gradeEntidade->addWidget(new QLabel(QStringLiteral("Cód. Entidade"), entidade), 0, 1);
    gradeEntidade->addWidget(EdMunicipio, 1, 0);
    gradeEntidade->addWidget(EdEmpresa, 1, 1);
    gradeEntidade->addWidget(BtnEntidade, 1, 2);
    // The entity's name on a line of its own, across the group: beside the codes it had a
    // third of the width and the names came cut.
    gradeEntidade->addWidget(new QLabel(QStringLiteral("Entidade Contábil"), entidade), 2, 0, 1, 4);
    gradeEntidade->addWidget(LblNome, 3, 0, 1, 4);
    gradeEntidade->setColumnStretch(3, 1);

    PnlProgresso = grupo(QStringLiteral("Informações de Progresso de Criação dos Arquivos"), p);
    PnlProgresso->setObjectName(QStringLiteral("PnlProgresso"));
    // Drawn on its own during a run: with its own background, the page beneath is not drawn
    // again with it.
    PnlProgresso->setAutoFillBackground(true);
    // A file's description may be longer than the panel: cut at its end with "…", whole in its tip.
    Status = cria<TRotuloElidido>(PnlProgresso, "Status");
    Status->setText(QStringLiteral("..."));
    LabContaErros = cria<QLabel>(PnlProgresso, "LabContaErros");
    LabContaErros->setText(QStringLiteral("..."));
    // The texts of the run change at every file: they must not resize the panel and lay the
    // whole page out again each time.
    for (QLabel *l : {Status, LabContaErros})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgParcial = cria<QProgressBar>(PnlProgresso, "ProgParcial");
    ProgTotal = cria<QProgressBar>(PnlProgresso, "ProgTotal");
    for (QProgressBar *b : {ProgParcial, ProgTotal}) {
        b->setRange(0, 0);
        b->setValue(0);
        b->setRange(0, 1);
    }
    auto *gradeProgresso = new QGridLayout(PnlProgresso);
    gradeProgresso->addWidget(negrito(QStringLiteral("Gerando Arquivo: "), PnlProgresso), 0, 0);
    gradeProgresso->addWidget(Status, 0, 1);
    gradeProgresso->addWidget(negrito(QStringLiteral("Quant. de Erros:"), PnlProgresso), 1, 0);
    gradeProgresso->addWidget(LabContaErros, 1, 1);
    gradeProgresso->addWidget(ProgParcial, 2, 0, 1, 2);
    gradeProgresso->addWidget(ProgTotal, 3, 0, 1, 2);
    gradeProgresso->setColumnStretch(1, 1);

    btnEtiqueta = cria<QPushButton>(p, "btnEtiqueta");
    btnEtiqueta->setText(QStringLiteral("Imp. Etiqueta"));
    btnOficio = cria<QPushButton>(p, "btnOficio");
    btnOficio->setText(QStringLiteral("Imp. Oficio"));
    // Until a run has produced something to print.
    btnEtiqueta->setEnabled(false);
    btnOficio->setEnabled(false);
    CkZipar = criaCaixa(p, "CkZipar", QStringLiteral("Zipar Arquivos Gerados?"), false);

    GridList = cria<TKelvroDBGrid>(p, "GridList");
    GridList->SetColunas({{QStringLiteral("STATUS"), QStringLiteral("Status"), 44},
                          {QStringLiteral("NOME"), QStringLiteral("Nome"), 110},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao"), 330},
                          {QStringLiteral("LINHAS"), QStringLiteral("Qtde de Linhas"), 105},
                          {QStringLiteral("DATA"), QStringLiteral("Data Geração"), 90},
                          {QStringLiteral("TAMANHO"), QStringLiteral("Tamanho Arq."), 90},
                          {QStringLiteral("SALVOEM"), QStringLiteral("Salvo Em:"), 360}});
    GridList->SetDataSet(&_DM_GeraArquivos->CdsLista);

    auto *legenda = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *icone = new QLabel(p);
        icone->setPixmap(QPixmap::fromImage(IconeStatus(i)));
        legenda->addWidget(icone);
        legenda->addWidget(new QLabel(QString::fromUtf16(kLegendas[i]), p));
        legenda->addSpacing(12);
    }
    legenda->addStretch();

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnEtiqueta);
    botoes->addWidget(btnOficio);
    botoes->addStretch();
    botoes->addWidget(CkZipar);

    auto coluna = [](std::initializer_list<QWidget *> caixas) {
        auto *c = new QVBoxLayout;
        for (QWidget *w : caixas)
            c->addWidget(w);
        return c;
    };
    QVBoxLayout *direita = coluna({entidade, PnlProgresso});
    direita->addLayout(botoes);
    QVBoxLayout *esquerda = coluna({consolidar, diretorio, referencia});
    QVBoxLayout *meio = coluna({envio, responsavel, balancete});
    for (QVBoxLayout *c : {esquerda, meio, direita})
        c->addStretch();

    auto *topo = new QHBoxLayout;
    topo->addLayout(esquerda, 3);
    topo->addLayout(meio, 3);
    topo->addLayout(direita, 4);

    auto *pagina = new QVBoxLayout(p);
    pagina->addLayout(topo);
    pagina->addWidget(GridList, 1);
    pagina->addLayout(legenda);
}

void TfrmGeraArquivoTXT::criaPaginaArquivos()
{
    QWidget *p = TabArquivos;

    auto *grupos = grupo(QStringLiteral("Grupo de Documentos"), p);
    auto *colunaGrupos = new QVBoxLayout(grupos);
    QCheckBox **caixas[] = {&CheckBAS, &CheckORC, &CheckBAL, &CheckDCR, &CheckLCO, &CheckOSC, &CheckDCD,
                            &CheckCRD, &CheckOUT, &CheckOSE, &CheckCPF, &CheckRPP, &CheckPAT, &CheckCTR};
    const std::vector<const char *> &nomes = GruposSIM();
    for (size_t i = 0; i < nomes.size(); ++i) {
        *caixas[i] = criaCaixa(grupos, nomes[i], LegendaGrupo(QLatin1String(nomes[i])), true);
        colunaGrupos->addWidget(*caixas[i]);
    }
    colunaGrupos->addSpacing(8);
    CheckTOD = criaCaixa(grupos, "CheckTOD", QStringLiteral("Marcar Todos"), true);
    colunaGrupos->addWidget(CheckTOD);
    colunaGrupos->addStretch();

    PnlArquivos = grupo(QStringLiteral("Listagem dos arquivos a serem gerados"), nullptr);
    PnlArquivos->setObjectName(QStringLiteral("PnlArquivos"));
    // Eighty-six captions in three columns: a point smaller, so that a common screen holds them.
    QFont fonteArquivos = PnlArquivos->font();
    fonteArquivos.setPointSizeF(fonteArquivos.pointSizeF() - 1);
    PnlArquivos->setFont(fonteArquivos);
    auto *gradeArquivos = new QGridLayout(PnlArquivos);
    std::vector<QCheckBox *> arquivos;
    for (const LayoutSIM *layout : LayoutsComCaixa())
        arquivos.push_back(CriaCaixaArquivo(*layout, PnlArquivos));
    gradeArquivos->setVerticalSpacing(0);
    gradeArquivos->setHorizontalSpacing(2);
    gradeArquivos->setContentsMargins(4, 4, 4, 4);
    // The file checkboxes follow their groups only.
    PnlArquivos->setEnabled(false);
    // The list scrolls down on a small screen, never sideways: it takes as many columns as the
    // page's width holds. The scroll bar stays usable with the panel disabled.
    auto *rolagem = new QScrollArea(p);
    rolagem->setObjectName(QStringLiteral("RolagemArquivos"));
    rolagem->setWidget(PnlArquivos);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ColunasQueCabem(rolagem, gradeArquivos, std::move(arquivos));

    CheckBoxXML = criaCaixa(p, "CheckBoxXML", QStringLiteral("Marcar/Desmarcar Todos."), true);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grupos);
    topo->addWidget(rolagem, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(
        new QLabel(QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido."), p),
        1);
    rodape->addWidget(CheckBoxXML);
    auto *pagina = new QVBoxLayout(p);
    pagina->addLayout(topo, 1);
    pagina->addLayout(rodape);
}

void TfrmGeraArquivoTXT::criaPaginaErros()
{
    QWidget *p = TabErros;
    ComboFiltroErro = criaCombo(p, "ComboFiltroErro", ItensFiltroErro(), 2);
    ComboXML = criaCombo(p, "ComboXML", {QStringLiteral("TODOS")}, 0);
    ComboXML->setMinimumWidth(320);

    DBGrid1 = cria<TKelvroDBGrid>(p, "DBGrid1");
    // The log keeps a file's name in 60 characters; the grid shows the layout's whole name. The
    // files with findings are those of the file filter: each is measured for the column, however
    // few its rows in a large log.
    auto arquivosDoLog = [this] {
        QStringList nomes;
        for (int i = 1; i < ComboXML->count(); ++i)  // after "TODOS"
            nomes << TDM_GerarArquivos::TipoInteiro(ComboXML->itemText(i));
        return nomes;
    };
    DBGrid1->SetColunas({{QStringLiteral("STATUS"), QString(), 120},
                         {.campo = QStringLiteral("TIPO"), .titulo = {}, .largura = 220, .texto = &TDM_GerarArquivos::TipoInteiro,
                          .textosMostrados = arquivosDoLog},
                         {QStringLiteral("SEQ"), QStringLiteral("CAMPO"), 60},
                         {QStringLiteral("ID"), QString(), 160},
                         {QStringLiteral("ERRO"), QString(), 320},
                         {QStringLiteral("CORRIGIR"), QStringLiteral("VALOR DO CAMPO ATUAL"), 220},
                         {QStringLiteral("SOLUCAO"), QStringLiteral("SOLUÇÃO A SER APLICADA"), 320},
                         {QStringLiteral("LINHA"), QStringLiteral("LINHA (Duplo Clique para Abrir detalhes da Linha)"), 400}});
    DBGrid1->SetDataSet(&_DM_GeraArquivos->CdsLOG);
    DBGrid1->SetCliqueTitulo(true);

    Memo3 = cria<QPlainTextEdit>(p, "Memo3");
    Memo3->setReadOnly(true);
    Memo3->setMaximumHeight(70);
    btnVisualizar = cria<QPushButton>(p, "btnVisualizar");
    btnVisualizar->setText(QStringLiteral("Imprimir Erros"));
    btnVisualizar->setVisible(false);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar por: "), p));
    filtros->addWidget(ComboFiltroErro);
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Arquivo:"), p));
    filtros->addWidget(ComboXML);
    filtros->addStretch();
    filtros->addWidget(btnVisualizar);
    auto *pagina = new QVBoxLayout(p);
    pagina->addLayout(filtros);
    pagina->addWidget(DBGrid1, 1);
    pagina->addWidget(Memo3);
}

void TfrmGeraArquivoTXT::criaPaginaSQL()
{
    Memo1 = cria<QPlainTextEdit>(TabSQL, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(TabSQL))->addWidget(Memo1);
}

void TfrmGeraArquivoTXT::ligaMotor()
{
    TDM_GerarArquivos &m = *_DM_GeraArquivos;
    m.Tela.Preenche(this);
    m._AtualizaTela = [this] { repintaProgresso(); };
    m._VerificaSeFaz = [this](const QString &arquivo, const QString &codigo) { return ArquivoMarcado(arquivo, codigo); };
}

void TfrmGeraArquivoTXT::ligaEventos()
{
    auto liga = [this](auto *emissor, auto sinal, void (TfrmGeraArquivoTXT::*tratador)()) {
        connect(emissor, sinal, this, [this, tratador] { protegido(this, [&] { (this->*tratador)(); }); });
    };
    liga(CboMesSIM, &QComboBox::activated, &TfrmGeraArquivoTXT::CboMesSIMChange);
    for (QCheckBox *g : {CheckBAS, CheckORC, CheckBAL, CheckDCR, CheckLCO, CheckOSC, CheckDCD, CheckCRD, CheckOUT, CheckOSE,
                         CheckCPF, CheckRPP, CheckPAT, CheckCTR, CheckBoxXML})
        liga(g, &QCheckBox::clicked, &TfrmGeraArquivoTXT::CheckBoxXMLClick);
    liga(CheckTOD, &QCheckBox::clicked, &TfrmGeraArquivoTXT::CheckTODClick);
    liga(BtnAbrir, &QToolButton::clicked, &TfrmGeraArquivoTXT::BtnAbrirClick);
    liga(BtnEntidade, &QToolButton::clicked, &TfrmGeraArquivoTXT::BtnEntidadeClick);
    liga(EdMunicipio, &QLineEdit::editingFinished, &TfrmGeraArquivoTXT::edMunicipioExit);
    // The generate handler guards itself.
    connect(btnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnGeraArq1Click);
    liga(BitParar, &QPushButton::clicked, &TfrmGeraArquivoTXT::BitParar1Click);
    liga(GridList, &QAbstractItemView::doubleClicked, &TfrmGeraArquivoTXT::GridListDblClick);
    liga(DBGrid1, &QAbstractItemView::doubleClicked, &TfrmGeraArquivoTXT::DBGrid1DblClick);
    // The engine fills and chooses in these combos with their signals held back: a change
    // seen here is the user's.
    liga(ComboFiltroErro, &QComboBox::currentIndexChanged, &TfrmGeraArquivoTXT::ComboFiltroErroChange);
    liga(ComboXML, &QComboBox::currentIndexChanged, &TfrmGeraArquivoTXT::ComboXMLChange);
    liga(btnEtiqueta, &QPushButton::clicked, &TfrmGeraArquivoTXT::btnEtiqueta1Click);
    liga(btnOficio, &QPushButton::clicked, &TfrmGeraArquivoTXT::BtnOficioClick);
    liga(btnVisualizar, &QPushButton::clicked, &TfrmGeraArquivoTXT::btnVisualizar1Click);
    connect(PgGeral, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PgGeral->widget(pagina) == TabSQL)
            protegido(this, [this] { MostraPaginaSQL(); });
    });

    DBGrid1->OnCellClick = [this](int coluna) { protegido(this, [&] { DBGrid1CellClick(coluna); }); };
    DBGrid1->OnTitleClick = [this](int coluna) { protegido(this, [&] { DBGrid1TitleClick(coluna); }); };

    // GridListDrawColumnCell: the state icon instead of the number.
    GridList->OnDrawColumnCell = [](QPainter &p, const QRect &r, int coluna, const QStyleOptionViewItem &opcao) {
        if (coluna != 0)
            return;
        p.fillRect(r, opcao.backgroundBrush);
        bool ok = false;
        const int estado = opcao.index.data().toInt(&ok);
        if (ok && estado >= 0 && estado <= 4)
            p.drawImage(r.topLeft() + QPoint(1, 1), IconeStatus(estado));
    };
    // DBGrid1DrawColumnCell: the error icon for an error, the warning icon for the rest, 22
    // pixels in (the middle of the column's 60).
    DBGrid1->OnDrawColumnCell = [](QPainter &p, const QRect &r, int coluna, const QStyleOptionViewItem &opcao) {
        if (coluna != 0)
            return;
        p.fillRect(r, opcao.backgroundBrush);
        const bool erro = opcao.index.data().toString().trimmed() == u"ERRO";
        p.drawImage(QPoint(r.left() + 22, r.top()), IconeStatus(erro ? 0 : 4));
    };
}

// The log's titles and its files' names ("502 - PUBLICAÇÕES DE PROCS. ADMIN. PARA AQUISIÇÕES DE
// BENS E SERVIÇOS") show whole and the grid scrolls sideways: narrowed to share the screen's
// width, every long column came cut. A longer error, solution or line is elided at the limit;
// Memo3 shows a clicked cell whole. A log of a large month holds thousands of findings of a
// few kinds: a sample spread over it shows the widths as well as all of them.
void TfrmGeraArquivoTXT::AjustaColunasLog()
{
    DBGrid1->AjustaAoConteudo(false, kLinhasMedidasLog, 90 * DBGrid1->fontMetrics().averageCharWidth());
}

// The engine keeps the SQL of the run as lines; the text box gets them only when its page is
// shown, in one piece: appended query by query during every run, shown or not, it cost the
// run a tenth of its time.
void TfrmGeraArquivoTXT::MostraPaginaSQL()
{
    const QStringList &pagina = _DM_GeraArquivos->PaginaSQL();
    // A run clears the text box when it starts: what it holds then is none of its lines.
    if (Memo1->document()->isEmpty() || linhasSQLMostradas_ > pagina.size())
        linhasSQLMostradas_ = 0;
    if (linhasSQLMostradas_ == 0)
        Memo1->clear();
    if (linhasSQLMostradas_ == pagina.size())
        return;
    Memo1->appendPlainText(pagina.mid(linhasSQLMostradas_).join(QLatin1Char('\n')));
    linhasSQLMostradas_ = pagina.size();
}

// ---------------------------------------------------------------------------------------------
// Engine callbacks
// ---------------------------------------------------------------------------------------------

// The engine's repaint: the progress area is drawn at once. The engine calls it at its own
// steady pace during a run, and at once where the run stops to tell the user something.
void TfrmGeraArquivoTXT::repintaProgresso()
{
    // The SQL page, when the user looks at it during the run, follows the run at the same pace.
    if (PgGeral->currentWidget() == TabSQL && TabSQL->isVisible())
        MostraPaginaSQL();
    if (!PnlProgresso->isVisible())
        return;
    if (!emExecucao_) {
        PnlProgresso->repaint();
        return;
    }
    // The file list catches up with the run once a second (its grid is built again and drawn
    // whole, several times the progress area), and the bars and texts of the run, held during
    // the run, are drawn now: those that changed since they were last drawn, only their own
    // rectangles, in one go. The panel's frame and titles do not change; drawn whole with its
    // children, the panel was drawn twice.
    if (listaNaGrade_.elapsed() >= kRitmoListaNaExecucao) {
        TDM_GerarArquivos &m = *_DM_GeraArquivos;
        m.CdsLista.EnableControls();
        m.CdsLista.DisableControls();
        listaNaGrade_.start();
    }
    const auto agora = retratoProgresso();
    bool mudou = false;
    for (size_t i = 0; i < agora.size(); ++i) {
        if (agora[i] != progressoMostrado_[i]) {
            progresso()[i]->setUpdatesEnabled(true);
            mudou = true;
        }
    }
    if (mudou)
        QCoreApplication::sendPostedEvents(PnlProgresso->window(), QEvent::UpdateRequest);
    seguraProgresso(true);
    progressoMostrado_ = agora;
}

// What the run changes in the progress area at every file: the bars, which draw themselves at
// once at every change of their value, and the texts.
std::array<QWidget *, 4> TfrmGeraArquivoTXT::progresso() const
{
    return {Status, LabContaErros, ProgParcial, ProgTotal};
}

// What each of them shows.
std::array<QString, 4> TfrmGeraArquivoTXT::retratoProgresso() const
{
    auto barra = [](const QProgressBar *b) {
        return QStringLiteral("%1 %2 %3 ").arg(b->minimum()).arg(b->maximum()).arg(b->value()) + b->text();
    };
    return {Status->text(), LabContaErros->text(), barra(ProgParcial), barra(ProgTotal)};
}

void TfrmGeraArquivoTXT::seguraProgresso(bool segura)
{
    for (QWidget *w : progresso())
        w->setUpdatesEnabled(!segura);
}

// During a run the file list and the log hold back what they would tell their grids (the engine
// walks the list at every file), and the progress area draws only through repintaProgresso:
// a month has some eighty files, and drawing the bars and the list for each cost many times the
// run itself. Events still run whenever the engine lets them, so "Cancelar" answers after each
// file.
void TfrmGeraArquivoTXT::acompanhaExecucao(bool inicio)
{
    TDM_GerarArquivos &m = *_DM_GeraArquivos;
    emExecucao_ = inicio;
    if (inicio) {
        listaNaGrade_.start();
        m.CdsLista.DisableControls();
        m.CdsLOG.DisableControls();
        progressoMostrado_ = retratoProgresso();
        seguraProgresso(true);
    } else {
        seguraProgresso(false);
        m.CdsLOG.EnableControls();
        m.CdsLista.EnableControls();
    }
}

bool TfrmGeraArquivoTXT::ArquivoMarcado(const QString &arquivo, const QString &codigo) const
{
    return TDM_GerarArquivos::CaixaArquivoMarcada(PnlArquivos, arquivo, codigo);
}

QCheckBox *TfrmGeraArquivoTXT::CaixaArquivo(const QString &nome) const
{
    return TDM_GerarArquivos::CaixaDeNome(PnlArquivos, nome);
}

void TfrmGeraArquivoTXT::MontaListaEtiquetas()
{
    ::MontaListaEtiquetas(this, *_DM_GeraArquivos);
}

// ---------------------------------------------------------------------------------------------
// Showing and closing
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen is opened once: shown again (a child window restored from its icon, the
    // window system's own show), it keeps what the user has chosen since.
    if (mostrada_ || event->spontaneous())
        return;
    mostrada_ = true;
    protegido(this, [this] { FormShow(); });
}

void TfrmGeraArquivoTXT::FormShow()
{
    TDM_GerarArquivos &m = *_DM_GeraArquivos;
    PgGeral->setTabVisible(PgGeral->indexOf(TabErros), false);
    PgGeral->setTabVisible(PgGeral->indexOf(TabSQL), false);
    btnEtiqueta->setEnabled(false);
    btnOficio->setEnabled(false);
    PgGeral->setCurrentIndex(0);
    m._LeIni();
    GridList->SetDataSet(&m.CdsLista);
    GridList->AjustaAoConteudo();
    PTitulo->setText(QStringLiteral("PRALM  [ S I M  -  ") + AnoExercicio + QStringLiteral(" ]"));
    m._ApagaXML();
    // The stored month's rule overrides the stored group states.
    if (CboMesSIM->currentIndex() >= 0)
        CboMesSIMChange();
    CheckBoxXMLClick();
}

void TfrmGeraArquivoTXT::closeEvent(QCloseEvent *event)
{
    // Closing in the middle of a run would free the engine under the run: "Cancelar" first.
    if (emExecucao_) {
        event->ignore();
        return;
    }
    protegido(this, [this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TfrmGeraArquivoTXT::FormClose()
{
    _DM_GeraArquivos->_GravaINI();
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------

bool TfrmGeraArquivoTXT::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if ((tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w == this || isAncestorOf(w)) {
            const auto &tecla = static_cast<const QKeyEvent &>(*event);
            bool tratada = false;
            if (tipo == QEvent::KeyPress) {
                protegido(this, [&] {
                    tratada = FormKeyDown(tecla) || ((w == Memo1 || w == Memo1->viewport()) && Memo1KeyDown(tecla));
                });
            } else if (w == DBGrid1 || w == DBGrid1->viewport()) {
                protegido(this, [this] { DBGrid1KeyUp(); });
            }
            if (tratada)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmGeraArquivoTXT::FormKeyDown(const QKeyEvent &tecla)
{
    const Qt::KeyboardModifiers mods = tecla.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (tecla.key() != Qt::Key_F10 || mods != Qt::ControlModifier)
        return false;
    const int sql = PgGeral->indexOf(TabSQL);
    if (PgGeral->isTabVisible(sql)) {
        PgGeral->setTabVisible(sql, false);
        PgGeral->setCurrentIndex(0);
    } else {
        PgGeral->setTabVisible(sql, true);
        PgGeral->setCurrentIndex(sql);
    }
    return true;
}

bool TfrmGeraArquivoTXT::Memo1KeyDown(const QKeyEvent &tecla)
{
    if (tecla.key() != Qt::Key_A || !(tecla.modifiers() & Qt::ControlModifier))
        return false;
    Memo1->selectAll();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Month, groups and files
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::CboMesSIMChange()
{
    _DM_GeraArquivos->_MesChange(CboMesSIM->currentText().trimmed());
}

void TfrmGeraArquivoTXT::CheckBoxXMLClick()
{
    SincronizaCaixasArquivos(this);
}

void TfrmGeraArquivoTXT::CheckTODClick()
{
    _DM_GeraArquivos->_MarcarTodosPorExtensao(CheckTOD->isChecked());
    CheckBoxXMLClick();
}

// ---------------------------------------------------------------------------------------------
// Folder and entity
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::BtnAbrirClick()
{
    TfrmOpenDiretorio seletor(this);
    seletor.AbreEm(EdCaminho->text());
    MostraFormComFundo(&seletor);
    const QString pasta = seletor.DiretorioSelecionado;
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        EdCaminho->setText(pasta);
}

void TfrmGeraArquivoTXT::BtnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    if (pesquisa.exec() == mrOk) {
        ClientDataSet &e = pesquisa.cdsLocEmpresa;
        const QString municipio = CodigoMunicipio(e.FieldByName(QStringLiteral("CODMUNTCE")).AsString());
        const QString empresa = e.FieldByName(QStringLiteral("EMPRESA")).AsString();
        EdMunicipio->setText(municipio);
        LblNome->setText(empresa + QStringLiteral(" - ") + e.FieldByName(QStringLiteral("NOME")).AsString());
        EdEmpresa->setText(empresa);
        _DM_GeraArquivos->_CodMunicipio = municipio;
    }
    EdMunicipio->setFocus();
}

void TfrmGeraArquivoTXT::edMunicipioExit()
{
    // A code typed by hand is read as the lookup gives it, so every line carries three
    // characters in its municipality field, layout 101 (which writes the edit's text) too.
    const QString texto = EdMunicipio->text().trimmed();
    if (texto.isEmpty()) {
        _DM_GeraArquivos->_CodMunicipio.clear();
        return;
    }
    const QString codigo = CodigoMunicipio(texto);
    EdMunicipio->setText(codigo);
    _DM_GeraArquivos->_CodMunicipio = codigo;
}

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::btnGeraArq1Click()
{
    if (emExecucao_)
        return;
    TDM_GerarArquivos &m = *_DM_GeraArquivos;
    acompanhaExecucao(true);
    try {
        MontaListaEtiquetas();
        CopiaEscolhas(this, m);
        RestauraFiltrosLog();
        m._Gerar();
    } catch (...) {
        acompanhaExecucao(false);
        TAplicacao::TrataExcecao(this);  // an abort passes silently: the engine has spoken
        return;
    }
    acompanhaExecucao(false);
    GridList->AjustaAoConteudo();  // the run filled in lines, sizes and paths
    if (PgGeral->currentWidget() == TabSQL)
        MostraPaginaSQL();
    protegido(this, [&] {
        if (m.ErrosGeral > 0) {
            // The error page shows the log the run has just saved, from its first finding. It
            // is the dataset in memory: read back from its file it is the same rows, and a
            // large month's log is tens of megabytes to parse again.
            m.CdsLOG.First();
            AjustaColunasLog();
        }
    });
    // What the run changed (bars, list, buttons, pages) has asked to be drawn already.
}

void TfrmGeraArquivoTXT::RestauraFiltrosLog()
{
    // A new run shows its own log whole: the filters go back to every kind and every file
    // (the file list keeps its entries) and the memo forgets the last run's cell.
    {
        const QSignalBlocker tipo(ComboFiltroErro);
        const QSignalBlocker arquivo(ComboXML);
        ComboFiltroErro->setCurrentIndex(ItensFiltroErro().indexOf(QStringLiteral("Erros e Advertências")));
        ComboXML->setCurrentIndex(ComboXML->findText(QStringLiteral("TODOS")));
    }
    Memo3->clear();
    _DM_GeraArquivos->_ComboXmlChange();
}

void TfrmGeraArquivoTXT::BitParar1Click()
{
    _DM_GeraArquivos->_Parar = true;
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// File list
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::GridListDblClick()
{
    TDM_GerarArquivos &m = *_DM_GeraArquivos;
    ClientDataSet &lista = m.CdsLista;
    if (!lista.Active() || lista.IsEmpty())
        return;
    const QString arquivo = lista.FieldByName(QStringLiteral("SALVOEM")).AsString();
    if (!QFileInfo(arquivo).isFile())
        return;
    m._VarBlocoNotas = TfrmCaminhoNotas::CaminhoGravado();
    const QString editor = m._VarBlocoNotas.trimmed();
    if (editor.isEmpty()) {
        MensagemBotoes(QStringLiteral("Aplicativo para abrir o Arquivo ainda não foi definido.\n\n"
                                      "Obs.: Para Defini-lo entre no menu \"Utilitários\" e escolha a opção \n"
                                      "\"Caminho do Editor de Textos\"."),
                       TipoMensagem::Informacao, mbOK, {}, mrOk, 0, QStringLiteral("Atenção"));
        return;
    }
    // The file goes to the editor as one argument of its own, never through a shell.
    if (QFileInfo(editor).isFile())
        ExecutaComando(editor, {arquivo});
}

// ---------------------------------------------------------------------------------------------
// Error page
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::DBGrid1CellClick(int coluna)
{
    ClientDataSet &log = _DM_GeraArquivos->CdsLOG;
    const QString campo = DBGrid1->CampoDaColuna(coluna);
    if (campo.isEmpty() || !log.Active() || log.IsEmpty())
        return;
    const QString texto = log.FieldByName(campo).AsString();
    Memo3->setPlainText(campo.compare(u"TIPO", Qt::CaseInsensitive) == 0 ? TDM_GerarArquivos::TipoInteiro(texto) : texto);
}

void TfrmGeraArquivoTXT::DBGrid1KeyUp()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (atual.isValid())
        DBGrid1CellClick(atual.column());
}

void TfrmGeraArquivoTXT::DBGrid1DblClick()
{
    ClientDataSet &log = _DM_GeraArquivos->CdsLOG;
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid() || DBGrid1->CampoDaColuna(atual.column()).compare(u"LINHA", Qt::CaseInsensitive) != 0)
        return;
    if (!log.Active() || log.IsEmpty())
        return;
    mostraLinha(log.FieldByName(QStringLiteral("LINHA")).AsString());
}

// The whole line of a finding, in a window of its own that goes when it is closed.
void TfrmGeraArquivoTXT::mostraLinha(const QString &linha)
{
    auto *janela = new QDialog(this);
    janela->setObjectName(QStringLiteral("frmLinha"));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("LINHA"));
    auto *memo = new QPlainTextEdit(janela);
    memo->setObjectName(QStringLiteral("MemoLinha"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(linha);
    auto *coluna = new QVBoxLayout(janela);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(memo);
    QRect area(0, 0, 700, 300);
    area.moveCenter(window()->frameGeometry().center());
    janela->setGeometry(area);
    janela->show();
}

void TfrmGeraArquivoTXT::DBGrid1TitleClick(int coluna)
{
    OrdenaPorColuna(&_DM_GeraArquivos->CdsLOG, DBGrid1->CampoDaColuna(coluna));
}

void TfrmGeraArquivoTXT::ComboFiltroErroChange()
{
    _DM_GeraArquivos->_ComboFiltroErroChange();
}

void TfrmGeraArquivoTXT::ComboXMLChange()
{
    _DM_GeraArquivos->_ComboXmlChange();
}

// ---------------------------------------------------------------------------------------------
// Print buttons
// ---------------------------------------------------------------------------------------------

void TfrmGeraArquivoTXT::btnEtiqueta1Click()
{
    _DM_GeraArquivos->_ImprimirEtiqueta();
}

void TfrmGeraArquivoTXT::BtnOficioClick()
{
    _DM_GeraArquivos->_ImprimirOficio();
}

void TfrmGeraArquivoTXT::btnVisualizar1Click()
{
    _DM_GeraArquivos->_ImprimirErros();
}
