// Values of typed dataset fields: bringing what code or an editor assigns into the
// field's type, and reading a value as text, integer, number, yes/no or date.
// A null value reads as an empty text, 0, false or an invalid date-time.
#pragma once

#include "common/dataset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace xh::data {

// A refused dataset operation or a value that cannot be converted.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The value in the storage form of the type: qint64, double, QString, bool, QDateTime or
// QByteArray; a null QVariant for null. An empty text assigned to a non-text field is null.
// Raises DataSetError when the value cannot be converted.
QVariant normalizeValue(const QVariant &value, ColumnType type);
// True where normalizeValue would give the value back as it is (no value, or a value
// already in the column's form): a cheap test before converting in place.
bool hasFieldForm(const QVariant &value, ColumnType type);
// A text in the form dates travel in ("yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd") holding a
// valid date and time: a dataset may keep it as it came and read it as a date when asked.
bool isWireDateTimeText(const QVariant &value);

// Text form: integers in decimal, numbers in the shortest C-locale form, yes/no as "1"/"0",
// date-times "yyyy-mm-dd hh:mm:ss", or "yyyy-mm-dd" when the time is midnight.
QString valueToText(const QVariant &value, ColumnType type);
qint64 valueToInteger(const QVariant &value, ColumnType type);
double valueToFloat(const QVariant &value, ColumnType type);
bool valueToBool(const QVariant &value, ColumnType type);
QDateTime valueToDateTime(const QVariant &value, ColumnType type);

// Two stored values of one field are equal (both null, or equal values).
bool sameValue(const QVariant &a, const QVariant &b);

// Parses "yyyy-mm-dd", "yyyy-mm-dd hh:mm" and "yyyy-mm-dd hh:mm:ss" (also with 'T');
// an invalid QDateTime when the text is none of them.
QDateTime parseDateTime(const QString &text);

} // namespace xh::data
