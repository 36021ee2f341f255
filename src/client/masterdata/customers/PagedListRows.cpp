// The rows of a paged list: the batch-action pattern over the ticked rows, taking rows out
// and reading one record again, and what an editor sees of the list (ListCaller).
#include "PagedListFrame.h"

#include "PagedListSort.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/lists/ListRowsModel.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace xh::client {

// One tick is enough to make the selected row irrelevant: with rows 2 and 5 ticked and row 3
// selected, only 2 and 5 are returned. The keys and codes are copied out, so the result does not
// depend on row positions afterwards.
QList<PagedListFrame::RowRef> PagedListFrame::BatchRows(bool lastToFirst) const
{
    QList<RowRef> rows;
    if (TickedCount() > 0) {
        for (int r = 0; r < sorted_->rowCount(); ++r)
            if (isTicked(r))
                rows << RowRef{keyAt(r), codeAt(r)};
    } else if (const int r = selectedRow(); r >= 0) {
        rows << RowRef{keyAt(r), codeAt(r)};
    }
    if (lastToFirst)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

bool PagedListFrame::HasBatchRows() const
{
    return model_->rowCount() > 0 && (TickedCount() > 0 || selectedRow() >= 0);
}

// The rows are collected once, before the first request, so a done handler that changes the page
// does not change which records are processed. RowRef is turned into BatchRow for RunBillBatch and
// back again for the two callbacks.
BatchFailures PagedListFrame::RunBatch(bool lastToFirst, const std::function<QString(const RowRef &)> &request,
                                       const QString &failedCallText, const std::function<void(const RowRef &)> &done)
{
    const QList<RowRef> rows = BatchRows(lastToFirst);
    QList<BatchRow> batch;
    for (const RowRef &r : rows)
        batch << BatchRow{r.key, r.code};
    return RunBillBatch(
        batch,
        [&](const BatchRow &row) {
            const RowRef ref{row.id, row.billCode};
            const QString failure = request(ref);
            // done may be empty. It runs inside the row's own callback, before the failure text is
            // returned.
            if (failure.isEmpty() && done)
                done(ref);
            return failure;
        },
        failedCallText, this);
}

// Gives a row of the rows model, not of the sorted view; pass it through shownRow() before
// selecting. The scan stops at the first match.
int PagedListFrame::sourceRowOfKey(qint64 key) const
{
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->value(r, config_.keyField).toLongLong() == key)
            return r;
    return -1;
}

// ticked holds row numbers of the new rows in model order, not in shown order. A selectedKey that
// no row holds selects nothing here.
void PagedListFrame::setRowsKeepingMarks(xh::DataSet rows, const QSet<int> &ticked, qint64 selectedKey)
{
    model_->setRows(std::move(rows));
    for (int r : ticked)
        model_->setChecked(r, true);
    // The rows keep the order of the last header click.
    if (SortColumn >= 0) {
        // Column -1 takes a Qt sorting proxy back to the model's order, so the next call is a real
        // change of column and not a repeat of the current one.
        sorted_->sort(-1);
        sorted_->sort(SortColumn, Qt::AscendingOrder);
    }
    const int source = sourceRowOfKey(selectedKey);
    if (source >= 0)
        selectRow(shownRow(source));
}

void PagedListFrame::RemoveRows(const QSet<qint64> &keys)
{
    if (keys.isEmpty())
        return;
    xh::DataSet rows = model_->rows();
    QSet<int> ticked;
    QList<QVariantList> kept;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (keys.contains(model_->value(r, config_.keyField).toLongLong()))
            continue;
        if (model_->isChecked(r))
            ticked.insert(int(kept.size()));
        kept << rows.rows[r];
    }
    rows.rows = kept;
    setRowsKeepingMarks(std::move(rows), ticked, 0);
    if (sorted_->rowCount() > 0) {
        selectRow(0);
    } else {
        // With no row left to select, the row number and the panels are reset here.
        CurrentRow = 0;
        updateRowPanels();
    }
}

bool PagedListFrame::RewriteRecord(qint64 key, bool append)
{
    // Only the key is in the condition, not ListCondition, so a record that no longer fits the
    // list's filter still keeps its row.
    const std::optional<xh::DataSet> fetched = FetchDataSet(0, config_.view, ListFieldList, config_.orderBy, 1,
                                                            QStringLiteral("%1=%2").arg(config_.keyField, SqlNumber(key)));
    if (!fetched || fetched->rowCount() == 0)
        return false;
    xh::DataSet rows = model_->rows();
    QVariantList row;
    if (rows.columns.isEmpty()) {
        rows.columns = fetched->columns;
        row = fetched->rows.first();
    } else {
        // The page's columns, filled by name from the record read again.
        for (const xh::DataColumn &c : rows.columns)
            row << fetched->value(0, c.name);
    }
    // Row numbers are enough for the ticks because a row is either replaced in place or added at
    // the end.
    QSet<int> ticked;
    for (int r : model_->checkedRows())
        ticked.insert(r);
    // The selection is remembered by key, since the new values may move rows in the sorted view.
    const int source = sourceRowOfKey(key);
    const int shown = selectedRow();
    const qint64 selectedKey = shown >= 0 ? keyAt(shown) : 0;
    if (source >= 0) {
        rows.rows[source] = row;
        setRowsKeepingMarks(std::move(rows), ticked, selectedKey);
    } else {
        // The result is also false here, and the page stays untouched.
        if (!append)
            return false;
        rows.rows << row;
        setRowsKeepingMarks(std::move(rows), ticked, key);
    }
    return true;
}

int PagedListFrame::listRowCount() const
{
    return sorted_->rowCount();
}

int PagedListFrame::listCurrentRow() const
{
    return selectedRow();
}

void PagedListFrame::setListCurrentRow(int row)
{
    selectRow(row);
}

int PagedListFrame::listKeyAt(int row) const
{
    return int(keyAt(row));
}

// Unlike RewriteRecord alone, this moves the selection to the record, whether its row was
// rewritten or appended.
void PagedListFrame::listRefreshRecord(int key)
{
    if (RewriteRecord(key, true)) {
        const int source = sourceRowOfKey(key);
        if (source >= 0)
            selectRow(shownRow(source));
    }
}

} // namespace xh::client
