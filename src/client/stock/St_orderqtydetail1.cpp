/*
 * Lists the documents behind one product's quantity in transit and opens the selected one
 * read-only. OrderqtyDetailConfig is handed to the ListFrame constructor, while GoodsId is read
 * only when ShowCondition builds the filter, so it can be set between construction and loading.
 * The button and the double click share one path.
 */
#include "client/stock/St_orderqtydetail1.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/bill/BillKinds.h"

#include <QToolButton>

namespace xh::client {

ListFrameConfig OrderqtyDetailConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("在途量明细");
    c.gridName = QStringLiteral("在途量明细");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.paged = false;
    c.checkable = false;
    c.view = QStringLiteral("v_st_orderqtydetail a");
    // SpeedButton1Click looks these two up by name to find the document, so a field renamed here
    // must be renamed there too.
    c.ownFields = QStringLiteral("by_referbilltype,by_referbillid");
    c.keyField = QStringLiteral("by_referbillid");
    c.orderBy = QStringLiteral("by_referbilltype asc");
    // The first click sorts text Z to A and numbers from the smallest up.
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.rememberQueryField = false;
    c.totalsRow = true;
    return c;
}

TForm_ST_OrderqtyDetail1::TForm_ST_OrderqtyDetail1(QWidget *parent) : ListFrame(OrderqtyDetailConfig(), parent)
{
    setObjectName(QStringLiteral("Form_ST_OrderqtyDetail1"));
    setWindowTitle(config().caption);
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_ST_OrderqtyDetail1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
}

QString TForm_ST_OrderqtyDetail1::ShowCondition() const
{
    return Equals(QStringLiteral("a.goodsid"), GoodsId);
}

void TForm_ST_OrderqtyDetail1::SpeedButton1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // A kind that is no number converts to 0 and so counts as a receipt line.
    const int kind = fieldValue(row, QStringLiteral("by_referbilltype")).toInt();
    const qint64 id = fieldValue(row, QStringLiteral("by_referbillid")).toLongLong();
    // A missing or unreadable id converts to 0, and no document is opened for it.
    if (id <= 0)
        return;
    // A purchase order (1), else a receipt line not yet in stock.
    OpenBill(kind == 1 ? BillTables::PurchaseOrder : BillTables::Purchase, this, id, OpenMode::ViewOnly);
}

void TForm_ST_OrderqtyDetail1::ListView1DblClick()
{
    SpeedButton1Click();
}

} // namespace xh::client
