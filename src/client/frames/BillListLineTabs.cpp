// The further tabs of lines of the paged bill list (BillListDescriptor::moreLines): each a list
// of the selected bill's lines of its own, read only while its tab shows.
#include "client/frames/BillListWindow.h"

#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/lists/GridTableView.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListSort.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace xh::client {

ListRowsModel *BillListWindow::moreLineRows(int tab) const
{
    return moreLines_.value(tab, nullptr);
}

int BillListWindow::shownLinesTab() const
{
    return LinePages ? LinePages->currentIndex() : 0;
}

void BillListWindow::buildMoreLines()
{
    if (d_.moreLines.isEmpty())
        return;
    for (const BillListLines &more : std::as_const(d_.moreLines)) {
        const int n = int(MoreLineViews.size());
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(n + 2));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new GridTableView(page);
        view->setObjectName(QStringLiteral("ListView%1").arg(n + 3));
        auto *rows = new ListRowsModel(view);
        view->setModel(rows);
        ApplyListLook(view);
        // As the first tab's list: every second row on the tooltip colour, no ticks, no sorting.
        view->setAlternatingRowColors(true);
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        view->setToolTip(QStringLiteral("单击右键操作"));
        if (Form_XT_ShareControl)
            Form_XT_ShareControl->useImageList(view, Form_XT_ShareControl->ImgBasicGrid_20);
        layout->addWidget(view);
        LinePages->addTab(page, more.caption);
        auto *menu = new QMenu(view);
        menu->setObjectName(more.menuName);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QTableView::customContextMenuRequested, this, [view, menu](const QPoint &pos) {
            if (!menu->isEmpty())
                menu->popup(view->viewport()->mapToGlobal(pos));
        });
        const ListColumns cols = xh::client::LoadListColumns(more.gridName, more.ownFields);
        rows->setColumns(cols.columns);
        ApplyListColumns(view, cols.columns);
        MoreLineViews << view;
        MoreLineMenus << menu;
        moreLines_ << rows;
        moreLineFields_ << cols.fieldList;
    }
    // The shown tab's lines are read when it comes to show.
    connect(LinePages, &QTabWidget::currentChanged, this, [this] { LoadBillLines(); });
    // A page of bills read leaves no list showing another page's lines (the selection then
    // reads the shown tab's); rows read again in place, or taken out, keep them.
    connect(rowsModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (batchRunning_)
            return;
        lines_->clearRows();
        clearMoreLines();
    });
    connect(rowsModel(), &QAbstractItemModel::modelReset, this, [this] {
        if (rowsModel()->rowCount() == 0)
            clearMoreLines();
    });
}

void BillListWindow::clearMoreLines()
{
    for (ListRowsModel *rows : std::as_const(moreLines_))
        rows->clearRows();
}

bool BillListWindow::loadShownMoreLines()
{
    const int tab = shownLinesTab() - 1;
    if (tab < 0 || tab >= moreLines_.size())
        return false;
    ListRowsModel *rows = moreLines_[tab];
    QTableView *view = MoreLineViews[tab];
    const BillListLines &more = d_.moreLines[tab];
    if (rowsModel()->rowCount() == 0 || CurrentBillId == 0) {
        rows->clearRows();
        return true;
    }
    const std::optional<xh::DataSet> read = FetchDataSet(0, more.view, moreLineFields_[tab], more.orderBy, 1,
                                                         more.condition.arg(SqlNumber(CurrentBillId)));
    if (!read)
        return true; // the lines on screen stay
    view->setUpdatesEnabled(false);
    rows->setRows(*read);
    if (rows->rowCount() > 0 && rows->columnCount() > 0)
        view->selectionModel()->setCurrentIndex(rows->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setUpdatesEnabled(true);
    return true;
}

} // namespace xh::client
