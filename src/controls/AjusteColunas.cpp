#include "AjusteColunas.h"

#include "DataSetModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <limits>
#include <numeric>

std::vector<int> LargurasQueCabem(const std::vector<int> &naturais, int disponivel, int minima)
{
    const long long total = std::accumulate(naturais.begin(), naturais.end(), 0LL);
    if (total <= disponivel || naturais.empty())
        return naturais;
    // The common limit: the narrow columns keep their width, the rest share what is left.
    std::vector<int> ordem(naturais);
    std::sort(ordem.begin(), ordem.end());
    long long resta = disponivel;
    size_t largas = ordem.size();
    int limite = 0;
    for (int w : ordem) {
        if (static_cast<long long>(w) * static_cast<long long>(largas) > resta) {
            limite = int(resta / static_cast<long long>(largas));
            break;
        }
        resta -= w;
        --largas;
    }
    limite = std::max(limite, minima);
    std::vector<int> out;
    out.reserve(naturais.size());
    for (int w : naturais)
        out.push_back(std::min(w, limite));
    return out;
}

namespace {

// The widest text of a column as the grid draws it (its font, the item margins and the grid
// line), over at most `linhasMedidas` rows spread evenly over the whole list: enough for the
// lists of a screen, and a long list costs no more than a short one. With `teto` (above 0) the
// walk stops at the first text that reaches it, and what is returned is at least `teto`: the
// caller only needs to know the column is that wide (a log's whole lines need not all be laid out).
// A column repeats its texts (a log's kinds, files and solutions): each is laid out once.
int larguraDosTextos(const QTableView *grade, int coluna, int linhasMedidas, int teto = 0)
{
    const QAbstractItemModel *modelo = grade->model();
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 2;
    const QFontMetrics daGrade(grade->font());
    QSet<QString> medidos;
    int maior = 0;
    // The texts the screen says the column shows, each one, wherever its rows are.
    if (const auto *dados = qobject_cast<const DataSetModel *>(modelo); dados && coluna < int(dados->Colunas().size())) {
        if (const auto &mostrados = dados->Colunas()[size_t(coluna)].textosMostrados) {
            for (const QString &texto : mostrados()) {
                if (texto.isEmpty() || medidos.contains(texto))
                    continue;
                medidos.insert(texto);
                maior = std::max(maior, daGrade.horizontalAdvance(texto));
            }
        }
    }
    const int total = modelo->rowCount();
    const int passo = linhasMedidas > 0 && total > linhasMedidas ? (total + linhasMedidas - 1) / linhasMedidas : 1;
    for (int linha = 0; linha < total; linha += passo) {
        const QModelIndex i = modelo->index(linha, coluna);
        const QString texto = i.data(Qt::DisplayRole).toString();
        if (texto.isEmpty())
            continue;
        const QVariant fonte = i.data(Qt::FontRole);
        if (!fonte.isValid()) {
            if (medidos.contains(texto))
                continue;
            medidos.insert(texto);
        }
        const int largura = fonte.isValid() ? QFontMetrics(fonte.value<QFont>()).horizontalAdvance(texto) : daGrade.horizontalAdvance(texto);
        maior = std::max(maior, largura);
        if (teto > 0 && maior + margem >= teto)
            break;
    }
    return maior > 0 ? maior + margem : 0;
}

// The texts' widths of a grid's columns as last measured, kept while its model stays at the
// same version: a grid is sized again when only its width changes (its vertical scroll bar
// comes once the rows arrive, its page is laid out) and when a screen asks again after the rows
// have come, and laying out a list's texts is nearly all the cost of a sizing. Only a dataset's
// model counts its changes; a grid on any other model measures its texts every time.
class TextosMedidos : public QObject {
public:
    struct Pedido {
        const DataSetModel *modelo = nullptr;
        quint64 versao = 0;
        QFont fonte;
        const QStyle *estilo = nullptr;
        std::vector<int> colunas;  // the visible ones
        int linhasMedidas = 0;
        int teto = 0;
    };

    // The grid's own, made at its first sizing.
    static TextosMedidos &Da(QTableView *grade)
    {
        static const QString nome = QStringLiteral("TextosMedidos");
        if (auto *t = dynamic_cast<TextosMedidos *>(grade->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly)))
            return *t;
        auto *t = new TextosMedidos(grade);
        t->setObjectName(nome);
        return *t;
    }

    // The widths kept for this request, or null. A width measured up to a `teto` stands for
    // "at least that": it serves a request whose own teto is no higher. A walk that never
    // reached its teto measured every text and serves any request.
    const std::vector<int> *Guardadas(const Pedido &p) const
    {
        if (!p.modelo || p.modelo != pedido_.modelo || p.versao != pedido_.versao || p.estilo != pedido_.estilo ||
            p.colunas != pedido_.colunas || p.linhasMedidas != pedido_.linhasMedidas || p.fonte != pedido_.fonte)
            return nullptr;
        const bool inteiras = pedido_.teto == 0 || std::all_of(larguras_.begin(), larguras_.end(), [&](int w) { return w < pedido_.teto; });
        if (inteiras || (p.teto > 0 && p.teto <= pedido_.teto))
            return &larguras_;
        return nullptr;
    }

