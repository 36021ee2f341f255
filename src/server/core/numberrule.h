// The one rule of the numbers a request writes into a table, whichever method carries them: a
// bill's header or line (bills/billcolumns.h), a master record with its detail rows, a category,
// a long text's record, a stored file's record, a column layout, an imported sheet row. What a
// number column holds its table declares:
// - numeric: a quantity, price, amount or rate, one of the books' numbers (common/money.h): a
//   number literal, finite, of at most four decimals and less than 10^11 in size;
// - integer: an id, a code, a count: a whole number literal (64 bits); a client's fragment may
//   write it as a text too ("sex='0'", as the staff editor writes a code).
// A value beyond the rule is refused in words naming the field, the value and why
// ("sprice的值不正确：1e308（绝对值须小于100000000000）") before anything is written; null
// stays null. Yes/no columns are no numbers here: any value written is stored as 0 or 1
// (schema.h).
#pragma once

#include "callcontext.h"
#include "common/money.h"

#include <QString>
#include <optional>

namespace xh::server {

class Database;

// "<subject>不正确：<text>": a value that is not of its field's kind.
MethodError badValue(const QString &subject, const QString &text);
// Why a text is no number of the books' rule, as a refusal adds it: "（绝对值须小于
// 100000000000）", "（最多保留4位小数）"; empty for a text that is no number at all.
QString numberRuleReason(Money::ParseError why);
// A number of the books' rule, read exactly from its text (never through a double); refused
// (400) in the words above. subject: "sprice的值", "明细第2行的数量".
Money decimalValue(const QString &subject, const QString &text);
// A whole number, a decimal integer literal of 64 bits ("12", "-1"), or nothing for null;
// refused as above.
std::optional<qint64> wholeValue(const QString &subject, const QString &text);

// What a column holds as a number, by the type its table declares.
enum class NumberKind { None, Decimal, Whole };
NumberKind numberKindOf(const QString &declaredType);

// A column whose figures are held to a narrower bound than the rule's, on every path that writes
// it (the fragments below, the data import): a product's 参考进价 (aa_goods.pprice) is the price
// its purchase lines are proposed at, one a purchase or stock-in line may carry, below the bound
// of prices (common/money.h). A value at the bound or beyond is refused naming the field
// ("参考进价超出范围（须小于50000）！"). It is the value the request writes that is held, never
// one stored: a stored figure may be hidden from the writer (docs/RIGHTS.md). Other columns pass.
void requireWithinColumnBound(const QString &table, const QString &column, Money value);

// Every value an insert or update composed from the client's fragments gives a number column of
// the table it writes is null or one literal of the column's kind: no expression, no text, no
// second value, nothing beyond the rule, nor beyond its column's own bound
// (requireWithinColumnBound). Throws MethodError(400) naming the first column that breaks it
// ("<column>的值不正确：…"). Other statements pass.
void checkWrittenNumbers(Database &db, const QString &table, const QString &clientSql);

} // namespace xh::server
