// Tokens of the client's SQL dialect, as the dialect adapter reads them.
#pragma once

#include <QString>
#include <vector>

namespace xh::server::sql::dialect {

enum class TokenType {
    End,        // after the last token
    Word,       // keyword or plain identifier
    QuotedName, // [name] or "name"
    String,     // 'text' or N'text'
    Number,     // 12, 1.5, .5, 1e3
    Param,      // ? or :name
    Operator,   // = <> != < > <= >= + - * / % & | ~
    LeftParen,
    RightParen,
    Comma,
    Dot,
    Semicolon,
};

struct Token {
    TokenType type = TokenType::End;
    // As written; for a string the text between its quotes (quotes still doubled), without the N prefix.
    QString text;
    QString lower; // a word in lower case
    qsizetype pos = 0; // start in the input (the N of N'..' included)
    qsizetype end = 0; // one past the last character
};

// Splits one statement into tokens; the last token has type End. Throws DialectError for
// comments, unterminated literals, unbalanced parentheses and characters outside the dialect.
std::vector<Token> tokenize(const QString &sql);

} // namespace xh::server::sql::dialect
