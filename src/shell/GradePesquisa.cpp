#include "GradePesquisa.h"

#include "AjusteColunas.h"

#include "BaseDados.h"
#include "Cores.h"
#include "LugarJanela.h"
#include "Messenger.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// Stripes
// ---------------------------------------------------------------------------------------------

QColor TPinturaPesquisa::CorImpar() { return CorDeTColor(0xE6EFEF); }
QColor TPinturaPesquisa::CorPar() { return CorDeTColor(0xEFF7F7); }
QColor TPinturaPesquisa::CorSelecao() { return CorDeTColor(0x9CDEF7); }

void TPinturaPesquisa::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool marcada = (opt.state & QStyle::State_Selected) || (opt.state & QStyle::State_HasFocus);
    // Rows count from 0, record numbers from 1: row 0 is record 1, an odd one.
    const QColor fundo = marcada ? CorSelecao() : (index.row() % 2 == 0 ? CorImpar() : CorPar());
    painter->save();
    painter->fillRect(opt.rect, fundo);
    painter->setPen(Qt::black);
    painter->setFont(opt.font);
    const QRect texto = opt.rect.adjusted(2, 0, -2, 0);
    painter->drawText(texto, int(opt.displayAlignment),
                      opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, texto.width()));
    painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------------------------

TGradePesquisa::TGradePesquisa(QWidget *parent) : QTableView(parent), modelo_(new DataSetModel(this))
{
    setModel(modelo_);
    setItemDelegate(new TPinturaPesquisa(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TGradePesquisa::linhaDaGrade);
    connect(modelo_, &DataSetModel::RegistroAtualMudou, this, &TGradePesquisa::registroDoDataSet);
    connect(modelo_, &DataSetModel::ColunasRefeitas, this, &TGradePesquisa::aplicaLarguras);
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, &TGradePesquisa::aplicaLarguras);
    // A text typed into a cell (a code saved, a list read again) is measured like the others:
    // once, after the changes of a step.
    auto mudou = [this] {
        if (larguraPendente_)
            return;
        larguraPendente_ = true;
        QTimer::singleShot(0, this, [this] {
            larguraPendente_ = false;
            aplicaLarguras();
        });
    };
    connect(modelo_, &QAbstractItemModel::dataChanged, this, mudou);
    connect(modelo_, &QAbstractItemModel::modelReset, this, mudou);
}

TGradePesquisa::~TGradePesquisa()
{
    modelo_->SetDataSet(nullptr);
}

void TGradePesquisa::Liga(ClientDataSet *dataSet, std::vector<ColunaGrid> colunas)
{
    modelo_->SetColunas(std::move(colunas));
    modelo_->SetDataSet(dataSet);
}

// Columns as wide as their titles and texts, within the grid's width (long names elided at
// their end), rather than fixed widths that cut the longer names and codes.
void TGradePesquisa::aplicaLarguras()
{
    AjustaColunasAoConteudo(this, !rolaColunas_, kLinhasMedidasPadrao, 40 * fontMetrics().averageCharWidth());
}

void TGradePesquisa::SetRolaColunas(bool rola)
{
    rolaColunas_ = rola;
    aplicaLarguras();
}

void TGradePesquisa::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        aplicaLarguras();
        // Once the scroll bars have settled to the new size, which may give the rows more room.
        QTimer::singleShot(0, this, &TGradePesquisa::aplicaLarguras);
    }
}

// The user moved in the grid: the dataset goes to that record.
void TGradePesquisa::linhaDaGrade(const QModelIndex &atual, const QModelIndex &anterior)
{
    if (atual.isValid())
        coluna_ = atual.column();
    ClientDataSet *ds = modelo_->DataSet();
    if (sincronizando_ || !ds || !ds->Active() || !atual.isValid() || atual.row() == anterior.row())
        return;
    if (atual.row() == modelo_->LinhaInsercao())
        return;  // the record being inserted is the current one already
    if (ds->RecNo() != atual.row() + 1) {
        sincronizando_ = true;
        ds->SetRecNo(atual.row() + 1);
        sincronizando_ = false;
    }
}

