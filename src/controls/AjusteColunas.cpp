#include "AjusteColunas.h"

#include <QFontMetrics>
#include <QHeaderView>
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
// line), over its first rows: enough for the lists of a screen.
int larguraDosTextos(const QTableView *grade, int coluna)
{
    constexpr int kLinhasMedidas = 1000;
    const QAbstractItemModel *modelo = grade->model();
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 2;
    int maior = 0;
    const int linhas = std::min(modelo->rowCount(), kLinhasMedidas);
    for (int linha = 0; linha < linhas; ++linha) {
        const QModelIndex i = modelo->index(linha, coluna);
        const QString texto = i.data(Qt::DisplayRole).toString();
        if (texto.isEmpty())
            continue;
        const QVariant fonte = i.data(Qt::FontRole);
        const QFontMetrics medida(fonte.isValid() ? fonte.value<QFont>() : grade->font());
        maior = std::max(maior, medida.horizontalAdvance(texto));
    }
    return maior > 0 ? maior + margem : 0;
}

}  // namespace

void AjustaColunasAoConteudo(QTableView *grade, bool rolando, int limiteRolando)
{
    if (!grade || !grade->model())
        return;
    QHeaderView *cabecalho = grade->horizontalHeader();
    std::vector<int> colunas, naturais;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        colunas.push_back(c);
        const int titulo = cabecalho->sectionSizeHint(c);
        int textos = larguraDosTextos(grade, c);
        if (rolando && limiteRolando > 0)
            textos = std::min(textos, limiteRolando);
        naturais.push_back(std::max(titulo, textos));
    }
    if (rolando) {
        for (size_t i = 0; i < colunas.size(); ++i)
            grade->setColumnWidth(colunas[i], naturais[i]);
        return;
    }
    // Before the grid is laid out its viewport has no real width: the texts decide alone. A
    // grid on a page not shown yet has been laid out with its page and counts.
    int disponivel = grade->viewport()->width();
    if (disponivel < 200)
        disponivel = std::numeric_limits<int>::max();
    const int minima = std::max(cabecalho->minimumSectionSize(), 6 * grade->fontMetrics().averageCharWidth());
    const std::vector<int> larguras = LargurasQueCabem(naturais, disponivel, minima);
    for (size_t i = 0; i < colunas.size(); ++i)
        grade->setColumnWidth(colunas[i], larguras[i]);
}
