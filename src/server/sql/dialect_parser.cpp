// parseStatement(): a recursive-descent parser over the tokens of one statement. It builds
// the syntax tree only; the SQL of an engine is written from the tree elsewhere.
#include "dialect_parser.h"

#include "dialect.h"
#include "dialect_lexer.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace xh::server::sql::dialect {

namespace {

using namespace syntax;

const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("by"), QStringLiteral("having"),
        QStringLiteral("union"), QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("into"), QStringLiteral("on"), QStringLiteral("join"), QStringLiteral("inner"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("full"), QStringLiteral("cross"), QStringLiteral("outer"), QStringLiteral("as"), QStringLiteral("and"), QStringLiteral("or"),
        QStringLiteral("not"), QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("is"), QStringLiteral("in"), QStringLiteral("like"),
        QStringLiteral("between"), QStringLiteral("escape"), QStringLiteral("set"), QStringLiteral("values"), QStringLiteral("with"), QStringLiteral("option"), QStringLiteral("for"),
        QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("distinct"), QStringLiteral("all"), QStringLiteral("null"),
        QStringLiteral("case"), QStringLiteral("exists"), QStringLiteral("collate"), QStringLiteral("over"), QStringLiteral("update"), QStringLiteral("delete"), QStringLiteral("insert"),
        QStringLiteral("apply"), QStringLiteral("pivot"), QStringLiteral("unpivot"), QStringLiteral("fetch"), QStringLiteral("any"), QStringLiteral("some"), QStringLiteral("percent"),
        QStringLiteral("default"), QStringLiteral("output"),
    };
    return words;
}

// Locking hints do not change what a statement reads or writes; SQLite locks the whole file anyway.
const QSet<QString> &lockHints()
{
    static const QSet<QString> hints = {
        QStringLiteral("nolock"),   QStringLiteral("readuncommitted"), QStringLiteral("readcommitted"),
        QStringLiteral("holdlock"), QStringLiteral("updlock"),         QStringLiteral("rowlock"),
        QStringLiteral("paglock"),  QStringLiteral("tablock"),         QStringLiteral("tablockx"),
        QStringLiteral("xlock"),    QStringLiteral("readpast"),        QStringLiteral("nowait"),
        QStringLiteral("serializable"), QStringLiteral("repeatableread"),
    };
    return hints;
}

bool isNumericText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re.match(text).hasMatch();
}

// The name inside [..] or "..", lower case, for comparing names.
QString bareName(const Token &t)
{
    if (t.type == TokenType::QuotedName)
        return t.text.mid(1, t.text.size() - 2).toLower();
    return t.lower;
}

ExprPtr node(Expr::Kind kind, ValueType type = ValueType::Unknown, QString text = QString())
{
    auto e = std::make_unique<Expr>(kind);
    e->type = type;
    e->text = std::move(text);
    return e;
}

ExprPtr unaryNode(Expr::Kind kind, ExprPtr operand, ValueType type)
{
    ExprPtr e = node(kind, type);
    e->operands.push_back(std::move(operand));
    return e;
}

// The value of a string literal, its quotes undoubled.
QString literalValue(const Expr &e)
{
    return QString(e.text).replace(QStringLiteral("''"), QStringLiteral("'"));
}

class Parser
{
public:
    explicit Parser(const QString &source) : src_(source)
    {
        if (source.size() > kMaxStatementLength)
            throw DialectError(QStringLiteral("SQL语句过长（超过%1个字符），请缩小查询范围！").arg(kMaxStatementLength));
        toks_ = tokenize(source);
    }

    Statement statement();
    ExprPtr singleExpression();

private:
    // Counts one level of nesting for its lifetime; refuses what nests too deep.
    class Level
    {
    public:
        explicit Level(Parser &p) : p_(p)
        {
            if (++p_.depth_ > kMaxNesting)
                throw DialectError(QStringLiteral("SQL语句过于复杂（嵌套超过%1层），请简化查询条件！").arg(kMaxNesting));
        }
        ~Level() { --p_.depth_; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

    private:
        Parser &p_;
    };

