/*
 * Builds the texts that fetch the birthday reminder's setting and select its customers, and turns
 * the fetched setting into a number of days for the condition.
 */
#include "client/masterdata/customers/CustomerBirthdayCalls.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

QJsonArray BirthdayAheadRequest::request() const
{
    return TableQuery(0, table, fields, orderBy, 1, where);
}

BirthdayAheadRequest BirthdayAheadQuery()
{
    return {QStringLiteral("xt_accountset"), QStringLiteral("cfgvalues"), QStringLiteral("accountsetid asc"),
            QStringLiteral("cfgkey='birthdayahead'")};
}

qint64 BirthdayAheadDays(const QString &cfgvalues)
{
    // Unreadable text becomes -1 and so takes the same way out as a negative number: "abc" and
    // "-2" both give 3, while "0" stays 0 and means today only.
    const qint64 days = StoredWhole(cfgvalues).value_or(-1);
    return days >= 0 ? days : DefaultBirthdayAheadDays;
}

qint64 BirthdayAheadDays(const std::optional<xh::DataSet> &rows)
{
    if (!rows || rows->rowCount() == 0)
        return DefaultBirthdayAheadDays;
    return BirthdayAheadDays(rows->value(0, QStringLiteral("cfgvalues")).toString());
}

// Style 23 cuts the time off, leaving the day. Two tests are needed at the turn of the year: with
// 3 days on 30 December, a birthday of 1 January moved into this year is long past, but moved into
// the year of today + 3 it matches.
QString CustomerBirthdayCondition(qint64 days)
{
    const QString n = SqlNumber(days);
    return QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate(),23)),"
                          "a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+")
        + n + QStringLiteral(",23) or dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+") + n
        + QStringLiteral(",23)),a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+") + n
        + QStringLiteral(",23))");
}

} // namespace xh::client
