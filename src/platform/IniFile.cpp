/*
 * Reads and edits INI profiles with Windows profile semantics. Each call loads the whole file as a
 * list of lines and classifies each line with analisa. achaSecao and achaChave then find the
 * section's range and the key's line, and the call either reads the value or edits the list and
 * saves it whole with salva. Between BeginUpdate and UpdateFile the list is kept in lote_, so
 * edits gather in memory and reach the disk once; CancelUpdate drops them. Files are decoded as
 * Windows-1252 unless they start with a UTF-8 byte-order mark, and they are always written as
 * Windows-1252 with CR LF line ends.
 */
#include "IniFile.h"

#include "ArquivoInteiro.h"
#include "FileLookup.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

constexpr const char *kCodificacao = "windows-1252";

QChar minuscula(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Windows compares profile names without regard to case; only ASCII letters fold here, so
// that a name never matches a different accented one.
bool mesmoNome(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (minuscula(a[i]) != minuscula(b[i]))
            return false;
    }
    return true;
}

// Outra covers blank lines, comments and lines without "=", which reads skip but saves keep as
// they are.
struct Linha {
    enum class Tipo { Outra, Secao, Chave };
    Tipo tipo = Tipo::Outra;
    QString nome;
    QString valor;
};

Linha analisa(const QString &texto)
{
    const QString t = texto.trimmed();
    Linha l;
    if (t.isEmpty() || t.startsWith(u';'))
        return l;
    if (t.startsWith(u'[')) {
        // The last "]" closes the name, so "[a]b]" names "a]b"; with no "]", "[abc" names "abc".
        // fecha is never 0 here, because position 0 holds "[".
        const qsizetype fecha = t.lastIndexOf(u']');
        l.tipo = Linha::Tipo::Secao;
        l.nome = (fecha > 0 ? t.mid(1, fecha - 1) : t.mid(1)).trimmed();
        return l;
    }
    // Only the first "=" splits, so "a=b=c" is key "a" with value "b=c".
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0)
        return l; // Windows lists no key for a line without "="
    l.tipo = Linha::Tipo::Chave;
    l.nome = t.left(igual).trimmed();
    l.valor = t.mid(igual + 1).trimmed();
    return l;
}

using ini_detalhe::Documento;

Documento carrega(const QString &fileName)
{
    // The resolved spelling is stored, so a later save replaces "KELVRO.INI" rather than creating
    // a second "Kelvro.ini" beside it.
    Documento doc{LocalizaCaminho(fileName), {}};
    // Settings are never taken through a link nor from a file somebody else put there.
    const std::optional<QByteArray> lido = ArquivoInteiro::LeConfiavel(doc.caminho);
    if (!lido)
        return doc; // missing or unreadable: empty, as the profile functions answer
    const QByteArray &bytes = *lido;
    // Notepad saves with a UTF-8 byte-order mark, which says the rest is UTF-8.
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder decodifica(kCodificacao);
        texto = decodifica(bytes);
    }
    // Lines end in CR LF, LF or a CR alone.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CR LF must be replaced before a lone CR, or each CR LF would become two line breaks and add
    // a blank line.
    texto.replace(u'\r', u'\n');
    doc.linhas = texto.split(u'\n');
    // A final line break leaves an empty last element; it is dropped because salva appends CR LF
    // after the last line. For example "a\r\nb\r\n" becomes ["a","b"] and is written back
    // identically, with no blank line added on each save.
    if (!doc.linhas.isEmpty() && doc.linhas.last().isEmpty())
        doc.linhas.removeLast();
    return doc;
}

