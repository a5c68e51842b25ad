#include "DataSetRow.h"

#include <QDataStream>
#include <QIODevice>
#include <QDate>
#include <QTime>
#include <QVarLengthArray>

#include <cstring>
#include <stdexcept>

namespace {

// The kind byte of a packed value.
enum Tipo : std::uint8_t {
    Nulo,         // an invalid QVariant
    Inteiro32,    // a qlonglong that fits 32 bits
    Inteiro64,    // any other qlonglong
    Int,          // an int
    Real,         // a double
    Falso,
    Verdadeiro,
    Data,         // a valid QDate, as its Julian day
    Hora,         // a valid QTime, as milliseconds since midnight
    Latin1,       // a QString whose characters all fit Latin-1: length, then one byte each
    Utf16,        // any other non-null QString: length, then two bytes each
    TextoNulo,    // QString()
    Bytes,        // a non-null QByteArray: length, then the bytes
    Serializado,  // anything else, as QDataStream writes the QVariant: length, then the bytes
};

using Byte = std::uint8_t;
using Tamanho = std::uint32_t;

constexpr size_t kCabecalho = sizeof(Tamanho);  // the count, then one end offset per value

bool cabeEmLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

QByteArray serializa(const QVariant &v)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << v;
    return bytes;
}

// How a value is packed: its kind and, for the variable ones, the bytes that follow the length.
struct Empacotado {
    Tipo tipo = Nulo;
    size_t tamanho = 0;  // bytes after the kind
    QByteArray extra;    // the serialised form, for Serializado
};

Empacotado classifica(const QVariant &v)
{
    if (!v.isValid())
        return {Nulo, 0, {}};
    switch (v.typeId()) {
    case QMetaType::LongLong: {
        const qlonglong n = v.toLongLong();
        if (n >= INT32_MIN && n <= INT32_MAX)
            return {Inteiro32, 4, {}};
        return {Inteiro64, 8, {}};
    }
    case QMetaType::Int: return {Int, 4, {}};
    case QMetaType::Double: return {Real, 8, {}};
    case QMetaType::Bool: return {v.toBool() ? Verdadeiro : Falso, 0, {}};
    case QMetaType::QDate:
        if (v.toDate().isValid())
            return {Data, 8, {}};
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid())
            return {Hora, 4, {}};
        break;
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.isNull())
            return {TextoNulo, 0, {}};
        if (cabeEmLatin1(s))
            return {Latin1, sizeof(Tamanho) + size_t(s.size()), {}};
        return {Utf16, sizeof(Tamanho) + 2 * size_t(s.size()), {}};
    }
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        if (!b.isNull())
            return {Bytes, sizeof(Tamanho) + size_t(b.size()), {}};
        break;
    }
    default: break;
    }
    QByteArray bytes = serializa(v);
    const size_t n = sizeof(Tamanho) + size_t(bytes.size());
    return {Serializado, n, std::move(bytes)};
}

template <class T>
void poe(Byte *&p, T valor)
{
    std::memcpy(p, &valor, sizeof valor);
    p += sizeof valor;
}

template <class T>
T le(const Byte *p)
{
    T valor;
    std::memcpy(&valor, p, sizeof valor);
    return valor;
}

void escreve(Byte *&p, const QVariant &v, const Empacotado &e)
{
    *p++ = e.tipo;
    switch (e.tipo) {
    case Inteiro32: poe(p, std::int32_t(v.toLongLong())); break;
    case Inteiro64: poe(p, std::int64_t(v.toLongLong())); break;
    case Int: poe(p, std::int32_t(v.toInt())); break;
    case Real: poe(p, v.toDouble()); break;
    case Data: poe(p, std::int64_t(v.toDate().toJulianDay())); break;
    case Hora: poe(p, std::int32_t(v.toTime().msecsSinceStartOfDay())); break;
    case Latin1: {
        const QString &s = *static_cast<const QString *>(v.constData());
        poe(p, Tamanho(s.size()));
        for (QChar c : s)
            *p++ = Byte(c.unicode());
        break;
    }
    case Utf16: {
        const QString &s = *static_cast<const QString *>(v.constData());
        poe(p, Tamanho(s.size()));
        std::memcpy(p, s.utf16(), 2 * size_t(s.size()));
        p += 2 * size_t(s.size());
        break;
    }
    case Bytes: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        poe(p, Tamanho(b.size()));
        std::memcpy(p, b.constData(), size_t(b.size()));
        p += size_t(b.size());
        break;
    }
    case Serializado:
        poe(p, Tamanho(e.extra.size()));
        std::memcpy(p, e.extra.constData(), size_t(e.extra.size()));
        p += size_t(e.extra.size());
        break;
    default: break;
    }
}

