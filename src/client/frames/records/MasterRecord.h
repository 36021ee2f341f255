// Reading one master record from its view, and the detail rows of a record into a client
// dataset, for the master-record editors.
#pragma once

#include "MasterSave.h"

#include "common/dataset.h"

#include <QString>
#include <optional>

namespace xh::client {

// One fetched row, read by field name; a null or missing field reads as an empty text,
// 0 or false. Texts are the dataset's text form (numbers in their shortest form, dates
// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss").
class RecordRow {
public:
    RecordRow() = default;
    RecordRow(xh::DataSet rows, int row) : rows_(std::move(rows)), row_(row) {}

    bool has(const QString &field) const { return rows_.columnIndex(field) >= 0; }
    QVariant value(const QString &field) const { return rows_.value(row_, field); }
    QString text(const QString &field) const;
    qint64 integer(const QString &field) const;
    double number(const QString &field) const;
    bool flag(const QString &field) const;

private:
    xh::DataSet rows_;
    int row_ = 0;
};

struct RecordFetch {
    std::optional<RecordRow> row; // the record, when it was read
    QString failure;              // otherwise what to tell the user
};

// Reads the record whose keyColumn is id from the view (all columns). The failure names
// the record by recordName ("客户"): "该客户已不存在，可能已被其他用户删除！" when no row
// came back, "读取客户资料失败！" when the call failed.
RecordFetch FetchMasterRecord(const QString &view, const QString &keyColumn, qint64 id, const QString &recordName);

// Closes the dataset and opens it with the rows of the detail table that belong to the
// record (a record id 0 gives the table's columns without rows). False when the rows could
// not be read; the dataset is then closed. Its change log is gone either way.
bool LoadDetailRows(xh::data::ClientDataSet &dataSet, const MasterDetailSpec &detail, qint64 recordId);

} // namespace xh::client
