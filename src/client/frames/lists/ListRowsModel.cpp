/*
 * Presents a data set as the rows of a list, with the columns of a layout and an optional check
 * mark in the first column. Columns and rows are set separately and in either order; mapFields
 * then works out, for each column, the field that fills it and its decimals, so that painting a
 * cell needs no lookup by name. Changes of rows, columns or decimals reset the model, while check
 * marks only signal the cells they touch. The functions at the end pass the same columns to a
 * view's header and to the export.
 */
#include "client/frames/lists/ListRowsModel.h"

#include "client/foundation/helpers/Rounding.h"
#include "platform/dataset/FieldValue.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace xh::client {

ListRowsModel::ListRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

namespace {

// The text a cell shows: a yes/no as "√" or nothing, a figure as it is stored (FigureText: no
// binary tail) with at least its field's decimals, else the value's text.
QString shownText(const QVariant &value, xh::ColumnType type, int places)
{
    // A null shows nothing, just like a no.
    if (type == xh::ColumnType::Bool)
        return !value.isNull() && xh::data::valueToBool(value, type) ? QStringLiteral("√") : QString();
    // A Float always takes this way, an Int only when its field has a number of decimals. A value
    // that does not convert to a number falls through to the general text below.
    if (!value.isNull() && (type == xh::ColumnType::Float || (places >= 0 && type == xh::ColumnType::Int))) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return FigureText(number, places);
    }
    return xh::data::valueToText(value, type);
}

} // namespace

void ListRowsModel::mapFields()
{
    // Both lists run parallel to columnSlots_, so this must be called after any change of the
    // columns, the rows or places_. A column whose field is not in the data set gets a negative
    // index, and its cells stay empty.
    fieldOfColumn_.clear();
    placesOfColumn_.clear();
    for (const ListColumnSlot &s : columnSlots_) {
        fieldOfColumn_ << rows_.columnIndex(s.colname);
        placesOfColumn_ << shownPlaces(s.colname);
    }
}

void ListRowsModel::setShownPlaces(const QStringList &fields, int places)
{
    beginResetModel();
    for (const QString &f : fields) {
        // A negative number takes the field's own setting away, after which shownPlaces goes by
        // the rule for amounts again. Names are kept in lower case, so the lookup must lower them
        // too.
        if (places >= 0)
            places_.insert(f.toLower(), places);
        else
            places_.remove(f.toLower());
    }
    mapFields();
    endResetModel();
}

int ListRowsModel::shownPlaces(const QString &field) const
{
    const auto named = places_.constFind(field.toLower());
    if (named != places_.cend())
        return *named;
    // A setting made by name wins over the rule for amounts; -1 means that no decimals are asked
    // for.
    return IsAmountField(field) ? AmountPlacesShown() : -1;
}

void ListRowsModel::setColumns(const ListColumnSlots &columnSlots)
{
    beginResetModel();
    columnSlots_ = columnSlots;
    mapFields();
    endResetModel();
}

void ListRowsModel::setRows(xh::DataSet rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // One mark for each row, all cleared: marks belong to the rows they were set on. data() reads
    // checked_ by row without a bounds test, so its size must equal the row count.
    checked_ = QList<char>(rows_.rowCount(), 0);
    mapFields();
    endResetModel();
}

void ListRowsModel::setCheckable(bool checkable)
{
    if (checkable_ == checkable)
        return;
    beginResetModel();
    // The marks themselves are kept. While checking is off isChecked gives false for every row,
    // and turning it on again brings them back unless setRows came in between.
    checkable_ = checkable;
    endResetModel();
}

bool ListRowsModel::isChecked(int row) const
{
    return checkable_ && row >= 0 && row < checked_.size() && checked_[row];
}

