// The rows a list frame holds: ticks, the batch-action pattern, rows taken out and records
// read again, change notices, and what an editor sees of the list (ListCaller).
#include "client/frames/ListFrame.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/ListFrameSortModel.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QApplication>
#include <QBrush>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace xh::client {

// ------------------------------------------------------------------------ the shown rows

ListFrameSortModel::ListFrameSortModel(ListFrame *frame) : ListSortModel(frame), frame_(frame) {}

QVariant ListFrameSortModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // This role answers with the cell's own colour alone, leaving out ticks and stripes, so its
    // reader can tell them apart.
    if (role == ListCellColourRole) {
        if (const auto &cell = frame_->config().cellBackground) {
            const QColor colour = cell(*frame_->rowsModel(), mapToSource(index).row(), index.column());
            if (colour.isValid())
                return colour;
        }
        return {};
    }
    if (role == Qt::BackgroundRole) {
        // The first answer wins: the cell's own colour, then the tick, then the stripe. The
        // callback is given the source row, since it reads the unsorted rows.
        if (const auto &cell = frame_->config().cellBackground) {
            const QColor colour = cell(*frame_->rowsModel(), mapToSource(index).row(), index.column());
            if (colour.isValid())
                return QBrush(colour);
        }
        if (frame_->rowsModel()->isChecked(mapToSource(index).row()))
            return QBrush(ListTickedColour);
        // Stripes go by the shown row (1, 3, 5 and so on), so they still alternate after a sort.
        if (index.row() % 2 == 1)
            return QBrush(QApplication::palette().color(QPalette::ToolTipBase));
        return {};
    }
    if (role == Qt::ForegroundRole) {
        const ListFrameConfig &c = frame_->config();
        const int row = mapToSource(index).row();
        // Here too the first valid colour wins: the cell's, then the stopped mark, then the row's.
        // A stopped row therefore ignores rowTextColour.
        if (c.cellTextColour) {
            const QColor colour = c.cellTextColour(*frame_->rowsModel(), row, index.column());
            if (colour.isValid())
                return QBrush(colour);
        }
        if (!c.stoppedField.isEmpty() && frame_->rowsModel()->value(row, c.stoppedField).toBool())
            return QBrush(ListStoppedColour);
        if (c.rowTextColour) {
            const QColor colour = c.rowTextColour(*frame_->rowsModel(), row);
            if (colour.isValid())
                return QBrush(colour);
        }
        return {};
    }
    // The icon belongs to the first column; a null icon falls through to the base model's answer.
    if (role == Qt::DecorationRole && index.column() == 0 && frame_->config().rowIcon) {
        const QIcon icon = frame_->config().rowIcon(*frame_->rowsModel(), mapToSource(index).row());
        if (!icon.isNull())
            return icon;
    }
    return ListSortModel::data(index, role);
}

QAbstractItemModel *ListFrame::shownModel() const
{
    return sorted_;
}

ListSortModel *ListFrame::sortModel() const
{
    return sorted_;
}

// Row numbers passed to the frame's methods are shown rows, while model_ counts source rows. After
// a sort the two differ, so each access to model_ by a shown row goes through here.
int ListFrame::sourceRow(int shownRow) const
{
    return sorted_->sourceRowOf(shownRow);
}

int ListFrame::shownRow(int sourceRow) const
{
    return sorted_->shownRowOf(sourceRow);
}

