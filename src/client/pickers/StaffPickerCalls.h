// The conditions of the staff pickers (选择送货员, 选择员工, ...) over v_aa_staff_select1: what
// each mode lists when the picker opens, after a click on the department tree and after a
// keyword search. Pure functions, tested against the exact texts.
#pragma once

#include <QString>
#include <optional>

namespace xh::client {

struct StaffPickMode {
    QString caption;   // the window caption; empty: the design caption stays
    QString atShow;    // the condition when the picker opens
    QString appended;  // what every tree click and search appends
    // The refusal of a name no staff member of the mode has: "该送货员不存在，请重新选择！".
    QString missingText = QStringLiteral("该员工不存在，请重新选择！");
};

// TForm_AA_Staff_Select1: 0 送货员, 1 安装员, 2 设计员, 3 制作员; any other mode lists everybody.
StaffPickMode StaffPick1Mode(int mode);
// TForm_AA_Staff_Select2: 0 送货员, 1 安装员, 2 every staff member, 3 the operators who may
// log in but the signed-in one, 4 制作员; any other mode lists everybody.
StaffPickMode StaffPick2Mode(int mode, int operatorId);

// A tree click: "staffid>0" for the root 全部, "departmentid=<id>" for a department; then the
// mode's text. The keyword is not applied.
QString StaffPickerTreeCondition(std::optional<qint64> department, const StaffPickMode &mode);
// A search: the tree's base and " and (tablecode like '%K%' or name like '%K%' or namecode
// like '%K%' or by_department like '%K%' or by_departmentcode like '%K%')", then the mode's text.
QString StaffPickerSearchCondition(const QString &typed, std::optional<qint64> department, const StaffPickMode &mode);

} // namespace xh::client
