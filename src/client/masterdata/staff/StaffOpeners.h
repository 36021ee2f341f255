// What the staff windows open of other subsystems, installed by the application when it
// joins the subsystems (src/client/app/Forms.cpp), so that the staff library needs none of
// them:
// - the SMS window of the office subsystem (发送短信 of the staff list and the birthday
//   list), given the staff members to write to; until it is installed 发送短信 is disabled;
// - the permission-group picker of the main window (选择权限 of the staff editor).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace xh::client {

// Opens the SMS window modally for the staff members (their staffids, in list order).
using StaffSmsOpener = std::function<void(QWidget *owner, const QList<qint64> &staffIds)>;
void SetStaffSmsOpener(StaffSmsOpener opener);
// Nothing installed: 发送短信 is not offered.
const StaffSmsOpener &StaffSms();

// Shows the permission-group picker modally; the picked groups as (authorityid, name),
// nothing when it was not confirmed.
using PermissionGroupPicker = std::function<std::optional<QList<QPair<qint64, QString>>>(QWidget *owner)>;
void SetPermissionGroupPicker(PermissionGroupPicker picker);
const PermissionGroupPicker &PermissionGroups();

} // namespace xh::client
