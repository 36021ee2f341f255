/*
 * Converts datasets to a tree of Qt JSON values and back, and answers lookups by column name. The
 * column types steer both directions: each cell is encoded or decoded by the type of the column at
 * the same position, so when reading, the columns are built before the first row. Malformed input
 * ends in a DataSetFormatError, and no partly filled dataset is returned.
 */
#include "dataset.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace xh {

namespace {
const char *const DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The column's type, not the variant's own, decides the JSON form. A null becomes JSON null for
// every type, so the cases below need not consider it.
QJsonValue encodeValue(const QVariant &v, ColumnType type)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (type) {
    case ColumnType::Int:
        return QJsonValue(v.toLongLong());
    case ColumnType::Float:
        return QJsonValue(v.toDouble());
    case ColumnType::Bool:
        return QJsonValue(v.toBool());
    case ColumnType::Blob:
        return QJsonValue(QString::fromLatin1(v.toByteArray().toBase64()));
    case ColumnType::DateTime:
        if (v.metaType().id() == QMetaType::QDateTime)
            return QJsonValue(v.toDateTime().toString(QLatin1String(DateTimeFormat)));
        // A bare date gets a midnight time so that it has the same shape as a full datetime; a
        // value that is neither date nor datetime goes out as its own text.
        if (v.metaType().id() == QMetaType::QDate)
            return QJsonValue(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        return QJsonValue(v.toString());
    case ColumnType::Text:
        break;
    }
    return QJsonValue(v.toString());
}

// Accepts some forms beyond the one encodeValue writes, such as numbers sent as text, and throws
// where no sensible conversion exists. Null and undefined give an invalid QVariant whatever the
// type. bringIntoColumnForm in datasetreader.cpp applies corresponding rules to parsed text, so a
// change here usually needs one there.
QVariant decodeValue(const QJsonValue &v, ColumnType type)
{
    if (v.isNull() || v.isUndefined())
        return QVariant();
    switch (type) {
    case ColumnType::Int:
        if (v.isDouble()) {
            // Whole numbers keep every digit; a fraction is cut off as before.
            constexpr qint64 none = std::numeric_limits<qint64>::min();
            // toInteger hands back its default when the number is not a whole one that fits, so
            // the smallest qint64 serves as the mark for "not exact". 42 returns here; 3.7 goes on
            // and is cut to 3.
            const qint64 exact = v.toInteger(none);
            if (exact != none)
                return QVariant(exact);
            const double d = v.toDouble();
            // The bound lies a little below 2^63 (about 9.223e18), which keeps the cast below from
            // overflowing.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                throw DataSetFormatError("integer column holds a value that is not an integer");
            return QVariant(qint64(d));
        }
        if (v.isString()) {
            bool ok = false;
            const qint64 n = v.toString().toLongLong(&ok);
            // Text that does not parse falls through to the throw at the end of the case.
            if (ok)
                return QVariant(n);
        }
        if (v.isBool())
            return QVariant(qint64(v.toBool() ? 1 : 0));
        throw DataSetFormatError("integer column holds a value that is not an integer");
    case ColumnType::Float:
        if (v.isDouble())
            return QVariant(v.toDouble());
        if (v.isString()) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok)
                return QVariant(d);
        }
        throw DataSetFormatError("number column holds a value that is not a number");
    case ColumnType::Bool:
        if (v.isBool())
            return QVariant(v.toBool());
        if (v.isDouble())
            return QVariant(v.toDouble() != 0);
        throw DataSetFormatError("yes/no column holds a value that is not yes or no");
    case ColumnType::Blob:
        // A value that is not text reads as an empty string here and so gives an empty blob, not
        // an error.
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    case ColumnType::DateTime:
    case ColumnType::Text:
        if (v.isString())
            return QVariant(v.toString());
        // Seventeen significant digits are enough to get the same double back from the text; 12
        // still prints as "12", but 0.1 prints as "0.10000000000000001".
        if (v.isDouble())
            return QVariant(QString::number(v.toDouble(), 'g', 17));
        if (v.isBool())
            return QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        throw DataSetFormatError("text column holds a value that is not text");
    }
    return QVariant();
}
} // namespace

