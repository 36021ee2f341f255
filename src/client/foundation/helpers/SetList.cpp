/*
 * Collects "column=value" texts for an SQL SET clause. The typed methods turn their value into SQL
 * text and end in pair(), which appends it and returns the list for chaining. Nothing checks for a
 * column added twice, so both pairs stay, in call order.
 */
#include "client/foundation/helpers/SetList.h"

#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

SetList &SetList::pair(const QString &column, const QString &value)
{
    pairs_ << column + QLatin1Char('=') + value;
    return *this;
}

SetList &SetList::number(const QString &column, qint64 value)
{
    return pair(column, SqlNumber(value));
}

SetList &SetList::number(const QString &column, double value)
{
    return pair(column, SqlNumber(value));
}

SetList &SetList::text(const QString &column, const QString &value)
{
    // The quotes around the text are added here because QuoteSql only doubles those inside it.
    return pair(column, QLatin1Char('\'') + QuoteSql(value) + QLatin1Char('\''));
}

SetList &SetList::idOrNull(const QString &column, qint64 id)
{
    // The qint64 id selects the whole-number overload, so 5 is written without passing through a
    // double.
    return id > 0 ? number(column, id) : null(column);
}

SetList &SetList::null(const QString &column)
{
    return pair(column, QStringLiteral("null"));
}

SetList &SetList::nullUpper(const QString &column)
{
    return pair(column, QStringLiteral("NULL"));
}

SetList &SetList::flag(const QString &column, bool on)
{
    return pair(column, on ? QStringLiteral("1") : QStringLiteral("0"));
}

SetList &SetList::dateTime(const QString &column, const QDateTime &at)
{
    return pair(column, QLatin1Char('\'') + at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\''));
}

SetList &SetList::append(const SetList &other)
{
    pairs_ << other.pairs_;
    return *this;
}

} // namespace xh::client
