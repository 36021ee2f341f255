#include "client/purchasing/PpPurchaseQueryCalls.h"

#include "client/frames/bill/BillQueries.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/purchasing/PpKinds.h"

namespace xh::client {

BillListRequest PpPurchaseListAudit()
{
    return KindListAudit(PurchaseBillKind());
}

BillListRequest PpPurchaseNoPassDel(int op)
{
    return KindNoPassDel(PurchaseBillKind(), op);
}

QList<BillQueryField> PpPurchaseQueryFields()
{
    // Every condition led by a blank, its columns under the alias a.
    return BillQueryFields(PurchaseBillKind(), QStringLiteral("a."), QStringLiteral(" "))
        .opened()
        .nameOrCode(QStringLiteral("按厂商名称查询"), "by_provider")
        .invoiceAndSettlement()
        .handledBy()
        .audited()
        .remark()
        .lineStores()
        .products(QStringLiteral("按产品编号查询"), QStringLiteral("按产品名称查询"), QStringLiteral("按产品规格查询"))
        .fields();
}

QString PpPurchaseQueryRefusal(const QString &what)
{
    return PurchaseBillKind().list.refusal(what);
}

QColor PpPurchaseKindColour(int billType)
{
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

BillListDescriptor PpPurchaseQueryDescriptor()
{
    BillListDescriptor d = KindListDescriptor(PurchaseBillKind());
    d.caption = QStringLiteral("采购查询");
    d.ownFields = QStringLiteral("billstate,purchaseid,printqty,billcode,billtype");
    d.gridName = QStringLiteral("采购查询主项");
    d.busyHint = true;
    d.showCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(QStringLiteral("purchaseid>0"), QStringLiteral(" and a.purchaseid>0"), QStringLiteral("billdate"),
                                  QStringLiteral("a"));
    d.queryFields = PpPurchaseQueryFields();
    d.lines.caption = QStringLiteral("采购明细");
    d.lines.gridName = QStringLiteral("采购查询明细");
    // The 采购入库单 styles (flag2 1) and the 采购退货单 styles (flag2 2) in one menu: the style
    // chosen prints every batch bill, a receipt or a return alike (the server gives either
    // style the bill asked for).
    d.printStyles = QStringLiteral(
        "select RecID,stylename,flag2 from PrintConfig where flag1=0 and (flag2=1 or flag2=2) order by defaultstyle asc,flag2 asc");
    d.actions = KindListActions(PurchaseBillKind());
    // The second column, whatever field the layout puts there, shows the kind of bill.
    d.cellBackground = [](const ListRowsModel &rows, int row, int column) {
        return column == 1 ? PpPurchaseKindColour(rows.value(row, QStringLiteral("billtype")).toInt()) : QColor();
    };
    return d;
}

} // namespace xh::client
