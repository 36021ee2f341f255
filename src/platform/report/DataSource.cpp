/*
 * Serves the cells and column names of a data set held in memory, with a null QVariant for
 * positions outside it.
 */
#include "DataSource.h"

namespace xh::report {

QVariant DataSetSource::value(int row, int column) const
{
    if (row < 0 || row >= data_.rowCount() || column < 0 || column >= data_.columns.size())
        return {};
    const QVariantList &r = data_.rows.at(row);
    // A row may be shorter than the column list.
    return column < r.size() ? r.at(column) : QVariant();
}

QStringList DataSetSource::columnNames() const
{
    QStringList names;
    for (const xh::DataColumn &c : data_.columns)
        names << c.name;
    return names;
}

} // namespace xh::report
