/*
 * Builds the SQL conditions and argument arrays of the staff list and the birthday list as plain
 * text, from the arguments alone. The tree condition names its column bare, while the search,
 * show-all and birthday conditions use the alias a, so they fit different queries. An empty string
 * means no restriction, whereas nullopt from the search means that no query should be run.
 */
#include "client/masterdata/staff/StaffListCalls.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerProxy.h"

#include <QStringList>

namespace xh::client {

// The order must match StaffSearchField, because StaffSearchCondition casts a position in this
// list to that enum.
const QStringList &StaffSearchCaptions()
{
    static const QStringList captions{QStringLiteral("按工号查询"), QStringLiteral("按姓名查询"), QStringLiteral("按联系电话查询"),
                                      QStringLiteral("按住址查询"), QStringLiteral("按备注查询"), QStringLiteral("显示全部")};
    return captions;
}

QString StaffTreeCondition(std::optional<qint64> department)
{
    return department ? Equals(QStringLiteral("departmentid"), *department) : QString();
}

// The text is not trimmed here, so a single blank counts as typed text and goes through the
// switch. With no text, index 0 and department 5 the result is "1=1 and a.departmentid=5".
std::optional<QString> StaffSearchCondition(int index, const QString &typed, std::optional<qint64> department)
{
    QString field;
    if (typed.isEmpty()) {
        // With no text, index 5 (ShowAll) still passes and gives "1=1"; -1 or 6 gives nothing.
        if (index < 0 || index > int(StaffSearchField::ShowAll))
            return std::nullopt;
        field = QStringLiteral("1=1");
    } else {
        // Each field's condition stands between blanks.
        auto padded = [](const QString &c) { return QLatin1Char(' ') + c + QLatin1Char(' '); };
        // An index outside the enum needs no check of its own, since the cast value matches no
        // case and reaches default.
        switch (StaffSearchField(index)) {
        case StaffSearchField::Code:
            field = padded(Like(QStringLiteral("a.tablecode"), typed));
            break;
        case StaffSearchField::Name:
            field = padded(AnyLike({QStringLiteral("a.name"), QStringLiteral("a.namecode")}, typed));
            break;
        case StaffSearchField::Phone:
            field = padded(Like(QStringLiteral("a.phone"), typed));
            break;
        case StaffSearchField::Address:
            field = padded(Like(QStringLiteral("a.adr"), typed));
            break;
        case StaffSearchField::Remark:
            field = padded(Like(QStringLiteral("a.remark"), typed));
            break;
        default:
            // 显示全部, or no field chosen: nothing is searched.
            return std::nullopt;
        }
    }
    ConditionBuilder c(field);
    if (department)
        c.andClause(Equals(QStringLiteral("a.departmentid"), *department));
    return c.text();
}

QString StaffShowAllCondition(std::optional<qint64> department)
{
    return department ? Equals(QStringLiteral("a.departmentid"), *department) : QString();
}

bool StaffMayBeDeleted(qint64 staffId, qint64 operatorId)
{
    return staffId != 1 && staffId != operatorId;
}

QJsonArray StaffDeleteRequest(qint64 staffId)
{
    return xh::transport::textArray({StaffTable, Equals(QStringLiteral("staffid"), staffId)});
}

QJsonArray PasswordResetRequest(int operatorId, qint64 staffId, const QString &operatorName)
{
    return xh::transport::textArray({QStringLiteral("1"), QString(), QString(), SqlNumber(qint64(operatorId)), SqlNumber(staffId),
                                     operatorName});
}

QString StaffRightRefusal(const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->员工目录"), action);
}

// Text that is no whole number becomes -1 and so fails the same range test as a negative value. 0
// and 366 are accepted; 367 falls back to 3.
int BirthdayDaysAhead(const std::optional<QString> &setting)
{
    if (!setting)
        return 3;
    const qint64 days = StoredWhole(*setting).value_or(-1);
    return days >= 0 && days <= 366 ? int(days) : 3;
}

// Moves the birthday into the year of today and into the year of the last day, and accepts either
// result inside the window. On 30 December with 3 days ahead the window ends on 2 January: a 1
// January birthday misses it in the old year but matches in the new one.
QString StaffBirthdayCondition(int daysAhead)
{
    const QString n = SqlNumber(qint64(daysAhead));
    const QString today = QStringLiteral("convert(nvarchar,getdate(),23)");
    const QString until = QStringLiteral("convert(nvarchar,getdate()+") + n + QStringLiteral(",23)");
    const QString window = QStringLiteral(" between ") + today + QStringLiteral(" and ") + until;
    return QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,") + today
        + QStringLiteral("),a.birthday)") + window + QStringLiteral(" or dateadd(year,datediff(year,a.birthday,") + until
        + QStringLiteral("),a.birthday)") + window + QLatin1Char(')');
}

} // namespace xh::client
