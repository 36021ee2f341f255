/*
 * Turns a picker's mode number into its caption, conditions and refusal, and joins those
 * conditions with the chosen department and the keyword. A mode's text exists twice, bare for the
 * opening list and with a leading " and " for tree clicks and searches, whose base is never empty.
 */
#include "client/pickers/StaffPickerCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QStringList>

namespace xh::client {

namespace {

// caption: "选择" and the role; the role names the refusal.
StaffPickMode roleMode(const char *caption, const char *flag)
{
    // "选择送货员" with "express" gives "express=1", " and express=1" and "该送货员不存在，请重新选择！". The caption
    // is decoded first because mid(2) must drop the two characters 选择, not two bytes.
    const QString condition = QString::fromLatin1(flag) + QStringLiteral("=1");
    const QString title = QString::fromUtf8(caption);
    return {title, condition, QStringLiteral(" and ") + condition, QStringLiteral("该%1不存在，请重新选择！").arg(title.mid(2))};
}

} // namespace

StaffPickMode StaffPick1Mode(int mode)
{
    switch (mode) {
    case 0:
        return roleMode("选择送货员", "express");
    case 1:
        return roleMode("选择安装员", "install");
    case 2:
        return roleMode("选择设计员", "design");
    case 3:
        return roleMode("选择制作员", "make");
    default:
        return {};
    }
}

StaffPickMode StaffPick2Mode(int mode, int operatorId)
{
    switch (mode) {
    case 0:
        return roleMode("选择送货员", "express");
    case 1:
        return roleMode("选择安装员", "install");
    case 2:
        return {QStringLiteral("选择员工"), QString(), QString()};
    case 3: {
        // The operator's own id is excluded in both texts, so a tree click cannot bring the
        // signed-in operator back.
        const QString condition = QStringLiteral("loginflag=1 and staffid<>") + SqlNumber(qint64(operatorId));
        return {QStringLiteral("选择操作员"), condition, QStringLiteral(" and ") + condition};
    }
    case 4:
        return roleMode("选择制作员", "make");
    default:
        return {};
    }
}

QString StaffPickerTreeCondition(std::optional<qint64> department, const StaffPickMode &mode)
{
    return (department ? Equals(QStringLiteral("departmentid"), *department) : QStringLiteral("staffid>0")) + mode.appended;
}

QString StaffPickerSearchCondition(const QString &typed, std::optional<qint64> department, const StaffPickMode &mode)
{
    // The keyword clause goes in before the mode's text, so department 5 with mode 0 reads
    // "departmentid=5", the keyword clause, then " and express=1".
    ConditionBuilder c(department ? Equals(QStringLiteral("departmentid"), *department) : QStringLiteral("staffid>0"));
    c.andClause(AnyLike({QStringLiteral("tablecode"), QStringLiteral("name"), QStringLiteral("namecode"),
                         QStringLiteral("by_department"), QStringLiteral("by_departmentcode")},
                        typed));
    return c.text() + mode.appended;
}

} // namespace xh::client