int ListFrame::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListFrame::selectRow(int row)
{
    // A row out of range clears the selection instead of keeping the old one. Without columns
    // there is no valid index to select.
    if (row < 0 || row >= sorted_->rowCount() || sorted_->columnCount() == 0) {
        ListView1->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = sorted_->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}

qint64 ListFrame::keyAt(int row) const
{
    // A value that is not a number gives key 0, which RemoveRows also passes to mean no selection.
    return model_->value(sourceRow(row), config_.keyField).toLongLong();
}

QString ListFrame::codeAt(int row) const
{
    return model_->text(sourceRow(row), config_.codeField);
}

QString ListFrame::fieldText(int row, const QString &field) const
{
    return model_->text(sourceRow(row), field);
}

QVariant ListFrame::fieldValue(int row, const QString &field) const
{
    return model_->value(sourceRow(row), field);
}

// ------------------------------------------------------------------------ ticks

int ListFrame::TickedCount() const
{
    return int(model_->checkedRows().size());
}

bool ListFrame::isTicked(int row) const
{
    return model_->isChecked(sourceRow(row));
}

void ListFrame::setTicked(int row, bool ticked)
{
    model_->setChecked(sourceRow(row), ticked);
}

QList<int> ListFrame::tickedRows() const
{
    // Walking the shown rows gives the ticks in the order on screen, which BatchRows relies on.
    QList<int> rows;
    for (int r = 0; r < sorted_->rowCount(); ++r)
        if (isTicked(r))
            rows << r;
    return rows;
}

void ListFrame::TickAllClick()
{
    model_->setAllChecked([](bool) { return true; });
}

void ListFrame::ClearTicksClick()
{
    model_->setAllChecked([](bool) { return false; });
}

void ListFrame::InvertTicksClick()
{
    model_->setAllChecked([](bool checked) { return !checked; });
}

// ------------------------------------------------------------------------ batch actions

QList<ListFrame::RowRef> ListFrame::BatchRows(bool lastToFirst) const
{
    QList<RowRef> rows;
    // Ticks take precedence, and the selected row counts only when there are none. With neither
    // the list is empty. Ticks on shown rows 2, 5 and 9 come out as 9, 5, 2 with lastToFirst.
    if (TickedCount() > 0) {
        for (int r : tickedRows())
            rows << RowRef{keyAt(r), codeAt(r), r};
    } else if (const int r = selectedRow(); r >= 0) {
        rows << RowRef{keyAt(r), codeAt(r), r};
    }
    if (lastToFirst)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

bool ListFrame::HasBatchRows() const
{
    return model_->rowCount() > 0 && (TickedCount() > 0 || selectedRow() >= 0);
}

BatchFailures ListFrame::RunBatch(bool lastToFirst, const std::function<QString(const RowRef &)> &request,
                                  const QString &failedCallText, const std::function<void(const RowRef &)> &done,
                                  bool againWhileTaken)
{
    // The batch is copied by key and code before it starts, so done may take rows out of the list
    // while it runs.
    QList<BatchRow> batch;
    for (const RowRef &r : BatchRows(lastToFirst))
        batch << BatchRow{r.key, r.code};
    // While the depth is above 0, countsChanged only marks the counts stale. It is a counter, not
    // a flag, so a batch within a batch does not end the outer one's delay.
    ++batchDepth_;
    BatchFailures failures;
    try {
        failures = RunBillBatch(
            batch,
            [&](const BatchRow &row) {
                // The row number is -1 because rows may have moved since the batch was collected;
                // request and done must go by the key.
                const RowRef ref{row.id, row.billCode, -1};
                const QString failure = request(ref);
                if (failure.isEmpty() && done)
                    done(ref);
                return failure;
            },
            failedCallText, this, againWhileTaken);
    } catch (...) {
        // The depth must drop on this way out too, or countsChanged would go on putting the counts
        // off after the batch.
        --batchDepth_;
        throw;
    }
    --batchDepth_;
    // If done removes 20 rows one by one, the counts are still read once, here.
    if (countsStale_)
        UpdateCounts();
    return failures;
}

int ListFrame::sourceRowOfKey(qint64 key) const
{
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->value(r, config_.keyField).toLongLong() == key)
            return r;
    return -1;
}

// The ticks are row numbers in the new rows, before sorting. The order matters: setRows comes
// first as it drops the old marks, and the row is selected after the sort, because its shown place
// depends on it. A key not found selects nothing.
void ListFrame::setRowsKeepingMarks(xh::DataSet rows, const QSet<int> &ticked, qint64 selectedKey)
{
    model_->setRows(std::move(rows));
    for (int r : ticked)
        model_->setChecked(r, true);
    // The rows keep the order of the last header click.
    sorted_->sortAgain();
    const int source = sourceRowOfKey(selectedKey);
    if (source >= 0)
        selectRow(shownRow(source));
}

void ListFrame::RemoveRows(const QSet<qint64> &keys)
{
    if (keys.isEmpty())
        return;
    xh::DataSet rows = model_->rows();
    QSet<int> ticked;
    QList<QVariantList> kept;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (keys.contains(model_->value(r, config_.keyField).toLongLong()))
            continue;
        // A tick moves to the row's new number, which is the count kept so far. With the second of
        // four rows removed and the fourth ticked, two are kept when it is reached, so tick 3
        // becomes 2.
        if (model_->isChecked(r))
            ticked.insert(int(kept.size()));
        kept << rows.rows[r];
    }
    // No key was in the list: the selection, ticks and counts stay untouched.
    if (kept.size() == rows.rows.size())
        return;
    rows.rows = kept;
    setRowsKeepingMarks(std::move(rows), ticked, 0);
    if (sorted_->rowCount() > 0) {
        selectRow(0);
    } else {
        // No row is left to select, so the current row and its panel are set to 0 directly.
        CurrentRow = 0;
        updateRowPanels();
    }
    countsChanged();
}

