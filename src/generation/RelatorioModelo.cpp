#include "RelatorioModelo.h"

#include "ArquivoInteiro.h"
#include "PastaSegura.h"

#include "funcoes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QBuffer>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextOption>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <stdexcept>

namespace relatorio {

namespace {

// Texts are measured at the resolution the PDF is written at. Hinting is off, so widths
// scale with the resolution and a text measured here fits at the printer's resolution too.
constexpr double kDpi = 1200;
constexpr double kEps = 0.01;  // mm

const QImage &medidor()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = qRound(kDpi / 0.0254);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

QFont fonteQt(const Fonte &f)
{
    QFont fonte(f.familia);
    fonte.setPointSizeF(f.pontos);
    fonte.setBold(f.negrito);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    fonte.setKerning(false);
    return fonte;
}

double mmParaPx(double mm) { return mm * kDpi / 25.4; }
double pxParaMm(double px) { return px * 25.4 / kDpi; }

constexpr int kFlagsTexto = Qt::TextExpandTabs;
constexpr double kTabulacaoMm = 12.5;

// Qt does not expand a tab in a justified line; a paragraph's opening tab becomes a run of
// non-breaking spaces, which justification leaves alone.
QString textoDesenhado(const QString &texto)
{
    if (!texto.startsWith(u'\t'))
        return texto;
    return QString(8, QChar(0x00A0)) + texto.mid(1);
}

QTextOption opcoesDesenho(const Item &item, double pixelsPorMm)
{
    Qt::Alignment alinhamento(item.alinhamento);
    if (!(alinhamento & Qt::AlignVertical_Mask))
        alinhamento |= Qt::AlignTop;
    QTextOption opcoes(alinhamento);
    opcoes.setWrapMode(item.quebra ? QTextOption::WordWrap : QTextOption::NoWrap);
    opcoes.setTabStopDistance(kTabulacaoMm * pixelsPorMm);
    return opcoes;
}

QString comNumeros(QString texto, int pagina, int paginas)
{
    texto.replace(QStringLiteral("{pagina}"), QString::number(pagina));
    texto.replace(QStringLiteral("{paginas}"), QString::number(paginas));
    return texto;
}

void numera(Banda &banda, int pagina, int paginas)
{
    for (Item &item : banda.itens)
        if (item.numeroPagina)
            item.texto = comNumeros(item.texto, pagina, paginas);
}

}  // namespace

Fonte Sans(double pontos, bool negrito)
{
    return Fonte{QStringLiteral("DejaVu Sans"), pontos, negrito};
}

Fonte Mono(double pontos, bool negrito)
{
    return Fonte{QStringLiteral("DejaVu Sans Mono"), pontos, negrito};
}

double AlturaLinha(const Fonte &fonte)
{
    return pxParaMm(QFontMetricsF(fonteQt(fonte), &medidor()).height());
}

double AlturaTexto(const Fonte &fonte, double larguraMm, const QString &texto)
{
    const QFontMetricsF fm(fonteQt(fonte), &medidor());
    const QRectF r = fm.boundingRect(QRectF(0, 0, mmParaPx(larguraMm), 1e7), Qt::TextWordWrap | kFlagsTexto, textoDesenhado(texto),
                                     qRound(mmParaPx(kTabulacaoMm)));
    return std::max(pxParaMm(r.height()), AlturaLinha(fonte));
}

double LarguraTexto(const Fonte &fonte, const QString &texto)
{
    return pxParaMm(QFontMetricsF(fonteQt(fonte), &medidor()).horizontalAdvance(texto));
}

// ---------------------------------------------------------------------------------------------
// Bands and nodes
// ---------------------------------------------------------------------------------------------

double Banda::Texto(const QString &nomeItem, double x, double y, double largura, double alturaItem, const QString &texto,
                    const Fonte &fonte, int alinhamentoItem, bool cresce)
{
    Item item;
    item.nome = nomeItem;
    item.texto = texto;
    item.fonte = fonte;
    item.alinhamento = alinhamentoItem;
    item.quebra = cresce;
    if (alturaItem <= 0)
        alturaItem = AlturaLinha(fonte);
    if (cresce)
        alturaItem = std::max(alturaItem, AlturaTexto(fonte, largura, texto));
    item.ret = QRectF(x, y, largura, alturaItem);
    itens.push_back(item);
    altura = std::max(altura, y + alturaItem);
    return alturaItem;
}

void Banda::Linha(double x, double y, double largura)
{
    Item item;
    item.tipo = TipoItem::Linha;
    item.ret = QRectF(x, y, largura, 0);
    itens.push_back(item);
    altura = std::max(altura, y);
}

void Banda::Moldura(double x, double y, double largura, double alturaItem)
{
    Item item;
    item.tipo = TipoItem::Moldura;
    item.ret = QRectF(x, y, largura, alturaItem);
    itens.push_back(item);
    altura = std::max(altura, y + alturaItem);
}

No No::DeBanda(Banda b)
{
    No n;
    n.banda = std::move(b);
    return n;
}

No No::Grupo(std::vector<No> filhos, bool manterJunto)
{
    No n;
    n.filhos = std::move(filhos);
    n.manterJunto = manterJunto;
    return n;
}

double No::Altura() const
{
    if (filhos.empty())
        return banda.altura;
    double total = 0;
    for (const No &f : filhos)
        total += f.Altura();
    return total;
}

// ---------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------

std::vector<Item> Pagina::Itens(double margemEsquerda) const
{
    std::vector<Item> todos;
    for (const BandaColocada &b : bandas)
        for (Item item : b.banda.itens) {
            item.ret.translate(margemEsquerda, b.topo);
            todos.push_back(item);
        }
    return todos;
}

std::vector<Item> Documento::Itens(int pagina) const
{
    if (pagina < 1 || pagina > int(paginas.size()))
        return {};
    return paginas[size_t(pagina - 1)].Itens(layout.margins(QPageLayout::Millimeter).left());
}

QStringList Documento::Textos(int pagina) const
{
    std::vector<Item> itens = Itens(pagina);
    std::stable_sort(itens.begin(), itens.end(), [](const Item &a, const Item &b) {
        if (std::abs(a.ret.top() - b.ret.top()) > 0.5)
            return a.ret.top() < b.ret.top();
        return a.ret.left() < b.ret.left();
    });
    QStringList textos;
    for (const Item &item : itens)
        if (item.tipo == TipoItem::Texto)
            textos << item.texto;
    return textos;
}

std::optional<Item> Documento::Procura(int pagina, const QString &nome) const
{
    for (const Item &item : Itens(pagina))
        if (item.nome == nome)
            return item;
    return std::nullopt;
}

int Documento::Conta(const QString &nome) const
{
    int n = 0;
    for (const Pagina &p : paginas)
        for (const BandaColocada &b : p.bandas)
            for (const Item &item : b.banda.itens)
                n += item.nome == nome ? 1 : 0;
    return n;
}

QPageLayout A4(QPageLayout::Orientation orientacao, const QMarginsF &margensMm)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientacao, margensMm, QPageLayout::Millimeter);
}

