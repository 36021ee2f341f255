/*
 * Builds SQL text pieces from a dataset's change log, slot by slot, for one bill save.
 * CollectDetailChanges walks the log, picks columns with written and turns values and ids into
 * text with valueText and keyText, which throw on what cannot be written. Its texts wait in local
 * lists until the whole log has passed, then join the caller's DetailChanges, whose array methods
 * give the accumulated lists as JSON.
 */
#include "client/foundation/helpers/DetailChanges.h"

#include "common/sqltext.h"

namespace xh::client {

using xh::data::ChangeKind;
using xh::data::ClientDataSet;
using xh::data::FieldDef;
using xh::data::RowChange;

namespace {

QJsonArray countArray(const QList<int> &counts)
{
    QJsonArray a;
    for (int n : counts)
        a.append(QString::number(n));
    return a;
}

QJsonArray textArray(const QStringList &texts)
{
    QJsonArray a;
    for (const QString &t : texts)
        a.append(t);
    return a;
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Id columns of order lines that are written as null when 0.
bool zeroMeansNull(const QString &keyField, const QString &field)
{
    static const QStringList lineKeys = {QStringLiteral("servicedetailid"), QStringLiteral("quotedetailid")};
    static const QStringList idColumns = {QStringLiteral("designid"), QStringLiteral("expresserid"),
                                          QStringLiteral("installerid"), QStringLiteral("providerid")};
    return lineKeys.contains(keyField, Qt::CaseInsensitive) && idColumns.contains(field, Qt::CaseInsensitive);
}

bool written(const FieldDef &f)
{
    // The match is anywhere in the name, so "standby_qty" is left out just like "by_name". Field 0
    // is not handled here but by the loops in CollectDetailChanges.
    return !f.calculated && !f.name.contains(QLatin1String("by_"), Qt::CaseInsensitive);
}

QString valueText(const FieldDef &f, const QVariant &v, const QString &keyField)
{
    // Null is settled before the type, so a blob cleared to null still gives "null" and only one
    // with content reaches the throw below.
    if (isNull(v))
        return QStringLiteral("null");
    switch (f.type) {
    case ColumnType::Text:
        return xh::sqlLiteral(v.toString());
    case ColumnType::DateTime: {
        const QDateTime dt = xh::data::valueToDateTime(v, f.type);
        return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    }
    case ColumnType::Bool:
        return xh::data::valueToBool(v, f.type) ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnType::Int: {
        const qint64 n = xh::data::valueToInteger(v, f.type);
        if (n == 0 && zeroMeansNull(keyField, f.name))
            return QStringLiteral("null");
        return xh::sqlNumber(n);
    }
    case ColumnType::Float: {
        const double d = xh::data::valueToFloat(v, f.type);
        if (d == 0 && zeroMeansNull(keyField, f.name))
            return QStringLiteral("null");
        return xh::sqlNumber(d);
    }
    case ColumnType::Blob:
        break;
    }
    throw DetailChangesError(QStringLiteral("字段 %1 的内容不能写入明细语句").arg(f.name));
}

// The id stands unquoted in a condition, so it passes through an integer and comes out as plain
// digits, perhaps with a minus sign. A conversion failure leaves as DetailChangesError.
QString keyText(const QVariant &v, const QString &keyField)
{
    if (isNull(v))
        throw DetailChangesError(QStringLiteral("明细记录的 %1 为空").arg(keyField));
    try {
        return QString::number(xh::data::valueToInteger(v, ColumnType::Int));
    } catch (const xh::data::DataSetError &) {
        throw DetailChangesError(QStringLiteral("'%1' 不是有效的整数").arg(v.toString()));
    }
}

} // namespace

void DetailChanges::addUnusedSlot()
{
    // The zeros keep the three lists equally long, so position i means the same detail slot in
    // each.
    InsertCounts.append(0);
    UpdateCounts.append(0);
    DeleteCounts.append(0);
}

QJsonArray DetailChanges::insertCountArray() const { return countArray(InsertCounts); }
QJsonArray DetailChanges::insertSqlArray() const { return textArray(InsertSqlList); }
QJsonArray DetailChanges::updateCountArray() const { return countArray(UpdateCounts); }
QJsonArray DetailChanges::updateSqlArray() const { return textArray(UpdateSqlList); }
QJsonArray DetailChanges::deleteCountArray() const { return countArray(DeleteCounts); }
QJsonArray DetailChanges::deleteSqlArray() const { return textArray(DeleteSqlList); }

void CollectDetailChanges(const ClientDataSet &dataSet, const QString &keyField, DetailChanges &changes)
{
    changes.InsertRowCount = changes.UpdateRowCount = changes.DeleteRowCount = 0;
    if (dataSet.state() == xh::data::DataSetState::Edit || dataSet.state() == xh::data::DataSetState::Insert)
        throw DetailChangesError(QStringLiteral("明细还有未确认的编辑"));

    const QList<RowChange> log = dataSet.changeLog();
    const int n = dataSet.dataFieldCount();
    const int key = dataSet.fieldIndex(keyField);
    // An empty log needs no key column: it just appends a zero to each count list.
    if (!log.isEmpty() && (key < 0 || key >= n))
        throw DetailChangesError(QStringLiteral("明细没有关键字段 %1").arg(keyField));

    QStringList inserts, updates, deletes;
    int inserted = 0, updated = 0, deleted = 0;
    for (const RowChange &c : log) {
        switch (c.kind) {
        case ChangeKind::Inserted: {
            QStringList columns, values;
            // Field 0 is skipped by position, not by name, so the key column has to come first to
            // stay out of the lists.
            for (int i = 1; i < n; ++i) {
                const FieldDef &f = dataSet.fieldDef(i);
                if (!written(f) || isNull(c.current.value(i)))
                    continue;
                columns << f.name;
                values << valueText(f, c.current.value(i), keyField);
            }
            // With key servicedetailid and integer fields designid 0 and qty 2, the first two
            // texts are "designid,qty" and "null,2". A row without any value to write still adds
            // five texts, the first two empty.
            inserts << columns.join(QLatin1Char(',')) << values.join(QLatin1Char(',')) << keyField + QStringLiteral("=0")
                    << QString() << keyField;
            ++inserted;
            break;
        }
        case ChangeKind::Modified: {
            // The original id finds the stored row even if the key was edited. It is read before
            // the comparison, so a bad key raises even when only display columns changed.
            const QString id = keyText(c.original.value(key), keyField);
            QStringList sets;
            for (int i = 1; i < n; ++i) {
                const FieldDef &f = dataSet.fieldDef(i);
                if (!written(f) || xh::data::sameValue(c.original.value(i), c.current.value(i)))
                    continue;
                sets << f.name + QLatin1Char('=') + valueText(f, c.current.value(i), keyField);
            }
            if (sets.isEmpty())
                break; // only display columns changed: nothing to write
            const QString cond = keyField + QLatin1Char('=') + id;
            // For servicedetailid 7 with qty changed from 2 to 3: "qty=3", "servicedetailid=7",
            // "servicedetailid=0", "servicedetailid=7".
            updates << sets.join(QLatin1Char(',')) << cond << keyField + QStringLiteral("=0") << cond;
            ++updated;
            break;
        }
        case ChangeKind::Deleted:
            deletes << keyField + QLatin1Char('=') + keyText(c.original.value(key), keyField);
            ++deleted;
            break;
        }
    }

    // Reached only when no row raised; a failure above leaves the lists untouched and the row
    // counts at 0.
    changes.InsertRowCount = inserted;
    changes.UpdateRowCount = updated;
    changes.DeleteRowCount = deleted;
    changes.InsertSqlList << inserts;
    changes.UpdateSqlList << updates;
    changes.DeleteSqlList << deletes;
    // The counts split the flat text lists by slot: insert counts 2, 0, 1 go with 15 texts, the
    // first ten for slot 0, the last five for slot 2.
    changes.InsertCounts.append(inserted);
    changes.UpdateCounts.append(updated);
    changes.DeleteCounts.append(deleted);
}

} // namespace xh::client
