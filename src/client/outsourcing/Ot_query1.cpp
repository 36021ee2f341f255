#include "client/outsourcing/Ot_query1.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillQueries.h"
#include "client/outsourcing/OtKinds.h"
#include "client/outsourcing/Ot_reg.h"

namespace xh::client {

BillListRequest OtOutAction(int action)
{
    return KindSoAction(OutsourcingBillKind(), action);
}

QList<BillQueryField> OtOutQueryFields()
{
    // Every condition led by a blank, its columns under the alias a; the bill date as stored.
    return BillQueryFields(OutsourcingBillKind(), QStringLiteral("a."), QStringLiteral(" "))
        .opened(true)
        .nameOrCode(QStringLiteral("按外协厂商查询"), "by_provider")
        .invoiceAndSettlement()
        .handledBy()
        .audited()
        .day(QStringLiteral("按收货日期查询"), "rv_rvdate")
        .nameOrCode(QStringLiteral("按收货人查询"), "by_rv_op")
        .remark()
        .products(QStringLiteral("按项目编号查询"), QStringLiteral("按项目名称查询"))
        .own(QStringLiteral("按关联客户查询"),
             QStringLiteral(" (a.by_refercustomer like '%%1%' or dbo.aa_getnamecode(a.by_refercustomer) like '%%1%')"))
        .fields();
}

BillListDescriptor OtOutQueryDescriptor()
{
    BillListDescriptor d = KindListDescriptor(OutsourcingBillKind());
    d.caption = QStringLiteral("外协查询");
    d.ownFields = QStringLiteral("billstate,outid,billcode,billtype,printqty");
    d.gridName = QStringLiteral("外协查询主项");
    d.showCondition = QStringLiteral("a.billstate=0");
    d.scopes = StandardBillScopes(QStringLiteral("outid>0"), QStringLiteral(" and outid>0"));
    d.openingScope = 2; // 待审核业务, the bills the window opens on
    d.busyHint = true;
    d.queryFields = OtOutQueryFields();
    d.lines.caption = QStringLiteral("外协明细");
    d.lines.gridName = QStringLiteral("外协查询明细1");
    d.lines.menuName = QStringLiteral("PopupMenu2");
    d.lines.gridConfigEntry = QStringLiteral("MenuItem12");
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=4 and flag2=0 order by defaultstyle asc,curno asc");
    // 审核, 反审核, 删除 for every ticked bill: the server refuses those in the wrong state.
    // Each walks the rows from the last one up.
    d.actions = KindListActions(OutsourcingBillKind());
    for (BillListAction &a : d.actions)
        a.lastToFirst = true;
    return d;
}

TForm_OT_Query1::TForm_OT_Query1(QWidget *parent) : BillListWindow(OtOutQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_OT_Query1"));
}

void RegisterOutsourcingForms(FormRegistry &r)
{
    r.add<TForm_OT_Reg>(QStringLiteral("N61"));    // 外协开单
    r.add<TForm_OT_Query1>(QStringLiteral("N62")); // 外协查询
    // The outsourcing bill: its entry form as the editor from 外协查询, view-only from the
    // reports and reminders.
    RegisterBillKind(r, OutsourcingBillKind(), {OpenMode::Edit, OpenMode::ViewOnly}, BillFormOpener<TForm_OT_Reg>());
}

} // namespace xh::client