    // Token access
    const Token &peek(size_t k = 0) const
    {
        const size_t j = i_ + k;
        return j < toks_.size() ? toks_[j] : toks_.back();
    }
    bool is(TokenType type, size_t k = 0) const { return peek(k).type == type; }
    bool isKw(const char *kw, size_t k = 0) const
    {
        const Token &t = peek(k);
        return t.type == TokenType::Word && t.lower == QLatin1StringView(kw);
    }
    bool isOp(const char *op, size_t k = 0) const
    {
        const Token &t = peek(k);
        return t.type == TokenType::Operator && t.text == QLatin1StringView(op);
    }
    const Token &next()
    {
        const Token &t = peek();
        if (t.type != TokenType::End) {
            ++i_;
            lastEnd_ = t.end;
        }
        return t;
    }
    bool acceptKw(const char *kw)
    {
        if (!isKw(kw))
            return false;
        next();
        return true;
    }
    bool accept(TokenType type)
    {
        if (!is(type))
            return false;
        next();
        return true;
    }
    void expectKw(const char *kw)
    {
        if (!acceptKw(kw))
            failNear(QStringLiteral("此处应为 %1").arg(QString::fromLatin1(kw).toUpper()));
    }
    void expect(TokenType type, const QString &what)
    {
        if (!accept(type))
            failNear(QStringLiteral("此处应为“%1”").arg(what));
    }
    void expectLeft() { expect(TokenType::LeftParen, QStringLiteral("(")); }
    void expectRight() { expect(TokenType::RightParen, QStringLiteral(")")); }
    bool isNameToken(size_t k = 0) const
    {
        const Token &t = peek(k);
        return t.type == TokenType::QuotedName || (t.type == TokenType::Word && !reservedWords().contains(t.lower));
    }

    [[noreturn]] static void fail(const QString &detail)
    {
        throw DialectError(QStringLiteral("不支持的SQL语法：%1").arg(detail));
    }
    [[noreturn]] void failNear(const QString &detail) const
    {
        const Token &t = peek();
        QString where;
        if (t.type == TokenType::End) {
            where = QStringLiteral("语句末尾");
        } else {
            where = src_.mid(t.pos, 24).simplified();
            if (t.pos + 24 < src_.size())
                where += QStringLiteral("…");
            where = QStringLiteral("“%1”处").arg(where);
        }
        fail(QStringLiteral("%1（%2）").arg(detail, where));
    }

    // Statements
    QueryPtr query();
    SelectCore selectCore();
    SelectItem selectItem();
    std::vector<TableSource> fromClause(QStringList *names);
    TableSource tableSource(QStringList *names);
    TablePrimary tablePrimary(QStringList *names);
    QString tableName(QString *bare);
    QString tableAlias(QStringList *names);
    void tableHints();
    std::vector<OrderItem> orderList();
    // written, when given, gets each expression as the client wrote it.
    std::vector<ExprPtr> exprList(std::vector<QString> *written = nullptr);
    void insertStatement(Statement &s);
    void updateStatement(Statement &s);
    void deleteStatement(Statement &s);

    // Expressions
    ExprPtr expr()
    {
        Level level(*this);
        return orExpr();
    }
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr predicate();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr primary();
    ExprPtr caseExpr();
    ExprPtr nameOrCall();
    ExprPtr call(const QStringList &parts, const QStringList &lowers);
    std::vector<ExprPtr> arguments();
    struct TypeName {
        QString name;    // lower case
        int length = -1; // -1: none given, -2: max
        int scale = -1;
    };
    TypeName typeName();
    ExprPtr conversion(ExprPtr value, const TypeName &type, std::optional<int> style);
    DatePart datePartArgument(const QString &function);
    static void harmonize(const std::vector<ExprPtr *> &operands);

