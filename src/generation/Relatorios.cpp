/*
 * Builds the generation run's three printable reports as relatorio::Documento models. Each Monta
 * function reads a dataset through Linhas and turns rows into Banda objects with the band builders
 * in the anonymous namespace. It nests those bands in No groups and hands the tree, with its page
 * header and footer bands, to Compoe. Bands are laid out top to bottom in millimetres: each text's
 * returned height is added to a running y, and the band's altura is set from that total. Groups
 * are runs of adjacent rows with equal keys, so a key that reappears after other rows starts a new
 * group.
 */
#include "Relatorios.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace relatorio;

namespace {

// Shared by DataPorExtenso and ValorOficio, so month names and amounts use Brazilian Portuguese
// spelling and separators whatever the machine's locale is.
const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// Reads a dataset's visible rows in its current order without moving its cursor, so a grid
// showing the dataset keeps its place while a report is built.
class Linhas {
public:
    // Field names are read once here, so a dataset that is inactive at construction stays empty
    // for this object. The object holds a reference and must not outlive the dataset.
    explicit Linhas(const ClientDataSet &ds) : ds_(ds), nomes_(ds.Active() ? ds.FieldNames() : QStringList()) {}

    // An inactive dataset counts as zero rows, so every loop over Quantas() does nothing for it.
    int Quantas() const { return ds_.Active() ? ds_.RecordCount() : 0; }
    // Finds the column by a case-insensitive linear search over the cached names. An unknown field
    // gives an invalid QVariant, which Texto turns into an empty string and Inteiro and Numero
    // turn into 0.
    QVariant Valor(int linha, const QString &campo) const
    {
        for (int i = 0; i < nomes_.size(); ++i)
            if (nomes_[i].compare(campo, Qt::CaseInsensitive) == 0)
                return ds_.ValueAt(linha, i);
        return QVariant();
    }
    // Fixed-width texts may come back padded from files written elsewhere.
    QString Texto(int linha, const QString &campo) const { return Valor(linha, campo).toString().trimmed(); }
    int Inteiro(int linha, const QString &campo) const { return Valor(linha, campo).toInt(); }
    double Numero(int linha, const QString &campo) const { return Valor(linha, campo).toDouble(); }

private:
    const ClientDataSet &ds_;
    QStringList nomes_;
};

// Flags the last item added to the band as the page-number text. The band must already hold at
// least one item.
Banda bandaNumerada(Banda b)
{
    b.itens.back().numeroPagina = true;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Error report
// ---------------------------------------------------------------------------------------------

Banda cabecalhoErros(double largura, const DadosCliente &cliente, const QString &ano)
{
    // Each text adds its height to y, so a client name that wraps pushes the lines below it down
    // instead of overlapping them.
    Banda b;
    b.nome = QStringLiteral("cabecalho");
    double y = 0;
    y += b.Texto(QStringLiteral("lblCliente"), 0, y, largura, 0, cliente.CLNT1, Sans(12, true));
    y += b.Texto(QStringLiteral("lblEndereco"), 0, y, largura, 0, LinhaEndereco(cliente), Sans(8));
    y += b.Texto(QStringLiteral("lblExercicio"), 0, y, largura, 0, QStringLiteral("Exercício: ") + ano, Sans(8));
    y += 1;
    y += b.Texto(QStringLiteral("lblTitulo"), 0, y, largura, 0, QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM"),
                 Sans(10, true), Qt::AlignHCenter);
    // The rule sits 1 mm below the title, and the band height of y + 2 leaves 1 mm beneath the
    // rule.
    b.Linha(0, y + 1, largura);
    b.altura = y + 2;
    return b;
}

Banda grupoIdErros(double largura, const QString &tipo, const QString &id)
{
    const Fonte rotulo = Sans(9, true);
    const Fonte valor = Sans(9);
    // Labels and values share a top of 1.6 mm, so they sit inside the frame that starts at y = 1.
    const double y = 1.6;
    Banda b;
    b.nome = QStringLiteral("grupoID");
    b.Texto(QStringLiteral("lblTipo"), 1.5, y, 11, 0, QStringLiteral("Tipo:"), rotulo);
    // The longest file names pass the box: they wrap within it, never cut at its edge.
    const double altura = b.Texto(QStringLiteral("dbTIPO"), 12.5, y, 150, 0, tipo, valor, Qt::AlignLeft, true);
    b.Texto(QStringLiteral("lblID"), 166, y, 8, 0, QStringLiteral("ID:"), rotulo);
    b.Texto(QStringLiteral("dbID"), 174, y, largura - 175, 0, id, valor);
    // The frame's height follows the wrapped TIPO text: a type that wraps to two lines gives a
    // taller box. The 1.2 mm keeps the frame clear of the text's top and bottom.
    b.Moldura(0, 1, largura, altura + 1.2);
    // Adds 0.8 mm below whatever height the band's items already give it, separating the frame
    // from the first detail row.
    b.altura += 0.8;
    return b;
}

// Only the solution was meant to grow; the error and the field's value grow as well, since a
// text of up to 256 characters cut at the margin would leave the report without its point.
Banda detalheErros(double largura, const Linhas &log, int linha)
{
    const Fonte rotulo = Sans(8, true);
    const Fonte valor = Sans(8);
    const double xValor = 20;
    Banda b;
    b.nome = QStringLiteral("detalhe");
    // Each wrapped value advances y by its own height plus 0.3 mm. If CORRIGIR, ERRO and SOLUCAO
    // each take one line of height h, the band's height is 0.8 + 3h + 0.6 + 1.
    double y = 0.8;
    b.Texto(QStringLiteral("lblCampo"), 3, y, xValor - 3, 0, QStringLiteral("Campo:"), rotulo);
    // SEQ is shown as an integer, so a missing field prints 0.
    b.Texto(QStringLiteral("dbSEQ"), xValor, y, 15, 0, QString::number(log.Inteiro(linha, QStringLiteral("SEQ"))), valor);
    b.Texto(QStringLiteral("lblValorCampo"), 40, y, 26, 0, QStringLiteral("Valor do Campo:"), rotulo);
    y += b.Texto(QStringLiteral("dbCORRIGIR"), 67, y, largura - 68, 0, log.Texto(linha, QStringLiteral("CORRIGIR")), valor,
                 Qt::AlignLeft, true) + 0.3;
    b.Texto(QStringLiteral("lblErro"), 3, y, xValor - 3, 0, QStringLiteral("Erro:"), rotulo);
    y += b.Texto(QStringLiteral("dbERRO"), xValor, y, largura - xValor - 1, 0, log.Texto(linha, QStringLiteral("ERRO")), valor,
                 Qt::AlignLeft, true) + 0.3;
    b.Texto(QStringLiteral("lblSolucao"), 3, y, xValor - 3, 0, QStringLiteral("Solução:"), rotulo);
    y += b.Texto(QStringLiteral("dbSOLUCAO"), xValor, y, largura - xValor - 1, 0, log.Texto(linha, QStringLiteral("SOLUCAO")),
                 valor, Qt::AlignLeft, true);
    b.altura = y + 1;
    return b;
}

Banda rodapeNumerado(double largura)
{
    Banda b;
    b.nome = QStringLiteral("rodape");
    // The footer carries the placeholders {pagina} and {paginas}. bandaNumerada marks that text as
    // the one to be filled with page numbers.
    b.Linha(0, 0.5, largura);
    b.Texto(QStringLiteral("lblPagina"), 0, 1, largura, 0, QStringLiteral("Página {pagina} de {paginas}"), Sans(8),
            Qt::AlignRight);
    return bandaNumerada(b);
}

// ---------------------------------------------------------------------------------------------
// Cover letter
// ---------------------------------------------------------------------------------------------

// Columns of the cover letter, mm from the left margin.
struct ColunasOficio {
    // Column starts from the left margin. Each width is the distance to the next column, minus 1
    // mm of gap where a helper is used: description 137 - 70 - 1 = 66 mm, OBS 168 - 137 - 1 = 30
    // mm.
    double grupo = 0, linhas = 33, arquivo = 46, descricao = 70, obs = 137, valor = 168;
    double larguraDescricao() const { return obs - descricao - 1; }
    double larguraObs() const { return valor - obs - 1; }
};

Banda cabecalhoOficio(double largura, const DadosCliente &cliente, const QDate &data)
{
    const ColunasOficio c;
    Banda b;
    b.nome = QStringLiteral("cabecalho");
    double y = 0;
    // The "1ª. VIA" line adds 2 mm below itself before the next row.
    y += b.Texto(QStringLiteral("lblVia"), 0, y, largura, 0, QStringLiteral("1ª. VIA"), Sans(10, true), Qt::AlignRight) + 2;
    b.Texto(QStringLiteral("lblOficio"), 0, y, 120, 0, QStringLiteral("Ofício nº. ______/ _____"), Sans(10));
    b.Texto(QStringLiteral("lblPagina"), 120, y, largura - 120, 0, QStringLiteral("Página {pagina} de {paginas}"), Sans(8),
            Qt::AlignRight);
    // Same flag that bandaNumerada sets, applied to the header's page text; this report has no
    // footer band.
    b.itens.back().numeroPagina = true;
    // The letter number and the page text share one row, so y advances by one Sans(10) line height
    // rather than by either text's returned height.
    y += AlturaLinha(Sans(10)) + 3;
    // CID is followed directly by the date text, which begins with its own comma, giving "city,
    // day de month de year".
    y += b.Texto(QStringLiteral("lblData"), 0, y, largura, 0, cliente.CID + DataPorExtenso(data), Sans(10), Qt::AlignRight) + 4;
    y += b.Texto(QStringLiteral("lblSenhor"), 0, y, largura, 0, QStringLiteral("SENHOR PRESIDENTE,"), Sans(10, true)) + 3;
    const QString texto =
        QStringLiteral("\tEnvio ao PRALM o conteúdo da documentação do município de ") + cliente.CID +
        QStringLiteral(" através de arquivos digitais gravados em mídia eletrônica, em conformidade com o artigo 42 da "
                       "Constituição Estadual. As mídias originais e as cópias de segurança, em igual quantidade, "
                       "identificadas, respectativamente, por ORIGINAL e BACKUP, armazenam o seguinte conteúdo:");
    // Justified and wrapped to the full width, so the paragraph's height depends on the city
    // name's length.
    y += b.Texto(QStringLiteral("mmTexto"), 0, y, largura, 0, texto, Mono(8), Qt::AlignJustify, true);
    y += AlturaLinha(Mono(8));
    y += b.Texto(QStringLiteral("lblObs"), 0, y, largura, 0,
                 QStringLiteral("OBS.: Envio do tipo DOCUMENTAÇÃO MENSAL ( conforme manual do SIM 2011, item 4.7)"), Mono(8),
                 Qt::AlignLeft, true) + 2;
    b.Linha(0, y, largura);
    y += 0.8;
    const Fonte titulo = Sans(8, true);
    b.Texto(QStringLiteral("lblColGrupo"), c.grupo, y, c.linhas - c.grupo, 0, QStringLiteral("Arquivos por Grupo"), titulo);
    b.Texto(QStringLiteral("lblColLinhas"), c.linhas, y, c.arquivo - c.linhas, 0, QStringLiteral("Nº lin."), titulo);
    b.Texto(QStringLiteral("lblColArquivo"), c.arquivo, y, c.descricao - c.arquivo, 0, QStringLiteral("Nome Arquivo"), titulo);
    b.Texto(QStringLiteral("lblColDescricao"), c.descricao, y, c.obs - c.descricao, 0, QStringLiteral("Descrição do Arquivo"),
            titulo);
    // The "Somatório" heading runs from the OBS column to the right edge, spanning both the OBS
    // and value columns of the rows below.
    b.Texto(QStringLiteral("lblColSomatorio"), c.obs, y, largura - c.obs, 0, QStringLiteral("Somatório"), titulo, Qt::AlignRight);
    // The band ends 1 mm below the column titles, so the first group rule starts under them.
    b.altura = y + AlturaLinha(titulo) + 1;
    return b;
}

Banda grupoTipoOficio(double largura, const QString &tipo)
{
    Banda b;
    b.nome = QStringLiteral("grupoTIPO");
    b.Linha(0, 0.8, largura);
    // The extension name is confined to the group column's 33 mm.
    b.Texto(QStringLiteral("dbTIPO"), 0, 1.5, ColunasOficio().linhas, 0, tipo, Sans(9, true));
    b.altura += 0.3;
    return b;
}

// Writes the value and OBS pair that both the file line and its detail lines print, at the same
// columns. OBS wraps in its 30 mm column at 7 pt; the value is right-aligned at 8 pt.
void valorEObs(Banda &b, double largura, double y, double valor, const QString &obs)
{
    const ColunasOficio c;
    b.Texto(QStringLiteral("dbOBS"), c.obs, y, c.larguraObs(), 0, obs, Sans(7), Qt::AlignLeft, true);
    b.Texto(QStringLiteral("dbVALOR"), c.valor, y, largura - c.valor, 0, ValorOficio(valor), Sans(8), Qt::AlignRight);
}

Banda grupoArquivoOficio(double largura, const Linhas &rows, int linha)
{
    const ColunasOficio c;
    const Fonte f = Sans(8);
    const double y = 0.5;
    Banda b;
    b.nome = QStringLiteral("grupoARQUIVO");
    b.Texto(QStringLiteral("dbLINHAS"), c.linhas, y, c.arquivo - c.linhas, 0,
            QStringLiteral("%1").arg(rows.Inteiro(linha, QStringLiteral("LINHAS")), 6, 10, QLatin1Char('0')), f);
    b.Texto(QStringLiteral("dbARQUIVO"), c.arquivo, y, c.descricao - c.arquivo, 0, rows.Texto(linha, QStringLiteral("ARQUIVO")), f);
    b.Texto(QStringLiteral("dbDESCRICAO"), c.descricao, y, c.larguraDescricao(), 0, rows.Texto(linha, QStringLiteral("DESCRICAO")),
            f, Qt::AlignLeft, true);
    const double valor = rows.Numero(linha, QStringLiteral("VALOR"));
    // The value and OBS are printed only when the value is positive or ORDEM is 2. For example,
    // VALOR 0 with ORDEM 1 leaves the columns blank, while VALOR 0 with ORDEM 2 prints "0,00".
    if (ppGroupHeaderOficioBeforePrint(valor, rows.Inteiro(linha, QStringLiteral("ORDEM"))))
        valorEObs(b, largura, y, valor, rows.Texto(linha, QStringLiteral("OBS")));
    b.altura += 0.5;
    return b;
}

Banda detalheOficio(double largura, const Linhas &rows, int linha)
{
    Banda b;
    b.nome = QStringLiteral("detalhe");
    // MontaRelOficio builds this band only for rows whose ORDEM is above 2. Each further total of
    // a file therefore adds a line under its file line.
    valorEObs(b, largura, 0.3, rows.Numero(linha, QStringLiteral("VALOR")), rows.Texto(linha, QStringLiteral("OBS")));
    b.altura += 0.3;
    return b;
}

Banda entidadesOficio(double largura, const Linhas &ent)
{
    const Fonte f = Sans(8);
    Banda b;
    b.nome = QStringLiteral("entidades");
    double y = 5;
    y += b.Texto(QStringLiteral("lblUnidades"), 0, y, largura, 0,
                 QStringLiteral("Unidades Administrativas Munícipais Representadas na Documentação Descriminada Anteriormente:"),
                 Sans(8, true), Qt::AlignLeft, true) + 0.5;
    b.Linha(0, y, largura);
    y += 1;
    // One line per entity row, in dataset order, indented 4 mm under the rule.
    for (int i = 0; i < ent.Quantas(); ++i)
        y += b.Texto(QStringLiteral("dbNOME"), 4, y, largura - 4, 0, ent.Texto(i, QStringLiteral("NOME")), f);
    y += 2;
    b.Texto(QStringLiteral("lblLote"), 0, y, 22, 0, QStringLiteral("Valor do Lote:"), f);
    // The batch value comes from the first entity row only. With no entities the field is left
    // empty rather than reading a missing row.
    y += b.Texto(QStringLiteral("dbLOTE"), 22, y, 50, 0, ent.Quantas() > 0 ? ent.Texto(0, QStringLiteral("LOTE")) : QString(),
                 Sans(8, true));
    b.altura = y + 2;
    return b;
}

Banda fechoOficio(double largura, const TextosOficio &textos)
{
    const Fonte f = Sans(9);
    const Fonte legenda = Sans(8);
    Banda b;
    b.nome = QStringLiteral("fecho");
    double y = 3;
    y += b.Texto(QStringLiteral("lblFinalmente"), 0, y, largura, 0,
                 QStringLiteral("\tFinalmente, atesto a legitimidade, veracidade e tempestividade das informações dos arquivos "
                                "digitais, constantes nos disquetes aqui relacionados."),
                 f, Qt::AlignJustify, true) + 4;
    y += b.Texto(QStringLiteral("lblCordialmente"), 0, y, largura, 0, QStringLiteral("Cordialmente,"), f) + 16;

    const double assinatura = 80;
    // Mirrors the left signature line: both are 80 mm long, and each sits 5 mm from its side of
    // the band.
    const double xDireita = largura - assinatura - 5;
    b.Linha(5, y, assinatura);
    b.Linha(xDireita, y, assinatura);
    b.Texto(QStringLiteral("lblAssContabil"), 5, y + 0.5, assinatura, 0, QStringLiteral("Assessoria Contábil"), legenda,
            Qt::AlignHCenter);
    // Only the right caption's height advances y, since both captions share a font and start at
    // the same height.
    y += b.Texto(QStringLiteral("lblAssInformatica"), xDireita, y + 0.5, assinatura, 0, QStringLiteral("Assessoria de informática"),
                 legenda, Qt::AlignHCenter) + 16;

    // Centres the 90 mm mayor line; with a width of 190 it starts at 50.
    const double xPrefeito = (largura - 90) / 2;
    b.Linha(xPrefeito, y, 90);
    y += 0.5;
    y += b.Texto(QStringLiteral("lblNomePrefeito"), xPrefeito, y, 90, 0, textos.nomePrefeito, Sans(8, true), Qt::AlignHCenter);
    y += b.Texto(QStringLiteral("lblPrefeito"), xPrefeito, y, 90, 0, QStringLiteral("Prefeito"), legenda, Qt::AlignHCenter) + 10;

    // Each addressee line is printed in order, one under another at full width. An empty list
    // leaves only the 10 mm gap after the mayor's caption.
    for (const QString &linha : textos.destinatario)
        y += b.Texto(QStringLiteral("lblDestinatario"), 0, y, largura, 0, linha, f);
    b.altura = y + 1;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Disk label
// ---------------------------------------------------------------------------------------------

// The list of files in its box: every file of the run, one code a line in columns read
// downwards, in the largest type (the label's 7 pt at most) at which all of them fit the box.
void listaArquivos(Banda &b, const QString &lista, double x, double y, double largura, double altura)
{
    // Codes are split on '|' and trimmed, and blank parts are dropped, so " | A | | B" gives two
    // codes.
    QStringList codigos;
    for (const QString &parte : lista.split(u'|')) {
        if (!parte.trimmed().isEmpty())
            codigos << parte.trimmed();
    }
    if (codigos.isEmpty())
        return;
    constexpr double kEspacoColunas = 1.5;  // mm
    constexpr double kMenorCorpo = 3;       // points: below it a printed code is not read
    // Tries 7 pt, then steps down 0.25 pt at a time until every code fits. At 3 pt the layout is
    // used even when codes remain beyond the box's capacity.
    for (double pontos = 7;; pontos -= 0.25) {
        const Fonte f = Sans(pontos);
        double larguraCodigo = 0;
        for (const QString &codigo : codigos)
            larguraCodigo = std::max(larguraCodigo, LarguraTexto(f, codigo));
        const double passo = larguraCodigo + kEspacoColunas;
        // The gap is added to the width because the last column needs none. For example, a 55.5 mm
        // box with 10 mm codes has a step of 11.5 and fits int(57 / 11.5) = 4 columns.
        const int colunas = std::max(1, int((largura + kEspacoColunas) / passo));
        const double linha = AlturaLinha(f);
        const int linhas = std::max(1, int(altura / linha));
        if (qsizetype(colunas) * linhas < codigos.size() && pontos > kMenorCorpo)
            continue;
        // As many lines in each column as the files need, the columns filled alike.
        const qsizetype porColuna = (codigos.size() + colunas - 1) / colunas;
        for (qsizetype i = 0; i < codigos.size(); ++i)
            b.Texto(QStringLiteral("dbLISTA"), x + double(i / porColuna) * passo, y + double(i % porColuna) * linha,
                    larguraCodigo, 0, codigos[i], f);
        return;
    }
}

void etiqueta(Banda &b, const Linhas &rows, double topo, const QString &campoDisco)
{
    // Fixed label geometry in mm: a 61.1 mm square at x = 29.4, with 2 mm of inner margin on each
    // side.
    const double lado = 61.1;
    const double x = 29.4;
    const double alturaLista = 34.9;
    const Fonte f = Sans(7);
    b.Moldura(x, topo, lado, lado);
    const double xi = x + 2;
    const double largura = lado - 4;
    double y = topo + 2;
    // Fields are read from row 0 only; the caller builds labels only when the dataset has rows.
    // Each field's item is named "db" plus the field name.
    for (const QString &campo : {QStringLiteral("MUNICIPIO"), QStringLiteral("ENTIDADE"), campoDisco})
        y += b.Texto(QStringLiteral("db") + campo, xi, y, largura, 0, rows.Texto(0, campo), f);
    y += b.Texto(QStringLiteral("lblArquivos"), xi, y, largura, 0, QStringLiteral("arquivos contidos no disco"), f);
    b.Moldura(xi, y, largura, alturaLista);
    // The list is inset 0.8 mm inside its frame, so codes never touch the drawn border.
    listaArquivos(b, rows.Texto(0, QStringLiteral("LISTA")), xi + 0.8, y + 0.8, largura - 1.6, alturaLista - 1.6);
    // The prefeito line is placed 1 mm under the list frame, whatever the list's font size.
    y += alturaLista + 1;
    b.Texto(QStringLiteral("dbPREFEITO"), xi, y, largura, 0, rows.Texto(0, QStringLiteral("PREFEITO")), f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public builders
// ---------------------------------------------------------------------------------------------

bool ppDetailBandOficioBeforePrint(int ordem)
{
    // ORDEM 1 and 2 belong to the file line, so only later totals get a detail line.
    return ordem > 2;
}

bool ppGroupHeaderOficioBeforePrint(double valor, int ordem)
{
    return valor > 0 || ordem == 2;
}

QString LinhaEndereco(const DadosCliente &cliente)
{
    // An address that is only blanks counts as missing. A non-blank address is kept as stored,
    // untrimmed.
    const QString endereco = cliente.ENDERE.trimmed().isEmpty() ? QStringLiteral("Não Informado") : cliente.ENDERE;
    return QStringLiteral("Endereço: ") + endereco + QStringLiteral(" - CNPJ: ") + cliente.CGC;
}

QString DataPorExtenso(const QDate &data)
{
    // The day is not padded while the year is padded to four digits, so 5 March 2026 gives ", 5 de
    // março de 2026".
    return QStringLiteral(", %1 de %2 de %3")
        .arg(data.day())
        .arg(kBrasil.monthName(data.month(), QLocale::LongFormat))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString ValorOficio(double valor)
{
    // Always two decimals, with grouping, so 1234.5 gives "1.234,50".
    return kBrasil.toString(valor, 'f', 2);
}

Documento MontaRelatorioErros(const ClientDataSet &log, const DadosCliente &cliente, const QString &ano)
{
    const QPageLayout layout = A4(QPageLayout::Landscape, QMarginsF(2, 4, 2, 4));
    // The usable width in mm after the margins; every band builder positions its items against it.
    const double largura = layout.paintRect(QPageLayout::Millimeter).width();
    const Linhas rows(log);

    std::vector<No> corpo;
    // The index advances only inside the inner loop, which consumes the rows of one TIPO and ID
    // run. The outer loop therefore starts each pass at a new group.
    for (int i = 0; i < rows.Quantas();) {
        // One ID group: its header kept with its first row, then the other rows of the group.
        const QString tipo = rows.Texto(i, QStringLiteral("TIPO"));
        const QString id = rows.Texto(i, QStringLiteral("ID"));
        // The group holds the ID header and the group's first detail row; later rows of the same
        // run follow as separate nodes.
        corpo.push_back(No::Grupo({No::DeBanda(grupoIdErros(largura, tipo, id)), No::DeBanda(detalheErros(largura, rows, i))}, true));
        for (++i; i < rows.Quantas() && rows.Texto(i, QStringLiteral("TIPO")) == tipo && rows.Texto(i, QStringLiteral("ID")) == id; ++i)
            corpo.push_back(No::DeBanda(detalheErros(largura, rows, i)));
    }

    Paginacao paginacao;
    paginacao.cabecalho = cabecalhoErros(largura, cliente, ano);
    paginacao.rodape = rodapeNumerado(largura);
    Documento doc = Compoe(QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM"), layout, paginacao, corpo);
    doc.arquivo = QStringLiteral("Relatório de Erros");
    return doc;
}

Documento MontaRelOficio(const ClientDataSet &oficio, const ClientDataSet &entidades, const DadosCliente &cliente,
                         const QDate &data, const TextosOficio &textos)
{
    const QPageLayout layout = A4(QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35));
    const double largura = layout.paintRect(QPageLayout::Millimeter).width();
    const Linhas rows(oficio);

    std::vector<No> corpo;
    // Three nesting levels: the whole body, one group per run of equal TIPO, and inside it one
    // group per run of equal ARQUIVO.
    for (int i = 0; i < rows.Quantas();) {
        // A group per extension (kept on one page when it fits), a group per file inside it.
        const QString tipo = rows.Texto(i, QStringLiteral("TIPO"));
        std::vector<No> grupoTipo{No::DeBanda(grupoTipoOficio(largura, tipo))};
        while (i < rows.Quantas() && rows.Texto(i, QStringLiteral("TIPO")) == tipo) {
            const QString arquivo = rows.Texto(i, QStringLiteral("ARQUIVO"));
            // The file line is built from the run's first row. That same row is also tested for a
            // detail line by the loop below.
            std::vector<No> grupoArquivo{No::DeBanda(grupoArquivoOficio(largura, rows, i))};
            for (; i < rows.Quantas() && rows.Texto(i, QStringLiteral("TIPO")) == tipo &&
                   rows.Texto(i, QStringLiteral("ARQUIVO")) == arquivo;
                 ++i)
                if (ppDetailBandOficioBeforePrint(rows.Inteiro(i, QStringLiteral("ORDEM"))))
                    grupoArquivo.push_back(No::DeBanda(detalheOficio(largura, rows, i)));
            grupoTipo.push_back(No::Grupo(std::move(grupoArquivo), true));
        }
        corpo.push_back(No::Grupo(std::move(grupoTipo), true));
    }
    // Entities and the closing are one group appended after every TIPO group, so they follow the
    // last file.
    corpo.push_back(No::Grupo({No::DeBanda(entidadesOficio(largura, Linhas(entidades))), No::DeBanda(fechoOficio(largura, textos))},
                              true));

    Paginacao paginacao;
    paginacao.cabecalho = cabecalhoOficio(largura, cliente, data);
    paginacao.cabecalhoNaUltima = false;
    // No footer is set; the page number comes from the header's flagged text.
    Documento doc = Compoe(QStringLiteral("Ofício"), layout, paginacao, corpo);
    doc.arquivo = QStringLiteral("Ofício");
    return doc;
}

Documento MontaRelEtiqueta(const ClientDataSet &dados)
{
    const QPageLayout layout = A4(QPageLayout::Portrait, QMarginsF(10, 20, 10, 20));
    const double largura = layout.paintRect(QPageLayout::Millimeter).width();
    const Linhas rows(dados);

    std::vector<No> corpo;
    // With no rows the body stays empty and Compoe receives no bands.
    if (rows.Quantas() > 0) {
        Banda b;
        b.nome = QStringLiteral("detalhe");
        const Fonte f = Sans(9);
        double y = 0;
        for (const QString &linha :
             {QStringLiteral("ETIQUETAS A SEREM COLADAS NOS DISCOS"), QStringLiteral(" - responsável deve assinar nos locais indicados "),
              QStringLiteral(" - recortar as etiquetas abaixo, nas bordas das linhas"),
              QStringLiteral(" - colar nos discos gerados, se for o caso")})
            y += b.Texto(QStringLiteral("lblInstrucao"), 0, y, largura, 0, linha, f);
        // Two labels share one band, placed 77.5 mm apart from top to top: the disk label from
        // DISCO and the backup label from BACKUP.
        etiqueta(b, rows, 42.9, QStringLiteral("DISCO"));
        etiqueta(b, rows, 120.4, QStringLiteral("BACKUP"));
        corpo.push_back(No::DeBanda(b));
    }
    Documento doc = Compoe(QStringLiteral("Etiqueta"), layout, Paginacao(), corpo);
    doc.arquivo = QStringLiteral("Etiqueta");
    return doc;
}
