/*
 * Shows a ClientDataSet through a DataSetModel as a striped grid with a gradient indicator column
 * and coloured titles that mark the sort field, and keeps the current row and the dataset's record
 * number in step both ways. DelegateKelvro paints the cells and CabecalhoKelvro paints both
 * headers; each asks the grid for colours, sort order and the arrow's rectangle, and takes its six
 * shared images from imagemGrid. Model signals drive the column rebuild, data refresh and record
 * following; currentChanged moves the dataset in turn, and seguindo_ keeps the two from feeding
 * each other. Title clicks set the sort field; cell clicks and navigation keys toggle the check
 * field, either as a check box or as an exclusive radio.
 */
#include "KelvroDBGrid.h"

#include "AjusteColunas.h"

#include "Cores.h"
#include "DataSetValue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The six 16 by 16 images every grid shares: sort arrows, check box and radio button.
enum ImagemGrid { SetaCrescente, SetaDecrescente, CheckMarcado, CheckVazio, RadioMarcado, RadioVazio };

// An out-of-range qual matches no case and leaves the image fully transparent.
QImage desenhaImagem(int qual)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor sombra(128, 128, 128), luz(Qt::white), azul(0, 0, 255);
    switch (qual) {
    case SetaCrescente:      // a sunken triangle pointing down
    case SetaDecrescente: {  // and up
        // The ascending arrow points down, with its base at y 5 and its tip at y 10; the
        // descending arrow swaps the two.
        const bool baixo = qual == SetaCrescente;
        const QPoint esquerda(4, baixo ? 5 : 10), direita(12, baixo ? 5 : 10), ponta(8, baixo ? 10 : 5);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(96, 96, 96));
        p.drawPolygon(QPolygon({esquerda, direita, ponta}));
        p.setRenderHint(QPainter::Antialiasing, false);
        // Sunken: shadow on the edges facing up and left, light on the others.
        p.setPen(sombra);
        p.drawLine(esquerda, ponta);
        if (baixo)
            p.drawLine(esquerda, direita);
        p.setPen(luz);
        p.drawLine(ponta, direita);
        if (!baixo)
            p.drawLine(esquerda, direita);
        break;
    }
    case CheckMarcado:
    case CheckVazio:
        p.fillRect(QRect(2, 2, 12, 12), luz);
        p.setPen(sombra);
        // A one-pixel pen on an 11x11 rect outlines pixels 2 to 13, the same square the 12x12 fill
        // covers.
        p.drawRect(QRect(2, 2, 11, 11));
        if (qual == CheckMarcado) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(azul, 2));
            p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
        }
        break;
    case RadioMarcado:
    case RadioVazio:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(sombra);
        p.setBrush(luz);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        if (qual == RadioMarcado) {
            p.setPen(Qt::NoPen);
            p.setBrush(azul);
            p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        }
        break;
    }
    return img;
}

// Drawn once for the whole process and owned by no grid. QImage, not QPixmap, so that the
// statics may outlive the application object.
const QImage &imagemGrid(int qual)
{
    // Built on the first call, and in ImagemGrid order, because the loop passes each index as the
    // enum value.
    static const std::array<QImage, 6> imagens = [] {
        std::array<QImage, 6> out;
        for (int i = 0; i < 6; ++i)
            out[size_t(i)] = desenhaImagem(i);
        return out;
    }();
    // qual must be 0 to 5; it is not checked.
    return imagens[size_t(qual)];
}

