/*
 * Builds SQL condition text by plain concatenation. The free functions each return a clause and
 * keep no state; text values pass through QuoteSql and whole numbers through SqlNumber, while
 * column names go in as given, so they must come from code. SearchCondition feeds AnyLike's clause
 * to a ConditionBuilder, whose only state is the text joined so far.
 */
#include "client/foundation/helpers/ConditionBuilder.h"

#include "client/foundation/helpers/SqlValues.h"

#include <QSet>

namespace xh::client {

namespace {

QString dateText(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

QString Like(const QString &column, const QString &text)
{
    return column + QStringLiteral(" like '%") + QuoteSql(text) + QStringLiteral("%'");
}

QString AnyLike(const QStringList &columns, const QString &text)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << Like(c, text);
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString StartsWith(const QString &column, const QString &prefix)
{
    return column + QStringLiteral(" like '") + QuoteSql(prefix) + QStringLiteral("%'");
}

QString Equals(const QString &column, qint64 value)
{
    return column + QLatin1Char('=') + SqlNumber(value);
}

QString InList(const QString &column, const QList<qint64> &values)
{
    QStringList numbers;
    QSet<qint64> seen;
    // The set only tests for repeats; the list keeps the order, so 3,1,3 gives "in (3,1)".
    for (const qint64 v : values)
        if (!seen.contains(v)) {
            seen.insert(v);
            numbers << SqlNumber(v);
        }
    // "in ()" is not valid SQL, so an empty list becomes a condition no row meets.
    if (numbers.isEmpty())
        return QStringLiteral("1=0");
    return column + QStringLiteral(" in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString EqualsText(const QString &column, const QString &text)
{
    return column + QStringLiteral("='") + QuoteSql(text) + QLatin1Char('\'');
}

QString Between(const QString &column, xh::Money from, xh::Money to)
{
    return column + QStringLiteral(">=") + from.toString() + QStringLiteral(" and ") + column + QStringLiteral("<=") + to.toString();
}

QString DayText(const QString &column)
{
    return QStringLiteral("convert(nvarchar,") + column + QStringLiteral(",23)");
}

QString DaysBetween(const QString &column, const QDate &from, const QDate &to)
{
    // Comparing as text works because year-month-day strings sort in date order.
    const QString day = DayText(column);
    return day + QStringLiteral(">=") + dateText(from) + QStringLiteral(" and ") + day + QStringLiteral("<=") + dateText(to);
}

QString DaysUpTo(const QString &column, const QDate &to)
{
    return DayText(column) + QStringLiteral("<=") + dateText(to);
}

QString IsNull(const QString &column)
{
    return column + QStringLiteral(" is null");
}

QString SearchCondition(const QString &base, const QString &typed, const QStringList &columns, bool evenWhenEmpty)
{
    // Without columns AnyLike would return "()", so base is returned even with evenWhenEmpty.
    if ((typed.isEmpty() && !evenWhenEmpty) || columns.isEmpty())
        return base;
    return ConditionBuilder(base).andClause(AnyLike(columns, typed)).text();
}

ConditionBuilder &ConditionBuilder::andClause(const QString &clause)
{
    if (clause.isEmpty())
        return *this;
    // The clause is joined bare: "a=1 or b=2" after "1=1" would read as (1=1 and a=1) or b=2, so
    // such clauses need andGrouped.
    text_ = text_.isEmpty() ? clause : text_ + QStringLiteral(" and ") + clause;
    return *this;
}

ConditionBuilder &ConditionBuilder::andGrouped(const QString &clause)
{
    // Tested before wrapping, since "()" would pass andClause's own empty test.
    if (clause.isEmpty())
        return *this;
    return andClause(QLatin1Char('(') + clause + QLatin1Char(')'));
}

} // namespace xh::client
