#include "client/purchasing/PpPurchaseQueryCalls.h"

#include "client/frames/lists/ListRowsModel.h"

namespace xh::client {

BillListRequest PpPurchaseListAudit()
{
    return {BillListMethod::ListAudit, 0, 1, 0, QStringLiteral("purchaseid")};
}

BillListRequest PpPurchaseNoPassDel(int op)
{
    return {BillListMethod::NoPassDel, 0, 1, op, QString()};
}

QList<BillQueryField> PpPurchaseQueryFields()
{
    const auto lines = [](const char *joined, const char *on, const QString &term) {
        return QStringLiteral(" exists (select 1 from pp_purchasedetail x left join %1 y on x.%2=y.%2 where a.purchaseid=x.purchaseid and ")
                   .arg(QLatin1String(joined), QLatin1String(on)) + term + QLatin1Char(')');
    };
    const QString nameOrInitials = QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%')");
    return {
        {QStringLiteral("按单据编号查询"), QStringLiteral(" a.billcode like '%%1%'")},
        {QStringLiteral("按开单日期查询"), QStringLiteral(" convert(nvarchar,a.billdate,23) like '%%1%'")},
        {QStringLiteral("按开单人查询"), BillQueryNameOrCode("by_op", "by_opcode")},
        {QStringLiteral("按厂商名称查询"), BillQueryNameOrCode("by_provider", "by_providercode")},
        {QStringLiteral("按发票类别查询"), BillQueryNameOrCode("by_invoice", "by_invoicecode")},
        {QStringLiteral("按发票号码查询"), QStringLiteral(" a.invoiceno like '%%1%'")},
        {QStringLiteral("按结算方式查询"), BillQueryNameOrCode("by_chargetype", "by_chargetypecode")},
        {QStringLiteral("按业务部门查询"), BillQueryNameOrCode("by_department", "by_departmentcode")},
        {QStringLiteral("按业务员查询"), BillQueryNameOrCode("by_salesman", "by_salesmancode")},
        {QStringLiteral("按审核日期查询"), QStringLiteral(" convert(nvarchar,a.empdate,23) like '%%1%'")},
        {QStringLiteral("按审核人查询"), BillQueryNameOrCode("by_emp", "by_empcode")},
        {QStringLiteral("按单据备注查询"), QStringLiteral(" a.remark like '%%1%'")},
        {QStringLiteral("按仓库查询"), lines("aa_store", "storeid", nameOrInitials)},
        {QStringLiteral("按产品编号查询"), lines("aa_goods", "goodsid", QStringLiteral("y.tablecode like '%%1%'"))},
        {QStringLiteral("按产品名称查询"), lines("aa_goods", "goodsid", nameOrInitials)},
        {QStringLiteral("按产品规格查询"), lines("aa_goods", "goodsid", QStringLiteral("y.goodsmodal like '%%1%'"))},
        {QStringLiteral("显示全部"), QString()},
    };
}

QString PpPurchaseQueryRefusal(const QString &what)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购查询中添加【%1】权限！").arg(what);
}

QColor PpPurchaseKindColour(int billType)
{
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

BillListDescriptor PpPurchaseQueryDescriptor()
{
    using Place = BillListAction::Place;
    BillListDescriptor d;
    d.caption = QStringLiteral("采购查询");
    d.view = QStringLiteral("v_pp_purchase a");
    d.orderBy = QStringLiteral("purchaseid desc");
    d.countOrderBy = QStringLiteral("purchaseid asc");
    d.ownFields = QStringLiteral("billstate,purchaseid,printqty,billcode,billtype");
    d.keyField = QStringLiteral("purchaseid");
    d.stateField = QStringLiteral("billstate");
    d.printCounter = QStringLiteral("printqty");
    d.gridName = QStringLiteral("采购查询主项");
    d.loadingHint = true;
    d.openingCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(QStringLiteral("purchaseid>0"), QStringLiteral(" and a.purchaseid>0"), QStringLiteral("billdate"),
                                  QStringLiteral("a"));
    d.queryFields = PpPurchaseQueryFields();
    d.lines.caption = QStringLiteral("采购明细");
    d.lines.gridName = QStringLiteral("采购查询明细");
    d.lines.view = QStringLiteral("v_pp_purchasedetail");
    d.lines.ownFields = QStringLiteral("purchaseid,purchasedetailid");
    d.lines.keyField = QStringLiteral("purchasedetailid");
    d.lines.orderBy = QStringLiteral("purchasedetailid asc");
    d.lines.condition = QStringLiteral("purchaseid=%1");
    // The styles of the selected bill's kind: receipts (billtype 0) print with the 采购入库单
    // styles (flag2 1), returns (billtype 1) with the 采购退货单 styles (flag2 2); the menu query
    // is the one of both kinds narrowed to the selected kind.
    d.printStyles = QStringLiteral(
        "select RecID,stylename,flag2 from PrintConfig where flag1=0 and flag2=%1 order by defaultstyle asc,flag2 asc");
    d.printKindField = QStringLiteral("billtype");
    d.printKinds = {{0, 1}, {1, 2}};
    d.printRight = QStringLiteral("1400407");
    d.printRefusal = PpPurchaseQueryRefusal(QStringLiteral("打印"));
    d.logFlag = 2;
    const auto action = [](const char *name, const QString &caption, const char *right, int state, const BillListRequest &request,
                           bool removes = false) {
        return MakeBillListAction(name, caption, Place::Button, QString::fromLatin1(right), PpPurchaseQueryRefusal(caption), state, request,
                                  removes);
    };
    d.actions = {
        action("BitBtn1", QStringLiteral("审核"), "1400408", 0, PpPurchaseListAudit()),
        action("BitBtn2", QStringLiteral("反审核"), "1400409", 1, PpPurchaseNoPassDel(0)),
        action("BitBtn3", QStringLiteral("删除"), "1400406", 0, PpPurchaseNoPassDel(1), true),
    };
    // The second column, whatever field the layout puts there, shows the kind of bill.
    d.cellBackground = [](const ListRowsModel &rows, int row, int column) {
        return column == 1 ? PpPurchaseKindColour(rows.value(row, QStringLiteral("billtype")).toInt()) : QColor();
    };
    return d;
}

} // namespace xh::client