// The light 3D frame of the fixed cells, one pixel inside the cell.
void moldura3D(QPainter &p, const QRect &r, const QPalette &paleta)
{
    // Light on the top and left, dark on the bottom and right: a raised edge on the cell's own
    // border pixels.
    p.setPen(paleta.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(paleta.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The title background of a column that an index, not a field list, sorts.
const QColor corTituloOrdenado = CorDeTColor(0xC0DCC0);

// A fixed cell without a title: the indicator column and the corner above it.
void pintaFixaGradiente(QPainter &p, const QRect &rect, const TKelvroDBGrid &grid)
{
    // A vertical gradient from CorGradienteInicial at the top to CorGradienteFinal at the bottom.
    QLinearGradient gradiente(rect.topLeft(), rect.bottomLeft());
    gradiente.setColorAt(0, grid.CorGradienteInicial());
    gradiente.setColorAt(1, grid.CorGradienteFinal());
    p.fillRect(rect, gradiente);
    moldura3D(p, rect, grid.palette());
}

}  // namespace

// Paints the data cells: stripe, current row, focused cell, the screen's own drawing, the
// check image and the cell's edges.
class DelegateKelvro : public QStyledItemDelegate {
public:
    explicit DelegateKelvro(TKelvroDBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Read before the focus bit is cleared below.
        const bool focada = opt.state & QStyle::State_HasFocus;
        // The focus colour wins over the current-row colour, and that wins over the stripes.
        const QColor fundo = grid_->CorDeFundo(index.row(), focada);
        p->fillRect(opt.rect, fundo);
        // Without these bits the style would paint its own selection or hover highlight over the
        // chosen background.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        opt.backgroundBrush = fundo;
        if (focada)
            opt.palette.setColor(QPalette::Text, Qt::black);
        const QWidget *w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        // Saved and restored so that pen or font changes in the screen's handler do not reach the
        // check image and edges.
        if (grid_->OnDrawColumnCell) {
            p->save();
            grid_->OnDrawColumnCell(*p, opt.rect, index.column(), opt);
            p->restore();
        }

        // In the check column the text and any custom drawing are covered again by the background,
        // and only the image shows. Only "S" counts as marked; any other value, null included, is
        // unmarked.
        if (grid_->colunaCK(index.column())) {
            p->fillRect(opt.rect, fundo);
            const bool marcado = index.data().toString() == QLatin1String("S");
            const int imagem = grid_->CheckBox() ? (marcado ? CheckMarcado : CheckVazio)
                                                 : (marcado ? RadioMarcado : RadioVazio);
            // Centred for 16 pixels: half the width less 8, halves rounded to even.
            const int x = opt.rect.left() + int(std::lrint((grid_->columnWidth(index.column()) - 16) / 2.0));
            // Example: column width 75 gives (75-16)/2 = 29.5, rounded to even as 30. The
            // one-pixel top margin is why rows are at least 18 high.
            p->drawImage(QPoint(x, opt.rect.top() + 1), imagemGrid(imagem));
        }

        // The raised inner edge along the right and bottom sides draws the cell lines.
        p->setPen(grid_->palette().color(QPalette::Dark));
        // Only the right and bottom edges are drawn, so neighbouring cells never double a line;
        // the built-in grid is switched off.
        p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    }

private:
    TKelvroDBGrid *grid_;
};

// Titles (with their colours and sort arrow) and the indicator column.
class CabecalhoKelvro : public QHeaderView {
public:
    CabecalhoKelvro(Qt::Orientation orientacao, TKelvroDBGrid *grid) : QHeaderView(orientacao, grid), grid_(grid) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int secao) const override
    {
        // Sections with an invalid rectangle are not painted.
        if (!rect.isValid())
            return;
        // Keeps one section's pen and font from leaking into the next.
        p->save();
        if (orientation() == Qt::Horizontal)
            pintaTitulo(*p, rect, secao);
        else
            pintaIndicador(*p, rect, secao);
        p->restore();
    }

private:
    void pintaTitulo(QPainter &p, const QRect &rect, int coluna) const
    {
        p.fillRect(rect, grid_->CorTitulo(coluna));
        moldura3D(p, rect, palette());
        const QRect dentro = rect.adjusted(1, 1, -1, -1);
        p.setFont(font());
        p.setPen(grid_->CorTextoTitulo(coluna));
        // A missing alignment converts to 0, so the text goes left with no horizontal flag; it is
        // always centred vertically.
        const auto alinhamento = Qt::Alignment(model()->headerData(coluna, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        p.drawText(dentro.adjusted(2, 0, -2, 0), int(alinhamento | Qt::AlignVCenter),
                   model()->headerData(coluna, Qt::Horizontal).toString());
        const QRect seta = grid_->RetanguloSeta(coluna);
        // Null when the column is not sorted or its title is centred.
        if (!seta.isNull())
            p.drawImage(seta.topLeft(), imagemGrid(grid_->OrdemDaColuna(coluna) == TKelvroDBGrid::Ordem::Decrescente
                                                       ? SetaDecrescente
                                                       : SetaCrescente));
    }

    void pintaIndicador(QPainter &p, const QRect &rect, int linha) const
    {
        pintaFixaGradiente(p, rect, *grid_);
        // Only the current row gets the marker, a right-pointing triangle 4 wide and 8 high around
        // the cell's centre.
        if (linha == grid_->currentIndex().row()) {
            const QPoint c = rect.center();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygon({QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 2, c.y() + 4)}));
        }
    }

    TKelvroDBGrid *grid_;
};

// ---------------------------------------------------------------------------------------

TKelvroDBGrid::TKelvroDBGrid(QWidget *parent)
    : QTableView(parent),
      modelo_(new DataSetModel(this)),
      corImpar_(CorDeTColor(0xC5DADA)),
      corPar_(CorDeTColor(0xD9ECEC)),
      corFoco_(CorDeTColor(0xD2E6D2)),
      corLinha_(CorDeTColor(0xC0DCC0)),
      corFixa_(CorDeTColor(0x808000)),
      corGradienteInicial_(CorDeTColor(0xA7A653)),
      corGradienteFinal_(CorDeTColor(0x808040))
{
    // The headers are set before the model, because setModel hands the model to the view's current
    // headers.
    setHorizontalHeader(new CabecalhoKelvro(Qt::Horizontal, this));
    setVerticalHeader(new CabecalhoKelvro(Qt::Vertical, this));
    setModel(modelo_);
    setItemDelegate(new DelegateKelvro(this));

    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 1 lets columns and rows be made as narrow as one pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    // The indicator column is a fixed 12 pixels wide.
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setMinimumSectionSize(1);

    setShowGrid(false);
    // Cells are never edited in place; the check field changes only through CellClick.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setCornerButtonEnabled(false);
    // The corner above the indicator column is drawn like the indicator cells.
    canto_ = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (canto_)
        canto_->installEventFilter(this);
    QFont fonte = font();
    fonte.setFamily(QStringLiteral("Tahoma"));
    setFont(fonte);
    // Tag 99 makes TEvXPStyle::Ignorado leave this grid and all inside it alone when the style's
    // SkipTag is 99.
    setProperty("tag", 99);

    // The default title click sorts by that column; a screen may replace OnTitleClick, and
    // cliqueTitulo_ can switch title clicks off.
    OnTitleClick = [this](int coluna) { TitleClick(coluna); };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (cliqueTitulo_ && OnTitleClick)
            OnTitleClick(coluna);
    });
    // Every mouse click on a cell goes through CellClick, which handles OnCellClick and the check
    // toggle.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { CellClick(index.column()); });
    connect(modelo_, &DataSetModel::ColunasRefeitas, this, &TKelvroDBGrid::aoRefazerColunas);
    connect(modelo_, &DataSetModel::DadosMudaram, this, &TKelvroDBGrid::aoMudarDados);
    connect(modelo_, &DataSetModel::RegistroAtualMudou, this, &TKelvroDBGrid::segueRegistroAtual);
    // Rows get their first height from the font here; later font changes redo it in changeEvent.
    ajustaAlturaLinhas();
}

