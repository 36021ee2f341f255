#include "client/purchasing/PpOrderQueryCalls.h"

namespace xh::client {

BillListRequest PpOrderListAudit()
{
    return {BillListMethod::ListAudit, 0, 0, 0, QStringLiteral("orderid")};
}

BillListRequest PpOrderNoPassDel(int op, PpOrderStateKind kind)
{
    return {BillListMethod::NoPassDel, 0, int(kind), op, QString()};
}

QList<BillQueryField> PpOrderQueryFields()
{
    const QString goods = QStringLiteral(
        "exists (select 1 from pp_orderdetail x left join aa_goods y on x.goodsid=y.goodsid where a.orderid=x.orderid and ");
    return {
        {QStringLiteral("按单据编号查询"), QStringLiteral("billcode like '%%1%'")},
        {QStringLiteral("按开单日期查询"), QStringLiteral("convert(nvarchar,billdate,23) like '%%1%'")},
        {QStringLiteral("按开单人查询"), QStringLiteral("(by_op like '%%1%' or by_opcode like '%%1%')")},
        {QStringLiteral("按厂商名称查询"), QStringLiteral("(by_provider like '%%1%' or by_providercode like '%%1%')")},
        {QStringLiteral("按预计到货查询"), QStringLiteral("revdate like '%%1%'")},
        {QStringLiteral("按业务部门查询"), QStringLiteral("(by_department like '%%1%' or by_departmentcode like '%%1%')")},
        {QStringLiteral("按业务员查询"), QStringLiteral("(by_salesman like '%%1%' or by_salesmancode like '%%1%')")},
        {QStringLiteral("按审核日期查询"), QStringLiteral("convert(nvarchar,empdate,23) like '%%1%' ")},
        {QStringLiteral("按审核人查询"), QStringLiteral("(by_emp like '%%1%' or by_empcode like '%%1%')")},
        {QStringLiteral("按单据备注查询"), QStringLiteral("remark like '%%1%' ")},
        {QStringLiteral("按产品编号查询"), goods + QStringLiteral("y.tablecode like '%%1%')")},
        {QStringLiteral("按产品名称查询"), goods + QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%'))")},
        {QStringLiteral("按规格型号查询"), goods + QStringLiteral("y.goodsmodal like '%%1%')")},
        {QStringLiteral("显示全部"), QString()},
    };
}

QString PpOrderQueryRefusal(const QString &what)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购订单查询中添加【%1】权限！")
        .arg(what);
}

BillListDescriptor PpOrderQueryDescriptor()
{
    using Place = BillListAction::Place;
    BillListDescriptor d;
    d.caption = QStringLiteral("采购订单查询");
    d.view = QStringLiteral("v_pp_order a");
    d.orderBy = QStringLiteral("orderid desc");
    d.countOrderBy = QStringLiteral("orderid asc");
    d.ownFields = QStringLiteral("billstate,orderid,printqty,billcode");
    d.keyField = QStringLiteral("orderid");
    d.stateField = QStringLiteral("billstate");
    d.printCounter = QStringLiteral("printqty");
    d.gridName = QStringLiteral("采购订单查询主项");
    d.openingCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(QStringLiteral("orderid>0"), QStringLiteral(" and orderid>0"));
    d.queryFields = PpOrderQueryFields();
    d.lines.caption = QStringLiteral("订单明细");
    d.lines.gridName = QStringLiteral("采购订单查询明细");
    d.lines.view = QStringLiteral("v_pp_orderdetail");
    d.lines.ownFields = QStringLiteral("orderid,orderdetailid");
    d.lines.keyField = QStringLiteral("orderdetailid");
    d.lines.orderBy = QStringLiteral("orderdetailid asc");
    d.lines.condition = QStringLiteral("orderid=%1");
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=0 and flag2=0 order by defaultstyle asc,curno asc");
    d.printRight = QStringLiteral("1400207");
    d.printRefusal = PpOrderQueryRefusal(QStringLiteral("打印"));
    d.logFlag = 1;
    const auto action = [](const char *name, const QString &caption, Place place, const char *right, const QString &what, int state,
                           const BillListRequest &request, bool removes = false) {
        return MakeBillListAction(name, caption, place, QString::fromLatin1(right), PpOrderQueryRefusal(what), state, request, removes);
    };
    d.actions = {
        action("BitBtn1", QStringLiteral("审核"), Place::Button, "1400208", QStringLiteral("审核"), 0, PpOrderListAudit()),
        action("BitBtn2", QStringLiteral("反审核"), Place::Button, "1400209", QStringLiteral("反审核"), 1,
               PpOrderNoPassDel(0, PpOrderStateKind::Order)),
        action("BitBtn3", QStringLiteral("删除"), Place::Button, "1400206", QStringLiteral("删除"), 0,
               PpOrderNoPassDel(1, PpOrderStateKind::Order), true),
        action("N7", QStringLiteral("终止整单"), Place::BillMenu, "1400208", QStringLiteral("审核"), 1,
               PpOrderNoPassDel(0, PpOrderStateKind::Terminate)),
        action("N11", QStringLiteral("反终止整单"), Place::BillMenu, "1400209", QStringLiteral("反审核"), 1,
               PpOrderNoPassDel(0, PpOrderStateKind::Resume)),
        action("N12", QStringLiteral("中止明细"), Place::LineMenu, "1400208", QStringLiteral("审核"), -1,
               PpOrderNoPassDel(0, PpOrderStateKind::StopLine)),
        action("N13", QStringLiteral("反中止明细"), Place::LineMenu, "1400209", QStringLiteral("反审核"), -1,
               PpOrderNoPassDel(0, PpOrderStateKind::ResumeLine)),
    };
    return d;
}

} // namespace xh::client
