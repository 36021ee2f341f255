// The requests of the production window (加工制作) and its two editors: reading an order's
// materials and production staff into an editor, and their detail saves through SO_EditBill
// (使用材料: action 7, two detail slots, the rows in slot 1; 制作员: action 25, five slots,
// the rows in slot 4). Pure functions but the send, tested against the exact arrays.
#pragma once

#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The use type of the materials the production window records, and the staff kind of its
// production staff (typeflag of ss_staffdetail).
inline constexpr int ProductionUseType = 0;
inline constexpr int ProductionStaffKind = 2;

// AA_GetPackData: ["0", "v_ss_goodsdetail", "*", "goodsdetailid asc", "1",
// "serviceid=<id> and usetype=<use type>"].
QJsonArray MaterialsLoadRequest(qint64 serviceId, int useType);
// AA_GetPackData: ["0", "v_ss_staffdetail", "*", "staffdetailid asc", "1",
// "serviceid=<id> and typeflag=<kind>"].
QJsonArray StaffLoadRequest(qint64 serviceId, int staffKind);

// The seven arrays of a detail save.
struct OrderDetailSave {
    QJsonArray header; // "0" | "0" | "" | "" | action | serviceid | slot + 1 | operator
    QJsonArray insertCounts, inserts, updateCounts, updates, deleteCounts, deletes;
};
// The save of the dataset's changes as the rows of the slot (the slots before it "0" in each
// count array); nothing when the slot holds no change, unless always (a batch sends every
// order the request, also with no rows). Raises DetailChangesError for a row being edited.
std::optional<OrderDetailSave> OrderDetailSaveRequest(int action, int slot, qint64 serviceId, int operatorId,
                                                      const xh::data::ClientDataSet &rows, const QString &keyField, bool always);
// The same request for another order (the batch: one set of rows, one request per order).
OrderDetailSave ForOrder(OrderDetailSave request, qint64 serviceId);
// Sends it; gives the server's error text ("" on success). A failed call raises.
QString SendOrderDetailSave(const OrderDetailSave &request);

} // namespace xh::client
