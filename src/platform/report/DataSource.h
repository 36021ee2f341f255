// What a report reads its rows from. The engine knows data sets only through this
// interface, by the user name a template uses (frxDBDataset1 ...); where the rows come
// from (a server dataset, a client dataset, a test fixture) is the caller's business.
#pragma once

#include "common/dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace xh::report {

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    // Case-insensitive; -1 when the data set has no such column (or is closed).
    virtual int columnIndex(const QString &name) const = 0;
    // The stored value: qint64, double, QString, bool, QDateTime, QByteArray, or null.
    virtual QVariant value(int row, int column) const = 0;
    // The columns in their order, for the designer's field lists; empty when unknown.
    virtual QStringList columnNames() const { return {}; }
};

// Rows of a dataset held by value.
class DataSetSource : public ReportDataSource {
public:
    DataSetSource() = default;
    explicit DataSetSource(xh::DataSet data) : data_(std::move(data)) {}
    void setData(xh::DataSet data) { data_ = std::move(data); }
    const xh::DataSet &data() const { return data_; }

    int rowCount() const override { return data_.rowCount(); }
    int columnIndex(const QString &name) const override { return data_.columnIndex(name); }
    QVariant value(int row, int column) const override;
    QStringList columnNames() const override;

private:
    xh::DataSet data_;
};

} // namespace xh::report
