/*
 * Cuts one SQL text into tokens in a single pass from left to right, with i moving only forward.
 * At each position the token forms are tried in a fixed order, and the first that fits consumes
 * its characters and appends a token with its source range. Quoted runs are consumed whole, so --
 * or a parenthesis inside a string is never seen as a comment or counted. Input outside the
 * dialect throws, so a caller gets the complete list or none. The pass remembers only the
 * parenthesis depth and the tokens already written.
 */
#include "dialect_lexer.h"

#include "dialect.h"

namespace xh::server::sql::dialect {

namespace {

[[noreturn]] void fail(const QString &detail)
{
    throw DialectError(QStringLiteral("不支持的SQL语法：%1").arg(detail));
}

// Counts 20 UTF-16 units from pos and adds the ellipsis only when text remains: from position 0, a
// text of 20 units is shown whole, one of 21 is cut.
QString excerpt(const QString &sql, qsizetype pos)
{
    QString s = sql.mid(pos, 20);
    if (pos + 20 < sql.size())
        s += QStringLiteral("…");
    return s;
}

// A character outside the basic plane arrives as two surrogate halves; accepting both keeps it
// inside one word. A digit or $ may continue a word but not begin it.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.isSurrogate(); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.isSurrogate(); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    int depth = 0;
    // Past the end this gives the null character, which fits no token form, so a lookahead such as
    // at(i + 2) needs no bounds check.
    auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    auto push = [&](TokenType type, qsizetype begin, qsizetype end, QString text) {
        Token t;
        t.type = type;
        t.text = std::move(text);
        if (type == TokenType::Word)
            t.lower = t.text.toLower();
        t.pos = begin;
        t.end = end;
        out.push_back(std::move(t));
    };
    // Reads a run closed by `close`, where a doubled `close` stands for itself; i is at the opening character.
    auto readQuoted = [&](QChar close, const QString &what) {
        const qsizetype begin = i;
        ++i;
        for (;;) {
            if (i >= n)
                fail(QStringLiteral("%1没有结束：%2").arg(what, excerpt(s, begin)));
            if (s[i] == close) {
                // In 'a''b' the second quote has a quote after it, so both are skipped and the run
                // goes on; the last one stands alone and ends it, leaving i one past it.
                if (at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };

    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        if ((c == u'-' && at(i + 1) == u'-') || (c == u'/' && at(i + 1) == u'*'))
            fail(QStringLiteral("语句中不允许注释（%1）").arg(excerpt(s, i)));
        // Must come before the word test, which would take the N as a name. For N'ab' the token is
        // 5 long, so its text is the 5 - 3 = 2 characters from begin + 2.
        if ((c == u'N' || c == u'n') && at(i + 1) == u'\'') {
            ++i;
            readQuoted(u'\'', QStringLiteral("字符串"));
            push(TokenType::String, begin, i, s.mid(begin + 2, i - begin - 3));
            continue;
        }
        if (c == u'\'') {
            readQuoted(u'\'', QStringLiteral("字符串"));
            push(TokenType::String, begin, i, s.mid(begin + 1, i - begin - 2));
            continue;
        }
        if (c == u'[') {
            readQuoted(u']', QStringLiteral("方括号名称"));
            push(TokenType::QuotedName, begin, i, s.mid(begin, i - begin));
            continue;
        }
        if (c == u'"') {
            readQuoted(u'"', QStringLiteral("双引号名称"));
            push(TokenType::QuotedName, begin, i, s.mid(begin, i - begin));
            continue;
        }
        // Decides what a point before a digit means: after = the text .5 is one number, but in t.5
        // the point follows a name and becomes a Dot token, with 5 as a number of its own.
        const bool afterName = !out.empty()
                               && (out.back().type == TokenType::Word || out.back().type == TokenType::QuotedName
                                   || out.back().type == TokenType::RightParen);
        if (isAsciiDigit(c) || (c == u'.' && isAsciiDigit(at(i + 1)) && !afterName)) {
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X'))
                fail(QStringLiteral("十六进制常量（%1）").arg(excerpt(s, i)));
            while (isAsciiDigit(at(i)))
                ++i;
            if (at(i) == u'.') {
                ++i;
                while (isAsciiDigit(at(i)))
                    ++i;
            }
            if ((at(i) == u'e' || at(i) == u'E')
                && (isAsciiDigit(at(i + 1)) || ((at(i + 1) == u'+' || at(i + 1) == u'-') && isAsciiDigit(at(i + 2))))) {
                i += 2;
                while (isAsciiDigit(at(i)))
                    ++i;
            }
            // A number must end cleanly: 12ab, 1.2.3 and 1e (no digit after the e, so no exponent
            // was read) are refused, not split in two.
            if (i < n && (isWordChar(s[i]) || s[i] == u'.'))
                fail(QStringLiteral("无法识别的数字：%1").arg(excerpt(s, begin)));
            push(TokenType::Number, begin, i, s.mid(begin, i - begin));
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            push(TokenType::Word, begin, i, s.mid(begin, i - begin));
            continue;
        }
        if (c == u'@')
            fail(QStringLiteral("变量（%1）").arg(excerpt(s, i)));
        if (c == u'#')
            fail(QStringLiteral("临时表（%1）").arg(excerpt(s, i)));
        if (c == u'?') {
            ++i;
            while (isAsciiDigit(at(i)))
                ++i;
            push(TokenType::Param, begin, i, s.mid(begin, i - begin));
            continue;
        }
        if (c == u':' && isWordStart(at(i + 1))) {
            ++i;
            while (i < n && isWordChar(s[i]))
                ++i;
            push(TokenType::Param, begin, i, s.mid(begin, i - begin));
            continue;
        }
        switch (c.unicode()) {
        case u'(':
            ++depth;
            push(TokenType::LeftParen, begin, ++i, QStringLiteral("("));
            continue;
        case u')':
            // Checked at each closing parenthesis, since )( would still end with a depth of 0.
            if (--depth < 0)
                fail(QStringLiteral("括号不匹配，多出“)”：%1").arg(excerpt(s, i)));
            push(TokenType::RightParen, begin, ++i, QStringLiteral(")"));
            continue;
        case u',':
            push(TokenType::Comma, begin, ++i, QStringLiteral(","));
            continue;
        case u'.':
            push(TokenType::Dot, begin, ++i, QStringLiteral("."));
            continue;
        case u';':
            push(TokenType::Semicolon, begin, ++i, QStringLiteral(";"));
            continue;
        default:
            break;
        }
        // Operators: the two-character ones first.
        const QString two = s.mid(i, 2);
        if (two == u"<>" || two == u"!=" || two == u"<=" || two == u">=") {
            i += 2;
            push(TokenType::Operator, begin, i, two);
            continue;
        }
        // Tested before the single characters, or == and || would each pass as two operators.
        static const char *const rejectedPairs[] = {"==", "||", "!<", "!>", "+=", "-=", "*=",
                                                    "/=", "%=", "&=", "|=", "^=", "::", "=*"};
        for (const char *r : rejectedPairs)
            if (two == QLatin1StringView(r))
                fail(QStringLiteral("运算符“%1”").arg(two));
        if (QStringLiteral("=<>+-*/%&|~").contains(c)) {
            push(TokenType::Operator, begin, ++i, QString(c));
            continue;
        }
        fail(QStringLiteral("无法识别的字符“%1”：%2").arg(QString(c), excerpt(s, i)));
    }
    if (depth > 0)
        fail(QStringLiteral("括号不匹配，缺少“)”"));
    // Blank input gives just this token, so the list is never empty.
    Token end;
    end.pos = end.end = n;
    out.push_back(end);
    return out;
}

} // namespace xh::server::sql::dialect