[[noreturn]] void falha(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

void salva(const Documento &doc)
{
    QString texto = doc.linhas.join(QStringLiteral("\r\n"));
    if (!doc.linhas.isEmpty())
        texto += QStringLiteral("\r\n");
    QStringEncoder codifica(kCodificacao);
    const QByteArray bytes = codifica(texto);
    if (codifica.hasError())
        falha(QStringLiteral("Não é possível gravar o arquivo %1: há caracteres que ele não comporta.")
                  .arg(doc.caminho));
    // Written beside and renamed, so that a failure half-way leaves the old file whole, and a
    // link put in its place is replaced, never written through.
    try {
        ArquivoInteiro::Substitui(doc.caminho, bytes);
    } catch (const ErroArquivo &erro) {
        falha(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(doc.caminho, erro.Causa()));
    }
}

// A text that would not read back as written must not reach the file: characters outside
// Windows-1252 would turn into "?", a line break would split the line in two.
void validaTexto(const QString &texto, const QString &arquivo)
{
    if (texto.contains(u'\r') || texto.contains(u'\n'))
        falha(QStringLiteral("Não é possível gravar \"%1\" no arquivo %2: o texto não pode ter quebra de linha.")
                  .arg(texto, arquivo));
    QStringEncoder codifica(kCodificacao);
    const QByteArray bytes = codifica(texto);
    if (codifica.hasError())
        falha(QStringLiteral("Não é possível gravar \"%1\" no arquivo %2: há caracteres que não existem na codificação Windows-1252.")
                  .arg(texto, arquivo));
}

void validaSecao(const QString &secao, const QString &arquivo)
{
    validaTexto(secao, arquivo);
    if (secao.isEmpty())
        falha(QStringLiteral("Nome de seção vazio no arquivo %1.").arg(arquivo));
}

void validaChave(const QString &chave, const QString &arquivo)
{
    validaTexto(chave, arquivo);
    // A "=" would split the key differently when read back, and a leading ";" or "[" would read
    // back as a comment or a section header.
    if (chave.isEmpty() || chave.contains(u'=') || chave.startsWith(u';') || chave.startsWith(u'['))
        falha(QStringLiteral("Nome de chave inválido no arquivo %1: \"%2\".").arg(arquivo, chave));
}

// Lines [cabecalho, fim) of a section: its header and everything up to the next header.
struct Faixa {
    qsizetype cabecalho;
    qsizetype fim;
};

std::optional<Faixa> achaSecao(const QStringList &linhas, const QString &secao)
{
    // Only the first section with a matching name is found, so reads and WriteString ignore later
    // duplicates.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Linha l = analisa(linhas[i]);
        if (l.tipo != Linha::Tipo::Secao || !mesmoNome(l.nome, secao))
            continue;
        qsizetype fim = i + 1;
        // The range runs to the next header, so blank lines and comments after a section's last
        // key belong to that section.
        while (fim < linhas.size() && analisa(linhas[fim]).tipo != Linha::Tipo::Secao)
            ++fim;
        return Faixa{i, fim};
    }
    return std::nullopt;
}

