#include "ListasTCE.h"

#include "ArquivoInteiro.h"
#include "PastaSegura.h"
#include "BaseDados.h"
#include "Cp1252.h"
#include "Messenger.h"
#include "SqlQuery.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kDescricao = QStringLiteral("DESCRICAO");

// The two conditions that make an account extra-budget, as EXISTS, so that an account with
// several allocations or items still comes once and one with only an allocation (or only an
// item) still comes.
const char *kContaExtraUsada =
    "(EXISTS (SELECT 1 FROM DESDIS WHERE DESDIS.FICHA_EXTRA = EXTRA.EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA "
    "AND DESDIS.EXTRA = 'S') "
    "OR EXISTS (SELECT 1 FROM RECDIS WHERE RECDIS.FICHA_EXTRA = EXTRA.EXTRA AND RECDIS.EMPRESA = EXTRA.EMPRESA "
    "AND RECDIS.EXTRA = 'S'))";

void OrdenaPorCodigo(ClientDataSet &cds)
{
    cds.SetIndexFieldNames(kCodigo);
    cds.First();
}

// The lines of a text twin, whatever its line ends; the end of the last line gives no line.
QStringList LinhasTexto(const QByteArray &bytes)
{
    QString texto = cp1252::decode(bytes);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

}  // namespace

EListaInvalida::EListaInvalida(const QString &arquivo, const QString &motivo)
    : std::runtime_error(
          QStringLiteral("O arquivo \"%1\" não é uma lista de códigos que o sistema consiga ler (%2) e não foi alterado.\r\r"
                         "Para refazê-la, importe-a novamente a partir do arquivo TXT (botão \"Importar\").")
              .arg(QDir::toNativeSeparators(arquivo), motivo)
              .toStdString())
    , arquivo_(arquivo)
{
}

QString NomeArquivoLista(const QString &lista)
{
    return QStringLiteral("PRALM_") + lista + QStringLiteral(".XML");
}

QString ArquivoListaTce(const QString &lista)
{
    return RetornaCaminho(QStringLiteral("TD")) + NomeArquivoLista(lista);
}

QString ArquivoTextoLista(const QString &arquivoLista)
{
    return arquivoLista.left(arquivoLista.size() - 3) + QStringLiteral("TXT");
}

void DefineEstruturaLista(ClientDataSet &cds)
{
    cds.FieldDefs().Clear();
    cds.FieldDefs().Add(kCodigo, DataSetFieldType::String, kLarguraCodigoLista).fixed = true;
    cds.FieldDefs().Add(kDescricao, DataSetFieldType::String, kLarguraDescricaoLista).fixed = true;
}

void CarregaLista(ClientDataSet &cds, const QString &arquivo)
{
    cds.Close();
    try {
        cds.LoadFromFile(arquivo);
    } catch (const DataSetError &e) {
        cds.Close();
        throw EListaInvalida(arquivo, e.message());
    }
    if (!cds.FindField(kCodigo) || !cds.FindField(kDescricao)) {
        cds.Close();
        throw EListaInvalida(arquivo, QStringLiteral("faltam os campos CODIGO e DESCRICAO"));
    }
    for (const QString &campo : {kCodigo, kDescricao}) {
        if (cds.FieldByName(campo).DataType() != DataSetFieldType::String) {
            cds.Close();
            throw EListaInvalida(arquivo, QStringLiteral("o campo %1 não é um texto").arg(campo));
        }
    }
    // A byte Windows-1252 leaves without a character is refused by the readers of either form,
    // naming the record as it stands in the file.
    OrdenaPorCodigo(cds);
}

namespace {

void Grava(ClientDataSet &cds, const QString &arquivo, DataPacketFormat forma)
{
    CriaPastas(QFileInfo(arquivo).absolutePath());  // a new installation has no such folder yet
    cds.SaveToFile(arquivo, forma);
}

void PreencheLista(ClientDataSet &cds, const std::vector<CodigoDescricao> &linhas)
{
    cds.Close();
    DefineEstruturaLista(cds);
    cds.CreateDataSet();
    DataSetField &codigo = cds.FieldByName(kCodigo);
    DataSetField &descricao = cds.FieldByName(kDescricao);
    for (const auto &[c, d] : linhas) {
        cds.Append();
        codigo.SetAsString(c);
        descricao.SetAsString(d);
        cds.Post();
    }
    OrdenaPorCodigo(cds);
}

}  // namespace

void CriaListaVazia(ClientDataSet &cds, const QString &arquivo)
{
    PreencheLista(cds, {});
    Grava(cds, arquivo, DataPacketFormat::Xml);
}

void GravaLista(ClientDataSet &cds, const QString &arquivo)
{
    Grava(cds, arquivo, DataPacketFormat::Binary);
}

void GravaListaDeLinhas(ClientDataSet &cds, const QString &arquivo, const std::vector<CodigoDescricao> &linhas)
{
    PreencheLista(cds, linhas);
    GravaLista(cds, arquivo);
}

