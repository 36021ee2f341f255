// translate(): reads a statement of the client's dialect with a recursive-descent parser
// and writes the SQLite statement as it goes. Whatever the parser does not know is
// refused with a DialectError; nothing is passed on unread.
#include "dialect.h"

#include "dialect_datetime.h"
#include "dialect_lexer.h"

#include <QRegularExpression>
#include <QSet>

namespace xh::server::sql {

namespace {

using dialect::Token;
using dialect::TokenType;

// What an expression is known to give, as far as the statement alone tells.
enum class ValueType { Unknown, Null, Number, Text, DateTime };

// Binding strength of the operator at the top of an expression.
enum Prec { kOr = 1, kAnd, kNot, kCompare, kAdditive, kMultiplicative, kUnary, kAtom };

struct Expr {
    Expr() = default;
    explicit Expr(QString text, ValueType valueType = ValueType::Unknown, int precedence = kAtom)
        : sql(std::move(text)), type(valueType), prec(precedence)
    {
    }

    QString sql;
    ValueType type = ValueType::Unknown;
    int prec = kAtom;
    bool column = false;  // a plain column reference
    bool star = false;    // * or name.*
    bool literal = false; // a string literal
    QString literalValue; // its text, quotes undoubled
};

struct TypeName {
    QString name; // lower case
    int length = -1; // -1: none given, -2: max
    int scale = -1;
};

struct SelectCore {
    QString sql;
    QString limit;
};

QString quoteName(const QString &text)
{
    QString s = text;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// The name inside [..] or "..", lower case, for comparing names.
QString bareName(const Token &t)
{
    if (t.type == TokenType::QuotedName)
        return t.text.mid(1, t.text.size() - 2).toLower();
    return t.lower;
}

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

class Translator
{
public:
    explicit Translator(const QString &source) : src_(source), toks_(dialect::tokenize(source)) {}

    QString run();

private:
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
    QString query();
    SelectCore selectCore();
    QString selectItem();
    QString fromClause(QStringList *names);
    QString tableSource(QStringList *names);
    QString tablePrimary(QStringList *names);
    QString tableName(QString *bare);
    QString tableAlias(QStringList *names);
    void tableHints();
    QString orderList();
    QString insertStatement();
    QString updateStatement();
    QString deleteStatement();

    // Expressions
    Expr expr() { return orExpr(); }
    Expr orExpr();
    Expr andExpr();
    Expr notExpr();
    Expr predicate();
    Expr additive();
    Expr multiplicative();
    Expr unary();
    Expr primary();
    Expr caseExpr();
    Expr nameOrCall();
    Expr call(const QStringList &parts, const QStringList &lowers);
    std::vector<Expr> arguments();
    Expr conversion(const Expr &value, const TypeName &type, int style, bool hasStyle);
    TypeName typeName();
    dialect::DatePart datePartArgument(const QString &function);
    QString exprList();
    static void harmonize(std::vector<Expr *> operands);

    const QString &src_;
    std::vector<Token> toks_;
    size_t i_ = 0;
    qsizetype lastEnd_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Statements

QString Translator::run()
{
    if (is(TokenType::End))
        fail(QStringLiteral("语句为空"));
    QString out;
    if (isKw("select")) {
        out = query();
    } else if (isKw("insert")) {
        out = insertStatement();
    } else if (isKw("update")) {
        out = updateStatement();
    } else if (isKw("delete")) {
        out = deleteStatement();
    } else if (isKw("with")) {
        fail(QStringLiteral("WITH 公用表表达式"));
    } else if (isKw("top")) {
        fail(QStringLiteral("TOP 只能出现在完整的 SELECT 语句中"));
    } else {
        // A condition or a list of expressions on its own.
        out = expr().sql;
        while (accept(TokenType::Comma))
            out += QStringLiteral(", ") + expr().sql;
    }
    if (accept(TokenType::Semicolon) && !is(TokenType::End))
        failNear(QStringLiteral("一次只能执行一条语句"));
    if (!is(TokenType::End))
        failNear(QStringLiteral("无法识别的语法"));
    return out;
}

QString Translator::query()
{
    std::vector<std::pair<QString, SelectCore>> members;
    members.push_back({QString(), selectCore()});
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
        members.push_back({op, selectCore()});
    }
    QString order;
    if (acceptKw("order")) {
        expectKw("by");
        order = QStringLiteral(" order by ") + orderList();
    }
    if (isKw("offset") || isKw("fetch"))
        failNear(QStringLiteral("OFFSET/FETCH"));
    if (isKw("for") || isKw("option"))
        failNear(QStringLiteral("FOR/OPTION 子句"));

    if (members.size() == 1) {
        const SelectCore &c = members.front().second;
        return c.sql + order + (c.limit.isEmpty() ? QString() : QStringLiteral(" limit ") + c.limit);
    }
    // In a compound select TOP limits its own member; the ORDER BY belongs to the whole.
    QString out;
    for (const auto &[op, c] : members) {
        if (!op.isEmpty())
            out += u' ' + op + u' ';
        if (c.limit.isEmpty())
            out += c.sql;
        else
            out += QStringLiteral("select * from (%1 limit %2)").arg(c.sql, c.limit);
    }
    return out + order;
}

SelectCore Translator::selectCore()
{
    expectKw("select");
    SelectCore core;
    QString s = QStringLiteral("select");
    if (acceptKw("distinct"))
        s += QStringLiteral(" distinct");
    else
        acceptKw("all");
    if (isKw("top") && (is(TokenType::Number, 1) || is(TokenType::LeftParen, 1))) {
        next();
        if (accept(TokenType::LeftParen)) {
            core.limit = u'(' + expr().sql + u')';
            expectRight();
        } else {
            const Token &n = next();
            if (n.text.contains(u'.') || n.text.contains(u'e') || n.text.contains(u'E'))
                fail(QStringLiteral("TOP 后应为整数：%1").arg(n.text));
            core.limit = n.text;
        }
        if (isKw("percent"))
            failNear(QStringLiteral("TOP … PERCENT"));
        if (isKw("with") && isKw("ties", 1))
            failNear(QStringLiteral("TOP … WITH TIES"));
    }
    s += u' ' + selectItem();
    while (accept(TokenType::Comma))
        s += QStringLiteral(", ") + selectItem();
    if (isKw("into"))
        failNear(QStringLiteral("SELECT … INTO"));
    if (acceptKw("from"))
        s += QStringLiteral(" from ") + fromClause(nullptr);
    if (acceptKw("where"))
        s += QStringLiteral(" where ") + expr().sql;
    if (acceptKw("group")) {
        expectKw("by");
        if (isKw("all"))
            failNear(QStringLiteral("GROUP BY ALL"));
        s += QStringLiteral(" group by ") + exprList();
        if (isKw("with"))
            failNear(QStringLiteral("WITH ROLLUP/CUBE"));
    }
    if (acceptKw("having"))
        s += QStringLiteral(" having ") + expr().sql;
    core.sql = s;
    return core;
}

QString Translator::selectItem()
{
    if (isOp("*")) {
        next();
        return QStringLiteral("*");
    }
    // alias = expression
    if ((isNameToken() || is(TokenType::String)) && isOp("=", 1)) {
        const Token &a = next();
        next();
        const QString alias = a.type == TokenType::String ? u'\'' + a.text + u'\'' : a.text;
        return expr().sql + QStringLiteral(" as ") + alias;
    }
    const qsizetype begin = peek().pos;
    const Expr e = expr();
    const QString original = src_.mid(begin, lastEnd_ - begin);
    QString alias;
    if (acceptKw("as")) {
        if (!isNameToken() && !is(TokenType::String))
            failNear(QStringLiteral("AS 后应为别名"));
    }
    if (isNameToken()) {
        alias = next().text;
    } else if (is(TokenType::String)) {
        alias = u'\'' + next().text + u'\'';
    }
    if (!alias.isEmpty())
        return e.sql + QStringLiteral(" as ") + alias;
    if (e.column || e.star || e.sql == original)
        return e.sql;
    // The column keeps the name the client wrote, as the original database reports it.
    return e.sql + QStringLiteral(" as ") + quoteName(original);
}

QString Translator::orderList()
{
    QString out;
    for (;;) {
        out += expr().sql;
        if (acceptKw("asc"))
            out += QStringLiteral(" asc");
        else if (acceptKw("desc"))
            out += QStringLiteral(" desc");
        if (!accept(TokenType::Comma))
            break;
        out += QStringLiteral(", ");
    }
    return out;
}

QString Translator::exprList()
{
    QString out = expr().sql;
    while (accept(TokenType::Comma))
        out += QStringLiteral(", ") + expr().sql;
    return out;
}

QString Translator::fromClause(QStringList *names)
{
    QString out = tableSource(names);
    while (accept(TokenType::Comma))
        out += QStringLiteral(", ") + tableSource(names);
    return out;
}

QString Translator::tableSource(QStringList *names)
{
    QString out = tablePrimary(names);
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
        out += u' ' + kind + u' ' + tablePrimary(names);
        if (kind != u"cross join") {
            expectKw("on");
            out += QStringLiteral(" on ") + expr().sql;
        }
    }
    return out;
}

QString Translator::tablePrimary(QStringList *names)
{
    if (accept(TokenType::LeftParen)) {
        if (isKw("select")) {
            const QString q = query();
            expectRight();
            const QString alias = tableAlias(names);
            return u'(' + q + u')' + (alias.isEmpty() ? QString() : QStringLiteral(" as ") + alias);
        }
        const QString inner = tableSource(names);
        expectRight();
        return u'(' + inner + u')';
    }
    QString bare;
    QString out = tableName(&bare);
    if (is(TokenType::LeftParen) && !(is(TokenType::Word, 1) && lockHints().contains(peek(1).lower)))
        failNear(QStringLiteral("表值函数"));
    if (names)
        names->append(bare);
    tableHints();
    const QString alias = tableAlias(names);
    if (!alias.isEmpty())
        out += u' ' + alias;
    tableHints();
    return out;
}

QString Translator::tableName(QString *bare)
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

QString Translator::tableAlias(QStringList *names)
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

void Translator::tableHints()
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

QString Translator::insertStatement()
{
    expectKw("insert");
    if (isKw("top"))
        failNear(QStringLiteral("INSERT TOP"));
    acceptKw("into");
    QString out = QStringLiteral("insert into ") + tableName(nullptr);
    if (is(TokenType::LeftParen) && !isKw("select", 1)) {
        next();
        QStringList columns;
        do {
            if (!isNameToken())
                failNear(QStringLiteral("此处应为列名"));
            QString column = next().text;
            while (accept(TokenType::Dot)) {
                if (!isNameToken())
                    failNear(QStringLiteral("此处应为列名"));
                column = next().text;
            }
            columns << column;
        } while (accept(TokenType::Comma));
        expectRight();
        out += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
    }
    if (acceptKw("values")) {
        QStringList rows;
        do {
            expectLeft();
            rows << u'(' + exprList() + u')';
            expectRight();
        } while (accept(TokenType::Comma));
        out += QStringLiteral(" values ") + rows.join(QStringLiteral(", "));
    } else if (isKw("select")) {
        out += u' ' + query();
    } else if (isKw("default") && isKw("values", 1)) {
        next();
        next();
        out += QStringLiteral(" default values");
    } else {
        failNear(QStringLiteral("INSERT 语句应有 VALUES 或 SELECT"));
    }
    return out;
}

QString Translator::updateStatement()
{
    expectKw("update");
    if (isKw("top"))
        failNear(QStringLiteral("UPDATE TOP"));
    QString target;
    QString out = QStringLiteral("update ") + tableName(&target);
    tableHints();
    expectKw("set");
    QStringList items;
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
        items << column + QStringLiteral(" = ") + expr().sql;
    } while (accept(TokenType::Comma));
    out += QStringLiteral(" set ") + items.join(QStringLiteral(", "));
    if (acceptKw("from")) {
        QStringList names;
        const QString from = fromClause(&names);
        if (names.contains(target))
            fail(QStringLiteral("UPDATE … FROM 中再次引用被更新的表 %1").arg(target));
        out += QStringLiteral(" from ") + from;
    }
    if (acceptKw("where"))
        out += QStringLiteral(" where ") + expr().sql;
    return out;
}

QString Translator::deleteStatement()
{
    expectKw("delete");
    if (isKw("top"))
        failNear(QStringLiteral("DELETE TOP"));
    acceptKw("from");
    QString out = QStringLiteral("delete from ") + tableName(nullptr);
    tableHints();
    if (isKw("from"))
        failNear(QStringLiteral("DELETE … FROM 联接删除"));
    if (acceptKw("where"))
        out += QStringLiteral(" where ") + expr().sql;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Expressions

Expr Translator::orExpr()
{
    Expr l = andExpr();
    while (acceptKw("or")) {
        const Expr r = andExpr();
        l = Expr{l.sql + QStringLiteral(" or ") + r.sql, ValueType::Unknown, kOr};
    }
    return l;
}

Expr Translator::andExpr()
{
    Expr l = notExpr();
    while (acceptKw("and")) {
        const Expr r = notExpr();
        l = Expr{l.sql + QStringLiteral(" and ") + r.sql, ValueType::Unknown, kAnd};
    }
    return l;
}

Expr Translator::notExpr()
{
    if (acceptKw("not")) {
        const Expr e = notExpr();
        return Expr{QStringLiteral("not ") + e.sql, ValueType::Unknown, kNot};
    }
    return predicate();
}

// Comparison operands meet as in the original database: next to a datetime the other side is
// read as a datetime ("2017-08-01" equals "2017-08-01 00:00:00"), next to a number a text
// literal is read as a number.
void Translator::harmonize(std::vector<Expr *> operands)
{
    const auto any = [&](ValueType t) {
        return std::any_of(operands.begin(), operands.end(), [t](const Expr *e) { return e->type == t; });
    };
    if (any(ValueType::DateTime)) {
        for (Expr *e : operands) {
            if (e->type == ValueType::DateTime || e->type == ValueType::Null)
                continue;
            e->sql = QStringLiteral("xh_datetime(%1)").arg(e->sql);
            e->type = ValueType::DateTime;
            e->prec = kAtom;
        }
    } else if (any(ValueType::Number)) {
        for (Expr *e : operands) {
            if (!e->literal)
                continue;
            if (e->literalValue.trimmed().isEmpty()) {
                e->sql = QStringLiteral("0");
            } else if (isNumericText(e->literalValue)) {
                e->sql = e->literalValue.trimmed();
                if (e->sql.startsWith(u'+'))
                    e->sql.remove(0, 1);
                if (e->sql.startsWith(u'-'))
                    e->sql = u'(' + e->sql + u')';
            } else {
                fail(QStringLiteral("无法将文本“%1”与数字比较").arg(e->literalValue));
            }
            e->type = ValueType::Number;
            e->literal = false;
        }
    }
}

Expr Translator::predicate()
{
    Expr l = additive();
    const Token &t = peek();
    if (t.type == TokenType::Operator
        && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" || t.text == u">"
            || t.text == u"<=" || t.text == u">=")) {
        const QString op = next().text;
        if (isKw("any") || isKw("all") || isKw("some"))
            failNear(QStringLiteral("ANY/ALL/SOME 子查询比较"));
        Expr r = additive();
        harmonize({&l, &r});
        return Expr{l.sql + u' ' + op + u' ' + r.sql, ValueType::Unknown, kCompare};
    }
    if (acceptKw("is")) {
        const bool negated = acceptKw("not");
        expectKw("null");
        return Expr{l.sql + (negated ? QStringLiteral(" is not null") : QStringLiteral(" is null")), ValueType::Unknown,
                    kCompare};
    }
    const bool negated = isKw("not") && (isKw("like", 1) || isKw("between", 1) || isKw("in", 1));
    if (negated)
        next();
    const QString notText = negated ? QStringLiteral(" not") : QString();
    if (acceptKw("like")) {
        const Expr pattern = additive();
        QString out = l.sql + notText + QStringLiteral(" like ") + pattern.sql;
        if (acceptKw("escape"))
            out += QStringLiteral(" escape ") + additive().sql;
        return Expr{out, ValueType::Unknown, kCompare};
    }
    if (acceptKw("between")) {
        Expr low = additive();
        expectKw("and");
        Expr high = additive();
        harmonize({&l, &low, &high});
        return Expr{l.sql + notText + QStringLiteral(" between ") + low.sql + QStringLiteral(" and ") + high.sql,
                    ValueType::Unknown, kCompare};
    }
    if (acceptKw("in")) {
        expectLeft();
        if (isKw("select")) {
            const QString q = query();
            expectRight();
            return Expr{l.sql + notText + QStringLiteral(" in (") + q + u')', ValueType::Unknown, kCompare};
        }
        std::vector<Expr> items;
        do {
            items.push_back(expr());
        } while (accept(TokenType::Comma));
        expectRight();
        std::vector<Expr *> all{&l};
        for (Expr &e : items)
            all.push_back(&e);
        harmonize(all);
        QStringList texts;
        for (const Expr &e : items)
            texts << e.sql;
        return Expr{l.sql + notText + QStringLiteral(" in (") + texts.join(QStringLiteral(", ")) + u')',
                    ValueType::Unknown, kCompare};
    }
    return l;
}

Expr Translator::additive()
{
    Expr l = multiplicative();
    for (;;) {
        if (isOp("+") || isOp("-")) {
            const bool plus = next().text == u"+";
            const Expr r = multiplicative();
            // The operand types decide at run time: texts concatenate, numbers add,
            // a datetime and a number add days.
            ValueType type = ValueType::Unknown;
            if (l.type == ValueType::Null || r.type == ValueType::Null)
                type = ValueType::Null;
            else if (l.type == ValueType::DateTime || (plus && r.type == ValueType::DateTime))
                type = ValueType::DateTime;
            else if (l.type == ValueType::Number && r.type == ValueType::Number)
                type = ValueType::Number;
            else if (plus && l.type == ValueType::Text && r.type == ValueType::Text)
                type = ValueType::Text;
            const QString fn = plus ? QStringLiteral("xh_add") : QStringLiteral("xh_sub");
            l = Expr{QStringLiteral("%1(%2, %3)").arg(fn, l.sql, r.sql), type, kAtom};
        } else if (isOp("&") || isOp("|")) {
            const QString op = next().text;
            const Expr r = multiplicative();
            l = Expr{l.sql + u' ' + op + u' ' + r.sql, ValueType::Number, kAdditive};
        } else {
            return l;
        }
    }
}

Expr Translator::multiplicative()
{
    Expr l = unary();
    while (isOp("*") || isOp("/") || isOp("%")) {
        const QString op = next().text;
        const Expr r = unary();
        const ValueType type =
            l.type == ValueType::Number && r.type == ValueType::Number ? ValueType::Number : ValueType::Unknown;
        l = Expr{l.sql + u' ' + op + u' ' + r.sql, type, kMultiplicative};
    }
    return l;
}

Expr Translator::unary()
{
    if (isOp("-") || isOp("~")) {
        const QString op = next().text;
        const Expr e = unary();
        const bool bare = e.prec == kAtom && !e.sql.startsWith(u'-');
        const QString operand = bare ? e.sql : u'(' + e.sql + u')';
        return Expr{op + operand, e.type == ValueType::Number ? ValueType::Number : ValueType::Unknown, kUnary};
    }
    if (isOp("+")) {
        next();
        return unary();
    }
    return primary();
}

Expr Translator::primary()
{
    const Token &t = peek();
    switch (t.type) {
    case TokenType::Number:
        next();
        return Expr{t.text, ValueType::Number};
    case TokenType::String: {
        next();
        Expr e{u'\'' + t.text + u'\'', ValueType::Text};
        e.literal = true;
        e.literalValue = QString(t.text).replace(QStringLiteral("''"), QStringLiteral("'"));
        return e;
    }
    case TokenType::Param:
        next();
        return Expr{t.text};
    case TokenType::LeftParen: {
        next();
        if (isKw("select")) {
            const QString q = query();
            expectRight();
            return Expr{u'(' + q + u')'};
        }
        const Expr e = expr();
        expectRight();
        return Expr{u'(' + e.sql + u')', e.type};
    }
    case TokenType::Word:
        if (t.lower == u"null") {
            next();
            return Expr{QStringLiteral("null"), ValueType::Null};
        }
        if (t.lower == u"case")
            return caseExpr();
        if (t.lower == u"exists") {
            next();
            expectLeft();
            if (!isKw("select"))
                failNear(QStringLiteral("EXISTS 后应为子查询"));
            const QString q = query();
            expectRight();
            return Expr{QStringLiteral("exists (") + q + u')'};
        }
        if (t.lower == u"current_timestamp") {
            next();
            return Expr{QStringLiteral("xh_getdate(0)"), ValueType::DateTime};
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

Expr Translator::caseExpr()
{
    next(); // case
    QString out = QStringLiteral("case");
    if (!isKw("when"))
        out += u' ' + expr().sql;
    ValueType type = ValueType::Unknown;
    bool any = false;
    while (acceptKw("when")) {
        any = true;
        out += QStringLiteral(" when ") + expr().sql;
        expectKw("then");
        const Expr r = expr();
        if (type == ValueType::Unknown || type == ValueType::Null)
            type = r.type;
        out += QStringLiteral(" then ") + r.sql;
    }
    if (!any)
        failNear(QStringLiteral("CASE 后应为 WHEN"));
    if (acceptKw("else"))
        out += QStringLiteral(" else ") + expr().sql;
    expectKw("end");
    return Expr{out + QStringLiteral(" end"), type == ValueType::Null ? ValueType::Unknown : type};
}

Expr Translator::nameOrCall()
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
    Expr e{parts.join(u'.') + (star ? QStringLiteral(".*") : QString())};
    e.column = !star;
    e.star = star;
    return e;
}

std::vector<Expr> Translator::arguments()
{
    std::vector<Expr> args;
    expectLeft();
    if (accept(TokenType::RightParen))
        return args;
    do {
        args.push_back(expr());
    } while (accept(TokenType::Comma));
    expectRight();
    return args;
}

dialect::DatePart Translator::datePartArgument(const QString &function)
{
    if (!is(TokenType::Word))
        failNear(QStringLiteral("%1 的第一个参数应为日期部分").arg(function));
    const Token &t = next();
    const auto part = dialect::datePartFromName(t.lower.toStdString());
    if (!part)
        fail(QStringLiteral("%1 的日期部分“%2”").arg(function, t.text));
    expect(TokenType::Comma, QStringLiteral(","));
    return *part;
}

Expr Translator::call(const QStringList &parts, const QStringList &lowers)
{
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
    const auto argCount = [&](const std::vector<Expr> &args, size_t min, size_t max) {
        if (args.size() < min || args.size() > max)
            fail(QStringLiteral("函数 %1 的参数个数不对").arg(written));
    };
    auto plain = [&](const QString &fn, const std::vector<Expr> &args, ValueType type) {
        QStringList texts;
        for (const Expr &a : args)
            texts << a.sql;
        return Expr{fn + u'(' + texts.join(QStringLiteral(", ")) + u')', type};
    };
    const auto firstKnown = [](const std::vector<Expr> &args) {
        for (const Expr &a : args)
            if (a.type != ValueType::Unknown && a.type != ValueType::Null)
                return a.type;
        return ValueType::Unknown;
    };

    // Functions whose arguments are not all expressions.
    if (name == u"datediff" || name == u"dateadd" || name == u"datepart") {
        expectLeft();
        const dialect::DatePart part = datePartArgument(name);
        std::vector<Expr> rest;
        do {
            rest.push_back(expr());
        } while (accept(TokenType::Comma));
        expectRight();
        const QString partText = QStringLiteral("'%1'").arg(QLatin1StringView(dialect::datePartName(part)));
        if (name == u"datepart") {
            argCount(rest, 1, 1);
            return Expr{QStringLiteral("xh_datepart(%1, %2)").arg(partText, rest[0].sql), ValueType::Number};
        }
        argCount(rest, 2, 2);
        if (name == u"datediff")
            return Expr{QStringLiteral("xh_datediff(%1, %2, %3)").arg(partText, rest[0].sql, rest[1].sql),
                        ValueType::Number};
        return Expr{QStringLiteral("xh_dateadd(%1, %2, %3)").arg(partText, rest[0].sql, rest[1].sql),
                    ValueType::DateTime};
    }
    if (name == u"cast") {
        expectLeft();
        const Expr value = expr();
        expectKw("as");
        const TypeName type = typeName();
        expectRight();
        return conversion(value, type, 0, false);
    }
    if (name == u"convert") {
        expectLeft();
        const TypeName type = typeName();
        expect(TokenType::Comma, QStringLiteral(","));
        const Expr value = expr();
        int style = 0;
        bool hasStyle = false;
        if (accept(TokenType::Comma)) {
            if (!is(TokenType::Number))
                failNear(QStringLiteral("CONVERT 的样式应为整数"));
            bool ok = false;
            style = next().text.toInt(&ok);
            if (!ok)
                fail(QStringLiteral("CONVERT 样式 %1").arg(toks_[i_ - 1].text));
            hasStyle = true;
        }
        expectRight();
        return conversion(value, type, style, hasStyle);
    }
    if (name == u"count" || name == u"sum" || name == u"avg" || name == u"max" || name == u"min") {
        expectLeft();
        QString inner;
        ValueType type = ValueType::Number;
        if (name == u"count" && isOp("*")) {
            next();
            inner = QStringLiteral("*");
        } else {
            if (acceptKw("distinct"))
                inner = QStringLiteral("distinct ");
            else
                acceptKw("all");
            const Expr e = expr();
            inner += e.sql;
            if (name == u"max" || name == u"min")
                type = e.type;
        }
        expectRight();
        return Expr{parts.last() + u'(' + inner + u')', type};
    }

    const std::vector<Expr> args = arguments();
    if (name == u"getdate") {
        argCount(args, 0, 0);
        // The constant argument lets the function keep one reading of the clock per execution.
        return Expr{QStringLiteral("xh_getdate(0)"), ValueType::DateTime};
    }
    if (name == u"year" || name == u"month" || name == u"day") {
        argCount(args, 1, 1);
        return Expr{QStringLiteral("xh_datepart('%1', %2)").arg(name, args[0].sql), ValueType::Number};
    }
    if (name == u"isnull") {
        argCount(args, 2, 2);
        return plain(QStringLiteral("ifnull"), args, firstKnown(args));
    }
    if (name == u"len") {
        argCount(args, 1, 1);
        // len() leaves trailing blanks out.
        return Expr{QStringLiteral("length(rtrim(%1))").arg(args[0].sql), ValueType::Number};
    }
    if (name == u"substring") {
        argCount(args, 3, 3);
        return plain(QStringLiteral("substr"), args, ValueType::Text);
    }
    if (name == u"left") {
        argCount(args, 2, 2);
        return Expr{QStringLiteral("substr(%1, 1, %2)").arg(args[0].sql, args[1].sql), ValueType::Text};
    }
    if (name == u"charindex") {
        argCount(args, 2, 2);
        return Expr{QStringLiteral("instr(%1, %2)").arg(args[1].sql, args[0].sql), ValueType::Number};
    }
    if (name == u"aa_getnamecode") {
        argCount(args, 1, 1);
        return plain(QStringLiteral("aa_getnamecode"), args, ValueType::Text);
    }
    if (name == u"aa_getnewprice") {
        argCount(args, 1, 1);
        return plain(QStringLiteral("aa_getnewprice"), args, ValueType::Number);
    }
    if (name == u"round") {
        argCount(args, 2, 2);
        if (args[1].sql.startsWith(u'-'))
            fail(QStringLiteral("ROUND 的位数为负数"));
        return plain(parts.last(), args, ValueType::Number);
    }
    if (name == u"abs") {
        argCount(args, 1, 1);
        return plain(parts.last(), args, ValueType::Number);
    }
    if (name == u"upper" || name == u"lower" || name == u"ltrim" || name == u"rtrim") {
        argCount(args, 1, 1);
        return plain(parts.last(), args, ValueType::Text);
    }
    if (name == u"replace") {
        argCount(args, 3, 3);
        return plain(parts.last(), args, ValueType::Text);
    }
    if (name == u"coalesce") {
        argCount(args, 2, 1000);
        return plain(parts.last(), args, firstKnown(args));
    }
    if (name == u"nullif") {
        argCount(args, 2, 2);
        return plain(parts.last(), args, args[0].type);
    }
    if (name == u"iif") {
        argCount(args, 3, 3);
        return plain(parts.last(), args, firstKnown({args[1], args[2]}));
    }
    fail(QStringLiteral("函数 %1").arg(written));
}

TypeName Translator::typeName()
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

Expr Translator::conversion(const Expr &value, const TypeName &type, int style, bool hasStyle)
{
    const QString &t = type.name;
    if (t == u"nvarchar" || t == u"varchar") {
        if (hasStyle && !dialect::isTextStyle(style))
            fail(QStringLiteral("CONVERT 样式 %1").arg(style));
        // Without a length the original database cuts a conversion to 30 characters.
        const int length = type.length == -2 ? -1 : (type.length < 0 ? 30 : type.length);
        return Expr{QStringLiteral("xh_totext(%1, %2, %3)")
                        .arg(value.sql, hasStyle ? QString::number(style) : QStringLiteral("null"))
                        .arg(length),
                    ValueType::Text};
    }
    if (t == u"datetime" || t == u"smalldatetime" || t == u"datetime2" || t == u"date") {
        if (hasStyle && !dialect::isDatetimeInputStyle(style))
            fail(QStringLiteral("CONVERT 样式 %1").arg(style));
        if (t == u"date")
            return Expr{QStringLiteral("xh_date(%1)").arg(value.sql)};
        return Expr{QStringLiteral("xh_datetime(%1)").arg(value.sql), ValueType::DateTime};
    }
    if (hasStyle)
        fail(QStringLiteral("转换为 %1 时的 CONVERT 样式").arg(t));
    if (t == u"int" || t == u"bigint" || t == u"smallint" || t == u"tinyint")
        return Expr{QStringLiteral("cast(%1 as integer)").arg(value.sql), ValueType::Number};
    if (t == u"float" || t == u"real")
        return Expr{QStringLiteral("cast(%1 as real)").arg(value.sql), ValueType::Number};
    if (t == u"decimal" || t == u"numeric" || t == u"money" || t == u"smallmoney") {
        const int scale = t.endsWith(u"money") ? 4 : std::max(type.scale, 0);
        if (scale == 0)
            return Expr{QStringLiteral("cast(round(cast(%1 as real)) as integer)").arg(value.sql), ValueType::Number};
        return Expr{QStringLiteral("round(cast(%1 as real), %2)").arg(value.sql).arg(scale), ValueType::Number};
    }
    fail(QStringLiteral("转换为类型 %1").arg(t));
}

} // namespace

QString translate(const QString &tsql)
{
    Translator translator(tsql);
    return translator.run();
}

} // namespace xh::server::sql
