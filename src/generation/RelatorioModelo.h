// A small banded report model: a report is built as bands (page header, group headers,
// details, summary, page footer) of positioned items in millimetres, laid out on A4 pages,
// and only then drawn. The laid-out document holds every printed text with its place, so a
// test checks a report without drawing it; drawing the same document gives the PDF, the
// preview and the printout.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace relatorio {

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double pontos = 8;
    bool negrito = false;
};

Fonte Sans(double pontos, bool negrito = false);
Fonte Mono(double pontos, bool negrito = false);  // the typewriter face of the cover letter

enum class TipoItem { Texto, Linha, Moldura };

struct Item {
    TipoItem tipo = TipoItem::Texto;
    QString nome;   // the report component it stands for ("lblTitulo", "dbSOLUCAO"), for tests
    QRectF ret;     // mm: from the band's top-left corner in a band, from the paper's on a page
    QString texto;
    Fonte fonte;
    int alinhamento = Qt::AlignLeft | Qt::AlignTop;  // Qt::Alignment, AlignJustify included
    bool quebra = false;       // wraps inside the rectangle (its height was measured for it)
    bool numeroPagina = false; // "{pagina}" and "{paginas}" in texto take the page numbers
};

struct Banda {
    QString nome;        // "cabecalho", "grupoID", "detalhe"...
    double altura = 0;   // mm
    std::vector<Item> itens;

    // A text item, one line high when `altura` is 0; with `cresce` it wraps and grows to hold
    // the text, and the band with it. Returns the item's height in mm.
    double Texto(const QString &nome, double x, double y, double largura, double altura, const QString &texto,
                 const Fonte &fonte, int alinhamento = Qt::AlignLeft, bool cresce = false);
    void Linha(double x, double y, double largura);             // a horizontal rule
    void Moldura(double x, double y, double largura, double altura);  // a framed rectangle
};

// The body of a report: a band, or a group of nodes that is kept on one page when it fits.
struct No {
    Banda banda;             // when filhos is empty
    std::vector<No> filhos;  // a group
    bool manterJunto = false;

    static No DeBanda(Banda b);
    static No Grupo(std::vector<No> filhos, bool manterJunto);
    double Altura() const;
};

struct BandaColocada {
    Banda banda;   // items relative to the band
    double topo;   // mm from the paper's top edge
};

struct Pagina {
    std::vector<BandaColocada> bandas;
    // The items with their places on the paper, page numbers filled in.
    std::vector<Item> Itens(double margemEsquerda) const;
};

struct Documento {
    QString titulo;
    QString arquivo;     // the name a PDF of it is offered under, without ".pdf
    QPageLayout layout;  // A4, orientation, margins in mm
    std::vector<Pagina> paginas;

    // Every item of a page, placed on the paper (1-based page number).
    std::vector<Item> Itens(int pagina) const;
    // The texts of a page in reading order (top to bottom, left to right).
    QStringList Textos(int pagina) const;
    // The first item of that name on a page.
    std::optional<Item> Procura(int pagina, const QString &nome) const;
    // How many items of that name the whole document holds.
    int Conta(const QString &nome) const;
};

struct Paginacao {
    std::optional<Banda> cabecalho;  // page header, at the top of every page
    bool cabecalhoNaUltima = true;   // false: left off the last page (never off the first)
    std::optional<Banda> rodape;     // page footer, at the bottom of every page
};

QPageLayout A4(QPageLayout::Orientation orientacao, const QMarginsF &margensMm);

// Lays the body out on pages: a band that does not fit in what is left of a page starts the
// next; a group kept together starts the next page when it does not fit in what is left but
// would fit on an empty page, and is laid out node by node otherwise. Always at least one page.
Documento Compoe(const QString &titulo, const QPageLayout &layout, const Paginacao &paginacao,
                 const std::vector<No> &corpo);

// Height in mm of the text wrapped in that width (one line at least).
double AlturaTexto(const Fonte &fonte, double larguraMm, const QString &texto);
double AlturaLinha(const Fonte &fonte);
double LarguraTexto(const Fonte &fonte, const QString &texto);

// Draws the document on a device whose origin is the paper's corner.
void Desenha(const Documento &doc, QPainter &painter, double pixelsPorMm, const std::function<void()> &novaPagina);
// Writes the PDF whole or not at all (an earlier file of that name stays when it fails);
// ErroArquivo (message for the user, with the cause) when it cannot be written.
void GravaPdf(const Documento &doc, const QString &arquivo);
// Prints the document on a printer (full page, the document's page size and orientation).
void Imprime(const Documento &doc, QPrinter &impressora);
// The maximised preview at 100 % on the top of page 1, with printing and saving as PDF (the
// document's file name in the user's documents folder by default). Needs a screen.
void Visualiza(const Documento &doc, QWidget *pai = nullptr);
// True when the application can show windows (not the offscreen or minimal platform).
bool HaTela();
// The document's PDF in the user's documents folder ("Relatório de Erros.pdf").
QString PdfPadrao(const Documento &doc);

}  // namespace relatorio
