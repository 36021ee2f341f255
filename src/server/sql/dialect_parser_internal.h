// The parser of the client's dialect as its pieces share it: the Parser class and the small
// helpers more than one of its files use. Only the dialect_parser*.cpp files include this.
#pragma once

#include "dialect.h"
#include "dialect_lexer.h"
#include "dialect_parser.h"

#include <QSet>
#include <optional>

namespace xh::server::sql::dialect::parsing {

using namespace syntax;

inline const QSet<QString> &reservedWords()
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

// The name inside [..] or "..", lower case, for comparing names.
inline QString bareName(const Token &t)
{
    if (t.type == TokenType::QuotedName)
        return t.text.mid(1, t.text.size() - 2).toLower();
    return t.lower;
}

inline ExprPtr node(Expr::Kind kind, ValueType type = ValueType::Unknown, QString text = QString())
{
    auto e = std::make_unique<Expr>(kind);
    e->type = type;
    e->text = std::move(text);
    return e;
}

inline ExprPtr unaryNode(Expr::Kind kind, ExprPtr operand, ValueType type)
{
    ExprPtr e = node(kind, type);
    e->operands.push_back(std::move(operand));
    return e;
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

} // namespace xh::server::sql::dialect::parsing
