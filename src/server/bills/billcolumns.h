// The columns a bill kind's saves may write, each with the kind of value it holds. A kind that
// lists them (BillKind::headerColumns, DetailSlot::columns) has every column list, value list,
// SET list and line statement of its saves checked before anything is written: only its own
// columns, each with exactly one literal of the right kind ('yyyy-mm-dd' for a date, a number
// for a quantity, ...). A number typed as text or a value that is no literal is refused with a
// text naming the column, instead of landing in the table as it was typed.
//
// Every quantity, price and amount of every bill is read by one rule here (common/money.h): a
// number literal, finite, of at most four decimals and less than 10^11 in size; a column that
// may not be negative says so. The refusals name the column, the value and why.
#pragma once

#include "common/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace xh::server {

enum class ValueKind {
    Id,     // a whole number or null (0 and null both stand for none)
    Date,   // 'yyyy-mm-dd', 'yyyy-mm-dd hh:mm:ss' or null
    Day,    // 'yyyy-mm-dd' (a day without a time) or null
    Text,   // 'text', a number (kept as its text) or null
    Number,      // a number of the books' rule (a quantity, price or amount), of either sign
    NonNegative, // such a number, 0 or more
    Flag,        // a number: 0 cleared, anything else set
};

struct TypedColumn {
    QString name;
    ValueKind kind;
    // Written when the row is made and never changed after (the writer, a bill's type).
    bool fixedOnceSaved = false;
};
using TypedColumns = QList<TypedColumn>;

namespace columns {
// One column of a bill kind's column lists (a Latin-1 name).
inline TypedColumn col(const char *name, ValueKind kind, bool fixedOnceSaved = false)
{
    return {QString::fromLatin1(name), kind, fixedOnceSaved};
}
} // namespace columns

// The column of that name (case-insensitive), or nullptr.
const TypedColumn *findColumn(const TypedColumns &columns, const QString &name);
// The one literal of a value text, checked against its column's kind; throws MethodError(400)
// ("remark的值不正确：...", for a number beyond the rule with why) otherwise. Dates come back
// as their text, flags as 0 or 1, numbers in their stored form (Money::stored()).
QVariant typedLiteral(const TypedColumn &column, const QString &text);
// The number of a Number or NonNegative column's value text, exactly; refused as above.
Money typedNumber(const TypedColumn &column, const QString &text);
// A new row's column and value lists: the same number of each, no column twice, only listed
// columns (extra: further names allowed, such as the key that ties a line to its bill).
void checkInsertLists(const QString &what, const TypedColumns &columns, const QString &cols, const QString &vals,
                      const QStringList &extra = {});
// A SET list of "column=literal" items; a column fixed once saved is refused.
void checkSetList(const QString &what, const TypedColumns &columns, const QString &set);

} // namespace xh::server
