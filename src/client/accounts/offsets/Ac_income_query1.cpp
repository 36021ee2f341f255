/*
 * Configures the paged bill list for offset bills and adds the way from a line to its source
 * document. AcIncomeQueryDescriptor is handed to the base constructor, and this window then takes
 * up the line views and menus found there. The order in the descriptor matters: lines is tab 0
 * with ListView2, the first of moreLines is tab 1 with ListView3, and SourceBillClick relies on
 * that numbering.
 */
#include "client/accounts/offsets/Ac_income_query1.h"

#include "client/accounts/offsets/OffsetKinds.h"
#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/frames/bill/MoneyQueries.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace xh::client {

namespace {

// The lines of one side of the selected bill: the layout's columns after the line's own fields
// (the bill, the line, and the document of the open item it settles).
BillListLines offsetLines(const char *caption, const char *gridName, int typeFlag, const char *menuName)
{
    BillListLines l;
    l.caption = QString::fromUtf8(caption);
    l.gridName = QString::fromUtf8(gridName);
    l.view = QStringLiteral("v_ac_incomedetail");
    // SourceBillClick reads by_referchargetype and by_referbillid from the rows by name, so they
    // must stay in this list although they are not layout columns.
    l.ownFields = QStringLiteral("incomeid,incomedetailid,by_referchargetype,by_referbillid");
    l.keyField = QStringLiteral("incomedetailid");
    l.orderBy = QStringLiteral("incomedetailid asc");
    // Only the typeflag is filled in here; the second %1 is appended afterwards and remains as the
    // place for the bill's id. For typeFlag 1 the result is "typeflag=1 and incomeid=%1". In a
    // single string, arg() would replace both markers with the flag.
    l.condition = QStringLiteral("typeflag=%1 and incomeid=").arg(typeFlag) + QStringLiteral("%1");
    l.menuName = QString::fromLatin1(menuName);
    return l;
}

} // namespace

QList<BillQueryField> AcIncomeQueryFields()
{
    return PartnerAmountQueryFields(QStringLiteral("按对冲金额查询"));
}

BillListDescriptor AcIncomeQueryDescriptor()
{
    const BillKind &kind = OffsetBillKind();
    BillListDescriptor d = TodaysMoneyBillsQuery(kind, QStringLiteral("应收应付对冲查询"), QStringLiteral("billstate,incomeid,printqty,billcode"));
    d.queryFields = AcIncomeQueryFields();
    d.lines = offsetLines("应收明细", "应收应付对冲查询明细1", 0, "PopupMenu2");
    d.moreLines = {offsetLines("应付明细", "应收应付对冲查询明细2", 1, "PopupMenu3")};
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=3 and flag2=7 order by defaultstyle asc,flag2 asc");
    d.actions = KindListActions(kind);
    d.busyHint = true;
    return d;
}

TForm_AC_Income_Query1::TForm_AC_Income_Query1(QWidget *parent) : BillListWindow(AcIncomeQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Income_Query1"));
    ListView3 = MoreLineViews.value(0);
    QTableView *views[2] = {ListView2, ListView3};
    QMenu *menus[2] = {LineMenu, MoreLineMenus.value(0)};
    // Pointers to the members, so that the loop below sets N7 and N10 themselves.
    QAction **entries[2] = {&N7, &N10};
    for (const int tab : {0, 1}) {
        *entries[tab] = menus[tab]->addAction(QStringLiteral("业务明细"));
        (*entries[tab])->setObjectName(tab == 0 ? QStringLiteral("N7") : QStringLiteral("N10"));
        // The tab is captured by value because the signal arrives long after the loop variable is
        // gone.
        connect(*entries[tab], &QAction::triggered, this, [this, tab] { SourceBillClick(tab); });
        connect(views[tab], &QTableView::doubleClicked, this, [this, tab] { SourceBillClick(tab); });
    }
    ListView2->setToolTip(QStringLiteral("单击右键操作"));
    // Qt emits customContextMenuRequested only under this policy. The position it gives is
    // relative to the viewport, not to the view with its header, hence the mapping through
    // viewport().
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { LineMenu->popup(ListView2->viewport()->mapToGlobal(pos)); });
}

// Serves the menu entry and the double click alike, and works from the selection, not from the
// clicked position. A tab without lines or without a selected line does nothing; of several
// selected lines the first one given counts.
void TForm_AC_Income_Query1::SourceBillClick(int tab)
{
    QTableView *view = tab == 0 ? ListView2 : ListView3;
    const ListRowsModel *lines = tab == 0 ? lineRows() : moreLineRows(0);
    if (!view || !lines || lines->rowCount() == 0)
        return;
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int line = selected.first().row();
    OpenSourceBill(lines->value(line, QStringLiteral("by_referchargetype")).toInt(),
                   lines->value(line, QStringLiteral("by_referbillid")).toLongLong(), this);
}

} // namespace xh::client