TKelvroDBGrid::~TKelvroDBGrid() = default;

bool TKelvroDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canto_ && event->type() == QEvent::Paint) {
        QPainter p(canto_);
        pintaFixaGradiente(p, canto_->rect(), *this);
        // The event is consumed, so the button's own painting never runs.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TKelvroDBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ajustaAlturaLinhas();
}

// Rows as high as the text, and never lower than a check image below a one-pixel margin.
void TKelvroDBGrid::ajustaAlturaLinhas()
{
    // Example: a font 13 high gives max(17, 18) = 18; one 16 high gives 20.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 4, 18));
}

void TKelvroDBGrid::SetDataSet(ClientDataSet *dataSet)
{
    modelo_->SetDataSet(dataSet);
}

ClientDataSet *TKelvroDBGrid::DataSet() const
{
    return modelo_->DataSet();
}

void TKelvroDBGrid::SetColunas(std::vector<ColunaGrid> colunas)
{
    modelo_->SetColunas(std::move(colunas));
    // The new column set may reset the current index, so the grid moves back to the dataset's
    // record.
    segueRegistroAtual();
}

// Colours show in the body and in both headers, so all three viewports are updated.
void TKelvroDBGrid::repinta()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// --- properties ------------------------------------------------------------------------

void TKelvroDBGrid::SetCampoCK(const QString &campo)
{
    campoCK_ = campo;
    repinta();
}

