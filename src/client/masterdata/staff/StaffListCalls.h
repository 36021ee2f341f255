// The server requests of the staff list (员工目录) and of the staff birthday list
// (员工生日提醒): the conditions of the department tree, the search line and 显示全部, the
// delete and the password reset of one staff member, and the birthday condition. Pure
// functions, tested against the exact texts.
#pragma once

#include "client/foundation/helpers/Rights.h"

#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

inline const QString StaffTable = QStringLiteral("aa_staff");

// The search fields of the staff list, in the order of its field chooser.
enum class StaffSearchField { Code = 0, Name, Phone, Address, Remark, ShowAll };
const QStringList &StaffSearchCaptions(); // 按工号查询 ... 显示全部

// A click on the department tree: every staff member for the root 全部 (department
// nothing), else "departmentid=<id>".
QString StaffTreeCondition(std::optional<qint64> department);

// 查询 with the field at index and the typed text: "1=1" for an empty text, else the
// field's condition (" a.tablecode like '%K%' ", " (a.name like '%K%' or a.namecode like
// '%K%') ", ...); then " and a.departmentid=<id>" for a selected department. Nothing for
// 显示全部 and for an index that names no field: the list stays as it is.
std::optional<QString> StaffSearchCondition(int index, const QString &typed, std::optional<qint64> department);

// 显示全部: every staff member, or "a.departmentid=<id>" of the selected department.
QString StaffShowAllCondition(std::optional<qint64> department);

// Staff member 1 and the signed-in operator are never deleted from the list.
bool StaffMayBeDeleted(qint64 staffId, qint64 operatorId);
// AA_Delete1: ["aa_staff", "staffid=<id>"].
QJsonArray StaffDeleteRequest(qint64 staffId);
// XT_LoginPWD operation 1: ["1", "", "", operator, staffid, operator name].
QJsonArray PasswordResetRequest(int operatorId, qint64 staffId, const QString &operatorName);

// The refusal of an action of the staff list for want of its right: 新增, 修改, 删除, 导出.
QString StaffRightRefusal(const QString &action);
// The refusal of the password reset to an operator who is no administrator.
inline const QString PasswordResetRefusal = kRightDeniedPrefix + QStringLiteral("增加系统管理员权限！");

// The days ahead of the birthday list: the setting's value when it is a whole number
// >= 0, else 3 (no setting, a failed read, a value that is no such number).
int BirthdayDaysAhead(const std::optional<QString> &setting);
// The birthday list's condition over "v_aa_stafflist a" for the days ahead: staff in
// service whose birthday falls between today and today + days, across the new year.
QString StaffBirthdayCondition(int daysAhead);

} // namespace xh::client
