// The server requests of the commission and reward/penalty lines editor
// (TForm_AA_Dispatchdetail_Edit1): the lines of a source read per page, a new line's values,
// and the seven arrays of CO_EditBill made from the change logs of both pages. Pure
// functions, tested against the exact texts.
#pragma once

#include "client/foundation/helpers/DetailChanges.h"
#include "client/frames/lists/OperatorPicker.h"

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// CommissionSource: 0 a business order (the id is its serviceid), 20 the staff commission
// list (the id is the line opened, 0 for a new one).
inline constexpr int CommissionFromOrder = 0;
inline constexpr int CommissionFromList = 20;
// CommissionLineKind: 0 commission lines (提成明细), 1 reward/penalty lines (奖惩明细).
inline constexpr int CommissionLine = 0;
inline constexpr int RewardPenaltyLine = 1;

// "billtype=<kind> and dispatchdetailid=<id>" for the list, else
// "billtype=<kind> and referbilltype=<source> and referbillid=<id>".
QString DispatchLineCondition(int sourceKind, qint64 sourceId, int lineKind);
// AA_GetPackData: ["0", "v_ac_dispatchdetail", "*", "by_staffno asc", "1", condition].
QJsonArray DispatchLoadRequest(int sourceKind, qint64 sourceId, int lineKind);

// The role of a new line: 2 设计员.
inline constexpr int NewDispatchLineRoleId = 2;
inline const QString NewDispatchLineRole = QStringLiteral("设计员");
// Sets the values of a new line for the staff member: source, kind, the day's date, the
// staff member, role 2 设计员, amount 0, and on the list's lines billstate 1.
void FillNewDispatchLine(xh::data::ClientDataSet &line, int sourceKind, int lineKind, const PickedStaff &staff, const QDate &today);

// The seven arrays of CO_EditBill.
struct DispatchSaveRequest {
    QJsonArray header; // [source kind, source id, operator]
    QJsonArray insertCounts, inserts, updateCounts, updates, deleteCounts, deletes;
};
// The request of both pages' changes (commission lines first; each count array has two
// elements); nothing when neither page changed. Raises DetailChangesError for a line still
// being edited.
std::optional<DispatchSaveRequest> DispatchSave(int sourceKind, qint64 sourceId, int operatorId,
                                                const xh::data::ClientDataSet &commissionLines,
                                                const xh::data::ClientDataSet &rewardPenaltyLines);

} // namespace xh::client
