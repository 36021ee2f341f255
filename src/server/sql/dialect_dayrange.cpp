#include "dialect_dayrange.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace xh::server::sql::dialect {

namespace {

QString dayText(const QDate &d)
{
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

} // namespace

QDate dayLiteral(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!form.match(text).hasMatch())
        return {};
    const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!d.isValid() || d.year() < 1 || d.year() > 9998)
        return {};
    return d;
}

QString dayRangeCondition(const QString &x, const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid() || last.year() < 1 || last.year() > 9998)
        return {};
    const QDate after = last.addDays(1);
    if (first.daysTo(after) > kDayRangeIndexSpanDays)
        return {};
    // Each comparison with a text is made as text compares (the column's own collation aside),
    // so that the union holds whatever collation the column has; the unlikely ones tell the
    // planner that their ranges are empty as a rule.
    const auto compare = [&x](const char *op, const QString &bound) {
        return x + u' ' + QLatin1String(op) + u' ' + bound + QStringLiteral(" collate binary");
    };
    const auto unlikely = [](const QString &comparison) { return QStringLiteral("likelihood(") + comparison + QStringLiteral(", 1e-9)"); };
    const auto range = [&](const char *lowOp, const QString &low, const QString &high) {
        return u'(' + unlikely(compare(lowOp, quoted(low))) + QStringLiteral(" and ") + unlikely(compare("<", quoted(high))) + u')';
    };

    // Every range is a term the planner reads and every row is held to: as few as hold them all.
    QStringList terms;
    // Numbers sort before every text and are read as their own text, and a text that begins
    // with a blank or a tab (which the date's reading skips) before every digit: all of them
    // below "!". Blobs sort after every text.
    terms << unlikely(compare("<", QStringLiteral("'!'")));
    terms << unlikely(x + QStringLiteral(" >= x''"));
    // A date of the last day's year written otherwise sorts after that year's days: a month
    // in one digit ("2017-8-1"), another separator ("2017/08/01", "2017.8.1"); a day in one
    // digit sorts among the days from the tenth of its month, so that of the last day's month
    // after its day. None of them reaches past the first day: a form that sorts below it
    // holds a day below it. Months 2 to 9 in one digit and the other separators lie in one
    // range that holds none of the year's days ("2017-2-" up to "2017/:").
    if (after.year() == last.year()) {
        const QString y = QString::asprintf("%04d", last.year());
        terms << range(">=", y + QStringLiteral("-1-"), y + QStringLiteral("-1."));
        terms << range(">=", y + QStringLiteral("-2-"), y + QStringLiteral("/:"));
        if (after.month() == last.month()) {
            const QString month = dayText(last).left(8);
            const int k = std::min(last.day(), 9);
            terms << range(">=", month + u'1', month + QStringLiteral("10"));
            for (int d = 1; d < k; ++d)
                terms << range(">=", month + QString::number(d) + u':', month + QString::number(d + 1) + u'0');
            terms << range(">=", month + QString::number(k) + u':', month + (k < 9 ? QString::number(k + 1) : QStringLiteral(":")));
        }
    }
    // The days themselves, in every form that begins with the day (with a time or without), last:
    // the planner reads the ranges in turn, and only rows before it are remembered.
    terms << u'(' + compare(">=", quoted(dayText(first))) + QStringLiteral(" and ") + compare("<", quoted(dayText(after))) + u')';
    return u'(' + terms.join(QStringLiteral(" or ")) + u')';
}

} // namespace xh::server::sql::dialect
