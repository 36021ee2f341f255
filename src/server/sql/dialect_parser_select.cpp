// The select query of the dialect's parser: the query and its members, the select list, the
// from clause with its tables and joins, order by and lists of expressions.
#include "dialect_parser_internal.h"

namespace xh::server::sql::dialect::parsing {

namespace {

// Locking hints do not change what a statement reads or writes; SQLite locks the whole file anyway.
const QSet<QString> &lockHints()
{
    // Built on the first call and shared by the later ones. The entries are in lower case because
    // they are looked up with the lower form of a token.
    static const QSet<QString> hints = {
        QStringLiteral("nolock"),   QStringLiteral("readuncommitted"), QStringLiteral("readcommitted"),
        QStringLiteral("holdlock"), QStringLiteral("updlock"),         QStringLiteral("rowlock"),
        QStringLiteral("paglock"),  QStringLiteral("tablock"),         QStringLiteral("tablockx"),
        QStringLiteral("xlock"),    QStringLiteral("readpast"),        QStringLiteral("nowait"),
        QStringLiteral("serializable"), QStringLiteral("repeatableread"),
    };
    return hints;
}

} // namespace

// Reads the members of a compound select into one flat list, each with the operator that stands
// before it; the first has an empty one. Order by is read after the last member, so it belongs to
// the whole query.
QueryPtr Parser::query()
{
    // Held until the query is read, since a derived table leads back here through selectCore(),
    // fromClause() and tablePrimary().
    Level level(*this);
    auto q = std::make_unique<Query>();
    q->members.push_back({QString(), selectCore()});
    for (;;) {
        QString op;
        if (acceptKw("union"))
            op = acceptKw("all") ? QStringLiteral("union all") : QStringLiteral("union");
        else if (acceptKw("except"))
            op = QStringLiteral("except");
        else if (acceptKw("intersect"))
            op = QStringLiteral("intersect");
        else
            break;
        // A member in parentheses, as in union (select a from t), is refused here as well.
        if (!isKw("select"))
            failNear(QStringLiteral("此处应为 SELECT"));
        q->members.push_back({op, selectCore()});
    }
    if (acceptKw("order")) {
        expectKw("by");
        q->orderBy = orderList();
    }
    if (isKw("offset") || isKw("fetch"))
        failNear(QStringLiteral("OFFSET/FETCH"));
    if (isKw("for") || isKw("option"))
        failNear(QStringLiteral("FOR/OPTION 子句"));
    return q;
}

SelectCore Parser::selectCore()
{
    expectKw("select");
    SelectCore core;
    if (acceptKw("distinct"))
        core.distinct = true;
    else
        acceptKw("all");
    // The word top is the row limit only before a number or a parenthesis; in select top, a from t
    // it is left to selectItem().
    if (isKw("top") && (is(TokenType::Number, 1) || is(TokenType::LeftParen, 1))) {
        next();
        if (accept(TokenType::LeftParen)) {
            core.topExpr = expr();
            expectRight();
        } else {
            // The number stays text and reaches the writer as it is, so 1.5 and 1e3 have to be
            // turned away here.
            const Token &n = next();
            if (n.text.contains(u'.') || n.text.contains(u'e') || n.text.contains(u'E'))
                fail(QStringLiteral("TOP 后应为整数：%1").arg(n.text));
            core.topNumber = n.text;
        }
        if (isKw("percent"))
            failNear(QStringLiteral("TOP … PERCENT"));
        if (isKw("with") && isKw("ties", 1))
            failNear(QStringLiteral("TOP … WITH TIES"));
    }
    core.items.push_back(selectItem());
    while (accept(TokenType::Comma))
        core.items.push_back(selectItem());
    if (isKw("into"))
        failNear(QStringLiteral("SELECT … INTO"));
    // With a null list the methods below collect no names of tables or aliases.
    if (acceptKw("from"))
        core.from = fromClause(nullptr);
    if (acceptKw("where"))
        core.where = expr();
    if (acceptKw("group")) {
        expectKw("by");
        if (isKw("all"))
            failNear(QStringLiteral("GROUP BY ALL"));
        core.groupBy = exprList();
        if (isKw("with"))
            failNear(QStringLiteral("WITH ROLLUP/CUBE"));
    }
    if (acceptKw("having"))
        core.having = expr();
    return core;
}

// Reads a bare *, alias = expression, or an expression with an optional alias after it. An item
// whose expression is null stands for the bare *, and the writer tests for exactly that.
SelectItem Parser::selectItem()
{
    SelectItem item;
    if (isOp("*")) {
        next();
        return item;
    }
    // alias = expression
    if ((isNameToken() || is(TokenType::String)) && isOp("=", 1)) {
        // Two tokens decide this form before expr() is tried: total = a is an alias, while in
        // t.total = a the second token is a dot and expr() gets the whole text.
        const Token &a = next();
        next();
        // An alias given as a string gets its quotes back, so that the writer can put either kind
        // after "as" unchanged.
        item.alias = a.type == TokenType::String ? u'\'' + a.text + u'\'' : a.text;
        item.expr = expr();
        return item;
    }
    const qsizetype begin = peek().pos;
    item.expr = expr();
    // Taken before the alias is read, because lastEnd_ moves with the tokens: for a+b as total
    // this is a+b.
    item.written = src_.mid(begin, lastEnd_ - begin);
    if (acceptKw("as")) {
        if (!isNameToken() && !is(TokenType::String))
            failNear(QStringLiteral("AS 后应为别名"));
    }
    if (isNameToken())
        item.alias = next().text;
    else if (is(TokenType::String))
        item.alias = u'\'' + next().text + u'\'';
    return item;
}

// The direction stays empty when none is written, and the writer then adds none.
std::vector<OrderItem> Parser::orderList()
{
    std::vector<OrderItem> out;
    do {
        OrderItem item;
        item.expr = expr();
        if (acceptKw("asc"))
            item.direction = QStringLiteral("asc");
        else if (acceptKw("desc"))
            item.direction = QStringLiteral("desc");
        out.push_back(std::move(item));
    } while (accept(TokenType::Comma));
    return out;
}

// When written is given, it receives the source text of each expression at the same index as the
// result, without the comma that follows.
std::vector<ExprPtr> Parser::exprList(std::vector<QString> *written)
{
    std::vector<ExprPtr> out;
    do {
        const qsizetype begin = peek().pos;
        out.push_back(expr());
        if (written)
            written->push_back(src_.mid(begin, lastEnd_ - begin));
    } while (accept(TokenType::Comma));
    return out;
}

std::vector<TableSource> Parser::fromClause(QStringList *names)
{
    std::vector<TableSource> out;
    do {
        out.push_back(tableSource(names));
    } while (accept(TokenType::Comma));
    return out;
}

// Joins are kept in a flat list in the order written, so a long chain costs a loop and not
// recursion; only parentheses nest.
TableSource Parser::tableSource(QStringList *names)
{
    Level level(*this);
    TableSource source;
    source.first = tablePrimary(names);
    for (;;) {
        QString kind;
        if (isKw("cross") && isKw("apply", 1))
            failNear(QStringLiteral("CROSS APPLY"));
        if (isKw("outer") && isKw("apply", 1))
            failNear(QStringLiteral("OUTER APPLY"));
        if (acceptKw("join")) {
            kind = QStringLiteral("join");
        } else if (isKw("inner") && isKw("join", 1)) {
            next();
            next();
            kind = QStringLiteral("inner join");
        } else if (isKw("cross") && isKw("join", 1)) {
            next();
            next();
            kind = QStringLiteral("cross join");
        } else if (isKw("left") || isKw("right") || isKw("full")) {
            // The optional outer is dropped, so LEFT OUTER JOIN and left join both become left
            // join.
            const QString side = next().lower;
            acceptKw("outer");
            expectKw("join");
            kind = side + QStringLiteral(" join");
        } else {
            break;
        }
        Join join;
        join.kind = kind;
        join.table = tablePrimary(names);
        // Only a cross join goes without a condition; the writer takes a null one to mean there is
        // no on clause.
        if (kind != u"cross join") {
            expectKw("on");
            join.on = expr();
        }
        source.joins.push_back(std::move(join));
    }
    return source;
}

TablePrimary Parser::tablePrimary(QStringList *names)
{
    TablePrimary t;
    if (accept(TokenType::LeftParen)) {
        // A select right after the parenthesis makes a derived table. Anything else is a nested
        // join, so in ((select a from t) x join y on x.a = y.a) the derived table is found one
        // level further in.
        if (isKw("select")) {
            t.kind = TablePrimary::Kind::Derived;
            t.query = query();
            expectRight();
            t.alias = tableAlias(names);
            return t;
        }
        t.kind = TablePrimary::Kind::Nested;
        t.nested = std::make_unique<TableSource>(tableSource(names));
        expectRight();
        return t;
    }
    QString bare;
    t.name = tableName(&bare);
    // A parenthesis after the name is a hint list in t (nolock) but a call in f(1); the word
    // inside it decides.
    if (is(TokenType::LeftParen) && !(is(TokenType::Word, 1) && lockHints().contains(peek(1).lower)))
        failNear(QStringLiteral("表值函数"));
    // The table name is added before its alias: from Orders o gives two entries, the table and
    // then o.
    if (names)
        names->append(bare);
    // Hints can stand on either side of the alias, as in t with (nolock) a and t a with (nolock),
    // hence the two calls.
    tableHints();
    t.alias = tableAlias(names);
    tableHints();
    return t;
}

// Returns the name as the token has it; bare, when given, receives what bareName() makes of it.
QString Parser::tableName(QString *bare)
{
    if (!isNameToken())
        failNear(QStringLiteral("此处应为表名"));
    std::vector<Token> parts{next()};
    while (is(TokenType::Dot)) {
        next();
        if (!isNameToken())
            failNear(QStringLiteral("此处应为表名"));
        parts.push_back(next());
    }
    // Only a two-part name loses its dbo: dbo.Orders becomes Orders, while db.dbo.Orders keeps
    // three parts and fails below.
    if (parts.size() == 2 && bareName(parts[0]) == u"dbo")
        parts.erase(parts.begin());
    if (parts.size() != 1)
        fail(QStringLiteral("跨库或带架构的表名：%1").arg(src_.mid(parts.front().pos, parts.back().end - parts.front().pos)));
    if (bare)
        *bare = bareName(parts[0]);
    return parts[0].text;
}

QString Parser::tableAlias(QStringList *names)
{
    // After "as" a name must follow; without it the alias is optional and an empty text means
    // there is none.
    if (acceptKw("as") && !isNameToken())
        failNear(QStringLiteral("AS 后应为别名"));
    if (!isNameToken())
        return {};
    const Token &t = next();
    if (names)
        names->append(bareName(t));
    return t.text;
}

// Reads past the hints and keeps nothing of them. When neither form is present, no token is
// consumed.
void Parser::tableHints()
{
    const bool withHints = isKw("with") && is(TokenType::LeftParen, 1);
    const bool bareHints = is(TokenType::LeftParen) && is(TokenType::Word, 1) && lockHints().contains(peek(1).lower);
    if (!withHints && !bareHints)
        return;
    if (withHints)
        next();
    next();
    for (;;) {
        // On entry only the first word of a bare list has been checked, and none of a with list.
        // Every word is checked here, so with (index(i)) is refused.
        if (!is(TokenType::Word) || !lockHints().contains(peek().lower))
            failNear(QStringLiteral("表提示"));
        next();
        if (!accept(TokenType::Comma))
            break;
    }
    expectRight();
}

} // namespace xh::server::sql::dialect::parsing
