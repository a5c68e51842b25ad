// The client dataset's XML data-packet files (the binary form is in DataPacketBinary.cpp):
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=".." fieldtype=".."/>...</FIELDS>
//   <PARAMS/></METADATA><ROWDATA><ROW A=".." B=".."/>...</ROWDATA></DATAPACKET>
// A NULL value is an absent attribute; an empty text is an empty attribute. A packet saved with
// pending changes marks its rows with RowState (the binary form's record statuses) and may tie
// them in PARAMS CHANGE_LOG="record replaced status ..."; a changed row leaves out the values it
// keeps from its original. A text is written with each character XML or Windows-1252 cannot hold
// as a space, and a field whose name is no XML attribute's is refused before anything is
// written. Read, a file is taken only when it is well-formed XML, as expat, a strict parser,
// judges it; a character XML cannot hold is refused naming the record as it stands in the file,
// the field and the character, as the binary form names what it refuses.
#include "ClientDataSet.h"

#include "ArquivoInteiro.h"

#include "Cp1252.h"
#include "DataPacketRecords.h"
#include "DataSetValue.h"
#include "Messenger.h"

#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QStringDecoder>
#include <QXmlStreamAttributes>
#include <QBuffer>

// The system's expat is built with DTD support: its entity limits are declared only then.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <type_traits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDateFormat = QStringLiteral("yyyyMMdd");
const QString kTimeFormat = QStringLiteral("hh:mm:sszzz");
const QString kDateTimeFormat = QStringLiteral("yyyyMMddThh:mm:sszzz");

struct PacketType {
    DataSetFieldType type;
    const char *fieldtype;
    const char *subtype;  // nullptr: none
};

const PacketType kPacketTypes[] = {
    {DataSetFieldType::String, "string", nullptr},   {DataSetFieldType::Integer, "i4", nullptr},
    {DataSetFieldType::SmallInt, "i2", nullptr},     {DataSetFieldType::LargeInt, "i8", nullptr},
    {DataSetFieldType::Float, "r8", nullptr},        {DataSetFieldType::Currency, "r8", "Money"},
    {DataSetFieldType::BCD, "fixed", nullptr},       {DataSetFieldType::Date, "date", nullptr},
    {DataSetFieldType::Time, "time", nullptr},       {DataSetFieldType::DateTime, "dateTime", nullptr},
    {DataSetFieldType::Boolean, "boolean", nullptr}, {DataSetFieldType::Memo, "bin.hex", "Text"},
    {DataSetFieldType::Blob, "bin.hex", "Binary"},
};

// The packet as QXmlStreamWriter would write it with auto-formatting off, straight into UTF-8
// bytes: the writer escapes a value one character at a time into a new string, and a run's
// log of findings (each with its whole line) made that a good part of writing the packet.
class PacketXmlOut {
public:
    explicit PacketXmlOut(QByteArray &out) : out_(out) {}