Documento Compoe(const QString &titulo, const QPageLayout &layout, const Paginacao &paginacao, const std::vector<No> &corpo)
{
    Documento doc;
    doc.titulo = titulo;
    doc.layout = layout;

    const QRectF papel = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margens = layout.margins(QPageLayout::Millimeter);
    const double alturaCabecalho = paginacao.cabecalho ? paginacao.cabecalho->altura : 0;
    const double alturaRodape = paginacao.rodape ? paginacao.rodape->altura : 0;
    const double topoCorpo = margens.top() + alturaCabecalho;
    const double baseCorpo = papel.height() - margens.bottom() - alturaRodape;
    const double capacidade = baseCorpo - topoCorpo;

    double y = topoCorpo;
    auto novaPagina = [&] {
        doc.paginas.emplace_back();
        y = topoCorpo;
    };
    auto vazia = [&] { return y <= topoCorpo + kEps; };

    std::function<void(const No &)> coloca = [&](const No &no) {
        if (no.filhos.empty()) {
            if (y + no.banda.altura > baseCorpo + kEps && !vazia())
                novaPagina();
            doc.paginas.back().bandas.push_back({no.banda, y});
            y += no.banda.altura;
            return;
        }
        const double altura = no.Altura();
        if (no.manterJunto && y + altura > baseCorpo + kEps && altura <= capacidade + kEps && !vazia())
            novaPagina();
        for (const No &filho : no.filhos)
            coloca(filho);
    };

    novaPagina();
    for (const No &no : corpo)
        coloca(no);

    const int total = int(doc.paginas.size());
    for (int i = 0; i < total; ++i) {
        Pagina &pagina = doc.paginas[size_t(i)];
        const bool ultima = i == total - 1;
        if (paginacao.cabecalho && ultima && i > 0 && !paginacao.cabecalhoNaUltima) {
            // The last page goes without the header: its bands move up into the header's room.
            for (BandaColocada &b : pagina.bandas)
                b.topo -= alturaCabecalho;
        } else if (paginacao.cabecalho) {
            pagina.bandas.insert(pagina.bandas.begin(), {*paginacao.cabecalho, margens.top()});
        }
        if (paginacao.rodape)
            pagina.bandas.push_back({*paginacao.rodape, baseCorpo});
        for (BandaColocada &b : pagina.bandas)
            numera(b.banda, i + 1, total);
    }
    return doc;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void Desenha(const Documento &doc, QPainter &painter, double pixelsPorMm, const std::function<void()> &novaPagina)
{
    auto px = [&](const QRectF &r) {
        return QRectF(r.x() * pixelsPorMm, r.y() * pixelsPorMm, r.width() * pixelsPorMm, r.height() * pixelsPorMm);
    };
    QPen caneta(Qt::black);
    caneta.setWidthF(0.2 * pixelsPorMm);
    for (int p = 1; p <= int(doc.paginas.size()); ++p) {
        if (p > 1)
            novaPagina();
        for (const Item &item : doc.Itens(p)) {
            const QRectF r = px(item.ret);
            switch (item.tipo) {
            case TipoItem::Texto:
                painter.setFont(fonteQt(item.fonte));
                painter.setPen(Qt::black);
                // Cut at its rectangle, as a report field is.
                painter.drawText(r, textoDesenhado(item.texto), opcoesDesenho(item, pixelsPorMm));
                break;
            case TipoItem::Linha:
                painter.setPen(caneta);
                painter.drawLine(r.topLeft(), r.topRight());
                break;
            case TipoItem::Moldura:
                painter.setPen(caneta);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                break;
            }
        }
    }
}

namespace {

QPageLayout paginaInteira(const Documento &doc)
{
    return QPageLayout(doc.layout.pageSize(), doc.layout.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void GravaPdf(const Documento &doc, const QString &arquivo)
{
    // Drawn in memory, then written under a temporary name of its own in the same folder and
    // given its name only when every byte reached the disk: a full disk or a failing painter
    // leaves no report cut short (nor an empty one) under the report's name, and a link put
    // in its place is replaced, never written through.
    auto falha = [&](const QString &causa) {
        throw ErroArquivo(QStringLiteral("O relatório %1 não foi gravado: %2.").arg(QDir::toNativeSeparators(arquivo), causa), arquivo,
                          causa);
    };
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&memoria);
        pdf.setResolution(int(kDpi));
        pdf.setPageLayout(paginaInteira(doc));
        pdf.setTitle(doc.titulo);
        pdf.setCreator(QStringLiteral("PRALM"));
        QPainter painter;
        if (!painter.begin(&pdf))
            falha(QStringLiteral("o relatório não pôde ser desenhado"));
        Desenha(doc, painter, kDpi / 25.4, [&] { pdf.newPage(); });
        if (!painter.end())
            falha(QStringLiteral("o relatório não pôde ser desenhado"));
    }
    try {
        // Its folder is reached without following a link another user could have put there,
        // and held while the report goes into it.
        const PastaPresa pasta(QFileInfo(arquivo).absolutePath(), false);
        ArquivoInteiro destino(arquivo);
        destino.Abre();
        destino.Grava(memoria.data());
        destino.Fecha();
    } catch (const ErroArquivo &erro) {
        falha(erro.Causa());
    }
}

void Imprime(const Documento &doc, QPrinter &impressora)
{
    impressora.setFullPage(true);
    impressora.setPageLayout(paginaInteira(doc));
    impressora.setDocName(doc.titulo);
    QPainter painter;
    if (!painter.begin(&impressora))
        throw std::runtime_error(QStringLiteral("Não foi possível imprimir '%1'.").arg(doc.titulo).toStdString());
    Desenha(doc, painter, impressora.resolution() / 25.4, [&] { impressora.newPage(); });
    painter.end();
}

bool HaTela()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != u"offscreen" && plataforma != u"minimal";
}

QString PdfPadrao(const Documento &doc)
{
    return QDir(PastaDocumentos()).filePath((doc.arquivo.isEmpty() ? doc.titulo : doc.arquivo) + QStringLiteral(".pdf"));
}

namespace {

// The dialog fits the whole page to its window when it opens (a few per cent on a small
// window) and shows the middle of it: 100 % is chosen through its own zoom box, so that the
// box and the fit buttons say so, and the view goes to the top of page 1.
void MostraEmTamanhoReal(QPrintPreviewDialog &dialogo)
{
    auto *previa = dialogo.findChild<QPrintPreviewWidget *>();
    if (!previa)
        return;
    auto *zoom = dialogo.findChild<QComboBox *>();
    const int cem = zoom ? zoom->findText(QStringLiteral("100%")) : -1;
    if (cem >= 0) {
        zoom->setCurrentIndex(-1);
        zoom->setCurrentIndex(cem);
    }
    if (previa->zoomMode() != QPrintPreviewWidget::CustomZoom || !qFuzzyCompare(previa->zoomFactor(), 1.0)) {
        previa->setZoomMode(QPrintPreviewWidget::CustomZoom);
        previa->setZoomFactor(1.0);
    }
    previa->setCurrentPage(1);
    if (auto *vista = previa->findChild<QGraphicsView *>())
        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
}

}  // namespace

void Visualiza(const Documento &doc, QWidget *pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageLayout(paginaInteira(doc));
    impressora.setDocName(doc.arquivo.isEmpty() ? doc.titulo : doc.arquivo);  // printing to a file offers this name
    QPrintPreviewDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(doc.titulo);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&doc](QPrinter *p) {
        try {
            Imprime(doc, *p);
        } catch (const std::exception &e) {
            MensagemOk(QString::fromStdString(e.what()), TipoMensagem::Erro);
        }
    });
    if (auto *barra = dialogo.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *salvar = barra->addAction(QStringLiteral("Salvar PDF"));
        QObject::connect(salvar, &QAction::triggered, &dialogo, [&doc, &dialogo] {
            const QString arquivo = QFileDialog::getSaveFileName(&dialogo, QStringLiteral("Salvar como PDF"), PdfPadrao(doc),
                                                                 QStringLiteral("Arquivos PDF (*.pdf)"));
            if (arquivo.isEmpty())
                return;
            try {
                GravaPdf(doc, arquivo);
            } catch (const std::exception &e) {
                MensagemOk(QString::fromStdString(e.what()), TipoMensagem::Erro);
            }
        });
    }
    // The whole screen also where no window manager maximises (a bare X server).
    if (const QScreen *tela = pai ? pai->screen() : QGuiApplication::primaryScreen())
        dialogo.setGeometry(tela->availableGeometry());
    dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
    QTimer::singleShot(0, &dialogo, [&dialogo] { MostraEmTamanhoReal(dialogo); });
    dialogo.exec();
}

}  // namespace relatorio
