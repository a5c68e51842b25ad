// Columns of a grid sized to what they show: each as wide as its title and its widest text, and
// all of them within the grid's visible width, the widest narrowed (their texts elided at the
// end), so that no column is left off the screen and no short one is cut.
#pragma once

#include <vector>

class QTableView;

// The widths that fit `disponivel` pixels: the columns no wider than a common limit keep their
// width, the wider ones get that limit (never below `minima`). All keep their width when they
// fit; the sum exceeds `disponivel` only when the wide columns are at `minima`.
std::vector<int> LargurasQueCabem(const std::vector<int> &naturais, int disponivel, int minima);

// The width each visible column needs for its title and its texts (a text up to
// `limiteTexto` pixels when one is given), in the order of the columns.
std::vector<int> LargurasNaturais(const QTableView *grade, int linhasMedidas, int limiteTexto = 0);

// Sizes the visible columns to their title and the texts of their rows as the grid draws them,
// within the width of its viewport (once it has one); with dentroDaLargura false each column
// keeps its whole width, a long text up to `limiteTexto` pixels when one is given, and the grid
// scrolls sideways instead; where those widths leave part of the grid empty the long texts
// take it. The texts are measured on at most `linhasMedidas` rows spread evenly
// over the list.
constexpr int kLinhasMedidasPadrao = 1000;
void AjustaColunasAoConteudo(QTableView *grade, bool dentroDaLargura = true,
                             int linhasMedidas = kLinhasMedidasPadrao, int limiteTexto = 0);

// The width a grid needs to show every column whole, its frame, row header and vertical
// scroll bar included: what a dialog may widen to so that nothing in its list is cut.
int LarguraParaColunasInteiras(const QTableView *grade, int linhasMedidas = kLinhasMedidasPadrao);
