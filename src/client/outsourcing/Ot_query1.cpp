#include "client/outsourcing/Ot_query1.h"

#include "client/foundation/helpers/Rights.h"
#include "client/outsourcing/Ot_edit1.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

namespace {

constexpr int auditAction = 1;
constexpr int unauditAction = 2;
constexpr int deleteAction = 5;

QString otOutRefusal(const QString &what)
{
    return RightToAddText(QStringLiteral("外协查询"), what);
}

BillListAction otOutAction(const char *name, const QString &caption, const char *right, int action)
{
    // Every ticked bill gets its request; the server refuses those in the wrong state.
    return MakeBillListAction(name, caption, BillListAction::Place::Button, QString::fromLatin1(right), otOutRefusal(caption), -1,
                              OtOutAction(action), action == deleteAction);
}

} // namespace

BillListRequest OtOutAction(int action)
{
    return {BillListMethod::SoAction, 0, 1, action, QString()};
}

QList<BillQueryField> OtOutQueryFields()
{
    const QString goods = QStringLiteral(
        " exists (select 1 from ot_outdetail x left join aa_goods y on x.goodsid=y.goodsid where a.outid=x.outid and ");
    return {
        {QStringLiteral("按单据编号查询"), QStringLiteral(" a.billcode like '%%1%'")},
        {QStringLiteral("按开单日期查询"), QStringLiteral(" a.billdate like '%%1%'")},
        {QStringLiteral("按开单人查询"), BillQueryNameOrCode("by_op", "by_opcode")},
        {QStringLiteral("按外协厂商查询"), BillQueryNameOrCode("by_provider", "by_providercode")},
        {QStringLiteral("按发票类别查询"), BillQueryNameOrCode("by_invoice", "by_invoicecode")},
        {QStringLiteral("按发票号码查询"), QStringLiteral(" a.invoiceno like '%%1%'")},
        {QStringLiteral("按结算方式查询"), BillQueryNameOrCode("by_chargetype", "by_chargetypecode")},
        {QStringLiteral("按业务部门查询"), BillQueryNameOrCode("by_department", "by_departmentcode")},
        {QStringLiteral("按业务员查询"), BillQueryNameOrCode("by_salesman", "by_salesmancode")},
        {QStringLiteral("按审核日期查询"), QStringLiteral(" convert(nvarchar,a.empdate,23) like '%%1%'")},
        {QStringLiteral("按审核人查询"), BillQueryNameOrCode("by_emp", "by_empcode")},
        {QStringLiteral("按收货日期查询"), QStringLiteral(" convert(nvarchar,a.rv_rvdate,23) like '%%1%'")},
        {QStringLiteral("按收货人查询"), BillQueryNameOrCode("by_rv_op", "by_rv_opcode")},
        {QStringLiteral("按单据备注查询"), QStringLiteral(" a.remark like '%%1%'")},
        {QStringLiteral("按项目编号查询"), goods + QStringLiteral("y.tablecode like '%%1%')")},
        {QStringLiteral("按项目名称查询"), goods + QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%'))")},
        {QStringLiteral("按关联客户查询"),
         QStringLiteral(" (a.by_refercustomer like '%%1%' or dbo.aa_getnamecode(a.by_refercustomer) like '%%1%')")},
        {QStringLiteral("显示全部"), QString()},
    };
}

BillListDescriptor OtOutQueryDescriptor()
{
    BillListDescriptor d;
    d.caption = QStringLiteral("外协查询");
    d.view = QStringLiteral("v_ot_out a");
    d.orderBy = QStringLiteral("outid desc");
    d.countOrderBy = QStringLiteral("outid asc");
    d.ownFields = QStringLiteral("billstate,outid,billcode,billtype,printqty");
    d.keyField = QStringLiteral("outid");
    d.stateField = QStringLiteral("billstate");
    d.printCounter = QStringLiteral("printqty");
    d.gridName = QStringLiteral("外协查询主项");
    d.openingCondition = QStringLiteral("a.billstate=0");
    d.scopes = StandardBillScopes(QStringLiteral("outid>0"), QStringLiteral(" and outid>0"));
    d.queryFields = OtOutQueryFields();
    d.lines.caption = QStringLiteral("外协明细");
    d.lines.gridName = QStringLiteral("外协查询明细1");
    d.lines.view = QStringLiteral("v_ot_outdetail");
    d.lines.ownFields = QStringLiteral("outid,outdetailid");
    d.lines.keyField = QStringLiteral("outdetailid");
    d.lines.orderBy = QStringLiteral("outdetailid asc");
    d.lines.condition = QStringLiteral("outid=%1");
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=4 and flag2=0 order by defaultstyle asc,curno asc");
    d.printRight = QStringLiteral("1300107");
    d.printRefusal = otOutRefusal(QStringLiteral("打印"));
    // Its own kind in the operation log (stocktaking keeps 4).
    d.logFlag = 11;
    d.actions = {otOutAction("BitBtn1", QStringLiteral("审核"), "1300108", auditAction),
                 otOutAction("BitBtn2", QStringLiteral("反审核"), "1300109", unauditAction),
                 otOutAction("BitBtn3", QStringLiteral("删除"), "1300106", deleteAction)};
    return d;
}

// The window: the settings and its editor (修改单据).
BillListDescriptor otOutQueryWindow()
{
    BillListDescriptor d = OtOutQueryDescriptor();
    d.openEditor = [](QWidget *owner, qint64 outId) { return OpenOutsourcingBill(owner, outId, false) == 1; };
    return d;
}

TForm_OT_Query1::TForm_OT_Query1(QWidget *parent) : BillListWindow(otOutQueryWindow(), parent)
{
    setObjectName(QStringLiteral("TForm_OT_Query1"));
}

void RegisterOutsourcingForms(FormRegistry &r)
{
    r.add<TForm_OT_Reg>(QStringLiteral("N61"));    // 外协开单
    r.add<TForm_OT_Query1>(QStringLiteral("N62")); // 外协查询
}

} // namespace xh::client
