// The columns a bill kind's saves may write, each with the kind of value it holds. A kind that
// lists them (BillKind::headerColumns, DetailSlot::columns) has every column list, value list,
// SET list and line statement of its saves checked before anything is written: only its own
// columns, each with exactly one literal of the right kind ('yyyy-mm-dd' for a date, a number
// for a quantity, ...). A number typed as text or a value that is no literal is refused with a
// text naming the column, instead of landing in the table as it was typed.
//
// Every quantity, price and amount of every bill is read by the one rule of numbers
// (core/numberrule.h, common/money.h): a number literal, finite, of at most four decimals and
// less than 10^11 in size; an id a whole number; a column that may not be negative says so. The
// refusals name the column, the value and why.
#pragma once

#include "common/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace xh::server {

class Database;

enum class ValueKind {
    Id,     // a whole number or null (0 and null both stand for none)
    Date,   // 'yyyy-mm-dd', 'yyyy-mm-dd hh:mm:ss' or null
    Day,    // 'yyyy-mm-dd' (a day without a time) or null
    Text,   // 'text', a number (kept as its text) or null
    Number,      // a number of the books' rule (a quantity, price or amount), of either sign
    NonNegative, // such a number, 0 or more
    Flag,        // a number: 0 cleared, anything else set
    Code,        // a whole number from 0 to 1000 (a line's way of reckoning)
};

// The row an id column names: its table and key, and what the refusal of an id that names no
// row calls it ("客户" in "客户不存在，请重新选择！"). A kind that refuses such an id in words of
// its own gives them as missing ("%1" the id: "明细中的仓库不存在或已被删除（仓库ID：%1）！"); 0
// then stands for none, as null does, and is left to the kind's rule of an empty value
// ("…不能为空").
struct ColumnReference {
    QString table;
    QString key;
    QString caption;
    QString missing = {};
};

// The sign a kind's rule asks of a number column (beside the rule of numbers, which reads every
// number column alike), refused in the kind's own words as the purchase bills word theirs, the
// line named: Positive "明细第1行的数量必须大于0！", NotNegative "明细第1行的单价不能小于0！" (a
// header's value by its caption: "调价比率不能小于0！"). It holds for the value a statement writes,
// and, for a Positive column a new row leaves out, for the 0 the row would get: never for a
// stored value the statement does not write, which may be a figure hidden from its writer.
enum class Sign {
    Any,
    NotNegative,
    Positive,
};

struct TypedColumn {
    QString name;
    ValueKind kind;
    // Written when the row is made and never changed after (the writer, a bill's type).
    bool fixedOnceSaved = false;
    // An id (ValueKind::Id) that must name a row of a table (any value but null, 0 included).
    ColumnReference reference = {};
    // A number column's sign (Number or NonNegative), in the kind's words.
    Sign sign = Sign::Any;
};
using TypedColumns = QList<TypedColumn>;

namespace columns {
// One column of a bill kind's column lists (a Latin-1 name).
inline TypedColumn col(const char *name, ValueKind kind, bool fixedOnceSaved = false)
{
    return {QString::fromLatin1(name), kind, fixedOnceSaved};
}
// An id column naming a row of table by key, called caption in its refusal.
inline TypedColumn ref(const char *name, const char *table, const char *key, const char *caption)
{
    return {QString::fromLatin1(name), ValueKind::Id, false, {QString::fromLatin1(table), QString::fromLatin1(key), QString::fromUtf8(caption)}};
}
// The same, refused in the kind's own words (ColumnReference::missing); 0 stands for none.
inline TypedColumn ref(const char *name, const char *table, const char *key, const char *caption, const char *missing)
{
    TypedColumn c = ref(name, table, key, caption);
    c.reference.missing = QString::fromUtf8(missing);
    return c;
}
// A number column held to a sign in the kind's words (Sign).
inline TypedColumn positive(const char *name)
{
    TypedColumn c = col(name, ValueKind::Number);
    c.sign = Sign::Positive;
    return c;
}
inline TypedColumn notNegative(const char *name)
{
    TypedColumn c = col(name, ValueKind::Number);
    c.sign = Sign::NotNegative;
    return c;
}
} // namespace columns

// The column of that name (case-insensitive), or nullptr.
const TypedColumn *findColumn(const TypedColumns &columns, const QString &name);
// What a line's column is called in the refusals that name the line: "数量" for qty, "金额"
// for amt, ...; the column's own name where it has no other.
QString lineCaption(const QString &column);
// The one literal of a value text, checked against its column's kind; throws MethodError(400)
// ("remark的值不正确：...", for a number beyond the rule with why) otherwise. Dates come back
// as their text, flags as 0 or 1, numbers in their stored form (Money::stored()). subject
// replaces "remark的值" in the refusal ("明细第2行的金额": a line's value names its line).
QVariant typedLiteral(const TypedColumn &column, const QString &text, const QString &subject = {});
// The number of a Number or NonNegative column's value text, exactly; refused as above.
Money typedNumber(const TypedColumn &column, const QString &text, const QString &subject = {});

// Where the values checked below stand, for the refusals: a header (the column's name: "qty的值
// 不正确：…"), or a line, named by line() only when a refusal needs it ("明细第2行"), its columns
// by their captions ("明细第2行的数量不正确：…"). With db, an id column that names a row of a table
// (TypedColumn::reference) is refused when it names none.
struct ValuesAt {
    Database *db = nullptr;
    std::function<QString()> line = {};
};
// A new row's column and value lists: the same number of each, no column twice, only listed
// columns (extra: further names allowed, such as the key that ties a line to its bill); a
// Positive column it leaves out is refused as its 0.
void checkInsertLists(const QString &what, const TypedColumns &columns, const QString &cols, const QString &vals,
                      const QStringList &extra = {}, const ValuesAt &at = {});
// A SET list of "column=literal" items; a column fixed once saved is refused.
void checkSetList(const QString &what, const TypedColumns &columns, const QString &set, const ValuesAt &at = {});

} // namespace xh::server
