/*
 * Builds the requests that read and save the materials and staff rows of an order, and sends a
 * finished save. Saving is split in two: OrderDetailSaveRequest turns a dataset's changes into
 * counts and SQL arrays under a header, and SendOrderDetailSave passes them on. Between the two,
 * ForOrder can redirect the same request to another order.
 */
#include "client/orders/stagewindows/ProductionCalls.h"

#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/orders/stages/OrderActions.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

QJsonArray MaterialsLoadRequest(qint64 serviceId, int useType)
{
    // Order 12 with use type 1 gives "serviceid=12 and usetype=1".
    return TableQuery(0, QStringLiteral("v_ss_goodsdetail"), QStringLiteral("*"), QStringLiteral("goodsdetailid asc"), 1,
                      QStringLiteral("serviceid=%1 and usetype=%2").arg(serviceId).arg(useType));
}

QJsonArray StaffLoadRequest(qint64 serviceId, int staffKind)
{
    return TableQuery(0, QStringLiteral("v_ss_staffdetail"), QStringLiteral("*"), QStringLiteral("staffdetailid asc"), 1,
                      QStringLiteral("serviceid=%1 and typeflag=%2").arg(serviceId).arg(staffKind));
}

std::optional<OrderDetailSave> OrderDetailSaveRequest(int action, int slot, qint64 serviceId, int operatorId,
                                                      const xh::data::ClientDataSet &rows, const QString &keyField, bool always)
{
    DetailChanges changes;
    // The changes must sit at the position of their slot, so the earlier ones are filled as
    // unused. Slot 2 adds two unused slots before the real one, and the header then says 3, since
    // it counts from one.
    for (int i = 0; i < slot; ++i)
        changes.addUnusedSlot();
    CollectDetailChanges(rows, keyField, changes);
    // With always set, a request is built even when there are no changes.
    if (!always && changes.InsertRowCount + changes.UpdateRowCount + changes.DeleteRowCount == 0)
        return std::nullopt;
    OrderDetailSave r;
    // The order of these entries is fixed: ForOrder relies on the order's id being at index 5.
    r.header = xh::transport::textArray({QString::number(SoKind::Order), QStringLiteral("0"), QString(), QString(), QString::number(action),
                                         QString::number(serviceId), QString::number(slot + 1), QString::number(operatorId)});
    r.insertCounts = changes.insertCountArray();
    r.inserts = changes.insertSqlArray();
    r.updateCounts = changes.updateCountArray();
    r.updates = changes.updateSqlArray();
    r.deleteCounts = changes.deleteCountArray();
    r.deletes = changes.deleteSqlArray();
    return r;
}

// Works on its own copy, so the caller can keep one request and derive one for each order. Only
// the header changes; the SQL rows stay as built.
OrderDetailSave ForOrder(OrderDetailSave request, qint64 serviceId)
{
    request.header[5] = QString::number(serviceId);
    return request;
}

// Returns the first entry of the reply as text. Nothing is caught here, so a failed call reaches
// the caller as an exception, and ShareDM1 must exist beforehand.
QString SendOrderDetailSave(const OrderDetailSave &r)
{
    const QJsonArray reply =
        ShareDM1->ServerProxy().SO_EditBill(r.header, r.insertCounts, r.inserts, r.updateCounts, r.updates, r.deleteCounts, r.deletes);
    return xh::transport::replyText(reply, 0);
}

} // namespace xh::client
