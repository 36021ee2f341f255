/*
 * Reads one record by its key, or the detail rows that hang on it, and turns the cells into plain
 * values. A fetch either yields a row or a failure text to show, never both, so callers test the
 * row first. The typed readers share one pattern: convert by the column's declared type and fall
 * back to a neutral value when the dataset refuses.
 */
#include "MasterRecord.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <exception>

namespace xh::client {

namespace {

xh::ColumnType typeOf(const xh::DataSet &rows, const QString &field)
{
    // An unknown field counts as Text, so the readers always have a type to convert by and the
    // column list is not indexed with -1.
    const int c = rows.columnIndex(field);
    return c < 0 ? xh::ColumnType::Text : rows.columns[c].type;
}

} // namespace

QString RecordRow::text(const QString &field) const
{
    try {
        return xh::data::valueToText(value(field), typeOf(rows_, field));
    } catch (const xh::data::DataSetError &) {
        // A value that does not fit its column's type is still shown, in the variant's own text
        // form.
        return value(field).toString();
    }
}

qint64 RecordRow::integer(const QString &field) const
{
    try {
        return xh::data::valueToInteger(value(field), typeOf(rows_, field));
    } catch (const xh::data::DataSetError &) {
        // The caller cannot tell this 0 from a stored 0; has() tells only whether the column
        // exists.
        return 0;
    }
}

double RecordRow::number(const QString &field) const
{
    try {
        return xh::data::valueToFloat(value(field), typeOf(rows_, field));
    } catch (const xh::data::DataSetError &) {
        return 0;
    }
}

bool RecordRow::flag(const QString &field) const
{
    try {
        return xh::data::valueToBool(value(field), typeOf(rows_, field));
    } catch (const xh::data::DataSetError &) {
        return false;
    }
}

RecordFetch FetchMasterRecord(const QString &view, const QString &keyColumn, qint64 id, const QString &recordName)
{
    RecordFetch out;
    // With keyColumn "companyid" and id 42 the condition is companyid=42.
    const auto rows = FetchDataSet(0, view, QStringLiteral("*"), keyColumn + QStringLiteral(" asc"), 1,
                                   keyColumn + QLatin1Char('=') + SqlNumber(id));
    // No dataset means the call failed; a dataset without rows means the record is gone. The two
    // get different texts.
    if (!rows) {
        out.failure = QStringLiteral("读取%1资料失败！").arg(recordName);
        return out;
    }
    if (rows->rowCount() == 0) {
        out.failure = QStringLiteral("该%1已不存在，可能已被其他用户删除！").arg(recordName);
        return out;
    }
    out.row = RecordRow(*rows, 0);
    return out;
}

bool LoadDetailRows(xh::data::ClientDataSet &dataSet, const MasterDetailSpec &detail, qint64 recordId)
{
    // Closed before the connection test, so that without a server the previous record's rows do
    // not stay on view.
    dataSet.close();
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return false;
    return ReadPacked(dataSet, ReadFailedText, [&](auto &proxy) {
        proxy.AA_GetPackData(TableQuery(0, detail.view.isEmpty() ? detail.table : detail.view, QStringLiteral("*"),
                                        detail.orderBy, 1, Equals(detail.linkColumn, recordId)));
    });
}

} // namespace xh::client
