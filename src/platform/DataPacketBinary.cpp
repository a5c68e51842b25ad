// The client dataset's binary data packets, the compact form in which other programs of the
// suite save their files. This system only reads it (it writes the XML form). All numbers are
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
#include "ClientDataSet.h"

#include "Cp1252.h"

#include <QDateTime>
#include <QHash>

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

constexpr int kRecOriginal = 0x01;
constexpr int kRecDeleted = 0x02;
constexpr int kRecUnused = 0x20;

constexpr int kFlagOffsetSet = 0x02;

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

void readProperty(Reader &in, QHash<QByteArray, Property> &into, const QString &owner)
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
}

QHash<QByteArray, Property> readProperties(Reader &in, const QString &owner)
{
    QHash<QByteArray, Property> props;
    for (quint16 n = in.u16(); n > 0; --n)
        readProperty(in, props, owner);
    return props;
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
};

[[noreturn]] void unreadableField(const QString &name, quint16 type, quint16 size)
{
    badPacket(QStringLiteral("o campo '%1' é de um tipo que o sistema não lê (%2, tamanho %3)").arg(name).arg(type).arg(size));
}

BinaryField readField(Reader &in)
{
    BinaryField f;
    const QByteArray rawName = in.name();
    f.def.name = cp1252::decode(rawName);
    f.size = in.u16();
    const quint16 type = in.u16();
    const quint16 attributes = in.u16();
    if (f.def.name.trimmed().isEmpty())
        badPacket(QStringLiteral("campo sem nome"));
    const QHash<QByteArray, Property> props = readProperties(in, QStringLiteral("campo '%1'").arg(f.def.name));
    f.kind = type & kKindMask;
    f.varying = (type & kVarying) != 0;
    f.def.required = (attributes & kAttrRequired) != 0;
    const QString subtype = textProperty(props, "SUBTYPE").toLower();
    const qint64 width = numberProperty(props, "WIDTH");

    auto refuse = [&] { unreadableField(f.def.name, type, f.size); };
    if ((type & kArray) || (f.varying && !validPrefix(f.size)))
        refuse();
    auto fixedSizeIn = [&](std::initializer_list<int> sizes) {
        if (f.varying || std::find(sizes.begin(), sizes.end(), int(f.size)) == sizes.end())
            refuse();
    };
    switch (f.kind) {
    case KindZString:
    case KindUnicode:
        f.def.type = DataSetFieldType::String;
        f.wide = f.kind == KindUnicode;
        if (!f.varying && f.size == 0)
            refuse();
        // Without a WIDTH the size of a fixed value is the limit; a wide text counts two bytes
        // per character.
        f.def.size = int(width >= 0 ? width : (f.varying ? 0 : f.size));
        if (f.wide)
            f.def.size /= 2;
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
    case KindInt:
    case KindUInt:
        fixedSizeIn({1, 2, 4, 8});
        f.def.type = f.size <= 2 ? DataSetFieldType::SmallInt : f.size == 4 ? DataSetFieldType::Integer : DataSetFieldType::LargeInt;
        break;
    case KindBool:
        fixedSizeIn({1, 2, 4});
        f.def.type = DataSetFieldType::Boolean;
        break;
    case KindFloat:
        fixedSizeIn({8});
        f.def.type = subtype == u"money" ? DataSetFieldType::Currency : DataSetFieldType::Float;
        break;
    case KindDate:
        fixedSizeIn({4});
        f.def.type = DataSetFieldType::Date;
        break;
    case KindTime:
        fixedSizeIn({4});
        f.def.type = DataSetFieldType::Time;
        break;
    case KindTimeStamp:
        fixedSizeIn({8});
        f.def.type = DataSetFieldType::DateTime;
        break;
    default:  // BCD, nested tables, references and abstract types are not read
        refuse();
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
            return bytes;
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
        const QDate d = dateOf(in.i32());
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

struct BinaryRecord {
    int status = 0;
    std::vector<QVariant> values;
    std::vector<bool> unchanged;  // the value is the original's
    int replaces = 0;             // 1-based record this one replaces, always an earlier one (0: none known)
    bool superseded = false;
};

}  // namespace

bool ClientDataSet::IsBinaryPacket(const QByteArray &bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kSignature, 4) == 0;
}