    void Guarda(const Pedido &p, std::vector<int> larguras)
    {
        pedido_ = p;
        larguras_ = std::move(larguras);
    }

private:
    explicit TextosMedidos(QObject *pai) : QObject(pai) {}

    Pedido pedido_;
    std::vector<int> larguras_;
};

// The natural widths (the title's or the texts', whichever is wider) and the widths with the
// texts cut at `limiteTexto`, from one measure of each column's texts taken up to `teto`.
struct Larguras {
    std::vector<int> naturais, limitadas;
};

Larguras MedeColunas(const QTableView *grade, int linhasMedidas, int limiteTexto, int teto,
                     const std::vector<int> *textosGuardados = nullptr, std::vector<int> *textosMedidos = nullptr)
{
    Larguras l;
    const QHeaderView *cabecalho = grade->horizontalHeader();
    size_t i = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        const int textos = textosGuardados ? (*textosGuardados)[i++] : larguraDosTextos(grade, c, linhasMedidas, teto);
        if (textosMedidos)
            textosMedidos->push_back(textos);
        const int titulo = cabecalho->sectionSizeHint(c);
        l.naturais.push_back(std::max(titulo, textos));
        l.limitadas.push_back(std::max(titulo, limiteTexto > 0 ? std::min(textos, limiteTexto) : textos));
    }
    return l;
}

}  // namespace

std::vector<int> LargurasNaturais(const QTableView *grade, int linhasMedidas, int limiteTexto)
{
    if (!grade || !grade->model())
        return {};
    return MedeColunas(grade, linhasMedidas, limiteTexto, 0).limitadas;
}

void AjustaColunasAoConteudo(QTableView *grade, bool dentroDaLargura, int linhasMedidas, int limiteTexto)
{
    if (!grade || !grade->model())
        return;
    std::vector<int> colunas;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        if (!grade->isColumnHidden(c))
            colunas.push_back(c);
    }
    // Before the grid is laid out its viewport has no real width: the texts decide alone. A
    // grid on a page not shown yet has been laid out with its page and counts.
    const int largura = grade->viewport()->width();
    const bool medida = largura >= 200;
    // Where the widths are only shared out within the grid's width (or cut at the limit), a text
    // wider than both counts as no wider than that: LargurasQueCabem gives any column past the
    // width the same share. Elsewhere the texts are measured whole. The grid's own width, which
    // holds its viewport with or without the vertical scroll bar, bounds the walk: the texts
    // measured serve again when the bar comes or goes.
    const bool soDentro = medida && (dentroDaLargura || limiteTexto > 0);
    const int teto = soDentro ? std::max(std::max(largura, grade->width()), limiteTexto) + 1 : 0;
    TextosMedidos &guardados = TextosMedidos::Da(grade);
    const auto *modelo = qobject_cast<const DataSetModel *>(grade->model());
    const TextosMedidos::Pedido pedido{modelo, modelo ? modelo->Versao() : 0, grade->font(), grade->style(), colunas,
                                       linhasMedidas, teto};
    const std::vector<int> *textos = guardados.Guardadas(pedido);
    std::vector<int> medidos;
    const Larguras medidas = MedeColunas(grade, linhasMedidas, limiteTexto, teto, textos, textos ? nullptr : &medidos);
    if (!textos)
        guardados.Guarda(pedido, std::move(medidos));
    const std::vector<int> &inteiras = medidas.naturais;
    const int minima = std::max(grade->horizontalHeader()->minimumSectionSize(), 6 * grade->fontMetrics().averageCharWidth());
    std::vector<int> larguras;
    if (dentroDaLargura) {
        larguras = LargurasQueCabem(inteiras, medida ? largura : std::numeric_limits<int>::max(), minima);
    } else {
        larguras = limiteTexto > 0 ? medidas.limitadas : inteiras;
        // Columns that leave part of the grid empty: the long texts take that room, rather
        // than stay cut at the limit beside it.
        if (medida && std::accumulate(larguras.begin(), larguras.end(), 0LL) < largura)
            larguras = LargurasQueCabem(inteiras, largura, minima);
    }
    for (size_t i = 0; i < colunas.size(); ++i)
        grade->setColumnWidth(colunas[i], larguras[i]);
}

int LarguraParaColunasInteiras(const QTableView *grade, int linhasMedidas)
{
    if (!grade || !grade->model())
        return 0;
    const std::vector<int> inteiras = LargurasNaturais(grade, linhasMedidas);
    const int colunas = int(std::accumulate(inteiras.begin(), inteiras.end(), 0LL));
    // What the grid draws beside its columns: its frame, the row header, the vertical scroll bar.
    const int resto = grade->width() - grade->viewport()->width();
    const int barra = grade->verticalScrollBar()->isVisible() ? 0 : grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    return colunas + resto + barra;
}
