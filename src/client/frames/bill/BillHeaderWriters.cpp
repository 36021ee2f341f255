/*
 * Builds the SQL text pieces a bill's save sends: paired column and value lists for a new bill,
 * and a list of column=value items for an edited one. Callers add items one after another and ask
 * lists() at the end. A refused amount does not stop the adding; it is kept in error and field,
 * and lists() then returns a refusal instead of the joined text.
 */
#include "client/frames/bill/BillHeaderWriters.h"

#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "common/sqltext.h"

namespace xh::client {

ListAmount ListAmountOf(const QString &typed, const QString &caption)
{
    const FigureRule rule = FigureRule::amount();
    const TypedFigure figure = ReadTypedFigure(typed, rule);
    if (!figure.fine())
        return {QString(), TypedFigureRefusal(caption, figure, rule)};
    return {figure.taken() ? figure.plain : QStringLiteral("0"), QString()};
}

void NewHeaderLists::add(const char *column, const QString &value)
{
    // The two lists are matched by position, so both must grow together. The value goes in as it
    // stands; quoting is done before this point, as addText does.
    cols << QString::fromLatin1(column);
    vals << value;
}

void NewHeaderLists::addId(const char *column, qint64 id)
{
    if (id != 0)
        add(column, QString::number(id));
}

void NewHeaderLists::addText(const char *column, const QString &text)
{
    if (!text.isEmpty())
        add(column, xh::sqlLiteral(text));
}

void NewHeaderLists::addTypedAmount(const char *column, const QString &typed, const QString &caption)
{
    const ListAmount amount = ListAmountOf(typed, caption);
    if (!amount.ok() && error.isEmpty()) {
        error = amount.refusal;
        field = caption;
    }
    // After a refusal this adds an empty value, which keeps the lists paired. It never reaches the
    // joined text, because lists() tests error first.
    add(column, amount.value);
}

BillHeaderLists NewHeaderLists::lists() const
{
    if (!error.isEmpty())
        return BillHeaderLists::refused(error, field);
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

void ChangedHeaderSet::day(const char *column, const QDate &value)
{
    changed(column, BillDayText(value) != LoadedDay(loaded, column), xh::sqlLiteral(BillDayText(value)));
}

void ChangedHeaderSet::id(const char *column, qint64 value)
{
    changed(column, value != LoadedInt(loaded, column), IdOrNull(value));
}

void ChangedHeaderSet::text(const char *column, const QString &value)
{
    changed(column, value != LoadedText(loaded, column), xh::sqlLiteral(value));
}

void ChangedHeaderSet::amount(const char *column, const QString &shown, const QString &value)
{
    changed(column, shown != BillMoney::storedMoney(LoadedNumber(loaded, column)).toString(), value);
}

void ChangedHeaderSet::typedAmount(const char *column, const QString &typed, const QString &caption)
{
    const ListAmount amount = ListAmountOf(typed, caption);
    if (!amount.ok()) {
        if (error.isEmpty()) {
            error = amount.refusal;
            field = caption;
        }
        return;
    }
    // The local variable amount hides the method of that name, hence this->. The text as typed is
    // compared, but the cleaned figure is written: "1,000.5" gives column=1000.5.
    this->amount(column, typed, amount.value);
}

void ChangedHeaderSet::changed(const char *column, bool differs, const QString &value)
{
    if (differs)
        set << QString::fromLatin1(column) + QLatin1Char('=') + value;
}

BillHeaderLists ChangedHeaderSet::lists() const
{
    // With no field changed and no refusal, values is an empty string and no error is set.
    if (!error.isEmpty())
        return BillHeaderLists::refused(error, field);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

} // namespace xh::client
