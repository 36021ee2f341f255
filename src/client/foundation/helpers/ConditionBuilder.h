// WHERE texts of the fragments the client sends (AA_GetDataSet, AA_Update1, AA_Delete1 and
// the combined-condition dialogs). Literal texts go through the one quoting helper, numbers
// are written from parsed values in the C locale, dates as 'yyyy-mm-dd'. A form composes its
// condition from these pieces, in its calls unit or list configuration, never by pasting
// strings together in a slot.
//
// The pieces give one clause each, without leading blank or parentheses unless they say so;
// ConditionBuilder joins clauses with " and ":
//
//     ConditionBuilder c(QStringLiteral("1=1"));
//     c.andGrouped(Like(QStringLiteral("a.tablecode"), typed));          // 1=1 and (a.tablecode like '%KH%')
//     c.andGrouped(Between(QStringLiteral("a.ar"), low, high));           // ... and (a.ar>=100 and a.ar<=500)
//     c.andClause(Equals(QStringLiteral("a.salesmanid"), 5));             // ... and a.salesmanid=5
//     c.andGrouped(DaysBetween(QStringLiteral("a.billdate"), d1, d2));    // ... and (convert(nvarchar,a.billdate,23)>='2026-12-01'
//                                                                         //      and convert(nvarchar,a.billdate,23)<='2026-12-17')
//     AnyLike({QStringLiteral("name"), QStringLiteral("namecode")}, t)    // (name like '%t%' or namecode like '%t%')
//
// The typed text keeps the LIKE meaning of "%" and "_" (as the lists always had it); only its
// single quotes are doubled.
//
// A range of days compares the day of its column, never the column itself: the business and
// outsourcing bills keep the time they were written at ("2026-12-17 16:55:45"), which lies after
// the bare day "2026-12-17", so "a.billdate<='2026-12-17'" would leave out every bill of the last
// day but those written as the day alone. DaysBetween and DaysUpTo take every row of their first
// and last day whatever its time, and the server reaches the column's index for them all the same.
#pragma once

#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace xh::client {

// column like '%text%'
QString Like(const QString &column, const QString &text);
// (c1 like '%text%' or c2 like '%text%' ...), in the order given; parenthesised even for one column.
QString AnyLike(const QStringList &columns, const QString &text);
// column like 'prefix%' (a category subtree by its levelcode).
QString StartsWith(const QString &column, const QString &prefix);
// column=12
QString Equals(const QString &column, qint64 value);
// column in (1,2,3): the values in the order given, each once; "1=0" for none.
QString InList(const QString &column, const QList<qint64> &values);
// column='text'
QString EqualsText(const QString &column, const QString &text);
// column>=from and column<=to, the figures written exactly as decimals in the C locale
// (Money::toString: "1000.5", "-40"), never through a double.
QString Between(const QString &column, xh::Money from, xh::Money to);
// The day of a date column as its text: convert(nvarchar,column,23), "2026-12-17" whether the
// column holds "2026-12-17" or "2026-12-17 16:55:45".
QString DayText(const QString &column);
// DayText(column)>='yyyy-mm-dd' and DayText(column)<='yyyy-mm-dd': the rows of the days from
// and to and of every day between, whatever their time of day.
QString DaysBetween(const QString &column, const QDate &from, const QDate &to);
// DayText(column)<='yyyy-mm-dd': the rows up to the end of the day.
QString DaysUpTo(const QString &column, const QDate &to);
// column is null
QString IsNull(const QString &column);

// The WHERE text of a search over several columns: the base alone for an empty text
// (unless evenWhenEmpty), else base and " and " and AnyLike (AnyLike alone for an empty
// base). Lookups and pickers search name and pinyin initials with it.
QString SearchCondition(const QString &base, const QString &typed,
                        const QStringList &columns = {QStringLiteral("name"), QStringLiteral("namecode")},
                        bool evenWhenEmpty = false);

class ConditionBuilder {
public:
    // start: the text the clauses are appended to ("1=1", "customerid=7"); empty for none.
    explicit ConditionBuilder(QString start = QString()) : text_(std::move(start)) {}

    // Appends " and " and the clause (the clause alone while the text is empty); an empty
    // clause is left out.
    ConditionBuilder &andClause(const QString &clause);
    // The same with the clause in parentheses: " and (clause)".
    ConditionBuilder &andGrouped(const QString &clause);

    const QString &text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

private:
    QString text_;
};

} // namespace xh::client