void TKelvroDBGrid::SetRadioButton(bool valor)
{
    radioButton_ = valor;
    // The two flags are kept as opposites; whichever setter ran last decides.
    checkBox_ = !valor;
    repinta();
}

void TKelvroDBGrid::SetCheckBox(bool valor)
{
    checkBox_ = valor;
    radioButton_ = !valor;
    repinta();
}

void TKelvroDBGrid::mudaCor(QColor &campo, const QColor &cor)
{
    campo = cor;
    repinta();
}

void TKelvroDBGrid::SetCorFixa(const QColor &cor)
{
    // Titles still on the old fixed colour follow the new one; titles coloured for a sorted index
    // keep theirs.
    for (AparenciaTitulo &t : titulos_) {
        if (t.fundo == corFixa_)
            t.fundo = cor;
    }
    corFixa_ = cor;
    repinta();
}

QColor TKelvroDBGrid::CorDeFundo(int linha, bool focada) const
{
    if (focada)
        return corFoco_;
    if (linha == currentIndex().row())
        return corLinha_;
    // Rows are counted from 1: row 0 gets corImpar_, row 1 gets corPar_, and so on.
    return (linha + 1) % 2 == 1 ? corImpar_ : corPar_;
}

// --- columns and titles ------------------------------------------------------------------

int TKelvroDBGrid::larguraTitulo(int coluna) const
{
    // Measured in the header's font, the one pintaTitulo draws with.
    return horizontalHeader()->fontMetrics().horizontalAdvance(modelo_->headerData(coluna, Qt::Horizontal).toString());
}

int TKelvroDBGrid::larguraPadrao(int coluna) const
{
    // coluna must index Colunas(); an explicit width greater than 0 wins over any estimate.
    const ColunaGrid &c = Colunas()[size_t(coluna)];
    if (c.largura > 0)
        return c.largura;
    int caracteres = 10;
    if (ClientDataSet *ds = DataSet()) {
        if (DataSetField *f = ds->FindField(c.campo)) {
            switch (f->DataType()) {
            case DataSetFieldType::String: caracteres = std::clamp(f->Size(), 1, 60); break;
            case DataSetFieldType::Float:
            case DataSetFieldType::Currency:
            case DataSetFieldType::BCD: caracteres = 14; break;
            case DataSetFieldType::Time: caracteres = 8; break;
            case DataSetFieldType::DateTime: caracteres = 19; break;
            case DataSetFieldType::Boolean: caracteres = 5; break;
            default: break;
            }
        }
    }
    // Example: a String field of size 30 with an average character width of 6 and a 50-pixel title
    // gives max(180, 50) + 8 = 188. A size of 200 is clamped to 60 characters, 368 pixels.
    return std::max(caracteres * fontMetrics().averageCharWidth(), larguraTitulo(coluna)) + 8;
}

