// The list frame's columns and rows: reading the column layout, loading a page with its
// counts, the row and total panels, and the condition the list is read under.
#include "client/frames/ListFrame.h"

#include "client/foundation/helpers/RowFetching.h"

#include "common/money.h"

#include "client/frames/ListFrameSortModel.h"

#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/PageWithCounts.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"

#include <utility>

namespace xh::client {

namespace {

// A first page asked for ahead older than this is read again at the first show: the window
// was made and then kept hidden, and what it shows is what there is when it is shown.
constexpr qint64 AheadFreshMs = 2000;

} // namespace

// ------------------------------------------------------------------------ columns and rows

void ListFrame::LoadListColumns()
{
    applyListColumns(readListColumns());
}

ListColumns ListFrame::readListColumns()
{
    ListColumns cols;
    if (config_.gridName.isEmpty()) {
        cols = ColumnsOfLayout(config_.fixedColumns, config_.ownFields);
    } else if (!config_.companionGrids.isEmpty()) {
        // The window's first columns: its other lists' layouts come in the same read.
        const std::optional<QHash<QString, ListColumnLayouts>> layouts =
            ReadOperatorColumnLayouts(QStringList{config_.gridName} + config_.companionGrids);
        std::optional<ListColumnLayouts> own;
        if (layouts) {
            own = layouts->value(config_.gridName);
            for (const QString &grid : std::as_const(config_.companionGrids))
                companionLayouts_.insert(grid, layouts->value(grid));
        }
        config_.companionGrids.clear();
        cols = ListColumnsOf(config_.gridName, own, config_.ownFields);
    } else {
        cols = xh::client::LoadListColumns(config_.gridName, config_.ownFields);
    }
    return cols;
}

void ListFrame::applyListColumns(const ListColumns &cols)
{
    ColumnSlots = cols.columns;
    ListFieldList = cols.fieldList;
    sorted_->clearSort();
    model_->clearRows();
    model_->setColumns(ColumnSlots);
    ApplyListColumns(ListView1, ColumnSlots);
}

void ListFrame::ChangeRowSource(const std::function<void(ListFrameConfig &)> &change)
{
    change(config_);
    LoadListColumns();
}

ListColumns ListFrame::CompanionColumns(const QString &gridName, const QString &ownFields)
{
    const auto it = companionLayouts_.constFind(gridName);
    if (it == companionLayouts_.cend())
        return xh::client::LoadListColumns(gridName, ownFields);
    const ListColumnLayouts own = *it;
    companionLayouts_.erase(it);
    return ListColumnsOf(gridName, own, ownFields);
}

void ListFrame::LoadListPage()
{
    const int mode = config_.paged ? PagingMode : 0;
    // A page of a paged list comes with its counts, in the same call.
    const bool counted = config_.paged && PagingMode == 1;
    std::optional<xh::DataSet> rows;
    std::optional<CountedPage> counts;
    std::optional<FetchFailure> failure;
    // A first page asked for ahead serves the first load when it is the same read and fresh.
    const std::unique_ptr<xh::transport::CallAhead> ahead = std::move(firstPageAhead_);
    {
        std::optional<BusyHint> hint;
        if (config_.busyHint)
            hint.emplace();
        if (counted) {
            const QJsonArray query{CountedPageQuery(config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition())};
            if (ahead && ahead->params() == query && xh::steadyNowMs(config_.clockMs) - firstPageAheadSentMs_ < AheadFreshMs)
                counts = TakeCountedPage(*ahead, &failure);
            else
                counts = FetchCountedPage(config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition(), &failure);
            if (counts)
                rows = std::move(counts->rows);
        } else {
            rows = FetchDataSet(mode, config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition(), &failure);
        }
    }
    if (rows) {
        // A load clears the ticks and the sort order.
        ListView1->setUpdatesEnabled(false);
        sorted_->clearSort();
        model_->setRows(std::move(*rows));
        if (sorted_->rowCount() > 0 && sorted_->columnCount() > 0) {
            selectRow(0);
        } else {
            ListView1->selectionModel()->clearSelection();
            CurrentRow = 0;
        }
        ListView1->setUpdatesEnabled(true);
    } else if (failure) {
        // The rows on screen stay; the operator learns why nothing new came.
        failure->report(QStringLiteral("读取数据失败！"));
    }
    if (counted) {
        PageCount = ShowPageCounts(*StatusBar1, counts, CurrentPage);
    } else {
        PageCount = 0;
        if (rows)
            UpdateCounts();
    }
    if (config_.paged && CurrentPage == 1)
        enableFirstPageButtons();
    updateRowPanels();
    if (rows && config_.printedRows)
        config_.printedRows->clear(); // the counters just read tell which rows were printed
    if (rows) {
        // A row chosen among the former rows is gone with them.
        choice_->rowsReplaced();
        emit rowsLoaded();
    }
}

void ListFrame::UpdateCounts()
{
    if (config_.paged && PagingMode == 1) {
        PageCount = FetchPageInfo(2, config_.view, QStringLiteral("*"),
                                  config_.countOrderBy.isEmpty() ? config_.orderBy : config_.countOrderBy, CurrentPage,
                                  readCondition(), *StatusBar1);
        if (CurrentPage == 1) {
            enableFirstPageButtons();
        } else {
            SpBtNext->setEnabled(CurrentPage < PageCount);
            SpBtLast->setEnabled(CurrentPage < PageCount);
        }
    } else {
        // All rows are on screen: they are the records, on one page.
        const int records = model_->rowCount();
        StatusBar1->setPanelText(panelIndex(Panel::Records), QStringLiteral("总记录：") + QString::number(records));
        StatusBar1->setPanelText(panelIndex(Panel::Pages), QStringLiteral("总页数：") + QString::number(records > 0 ? 1 : 0));
        StatusBar1->setPanelText(panelIndex(Panel::Page), QStringLiteral("当前页：") + QString::number(records > 0 ? 1 : 0));
    }
    countsStale_ = false;
}

void ListFrame::countsChanged()
{
    if (batchDepth_ > 0)
        countsStale_ = true;
    else
        UpdateCounts();
}

void ListFrame::enableFirstPageButtons()
{
    const bool more = PageCount > 1;
    SpBtNext->setEnabled(more);
    SpBtLast->setEnabled(more);
    SpBtAll->setEnabled(more);
    SpBtFirst->setEnabled(false);
    SpBtPrior->setEnabled(false);
}

void ListFrame::updateRowPanels()
{
    StatusBar1->setPanelText(panelIndex(Panel::Row), QStringLiteral("当前行：%1").arg(CurrentRow));
    if (config_.checkable)
        StatusBar1->setPanelText(panelIndex(Panel::Ticked), QStringLiteral("已勾选：%1").arg(TickedCount()));
}

void ListFrame::updateTotalPanels()
{
    const int first = panelIndex(Panel::Totals);
    const QStringList hidden = HiddenFigureFields(config_.figureColumns) + model_->rows().hiddenColumns();
    for (int i = 0; i < config_.totalPanels.size(); ++i) {
        const ListTotalPanel &t = config_.totalPanels[i];
        // A figure the operator may not see has no total: the caption alone.
        if (hidden.contains(t.field, Qt::CaseInsensitive)) {
            StatusBar1->setPanelText(first + i, t.caption);
            continue;
        }
        // Exact sums: the amounts as the server gave them, added in ten-thousandths.
        xh::Money sum;
        for (int r = 0; r < model_->rowCount(); ++r)
            sum += xh::Money::fromStored(model_->value(r, t.field)).value_or(xh::Money());
        StatusBar1->setPanelText(first + i, t.caption + sum.toString());
    }
}

QString ListFrame::ScopeCondition() const
{
    return {};
}

QString ListFrame::readCondition() const
{
    return ListCondition + ScopeCondition();
}

void ListFrame::ApplyListCondition(const QString &condition)
{
    ListCondition = condition;
    CurrentPage = 1;
    PagingMode = config_.paged ? 1 : 0;
    LoadListPage();
}

} // namespace xh::client
