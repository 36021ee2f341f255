#include "client/frames/report/ReportRowsModel.h"

#include "client/frames/report/ReportRules.h"

#include "platform/dataset/FieldValue.h"

namespace xh::client {

std::optional<QList<ReportRow>> ReportRowsOf(const xh::DataSet &data, const ListColumnSlots &columns, const QStringList &keyFields,
                                             bool withTotal, const QString &totalKey, QString *fault)
{
    QList<int> cellField;
    for (const ListColumnSlot &c : columns) {
        const int f = data.columnIndex(c.colname);
        if (f < 0) {
            *fault = QStringLiteral("报表数据缺少字段：%1").arg(c.colname);
            return std::nullopt;
        }
        cellField << f;
    }
    QList<int> keyField;
    for (const QString &k : keyFields) {
        const int f = data.columnIndex(k);
        if (f < 0) {
            *fault = QStringLiteral("报表数据缺少字段：%1").arg(k);
            return std::nullopt;
        }
        keyField << f;
    }
    QStringList totals(columns.count(), QStringLiteral("0"));
    QList<ReportRow> rows;
    rows.reserve(data.rowCount() + 1);
    for (const QVariantList &values : data.rows) {
        ReportRow row;
        for (int i = 0; i < cellField.size(); ++i) {
            const int f = cellField[i];
            row.cells << xh::data::valueToText(values.value(f), data.columns[f].type);
            if (columns.at(i).alignment == 0) {
                totals[i] = QStringLiteral("-");
                continue;
            }
            const std::optional<QString> sum = AddToColumnTotal(totals[i], values.value(f));
            if (!sum) {
                *fault = QStringLiteral("%1不是数字：%2").arg(columns.at(i).colcaption, row.cells.last());
                return std::nullopt;
            }
            totals[i] = *sum;
        }
        for (const int f : keyField)
            row.keys << xh::data::valueToText(values.value(f), data.columns[f].type);
        rows << std::move(row);
    }
    if (withTotal && !rows.isEmpty())
        rows << ReportRow{totals, QStringList(keyFields.size(), totalKey), true};
    return rows;
}

ReportRowsModel::ReportRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportRowsModel::setColumns(const ListColumnSlots &columns)
{
    beginResetModel();
    columns_ = columns;
    rows_.clear();
    endResetModel();
}

void ReportRowsModel::setRows(QList<ReportRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ReportRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ReportRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_.count();
}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.count())
        return {};
    if (role == Qt::DisplayRole)
        return rows_.at(index.row()).cells.value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (columns_.at(index.column()).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
    if (role == Qt::BackgroundRole && background_ && !rows_.at(index.row()).total) {
        if (const std::optional<QColor> c = background_(rows_.at(index.row()).keys, index.column()))
            return *c;
    }
    return {};
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_.at(section).colcaption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (columns_.at(section).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

} // namespace xh::client