void TKelvroDBGrid::aoRefazerColunas()
{
    // One plain title per column, discarding any colours of the previous column set.
    titulos_.assign(Colunas().size(), AparenciaTitulo{corFixa_, Qt::white});
    if (ajusteAoConteudo_) {
        // Fitting to content replaces the estimated widths whenever it is on.
        AjustaColunasAoConteudo(this, dentroDaLargura_, linhasMedidas_, limiteTexto_);
        return;
    }
    for (int c = 0; c < int(Colunas().size()); ++c)
        setColumnWidth(c, larguraPadrao(c));
}

void TKelvroDBGrid::AjustaAoConteudo(bool dentroDaLargura, int linhasMedidas, int limiteTexto)
{
    dentroDaLargura_ = dentroDaLargura;
    linhasMedidas_ = linhasMedidas;
    limiteTexto_ = limiteTexto;
    // The flag and the rowsInserted connection are set up once, however many times this is called.
    if (!ajusteAoConteudo_) {
        ajusteAoConteudo_ = true;
        // Sized once the model has taken in the dataset's news (aoMudarDados), not in the middle.
        connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this] { linhasChegaram_ = true; });
    }
    AjustaColunasAoConteudo(this, dentroDaLargura_, linhasMedidas_, limiteTexto_);
}

void TKelvroDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Only a change of width refits; a change of height leaves the columns alone.
    if (ajusteAoConteudo_ && event->size().width() != event->oldSize().width()) {
        AjustaColunasAoConteudo(this, dentroDaLargura_, linhasMedidas_, limiteTexto_);
        // Once the scroll bars have settled to the new size, which may give the rows more room.
        QTimer::singleShot(0, this, [this] { AjustaColunasAoConteudo(this, dentroDaLargura_, linhasMedidas_, limiteTexto_); });
    }
}

void TKelvroDBGrid::aoMudarDados()
{
    // The flag is cleared even when fitting is off, so only rows that arrive after a refresh
    // trigger the next fit.
    if (std::exchange(linhasChegaram_, false) && ajusteAoConteudo_)
        AjustaColunasAoConteudo(this, dentroDaLargura_, linhasMedidas_, limiteTexto_);
    DecoraTitulos();
    repinta();
}

TKelvroDBGrid::Ordem TKelvroDBGrid::OrdemDaColuna(int coluna) const
{
    ClientDataSet *ds = DataSet();
    const QString campo = CampoDaColuna(coluna);
    // An inactive dataset or a column without a field never shows an order.
    if (!ds || !ds->Active() || campo.isEmpty())
        return Ordem::Nenhuma;
    // A named index takes precedence over the field name list.
    if (!ds->IndexDefs().empty() && !ds->IndexName().isEmpty()) {
        const DataSetIndexDef *indice = ds->FindIndexDef(ds->IndexName());
        // The index must be on exactly this one field, compared without case.
        if (!indice || indice->fields.compare(campo, Qt::CaseInsensitive) != 0)
            return Ordem::Nenhuma;
        // The descending twin of a pair is named "idx" + field + "Dec".
        return ds->IndexName().contains(QLatin1String("Dec"), Qt::CaseSensitive) ? Ordem::Decrescente
                                                                                  : Ordem::Crescente;
    }
    // The whole list: a sort by several fields highlights no column.
    return ds->IndexFieldNames().compare(campo, Qt::CaseInsensitive) == 0 ? Ordem::Crescente : Ordem::Nenhuma;
}

QColor TKelvroDBGrid::CorTitulo(int coluna) const
{
    // Out of range, for example before the titles are sized, the plain colours apply.
    return (coluna >= 0 && coluna < int(titulos_.size())) ? titulos_[size_t(coluna)].fundo : corFixa_;
}

QColor TKelvroDBGrid::CorTextoTitulo(int coluna) const
{
    return (coluna >= 0 && coluna < int(titulos_.size())) ? titulos_[size_t(coluna)].texto : QColor(Qt::white);
}

