/*
 * Converts values to each field's stored form, turns them into text, parses user text and orders
 * or compares stored values for the client dataset. convertForField picks a branch by the field's
 * type, tries a value's own type first and then the text parsers, and throws DataSetConvertError
 * through conversionFailed when nothing fits. compare sends texts made only of code characters
 * straight to a code-unit comparison, once a one-time probe shows the Portuguese collators agree
 * with it. Other texts go to a per-thread collator. Both collators live per thread and are built
 * on first use.
 */
#include "DataSetValue.h"

#include <QCollator>
#include <QLocale>

#include <cmath>
#include <iterator>
#include <limits>

namespace dataset {

namespace {

// Gives the phrase that completes the "is not ..." error message; integer, decimal and unlisted
// types share one phrase per group.
QString typeLabel(DataSetFieldType t)
{
    switch (t) {
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt: return QStringLiteral("um valor inteiro válido");
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD: return QStringLiteral("um número válido");
    case DataSetFieldType::Date: return QStringLiteral("uma data válida");
    case DataSetFieldType::Time: return QStringLiteral("uma hora válida");
    case DataSetFieldType::DateTime: return QStringLiteral("uma data e hora válida");
    case DataSetFieldType::Boolean: return QStringLiteral("um valor lógico válido");
    default: return QStringLiteral("um valor válido");
    }
}

// Never returns, so a branch that calls it needs no value of its own. A text is shown as it was
// typed; any other value is shown through its string form.
[[noreturn]] void conversionFailed(const QVariant &value, const DataSetFieldDef &def)
{
    QString shown = value.metaType().id() == QMetaType::QString ? value.toString()
                                                               : toText(value, DataSetFieldType::String);
    throw DataSetConvertError(QStringLiteral("'%1' não é %2 para o campo '%3'")
                                  .arg(shown, typeLabel(def.type), def.name));
}

// QByteArray and QChar count as text here, so convertForField reads their contents as user input.
bool isTextVariant(const QVariant &v)
{
    int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// Covers every built-in integer meta type, signed or not, so any of them takes the toLongLong
// path.
bool isIntegerVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool isFloatVariant(const QVariant &v)
{
    int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Rounds half away from zero at the given number of decimals: 1.23456 at 4 gives 12345.6, rounded
// to 12346, divided back to 1.2346.
double roundTo(double value, int decimals)
{
    double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

// Each thread gets its own case-sensitive and case-insensitive collator, each built once on that
// thread's first call, so no collator is shared between threads.
QCollator &collator(bool caseInsensitive)
{
    // Sorting follows the users' language: accented letters sort with their base letter.
    static thread_local QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static thread_local QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

// Texts made only of spaces, "-", ".", "/", digits and capital letters (codes, account
// numbers, dates as text: most keys a run sorts by) sort in the collation as their code units
// do: the collation puts spaces before punctuation, those three signs in that order, then
// digits and letters, and there are no small letters to weigh against capitals. Comparing
// their code units spares the collator, by far the dearest part of a sort by such keys.
bool ordemDeCodigo(QStringView t)
{
    // The empty text passes, having no character to fail, so it also takes the code-unit path.
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u' ' || u == u'-' || u == u'.' || u == u'/'))
            return false;
    }
    return true;
}

// Whether the collators in use order such texts as their code units do: where a build of Qt
// collates otherwise (another backend, another locale data), every text goes to the collator.
bool colacaoSegueCodigos()
{
    // The probe runs once per process. Each neighbouring pair in the list must compare strictly
    // less one way and strictly greater the other, under both collators; a single disagreement
    // sends every text to the collator.
    static const bool segue = [] {
        // The list runs in code-unit order and tests the cases the shortcut relies on: a prefix
        // before its longer forms ("0" before "0 "), space before "-", ".", "/", those signs
        // before digits, and digits before capitals.
        const char *const ordem[] = {"", " ", "-", ".", "/", "0", "0 ", "00", "01", "1", "9", "9-", "A", "A ", "A-1",
                                     "A.1", "A/1", "A0", "AB", "B", "Z", "Z9", "ZZ"};
        for (const bool insensivel : {false, true}) {
            for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
                const QString a = QString::fromLatin1(ordem[i]), b = QString::fromLatin1(ordem[i + 1]);
                if (collator(insensivel).compare(a, b) >= 0 || collator(insensivel).compare(b, a) <= 0)
                    return false;
            }
        }
        return true;
    }();
    return segue;
}

// The text a stored value holds, without a copy when it is one.
const QString &textoDe(const QVariant &v, QString &copia)
{
    // The returned reference points into v or into copia, so it is valid only while both outlive
    // its use.
    if (v.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString *>(v.constData());
    copia = v.toString();
    return copia;
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    // Uses only operator<, so it works for QDate, QTime, QDateTime and QByteArray, and maps the
    // result to -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A date, time or timestamp from its own type, from the other temporal type, or from text.
template <typename T, typename Other>
QVariant temporalValue(const QVariant &value, const QString *text, const DataSetFieldDef &def,
                       bool (*parse)(const QString &, T &), T (*fromOther)(const Other &))
{
    // Tries the field's own type first, then the other temporal type (a QDateTime gives its date
    // or time, a QDate its start of day), then the text parser; anything else throws.
    T out;
    if (value.metaType() == QMetaType::fromType<T>())
        out = value.value<T>();
    else if (value.metaType() == QMetaType::fromType<Other>())
        out = fromOther(value.value<Other>());
    else if (!text || !parse(*text, out))
        conversionFailed(value, def);
    // An invalid date or time that came in as such is stored as NULL, not as an invalid value.
    return out.isValid() ? QVariant::fromValue(out) : QVariant();
}

}  // namespace

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isStringType(DataSetFieldType t)
{
    return t == DataSetFieldType::String || t == DataSetFieldType::Memo;
}

bool isIntegerType(DataSetFieldType t)
{
    return t == DataSetFieldType::Integer || t == DataSetFieldType::SmallInt || t == DataSetFieldType::LargeInt;
}

bool isNumericType(DataSetFieldType t)
{
    return isIntegerType(t) || t == DataSetFieldType::Float || t == DataSetFieldType::Currency
        || t == DataSetFieldType::BCD;
}

bool parseNumber(const QString &text, double &out)
{
    // Blank or whitespace-only text is rejected before any other check.
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // When a comma is present, points are read as thousands separators: "1.234,56" loses its point
    // and becomes "1234.56". Without a comma, "1.5" is read as is.
    if (s.contains(QLatin1Char(','))) {
        // Brazilian form: points group thousands, the comma separates decimals.
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Only digits, sign, point and exponent letters may remain, which keeps out letters and spaces
    // that would otherwise be read as part of a number.
    for (QChar c : s) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    bool ok = false;
    double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

bool parseInteger(const QString &text, qint64 &out)
{
    bool ok = false;
    // Accepts only a whole number in qint64 range after trimming; decimals and grouping signs
    // fail.
    qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

namespace {

template <typename T, size_t N>
bool firstFormat(const QString &text, const char *const (&formats)[N], T &out)
{
    // The first format that yields a valid value wins, and fromString must match the whole text,
    // so "hh:mm:ss.zzz" is reached only when the shorter forms fail.
    for (const char *f : formats) {
        T v = T::fromString(text, QLatin1String(f));
        if (v.isValid()) {
            out = v;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseDate(const QString &text, QDate &out)
{
    QString s = text.trimmed();
    // Text such as "dd/MM/yyyy hh:mm" must have a valid time after the first space, or the whole
    // text fails; the time is then dropped and only the date is kept.
    int space = s.indexOf(QLatin1Char(' '));
    if (space > 0) {
        QTime t;
        if (!parseTime(s.mid(space + 1), t))
            return false;
        s = s.left(space);
    }
    static const char *const formats[] = {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"};
    return firstFormat(s, formats, out);
}

bool parseTime(const QString &text, QTime &out)
{
    static const char *const formats[] = {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz", "h:mm:ss.zzz"};
    return firstFormat(text.trimmed(), formats, out);
}

bool parseDateTime(const QString &text, QDateTime &out)
{
    QString s = text.trimmed();
    // ISO text, with or without milliseconds, is tried first. Otherwise the text is read as a date
    // and an optional time after a space; with no time it is midnight.
    QDateTime iso = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (iso.isValid()) {
        out = iso;
        return true;
    }
    int space = s.indexOf(QLatin1Char(' '));
    QDate d;
    QTime t(0, 0);
    if (space > 0) {
        if (!parseTime(s.mid(space + 1), t))
            return false;
        s = s.left(space);
    }
    if (!parseDate(s, d))
        return false;
    out = QDateTime(d, t);
    return true;
}

bool parseBoolean(const QString &text, bool &out)
{
    // Matching is case-insensitive after trimming. Any text outside both lists, including the
    // empty one, returns false and leaves out unchanged.
    QString s = text.trimmed().toUpper();
    if (s == u"TRUE" || s == u"T" || s == u"S" || s == u"SIM" || s == u"Y" || s == u"1") {
        out = true;
        return true;
    }
    // The accented word is built with fromUtf8 so the literal decodes as UTF-8 whatever the
    // compiler's execution charset.
    if (s == u"FALSE" || s == u"F" || s == u"N" || s == QString::fromUtf8("NÃO") || s == u"NAO" || s == u"0") {
        out = false;
        return true;
    }
    return false;
}

QString toText(const QVariant &value, DataSetFieldType type)
{
    // NULL becomes a null QString, not an empty one.
    if (isNull(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Up to 15 significant digits, then a decimal comma: 1234.5 gives "1234,5". Very large or
        // small values keep the exponent form, such as "1e+20".
        QString s = QString::number(value.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        QDateTime dt = value.toDateTime();
        // A timestamp at exactly midnight is shown as its date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: break;
    }
    if (isIntegerVariant(value))
        return QString::number(value.toLongLong());
    Q_UNUSED(type);
    return value.toString();
}

QVariant convertForField(const QVariant &value, const DataSetFieldDef &def)
{
    if (isNull(value))
        return QVariant();
    const DataSetFieldType t = def.type;
    const bool text = isTextVariant(value);
    // Byte arrays are read as UTF-8 so their text can be parsed like any other.
    const QString str = text ? (value.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                               : value.toString())
                             : QString();
    // An empty text clears a field that is not a text field, as the edit controls expect.
    if (text && !isStringType(t) && t != DataSetFieldType::Blob && str.trimmed().isEmpty())
        return QVariant();

    switch (t) {
    case DataSetFieldType::String: {
        QString s = text ? str : toText(value, t);
        // A size of 0 or less means no limit. With size 5, "ABCDEFG" is stored as "ABCDE".
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return s;
    }
    case DataSetFieldType::Memo: return text ? str : toText(value, t);
    case DataSetFieldType::Blob:
        if (value.metaType().id() == QMetaType::QByteArray)
            return value.toByteArray();
        // A non-byte value becomes the UTF-8 bytes of its text form.
        return (text ? str : toText(value, t)).toUtf8();
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt: {
        qint64 v = 0;
        if (isIntegerVariant(value)) {
            v = value.toLongLong();
        } else if (isFloatVariant(value)) {
            double d = value.toDouble();
            // The bound keeps llround within qint64; 2.5 rounds away from zero to 3.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                conversionFailed(value, def);
            v = std::llround(d);
        } else if (value.metaType().id() == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else if (!text || !parseInteger(str, v)) {
            conversionFailed(value, def);
        }
        // All integer types are stored as qlonglong, so the narrower ranges are enforced here:
        // 3000000000 fails for Integer and 40000 fails for SmallInt.
        if (t == DataSetFieldType::Integer
            && (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
            conversionFailed(value, def);
        if (t == DataSetFieldType::SmallInt
            && (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()))
            conversionFailed(value, def);
        return QVariant::fromValue<qlonglong>(v);
    }
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD: {
        double d = 0;
        if (isIntegerVariant(value) || isFloatVariant(value))
            d = value.toDouble();
        else if (!text || !parseNumber(str, d))
            conversionFailed(value, def);
        if (!std::isfinite(d))
            conversionFailed(value, def);
        // Currency keeps four decimals and BCD keeps the field's scale. Float is stored as it is.
        if (t == DataSetFieldType::Currency)
            d = roundTo(d, 4);
        else if (t == DataSetFieldType::BCD)
            d = roundTo(d, def.scale);
        return d;
    }
    case DataSetFieldType::Date:
        return temporalValue<QDate, QDateTime>(value, text ? &str : nullptr, def, parseDate,
                                               [](const QDateTime &dt) { return dt.date(); });
    case DataSetFieldType::Time:
        return temporalValue<QTime, QDateTime>(value, text ? &str : nullptr, def, parseTime,
                                               [](const QDateTime &dt) { return dt.time(); });
    case DataSetFieldType::DateTime:
        return temporalValue<QDateTime, QDate>(value, text ? &str : nullptr, def, parseDateTime,
                                               [](const QDate &d) { return d.startOfDay(); });
    case DataSetFieldType::Boolean: {
        bool b = false;
        // Any non-zero integer is true; text goes through parseBoolean.
        if (value.metaType().id() == QMetaType::Bool)
            b = value.toBool();
        else if (isIntegerVariant(value))
            b = value.toLongLong() != 0;
        else if (!text || !parseBoolean(str, b))
            conversionFailed(value, def);
        return b;
    }
    }
    // Reached only for a type no case above handles.
    conversionFailed(value, def);
}

int compare(const QVariant &a, const QVariant &b, DataSetFieldType type, bool caseInsensitive)
{
    const bool na = isNull(a), nb = isNull(b);
    // NULL sorts before every value, and two NULLs are equal.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (type) {
    case DataSetFieldType::String:
    case DataSetFieldType::Memo: {
        QString copiaA, copiaB;
        const QString &ta = textoDe(a, copiaA), &tb = textoDe(b, copiaB);
        // Both texts must pass and the probe must have succeeded; then plain code-unit order gives
        // the same result as the collator, at a much lower cost.
        if (ordemDeCodigo(ta) && ordemDeCodigo(tb) && colacaoSegueCodigos())
            return threeWay(ta.compare(tb), 0);
        int c = collator(caseInsensitive).compare(ta, tb);
        // Texts the collation calls equal but that differ keep a fixed order.
        if (c == 0 && !caseInsensitive)
            c = ta.compare(tb);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt: return threeWay(a.toLongLong(), b.toLongLong());
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD: return threeWay(a.toDouble(), b.toDouble());
    case DataSetFieldType::Date: return threeWay(a.toDate(), b.toDate());
    case DataSetFieldType::Time: return threeWay(a.toTime(), b.toTime());
    case DataSetFieldType::DateTime: return threeWay(a.toDateTime(), b.toDateTime());
    case DataSetFieldType::Boolean: return threeWay(int(a.toBool()), int(b.toBool()));
    case DataSetFieldType::Blob: return threeWay(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

// Two NULLs are the same and a NULL never equals a value; otherwise it defers to QVariant's
// equality.
bool same(const QVariant &a, const QVariant &b)
{
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb;
    return a == b;
}

}  // namespace dataset
