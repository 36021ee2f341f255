// The SQLite writer: appends to one text as it walks the tree, so the cost is linear in
// the size of the tree. Chains are written in a loop; the walk is only as deep as the
// parser let the statement nest.
#include "dialect_sqlite.h"

#include "dialect_dayrange.h"
#include "rowscope.h"

#include <map>
#include <optional>
#include <unordered_set>

namespace xh::server::sql::dialect {

namespace {

using namespace syntax;

// Binding strength of the operator at the top of an expression as written.
enum Prec { kOr = 1, kAnd, kNot, kCompare, kAdditive, kMultiplicative, kUnary, kAtom };

// The writer asks for this when it puts - or ~ before an operand. For a chain of additive
// operators the last one counts, because it is the outermost: a & b - c ends up as one call of
// xh_sub, but a - b & c has & at its top.
int precedence(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Or:
        return kOr;
    case Expr::Kind::And:
        return kAnd;
    case Expr::Kind::Not:
        return kNot;
    case Expr::Kind::Compare:
    case Expr::Kind::IsNull:
    case Expr::Kind::Like:
    case Expr::Kind::Between:
    case Expr::Kind::InList:
    case Expr::Kind::InQuery:
        return kCompare;
    case Expr::Kind::Additive:
        // + and - become function calls; & and | stay operators.
        return e.ops.back() == u"+" || e.ops.back() == u"-" ? kAtom : kAdditive;
    case Expr::Kind::Multiplicative:
        return kMultiplicative;
    case Expr::Kind::Negate:
    case Expr::Kind::BitNot:
        return kUnary;
    default:
        return kAtom;
    }
}

// Doubles the quotes inside the name, so a"b becomes "a""b" and stays one identifier.
QString quoteName(const QString &text)
{
    QString s = text;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// The day text of a column, convert(nvarchar[(n)], column, 23) with n of 10 or more, or a
// column the statement defines as one (dayTexts): the column, as written; empty for any other
// expression.
QString dayOfColumn(const Expr &e, const QHash<QString, QString> *dayTexts)
{
    // The keys of dayTexts are lower case, which makes the lookup ignore case. A column that is
    // not in the map gives an empty text, the same answer as for other expressions.
    if (e.kind == Expr::Kind::Column && dayTexts)
        return dayTexts->value(e.text.toLower());
    // A conversion without a style also differs from 23 and is left out. A negative length means
    // none was given; one below 10 would cut the day short, as nvarchar(7) leaves only 2024-05.
    if (e.kind != Expr::Kind::Convert || e.conversion != Conversion::Text || e.style != 23 || (e.length >= 0 && e.length < 10))
        return {};
    const Expr &value = *e.operands[0];
    return value.kind == Expr::Kind::Column ? value.text : QString();
}

// Only a string literal can be a day here. A parameter or a computed value gives an invalid date,
// which the callers take as no day.
QDate dayOf(const Expr &e)
{
    return e.kind == Expr::Kind::String ? dayLiteral(e.text) : QDate();
}

// A comparison of a column's day text with a day literal, and the days it keeps: from low to
// high, either open.
struct DayComparison {
    // The column behind the day text, which the range is written on, not the text itself.
    QString column;
    // Both ends belong to the range, and an invalid date marks an open end.
    QDate low;
    QDate high;
};

// Gives no value for a form that does not narrow the column to one run of days. The range may be
// wider than the comparison, because the comparison itself is still written after it.
std::optional<DayComparison> dayComparison(const Expr &e, const QHash<QString, QString> *dayTexts)
{
    DayComparison c;
    // A negated between keeps the days on both sides of a gap, which one range cannot express.
    if (e.kind == Expr::Kind::Between && !e.negated) {
        c.column = dayOfColumn(*e.operands[0], dayTexts);
        c.low = dayOf(*e.operands[1]);
        c.high = dayOf(*e.operands[2]);
        if (c.column.isEmpty() || !c.low.isValid() || !c.high.isValid())
            return std::nullopt;
        return c;
    }
    if (e.kind != Expr::Kind::Compare || e.ops.size() != 1)
        return std::nullopt;
    QString op = e.ops[0];
    c.column = dayOfColumn(*e.operands[0], dayTexts);
    QDate day = dayOf(*e.operands[1]);
    if (c.column.isEmpty()) {
        // 'day' op column: the column on the other side of the operator.
        c.column = dayOfColumn(*e.operands[1], dayTexts);
        day = dayOf(*e.operands[0]);
        // Turning the operator round changes its first character: '2024-05-01' <= d becomes d >=
        // '2024-05-01'. From <> this makes ><, which matches no branch below and so gives no
        // range, just as <> does.
        if (op.startsWith(u'<'))
            op.replace(0, 1, u'>');
        else if (op.startsWith(u'>'))
            op.replace(0, 1, u'<');
    }
    if (c.column.isEmpty() || !day.isValid())
        return std::nullopt;
    // For > the day itself stays in the range, one day more than needed, and the comparison
    // removes it. For < '2024-05-01' the last day is 2024-04-30. An equality sets both ends, so it
    // can give a range on its own.
    if (op == u"=")
        c.low = c.high = day;
    else if (op == u">=" || op == u">")
        c.low = day;
    else if (op == u"<=")
        c.high = day;
    else if (op == u"<")
        // Below a day is up to the day before: a day text is below it, and so is every text
        // below it (a range ends where the day begins).
        c.high = day.addDays(-1);
    else
        return std::nullopt;
    return c;
}

// Writes one tree by appending to out. The methods call each other as the tree nests: statement()
// and query() reach expr(), and expr() returns to query() for subqueries. An instance serves one
// call of writeSqlite(), since out and daysCovered_ are not reset.
class Writer
{
public:
    // Text is only added at the end; selectItem() relies on this when it reads back what it has
    // just written.
    QString out;
    QStringList *tables = nullptr; // the tables read, when asked for
    // Not owned, and null when the caller names no such columns. The keys must be lower case, as
    // dayOfColumn() looks them up that way.
    const QHash<QString, QString> *dayTexts = nullptr;

    void statement(const Statement &s);
    void query(const Query &q);
    void expr(const Expr &e);

private:
    // Comparisons of a day text with days whose range was written before them.
    std::unordered_set<const Expr *> daysCovered_;
    // Returns the ranges without writing them, and marks the comparisons they cover, so it has to
    // run before the terms are written.
    QString dayRanges(const Expr &conjunction);
    // Writes the range together with the comparison and returns true; on false nothing has been
    // written and the caller goes on.
    bool dayRangeOfOne(const Expr &comparison);
    void core(const SelectCore &c);
    void selectItem(const SelectItem &item);
    void tableSource(const TableSource &t);
    void tablePrimary(const TablePrimary &t);
    // Items before from are skipped: an in list passes 1 because operand 0 is the value being
    // tested.
    void list(const std::vector<ExprPtr> &items, size_t from = 0);
    void call(const Expr &e);
    void conversion(const Expr &e);
    void datePartCall(const char *function, const Expr &e);
};

void Writer::statement(const Statement &s)
{
    switch (s.kind) {
    case Statement::Kind::Select:
        query(*s.query);
        return;
    case Statement::Kind::Insert:
        // The target of an insert, update or delete is written directly and not through
        // tablePrimary(), so it does not enter the list of tables read. Tables in a from clause or
        // a subquery do.
        out += QStringLiteral("insert into ") + s.table;
        if (!s.columns.empty()) {
            out += QStringLiteral(" (");
            for (size_t i = 0; i < s.columns.size(); ++i) {
                if (i)
                    out += QStringLiteral(", ");
                out += s.columns[i];
            }
            out += u')';
        }
        // Rows come first, then a query; with neither, the row is made of defaults.
        if (!s.rows.empty()) {
            out += QStringLiteral(" values ");
            for (size_t i = 0; i < s.rows.size(); ++i) {
                if (i)
                    out += QStringLiteral(", ");
                out += u'(';
                list(s.rows[i]);
                out += u')';
            }
        } else if (s.query) {
            out += u' ';
            query(*s.query);
        } else {
            out += QStringLiteral(" default values");
        }
        return;
    case Statement::Kind::Update:
        out += QStringLiteral("update ") + s.table + QStringLiteral(" set ");
        for (size_t i = 0; i < s.assignments.size(); ++i) {
            if (i)
                out += QStringLiteral(", ");
            out += s.assignments[i].column + QStringLiteral(" = ");
            expr(*s.assignments[i].value);
        }
        if (!s.from.empty()) {
            out += QStringLiteral(" from ");
            for (size_t i = 0; i < s.from.size(); ++i) {
                if (i)
                    out += QStringLiteral(", ");
                tableSource(s.from[i]);
            }
        }
        if (s.where) {
            out += QStringLiteral(" where ");
            expr(*s.where);
        }
        return;
    case Statement::Kind::Delete:
        out += QStringLiteral("delete from ") + s.table;
        if (s.where) {
            out += QStringLiteral(" where ");
            expr(*s.where);
        }
        return;
    case Statement::Kind::Expressions:
        list(s.expressions);
        return;
    }
}

void Writer::query(const Query &q)
{
    // TOP is a row limit; in a compound select it limits its own member.
    const auto limit = [this](const SelectCore &c) {
        // A limit given as an expression is put in parentheses; a plain number is written as the
        // parser kept it.
        if (c.topExpr) {
            out += u'(';
            expr(*c.topExpr);
            out += u')';
        } else {
            out += c.topNumber;
        }
    };
    const bool compound = q.members.size() > 1;
    for (const Query::Member &m : q.members) {
        if (!m.op.isEmpty())
            out += u' ' + m.op + u' ';
        // SQLite takes a limit only at the end of a compound select, where it would cut the whole
        // result. The member is therefore wrapped: select top 5 a from t union select b from u
        // becomes select * from (select a from t limit 5) union select b from u.
        if (compound && m.core.hasTop()) {
            out += QStringLiteral("select * from (");
            core(m.core);
            out += QStringLiteral(" limit ");
            limit(m.core);
            out += u')';
        } else {
            core(m.core);
        }
    }
    if (!q.orderBy.empty()) {
        out += QStringLiteral(" order by ");
        for (size_t i = 0; i < q.orderBy.size(); ++i) {
            if (i)
                out += QStringLiteral(", ");
            expr(*q.orderBy[i].expr);
            if (!q.orderBy[i].direction.isEmpty())
                out += u' ' + q.orderBy[i].direction;
        }
    }
    // A single select has its limit after order by, so that the rows are sorted before they are
    // cut: select top 3 a from t order by a becomes select a from t order by a limit 3.
    if (!compound && q.members.front().core.hasTop()) {
        out += QStringLiteral(" limit ");
        limit(q.members.front().core);
    }
}

// Leaves the row limit to query(), because its place depends on whether the select stands alone.
void Writer::core(const SelectCore &c)
{
    out += c.distinct ? QStringLiteral("select distinct ") : QStringLiteral("select ");
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (i)
            out += QStringLiteral(", ");
        selectItem(c.items[i]);
    }
    if (!c.from.empty()) {
        out += QStringLiteral(" from ");
        for (size_t i = 0; i < c.from.size(); ++i) {
            if (i)
                out += QStringLiteral(", ");
            tableSource(c.from[i]);
        }
    }
    if (c.where) {
        out += QStringLiteral(" where ");
        expr(*c.where);
    }
    if (!c.groupBy.empty()) {
        out += QStringLiteral(" group by ");
        list(c.groupBy);
    }
    if (c.having) {
        out += QStringLiteral(" having ");
        expr(*c.having);
    }
}

void Writer::selectItem(const SelectItem &item)
{
    // This is how the parser marks a bare *.
    if (!item.expr) {
        out += u'*';
        return;
    }
    // The position where this item starts in out, kept as an index because out may move in memory
    // as it grows. The text from here on is compared with the source: isnull(a, 0) is written as
    // ifnull(a, 0) and so gets the name "isnull(a, 0)", while a * 2 comes out unchanged and needs
    // none.
    const qsizetype begin = out.size();
    expr(*item.expr);
    if (!item.alias.isEmpty()) {
        out += QStringLiteral(" as ") + item.alias;
        return;
    }
    const Expr::Kind k = item.expr->kind;
    if (k == Expr::Kind::Column || k == Expr::Kind::Star || item.written.isEmpty())
        return;
    // The column keeps the name the client wrote, as the original database reports it.
    if (QStringView(out).mid(begin) != item.written)
        out += QStringLiteral(" as ") + quoteName(item.written);
}

void Writer::tableSource(const TableSource &t)
{
    tablePrimary(t.first);
    for (const Join &j : t.joins) {
        out += u' ' + j.kind + u' ';
        tablePrimary(j.table);
        // A cross join has no condition.
        if (j.on) {
            out += QStringLiteral(" on ");
            expr(*j.on);
        }
    }
}

void Writer::tablePrimary(const TablePrimary &t)
{
    switch (t.kind) {
    case TablePrimary::Kind::Table:
        if (tables) {
            // Each table is listed once, in the order of first reading, however often the
            // statement names it.
            const QString bare = bareTableName(t.name);
            if (!tables->contains(bare))
                tables->append(bare);
        }
        // A table the caller reads only in part is read as the subquery of its rows in scope,
        // under the name the statement uses for it (rowscope.h).
        if (const QString scoped = scopedTableSource(t.name); !scoped.isEmpty()) {
            // Without an alias the subquery takes the table's own name, so that a column written
            // as Orders.id still finds it.
            out += u'(' + scoped + QStringLiteral(") as ") + (t.alias.isEmpty() ? t.name : t.alias);
            return;
        }
        out += t.name;
        if (!t.alias.isEmpty())
            out += u' ' + t.alias;
        return;
    case TablePrimary::Kind::Derived:
        out += u'(';
        // Goes through query() again, so tables inside the derived table are listed and scoped as
        // well.
        query(*t.query);
        out += u')';
        if (!t.alias.isEmpty())
            out += QStringLiteral(" as ") + t.alias;
        return;
    case TablePrimary::Kind::Nested:
        out += u'(';
        tableSource(*t.nested);
        out += u')';
        return;
    }
}

void Writer::list(const std::vector<ExprPtr> &items, size_t from)
{
    for (size_t i = from; i < items.size(); ++i) {
        if (i > from)
            out += QStringLiteral(", ");
        expr(*items[i]);
    }
}

// Parentheses of the statement are nodes of their own and are written back where they stood, so
// the infix operators add none. Only the unary operators, a negative number and an added day range
// bring their own.
void Writer::expr(const Expr &e)
{
    const auto &o = e.operands;
    // A chain such as a or b or c is one node with three operands, so its length does not deepen
    // the recursion.
    const auto infixChain = [&](const QString &separator) {
        for (size_t i = 0; i < o.size(); ++i) {
            if (i)
                out += separator;
            expr(*o[i]);
        }
    };
    switch (e.kind) {
    case Expr::Kind::Number:
        // A text read as a negative number keeps its sign inside parentheses.
        if (e.text.startsWith(u'-'))
            out += u'(' + e.text + u')';
        else
            out += e.text;
        return;
    case Expr::Kind::String:
        // Nothing is escaped here: a quote inside the text has to be doubled in the node already.
        out += u'\'' + e.text + u'\'';
        return;
    case Expr::Kind::Null:
        out += QStringLiteral("null");
        return;
    case Expr::Kind::Param:
    case Expr::Kind::Column:
    case Expr::Kind::Star:
        out += e.text;
        return;
    case Expr::Kind::Paren:
        out += u'(';
        expr(*o[0]);
        out += u')';
        return;
    case Expr::Kind::Subquery:
        out += u'(';
        query(*e.query);
        out += u')';
        return;
    case Expr::Kind::Exists:
        out += QStringLiteral("exists (");
        query(*e.query);
        out += u')';
        return;
    case Expr::Kind::Negate:
    case Expr::Kind::BitNot: {
        out += e.kind == Expr::Kind::Negate ? u'-' : u'~';
        // The parentheses also keep two minus signs apart: a negated negation is written -(-a),
        // since -- would start a comment in SQLite. A negative number counts as an atom because it
        // brings its own parentheses.
        const bool bare = precedence(*o[0]) == kAtom;
        if (!bare)
            out += u'(';
        expr(*o[0]);
        if (!bare)
            out += u')';
        return;
    }
    case Expr::Kind::Not:
        out += QStringLiteral("not ");
        expr(*o[0]);
        return;
    case Expr::Kind::Or:
        infixChain(QStringLiteral(" or "));
        return;
    case Expr::Kind::And: {
        // Must come before the terms are written. It marks the comparisons it covers, and without
        // the marks each equality or between among them would write its own range again. For d >=
        // '2024-05-01' and d < '2024-06-01' the range runs from 2024-05-01 to 2024-05-31.
        const QString ranges = dayRanges(e);
        if (!ranges.isEmpty())
            out += ranges + QStringLiteral(" and ");
        infixChain(QStringLiteral(" and "));
        return;
    }
    case Expr::Kind::Additive: {
        // a + b & c - d is written xh_sub(xh_add(a, b) & c, d): first the openings of the
        // functions, innermost last, then the operands in order.
        for (auto it = e.ops.rbegin(); it != e.ops.rend(); ++it) {
            if (*it == u"+")
                out += QStringLiteral("xh_add(");
            else if (*it == u"-")
                out += QStringLiteral("xh_sub(");
        }
        expr(*o[0]);
        for (size_t i = 0; i < e.ops.size(); ++i) {
            const QString &op = e.ops[i];
            // Each + or - closes the innermost function still open, which matches the one opening
            // written for it above. In the example, b closes xh_add, c follows & inside xh_sub,
            // and d closes xh_sub.
            if (op == u"+" || op == u"-") {
                out += QStringLiteral(", ");
                expr(*o[i + 1]);
                out += u')';
            } else {
                out += u' ' + op + u' ';
                expr(*o[i + 1]);
            }
        }
        return;
    }
    case Expr::Kind::Compare:
    case Expr::Kind::Between:
        // Comes back here for the same node to write the comparison itself; by then the node is
        // marked, the call returns false and the plain form below is used.
        if (dayRangeOfOne(e))
            return;
        if (e.kind == Expr::Kind::Between) {
            expr(*o[0]);
            out += e.negated ? QStringLiteral(" not between ") : QStringLiteral(" between ");
            expr(*o[1]);
            out += QStringLiteral(" and ");
            expr(*o[2]);
            return;
        }
        // Only a comparison gets this far, and it has the same shape as a multiplicative chain:
        // operator i stands between operands i and i + 1.
        [[fallthrough]];
    case Expr::Kind::Multiplicative:
        expr(*o[0]);
        for (size_t i = 0; i < e.ops.size(); ++i) {
            out += u' ' + e.ops[i] + u' ';
            expr(*o[i + 1]);
        }
        return;
    case Expr::Kind::IsNull:
        expr(*o[0]);
        out += e.negated ? QStringLiteral(" is not null") : QStringLiteral(" is null");
        return;
    case Expr::Kind::Like:
        expr(*o[0]);
        out += e.negated ? QStringLiteral(" not like ") : QStringLiteral(" like ");
        expr(*o[1]);
        // A third operand is the escape character.
        if (o.size() > 2) {
            out += QStringLiteral(" escape ");
            expr(*o[2]);
        }
        return;
    case Expr::Kind::InList:
    case Expr::Kind::InQuery:
        // Operand 0 is the tested value for both forms; the rest is either the remaining operands
        // or the query.
        expr(*o[0]);
        out += e.negated ? QStringLiteral(" not in (") : QStringLiteral(" in (");
        if (e.kind == Expr::Kind::InQuery)
            query(*e.query);
        else
            list(o, 1);
        out += u')';
        return;
    case Expr::Kind::Case: {
        out += QStringLiteral("case");
        // The operands lie in one row: the tested value if there is one, the pairs of when and
        // then, and the else value if there is one.
        size_t i = 0;
        if (e.hasOperand) {
            out += u' ';
            expr(*o[i++]);
        }
        // For case x when 1 then 'a' else 'b' end there are four operands and whenEnd is 3. The
        // loop starts at 1, writes the pair 1 and 'a', and stops at 3, which leaves 'b' for the
        // else.
        const size_t whenEnd = o.size() - (e.hasElse ? 1 : 0);
        for (; i + 1 < whenEnd; i += 2) {
            out += QStringLiteral(" when ");
            expr(*o[i]);
            out += QStringLiteral(" then ");
            expr(*o[i + 1]);
        }
        if (e.hasElse) {
            out += QStringLiteral(" else ");
            expr(*o.back());
        }
        out += QStringLiteral(" end");
        return;
    }
    case Expr::Kind::Call:
        call(e);
        return;
    case Expr::Kind::Convert:
        conversion(e);
        return;
    case Expr::Kind::ToDateTime:
        out += QStringLiteral("xh_datetime(");
        expr(*o[0]);
        out += u')';
        return;
    }
}

// The comparisons of day texts with days among the terms of a conjunction (and of the
// conjunctions in parentheses within it), per column: the range of the column that their
// days bound from both sides (the latest first day, the earliest last day), written once
// before the terms. The terms stay as they are, so the rows are the same; the range only lets
// an index of the column find them.
QString Writer::dayRanges(const Expr &conjunction)
{
    // What is known so far of one column: the narrowest range its terms give, and the terms
    // themselves, to be marked if the range is written.
    struct Bounds {
        QString column;
        QDate low;
        QDate high;
        std::vector<const Expr *> terms;
    };
    // Keyed by the column in lower case, so D and d share their bounds. The map is sorted, which
    // gives the ranges a fixed order. A column with a table prefix and one without count as two.
    std::map<QString, Bounds> byColumn;
    // Nested conjunctions wait on this stack instead of being visited by recursion.
    std::vector<const Expr *> pending{&conjunction};
    while (!pending.empty()) {
        const Expr *e = pending.back();
        pending.pop_back();
        for (const ExprPtr &term : e->operands) {
            const Expr *t = term.get();
            while (t->kind == Expr::Kind::Paren)
                t = t->operands[0].get();
            // Only conjunctions are opened up. A comparison under or or not does not hold for
            // every row kept, so it must not narrow the range.
            if (t->kind == Expr::Kind::And) {
                pending.push_back(t);
                continue;
            }
            // An outer conjunction has already used this term. That happens when a conjunction in
            // parentheses is written after the one around it.
            if (daysCovered_.count(t))
                continue;
            const std::optional<DayComparison> c = dayComparison(*t, dayTexts);
            if (!c)
                continue;
            Bounds &b = byColumn[c->column.toLower()];
            b.column = c->column;
            // The terms all hold at once, so their ranges are intersected: from 2024-05-01, from
            // 2024-05-10 and up to 2024-05-31 leave 2024-05-10 to 2024-05-31.
            if (c->low.isValid() && (!b.low.isValid() || c->low > b.low))
                b.low = c->low;
            if (c->high.isValid() && (!b.high.isValid() || c->high < b.high))
                b.high = c->high;
            b.terms.push_back(t);
        }
    }
    QStringList ranges;
    for (const auto &[name, b] : byColumn) {
        // A column bounded from one side only gets no range, and its terms stay unmarked.
        if (!b.low.isValid() || !b.high.isValid())
            continue;
        const QString range = dayRangeCondition(b.column, b.low, b.high);
        if (range.isEmpty())
            continue;
        ranges << range;
        // Marked only once the range is certain to be written; terms left unmarked can still get a
        // range of their own in dayRangeOfOne().
        daysCovered_.insert(b.terms.begin(), b.terms.end());
    }
    return ranges.join(QStringLiteral(" and "));
}

// A comparison that bounds a day text from both sides on its own (=, between), outside a
// conjunction that took it: the range, then the comparison. False when it is none.
bool Writer::dayRangeOfOne(const Expr &comparison)
{
    if (daysCovered_.count(&comparison))
        return false;
    const std::optional<DayComparison> c = dayComparison(comparison, dayTexts);
    if (!c || !c->low.isValid() || !c->high.isValid())
        return false;
    const QString range = dayRangeCondition(c->column, c->low, c->high);
    if (range.isEmpty())
        return false;
    // Must come before expr(), which would otherwise call this method for the same node without
    // end.
    daysCovered_.insert(&comparison);
    // The parentheses keep the pair together under a not in front of it: not d = '2024-05-01' has
    // to negate the range and the comparison as one.
    out += u'(' + range + QStringLiteral(" and ");
    expr(comparison);
    out += u')';
    return true;
}

// The date part, a bare word in the statement, becomes a quoted first argument; the operands
// follow in their order.
void Writer::datePartCall(const char *function, const Expr &e)
{
    out += QLatin1StringView(function) + QStringLiteral("('") + QLatin1StringView(datePartName(e.datePart)) + QStringLiteral("', ");
    list(e.operands);
    out += u')';
}

void Writer::call(const Expr &e)
{
    const auto &o = e.operands;
    // For functions whose arguments keep their number and order, so only the name changes, if
    // anything.
    const auto plain = [&](const QString &name) {
        out += name + u'(';
        list(o);
        out += u')';
    };
    switch (e.function) {
    case Function::GetDate:
        // The constant argument lets the function keep one reading of the clock per execution.
        out += QStringLiteral("xh_getdate(0)");
        return;
    case Function::DatePart:
        datePartCall("xh_datepart", e);
        return;
    case Function::DateDiff:
        datePartCall("xh_datediff", e);
        return;
    case Function::DateAdd:
        datePartCall("xh_dateadd", e);
        return;
    case Function::IsNull:
        plain(QStringLiteral("ifnull"));
        return;
    // With the blanks trimmed, len('ab  ') gives 2, where length() alone would give 4.
    case Function::Length:
        // len() leaves trailing blanks out.
        out += QStringLiteral("length(rtrim(");
        expr(*o[0]);
        out += QStringLiteral("))");
        return;
    // Both functions count characters from 1, so the start position needs no shift.
    case Function::Substring:
        plain(QStringLiteral("substr"));
        return;
    // The first characters are a substring from position 1: left(s, 3) becomes substr(s, 1, 3).
    case Function::Left:
        out += QStringLiteral("substr(");
        expr(*o[0]);
        out += QStringLiteral(", 1, ");
        expr(*o[1]);
        out += u')';
        return;
    // The arguments change places, since instr() takes the searched text first: charindex('b', s)
    // becomes instr(s, 'b'). Both count from 1 and give 0 when nothing is found.
    case Function::CharIndex:
        out += QStringLiteral("instr(");
        expr(*o[1]);
        out += QStringLiteral(", ");
        expr(*o[0]);
        out += u')';
        return;
    case Function::NameCode:
        plain(QStringLiteral("aa_getnamecode"));
        return;
    case Function::NewPrice:
        plain(QStringLiteral("aa_getnewprice"));
        return;
    case Function::Plain:
        plain(e.name);
        return;
    case Function::Aggregate:
        out += e.name + u'(';
        // Has to be tested before operand 0 is used, as the star is a flag on the node and not an
        // operand.
        if (e.starArgument) {
            out += u'*';
        } else {
            if (e.distinct)
                out += QStringLiteral("distinct ");
            expr(*o[0]);
        }
        out += u')';
        return;
    }
}

void Writer::conversion(const Expr &e)
{
    const Expr &value = *e.operands[0];
    switch (e.conversion) {
    case Conversion::Text:
        // Style and length are passed on for the function to apply: null stands for a missing
        // style, and a length that was not given goes through as the negative number the node
        // holds.
        out += QStringLiteral("xh_totext(");
        expr(value);
        out += QStringLiteral(", ") + (e.style ? QString::number(*e.style) : QStringLiteral("null")) + QStringLiteral(", ")
               + QString::number(e.length) + u')';
        return;
    case Conversion::DateTime:
        out += QStringLiteral("xh_datetime(");
        expr(value);
        out += u')';
        return;
    case Conversion::Date:
        out += QStringLiteral("xh_date(");
        expr(value);
        out += u')';
        return;
    case Conversion::Integer:
        // The cast drops the fraction and does not round: 2.9 becomes 2.
        out += QStringLiteral("cast(");
        expr(value);
        out += QStringLiteral(" as integer)");
        return;
    case Conversion::Real:
        out += QStringLiteral("cast(");
        expr(value);
        out += QStringLiteral(" as real)");
        return;
    case Conversion::Decimal:
        // Without decimals the result is made an integer, because round() returns a real in
        // SQLite: 2.6 becomes 3 and not 3.0. A cast to integer alone would give 2.
        if (e.scale == 0) {
            out += QStringLiteral("cast(round(cast(");
            expr(value);
            out += QStringLiteral(" as real)) as integer)");
        } else {
            // The inner cast gives round() a number even when the value is text; with a scale of
            // 2, '1.239' becomes 1.24.
            out += QStringLiteral("round(cast(");
            expr(value);
            out += QStringLiteral(" as real), ") + QString::number(e.scale) + u')';
        }
        return;
    }
}

} // namespace

// Names found are appended to tables, which is not cleared first and may be null. Without a map of
// day texts, only explicit conversions of a column are recognised as days.
QString writeSqlite(const Statement &statement, QStringList *tables)
{
    Writer w;
    w.tables = tables;
    w.statement(statement);
    return w.out;
}

QString writeSqlite(const Statement &statement, const QHash<QString, QString> &dayTexts, QStringList *tables)
{
    // A copy with lower-case keys, as dayOfColumn() expects them. Keys that differ only in case
    // fall together, and one of their values remains.
    QHash<QString, QString> lower;
    for (auto it = dayTexts.cbegin(); it != dayTexts.cend(); ++it)
        lower.insert(it.key().toLower(), it.value());
    Writer w;
    // The writer keeps only the address, so the copy has to live until statement() returns, as it
    // does here.
    w.dayTexts = &lower;
    w.tables = tables;
    w.statement(statement);
    return w.out;
}

// Writes an expression on its own, with no statement around it. Subqueries inside it still add to
// tables, and comparisons of converted columns still get their day ranges.
QString writeSqlite(const Expr &expression, QStringList *tables)
{
    Writer w;
    w.tables = tables;
    w.expr(expression);
    return w.out;
}

} // namespace xh::server::sql::dialect
