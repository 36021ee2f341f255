// parseStatement(): a recursive-descent parser over the tokens of one statement. It builds
// the syntax tree only; the SQL of an engine is written from the tree elsewhere.
#include "dialect_parser.h"

#include "dialect_parser_internal.h"

namespace xh::server::sql::dialect {

using parsing::Parser;

namespace parsing {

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
        // A text that starts with none of the keywords above is read as a bare expression list,
        // without a SELECT around it.
        s.kind = Statement::Kind::Expressions;
        s.expressions = exprList();
    }
    // One semicolon may close the statement, but only the end may follow it: "select 1;" passes,
    // while "select 1; select 2" and "select 1;;" are refused.
    if (accept(TokenType::Semicolon) && !is(TokenType::End))
        failNear(QStringLiteral("一次只能执行一条语句"));
    if (!is(TokenType::End))
        failNear(QStringLiteral("无法识别的语法"));
    return s;
}

// Reads one expression that must reach the end of the text, so a comma or even a closing semicolon
// after it is refused, unlike in statement().
ExprPtr Parser::singleExpression()
{
    if (is(TokenType::End))
        fail(QStringLiteral("条件为空"));
    ExprPtr e = expr();
    if (!is(TokenType::End))
        failNear(QStringLiteral("此处应为一个完整的条件"));
    return e;
}

void Parser::insertStatement(Statement &s)
{
    s.kind = Statement::Kind::Insert;
    expectKw("insert");
    if (isKw("top"))
        failNear(QStringLiteral("INSERT TOP"));
    acceptKw("into");
    s.table = tableName(nullptr);
    // A parenthesis with select right after it is not a column list. It is left unread, so no
    // branch below matches and the INSERT is refused.
    if (is(TokenType::LeftParen) && !isKw("select", 1)) {
        next();
        do {
            if (!isNameToken())
                failNear(QStringLiteral("此处应为列名"));
            QString column = next().text;
            while (accept(TokenType::Dot)) {
                if (!isNameToken())
                    failNear(QStringLiteral("此处应为列名"));
                // Each further part replaces the one before, so t.a is stored as a.
                column = next().text;
            }
            s.columns.push_back(column);
        } while (accept(TokenType::Comma));
        expectRight();
    }
    if (acceptKw("values")) {
        do {
            expectLeft();
            // The entry is added before the values are read, so that rowsWritten and rows stay in
            // step by index and exprList() can fill it. The pointer is used only during that call,
            // before another row can move the entries.
            s.rowsWritten.emplace_back();
            s.rows.push_back(exprList(&s.rowsWritten.back()));
            expectRight();
        } while (accept(TokenType::Comma));
    } else if (isKw("select")) {
        // Taken before query() moves on, so that the SELECT is kept both as a tree and as its
        // source text.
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
        // Read after the = is consumed, so the text kept beside the tree is the value alone: for
        // "a = b + 1" it starts at b.
        const qsizetype begin = peek().pos;
        ExprPtr value = expr();
        s.assignments.push_back({column, std::move(value), src_.mid(begin, lastEnd_ - begin)});
    } while (accept(TokenType::Comma));
    if (acceptKw("from")) {
        QStringList names;
        s.from = fromClause(&names);
        // QStringList::contains() compares case-sensitively by default, so tableName() and
        // fromClause() must report names in the same letter case for this refusal to work.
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
    // FROM is optional here, so "delete t" and "delete from t" give the same tree.
    acceptKw("from");
    s.table = tableName(nullptr);
    tableHints();
    // A second FROM would also be stopped by the end check in statement(); testing it here gives a
    // message that names the joined delete.
    if (isKw("from"))
        failNear(QStringLiteral("DELETE … FROM 联接删除"));
    if (acceptKw("where"))
        s.where = expr();
}

} // namespace parsing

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
