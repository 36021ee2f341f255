// The conditions and requests of 员工提成奖惩 (the staff commission list over v_oa_dispatchdetail a)
// and its drill-down 提成奖惩明细: the first load, the staff tree and 查询 with the audit state,
// the drill-down of one staff member's audited lines in a period, the delete of a line, and
// which lines open a source bill. Pure texts, tested against the exact texts.
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

// Source kinds of a line (referbilltype): 0 a business order, 20 entered in the list.
inline constexpr int CommissionOrderSource = 0;
inline constexpr int CommissionListSource = 20;

// The first load: " a.billstate=1 and convert(nvarchar,a.billdate,23)>='from' and ...<='to'"
// (audited lines of the period's days, both whole whatever the time a line was written at).
QString CommissionFirstCondition(const QDate &from, const QDate &to);

// The audit states of the drop-down, in its order: 待审核, 已审核, 全部状态.
QStringList CommissionStates();
// The state fragment of the drop-down's text: " and a.billstate=0", " and a.billstate=1", " and 1=1".
QString CommissionStateCondition(const QString &stateText);

// The staff tree's node of a staff member: "a.staffid=N".
QString CommissionStaffCondition(qint64 staffId);
// A tree click and 查询: "convert(nvarchar,a.billdate,23)>='from' and ...<='to'", " and " and the
// staff node's condition (none for the root 全部 or no node), then the state fragment.
QString CommissionCondition(const QDate &from, const QDate &to, const QString &staffCondition, const QString &stateText);

// The drill-down of one staff member: his audited lines of the period,
// "1=1 and a.billstate=1 and a.staffid=N and convert(nvarchar,a.billdate,23)>='from' and ...<='to'".
QString CommissionDrillCondition(qint64 staffId, const QDate &from, const QDate &to);

// The kind of OpenSourceBill behind a line's source kind: a business order (source 0) is the
// router's kind 2; a line entered in the list, or of a source no bill window shows, has none.
std::optional<int> CommissionSourceBillKind(int referBillType);

// The delete of a line of the list: ["ac_dispatchdetail", "dispatchdetailid=N"].
QJsonArray CommissionDeleteRequest(qint64 lineId);

} // namespace xh::client
