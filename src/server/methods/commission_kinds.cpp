// The commission and reward/penalty lines of CO_EditBill: slot 0 the commission lines
// (billtype 0), slot 1 the reward/penalty lines (billtype 1) of one source. The server
// writes what ties a line to its source (referbilltype, referbillid, billtype) and who
// entered it (opid) itself, and changes or deletes only lines of that source.
#include "commission_kinds.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "masterdata.h"

namespace xh::server {

namespace {

// Source kind 0: a business order; kind 20: the staff commission list.
constexpr int kOrderSource = 0;
constexpr int kCommissionListSource = 20;

QString commissionRefusal(const QString &place, const QString &action)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中添加【%2】权限！").arg(place, action);
}

int commissionLineCount(const QStringList &counts)
{
    int n = 0;
    for (const QString &c : counts)
        n += c.trimmed().toInt();
    return n;
}

DetailSlot commissionSlot(int sourceKind, int billType)
{
    using columns::col;
    using K = ValueKind;
    DetailSlot slot{QStringLiteral("ac_dispatchdetail"), QStringLiteral("dispatchdetailid"), QString()};
    // What the editor writes of a line, each as it makes it: the day alone (the list compares
    // days), an amount of either sign (a penalty is negative) by the books' rule. The source,
    // the kind, the writer and the state are the server's (stamp below), whatever a line says.
    slot.columns = {col("referbilltype", K::Id), col("referbillid", K::Id), col("billtype", K::Id),  col("billdate", K::Day),
                    col("staffid", K::Id),       col("roletypeid", K::Id),  col("amt", K::Number),   col("remark", K::Text),
                    col("opid", K::Id),          col("billstate", K::Flag)};
    slot.scope = [sourceKind, billType](qint64 sourceId) {
        QString cond = QStringLiteral("referbilltype=%1 and billtype=%2").arg(sourceKind).arg(billType);
        if (sourceKind == kOrderSource)
            cond += QStringLiteral(" and referbillid=%1").arg(sourceId);
        else
            cond += QStringLiteral(" and dispatchdetailid=%1").arg(sourceId); // id 0: no line of the list may change
        return cond;
    };
    slot.stamp = [sourceKind, billType](CallContext &ctx, Database &db, qint64 rowId, qint64 sourceId, bool inserted) {
        const qint64 refer = sourceKind == kOrderSource ? sourceId : 0;
        db.exec(QStringLiteral("update ac_dispatchdetail set referbilltype=?1, referbillid=?2, billtype=?3 where dispatchdetailid=?4"),
                {sourceKind, refer, billType, rowId});
        // A line the server made of a formula and someone changed is his: it stays when the order
        // goes back (返回结算) and stands for the staff member's commission when the order comes
        // to 业务审核 again (order_commissions.h).
        if (!inserted)
            db.exec(QStringLiteral("update ac_dispatchdetail set autoflag=0 where dispatchdetailid=?1"), {rowId});
        if (inserted) {
            db.exec(QStringLiteral("update ac_dispatchdetail set opid=?1 where dispatchdetailid=?2"), {ctx.session.operatorId, rowId});
            if (sourceKind == kCommissionListSource)
                db.exec(QStringLiteral("update ac_dispatchdetail set billstate=1 where dispatchdetailid=?1"), {rowId});
        }
        if (db.scalar(QStringLiteral("select count(*) from ac_dispatchdetail a join aa_staff s on a.staffid = s.staffid "
                                     "where a.dispatchdetailid=?1"),
                      {rowId})
                .toInt()
            == 0)
            throw MethodError(400, QStringLiteral("提成明细的员工不存在！"));
    };
    return slot;
}

} // namespace

void registerCommissionKinds(Registries &r)
{
    CoBillKind order;
    order.details = {commissionSlot(kOrderSource, 0), commissionSlot(kOrderSource, 1)};
    order.sourceTable = QStringLiteral("ss_service");
    order.sourceKey = QStringLiteral("serviceid");
    order.missingSource = QStringLiteral("业务单不存在或已被删除！");
    order.check = [](CallContext &ctx, Database &db, qint64 sourceId, const ChangeArrays &) {
        if (!holdsRight(ctx, db, rights::right("业务审核", "修改提成奖惩").text()))
            throw MethodError(403, commissionRefusal(QStringLiteral("业务审核"), QStringLiteral("修改提成奖惩")));
        if (db.scalar(QStringLiteral("select count(*) from ss_service where serviceid=?1"), {sourceId}).toInt() == 0)
            throw MethodError(404, QStringLiteral("业务单不存在或已被删除！"));
    };
    r.bills.addCoBill(kOrderSource, order);

    CoBillKind list;
    list.details = {commissionSlot(kCommissionListSource, 0), commissionSlot(kCommissionListSource, 1)};
    list.check = [](CallContext &ctx, Database &db, qint64, const ChangeArrays &changes) {
        if (commissionLineCount(changes.insertCounts) > 0 && !holdsRight(ctx, db, rights::right("员工提成奖惩", "新增").text()))
            throw MethodError(403, commissionRefusal(QStringLiteral("员工提成奖惩"), QStringLiteral("新增")));
        if (commissionLineCount(changes.updateCounts) + commissionLineCount(changes.deleteCounts) > 0 && !holdsRight(ctx, db, rights::right("员工提成奖惩", "修改").text()))
            throw MethodError(403, commissionRefusal(QStringLiteral("员工提成奖惩"), QStringLiteral("修改")));
    };
    r.bills.addCoBill(kCommissionListSource, list);
}

} // namespace xh::server
