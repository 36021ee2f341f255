// Fuzz target: the dialect adapter. Any text is either refused with a DialectError or
// translated into exactly one SQLite statement; nothing crashes, nests without bound or
// takes time beyond linear.
#include "core/database.h"
#include "core/schema.h"
#include "sql/dialect.h"
#include "sql/rights.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

using namespace xh::server;

namespace {

// An account set's schema with the functions translated SQL calls, for preparing statements.
Database &database()
{
    static Database *db = [] {
        auto *d = new Database(QStringLiteral(":memory:"));
        applySchema(*d, accountSetSchemaFiles());
        sql::registerDialectFunctions(d->handle(), sql::DialectFunctions{});
        sql::installWriteRules(d->handle());
        return d;
    }();
    return *db;
}

// A statement SQLite prepares must end where the translated text ends: one statement only.
void checkOneStatement(const QString &sqlText)
{
    const QByteArray text = sqlText.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(database().handle(), text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return; // unknown tables and columns: the guard's and SQLite's business
    }
    sqlite3_finalize(stmt);
    const QByteArray rest = QByteArray(tail).trimmed();
    if (!rest.isEmpty() && rest != ";") {
        std::fprintf(stderr, "translated text holds more than one statement:\n%s\n", text.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        checkOneStatement(sql::translate(text));
    } catch (const sql::DialectError &) {
    }
    try {
        const QString bracketed = sql::bracketedCondition(text);
        // One complete expression stays one inside a statement.
        checkOneStatement(sql::translate(QStringLiteral("select 1 from aa_staff where ") + bracketed + QStringLiteral(" and staffid=2")));
    } catch (const sql::DialectError &) {
    }
    return 0;
}