    void startDocument() { out_.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"); }
    void startElement(const char *name)
    {
        closeStart();
        out_.append('<').append(name);
        open_ = true;
        names_.push_back(name);
    }
    void endElement()
    {
        if (open_)
            out_.append("/>");
        else
            out_.append("</").append(names_.back()).append('>');
        open_ = false;
        names_.pop_back();
    }
    // The open elements closed, and the line end the document ends with.
    void endDocument()
    {
        while (!names_.empty())
            endElement();
        out_.append('\n');
    }
    void emptyElement(const char *name)
    {
        closeStart();
        out_.append('<').append(name).append("/>");
    }
    // An attribute: the name as it is; the value with the markup characters and the line ends
    // and tabs (which a reader would fold into spaces) as references, in UTF-8, written in one
    // walk into room made for the longest outcome. Each character XML cannot hold, each half of
    // a pair left alone, and each of the five Windows-1252 leaves without a byte (which the
    // readers of either form refuse) is written as a space, as the lists' text twin writes
    // them: dropped, a text would change without a word ("x\x01y" read back "xy").
    void attribute(QByteArrayView name, QStringView value)
    {
        const qsizetype antes = out_.size();
        const qsizetype maximo = antes + name.size() + 4 + value.size() * 6;
        if (out_.capacity() < maximo)
            out_.reserve(qMax(maximo, out_.capacity() * 2));
        out_.resize(maximo);
        char *d = out_.data() + antes;
        const auto poe = [&d](const char *texto, size_t n) {
            std::memcpy(d, texto, n);
            d += n;
        };
        *d++ = ' ';
        poe(name.data(), size_t(name.size()));
        poe("=\"", 2);
        const char16_t *p = reinterpret_cast<const char16_t *>(value.data());
        const char16_t *const fim = p + value.size();
        while (p < fim) {
            const char16_t c = *p++;
            if (c < 0x80) {
                switch (c) {
                case u'<': poe("&lt;", 4); break;
                case u'>': poe("&gt;", 4); break;
                case u'&': poe("&amp;", 5); break;
                case u'"': poe("&quot;", 6); break;
                case u'\t': poe("&#9;", 4); break;
                case u'\n': poe("&#10;", 5); break;
                case u'\r': poe("&#13;", 5); break;
                default: *d++ = c < 0x20 ? ' ' : char(c);
                }
            } else if (QChar::isHighSurrogate(c) && p < fim && QChar::isLowSurrogate(*p)) {
                const char32_t u = QChar::surrogateToUcs4(c, *p++);
                *d++ = char(0xF0 | (u >> 18));
                *d++ = char(0x80 | ((u >> 12) & 0x3F));
                *d++ = char(0x80 | ((u >> 6) & 0x3F));
                *d++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || cp1252::isUndefinedChar(c)) {
                *d++ = ' ';
            } else if (c < 0x800) {
                *d++ = char(0xC0 | (c >> 6));
                *d++ = char(0x80 | (c & 0x3F));
            } else {
                *d++ = char(0xE0 | (c >> 12));
                *d++ = char(0x80 | ((c >> 6) & 0x3F));
                *d++ = char(0x80 | (c & 0x3F));
            }
        }
        *d++ = '"';
        out_.resize(d - out_.constData());
    }
    void attribute(const char *name, QStringView value) { attribute(QByteArrayView(name), value); }

private:
    void closeStart()
    {
        if (open_)
            out_.append('>');
        open_ = false;
    }

    QByteArray &out_;
    std::vector<const char *> names_;
    bool open_ = false;
};

// A field's name is written as the name of an attribute of each row: it must be an XML name
// without a namespace prefix (a namespace-aware reader refuses an undeclared one, and takes
// "xmlns" for a declaration), and not the attribute that carries the rows' status. Else the
// file would be malformed, or read back with the field's values lost.
bool startsXmlName(char32_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6)
        || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool continuesXmlName(char32_t c)
{
    return startsXmlName(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
        || c == 0x203F || c == 0x2040;
}

void checkFieldNames(const DataSetFieldDefs &defs)
{
    const auto refuse = [](const QString &name, const QString &why) {
        throw DataSetError(QStringLiteral("Não foi possível gravar o pacote de dados XML: o nome do campo %1 %2. Nada foi gravado.")
                               .arg(ValorNaMensagem(name), why));
    };
    for (const DataSetFieldDef &def : defs) {
        const QString &name = def.name;
        if (name.isEmpty())
            refuse(name, QStringLiteral("está vazio, e um atributo XML precisa de um nome"));
        if (name == u"RowState" || name == u"xmlns")
            refuse(name, QStringLiteral("é o de um atributo que o pacote XML reserva"));
        const QList<uint> points = name.toUcs4();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const char32_t c = points[i];
            if (i == 0 ? startsXmlName(c) : continuesXmlName(c))
                continue;
            const QString number = QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            const bool shows = QChar::isPrint(c) && !QChar::isSpace(c);
            refuse(name, QStringLiteral("tem %1 o caractere %2, que um nome de atributo XML não admite")
                             .arg(i == 0 ? QStringLiteral("no começo") : QStringLiteral("na posição %1").arg(i + 1),
                                  shows ? QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), number) : number));
        }
    }
}