// The dataset moved (opened, filtered, scrolled): the grid's current row follows it.
void TGradePesquisa::registroDoDataSet()
{
    ClientDataSet *ds = modelo_->DataSet();
    if (sincronizando_ || !ds || !ds->Active())
        return;
    const int linha = ds->RecNo() - 1;
    if (linha < 0 || linha >= modelo_->rowCount() || linha == currentIndex().row())
        return;
    sincronizando_ = true;
    // A filter that emptied the grid must not move the user off the column they chose.
    setCurrentIndex(modelo_->index(linha, qMin(coluna_, modelo_->columnCount() - 1)));
    sincronizando_ = false;
}

void AlargaPelaGrade(QWidget &janela, const QTableView &grade)
{
    const int falta = LarguraParaColunasInteiras(&grade) - grade.width();
    const QScreen *tela = janela.screen();
    if (falta <= 0 || !tela)
        return;
    // The window manager's frame is not known before the window is shown: room is kept for it.
    const QRect area = tela->availableGeometry().marginsRemoved(QMargins(12, 0, 12, 0));
    const int largura = qMin(janela.width() + falta, area.width());
    if (largura <= janela.width())
        return;
    if (!janela.isVisible()) {
        janela.resize(largura, janela.height());  // the dialog centres itself as it is shown
        return;
    }
    // Already placed: it widens about its centre, within the work area.
    QRect r = janela.geometry();
    const QPoint centro = r.center();
    r.setWidth(largura);
    r.moveCenter(centro);
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.right() > area.right())
        r.moveRight(area.right());
    janela.setGeometry(r);
}

// ---------------------------------------------------------------------------------------------
// Fixed lookups
// ---------------------------------------------------------------------------------------------

TFrmLocaliza::TFrmLocaliza(const QString &nome, const QString &titulo, const QString &cabecalho,
                           bool cabecalhoGradiente, const QString &sql, std::vector<ColunaGrid> colunas,
                           QWidget *parent)
    : QDialog(parent)
    , dspLocaliza_(dm->Conexao)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    CentraAoMostrar(*this);
    cdsLocaliza_.SetProvider(&dspLocaliza_);
    cdsLocaliza_.SetReadOnly(true);
    cdsLocaliza_.SetCommandText(sql);

    QWidget *cabeca = nullptr;
    if (cabecalhoGradiente) {
        // The header strip: teal to a light teal, left to right, the title in white on it.
        EvGradient1 = new TEvGradient(this);
        EvGradient1->setObjectName(QStringLiteral("EvGradient1"));
        EvGradient1->SetBeginColor(0x808000);  // clTeal
        EvGradient1->SetEndColor(0xB3B364);
        EvGradient1->SetDirection(TEvFillDirection::fdLeftToRight);
        EvGradient1->setFixedHeight(29);
        cabeca = EvGradient1;
    }
    lblCabecalho = new QLabel(cabecalho, cabeca ? cabeca : this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont negrito = lblCabecalho->font();
    negrito.setBold(true);
    lblCabecalho->setFont(negrito);
    if (cabeca) {
        QPalette branco = lblCabecalho->palette();
        branco.setColor(QPalette::WindowText, Qt::white);
        lblCabecalho->setPalette(branco);
        auto *linha = new QHBoxLayout(cabeca);
        linha->setContentsMargins(6, 0, 6, 0);
        linha->addWidget(lblCabecalho);
    } else {
        cabeca = lblCabecalho;
    }

    gridpesquisa = new TGradePesquisa(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->Liga(&cdsLocaliza_, std::move(colunas));
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this, &TFrmLocaliza::Ok);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    connect(btnOk, &QPushButton::clicked, this, &TFrmLocaliza::Ok);
    connect(btnVoltar, &QPushButton::clicked, this, &TFrmLocaliza::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnVoltar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(cabeca);
    coluna->addWidget(gridpesquisa);
    coluna->addLayout(botoes);
    resize(560, 420);
}

TFrmLocaliza::~TFrmLocaliza()
{
    gridpesquisa->Liga(nullptr);
    cdsLocaliza_.Close();
}

void TFrmLocaliza::showEvent(QShowEvent *event)
{
    if (!cdsLocaliza_.Active())
        cdsLocaliza_.Open();
    if (!event->spontaneous())
        AlargaPelaGrade(*this, *gridpesquisa);
    QDialog::showEvent(event);
    gridpesquisa->setFocus();
}

void TFrmLocaliza::Ok()
{
    if (cdsLocaliza_.Active() && !cdsLocaliza_.IsEmpty())
        done(mrOk);
}

void TFrmLocaliza::reject()
{
    done(mrCancel);
}