void ClientDataSet::LoadFromBinary(const QByteArray &packet)
{
    if (!IsBinaryPacket(packet))
        badPacket(QStringLiteral("assinatura ausente"));
    Reader in(packet);
    in.take(4);
    in.i32();  // version
    in.i32();
    const quint16 fieldCount = in.u16();
    const qint32 recordCount = in.i32();
    const qint32 flags = in.i32();
    const quint16 dataOffset = in.u16();
    if (recordCount < 0)
        badPacket(QStringLiteral("número de registros %1").arg(recordCount));
    if (!(flags & 1))
        badPacket(QStringLiteral("pacote sem a descrição dos campos"));

    std::vector<BinaryField> fields;
    DataSetFieldDefs defs;
    for (int i = 0; i < fieldCount; ++i) {
        BinaryField f = readField(in);
        if (defs.IndexOf(f.def.name) >= 0)
            badPacket(QStringLiteral("campo '%1' repetido").arg(f.def.name));
        defs.Add(f.def.name, f.def.type) = f.def;
        fields.push_back(std::move(f));
    }
    const QHash<QByteArray, Property> props = readProperties(in, QStringLiteral("pacote"));
    if ((flags & kFlagOffsetSet) && in.pos() != dataOffset)
        badPacket(QStringLiteral("os registros começam na posição %1 e o cabeçalho diz %2").arg(in.pos()).arg(dataOffset));

    // Each record takes at least its status byte and its field bits.
    const qsizetype bitBytes = (fieldCount + 3) / 4;
    if (qint64(recordCount) * (1 + bitBytes) > in.left())
        badPacket(QStringLiteral("o arquivo termina antes do fim dos registros"));
    std::vector<BinaryRecord> records(static_cast<size_t>(recordCount));
    for (int r = 0; r < recordCount; ++r) {
        BinaryRecord &rec = records[size_t(r)];
        rec.status = in.u8();
        const unsigned char *bits = in.take(bitBytes);
        rec.values.resize(fields.size());
        rec.unchanged.assign(fields.size(), false);
        for (size_t i = 0; i < fields.size(); ++i) {
            const int state = (bits[i / 4] >> (2 * (i % 4))) & 3;
            if (state & 2)
                rec.unchanged[i] = true;
            else if (!(state & 1))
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
        while (entries.left() > 0) {
            const quint32 rec = entries.u32(), replaced = entries.u32();
            entries.u32();  // status, as the record's own
            if (rec < 1 || rec > quint32(recordCount))
                badPacket(QStringLiteral("o registro de alterações cita o registro %1 e o pacote tem %2").arg(rec).arg(recordCount));
            // A new version of a record is always stored after the version it replaces.
            if (replaced >= rec)
                badPacket(QStringLiteral("no registro de alterações o registro %1 substitui o %2, que não vem antes dele")
                              .arg(rec)
                              .arg(replaced));
            if (replaced > 0) {
                records[rec - 1].replaces = int(replaced);
                records[replaced - 1].superseded = true;
            }
        }
    }
    // Records in file order: what a change repeats from the record it replaces is known by then.
    std::vector<std::vector<QVariant>> rows;
    int lastOriginal = 0;
    for (int r = 0; r < recordCount; ++r) {
        BinaryRecord &rec = records[size_t(r)];
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!rec.unchanged[i])
                continue;
            if (rec.replaces == 0)
                rec.replaces = lastOriginal;
            if (rec.replaces == 0)
                badPacket(QStringLiteral("o registro %1 repete valores de um original que o pacote não tem").arg(r + 1));
            rec.values[i] = records[size_t(rec.replaces - 1)].values[i];
        }
        if (rec.status & kRecOriginal)
            lastOriginal = r + 1;
    }
    for (const BinaryRecord &rec : records) {
        if (!(rec.status & (kRecOriginal | kRecDeleted | kRecUnused)) && !rec.superseded)
            rows.push_back(rec.values);
    }
    loadPacket(defs, rows, QStringLiteral("binário"));
}