std::optional<qsizetype> achaChave(const QStringList &linhas, Faixa faixa, const QString &chave)
{
    for (qsizetype i = faixa.cabecalho + 1; i < faixa.fim; ++i) {
        const Linha l = analisa(linhas[i]);
        if (l.tipo == Linha::Tipo::Chave && mesmoNome(l.nome, chave))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> leValor(const Documento &doc, const QString &secao, const QString &chave)
{
    const auto faixa = achaSecao(doc.linhas, secao.trimmed());
    if (!faixa)
        return std::nullopt;
    const auto i = achaChave(doc.linhas, *faixa, chave.trimmed());
    if (!i)
        return std::nullopt;
    return analisa(doc.linhas[*i]).valor;
}

int valorDoDigito(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    const QChar m = minuscula(c);
    if (m >= u'a' && m <= u'f')
        return m.unicode() - u'a' + 10;
    // 99 is at least any base, so the caller rejects the character.
    return 99;
}

} // namespace

// Accepts leading spaces or tabs, a sign, and "$" or "0x" for hexadecimal; anything after the
// digits, trailing spaces included, is rejected. The magnitude may reach INT_MAX + 1, so
// "-0x80000000" gives INT_MIN, while "0xFFFFFFFF" overflows and gives nothing rather than wrapping
// to -1.
std::optional<int> TextoParaInteiro(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negativo = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negativo = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    long long valor = 0;
    for (; i < text.size(); ++i) {
        const int d = valorDoDigito(text[i]);
        if (d >= base)
            return std::nullopt;
        valor = valor * base + d;
        if (valor > 1LL + INT_MAX)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    if (valor > INT_MAX || valor < INT_MIN)
        return std::nullopt;
    return int(valor);
}

TIniFile::TIniFile(const QString &fileName)
    : fileName_(fileName)
{
}

Documento TIniFile::documento() const
{
    // Without a batch every read parses the file again; with one, a copy of the batch is used, so
    // reads see edits that are not yet saved.
    return lote_ ? *lote_ : carrega(fileName_);
}

void TIniFile::guarda(Documento &&doc)
{
    if (lote_)
        *lote_ = std::move(doc);
    else
        salva(doc);
}

std::optional<QString> TIniFile::valor(const QString &section, const QString &key) const
{
    return leValor(documento(), section, key);
}

void TIniFile::BeginUpdate()
{
    // A second BeginUpdate keeps the current batch rather than reloading it.
    if (!lote_)
        lote_ = carrega(fileName_);
}

void TIniFile::UpdateFile()
{
    if (!lote_)
        return;
    // The batch is ended before saving, so if salva throws, the batch is gone anyway and later
    // writes go straight to the file.
    const Documento doc = std::move(*lote_);
    lote_.reset();
    salva(doc);
}

void TIniFile::CancelUpdate()
{
    lote_.reset();
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return valor(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const auto texto = valor(section, key);
    if (!texto)
        return def;
    return TextoParaInteiro(*texto).value_or(def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero integer reads as true; text that is not an integer gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString secao = section.trimmed();
    const QString chave = key.trimmed();
    // Everything is validated before the file is loaded, so a rejected write leaves both the file
    // and the batch unchanged.
    validaSecao(secao, fileName_);
    validaChave(chave, fileName_);
    validaTexto(value, fileName_);

    Documento doc = documento();
    const auto faixa = achaSecao(doc.linhas, secao);
    if (!faixa) {
        doc.linhas << QLatin1Char('[') + secao + QLatin1Char(']') << chave + QLatin1Char('=') + value;
    } else if (const auto i = achaChave(doc.linhas, *faixa, chave)) {
        // The key keeps the spelling it has in the file.
        doc.linhas[*i] = analisa(doc.linhas[*i]).nome + QLatin1Char('=') + value;
    } else {
        // The key is inserted before the section's trailing blank lines. With [S], a=1, "", [T],
        // fim is 3 and pos moves back to 2, so the blank line stays between the new key and [T].
        qsizetype pos = faixa->fim;
        while (pos > faixa->cabecalho + 1 && doc.linhas[pos - 1].trimmed().isEmpty())
            --pos;
        doc.linhas.insert(pos, chave + QLatin1Char('=') + value);
    }
    guarda(std::move(doc));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const
{
    // A section that has only its header, comments or blank lines counts as absent.
    return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    const QString chave = key.trimmed();
    const QStringList chaves = ReadSection(section);
    return std::any_of(chaves.begin(), chaves.end(),
                       [&](const QString &c) { return mesmoNome(c, chave); });
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    const Documento doc = documento();
    QStringList chaves;
    const auto faixa = achaSecao(doc.linhas, section.trimmed());
    if (!faixa)
        return chaves;
    for (qsizetype i = faixa->cabecalho + 1; i < faixa->fim; ++i) {
        const Linha l = analisa(doc.linhas[i]);
        if (l.tipo == Linha::Tipo::Chave && !l.nome.isEmpty())
            chaves << l.nome;
    }
    return chaves;
}

void TIniFile::EraseSection(const QString &section)
{
    Documento doc = documento();
    bool mudou = false;
    // The loop removes every section with the name, duplicates included. Nothing is saved when no
    // section matched.
    while (const auto faixa = achaSecao(doc.linhas, section.trimmed())) {
        doc.linhas.remove(faixa->cabecalho, faixa->fim - faixa->cabecalho);
        mudou = true;
    }
    if (mudou)
        guarda(std::move(doc));
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    Documento doc = documento();
    const auto faixa = achaSecao(doc.linhas, section.trimmed());
    if (!faixa)
        return;
    const auto i = achaChave(doc.linhas, *faixa, key.trimmed());
    if (!i)
        return;
    // Only the first matching key in the section is removed.
    doc.linhas.removeAt(*i);
    guarda(std::move(doc));
}