void TKelvroDBGrid::DecoraTitulos()
{
    // resize keeps the existing entries; only new columns get the plain colours.
    titulos_.resize(Colunas().size(), AparenciaTitulo{corFixa_, Qt::white});
    ClientDataSet *ds = DataSet();
    if (!ds || !ds->Active()) {
        horizontalHeader()->viewport()->update();
        return;
    }
    const bool porIndice = !ds->IndexDefs().empty() && !ds->IndexName().isEmpty();
    for (int c = 0; c < int(titulos_.size()); ++c) {
        // Columns no longer sorted go back to plain, so only the current sort field stays
        // highlighted.
        if (OrdemDaColuna(c) == Ordem::Nenhuma) {
            titulos_[size_t(c)] = {corFixa_, Qt::white};
            continue;
        }
        // Sorted by the index field names, the title keeps the colours it had.
        if (porIndice)
            titulos_[size_t(c)] = {corTituloOrdenado, Qt::black};
        // Makes room for the 16-pixel arrow. Example: a title 70 wide in an 80-pixel column gives
        // 70 >= 64, and the column grows to 96.
        if (larguraTitulo(c) >= columnWidth(c) - 16)
            setColumnWidth(c, columnWidth(c) + 16);
    }
    horizontalHeader()->viewport()->update();
}

QRect TKelvroDBGrid::RetanguloSeta(int coluna) const
{
    if (OrdemDaColuna(coluna) == Ordem::Nenhuma)
        return QRect();
    const Qt::Alignment alinhamento = Colunas()[size_t(coluna)].alinhamentoTitulo & Qt::AlignHorizontal_Mask;
    // Only left- and right-aligned titles get an arrow.
    if (alinhamento & Qt::AlignHCenter)
        return QRect();
    const int largura = columnWidth(coluna);
    // The rectangle is in header-viewport coordinates, inset one pixel for the frame.
    const QRect dentro = QRect(horizontalHeader()->sectionViewportPosition(coluna), 0, largura,
                               horizontalHeader()->height())
                             .adjusted(1, 1, -1, -1);
    // Example: section at 100, width 120, title 40: left-aligned gives 101+40+5 = 146,
    // right-aligned gives 101+120-40-16 = 165.
    const int x = (alinhamento & Qt::AlignRight) ? dentro.left() + largura - larguraTitulo(coluna) - 16
                                                 : dentro.left() + larguraTitulo(coluna) + 5;
    return QRect(x, dentro.top(), 16, 16);
}

void TKelvroDBGrid::TitleClick(int coluna)
{
    ClientDataSet *ds = DataSet();
    const QString campo = CampoDaColuna(coluna);
    if (!ds || campo.isEmpty())
        return;
    // Always a single field ascending; clicking the same title again does not reverse the order.
    ds->SetIndexFieldNames(campo);
    DecoraTitulos();
    repinta();
}

// --- current record ------------------------------------------------------------------------

void TKelvroDBGrid::segueRegistroAtual()
{
    repinta();
    ClientDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    // RecNo counts from 1 and rows from 0; a record outside the model's rows is not followed.
    const int linha = ds->RecNo() - 1;
    if (linha < 0 || linha >= modelo_->rowCount())
        return;
    const QModelIndex atual = currentIndex();
    if (atual.row() == linha)
        return;
    // Tells currentChanged that this move comes from the dataset, so it does not write RecNo back.
    seguindo_ = true;
    // The current column is kept, or column 0 when there is none.
    setCurrentIndex(modelo_->index(linha, atual.isValid() ? atual.column() : 0));
    seguindo_ = false;
}

void TKelvroDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    repinta();  // the current row's colour moves with it
    ClientDataSet *ds = DataSet();
    // Nothing to write back when following the dataset or when the row already matches the record.
    if (seguindo_ || !current.isValid() || !ds || !ds->Active() || current.row() == ds->RecNo() - 1)
        return;
    try {
        ds->SetRecNo(current.row() + 1);  // posts a pending edit, as leaving a record does
    } catch (...) {
        segueRegistroAtual();  // the dataset stayed where it was; so does the grid
        // The exception still reaches the caller after the grid is back on the dataset's record.
        throw;
    }
}