    const QString &src_;
    std::vector<Token> toks_;
    size_t i_ = 0;
    qsizetype lastEnd_ = 0;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Statements

Statement Parser::statement()
{
    if (is(TokenType::End))
        fail(QStringLiteral("语句为空"));
    Statement s;
    if (isKw("select")) {
        s.kind = Statement::Kind::Select;
        s.query = query();
    } else if (isKw("insert")) {
        insertStatement(s);
    } else if (isKw("update")) {
        updateStatement(s);
    } else if (isKw("delete")) {
        deleteStatement(s);
    } else if (isKw("with")) {
        fail(QStringLiteral("WITH 公用表表达式"));
    } else if (isKw("top")) {
        fail(QStringLiteral("TOP 只能出现在完整的 SELECT 语句中"));
    } else {
        s.kind = Statement::Kind::Expressions;
        s.expressions = exprList();
    }
    if (accept(TokenType::Semicolon) && !is(TokenType::End))
        failNear(QStringLiteral("一次只能执行一条语句"));
    if (!is(TokenType::End))
        failNear(QStringLiteral("无法识别的语法"));
    return s;
}

ExprPtr Parser::singleExpression()
{
    if (is(TokenType::End))
        fail(QStringLiteral("条件为空"));
    ExprPtr e = expr();
    if (!is(TokenType::End))
        failNear(QStringLiteral("此处应为一个完整的条件"));
    return e;
}

QueryPtr Parser::query()
{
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
    if (isKw("top") && (is(TokenType::Number, 1) || is(TokenType::LeftParen, 1))) {
        next();
        if (accept(TokenType::LeftParen)) {
            core.topExpr = expr();
            expectRight();
        } else {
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

SelectItem Parser::selectItem()
{
    SelectItem item;
    if (isOp("*")) {
        next();
        return item;
    }
    // alias = expression
    if ((isNameToken() || is(TokenType::String)) && isOp("=", 1)) {
        const Token &a = next();
        next();
        item.alias = a.type == TokenType::String ? u'\'' + a.text + u'\'' : a.text;
        item.expr = expr();
        return item;
    }
    const qsizetype begin = peek().pos;
    item.expr = expr();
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
    if (is(TokenType::LeftParen) && !(is(TokenType::Word, 1) && lockHints().contains(peek(1).lower)))
        failNear(QStringLiteral("表值函数"));
    if (names)
        names->append(bare);
    tableHints();
    t.alias = tableAlias(names);
    tableHints();
    return t;
}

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
    if (acceptKw("as") && !isNameToken())
        failNear(QStringLiteral("AS 后应为别名"));
    if (!isNameToken())
        return {};
    const Token &t = next();
    if (names)
        names->append(bareName(t));
    return t.text;
}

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
        if (!is(TokenType::Word) || !lockHints().contains(peek().lower))
            failNear(QStringLiteral("表提示"));
        next();
        if (!accept(TokenType::Comma))
            break;
    }
    expectRight();
}

void Parser::insertStatement(Statement &s)
{
    s.kind = Statement::Kind::Insert;
    expectKw("insert");
    if (isKw("top"))
        failNear(QStringLiteral("INSERT TOP"));
    acceptKw("into");
    s.table = tableName(nullptr);
    if (is(TokenType::LeftParen) && !isKw("select", 1)) {
        next();
        do {
            if (!isNameToken())
                failNear(QStringLiteral("此处应为列名"));
            QString column = next().text;
            while (accept(TokenType::Dot)) {
                if (!isNameToken())
                    failNear(QStringLiteral("此处应为列名"));
                column = next().text;
            }
            s.columns.push_back(column);
        } while (accept(TokenType::Comma));
        expectRight();
    }
    if (acceptKw("values")) {
        do {
            expectLeft();
            s.rowsWritten.emplace_back();
            s.rows.push_back(exprList(&s.rowsWritten.back()));
            expectRight();
        } while (accept(TokenType::Comma));
    } else if (isKw("select")) {
        const qsizetype begin = peek().pos;
        s.query = query();
        s.queryWritten = src_.mid(begin, lastEnd_ - begin);
    } else if (isKw("default") && isKw("values", 1)) {
        next();
        next();
        s.defaultValues = true;
    } else {
        failNear(QStringLiteral("INSERT 语句应有 VALUES 或 SELECT"));
    }
}

void Parser::updateStatement(Statement &s)
{
    s.kind = Statement::Kind::Update;
    expectKw("update");
    if (isKw("top"))
        failNear(QStringLiteral("UPDATE TOP"));
    QString target;
    s.table = tableName(&target);
    tableHints();
    expectKw("set");
    do {
        if (!isNameToken())
            failNear(QStringLiteral("此处应为列名"));
        // SET t.col = .. names a column of the updated table; SQLite takes the bare column name.
        QString column = next().text;
        while (accept(TokenType::Dot)) {
            if (!isNameToken())
                failNear(QStringLiteral("此处应为列名"));
            column = next().text;
        }
        if (!isOp("="))
            failNear(QStringLiteral("此处应为“=”"));
        next();
        const qsizetype begin = peek().pos;
        ExprPtr value = expr();
        s.assignments.push_back({column, std::move(value), src_.mid(begin, lastEnd_ - begin)});
    } while (accept(TokenType::Comma));
    if (acceptKw("from")) {
        QStringList names;
        s.from = fromClause(&names);
        if (names.contains(target))
            fail(QStringLiteral("UPDATE … FROM 中再次引用被更新的表 %1").arg(target));
    }
    if (acceptKw("where"))
        s.where = expr();
}

void Parser::deleteStatement(Statement &s)
{
    s.kind = Statement::Kind::Delete;
    expectKw("delete");
    if (isKw("top"))
        failNear(QStringLiteral("DELETE TOP"));
    acceptKw("from");
    s.table = tableName(nullptr);
    tableHints();
    if (isKw("from"))
        failNear(QStringLiteral("DELETE … FROM 联接删除"));
    if (acceptKw("where"))
        s.where = expr();
}

// ---------------------------------------------------------------------------------------------
// Expressions. A chain of one operator is read in a loop into one node.

ExprPtr Parser::orExpr()
{
    ExprPtr first = andExpr();
    if (!isKw("or"))
        return first;
    ExprPtr chain = node(Expr::Kind::Or);
    chain->operands.push_back(std::move(first));
    while (acceptKw("or"))
        chain->operands.push_back(andExpr());
    return chain;
}

ExprPtr Parser::andExpr()
{
    ExprPtr first = notExpr();
    if (!isKw("and"))
        return first;
    ExprPtr chain = node(Expr::Kind::And);
    chain->operands.push_back(std::move(first));
    while (acceptKw("and"))
        chain->operands.push_back(notExpr());
    return chain;
}

ExprPtr Parser::notExpr()
{
    if (acceptKw("not")) {
        Level level(*this);
        return unaryNode(Expr::Kind::Not, notExpr(), ValueType::Unknown);
    }
    return predicate();
}

// Comparison operands meet as in the original database: next to a datetime the other side is
// read as a datetime ("2017-08-01" equals "2017-08-01 00:00:00"), next to a number a text
// literal is read as a number.
void Parser::harmonize(const std::vector<ExprPtr *> &operands)
{
    const auto any = [&](ValueType t) {
        return std::any_of(operands.begin(), operands.end(), [t](const ExprPtr *e) { return (*e)->type == t; });
    };
    if (any(ValueType::DateTime)) {
        for (ExprPtr *e : operands) {
            if ((*e)->type == ValueType::DateTime || (*e)->type == ValueType::Null)
                continue;
            *e = unaryNode(Expr::Kind::ToDateTime, std::move(*e), ValueType::DateTime);
        }
    } else if (any(ValueType::Number)) {
        for (ExprPtr *e : operands) {
            if ((*e)->kind != Expr::Kind::String)
                continue;
            const QString value = literalValue(**e);
            QString number;
            if (value.trimmed().isEmpty()) {
                number = QStringLiteral("0");
            } else if (isNumericText(value)) {
                number = value.trimmed();
                if (number.startsWith(u'+'))
                    number.remove(0, 1);
            } else {
                fail(QStringLiteral("无法将文本“%1”与数字比较").arg(value));
            }
            *e = node(Expr::Kind::Number, ValueType::Number, number);
        }
    }
}

ExprPtr Parser::predicate()
{
    ExprPtr l = additive();
    const Token &t = peek();
    if (t.type == TokenType::Operator
        && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" || t.text == u">"
            || t.text == u"<=" || t.text == u">=")) {
        const QString op = next().text;
        if (isKw("any") || isKw("all") || isKw("some"))
            failNear(QStringLiteral("ANY/ALL/SOME 子查询比较"));
        ExprPtr r = additive();
        harmonize({&l, &r});
        ExprPtr e = node(Expr::Kind::Compare);
        e->operands.push_back(std::move(l));
        e->operands.push_back(std::move(r));
        e->ops.push_back(op);
        return e;
    }
    if (acceptKw("is")) {
        ExprPtr e = node(Expr::Kind::IsNull);
        e->negated = acceptKw("not");
        expectKw("null");
        e->operands.push_back(std::move(l));
        return e;
    }
    const bool negated = isKw("not") && (isKw("like", 1) || isKw("between", 1) || isKw("in", 1));
    if (negated)
        next();
    if (acceptKw("like")) {
        ExprPtr e = node(Expr::Kind::Like);
        e->negated = negated;
        e->operands.push_back(std::move(l));
        e->operands.push_back(additive());
        if (acceptKw("escape"))
            e->operands.push_back(additive());
        return e;
    }
    if (acceptKw("between")) {
        ExprPtr low = additive();
        expectKw("and");
        ExprPtr high = additive();
        harmonize({&l, &low, &high});
        ExprPtr e = node(Expr::Kind::Between);
        e->negated = negated;
        e->operands.push_back(std::move(l));
        e->operands.push_back(std::move(low));
        e->operands.push_back(std::move(high));
        return e;
    }
    if (acceptKw("in")) {
        expectLeft();
        if (isKw("select")) {
            ExprPtr e = node(Expr::Kind::InQuery);
            e->negated = negated;
            e->operands.push_back(std::move(l));
            e->query = query();
            expectRight();
            return e;
        }
        ExprPtr e = node(Expr::Kind::InList);
        e->negated = negated;
        e->operands.push_back(std::move(l));
        do {
            e->operands.push_back(expr());
        } while (accept(TokenType::Comma));
        expectRight();
        std::vector<ExprPtr *> all;
        all.reserve(e->operands.size());
        for (ExprPtr &operand : e->operands)
            all.push_back(&operand);
        harmonize(all);
        return e;
    }
    return l;
}

ExprPtr Parser::additive()
{
    ExprPtr first = multiplicative();
    if (!isOp("+") && !isOp("-") && !isOp("&") && !isOp("|"))
        return first;
    ExprPtr chain = node(Expr::Kind::Additive);
    ValueType type = first->type;
    chain->operands.push_back(std::move(first));
    while (isOp("+") || isOp("-") || isOp("&") || isOp("|")) {
        const QString op = next().text;
        ExprPtr r = multiplicative();
        if (op == u"+" || op == u"-") {
            // The operand types decide at run time: texts concatenate, numbers add,
            // a datetime and a number add days.
            const bool plus = op == u"+";
            const ValueType l = type;
            if (l == ValueType::Null || r->type == ValueType::Null)
                type = ValueType::Null;
            else if (l == ValueType::DateTime || (plus && r->type == ValueType::DateTime))
                type = ValueType::DateTime;
            else if (l == ValueType::Number && r->type == ValueType::Number)
                type = ValueType::Number;
            else if (plus && l == ValueType::Text && r->type == ValueType::Text)
                type = ValueType::Text;
            else
                type = ValueType::Unknown;
        } else {
            type = ValueType::Number;
        }
        chain->ops.push_back(op);
        chain->operands.push_back(std::move(r));
    }
    chain->type = type;
    return chain;
}

ExprPtr Parser::multiplicative()
{
    ExprPtr first = unary();
    if (!isOp("*") && !isOp("/") && !isOp("%"))
        return first;
    ExprPtr chain = node(Expr::Kind::Multiplicative);
    ValueType type = first->type;
    chain->operands.push_back(std::move(first));
    while (isOp("*") || isOp("/") || isOp("%")) {
        chain->ops.push_back(next().text);
        ExprPtr r = unary();
        type = type == ValueType::Number && r->type == ValueType::Number ? ValueType::Number : ValueType::Unknown;
        chain->operands.push_back(std::move(r));
    }
    chain->type = type;
    return chain;
}

ExprPtr Parser::unary()
{
    if (isOp("-") || isOp("~")) {
        const bool minus = next().text == u"-";
        Level level(*this);
        ExprPtr operand = unary();
        const ValueType type = operand->type == ValueType::Number ? ValueType::Number : ValueType::Unknown;
        return unaryNode(minus ? Expr::Kind::Negate : Expr::Kind::BitNot, std::move(operand), type);
    }
    if (isOp("+")) {
        next();
        Level level(*this);
        return unary();
    }
    return primary();
}

ExprPtr Parser::primary()
{
    const Token &t = peek();
    switch (t.type) {
    case TokenType::Number:
        next();
        return node(Expr::Kind::Number, ValueType::Number, t.text);
    case TokenType::String:
        next();
        return node(Expr::Kind::String, ValueType::Text, t.text);
    case TokenType::Param:
        next();
        return node(Expr::Kind::Param, ValueType::Unknown, t.text);
    case TokenType::LeftParen: {
        next();
        if (isKw("select")) {
            ExprPtr e = node(Expr::Kind::Subquery);
            e->query = query();
            expectRight();
            return e;
        }
        ExprPtr inner = expr();
        expectRight();
        const ValueType type = inner->type;
        return unaryNode(Expr::Kind::Paren, std::move(inner), type);
    }
    case TokenType::Word:
        if (t.lower == u"null") {
            next();
            return node(Expr::Kind::Null, ValueType::Null);
        }
        if (t.lower == u"case")
            return caseExpr();
        if (t.lower == u"exists") {
            next();
            expectLeft();
            if (!isKw("select"))
                failNear(QStringLiteral("EXISTS 后应为子查询"));
            ExprPtr e = node(Expr::Kind::Exists);
            e->query = query();
            expectRight();
            return e;
        }
        if (t.lower == u"current_timestamp") {
            next();
            ExprPtr e = node(Expr::Kind::Call, ValueType::DateTime);
            e->function = Function::GetDate;
            return e;
        }
        if (reservedWords().contains(t.lower) && !is(TokenType::LeftParen, 1))
            failNear(QStringLiteral("此处不应出现关键字 %1").arg(t.text.toUpper()));
        return nameOrCall();
    case TokenType::QuotedName:
        return nameOrCall();
    case TokenType::End:
        failNear(QStringLiteral("语句不完整"));
    default:
        failNear(QStringLiteral("无法识别的语法"));
    }
}

ExprPtr Parser::caseExpr()
{
    Level level(*this);
    next(); // case
    ExprPtr e = node(Expr::Kind::Case);
    if (!isKw("when")) {
        e->hasOperand = true;
        e->operands.push_back(expr());
    }
    ValueType type = ValueType::Unknown;
    bool any = false;
    while (acceptKw("when")) {
        any = true;
        e->operands.push_back(expr());
        expectKw("then");
        ExprPtr r = expr();
        if (type == ValueType::Unknown || type == ValueType::Null)
            type = r->type;
        e->operands.push_back(std::move(r));
    }
    if (!any)
        failNear(QStringLiteral("CASE 后应为 WHEN"));
    if (acceptKw("else")) {
        e->hasElse = true;
        e->operands.push_back(expr());
    }
    expectKw("end");
    e->type = type == ValueType::Null ? ValueType::Unknown : type;
    return e;
}

ExprPtr Parser::nameOrCall()
{
    QStringList parts, lowers;
    bool star = false;
    for (;;) {
        const Token &t = next();
        parts << t.text;
        lowers << bareName(t);
        if (!is(TokenType::Dot))
            break;
        next();
        if (isOp("*")) {
            next();
            star = true;
            break;
        }
        if (!isNameToken())
            failNear(QStringLiteral("此处应为名称"));
    }
    if (!star && is(TokenType::LeftParen))
        return call(parts, lowers);
    if (parts.size() >= 3 && lowers.front() == u"dbo") {
        parts.removeFirst();
        lowers.removeFirst();
    }
    if (parts.size() > (star ? 1 : 2))
        fail(QStringLiteral("跨库或带架构的名称：%1").arg(parts.join(u'.')));
    if (star)
        return node(Expr::Kind::Star, ValueType::Unknown, parts.join(u'.') + QStringLiteral(".*"));
    return node(Expr::Kind::Column, ValueType::Unknown, parts.join(u'.'));
}

std::vector<ExprPtr> Parser::arguments()
{
    std::vector<ExprPtr> args;
    expectLeft();
    if (accept(TokenType::RightParen))
        return args;
    do {
        args.push_back(expr());
    } while (accept(TokenType::Comma));
    expectRight();
    return args;
}

DatePart Parser::datePartArgument(const QString &function)
{
    if (!is(TokenType::Word))
        failNear(QStringLiteral("%1 的第一个参数应为日期部分").arg(function));
    const Token &t = next();
    const auto part = datePartFromName(t.lower.toStdString());
    if (!part)
        fail(QStringLiteral("%1 的日期部分“%2”").arg(function, t.text));
    expect(TokenType::Comma, QStringLiteral(","));
    return *part;
}

ExprPtr Parser::call(const QStringList &parts, const QStringList &lowers)
{
    Level level(*this);
    const QString written = parts.join(u'.');
    QString name;
    if (parts.size() == 2 && lowers[0] == u"dbo") {
        if (lowers[1] != u"aa_getnamecode" && lowers[1] != u"aa_getnewprice")
            fail(QStringLiteral("函数 %1").arg(written));
        name = lowers[1];
    } else if (parts.size() == 1) {
        name = lowers[0];
    } else {
        fail(QStringLiteral("函数 %1").arg(written));
    }
    const auto argCount = [&](const std::vector<ExprPtr> &args, size_t min, size_t max) {
        if (args.size() < min || args.size() > max)
            fail(QStringLiteral("函数 %1 的参数个数不对").arg(written));
    };
    const auto make = [&](Function fn, std::vector<ExprPtr> args, ValueType type) {
        ExprPtr e = node(Expr::Kind::Call, type);
        e->function = fn;
        e->name = parts.last();
        e->operands = std::move(args);
        return e;
    };
    const auto firstKnown = [](const std::vector<ExprPtr> &args, size_t from) {
        for (size_t i = from; i < args.size(); ++i)
            if (args[i]->type != ValueType::Unknown && args[i]->type != ValueType::Null)
                return args[i]->type;
        return ValueType::Unknown;
    };

    // Functions whose arguments are not all expressions.
    if (name == u"datediff" || name == u"dateadd" || name == u"datepart") {
        expectLeft();
        const DatePart part = datePartArgument(name);
        std::vector<ExprPtr> rest;
        do {
            rest.push_back(expr());
        } while (accept(TokenType::Comma));
        expectRight();
        ExprPtr e;
        if (name == u"datepart") {
            argCount(rest, 1, 1);
            e = make(Function::DatePart, std::move(rest), ValueType::Number);
        } else {
            argCount(rest, 2, 2);
            e = name == u"datediff" ? make(Function::DateDiff, std::move(rest), ValueType::Number)
                                    : make(Function::DateAdd, std::move(rest), ValueType::DateTime);
        }
        e->datePart = part;
        return e;
    }
    if (name == u"cast") {
        expectLeft();
        ExprPtr value = expr();
        expectKw("as");
        const TypeName type = typeName();
        expectRight();
        return conversion(std::move(value), type, std::nullopt);
    }
    if (name == u"convert") {
        expectLeft();
        const TypeName type = typeName();
        expect(TokenType::Comma, QStringLiteral(","));
        ExprPtr value = expr();
        std::optional<int> style;
        if (accept(TokenType::Comma)) {
            if (!is(TokenType::Number))
                failNear(QStringLiteral("CONVERT 的样式应为整数"));
            bool ok = false;
            style = next().text.toInt(&ok);
            if (!ok)
                fail(QStringLiteral("CONVERT 样式 %1").arg(toks_[i_ - 1].text));
        }
        expectRight();
        return conversion(std::move(value), type, style);
    }
    if (name == u"count" || name == u"sum" || name == u"avg" || name == u"max" || name == u"min") {
        expectLeft();
        ExprPtr e = make(Function::Aggregate, {}, ValueType::Number);
        if (name == u"count" && isOp("*")) {
            next();
            e->starArgument = true;
        } else {
            if (acceptKw("distinct"))
                e->distinct = true;
            else
                acceptKw("all");
            e->operands.push_back(expr());
            if (name == u"max" || name == u"min")
                e->type = e->operands.front()->type;
        }
        expectRight();
        return e;
    }

    std::vector<ExprPtr> args = arguments();
    // Functions of a fixed number of arguments and a type of their own.
    struct FixedFunction {
        const char16_t *name;
        Function function;
        size_t arguments;
        ValueType type;
    };
    static constexpr FixedFunction fixedFunctions[] = {
        {u"getdate", Function::GetDate, 0, ValueType::DateTime},
        {u"len", Function::Length, 1, ValueType::Number},
        {u"substring", Function::Substring, 3, ValueType::Text},
        {u"left", Function::Left, 2, ValueType::Text},
        {u"charindex", Function::CharIndex, 2, ValueType::Number},
        {u"aa_getnamecode", Function::NameCode, 1, ValueType::Text},
        {u"aa_getnewprice", Function::NewPrice, 1, ValueType::Number},
        {u"abs", Function::Plain, 1, ValueType::Number},
        {u"upper", Function::Plain, 1, ValueType::Text},
        {u"lower", Function::Plain, 1, ValueType::Text},
        {u"ltrim", Function::Plain, 1, ValueType::Text},
        {u"rtrim", Function::Plain, 1, ValueType::Text},
        {u"replace", Function::Plain, 3, ValueType::Text},
    };
    for (const FixedFunction &f : fixedFunctions) {
        if (name == QStringView(f.name)) {
            argCount(args, f.arguments, f.arguments);
            return make(f.function, std::move(args), f.type);
        }
    }
    if (name == u"year" || name == u"month" || name == u"day") {
        argCount(args, 1, 1);
        ExprPtr e = make(Function::DatePart, std::move(args), ValueType::Number);
        e->datePart = name == u"year" ? DatePart::Year : name == u"month" ? DatePart::Month : DatePart::Day;
        return e;
    }
    if (name == u"isnull") {
        argCount(args, 2, 2);
        const ValueType type = firstKnown(args, 0);
        return make(Function::IsNull, std::move(args), type);
    }
    if (name == u"round") {
        argCount(args, 2, 2);
        if (args[1]->kind == Expr::Kind::Negate)
            fail(QStringLiteral("ROUND 的位数为负数"));
        return make(Function::Plain, std::move(args), ValueType::Number);
    }
    if (name == u"coalesce") {
        argCount(args, 2, 1000);
        const ValueType type = firstKnown(args, 0);
        return make(Function::Plain, std::move(args), type);
    }
    if (name == u"nullif") {
        argCount(args, 2, 2);
        const ValueType type = args[0]->type;
        return make(Function::Plain, std::move(args), type);
    }
    if (name == u"iif") {
        argCount(args, 3, 3);
        const ValueType type = firstKnown(args, 1);
        return make(Function::Plain, std::move(args), type);
    }
    fail(QStringLiteral("函数 %1").arg(written));
}

Parser::TypeName Parser::typeName()
{
    if (!is(TokenType::Word))
        failNear(QStringLiteral("此处应为数据类型"));
    TypeName type;
    type.name = next().lower;
    if (accept(TokenType::LeftParen)) {
        if (acceptKw("max")) {
            type.length = -2;
        } else {
            if (!is(TokenType::Number))
                failNear(QStringLiteral("数据类型的长度应为整数"));
            type.length = next().text.toInt();
            if (accept(TokenType::Comma)) {
                if (!is(TokenType::Number))
                    failNear(QStringLiteral("数据类型的小数位数应为整数"));
                type.scale = next().text.toInt();
            }
        }
        expectRight();
    }
    return type;
}

// The conversion of value to a data type, with the style of CONVERT when one was given.
ExprPtr Parser::conversion(ExprPtr value, const TypeName &type, std::optional<int> style)
{
    const QString &t = type.name;
    const int length = type.length;
    const int scale = type.scale;
    ExprPtr e = node(Expr::Kind::Convert);
    e->style = style;
    e->operands.push_back(std::move(value));
    const bool hasStyle = style.has_value();
    if (t == u"nvarchar" || t == u"varchar") {
        if (hasStyle && !isTextStyle(*style))
            fail(QStringLiteral("CONVERT 样式 %1").arg(*style));
        e->conversion = Conversion::Text;
        // Without a length the original database cuts a conversion to 30 characters.
        e->length = length == -2 ? -1 : (length < 0 ? 30 : length);
        e->type = ValueType::Text;
        return e;
    }
    if (t == u"datetime" || t == u"smalldatetime" || t == u"datetime2" || t == u"date") {
        if (hasStyle && !isDatetimeInputStyle(*style))
            fail(QStringLiteral("CONVERT 样式 %1").arg(*style));
        e->conversion = t == u"date" ? Conversion::Date : Conversion::DateTime;
        e->type = t == u"date" ? ValueType::Unknown : ValueType::DateTime;
        return e;
    }
    if (hasStyle)
        fail(QStringLiteral("转换为 %1 时的 CONVERT 样式").arg(t));
    e->type = ValueType::Number;
    if (t == u"int" || t == u"bigint" || t == u"smallint" || t == u"tinyint") {
        e->conversion = Conversion::Integer;
        return e;
    }
    if (t == u"float" || t == u"real") {
        e->conversion = Conversion::Real;
        return e;
    }
    if (t == u"decimal" || t == u"numeric" || t == u"money" || t == u"smallmoney") {
        e->conversion = Conversion::Decimal;
        e->scale = t.endsWith(u"money") ? 4 : std::max(scale, 0);
        return e;
    }
    fail(QStringLiteral("转换为类型 %1").arg(t));
}

} // namespace

syntax::Statement parseStatement(const QString &sql)
{
    Parser parser(sql);
    return parser.statement();
}

syntax::ExprPtr parseExpression(const QString &sql)
{
    Parser parser(sql);
    return parser.singleExpression();
}

} // namespace xh::server::sql::dialect
