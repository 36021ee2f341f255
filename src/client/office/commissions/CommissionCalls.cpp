/*
 * Puts together the condition texts of the commission list and its drill-down, and the delete
 * request. State fragments start with " and " and so must follow another condition, while the
 * staff condition has no such prefix and is joined by CommissionCondition.
 */
#include "client/office/commissions/CommissionCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "platform/transport/ServerProxy.h"

#include <QStringList>

namespace xh::client {

namespace {

QString datePart(const QDate &from, const QDate &to)
{
    return DaysBetween(QStringLiteral("a.billdate"), from, to);
}

} // namespace

QString CommissionFirstCondition(const QDate &from, const QDate &to)
{
    return QStringLiteral(" a.billstate=1 and ") + datePart(from, to);
}

QStringList CommissionStates()
{
    return {QStringLiteral("待审核"), QStringLiteral("已审核"), QStringLiteral("全部状态")};
}

// Text other than the two named states, 全部状态 included, falls through to the fragment that
// restricts nothing.
QString CommissionStateCondition(const QString &stateText)
{
    if (stateText == QStringLiteral("待审核"))
        return QStringLiteral(" and a.billstate=0");
    if (stateText == QStringLiteral("已审核"))
        return QStringLiteral(" and a.billstate=1");
    return QStringLiteral(" and 1=1");
}

QString CommissionStaffCondition(qint64 staffId)
{
    return QStringLiteral("a.staffid=") + QString::number(staffId);
}

// The date part comes first, so the later parts can be appended with " and ". Staff member 7 with
// 待审核 adds " and a.staffid=7 and a.billstate=0" to it.
QString CommissionCondition(const QDate &from, const QDate &to, const QString &staffCondition, const QString &stateText)
{
    QString c = datePart(from, to);
    if (!staffCondition.isEmpty())
        c += QStringLiteral(" and ") + staffCondition;
    return c + CommissionStateCondition(stateText);
}

// arg fills the literal before the dates are appended, so it never scans the date text for
// placeholders.
QString CommissionDrillCondition(qint64 staffId, const QDate &from, const QDate &to)
{
    return QStringLiteral("1=1 and a.billstate=1 and a.staffid=%1 and ").arg(staffId) + datePart(from, to);
}

std::optional<int> CommissionSourceBillKind(int referBillType)
{
    if (referBillType == CommissionOrderSource)
        return 2;
    return std::nullopt;
}

QJsonArray CommissionDeleteRequest(qint64 lineId)
{
    return xh::transport::textArray({QStringLiteral("ac_dispatchdetail"), QStringLiteral("dispatchdetailid=") + QString::number(lineId)});
}

} // namespace xh::client
