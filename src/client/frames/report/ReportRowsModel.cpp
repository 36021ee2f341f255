/*
 * Turns a server dataset into display-ready report rows and serves them to a table view. The
 * conversion resolves the needed fields first, then makes one pass that builds texts, shares
 * repeated ones and adds up the summed columns, and it gives up as a whole on the first missing
 * field or unreadable figure. The model holds only the finished texts, so painting a cell does no
 * conversion. Cells are matched to columns by position alone: rows must be built under the same
 * columns the model was given, and columns are set before rows.
 */
#include "client/frames/report/ReportRowsModel.h"

#include "client/frames/report/ReportRules.h"

#include "client/foundation/helpers/Rounding.h"

#include "platform/dataset/FieldValue.h"

#include <QHash>

namespace xh::client {

namespace {

// The texts of one field over the rows, each distinct text held once (its copies share it): a
// report's dates, names and amounts repeat from row to row. A field whose texts hardly repeat
// (codes, times) stops sharing after its first rows.
class SharedTexts {
public:
    // Returns the copy already held when the text was met before, so equal cells share one buffer
    // through QString's implicit sharing. The stop test runs only when a new text arrives: at the
    // 1024th text, 513 held texts end the sharing (1026 > 1024), while 512 do not. Holding 65536
    // distinct texts ends it at any ratio, which bounds the table.
    QString shared(QString text)
    {
        if (!sharing_)
            return text;
        ++seen_;
        const auto it = texts_.constFind(text);
        if (it != texts_.cend())
            return *it;
        if ((seen_ >= 1024 && texts_.size() * 2 > seen_) || texts_.size() >= 65536) {
            sharing_ = false;
            // Drops only the table's own references; texts already handed to rows stay valid.
            texts_.clear();
            return text;
        }
        texts_.insert(text, text);
        return text;
    }

private:
    QHash<QString, QString> texts_;
    qsizetype seen_ = 0;
    bool sharing_ = true;
};

// A cell's text: a figure as it is stored (FigureText: no binary tail), a cost or an amount with
// at least its column's decimals; anything else as read.
QString cellText(const QVariant &value, xh::ColumnType type, int places)
{
    // An empty read stays empty, so a missing figure is shown blank and not as a zero. Whole
    // numbers go through FigureText only in a column with places.
    QString read = xh::data::valueToText(value, type);
    if (!read.isEmpty() && (type == xh::ColumnType::Float || (places >= 0 && type == xh::ColumnType::Int)))
        return FigureText(xh::data::valueToFloat(value, type), places);
    return read;
}

} // namespace

QList<int> ReportColumnPlaces(const ListColumnSlots &columns, const QStringList &amountFields)
{
    QList<int> places;
    for (const ListColumnSlot &c : columns)
        places << (IsAmountField(c.colname) || amountFields.contains(c.colname, Qt::CaseInsensitive) ? AmountPlacesShown() : -1);
    return places;
}

std::optional<QList<ReportRow>> ReportRowsOf(xh::DataSet data, const ListColumnSlots &columns, const QStringList &keyFields,
                                             bool withTotal, const QString &totalKey, QString *fault, const QStringList &unsummed,
                                             const QList<int> &places, const QStringList &hidden)
{
    // Every field is looked up before any row is touched, so a missing one is reported even when
    // the dataset has no rows.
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
    // One sharing table per column and per key, so a column of distinct codes stops its own
    // sharing without ending it for the others.
    QList<SharedTexts> cellTexts(cellField.size()), keyTexts(keyField.size());
    QList<ColumnTotal> totals(columns.count());
    QList<bool> summed(columns.count(), true);
    QList<ReportRow> rows;
    // One more than the data rows, leaving room for the total row.
    rows.reserve(data.rowCount() + 1);
    for (QVariantList &values : data.rows) {
        ReportRow row;
        row.cells.reserve(cellField.size());
        row.keys.reserve(keyField.size());
        for (int i = 0; i < cellField.size(); ++i) {
            const int f = cellField[i];
            row.cells << cellTexts[i].shared(cellText(values.value(f), data.columns[f].type, places.value(i, -1)));
            // A left-aligned column is text, so its values never reach the total and need not be
            // numbers.
            if (columns.at(i).alignment == 0) {
                summed[i] = false;
                continue;
            }
            if (unsummed.contains(columns.at(i).colname)) {
                summed[i] = false;
                continue;
            }
            // The sum takes the value as read, not the text shown. The cell was appended before
            // this test, which is why the message can quote row.cells.last().
            if (!totals[i].add(values.value(f))) {
                *fault = QStringLiteral("%1不是数字：%2").arg(columns.at(i).colcaption, row.cells.last());
                return std::nullopt;
            }
        }
        for (int k = 0; k < keyField.size(); ++k)
            row.keys << keyTexts[k].shared(xh::data::valueToText(values.value(keyField[k]), data.columns[keyField[k]].type));
        rows << std::move(row);
        // Frees this row's values as soon as its texts exist. Memory really falls only when the
        // caller moved the dataset in; a copy kept by the caller keeps the values alive.
        values = QVariantList();
    }
    // A report without rows gets no total row, so the list stays empty.
    if (withTotal && !rows.isEmpty()) {
        QStringList texts;
        for (int i = 0; i < totals.size(); ++i) {
            // This test comes before the hidden one, so a hidden column that is not summed still
            // shows the dash.
            if (!summed[i])
                texts << QStringLiteral("-");
            else if (hidden.contains(columns.at(i).colname, Qt::CaseInsensitive))
                texts << QString(); // a figure the operator may not see has no total
            else
                texts << FigureText(totals[i].value(), places.value(i, -1));
        }
        rows << ReportRow{texts, QStringList(keyFields.size(), totalKey), true};
    }
    return rows;
}

ReportRowsModel::ReportRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportRowsModel::setColumns(const ListColumnSlots &columns)
{
    beginResetModel();
    columns_ = columns;
    // The old rows were laid out for the old columns and would show under wrong captions, so they
    // go within the same reset.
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
    // A table's cells have no children, so a valid parent has no rows; columnCount follows the
    // same rule.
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
    // The callback sees keys and column, not the shown row number, so a colour follows its row
    // through sorting. An invalid colour falls through to the empty answer.
    if (role == Qt::BackgroundRole && background_ && !rows_.at(index.row()).total) {
        const QColor c = background_(rows_.at(index.row()).keys, index.column());
        if (c.isValid())
            return c;
    }
    return {};
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers go to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_.at(section).colcaption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (columns_.at(section).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

} // namespace xh::client