QString columnTypeName(ColumnType t)
{
    switch (t) {
    case ColumnType::Int: return QStringLiteral("int");
    case ColumnType::Float: return QStringLiteral("float");
    case ColumnType::Text: return QStringLiteral("text");
    case ColumnType::DateTime: return QStringLiteral("datetime");
    case ColumnType::Bool: return QStringLiteral("bool");
    case ColumnType::Blob: return QStringLiteral("blob");
    }
    return QStringLiteral("text");
}

// Searches by way of columnTypeName, so the spellings stand in one place and match with exact
// case. A new type must be added to this list as well, or its name is written but refused on
// reading.
ColumnType columnTypeFromName(const QString &name)
{
    static const QList<ColumnType> all = {ColumnType::Int,      ColumnType::Float, ColumnType::Text,
                                          ColumnType::DateTime, ColumnType::Bool,  ColumnType::Blob};
    for (ColumnType t : all)
        if (columnTypeName(t) == name)
            return t;
    throw std::invalid_argument("unknown column type");
}

// Scans from the left, so with names that differ only in case, or are equal, the first column
// wins. The scan runs on every call; a loop over many rows does better to look the index up once.
int DataSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataSet::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size())
        return QVariant();
    // QList::value tolerates an index beyond the end, so a row shorter than the columns gives a
    // null value.
    return rows[row].value(c);
}

QStringList DataSet::hiddenColumns() const
{
    QStringList names;
    for (const DataColumn &c : columns)
        if (c.hidden)
            names << c.name;
    return names;
}

QJsonObject dataSetToJson(const DataSet &ds)
{
    QJsonArray cols;
    for (const DataColumn &c : ds.columns) {
        QJsonObject co{{QStringLiteral("name"), c.name}, {QStringLiteral("type"), columnTypeName(c.type)}};
        // Written only when set; a reader takes a missing "hidden" as false.
        if (c.hidden)
            co.insert(QStringLiteral("hidden"), true);
        cols.append(co);
    }
    QJsonArray rows;
    for (const QVariantList &r : ds.rows) {
        QJsonArray jr;
        // Counts over the columns, not the row: a short row is filled up with nulls and surplus
        // values are dropped, so every row written has the width the reader demands.
        for (int i = 0; i < ds.columns.size(); ++i)
            jr.append(encodeValue(r.value(i), ds.columns[i].type));
        rows.append(jr);
    }
    return QJsonObject{{QStringLiteral("columns"), cols}, {QStringLiteral("rows"), rows}};
}

DataSet dataSetFromJson(const QJsonObject &obj)
{
    if (!obj.value(QStringLiteral("columns")).isArray() || !obj.value(QStringLiteral("rows")).isArray())
        throw DataSetFormatError("dataset without columns or rows");
    DataSet ds;
    for (const QJsonValue &cv : obj.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject co = cv.toObject();
        const QString name = co.value(QStringLiteral("name")).toString();
        // Also catches a column entry that is not an object, since it converts to an empty object
        // and has no name.
        if (name.isEmpty())
            throw DataSetFormatError("dataset column without a name");
        // Translates the exception so that callers meet a single error type. A missing "type"
        // arrives as an empty name and ends here too.
        try {
            ds.columns.append({name, columnTypeFromName(co.value(QStringLiteral("type")).toString()),
                               co.value(QStringLiteral("hidden")).toBool()});
        } catch (const std::invalid_argument &) {
            throw DataSetFormatError("dataset column of an unknown type");
        }
    }
    for (const QJsonValue &rv : obj.value(QStringLiteral("rows")).toArray()) {
        if (!rv.isArray())
            throw DataSetFormatError("dataset row is not an array");
        const QJsonArray jr = rv.toArray();
        // Must come before the decoding loop, which uses the same index for the row and for the
        // columns.
        if (jr.size() != ds.columns.size())
            throw DataSetFormatError("dataset row has the wrong number of values");
        QVariantList row;
        row.reserve(jr.size());
        for (int i = 0; i < jr.size(); ++i)
            row.append(decodeValue(jr.at(i), ds.columns[i].type));
        ds.rows.append(std::move(row));
    }
    return ds;
}

} // namespace xh
