/*
 * Presents the records of a dataset as table rows and sends edits back to it, keeping no cell
 * values of its own. A read goes from a view column through fieldOf() to a dataset field and then
 * to valueAt(); a write passes columnReadOnly() first and then drives the dataset's cursor. Row
 * changes reach the views only through the dataset's signals, relayed in the constructor, so
 * insertRows() and removeRows() just call the dataset. The columns are an explicit list or, until
 * setColumns() is called, the dataset's own fields in order.
 */
#include "ClientDataSetModel.h"

#include <QColor>

namespace xh::data {

ClientDataSetModel::ClientDataSetModel(ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), ds_(dataSet)
{
    // Qt needs each begin call closed by its matching end call, so these signals have to arrive in
    // pairs around the actual change.
    connect(ds_, &ClientDataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(ds_, &ClientDataSet::reset, this, [this] { endResetModel(); });
    connect(ds_, &ClientDataSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(ds_, &ClientDataSet::rowInserted, this, [this](int) { endInsertRows(); });
    connect(ds_, &ClientDataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(ds_, &ClientDataSet::rowRemoved, this, [this](int) { endRemoveRows(); });
    connect(ds_, &ClientDataSet::rowChanged, this, [this](int row) {
        // With no columns the right-hand index would be column -1, which is invalid, so nothing is
        // emitted.
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void ClientDataSetModel::setColumns(const QList<ModelColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    // Set even for an empty list: that shows no columns at all instead of falling back to every
    // field.
    explicitColumns_ = true;
    endResetModel();
}

QList<ModelColumn> ClientDataSetModel::columns() const
{
    if (explicitColumns_ || !ds_)
        return columns_;
    QList<ModelColumn> all;
    for (const FieldDef &f : ds_->fields())
        all.append({f.name, QString(), readOnlyFields_.contains(f.name.toLower())});
    return all;
}

int ClientDataSetModel::columnOf(const QString &field) const
{
    if (explicitColumns_) {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    return ds_ ? ds_->fieldIndex(field) : -1;
}

void ClientDataSetModel::setColumnReadOnly(const QString &field, bool readOnly)
{
    // The set serves the implicit columns and outlives a later setColumns(). The flag in columns_
    // must follow it, because columnReadOnly() refuses the column if either one is set.
    if (readOnly)
        readOnlyFields_.insert(field.toLower());
    else
        readOnlyFields_.remove(field.toLower());
    for (ModelColumn &c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.readOnly = readOnly;
    const int col = columnOf(field);
    if (col >= 0 && rowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

// Maps a view column to a dataset field index. With fields A, B and explicit columns B, A, column
// 0 gives field 1. The result is -1 for a column out of range or one whose name the dataset does
// not know; callers test for a negative value.
int ClientDataSetModel::fieldOf(int column) const
{
    if (!ds_)
        return -1;
    if (!explicitColumns_)
        return column < ds_->fieldCount() ? column : -1;
    if (column < 0 || column >= columns_.size())
        return -1;
    return ds_->fieldIndex(columns_[column].field);
}

bool ClientDataSetModel::columnReadOnly(int column) const
{
    const int f = fieldOf(column);
    // The sign is tested first because fieldDef() needs a real field; an unmapped column counts as
    // read-only.
    if (f < 0 || ds_->fieldDef(f).calculated)
        return true;
    if (explicitColumns_ && columns_[column].readOnly)
        return true;
    return readOnlyFields_.contains(ds_->fieldDef(f).name.toLower());
}

int ClientDataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table is flat: a valid parent is a cell, and cells have no children.
    if (parent.isValid() || !ds_)
        return 0;
    return ds_->recordCount();
}

int ClientDataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !ds_)
        return 0;
    return explicitColumns_ ? int(columns_.size()) : ds_->fieldCount();
}

QColor ClientDataSetModel::readOnlyBackground()
{
    return QColor(0xEE, 0xEE, 0xEE);
}

QVariant ClientDataSetModel::data(const QModelIndex &index, int role) const
{
    const int f = fieldOf(index.column());
    if (!index.isValid() || f < 0 || index.row() >= rowCount())
        return {};
    const FieldDef &def = ds_->fieldDef(f);
    const QVariant v = ds_->valueAt(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        return valueToText(v, def.type);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        if (def.type == ColumnType::Int || def.type == ColumnType::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (columnReadOnly(index.column()))
            return readOnlyBackground();
        return {};
    default:
        return {};
    }
}

bool ClientDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || columnReadOnly(index.column()))
        return false;
    const int f = fieldOf(index.column());
    if (!ds_->moveTo(index.row()))
        return false;
    // Only a browsing dataset needs edit(); in another state the value goes into the record
    // already under way.
    if (ds_->state() == DataSetState::Browse && !ds_->edit())
        return false;
    try {
        ds_->setValue(f, value);
    } catch (const DataSetError &) {
        return false;
    }
    return true;
}

QVariant ClientDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
        return {};
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const QList<ModelColumn> cols = columns();
    if (section < 0 || section >= cols.size())
        return {};
    if (role == Qt::ForegroundRole)
        return cols[section].titleColour.isValid() ? QVariant(cols[section].titleColour) : QVariant();
    return cols[section].title.isEmpty() ? cols[section].field : cols[section].title;
}

Qt::ItemFlags ClientDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!columnReadOnly(index.column()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool ClientDataSetModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count != 1 || !ds_ || row < 0 || row > rowCount())
        return false;
    // Position rowCount() has no record to move to, so it appends. With 3 rows, row 3 appends
    // while row 1 moves to record 1 and inserts; an empty dataset takes row 0 as an append.
    if (row == rowCount())
        return ds_->append();
    if (!ds_->moveTo(row))
        return false;
    return ds_->insert();
}

bool ClientDataSetModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || !ds_ || row < 0 || row + count > rowCount())
        return false;
    for (int i = 0; i < count; ++i) {
        // The same position is used each time because the rows below move up: row 2 with count 3
        // removes the former rows 2, 3 and 4. Rows deleted before a refusal stay deleted.
        if (!ds_->moveTo(row) || !ds_->deleteRecord())
            return false;
    }
    return true;
}

} // namespace xh::data