void writeFieldType(PacketXmlOut &w, const DataSetFieldDef &def)
{
    for (const PacketType &p : kPacketTypes) {
        if (p.type != def.type)
            continue;
        w.attribute("fieldtype", QString::fromLatin1(p.fieldtype));
        if (p.subtype)
            w.attribute("SUBTYPE", QString::fromLatin1(p.subtype));
        break;
    }
    if (def.type == DataSetFieldType::BCD)
        w.attribute("DECIMALS", QString::number(def.scale));
    if (def.type == DataSetFieldType::String && def.fixed)
        w.attribute("SUBTYPE", u"FixedChar");
    if ((def.type == DataSetFieldType::String || def.type == DataSetFieldType::BCD) && def.size > 0)
        w.attribute("WIDTH", QString::number(def.size));
}

QString packetText(const QVariant &v, DataSetFieldType type)
{
    switch (type) {
    case DataSetFieldType::String:
    case DataSetFieldType::Memo: return v.toString();
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt: return QString::number(v.toLongLong());
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case DataSetFieldType::Date: return v.toDate().toString(kDateFormat);
    case DataSetFieldType::Time: return v.toTime().toString(kTimeFormat);
    case DataSetFieldType::DateTime: return v.toDateTime().toString(kDateTimeFormat);
    case DataSetFieldType::Boolean: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case DataSetFieldType::Blob: return QString::fromLatin1(v.toByteArray().toHex());
    }
    return v.toString();
}

[[noreturn]] void badPacket(const QString &why)
{
    throw DataSetError(QStringLiteral("Pacote de dados XML inválido: %1").arg(why));
}

