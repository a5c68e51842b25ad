// The client dataset's binary data packets, the compact form in which the suite's programs
// save their files; read and written here from one description of the layout. All numbers are
// little-endian:
//
//   header, 24 bytes: the signature 96 19 E0 BD, the packet version (int32), an int32, the
//     number of fields (uint16), the number of records (int32), the packet's flags (int32:
//     1 the field descriptions follow, 2 the offset below is set) and the offset of the first
//     record (uint16);
//   each field: its name (a length byte and the bytes), its size (uint16: the bytes of a fixed
//     value, or of the length that goes before a varying one), its type (uint16: the kind in
//     the low six bits, 0x40 varying, 0x80 array), its attributes (uint16: 4 required) and its
//     properties (a uint16 count, then each property);
//   the packet's properties (a uint16 count, then each property);
//   each record: a status byte (0 as read, 1 the original of a changed record, 2 deleted,
//     4 inserted, 8 changed, 0x20 unused), then two bits per field, four fields to a byte from
//     the low bits (1 NULL, 2 unchanged: the value is the original's), then the value of every
//     other field, in field order.
//
// A property is named like a field and has a size and type (uint16 each) laid out as a
// field's; an array property has a uint32 count of elements of that size. The packet's
// property CHANGE_LOG (an array of uint32 triples: record, the record it replaces, status;
// records counted from 1) ties each changed or deleted record to the one it replaces.
//
// A text of fixed length is a non-varying text kind of that many bytes, NUL-filled; a varying
// one carries its limit in the property WIDTH. Texts are in Windows-1252, the code page of the
// suite's files. What this system writes is the current rows, every one as read (status 0):
// its files keep no pending changes. A packet that was read is written back with its header's
// words, its fields laid out and marked as it had them with their properties as stored (a fixed
// text keeps its bytes whatever WIDTH it carries), and with its properties (the change log
// aside), so that a list of another program stays one that program reads as before.
#include "ClientDataSet.h"

#include "Cp1252.h"
#include "DataPacketRecords.h"
#include "DataSetValue.h"

#include <QDateTime>
#include <QHash>
#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr unsigned char kSignature[4] = {0x96, 0x19, 0xE0, 0xBD};

enum Kind : quint16 {
    KindInt = 1, KindUInt = 2, KindBool = 3, KindFloat = 4, KindBcd = 5, KindDate = 6, KindTime = 7,
    KindTimeStamp = 8, KindZString = 9, KindUnicode = 10, KindBytes = 11
};
constexpr quint16 kKindMask = 0x3F;
constexpr quint16 kVarying = 0x40;
constexpr quint16 kArray = 0x80;
constexpr quint16 kAttrRequired = 0x04;

constexpr int kFlagFields = 0x01;
constexpr int kFlagOffsetSet = 0x02;
// The packet versions other programs write.
constexpr qint32 kOldestVersion = 1;
constexpr qint32 kNewestVersion = 2;
// The two int32 of the header whose meaning the packets do not tell, as the suite writes them.
constexpr qint32 kVersion = 1;
constexpr qint32 kHeaderWord8 = 18;

[[noreturn]] void badPacket(const QString &why)
{
    throw DataSetError(QStringLiteral("Pacote de dados binário inválido: %1").arg(why));
}

