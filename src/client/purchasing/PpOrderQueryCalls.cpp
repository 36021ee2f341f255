/*
 * Describes the purchase order list as data: the settings come from the order's catalogue row and
 * are then overridden with this window's captions, fields, conditions and actions. The actions
 * carry requests made by the two request builders, and the query box takes its entries from
 * PpOrderQueryFields.
 */
#include "client/purchasing/PpOrderQueryCalls.h"

#include "client/frames/bill/BillQueries.h"
#include "client/purchasing/PpKinds.h"

namespace xh::client {

BillListRequest PpOrderListAudit()
{
    return KindListAudit(PurchaseOrderKind());
}

BillListRequest PpOrderNoPassDel(int op, PpOrderStateKind kind)
{
    // The enum's number goes into the request as it is, so renumbering PpOrderStateKind changes
    // what the server is asked to do; StopLine sends 6.
    return KindNoPassDel(PurchaseOrderKind(), op, int(kind));
}

QList<BillQueryField> PpOrderQueryFields()
{
    // The columns without an alias, and a blank after 审核日期 and 单据备注, as the window has them.
    return BillQueryFields(PurchaseOrderKind(), QString())
        .opened()
        .nameOrCode(QStringLiteral("按厂商名称查询"), "by_provider")
        .text(QStringLiteral("按预计到货查询"), "revdate")
        .handledBy()
        .auditDate()
        .blankAfter()
        .auditor()
        .remark()
        .blankAfter()
        .products(QStringLiteral("按产品编号查询"), QStringLiteral("按产品名称查询"), QStringLiteral("按规格型号查询"))
        .fields();
}

QString PpOrderQueryRefusal(const QString &what)
{
    return PurchaseOrderKind().list.refusal(what);
}

BillListDescriptor PpOrderQueryDescriptor()
{
    using Place = BillListAction::Place;
    const BillKind &kind = PurchaseOrderKind();
    // The kind's common settings must come first, since the assignments below replace some of
    // them.
    BillListDescriptor d = KindListDescriptor(kind);
    d.caption = QStringLiteral("采购订单查询");
    d.ownFields = QStringLiteral("billstate,orderid,printqty,billcode");
    d.gridName = QStringLiteral("采购订单查询主项");
    // Opens on today's orders. Style 23 turns both sides into yyyy-mm-dd, so the time of day does
    // not count and the server's clock decides the day.
    d.showCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(QStringLiteral("orderid>0"), QStringLiteral(" and orderid>0"));
    d.queryFields = PpOrderQueryFields();
    d.lines.caption = QStringLiteral("订单明细");
    d.lines.gridName = QStringLiteral("采购订单查询明细");
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=0 and flag2=0 order by defaultstyle asc,curno asc");
    // 终止整单 and 反终止整单 of the order, 中止明细 and 反中止明细 of its selected line: kinds of
    // AA_NoPassDelBill of their own under the rights of 审核 and 反审核.
    const auto state = [&kind](const char *name, const QString &caption, Place place, const char *right, int required,
                               PpOrderStateKind stateKind) {
        return MakeBillListAction(name, caption, place, kind.list.right(right), kind.list.refusal(QString::fromUtf8(right)), required,
                                  PpOrderNoPassDel(0, stateKind));
    };
    // The kind's standard actions are assigned first and the order's own four appended; assigning
    // later would drop them.
    d.actions = KindListActions(kind);
    d.actions << state("N7", QStringLiteral("终止整单"), Place::BillMenu, "审核", 1, PpOrderStateKind::Terminate)
              << state("N11", QStringLiteral("反终止整单"), Place::BillMenu, "反审核", 1, PpOrderStateKind::Resume)
              << state("N12", QStringLiteral("中止明细"), Place::LineMenu, "审核", -1, PpOrderStateKind::StopLine)
              << state("N13", QStringLiteral("反中止明细"), Place::LineMenu, "反审核", -1, PpOrderStateKind::ResumeLine);
    return d;
}

} // namespace xh::client
