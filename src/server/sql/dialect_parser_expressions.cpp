// The expressions of the dialect's parser: operators by precedence, predicates, literals,
// case, names and the arguments of calls.
#include "dialect_parser_internal.h"

#include <QRegularExpression>

namespace xh::server::sql::dialect::parsing {

namespace {

bool isNumericText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re.match(text).hasMatch();
}

// The value of a string literal, its quotes undoubled.
QString literalValue(const Expr &e)
{
    return QString(e.text).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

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

} // namespace xh::server::sql::dialect::parsing