// Reads the packet front to back; running past its end is a truncated file.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : data_(reinterpret_cast<const unsigned char *>(bytes.constData())), size_(bytes.size()) {}

    qsizetype pos() const { return pos_; }
    qsizetype left() const { return size_ - pos_; }

    // The bytes from `from` to where the reader is.
    QByteArray slice(qsizetype from) const { return QByteArray(reinterpret_cast<const char *>(data_ + from), pos_ - from); }

    const unsigned char *take(qsizetype n)
    {
        if (n < 0 || n > left())
            badPacket(QStringLiteral("o arquivo termina antes do fim dos dados (posição %1)").arg(pos_));
        const unsigned char *p = data_ + pos_;
        pos_ += n;
        return p;
    }
    quint64 unsignedOf(int bytes)
    {
        const unsigned char *p = take(bytes);
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }
    qint64 signedOf(int bytes)
    {
        const quint64 v = unsignedOf(bytes);
        const int shift = 64 - 8 * bytes;
        return qint64(v << shift) >> shift;
    }
    quint8 u8() { return quint8(unsignedOf(1)); }
    quint16 u16() { return quint16(unsignedOf(2)); }
    qint32 i32() { return qint32(signedOf(4)); }
    quint32 u32() { return quint32(unsignedOf(4)); }
    double f64()
    {
        const quint64 bits = unsignedOf(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QByteArray name()
    {
        const quint8 n = u8();
        return QByteArray(reinterpret_cast<const char *>(take(n)), n);
    }

private:
    const unsigned char *data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

// A property as stored; for an array, `bytes` holds all its elements.
struct Property {
    quint16 size = 0;
    quint16 type = 0;
    QByteArray bytes;
};

bool validPrefix(quint16 size) { return size == 1 || size == 2 || size == 4; }

// Returns the property's name.
QByteArray readProperty(Reader &in, QHash<QByteArray, Property> &into, const QString &owner)
{
    const QByteArray name = in.name();
    Property p;
    p.size = in.u16();
    p.type = in.u16();
    qint64 length = p.size;
    if (p.type & kArray) {
        length = qint64(in.u32()) * p.size;
    } else if (p.type & kVarying) {
        if (!validPrefix(p.size))
            badPacket(QStringLiteral("propriedade '%1' de %2 com tamanho %3").arg(QString::fromLatin1(name), owner).arg(p.size));
        length = qint64(in.unsignedOf(p.size));
    }
    if (length > in.left())
        badPacket(QStringLiteral("o arquivo termina antes do fim da propriedade '%1' de %2").arg(QString::fromLatin1(name), owner));
    p.bytes = QByteArray(reinterpret_cast<const char *>(in.take(length)), length);
    into.insert(name.toUpper(), p);
    return name;
}

// A property read as a whole number (-1 when absent or not a number) or as text.
qint64 numberProperty(const QHash<QByteArray, Property> &props, const char *name)
{
    auto it = props.constFind(QByteArray(name));
    if (it == props.cend() || (it->type & (kArray | kVarying)) || it->bytes.isEmpty() || it->bytes.size() > 4)
        return -1;
    quint64 v = 0;
    for (qsizetype i = it->bytes.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(it->bytes.at(i));
    return qint64(v);
}

QString textProperty(const QHash<QByteArray, Property> &props, const char *name)
{
    auto it = props.constFind(QByteArray(name));
    if (it == props.cend() || (it->type & kArray))
        return {};
    QByteArray b = it->bytes;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return QString::fromLatin1(b).trimmed();
}

// How a field's values are laid out in the records, and what the dataset makes of them.
struct BinaryField {
    DataSetFieldDef def;
    quint16 kind = 0;
    bool varying = false;
    quint16 size = 0;  // bytes of a fixed value, or of a varying value's length
    bool wide = false; // text in UTF-16
    bool kept = false; // laid out as the packet it was read from had it, properties and all
};

// The kinds of a fixed size and the dataset types they hold. The writer takes the first entry
// of a type; the reader takes the entry of the kind, size and subtype (or of no subtype). The
// entries after the written ones are widths other programs use.
struct FixedLayout {
    quint16 kind;
    quint16 size;
    DataSetFieldType type;
    const char *subtype;  // nullptr: none
};
const FixedLayout kFixedLayouts[] = {
    {KindInt, 2, DataSetFieldType::SmallInt, nullptr},
    {KindInt, 4, DataSetFieldType::Integer, nullptr},
    {KindInt, 8, DataSetFieldType::LargeInt, nullptr},
    {KindFloat, 8, DataSetFieldType::Float, nullptr},
    {KindFloat, 8, DataSetFieldType::Currency, "Money"},
    {KindDate, 4, DataSetFieldType::Date, nullptr},
    {KindTime, 4, DataSetFieldType::Time, nullptr},
    {KindTimeStamp, 8, DataSetFieldType::DateTime, nullptr},
    {KindBool, 2, DataSetFieldType::Boolean, nullptr},
    // read only; an unsigned value takes the next wider signed type, so that it is written back whole
    {KindInt, 1, DataSetFieldType::SmallInt, nullptr},
    {KindUInt, 1, DataSetFieldType::SmallInt, nullptr},
    {KindUInt, 2, DataSetFieldType::Integer, nullptr},
    {KindUInt, 4, DataSetFieldType::LargeInt, nullptr},
    {KindUInt, 8, DataSetFieldType::LargeInt, nullptr},
    {KindBool, 1, DataSetFieldType::Boolean, nullptr},
    {KindBool, 4, DataSetFieldType::Boolean, nullptr},
};

// Texts: a varying one's length takes the fewest bytes its limit needs; memos and blobs, and
// texts without a limit, take four.
quint16 lengthBytesFor(int width)
{
    return width <= 0 ? 4 : width <= 0xFF ? 1 : width <= 0xFFFF ? 2 : 4;
}

[[noreturn]] void unreadableField(const QString &name, quint16 type, quint16 size)
{
    badPacket(QStringLiteral("o campo '%1' é de um tipo que o sistema não lê (%2, tamanho %3)").arg(name).arg(type).arg(size));
}

BinaryField readField(Reader &in, int number)
{
    BinaryField f;
    const QByteArray rawName = in.name();
    // A name is text: a control byte in it is damage, and would not show.
    for (const char c : rawName) {
        if (quint8(c) < 0x20 || c == 0x7F)
            badPacket(QStringLiteral("o nome do campo %1 tem o caractere de controle 0x%2")
                          .arg(number)
                          .arg(QString::number(quint8(c), 16).toUpper().rightJustified(2, QLatin1Char('0'))));
    }
    f.def.name = cp1252::decode(rawName);
    f.size = in.u16();
    const quint16 type = in.u16();
    const quint16 attributes = in.u16();
    if (f.def.name.trimmed().isEmpty())
        badPacket(QStringLiteral("campo sem nome"));
    const quint16 propertyCount = in.u16();
    const qsizetype propertiesFrom = in.pos();
    QHash<QByteArray, Property> props;
    for (quint16 n = propertyCount; n > 0; --n)
        readProperty(in, props, QStringLiteral("campo '%1'").arg(f.def.name));
    f.def.packetProperties = in.slice(propertiesFrom);
    f.def.packetPropertyCount = propertyCount;
    f.def.packetType = type;
    f.def.packetSize = f.size;
    f.def.packetAttributes = attributes;
    f.kind = type & kKindMask;
    f.varying = (type & kVarying) != 0;
    f.def.required = (attributes & kAttrRequired) != 0;
    const QString subtype = textProperty(props, "SUBTYPE").toLower();
    const qint64 width = numberProperty(props, "WIDTH");

    auto refuse = [&] { unreadableField(f.def.name, type, f.size); };
    if ((type & kArray) || (f.varying && !validPrefix(f.size)))
        refuse();
    switch (f.kind) {
    case KindZString:
    case KindUnicode:
        f.def.type = DataSetFieldType::String;
        f.wide = f.kind == KindUnicode;
        if (!f.varying && f.size == 0)
            refuse();
        // A fixed value's limit is its bytes, whatever WIDTH another program gave it (kept to be
        // written back); a varying one's is its WIDTH, none without. A wide text counts two
        // bytes per character.
        f.def.size = int(f.varying ? qMax<qint64>(width, 0) : f.size);
        if (f.wide)
            f.def.size /= 2;
        f.def.fixed = !f.varying || subtype == u"fixedchar";
        break;
    case KindBytes:
        if (subtype == u"text" || subtype == u"widetext") {
            f.def.type = DataSetFieldType::Memo;
            f.wide = subtype == u"widetext";
        } else {
            f.def.type = DataSetFieldType::Blob;
        }
        if (!f.varying && f.size == 0)
            refuse();
        break;
    default: {
        // The kinds of a fixed size; BCD, nested tables, references and abstract types are not read.
        const FixedLayout *found = nullptr;
        for (const FixedLayout &l : kFixedLayouts) {
            if (l.kind != f.kind || l.size != f.size || f.varying)
                continue;
            if (l.subtype ? subtype == QString::fromLatin1(l.subtype).toLower() : !found)
                found = &l;
        }
        if (!found)
            refuse();
        f.def.type = found->type;
    }
    }
    return f;
}

// Dates count days from 1 January of the year 1 (that day being 1); times, milliseconds from
// midnight; a time stamp, milliseconds from the same origin as the dates.
const QDate kDayOne(1, 1, 1);
constexpr qint64 kMsPerDay = 86400000;

QDate dateOf(qint64 day) { return day > 0 ? kDayOne.addDays(day - 1) : QDate(); }

[[noreturn]] void badValue(const BinaryField &f, int record, const QString &why)
{
    badPacket(QStringLiteral("valor do campo '%1' no registro %2: %3").arg(f.def.name).arg(record).arg(why));
}

QVariant readValue(Reader &in, const BinaryField &f, int record)
{
    auto bad = [&](const QString &why) { badValue(f, record, why); };
    switch (f.kind) {
    case KindZString:
    case KindUnicode:
    case KindBytes: {
        const qint64 length = f.varying ? qint64(in.unsignedOf(f.size)) : f.size;
        if (length > in.left())
            bad(QStringLiteral("o arquivo termina antes do fim do valor"));
        QByteArray bytes(reinterpret_cast<const char *>(in.take(length)), length);
        if (f.def.type == DataSetFieldType::Blob)
            return bytes;  // a fixed one whole, its filler too: it is written back as it came
        if (f.wide) {
            if (bytes.size() % 2)
                bad(QStringLiteral("texto de dois bytes por caractere com %1 bytes").arg(bytes.size()));
            QString text(bytes.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i)
                text[i] = QChar(char16_t(quint8(bytes.at(2 * i)) | (quint8(bytes.at(2 * i + 1)) << 8)));
            const qsizetype nul = text.indexOf(QChar(0));
            return nul >= 0 ? text.left(nul) : text;
        }
        // A text ends at its first NUL: the rest of a fixed value is filler.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        // Such a byte is no text of the suite's: taken as a control character it would vanish
        // from screens and files ("1.1.2.05" shown as "1.1.2.5").
        if (const qsizetype at = cp1252::firstUndefined(bytes); at >= 0)
            bad(cp1252::undefinedByteText(quint8(bytes.at(at))));
        return cp1252::decode(bytes);
    }
    case KindInt: return QVariant::fromValue<qlonglong>(in.signedOf(f.size));
    case KindUInt: {
        const quint64 v = in.unsignedOf(f.size);
        if (v > quint64(std::numeric_limits<qlonglong>::max()))
            bad(QStringLiteral("número fora do limite"));
        return QVariant::fromValue<qlonglong>(qlonglong(v));
    }
    case KindBool: return in.unsignedOf(f.size) != 0;
    case KindFloat: {
        const double d = in.f64();
        if (!std::isfinite(d))
            bad(QStringLiteral("número inválido"));
        return d;
    }
    case KindDate: {
        // Day 0 is how a date left empty is stored.
        const qint32 day = in.i32();
        if (day == 0)
            return {};
        // Read, it could not be written again.
        if (day >= 3652060)
            bad(QStringLiteral("data depois do ano 9999 (dia %1)").arg(day));
        const QDate d = dateOf(day);
        if (!d.isValid())
            bad(QStringLiteral("data inválida"));
        return d;
    }
    case KindTime: {
        const qint32 ms = in.i32();
        if (ms < 0 || ms >= kMsPerDay)
            bad(QStringLiteral("hora inválida"));
        return QTime(0, 0).addMSecs(ms);
    }
    case KindTimeStamp: {
        const double ms = in.f64();
        // From the year 1 to the year 9999.
        if (!std::isfinite(ms) || ms < kMsPerDay || ms >= 3652060.0 * kMsPerDay)
            bad(QStringLiteral("data e hora inválidas"));
        const qint64 whole = qint64(ms);
        return QDateTime(dateOf(whole / kMsPerDay), QTime(0, 0).addMSecs(int(whole % kMsPerDay)));
    }
    }
    badValue(f, record, QStringLiteral("tipo desconhecido"));
}

}  // namespace

// --- writing ----------------------------------------------------------------------------

namespace {

class Writer {
public:
    explicit Writer(QByteArray &out) : out_(out) {}
    void number(quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out_.append(char((v >> (8 * i)) & 0xFF));
    }
    void f64(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        number(bits, 8);
    }
    void name(const QByteArray &n)
    {
        number(quint64(n.size()), 1);
        out_.append(n);
    }
    void bytes(const QByteArray &b) { out_.append(b); }

private:
    QByteArray &out_;
};

[[noreturn]] void unwritable(const QString &why)
{
    throw DataSetError(QStringLiteral("Não foi possível gravar o pacote de dados binário: %1").arg(why));
}

// Whether the layout a packet gave a field still holds the dataset's field: what the reader makes
// of it is the field's type.
bool keepsLayout(const BinaryField &f, const DataSetFieldDef &def)
{
    if (f.varying && !validPrefix(f.size))
        return false;
    switch (f.kind) {
    case KindZString:
    case KindUnicode: {
        if (def.type != DataSetFieldType::String)
            return false;
        const qint64 bytes = qint64(def.size) * (f.wide ? 2 : 1);
        if (!f.varying)
            return def.fixed && bytes == f.size;
        // A length narrower than the limit (one byte for a WIDTH of 300) is kept as it came, so
        // that the program that wrote it reads it still; a value it cannot hold is refused when
        // written, before the file is touched.
        return true;
    }
    case KindBytes:
        return (f.varying || f.size > 0) && (def.type == DataSetFieldType::Memo || def.type == DataSetFieldType::Blob);
    default:
        return !f.varying && std::any_of(std::begin(kFixedLayouts), std::end(kFixedLayouts), [&](const FixedLayout &l) {
                   return l.kind == f.kind && l.size == f.size && l.type == def.type;
               });
    }
}

// Whether the properties a packet gave a field still say what the dataset's field is (its limit,
// fixed or not, memo or blob): written back as they came, they are read as the field again.
bool propertiesSay(const DataSetFieldDef &def)
{
    QByteArray bytes = def.packetProperties;
    Reader in(bytes);
    QHash<QByteArray, Property> props;
    for (quint16 n = def.packetPropertyCount; n > 0; --n)
        readProperty(in, props, def.name);
    if (in.left() != 0)
        return false;
    const QString subtype = textProperty(props, "SUBTYPE").toLower();
    const bool varying = (def.packetType & kVarying) != 0;
    switch (def.packetType & kKindMask) {
    case KindZString:
    case KindUnicode: {
        if (!varying)
            return true;  // the limit is the value's bytes
        const qint64 width = numberProperty(props, "WIDTH");
        const int wide = (def.packetType & kKindMask) == KindUnicode ? 2 : 1;
        return qMax<qint64>(width, 0) / wide == def.size && (subtype == u"fixedchar") == def.fixed;
    }
    case KindBytes:
        return (subtype == u"text" || subtype == u"widetext") == (def.type == DataSetFieldType::Memo);
    default:
        return true;
    }
}

// How a field of the dataset is laid out; what the reader makes of it is the field again. A
// field read from a binary packet keeps the layout it had there while that still holds it.
BinaryField layoutOf(const DataSetFieldDef &def)
{
    BinaryField f;
    f.def = def;
    if (def.packetType && !(def.packetType & kArray)) {
        f.kind = def.packetType & kKindMask;
        f.varying = (def.packetType & kVarying) != 0;
        f.size = def.packetSize;
        f.wide = f.kind == KindUnicode;
        if (keepsLayout(f, def) && propertiesSay(def)) {
            f.kept = true;
            return f;
        }
        f = BinaryField();
        f.def = def;
    }
    switch (def.type) {
    case DataSetFieldType::String:
        f.kind = KindZString;
        f.varying = !def.fixed || def.size <= 0;
        f.size = f.varying ? lengthBytesFor(def.size) : quint16(def.size);
        if (!f.varying && def.size > 0xFFFF)
            unwritable(QStringLiteral("o campo '%1' tem %2 caracteres fixos").arg(def.name).arg(def.size));
        return f;
    case DataSetFieldType::Memo:
    case DataSetFieldType::Blob:
        f.kind = KindBytes;
        f.varying = true;
        f.size = lengthBytesFor(0);
        return f;
    case DataSetFieldType::BCD:
        // The packets do not tell how their BCD is laid out.
        unwritable(QStringLiteral("o campo '%1' é numérico de precisão fixa (BCD), que a forma binária não guarda").arg(def.name));
    default:
        break;
    }
    for (const FixedLayout &l : kFixedLayouts) {
        if (l.type == def.type) {
            f.kind = l.kind;
            f.size = l.size;
            return f;
        }
    }
    unwritable(QStringLiteral("o campo '%1' é de um tipo sem forma binária").arg(def.name));
}

void writeProperty(Writer &w, const char *name, quint16 size, quint16 type, const QByteArray &value)
{
    w.name(QByteArray(name));
    w.number(size, 2);
    w.number(type, 2);
    w.bytes(value);
}

void writeField(Writer &w, const BinaryField &f)
{
    const QByteArray name = cp1252::encode(f.def.name);
    if (!cp1252::canEncode(f.def.name) || name.isEmpty() || name.size() > 0xFF)
        unwritable(QStringLiteral("o nome do campo '%1' não cabe no pacote").arg(f.def.name));
    w.name(name);
    w.number(f.size, 2);
    w.number(quint16(f.kind | (f.varying ? kVarying : 0)), 2);
    // The attributes as read, with the dataset's word on whether a value is required.
    w.number(quint16((f.def.packetAttributes & ~kAttrRequired) | (f.def.required ? kAttrRequired : 0)), 2);
    if (f.kept) {
        w.number(f.def.packetPropertyCount, 2);
        w.bytes(f.def.packetProperties);
        return;
    }
    QByteArray props;
    Writer p(props);
    int count = 0;
    auto subtype = [&](const char *text) {
        QByteArray v;
        Writer(v).number(quint64(std::strlen(text)), 1);
        v.append(text);
        writeProperty(p, "SUBTYPE", 1, KindZString | kVarying, v);
        ++count;
    };
    if (f.def.type == DataSetFieldType::String && f.varying && f.def.size > 0) {
        // In bytes: a wide text's two per character.
        const quint64 width = quint64(f.def.size) * (f.wide ? 2 : 1);
        const quint16 bytes = width > 0xFFFF ? 4 : 2;
        QByteArray v;
        Writer(v).number(width, bytes);
        writeProperty(p, "WIDTH", bytes, KindUInt, v);
        ++count;
    }
    if (f.def.type == DataSetFieldType::String && f.varying && f.def.fixed)
        subtype("FixedChar");
    else if (f.def.type == DataSetFieldType::Memo)
        subtype("Text");
    else if (f.def.type == DataSetFieldType::Blob)
        subtype("Binary");
    for (const FixedLayout &l : kFixedLayouts) {
        if (l.type == f.def.type && l.kind == f.kind && l.size == f.size) {
            if (l.subtype)
                subtype(l.subtype);
            break;
        }
    }
    w.number(quint64(count), 2);
    w.bytes(props);
}

[[noreturn]] void badRow(const BinaryField &f, int record, const QString &why)
{
    unwritable(QStringLiteral("o valor do campo '%1' no registro %2 %3").arg(f.def.name).arg(record).arg(why));
}

void writeValue(Writer &w, const BinaryField &f, const QVariant &v, int record)
{
    switch (f.kind) {
    case KindZString:
    case KindUnicode:
    case KindBytes: {
        QByteArray bytes;
        const QString text = f.def.type == DataSetFieldType::Blob ? QString() : v.toString();
        if (f.def.type == DataSetFieldType::Blob) {
            bytes = v.toByteArray();
        } else if (f.wide) {
            bytes.reserve(text.size() * 2);
            for (const QChar c : text) {
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
        } else {
            qsizetype bad = -1;
            bytes = cp1252::encode(text, &bad);
            if (bad >= 0)
                badRow(f, record, QStringLiteral("tem o caractere '%1', que o Windows-1252 não tem").arg(text.at(bad)));
            // The five bytes without a character would be refused when the list is read again.
            if (const qsizetype at = cp1252::firstUndefined(bytes); at >= 0)
                badRow(f, record, QStringLiteral("tem o caractere U+%1, que o Windows-1252 não tem")
                                      .arg(QString::number(text.at(at).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        }
        // The text ends at its first NUL when read back: one inside it would cut it.
        if ((f.kind == KindZString || f.wide) && text.contains(QChar(0)))
            badRow(f, record, QStringLiteral("tem um caractere nulo"));
        if (!f.varying) {
            if (bytes.size() > f.size)
                badRow(f, record, QStringLiteral("tem %1 bytes e o campo tem %2").arg(bytes.size()).arg(f.size));
            w.bytes(bytes);
            w.bytes(QByteArray(f.size - bytes.size(), '\0'));
            return;
        }
        if (f.size < 8 && quint64(bytes.size()) >> (8 * f.size))
            badRow(f, record, QStringLiteral("tem %1 bytes e o campo admite %2").arg(bytes.size()).arg((1 << (8 * f.size)) - 1));
        w.number(quint64(bytes.size()), f.size);
        w.bytes(bytes);
        return;
    }
    case KindInt: {
        const qint64 n = v.toLongLong();
        const int shift = 64 - 8 * f.size;
        if (shift > 0 && (qint64(quint64(n) << shift) >> shift) != n)
            badRow(f, record, QStringLiteral("%1 não cabe em %2 bytes").arg(n).arg(f.size));
        w.number(quint64(n), f.size);
        return;
    }
    case KindUInt: {
        const qint64 n = v.toLongLong();
        if (n < 0 || (f.size < 8 && quint64(n) >> (8 * f.size)))
            badRow(f, record, QStringLiteral("%1 não cabe em %2 bytes sem sinal").arg(n).arg(f.size));
        w.number(quint64(n), f.size);
        return;
    }
    case KindBool: w.number(v.toBool() ? 1 : 0, f.size); return;
    case KindFloat: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            badRow(f, record, QStringLiteral("não é um número"));
        w.f64(d);
        return;
    }
    case KindDate:
    case KindTimeStamp: {
        // Days from 1 January of the year 1, as the reader counts them.
        const QDate date = f.kind == KindDate ? v.toDate() : v.toDateTime().date();
        const qint64 day = kDayOne.daysTo(date) + 1;
        if (!date.isValid() || day < 1 || day >= 3652060)
            badRow(f, record, QStringLiteral("é uma data fora dos anos 1 a 9999"));
        if (f.kind == KindDate)
            w.number(quint32(day), 4);
        else
            w.f64(double(day) * double(kMsPerDay) + double(v.toDateTime().time().msecsSinceStartOfDay()));
        return;
    }
    case KindTime: w.number(quint32(v.toTime().msecsSinceStartOfDay()), 4); return;
    }
    badRow(f, record, QStringLiteral("é de um tipo sem forma binária"));
}

}  // namespace

bool ClientDataSet::IsBinaryPacket(const QByteArray &bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kSignature, 4) == 0;
}

void ClientDataSet::writeBinaryPacket(QIODevice &destino)
{
    checkActive();
    CheckBrowseMode();
    std::vector<BinaryField> fields;
    for (const DataSetFieldDef &def : structure_)
        fields.push_back(layoutOf(def));
    if (fields.size() > 0xFFFF)
        unwritable(QStringLiteral("%1 campos").arg(fields.size()));
    qint64 records = 0;
    for (const auto &rec : rows_)
        records += rec->status != DataSetUpdateStatus::Deleted;

    QByteArray description;
    Writer d(description);
    for (const BinaryField &f : fields)
        writeField(d, f);
    d.number(quint64(packetPropertyCount_), 2);
    d.bytes(packetProperties_);
    const qsizetype firstRecord = 24 + description.size();
    if (firstRecord > 0xFFFF || records > std::numeric_limits<qint32>::max())
        unwritable(QStringLiteral("o pacote é grande demais para a forma binária"));

    QByteArray out;
    Writer w(out);
    w.bytes(QByteArray(reinterpret_cast<const char *>(kSignature), 4));
    // A packet that was read keeps its header's words; the offset of the records is always the
    // true one.
    w.number(quint32(packetVersion_ ? packetVersion_ : kVersion), 4);
    w.number(quint32(packetVersion_ ? packetWord8_ : kHeaderWord8), 4);
    w.number(fields.size(), 2);
    w.number(quint64(records), 4);
    w.number(quint32(packetVersion_ ? packetFlags_ : kFlagFields | kFlagOffsetSet), 4);
    w.number(quint64(firstRecord), 2);
    w.bytes(description);

    // The records go to the device as they are made: a working file can be large.
    auto flush = [&] {
        if (destino.write(out) != out.size())
            unwritable(destino.errorString());
        out.clear();
    };
    const size_t bitBytes = (fields.size() + 3) / 4;
    int number = 0;
    for (const auto &rec : rows_) {
        if (rec->status == DataSetUpdateStatus::Deleted)
            continue;
        ++number;
        w.number(0, 1);  // as read
        const qsizetype bitsAt = out.size();
        out.append(QByteArray(qsizetype(bitBytes), '\0'));
        for (size_t i = 0; i < fields.size(); ++i) {
            const QVariant &v = rec->values[i];
            if (dataset::isNull(v))
                out[bitsAt + qsizetype(i / 4)] = char(out[bitsAt + qsizetype(i / 4)] | (1 << (2 * (i % 4))));
            else
                writeValue(w, fields[i], v, number);
        }
        if (out.size() >= 1 << 16)
            flush();
    }
    flush();
}

QByteArray ClientDataSet::SaveToBinary()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeBinaryPacket(buffer);
    if (!provider_)
        MergeChangeLog();
    return bytes;
}

void ClientDataSet::LoadFromBinary(const QByteArray &packet)
{
    if (!IsBinaryPacket(packet)) {
        const qsizetype at = packet.indexOf(QByteArray(reinterpret_cast<const char *>(kSignature), 4));
        if (at > 0)
            badPacket(QStringLiteral("a assinatura 96 19 E0 BD está na posição %1 e não no início do arquivo").arg(at));
        badPacket(QStringLiteral("assinatura ausente"));
    }
    Reader in(packet);
    in.take(4);
    const qint32 version = in.i32();
    const qint32 word8 = in.i32();
    const quint16 fieldCount = in.u16();
    const qint32 recordCount = in.i32();
    const qint32 flags = in.i32();
    const quint16 dataOffset = in.u16();
    if (recordCount < 0)
        badPacket(QStringLiteral("número de registros %1").arg(recordCount));
    // The word says whether the field descriptions follow; a packet that does not say so is one
    // this system cannot vouch for, even when descriptions seem to be there.
    if (!(flags & kFlagFields))
        badPacket(QStringLiteral("a palavra da posição 18 do cabeçalho é %1, sem o bit 1 que diz que os campos estão descritos "
                                 "(os pacotes trazem ali 1 ou 3)")
                      .arg(flags));
    if (flags & ~(kFlagFields | kFlagOffsetSet))
        badPacket(QStringLiteral("a palavra da posição 18 do cabeçalho é %1, com bits que o formato não define (os pacotes trazem ali 1 ou 3)")
                      .arg(flags));
    if (version < kOldestVersion || version > kNewestVersion)
        badPacket(QStringLiteral("a versão do pacote é %1, que o sistema não conhece (os pacotes trazem %2 ou %3)")
                      .arg(version)
                      .arg(kOldestVersion)
                      .arg(kNewestVersion));

    std::vector<BinaryField> fields;
    DataSetFieldDefs defs;
    for (int i = 0; i < fieldCount; ++i) {
        BinaryField f = readField(in, i + 1);
        if (defs.IndexOf(f.def.name) >= 0)
            badPacket(QStringLiteral("campo '%1' repetido").arg(f.def.name));
        defs.Add(f.def.name, f.def.type) = f.def;
        fields.push_back(std::move(f));
    }
    // The packet's properties, kept as stored to be written back; the change log only ties the
    // records read, and the rows are written without pending changes.
    QHash<QByteArray, Property> props;
    QByteArray keptProperties;
    int keptCount = 0;
    for (quint16 n = in.u16(); n > 0; --n) {
        const qsizetype from = in.pos();
        if (readProperty(in, props, QStringLiteral("pacote")).toUpper() != "CHANGE_LOG") {
            keptProperties += packet.mid(from, in.pos() - from);
            ++keptCount;
        }
    }
    if ((flags & kFlagOffsetSet) && in.pos() != dataOffset)
        badPacket(QStringLiteral("os registros começam na posição %1 e o cabeçalho diz %2").arg(in.pos()).arg(dataOffset));

    // Each record takes at least its status byte and its field bits.
    const qsizetype bitBytes = (fieldCount + 3) / 4;
    if (qint64(recordCount) * (1 + bitBytes) > in.left())
        badPacket(QStringLiteral("o arquivo termina antes do fim dos registros"));
    std::vector<datapacket::Record> records(static_cast<size_t>(recordCount));
    for (int r = 0; r < recordCount; ++r) {
        datapacket::Record &rec = records[size_t(r)];
        rec.status = in.u8();
        datapacket::CheckStatus(rec.status, r + 1, QStringLiteral("binário"));
        const unsigned char *bits = in.take(bitBytes);
        rec.values.resize(fields.size());
        rec.unchanged.assign(fields.size(), false);
        for (size_t i = 0; i < fields.size(); ++i) {
            // 2 unchanged; 1 NULL, and so is 3: a value marked both is no value at all.
            const int state = (bits[i / 4] >> (2 * (i % 4))) & 3;
            if (state == 2)
                rec.unchanged[i] = true;
            else if (state == 0)
                rec.values[i] = readValue(in, fields[i], r + 1);
        }
    }
    if (in.left() > 0)
        badPacket(QStringLiteral("%1 bytes depois do último registro").arg(in.left()));

    // Which record each change replaces: the change log says; without it, an unchanged value
    // comes from the nearest original before it.
    auto log = props.constFind(QByteArrayLiteral("CHANGE_LOG"));
    if (log != props.cend()) {
        if (!(log->type & kArray) || log->size != 4 || log->bytes.size() % 12)
            badPacket(QStringLiteral("registro de alterações malformado"));
        Reader entries(log->bytes);
        std::vector<quint32> triples;
        while (entries.left() > 0)
            triples.push_back(entries.u32());
        datapacket::ApplyChangeLog(records, triples, QStringLiteral("binário"));
    }
    std::vector<std::vector<QVariant>> rows = datapacket::CurrentRows(records, defs, QStringLiteral("binário"));
    loadPacket(defs, rows, QStringLiteral("binário"));
    packetProperties_ = keptProperties;
    packetPropertyCount_ = keptCount;
    packetVersion_ = version;
    packetWord8_ = word8;
    packetFlags_ = flags;
}