// Packs the values of `n` cells: `valor(i)` gives cell i's QVariant and `latin1(i)` its
// Latin-1 bytes when it comes as such (data null otherwise).
template <class Valor, class BytesLatin1>
std::unique_ptr<std::uint8_t[]> empacota(size_t n, Valor valor, BytesLatin1 latin1)
{
    if (n == 0)
        return {};
    QVarLengthArray<Empacotado, 48> pacotes;  // a row's fields, mostly without a heap block
    pacotes.reserve(qsizetype(n));
    size_t total = kCabecalho + sizeof(Tamanho) * n;
    for (size_t i = 0; i < n; ++i) {
        const QByteArrayView bytes = latin1(i);
        pacotes.push_back(bytes.data() ? Empacotado{Latin1, sizeof(Tamanho) + size_t(bytes.size()), {}} : classifica(valor(i)));
        total += 1 + pacotes.back().tamanho;
    }
    if (total > UINT32_MAX)
        throw std::length_error("registro grande demais");
    auto data = std::make_unique<Byte[]>(total);
    Byte *cabecalho = data.get();
    poe(cabecalho, Tamanho(n));
    Byte *p = data.get() + kCabecalho + sizeof(Tamanho) * n;
    for (size_t i = 0; i < n; ++i) {
        const QByteArrayView bytes = latin1(i);
        if (bytes.data()) {
            *p++ = Latin1;
            poe(p, Tamanho(bytes.size()));
            std::memcpy(p, bytes.data(), size_t(bytes.size()));
            p += bytes.size();
        } else {
            escreve(p, valor(i), pacotes[i]);
        }
        poe(cabecalho, Tamanho(p - data.get()));  // where value i ends
    }
    return data;
}

}  // namespace

DataSetRow::DataSetRow(const std::vector<QVariant> &values)
    : data_(empacota(
          values.size(), [&](size_t i) -> const QVariant & { return values[i]; }, [](size_t) { return QByteArrayView(); }))
{
}

DataSetRow::DataSetRow(const std::vector<DataSetCell> &cells)
    : data_(empacota(
          cells.size(), [&](size_t i) -> const QVariant & { return cells[i].value; },
          [&](size_t i) { return cells[i].latin1 ? QByteArrayView(cells[i].latin1, cells[i].latin1Size) : QByteArrayView(); }))
{
}

DataSetRow::DataSetRow(const DataSetRow &other)
{
    *this = other;
}

DataSetRow &DataSetRow::operator=(const DataSetRow &other)
{
    if (this == &other)
        return *this;
    if (!other.data_) {
        data_.reset();
        return *this;
    }
    const size_t n = other.bytes();
    auto copia = std::make_unique<Byte[]>(n);
    std::memcpy(copia.get(), other.data_.get(), n);
    data_ = std::move(copia);
    return *this;
}

size_t DataSetRow::size() const
{
    return data_ ? le<Tamanho>(data_.get()) : 0;
}

size_t DataSetRow::bytes() const
{
    const size_t n = size();
    return n == 0 ? 0 : le<Tamanho>(data_.get() + kCabecalho + sizeof(Tamanho) * (n - 1));
}

const std::uint8_t *DataSetRow::cell(size_t i) const
{
    const size_t n = size();
    if (i >= n)
        throw std::out_of_range("campo fora do registro");
    const size_t inicio = i == 0 ? kCabecalho + sizeof(Tamanho) * n : le<Tamanho>(data_.get() + kCabecalho + sizeof(Tamanho) * (i - 1));
    return data_.get() + inicio;
}

namespace {

// Room for n code units in `text`: its own buffer when nobody else holds it and it is large
// enough, else a new one. A caller that reads text after text into one string, each copy
// handed out dropped before the next read, allocates once instead of once per read.
char16_t *espacoPara(QString &text, qsizetype n)
{
    if (text.isDetached() && text.capacity() >= n)
        text.resize(n);
    else
        text = QString(n, Qt::Uninitialized);
    return reinterpret_cast<char16_t *>(text.data());
}

// The text of a cell of kind `tipo` whose contents begin at p; false for a cell holding
// anything else.
bool leTexto(Byte tipo, const Byte *p, QString &text)
{
    switch (tipo) {
    case Latin1: {
        const qsizetype n = qsizetype(le<Tamanho>(p));
        const Byte *origem = p + sizeof(Tamanho);
        char16_t *out = espacoPara(text, n);
        for (qsizetype k = 0; k < n; ++k)
            out[k] = char16_t(origem[k]);
        return true;
    }
    case Utf16: {
        const qsizetype n = qsizetype(le<Tamanho>(p));
        std::memcpy(espacoPara(text, n), p + sizeof(Tamanho), 2 * size_t(n));
        return true;
    }
    case TextoNulo: text = QString(); return true;
    default: return false;
    }
}

}  // namespace

QVariant DataSetRow::at(size_t i) const
{
    const Byte *p = cell(i);
    const Byte tipo = *p++;
    switch (tipo) {
    case Nulo: return QVariant();
    case Inteiro32: return qlonglong(le<std::int32_t>(p));
    case Inteiro64: return qlonglong(le<std::int64_t>(p));
    case Int: return int(le<std::int32_t>(p));
    case Real: return le<double>(p);
    case Falso: return false;
    case Verdadeiro: return true;
    case Data: return QDate::fromJulianDay(le<std::int64_t>(p));
    case Hora: return QTime::fromMSecsSinceStartOfDay(le<std::int32_t>(p));
    case Latin1:
    case Utf16:
    case TextoNulo: {
        QString texto;
        leTexto(tipo, p, texto);
        return texto;
    }
    case Bytes: return QByteArray(reinterpret_cast<const char *>(p + sizeof(Tamanho)), qsizetype(le<Tamanho>(p)));
    case Serializado: {
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(p + sizeof(Tamanho)),
                                                         qsizetype(le<Tamanho>(p)));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_6_0);
        QVariant v;
        in >> v;
        return v;
    }
    default: return QVariant();
    }
}

bool DataSetRow::textAt(size_t i, QString &text) const
{
    const Byte *p = cell(i);
    return leTexto(*p, p + 1, text);
}

std::vector<QVariant> DataSetRow::toVector() const
{
    std::vector<QVariant> valores;
    const size_t n = size();
    valores.reserve(n);
    for (size_t i = 0; i < n; ++i)
        valores.push_back(at(i));
    return valores;
}