namespace {

// A line of the twin holds no control character: a line break (a description typed in the
// database over two lines) would split it, and a NUL, a tab or one of the five characters of
// the bytes Windows-1252 leaves undefined would not come back from the import as they went.
// Each is written as a space, so that the line keeps its width.
QString SemControles(QString texto)
{
    for (QChar &c : texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || cp1252::isUndefinedChar(c.unicode()))
            c = QLatin1Char(' ');
    }
    return texto;
}

}  // namespace

QString LinhaTextoLista(const QString &codigo, const QString &descricao)
{
    return CompletaEspacos(SemControles(codigo), kLarguraCodigoLista) + CompletaEspacos(SemControles(descricao), kLarguraDescricaoLista);
}

namespace {

// A code as the import reads it back from the twin: control characters as spaces, cut at 20,
// blanks trimmed.
QString CodigoLidoDoTexto(const QString &codigo)
{
    return CompletaEspacos(SemControles(codigo), kLarguraCodigoLista).trimmed();
}

}  // namespace

std::vector<CodigoDescricao> CodigosExtraEmUso(fb::Connection &conexao)
{
    SqlQuery q(conexao);
    q.SetSQL(QStringLiteral("SELECT EXTRA.BALCO_TCE, EXTRA.DESCRICAO FROM EXTRA WHERE ") + QLatin1String(kContaExtraUsada)
             + QStringLiteral(" AND EXTRA.BALCO_TCE IS NOT NULL ORDER BY EXTRA.BALCO, EXTRA.EXTRA"));
    q.Open();
    std::vector<CodigoDescricao> codigos;
    QSet<QString> vistos;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString codigo = q.FieldByName(QStringLiteral("BALCO_TCE")).AsString().trimmed();
        if (codigo.isEmpty() || vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        codigos.emplace_back(codigo, q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    }
    q.Close();
    return codigos;
}

std::optional<CaractereRecusado> CaractereQueAListaNaoGuarda(const QString &codigo, const QString &descricao)
{
    for (const auto &[campo, texto] : {std::pair{kCodigo, codigo}, std::pair{kDescricao, descricao}}) {
        qsizetype onde = -1;
        if (!cp1252::canEncode(texto, &onde))
            return CaractereRecusado{campo, texto.mid(onde, texto.at(onde).isHighSurrogate() ? 2 : 1)};
        // Written, a NUL would end the text, and one of the five would make the list unreadable.
        for (const QChar c : texto) {
            if (c.isNull() || cp1252::isUndefinedChar(c.unicode()))
                return CaractereRecusado{campo, QString(c)};
        }
    }
    return std::nullopt;
}

QString TextoCaractereRecusado(int linha, const QString &codigo, const CaractereRecusado &c)
{
    // The character by its number too: some do not show.
    const char32_t ponto = c.caractere.toUcs4().value(0);
    const QString numero = QStringLiteral("U+%1").arg(QString::number(ponto, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    const bool mostra = QChar::isPrint(ponto) && !QChar::isSpace(ponto);
    return QStringLiteral("A linha %1 (código %2) tem no campo %3 o caractere %4, que a lista e o seu arquivo TXT, em "
                          "Windows-1252, não guardam.")
        .arg(QString::number(linha), ValorNaMensagem(codigo.trimmed()), c.campo,
             mostra ? QStringLiteral("\"%1\" (%2)").arg(c.caractere, numero) : numero);
}

void GravaTextoLista(ClientDataSet &lista, const QString &arquivoTxt, const std::vector<CodigoDescricao> &extras)
{
    QByteArray bytes;
    QSet<QString> naLista;
    int linha = 0;
    // A character the code page lacks would be written as "?", and the import of the twin, the
    // list's backup, would store the "?": the twin is refused instead, naming its line.
    const auto acrescenta = [&](const QString &codigo, const QString &descricao) {
        ++linha;
        const QString texto = LinhaTextoLista(codigo, descricao);
        const qsizetype ruim = cp1252::encodeAppend(bytes, texto + QStringLiteral("\r\n"));
        if (ruim >= 0)
            throw ECaractereRecusado(TextoCaractereRecusado(
                linha, codigo,
                {ruim < kLarguraCodigoLista ? kCodigo : kDescricao, texto.mid(ruim, texto.at(ruim).isHighSurrogate() ? 2 : 1)}));
    };
    const DataSetBookmark marca = lista.GetBookmark();
    const auto voltaAoRegistro = [&] {
        if (marca && lista.BookmarkValid(marca))
            lista.GotoBookmark(marca);
    };
    try {
        for (lista.First(); !lista.Eof(); lista.Next()) {
            const QString codigo = lista.FieldByName(kCodigo).AsString();
            naLista.insert(CodigoLidoDoTexto(codigo));
            acrescenta(codigo, lista.FieldByName(kDescricao).AsString());
        }
    } catch (...) {
        voltaAoRegistro();
        throw;
    }
    voltaAoRegistro();
    for (const auto &[codigo, descricao] : extras) {
        const QString lido = CodigoLidoDoTexto(codigo);
        if (lido.isEmpty() || naLista.contains(lido))
            continue;
        naLista.insert(lido);
        acrescenta(codigo, descricao);
    }
    ArquivoInteiro arquivo(arquivoTxt);
    arquivo.Abre();
    arquivo.Grava(bytes);
    arquivo.Fecha();
}

int ImportaTextoLista(const QString &arquivoTxt, const QString &arquivoLista,
                      const std::function<void(int linha, int total)> &progresso)
{
    // Never read through a link nor waited on at a fifo: the folder may be one others write.
    const std::optional<QByteArray> lido = ArquivoInteiro::LeArquivoComum(arquivoTxt);
    if (!lido)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1: o arquivo não existe").arg(QDir::toNativeSeparators(arquivoTxt)).toStdString());
    const QByteArray &bytes = *lido;
    // Read in another code page the descriptions would be stored garbled ("DepÃ³sitos").
    const auto linhaDe = [&](qsizetype onde) { return int(LinhasTexto(bytes.left(onde + 1)).size()); };
    qsizetype onde = -1;
    QString naoTexto;
    const cp1252::Utf8Scan utf8 = cp1252::scanUtf8(bytes);
    if (cp1252::looksUtf16(bytes)) {
        naoTexto = QStringLiteral("o arquivo está gravado em UTF-16 (Unicode) e a importação lê texto Windows-1252 (ANSI)");
    } else if ((onde = bytes.indexOf('\0')) >= 0) {
        naoTexto = QStringLiteral("o arquivo tem um caractere nulo (o byte 0x00), que não é texto");
    } else if (utf8.firstSequence >= 0 && utf8.firstInvalid >= 0) {
        // Part of it UTF-8, part Windows-1252: either reading garbles one part ("AÃ§ço").
        onde = qMax(utf8.firstSequence, utf8.firstInvalid);
        naoTexto = QStringLiteral("o arquivo mistura dois códigos de página, UTF-8 (linha %1) e Windows-1252 (ANSI, linha %2)")
                       .arg(linhaDe(utf8.firstSequence))
                       .arg(linhaDe(utf8.firstInvalid));
    } else {
        naoTexto = cp1252::whyNotText(bytes, &onde);
    }
    if (!naoTexto.isEmpty()) {
        QString lugar = QStringLiteral("Arquivo ") + QDir::toNativeSeparators(arquivoTxt);
        if (onde >= 0)
            lugar += QStringLiteral(", linha %1").arg(linhaDe(onde));
        throw std::runtime_error((lugar + QStringLiteral(": ") + naoTexto + QStringLiteral(". A lista ficou como estava.")).toStdString());
    }
    const QStringList linhas = LinhasTexto(bytes);

    const int total = int(linhas.size());
    if (progresso)
        progresso(0, total);
    std::vector<CodigoDescricao> novas;
    for (int i = 0; i < total; ++i) {
        const QString &linha = linhas.at(i);
        // The court's files may carry a longer description: what lies past column 270 is not
        // the list's.
        if (!linha.trimmed().isEmpty())
            novas.emplace_back(linha.mid(0, kLarguraCodigoLista).trimmed(),
                               linha.mid(kLarguraCodigoLista, kLarguraDescricaoLista).trimmed());
        if (progresso)
            progresso(i + 1, total);
    }
    // Written beside the old list and renamed over it: a failure leaves the old one.
    ClientDataSet nova;
    GravaListaDeLinhas(nova, arquivoLista, novas);
    nova.Close();
    return int(novas.size());
}

QString SqlGradeRelacaoExtra(const QString &filtro)
{
    return QStringLiteral("SELECT EXTRA.BALCO_TCE, EXTRA.EXTRA, EXTRA.EMPRESA, EXTRA.DESCRICAO, EXTRA.BALCO, "
                          "(SELECT MIN(DESDIS.CODLO) FROM DESDIS WHERE DESDIS.FICHA_EXTRA = EXTRA.EXTRA "
                          "AND DESDIS.EMPRESA = EXTRA.EMPRESA AND DESDIS.EXTRA = 'S') AS CODLO, "
                          "(SELECT MIN(RECDIS.CODRE) FROM RECDIS WHERE RECDIS.FICHA_EXTRA = EXTRA.EXTRA "
                          "AND RECDIS.EMPRESA = EXTRA.EMPRESA AND RECDIS.EXTRA = 'S') AS CODRE "
                          "FROM EXTRA WHERE ")
           + QLatin1String(kContaExtraUsada) + filtro + QStringLiteral(" ORDER BY EXTRA.BALCO, EXTRA.EXTRA");
}