// A character XML 1.0 cannot hold, even as a reference: the control characters but the tab and
// the line ends, and U+FFFE and U+FFFF. (A half of a surrogate pair is told apart by the caller.)
bool notXmlChar(char32_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// "o caractere de controle 0x01" / "o caractere U+FFFE".
QString notXmlCharText(char32_t c)
{
    if (c < 0x20)
        return QStringLiteral("o caractere de controle 0x%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(2, QLatin1Char('0')));
    return QStringLiteral("o caractere U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Where the text first has a character XML cannot hold, raw or as a reference ("&#1;"): its
// offset and the character; offset -1 when there is none.
std::pair<qsizetype, char32_t> firstNotXmlChar(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (notXmlChar(c.unicode()))
            return {i, c.unicode()};
        if (c != u'&' || i + 2 >= text.size() || text.at(i + 1) != u'#')
            continue;
        const qsizetype end = text.indexOf(QLatin1Char(';'), i + 2);
        if (end < 0 || end - i > 12)
            continue;
        const bool hex = text.at(i + 2) == u'x';
        bool ok = false;
        const uint code = text.mid(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
        if (ok && notXmlChar(code))
            return {i, code};
    }
    return {-1, 0};
}

// The attribute of the start tag around `at` whose value holds that offset: empty when it is
// not inside a value. The text before `at` was read as XML, so the tag begins at the last "<".
QString attributeAt(const QString &text, qsizetype at)
{
    qsizetype i = text.lastIndexOf(QLatin1Char('<'), at);
    if (i < 0)
        return {};
    while (i < at && !text.at(i).isSpace())  // the element's name
        ++i;
    while (i < at) {
        while (i < at && text.at(i).isSpace())
            ++i;
        const qsizetype nameFrom = i;
        while (i < at && text.at(i) != u'=' && !text.at(i).isSpace())
            ++i;
        const QString name = text.mid(nameFrom, i - nameFrom);
        while (i < at && (text.at(i).isSpace() || text.at(i) == u'='))
            ++i;
        if (i >= at)
            return {};
        const QChar quote = text.at(i);
        if (quote != u'"' && quote != u'\'')
            return {};
        const qsizetype close = text.indexOf(quote, i + 1);
        if (close < 0 || close > at)
            return name;
        i = close + 1;
    }
    return {};
}

// `record` counts the file's records from 1, originals included, as the binary form counts them.
QVariant packetValue(const QString &text, const DataSetFieldDef &def, qsizetype record)
{
    bool ok = true;
    QVariant v;
    switch (def.type) {
    case DataSetFieldType::String:
    case DataSetFieldType::Memo: return text;
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt: v = QVariant::fromValue<qlonglong>(text.trimmed().toLongLong(&ok)); break;
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD: v = text.trimmed().toDouble(&ok); break;
    case DataSetFieldType::Date: {
        QDate d = QDate::fromString(text.trimmed(), kDateFormat);
        if (!d.isValid())
            d = QDate::fromString(text.trimmed(), Qt::ISODate);
        ok = d.isValid();
        v = d;
        break;
    }
    case DataSetFieldType::Time: {
        QString t = text.trimmed();
        QTime tm = QTime::fromString(t, kTimeFormat);
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
        ok = tm.isValid();
        v = tm;
        break;
    }
    case DataSetFieldType::DateTime: {
        QString t = text.trimmed();
        QDateTime dt = QDateTime::fromString(t, kDateTimeFormat);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("yyyyMMddThh:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        ok = dt.isValid();
        v = dt;
        break;
    }
    case DataSetFieldType::Boolean: {
        QString t = text.trimmed().toUpper();
        ok = t == u"TRUE" || t == u"FALSE";
        v = t == u"TRUE";
        break;
    }
    case DataSetFieldType::Blob: v = QByteArray::fromHex(text.toLatin1()); break;
    }
    if (!ok)
        badPacket(QStringLiteral("valor do campo '%1' no registro %2: %3").arg(def.name).arg(record).arg(ValorNaMensagem(text)));
    return v;
}

DataSetFieldDef readFieldDef(const QXmlStreamAttributes &a)
{
    DataSetFieldDef def;
    def.name = a.value(QStringLiteral("attrname")).toString();
    if (def.name.isEmpty())
        badPacket(QStringLiteral("campo sem nome"));
    const QString type = a.value(QStringLiteral("fieldtype")).toString().toLower();
    const QString subtype = a.value(QStringLiteral("SUBTYPE")).toString().toLower();
    const int width = a.value(QStringLiteral("WIDTH")).toInt();
    def.required = a.value(QStringLiteral("required")).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (type == u"string") {
        def.type = DataSetFieldType::String;
        def.size = width;
        def.fixed = subtype == u"fixedchar";
    } else if (type == u"string.uni") {
        def.type = DataSetFieldType::String;
        def.size = width / 2;  // the width counts bytes of two-byte characters
        def.fixed = subtype == u"fixedchar";
    } else if (type == u"i4" || type == u"ui4") {
        def.type = DataSetFieldType::Integer;
    } else if (type == u"i2" || type == u"ui2" || type == u"i1" || type == u"ui1") {
        def.type = DataSetFieldType::SmallInt;
    } else if (type == u"i8") {
        def.type = DataSetFieldType::LargeInt;
    } else if (type == u"r8" || type == u"r4") {
        def.type = subtype == u"money" ? DataSetFieldType::Currency : DataSetFieldType::Float;
    } else if (type == u"fixed" || type == u"fixedfmt") {
        def.type = DataSetFieldType::BCD;
        def.size = width;
        def.scale = a.value(QStringLiteral("DECIMALS")).toInt();
    } else if (type == u"date") {
        def.type = DataSetFieldType::Date;
    } else if (type == u"time") {
        def.type = DataSetFieldType::Time;
    } else if (type == u"datetime" || type == u"sqldatetime") {
        def.type = DataSetFieldType::DateTime;
    } else if (type == u"boolean") {
        def.type = DataSetFieldType::Boolean;
    } else if (type == u"bin.hex") {
        def.type = (subtype == u"text" || subtype == u"widetext") ? DataSetFieldType::Memo : DataSetFieldType::Blob;
    } else {
        badPacket(QStringLiteral("tipo '%1' do campo '%2'").arg(type, def.name));
    }
    return def;
}

// The text of a packet: by the encoding its declaration names; without one, UTF-8 unless the
// bytes are not UTF-8, which is how files written in the Windows code page come.
QString decodePacket(const QByteArray &bytes)
{
    QByteArray head = bytes.left(200);
    QString encoding;
    if (head.startsWith("<?xml")) {
        int end = head.indexOf("?>");
        QByteArray decl = head.left(end < 0 ? head.size() : end);
        int at = decl.indexOf("encoding=");
        if (at >= 0 && at + 10 < decl.size()) {
            char quote = decl.at(at + 9);
            int close = decl.indexOf(quote, at + 10);
            if (close > at)
                encoding = QString::fromLatin1(decl.mid(at + 10, close - at - 10));
        }
    }
    if (encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        if (!encoding.isEmpty())
            badPacket(QStringLiteral("texto que não é UTF-8"));
        encoding = QStringLiteral("windows-1252");
    }
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        badPacket(QStringLiteral("codificação '%1' desconhecida").arg(encoding));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        badPacket(QStringLiteral("texto inválido em %1").arg(encoding));
    return text;
}

}  // namespace

QByteArray ClientDataSet::packetBytes()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    writePacket(buffer);
    return out;
}

void ClientDataSet::writePacket(QIODevice &destino)
{
    checkActive();
    CheckBrowseMode();
    checkFieldNames(structure_);
    QByteArray bytes;
    PacketXmlOut w(bytes);
    w.startDocument();
    w.startElement("DATAPACKET");
    w.attribute("Version", u"2.0");
    w.startElement("METADATA");
    w.startElement("FIELDS");
    for (const DataSetFieldDef &def : structure_) {
        w.startElement("FIELD");
        w.attribute("attrname", def.name);
        writeFieldType(w, def);
        if (def.required)
            w.attribute("required", u"true");
        w.endElement();
    }
    w.endElement();  // FIELDS
    w.emptyElement("PARAMS");
    w.endElement();  // METADATA
    std::vector<QByteArray> nomes;
    for (const DataSetFieldDef &def : structure_)
        nomes.push_back(def.name.toUtf8());
    w.startElement("ROWDATA");
    for (const auto &rec : rows_) {
        if (rec->status == DataSetUpdateStatus::Deleted)
            continue;
        w.startElement("ROW");
        for (int i = 0; i < structure_.Count(); ++i) {
            const QVariant &v = rec->values[size_t(i)];
            if (!dataset::isNull(v))
                w.attribute(QByteArrayView(nomes[size_t(i)]), packetText(v, structure_[i].type));
        }
        w.endElement();
    }
    w.endElement();  // ROWDATA
    w.endDocument();
    // What could not be written leaves a file that would be read wrong or not at all. A file
    // that failed is told by whoever opened it (SaveToFile words a full disk as such).
    if (destino.write(bytes) != bytes.size()) {
        if (const auto *arquivo = qobject_cast<const QFileDevice *>(&destino); arquivo && arquivo->error() != QFileDevice::NoError)
            return;
        throw DataSetError(QStringLiteral("Não foi possível gravar o pacote de dados XML: o texto não pôde ser escrito inteiro"));
    }
}

// The file holds plain rows; only changes that still have to reach a database stay logged.
QByteArray ClientDataSet::SaveToXml()
{
    QByteArray bytes = packetBytes();
    if (!provider_)
        MergeChangeLog();
    return bytes;
}

namespace {

// What expat's refusals say, in Portuguese; the rest in its own words.
QString expatReason(XML_Error code)
{
    switch (code) {
    case XML_ERROR_SYNTAX: return QStringLiteral("erro de sintaxe");
    case XML_ERROR_NO_ELEMENTS: return QStringLiteral("falta o fim do documento");
    case XML_ERROR_INVALID_TOKEN: return QStringLiteral("marcação ou caractere inválido");
    case XML_ERROR_UNCLOSED_TOKEN: return QStringLiteral("marcação sem fim");
    case XML_ERROR_PARTIAL_CHAR: return QStringLiteral("caractere incompleto");
    case XML_ERROR_TAG_MISMATCH: return QStringLiteral("a marca de fim não corresponde à de início");
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return QStringLiteral("atributo repetido");
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return QStringLiteral("há texto depois do fim do documento");
    case XML_ERROR_UNDEFINED_ENTITY: return QStringLiteral("entidade não declarada");
    case XML_ERROR_RECURSIVE_ENTITY_REF: return QStringLiteral("entidade que se refere a si mesma");
    case XML_ERROR_BAD_CHAR_REF: return QStringLiteral("referência a um caractere que o XML não admite");
    case XML_ERROR_MISPLACED_XML_PI: return QStringLiteral("declaração XML fora do começo do arquivo");
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return QStringLiteral("seção CDATA sem fim");
    case XML_ERROR_NOT_STANDALONE: return QStringLiteral("o XML depende de uma DTD externa, que não é lida");
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH: return QStringLiteral("as entidades se expandem além do limite");
    default: return QString::fromUtf8(XML_ErrorString(code));
    }
}

// Errors of a file that ends before its XML does.
bool endsTooSoon(XML_Error code)
{
    return code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN || code == XML_ERROR_PARTIAL_CHAR
        || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

// "linha 3, coluna 7" of an offset into the text, both from 1.
QString placeIn(const QString &text, qsizetype at)
{
    const qsizetype lineStart = at > 0 ? text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1 : 0;
    return QStringLiteral("linha %1, coluna %2").arg(text.left(at).count(QLatin1Char('\n')) + 1).arg(at - lineStart + 1);
}

// Reads a packet's text with expat, which takes only well-formed XML, into its fields, records
// and change log.
class PacketXmlIn {
public:
    DataSetFieldDefs defs;
    std::vector<datapacket::Record> records;
    std::vector<quint32> changeLog;
    bool hasChangeLog = false;
    bool sawPacket = false;

    // Raises DataSetError naming where the text stops being a packet.
    void read(const QString &text)
    {
        // The text in the machine's UTF-16, whatever encoding its declaration names: it has
        // been decoded by it already.
        XML_Parser parser = XML_ParserCreate(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE");
        if (!parser)
            throw std::bad_alloc();
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> dono(parser, XML_ParserFree);
        parser_ = parser;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &PacketXmlIn::onStart, &PacketXmlIn::onEnd);
        // An entity of a DTD it does not read would leave a value short without a word.
        XML_SetNotStandaloneHandler(parser, [](void *) { return 0; });
        // Entities that make a small file many times larger are refused once they pass 64 KiB:
        // a packet has no use for them.
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 1 << 16);
        const char *data = reinterpret_cast<const char *>(text.utf16());
        const qsizetype total = text.size() * qsizetype(sizeof(char16_t));
        constexpr qsizetype kChunk = qsizetype(1) << 24;
        qsizetype done = 0;
        XML_Status status = XML_STATUS_OK;
        do {
            const qsizetype n = std::min(kChunk, total - done);
            status = XML_Parse(parser, data + done, int(n), done + n >= total);
            done += n;
        } while (status == XML_STATUS_OK && done < total);
        if (error_)
            std::rethrow_exception(error_);
        if (status != XML_STATUS_OK)
            refuse(text, XML_GetErrorCode(parser), XML_GetCurrentByteIndex(parser));
    }

private:
    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **atts)
    {
        auto *in = static_cast<PacketXmlIn *>(self);
        // No exception crosses the parser's C frames: it is kept, and the parser stopped.
        try {
            QXmlStreamAttributes attrs;
            for (const XML_Char **a = atts; *a; a += 2)
                attrs.append(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]));
            in->startElement(QString::fromUtf8(name), attrs);
        } catch (...) {
            in->error_ = std::current_exception();
            XML_StopParser(in->parser_, XML_FALSE);
        }
    }
    static void XMLCALL onEnd(void *self, const XML_Char *)
    {
        auto *in = static_cast<PacketXmlIn *>(self);
        if (!in->path_.isEmpty())
            in->path_.removeLast();
    }

    void startElement(const QString &name, const QXmlStreamAttributes &attrs)
    {
        path_ << name;
        if (path_.size() == 1) {
            if (name != u"DATAPACKET")
                badPacket(QStringLiteral("elemento raiz '%1'").arg(name));
            sawPacket = true;
        } else if (path_.size() == 4 && name == u"FIELD" && path_[1] == u"METADATA" && path_[2] == u"FIELDS") {
            DataSetFieldDef def = readFieldDef(attrs);
            if (defs.IndexOf(def.name) >= 0)
                badPacket(QStringLiteral("campo '%1' repetido").arg(def.name));
            defs.Add(def.name, def.type) = def;
        } else if (path_.size() == 3 && name == u"PARAMS" && path_[1] == u"METADATA") {
            hasChangeLog = attrs.hasAttribute(QStringLiteral("CHANGE_LOG"));
            const QString log = attrs.value(QStringLiteral("CHANGE_LOG")).toString();
            for (const QString &n : log.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                changeLog.push_back(n.toUInt(&ok));
                if (!ok)
                    badPacket(QStringLiteral("registro de alterações com '%1'").arg(n));
            }
        } else if (path_.size() == 3 && name == u"ROW" && path_[1] == u"ROWDATA") {
            readRow(attrs);
        }
    }

    void readRow(const QXmlStreamAttributes &attrs)
    {
        datapacket::Record rec;
        rec.values.resize(static_cast<size_t>(defs.Count()));
        if (attrs.hasAttribute(QStringLiteral("RowState"))) {
            bool ok = false;
            rec.status = attrs.value(QStringLiteral("RowState")).toInt(&ok);
            if (!ok)
                badPacket(QStringLiteral("RowState '%1' no registro %2").arg(attrs.value(QStringLiteral("RowState"))).arg(records.size() + 1));
            datapacket::CheckStatus(rec.status, int(records.size() + 1), QStringLiteral("XML"));
        }
        // A changed row carries only what changed: the rest is its original's.
        rec.unchanged.assign(rec.values.size(), (rec.status & datapacket::kRecModified) != 0);
        for (const QXmlStreamAttribute &a : attrs) {
            const int idx = defs.IndexOf(a.name().toString());
            if (idx < 0)
                continue;
            const QString text = a.value().toString();
            // As the binary reader refuses such a byte, in its words and naming the record as it
            // stands in the file: read, it would show as nothing.
            if (defs[idx].type == DataSetFieldType::String || defs[idx].type == DataSetFieldType::Memo) {
                for (const QChar c : text) {
                    if (cp1252::isUndefinedChar(c.unicode()))
                        badPacket(QStringLiteral("valor do campo '%1' no registro %2: %3")
                                      .arg(defs[idx].name)
                                      .arg(records.size() + 1)
                                      .arg(cp1252::undefinedByteText(quint8(c.unicode()))));
                }
            }
            rec.values[size_t(idx)] = packetValue(text, defs[idx], qsizetype(records.size() + 1));
            rec.unchanged[size_t(idx)] = false;
        }
        records.push_back(std::move(rec));
    }

    [[noreturn]] void refuse(const QString &text, XML_Error code, XML_Index byte) const
    {
        const qsizetype at = byte < 0 ? text.size() : std::min(qsizetype(byte / qsizetype(sizeof(char16_t))), text.size());
        const bool inRow = path_.size() == 2 && path_[1] == u"ROWDATA";
        // A character XML cannot hold is named, with the record and the field it is in, as the
        // binary form names a byte it refuses.
        if (const auto [bad, c] = firstNotXmlChar(text); bad >= 0 && bad <= at) {
            const QString place = placeIn(text, bad);
            const QString field = attributeAt(text, bad);
            if (inRow && !field.isEmpty())
                badPacket(QStringLiteral("valor do campo '%1' no registro %2: %3, que o XML não admite (%4)")
                              .arg(field)
                              .arg(records.size() + 1)
                              .arg(notXmlCharText(c), place));
            if (inRow)
                badPacket(QStringLiteral("o registro %1 tem %2, que o XML não admite, na %3").arg(records.size() + 1).arg(notXmlCharText(c), place));
            badPacket(QStringLiteral("%1, que o XML não admite, na %2").arg(notXmlCharText(c), place));
        }
        const QString place = placeIn(text, at);
        if (endsTooSoon(code))
            badPacket(QStringLiteral("o arquivo termina no meio do XML (%1): está incompleto (%2)").arg(place, expatReason(code)));
        // A character that does not show, where XML admits none (a name), is named.
        QString reason = expatReason(code);
        if (code == XML_ERROR_INVALID_TOKEN && at < text.size()) {
            const char16_t c = text.at(at).unicode();
            if (cp1252::isUndefinedChar(c))
                reason = cp1252::undefinedByteText(quint8(c));
            else if (c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFE || c == 0xFFFF)
                reason = QStringLiteral("o caractere U+%1 não é admitido nesse lugar").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
        badPacket(QStringLiteral("o XML está malformado na %1 (%2)").arg(place, reason));
    }

    XML_Parser parser_ = nullptr;
    QStringList path_;
    std::exception_ptr error_;  // thrown in a handler, thrown again once the parser has stopped
};

}  // namespace

void ClientDataSet::LoadFromXml(const QByteArray &xml)
{
    const QString text = decodePacket(xml);
    PacketXmlIn in;
    in.read(text);
    if (!in.sawPacket)
        badPacket(QStringLiteral("DATAPACKET ausente"));

    if (in.hasChangeLog)
        datapacket::ApplyChangeLog(in.records, in.changeLog, QStringLiteral("XML"));
    std::vector<std::vector<QVariant>> rows = datapacket::CurrentRows(in.records, in.defs, QStringLiteral("XML"));
    loadPacket(in.defs, rows, QStringLiteral("XML"));
}

// The rows come checked by datapacket::CurrentRows.
void ClientDataSet::loadPacket(const DataSetFieldDefs &defs, std::vector<std::vector<QVariant>> &rows, const QString &)
{
    closeInternal(false);
    openInternal([&] {
        setStructure(defs);
        for (auto &row : rows)
            appendLoaded(std::move(row));
    });
}

void ClientDataSet::SaveToFile(const QString &path, DataPacketFormat format)
{
    // Written beside and renamed over the old file, so that a reader never finds half a
    // packet, and put on the disk before it takes its name (below). The packet goes to the file
    // as it is made: the log of a large month is tens of megabytes, which a copy in memory would
    // add to the run's peak. A field name XML cannot hold is refused by the writer before a byte
    // is written, and the file beside goes with the refusal.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    // The cause as the SIM files word theirs ("disco cheio"), never the system's own text nor Qt's
    // "Erro desconhecido".
    auto falha = [&](const QString &motivo) {
        throw DataSetError(QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(path, motivo));
    };
    if (!file.open())
        falha(CausaErroGravacao(file, path, errno));
    if (format == DataPacketFormat::Binary)
        writeBinaryPacket(file);
    else
        writePacket(file);
    if (file.error() != QFileDevice::NoError)
        falha(CausaErroGravacao(file, path));
    if (!file.flush())
        falha(CausaErroGravacao(file, path, errno));
    // The mode of the file it replaces (never of what a link there points to), less what no
    // file of the suite may have: another user's writing.
    struct stat antigo {};
    const bool substitui = ::lstat(QFile::encodeName(path).constData(), &antigo) == 0 && S_ISREG(antigo.st_mode);
    ::fchmod(file.handle(), mode_t(ArquivoInteiro::ModoPermitido(path, substitui ? antigo.st_mode : 0644)));
    // On the disk before it takes its name, and the name after, as ArquivoInteiro does: a power
    // cut leaves the working file whole, new or old.
    if (const std::error_code erro = ArquivoInteiro::SincronizaDescritor(file.handle()))
        falha(CausaErroArquivo(erro, QFileDevice::WriteError));
    file.close();
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), erro);
    if (erro)
        falha(CausaErroArquivo(erro));
    file.setAutoRemove(false);
    try {
        ArquivoInteiro::SincronizaPasta(path);
    } catch (const ErroArquivo &e) {
        falha(e.Causa());
    }
    if (!provider_)
        MergeChangeLog();
}

void ClientDataSet::LoadFromFile(const QString &path)
{
    // Working files and code lists may lie in a folder other users write (the group's shared
    // folder): never read through a link nor from a file somebody else put there.
    std::optional<QByteArray> lido;
    try {
        lido = ArquivoInteiro::LeConfiavel(path);
    } catch (const ErroArquivo &e) {
        throw DataSetError(QString::fromUtf8(e.what()));
    }
    if (!lido)
        throw DataSetError(QStringLiteral("Não foi possível abrir o arquivo '%1': o arquivo não existe ou este usuário não pode lê-lo").arg(path));
    const QByteArray &bytes = *lido;
    // A binary packet with bytes put before it is told apart from an XML one, to be refused
    // for what it is.
    if (IsBinaryPacket(bytes) || bytes.left(1024).contains("\x96\x19\xE0\xBD"))
        LoadFromBinary(bytes);
    else
        LoadFromXml(bytes);
}