void ListFrame::RewriteRecords(const QList<qint64> &keys)
{
    // The former value is put back at the end, so a call made while the flag is already set does
    // not clear it.
    const bool wasRunning = batchRunning_;
    batchRunning_ = true;
    ListView1->setUpdatesEnabled(false);
    for (qint64 key : keys)
        RewriteRecord(key, false);
    ListView1->setUpdatesEnabled(true);
    batchRunning_ = wasRunning;
}

// The record is read by its key alone, without the list's condition, so a changed record keeps its
// row even if it no longer fits the search. A failed read or a record not found returns false and
// leaves the row as it was.
bool ListFrame::RewriteRecord(qint64 key, bool append)
{
    const std::optional<xh::DataSet> fetched =
        FetchDataSet(0, config_.view, ListFieldList, config_.orderBy, 1, Equals(config_.keyField, key));
    if (!fetched || fetched->rowCount() == 0)
        return false;
    return PutRecord(key, *fetched, append);
}

bool ListFrame::PutRecord(qint64 key, const xh::DataSet &record, bool append)
{
    if (record.rowCount() == 0)
        return false;
    const xh::DataSet *fetched = &record;
    xh::DataSet rows = model_->rows();
    QVariantList row;
    // A list that has no columns yet takes over those of the record, and its row needs no
    // matching.
    if (rows.columns.isEmpty()) {
        rows.columns = fetched->columns;
        row = fetched->rows.first();
    } else {
        // The list's columns, filled by name from the record read again.
        for (const xh::DataColumn &c : rows.columns)
            row << fetched->value(0, c.name);
    }
    // Source row numbers can be reused as they are: a replaced row keeps its place and a new one
    // goes to the end, so none shift as in RemoveRows.
    QSet<int> ticked;
    for (int r : model_->checkedRows())
        ticked.insert(r);
    const int source = sourceRowOfKey(key);
    const int shown = selectedRow();
    // The selection is held by key because sorting again may move the row.
    const qint64 selectedKey = shown >= 0 ? keyAt(shown) : 0;
    if (source >= 0) {
        rows.rows[source] = row;
        setRowsKeepingMarks(std::move(rows), ticked, selectedKey);
        return true;
    }
    if (!append)
        return false;
    rows.rows << row;
    setRowsKeepingMarks(std::move(rows), ticked, key);
    // The record added (an editor's new record) is the operator's choice now.
    choice_->rowChosen();
    // Only an added record changes the number of rows; the replacing branch above returned without
    // this.
    countsChanged();
    return true;
}

void ListFrame::RecordChanged(qint64 id, RecordChange change)
{
    // A changed record is read again only if the list holds it. One that is not here is not added;
    // listRefreshRecord does that.
    if (change == RecordChange::Deleted)
        RemoveRows({id});
    else if (sourceRowOfKey(id) >= 0)
        RewriteRecord(id, false);
}

// ------------------------------------------------------------------------ ListCaller

int ListFrame::listRowCount() const
{
    return sorted_->rowCount();
}

int ListFrame::listCurrentRow() const
{
    return selectedRow();
}

void ListFrame::setListCurrentRow(int row)
{
    selectRow(row);
}

int ListFrame::listKeyAt(int row) const
{
    return int(keyAt(row));
}

void ListFrame::listRefreshRecord(int key)
{
    // Unlike RecordChanged this adds a missing record. PutRecord leaves the selection on the
    // former row when it replaces one, so the record is selected here in both cases.
    if (RewriteRecord(key, true)) {
        const int source = sourceRowOfKey(key);
        if (source >= 0)
            selectRow(shownRow(source));
    }
}

} // namespace xh::client