// --- clicks and keys -------------------------------------------------------------------------

bool TKelvroDBGrid::colunaCK(int coluna) const
{
    // An empty campoCK_ makes no column a check column.
    return !campoCK_.isEmpty() && CampoDaColuna(coluna).compare(campoCK_, Qt::CaseInsensitive) == 0;
}

void TKelvroDBGrid::CellClick(int coluna)
{
    // OnCellClick runs on every click, before any of the conditions for toggling.
    if (OnCellClick)
        OnCellClick(coluna);
    ClientDataSet *ds = DataSet();
    if (campoCK_.isEmpty() || !campoCKEditar_ || !ds || !ds->Active() || ds->IsEmpty())
        return;
    // With autoCheck_, a click on any column toggles the record's check field.
    if (!autoCheck_ && !colunaCK(coluna))
        return;
    if (checkBox_)
        marcaCheckBox(*ds);
    else
        marcaRadio(*ds);
}

void TKelvroDBGrid::marcaCheckBox(ClientDataSet &ds)
{
    ds.Edit();
    DataSetField &campo = ds.FieldByName(campoCK_);
    // "S" becomes "N"; any other value, null included, becomes "S".
    campo.SetAsString(campo.AsString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    ds.Post();
}

// Only the check field's pending changes are undone: cancelling every cached update, as a
// plain radio click might, would throw away whatever else the user changed and not yet saved.
// A record inserted and not yet saved has no stored value to go back to; its "S" becomes "N".
void TKelvroDBGrid::marcaRadio(ClientDataSet &ds)
{
    DataSetField &campo = ds.FieldByName(campoCK_);
    ds.CheckBrowseMode();
    const DataSetBookmark escolhido = ds.GetBookmark();

    // The Reabilita destructor turns controls back on at every exit, including a throw.
    ds.DisableControls();
    struct Reabilita {
        ClientDataSet &ds;
        ~Reabilita() { ds.EnableControls(); }
    } reabilita{ds};
    try {
        std::vector<std::pair<DataSetBookmark, QVariant>> desfazer;
        // Records are only collected here and written in the second loop, so no edit happens while
        // First and Next walk the dataset.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (ds.GetBookmark() == escolhido)
                continue;
            switch (ds.UpdateStatus()) {
            case DataSetUpdateStatus::Modified:
                // Only modified records whose check value actually changed are restored;
                // unmodified records are never touched.
                if (!dataset::same(campo.Value(), campo.OldValue()))
                    desfazer.emplace_back(ds.GetBookmark(), campo.OldValue());
                break;
            case DataSetUpdateStatus::Inserted:
                if (campo.AsString() == QLatin1String("S"))
                    desfazer.emplace_back(ds.GetBookmark(), QStringLiteral("N"));
                break;
            default:
                break;
            }
        }
        for (const auto &[registro, valor] : desfazer) {
            ds.GotoBookmark(registro);
            ds.Edit();
            campo.SetValue(valor);
            ds.Post();
        }
        // The chosen record is marked last, which also leaves the cursor on it.
        ds.GotoBookmark(escolhido);
        ds.Edit();
        campo.SetAsString(QStringLiteral("S"));
        ds.Post();
    } catch (...) {
        // Drops the record being written, puts the cursor back on the chosen record if its
        // bookmark still holds, and rethrows.
        ds.Cancel();
        if (ds.BookmarkValid(escolhido))
            ds.GotoBookmark(escolhido);
        throw;
    }
}

void TKelvroDBGrid::keyPressEvent(QKeyEvent *event)
{
    // The base class moves first, so CellClick sees the cell just reached; each listed key then
    // acts like a click on it.
    QTableView::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        CellClick(currentIndex().column());
        break;
    default:
        break;
    }
}
