// The syntax tree of one statement or fragment of the client's dialect, as the parser
// reads it and before any engine's SQL is written from it. What the tree holds is the
// meaning in the client's dialect (value types, comparisons that read text as a date,
// the functions by what they do); how an engine spells it is the emitter's business.
// Chains of the same operator (a and b and c, a + b - c) are one node with a list of
// operands, so that a long chain is neither deep nor costly to build or write out.
#pragma once

#include "dialect_datetime.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace xh::server::sql::syntax {

// What an expression is known to give, as far as the statement alone tells.
enum class ValueType { Unknown, Null, Number, Text, DateTime };

struct Expr;
struct Query;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

// The functions the dialect offers, by what they do.
enum class Function {
    GetDate,       // getdate(), current_timestamp
    DatePart,      // datepart(part, x), year(x), month(x), day(x)
    DateDiff,      // datediff(part, a, b)
    DateAdd,       // dateadd(part, n, x)
    IsNull,        // isnull(a, b)
    Length,        // len(x): trailing blanks left out
    Substring,     // substring(x, start, length)
    Left,          // left(x, n)
    CharIndex,     // charindex(needle, haystack)
    NameCode,      // dbo.aa_getnamecode(x)
    NewPrice,      // dbo.aa_getnewprice(goodsid)
    Plain,         // same name and arguments on every engine: round, abs, upper, lower, ltrim,
                   // rtrim, replace, coalesce, nullif, iif
    Aggregate,     // count, sum, avg, max, min
};

// The target of cast(x as t) and convert(t, x[, style]).
enum class Conversion { Text, DateTime, Date, Integer, Real, Decimal };

struct Expr {
    enum class Kind {
        Number,      // text: the number as written (a leading '-' only where a text was read as a number)
        String,      // text: between the quotes, quotes still doubled
        Null,
        Param,       // text: ? or :name
        Column,      // text: the name as written, parts joined by '.'
        Star,        // text: "name.*"
        Paren,       // (operands[0])
        Subquery,    // (query)
        Exists,      // exists (query)
        Negate,      // -operands[0]
        BitNot,      // ~operands[0]
        Not,         // not operands[0]
        Or,          // operands joined by or
        And,         // operands joined by and
        Additive,    // operands[0] ops[0] operands[1] ...; ops: + - (by value type) and & |
        Multiplicative, // ops: * / %
        Compare,     // operands[0] ops[0] operands[1]; ops: = <> != < > <= >=
        IsNull,      // operands[0] is [not] null
        Like,        // operands[0] [not] like operands[1] [escape operands[2]]
        Between,     // operands[0] [not] between operands[1] and operands[2]
        InList,      // operands[0] [not] in (operands[1..])
        InQuery,     // operands[0] [not] in (query)
        Case,        // case [operands[0] when hasOperand] when/then pairs [else]
        Call,        // function with operands as arguments
        Convert,     // conversion of operands[0]
        ToDateTime,  // operands[0] read as a datetime, for a comparison with one
    };

    explicit Expr(Kind k) : kind(k) {}

    Kind kind;
    ValueType type = ValueType::Unknown;
    QString text;
    std::vector<ExprPtr> operands;
    std::vector<QString> ops; // Additive, Multiplicative, Compare
    bool negated = false;     // not like / not between / not in / is not null
    QueryPtr query;           // Subquery, Exists, InQuery

    // Case
    bool hasOperand = false;  // case x when ...: operands[0] is x
    bool hasElse = false;     // the last operand is the else branch

    // Call
    Function function = Function::Plain;
    QString name;             // the name as written (Plain, Aggregate)
    dialect::DatePart datePart = dialect::DatePart::Day;
    bool distinct = false;    // Aggregate: count(distinct x)
    bool starArgument = false; // Aggregate: count(*)

    // Convert
    Conversion conversion = Conversion::Text;
    int length = -1;          // Text: characters kept, -1 all
    int scale = 0;            // Decimal
    std::optional<int> style;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;       // as written (a name, or a 'text' with its quotes); empty: none
    QString written;     // the expression as the client wrote it, which names an unnamed column
};

struct TableSource;
using TableSourcePtr = std::unique_ptr<TableSource>;

struct TablePrimary {
    enum class Kind { Table, Derived, Nested };
    Kind kind = Kind::Table;
    QString name;           // Table: the table as written
    QString alias;
    QueryPtr query;         // Derived
    TableSourcePtr nested;  // Nested: ( source )
};

struct Join {
    QString kind;        // "join", "inner join", "left join", "cross join", ...
    TablePrimary table;
    ExprPtr on;          // empty for a cross join
};

struct TableSource {
    TablePrimary first;
    std::vector<Join> joins;
};

struct SelectCore {
    bool distinct = false;
    // top N: the row count, a number as written or an expression.
    QString topNumber;
    ExprPtr topExpr;
    std::vector<SelectItem> items; // an item without expr is the plain *
    std::vector<TableSource> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    bool hasTop() const { return !topNumber.isEmpty() || topExpr; }
};

struct OrderItem {
    ExprPtr expr;
    QString direction; // "", "asc" or "desc"
};

struct Query {
    struct Member {
        QString op; // "" for the first, else "union", "union all", "except", "intersect"
        SelectCore core;
    };
    std::vector<Member> members;
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    QString column;
    ExprPtr value;
    QString written; // the value as the client wrote it
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Expressions };
    Kind kind = Kind::Expressions;
    QueryPtr query;                         // Select; Insert from a select
    QString table;                          // Insert, Update, Delete
    std::vector<QString> columns;           // Insert
    std::vector<std::vector<ExprPtr>> rows; // Insert ... values
    std::vector<std::vector<QString>> rowsWritten; // Insert ... values: each value as the client wrote it
    QString queryWritten;                   // Insert from a select: the select as the client wrote it
    bool defaultValues = false;             // Insert ... default values
    std::vector<Assignment> assignments;    // Update
    std::vector<TableSource> from;          // Update ... from
    ExprPtr where;                          // Update, Delete
    std::vector<ExprPtr> expressions;       // a condition or a list of expressions on its own
};

} // namespace xh::server::sql::syntax