void ListRowsModel::setChecked(int row, bool checked)
{
    // Setting a mark to what it already is signals nothing.
    if (!checkable_ || row < 0 || row >= checked_.size() || bool(checked_[row]) == checked)
        return;
    checked_[row] = checked ? 1 : 0;
    // The mark is drawn in column 0, so that one cell is all a view has to update.
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ListRowsModel::setAllChecked(const std::function<bool(bool checked)> &mark)
{
    if (!checkable_ || checked_.isEmpty())
        return;
    bool changed = false;
    // mark gets a row's present mark and returns the new one: returning true checks all, returning
    // the opposite inverts. It must not change this model's rows, as the loop holds references
    // into checked_.
    for (char &c : checked_) {
        const char now = mark(c != 0) ? 1 : 0;
        changed = changed || now != c;
        c = now;
    }
    // One signal covers all the rows, however many marks changed.
    if (changed)
        emit dataChanged(index(0, 0), index(int(checked_.size()) - 1, 0), {Qt::CheckStateRole});
}

QList<int> ListRowsModel::checkedRows() const
{
    QList<int> out;
    for (int r = 0; r < checked_.size(); ++r)
        if (isChecked(r))
            out << r;
    return out;
}

QVariant ListRowsModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= rows_.rowCount())
        return {};
    // Any field of the data set can be asked for, whether or not a column shows it.
    return rows_.value(row, field);
}

QString ListRowsModel::text(int row, const QString &field) const
{
    const int c = rows_.columnIndex(field);
    if (row < 0 || row >= rows_.rowCount() || c < 0)
        return {};
    // This is the value's plain text, not what the cell shows: no "√" for a yes and no decimals
    // added.
    return xh::data::valueToText(rows_.rows[row].value(c), rows_.columns[c].type);
}

int ListRowsModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_.rowCount();
}

int ListRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnSlots_.count();
}

QVariant ListRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.rowCount() || index.column() >= columnSlots_.count())
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        // The field and its decimals were found by mapFields; a column without a field shows an
        // empty text.
        const int f = fieldOfColumn_.value(col, -1);
        if (f < 0)
            return QString();
        const QVariant &value = rows_.rows[row].value(f);
        try {
            return shownText(value, rows_.columns[f].type, placesOfColumn_.value(col, -1));
        } catch (const xh::data::DataSetError &) {
            // A cell that is no value of its column's type (a totals row's "-" under a date)
            // shows as it stands: a paint must never throw.
            return value.toString();
        }
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (columnSlots_.at(col).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::CheckStateRole:
        // Only the first column returns a state, since a view draws a check box wherever it gets
        // one.
        if (checkable_ && col == 0)
            return checked_[row] ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ListRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0)
        return false;
    // Anything but Qt::Checked, a partial check included, clears the mark.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to Qt, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnSlots_.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columnSlots_.at(section).colcaption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (columnSlots_.at(section).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren lets a tree view skip asking each row for children.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkable_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ApplyListColumns(QAbstractItemView *view, const ListColumnSlots &columnSlots)
{
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    if (!header)
        return;
    for (int i = 0; i < columnSlots.count(); ++i) {
        const int width = columnSlots.at(i).colwidth;
        // A width of 0 or less means hidden. The section is shown again before it is resized, so a
        // column hidden by an earlier layout comes back. The header takes its sections from the
        // model, so the model must already have these columns.
        header->setSectionHidden(i, width <= 0);
        if (width > 0)
            header->resizeSection(i, width);
    }
}

QList<xh::office::ExportColumn> ExportColumnsOf(const ListColumnSlots &columnSlots)
{
    QList<xh::office::ExportColumn> out;
    // Slot i is also model column i, and the order is that of the layout, not one the operator
    // dragged the header into. A width below 0 is passed on as 0, the width of a hidden column.
    for (int i = 0; i < columnSlots.count(); ++i)
        out << xh::office::ExportColumn{i, columnSlots.at(i).colcaption, qMax(0, columnSlots.at(i).colwidth)};
    return out;
}

} // namespace xh::client
