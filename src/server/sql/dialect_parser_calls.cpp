// The function calls of the dialect's parser: each function the dialect knows read into its
// node, and the type names and conversions of CAST and CONVERT.
#include "dialect_parser_internal.h"

#include <algorithm>

namespace xh::server::sql::dialect::parsing {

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

} // namespace xh::server::sql::dialect::parsing
