// Value rules shared by the client dataset's fields, filter, indexes and packet files.
// Values are stored by type: QString for strings and memos, qlonglong for integers,
// double for floats, currency and BCD, QDate, QTime, QDateTime, bool, QByteArray for blobs;
// an invalid QVariant is NULL.
#pragma once

#include "ClientDataSet.h"

namespace dataset {

bool isNull(const QVariant &v);
bool isStringType(DataSetFieldType t);
bool isIntegerType(DataSetFieldType t);
bool isNumericType(DataSetFieldType t);  // integer and decimal types

// Converts any value to the stored form of the field; DataSetConvertError naming the value
// and the field when it does not fit.
QVariant convertForField(const QVariant &value, const DataSetFieldDef &def);

// Text forms: numbers with a decimal comma, dates dd/mm/yyyy, booleans True/False.
QString toText(const QVariant &value, DataSetFieldType type);

// Parsers of user texts; false when the text is not a value of the kind.
bool parseNumber(const QString &text, double &out);
bool parseInteger(const QString &text, qint64 &out);
bool parseDate(const QString &text, QDate &out);
bool parseTime(const QString &text, QTime &out);
bool parseDateTime(const QString &text, QDateTime &out);
bool parseBoolean(const QString &text, bool &out);

// Order of two stored values of one type: NULL first; texts by Portuguese collation.
int compare(const QVariant &a, const QVariant &b, DataSetFieldType type, bool caseInsensitive);
// Exact equality of stored values (for deciding what changed).
bool same(const QVariant &a, const QVariant &b);

}  // namespace dataset
