/*
 * Builds what is exchanged with the server for commission and reward or penalty lines: the filter
 * and request to load them, the values of a new line, and the request to save changes. The kind of
 * source runs through all of it and decides whether the source id means the line itself or a bill
 * the line refers to. Nothing is sent from here.
 */
#include "client/masterdata/staff/DispatchDetailCalls.h"

#include "client/foundation/helpers/RowFetching.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

QString DispatchLineCondition(int sourceKind, qint64 sourceId, int lineKind)
{
    // From the list the id is the line's own key: id 77 with line kind 2 gives "billtype=2 and
    // dispatchdetailid=77". Otherwise it needs the source kind beside it, as the id alone does not
    // tell which kind of bill is meant.
    if (sourceKind == CommissionFromList)
        return QStringLiteral("billtype=%1 and dispatchdetailid=%2").arg(lineKind).arg(sourceId);
    return QStringLiteral("billtype=%1 and referbilltype=%2 and referbillid=%3").arg(lineKind).arg(sourceKind).arg(sourceId);
}

QJsonArray DispatchLoadRequest(int sourceKind, qint64 sourceId, int lineKind)
{
    return TableQuery(0, QStringLiteral("v_ac_dispatchdetail"), QStringLiteral("*"), QStringLiteral("by_staffno asc"), 1,
                      DispatchLineCondition(sourceKind, sourceId, lineKind));
}

void FillNewDispatchLine(xh::data::ClientDataSet &line, int sourceKind, int lineKind, const PickedStaff &staff, const QDate &today)
{
    // The id of the source is not written into the line; DispatchSave passes it in the header.
    line.setValue(QStringLiteral("referbilltype"), sourceKind);
    line.setValue(QStringLiteral("billtype"), lineKind);
    line.setValue(QStringLiteral("billdate"), today.toString(QStringLiteral("yyyy-MM-dd")));
    line.setValue(QStringLiteral("staffid"), staff.staffid);
    line.setValue(QStringLiteral("by_staff"), staff.name);
    line.setValue(QStringLiteral("by_staffno"), staff.tablecode);
    line.setValue(QStringLiteral("roletypeid"), NewDispatchLineRoleId);
    line.setValue(QStringLiteral("by_roletype"), NewDispatchLineRole);
    line.setValue(QStringLiteral("amt"), 0.0);
    if (sourceKind == CommissionFromList)
        line.setValue(QStringLiteral("billstate"), 1);
}

std::optional<DispatchSaveRequest> DispatchSave(int sourceKind, qint64 sourceId, int operatorId,
                                                const xh::data::ClientDataSet &commissionLines,
                                                const xh::data::ClientDataSet &rewardPenaltyLines)
{
    const QString key = QStringLiteral("dispatchdetailid");
    DetailChanges changes;
    for (const xh::data::ClientDataSet *ds : {&commissionLines, &rewardPenaltyLines}) {
        if (ds->isActive())
            CollectDetailChanges(*ds, key, changes);
        else
            changes.addUnusedSlot();
    }
    int total = 0;
    for (const QList<int> *counts : {&changes.InsertCounts, &changes.UpdateCounts, &changes.DeleteCounts})
        for (int n : *counts)
            total += n;
    // No value tells the caller that there is nothing to save. Insert counts of 2 and 0 with
    // delete counts of 0 and 1 make 3, and a request is built.
    if (total == 0)
        return std::nullopt;
    DispatchSaveRequest r;
    r.header = xh::transport::textArray({QString::number(sourceKind), QString::number(sourceId), QString::number(operatorId)});
    r.insertCounts = changes.insertCountArray();
    r.inserts = changes.insertSqlArray();
    r.updateCounts = changes.updateCountArray();
    r.updates = changes.updateSqlArray();
    r.deleteCounts = changes.deleteCountArray();
    r.deletes = changes.deleteSqlArray();
    return r;
}

} // namespace xh::client
