#include "server_functions.h"

#include "dialect.h"
#include "guard.h"

#include <QString>
#include <sqlite3.h>

namespace xh::server::sql {

namespace {

// What a function read: a value, nothing, or a refusal (the function's result is then the
// error, and the caller's statement fails with the guard's words).
enum class Read { Value, Nothing, Refused };

// The first column of the first row of a one-parameter query, or nothing (SQLITE_NULL) when
// there is no row or the tables are missing. The query is prepared and run under the guard of
// the statement that called the function: a table the caller may not read refuses it, a value
// hidden from him reads as null.
Read firstValue(sqlite3 *db, const char *sql, sqlite3_int64 id, sqlite3_context *ctx)
{
    const ServerFunctionScope function;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        if (const QString refusal = ServerFunctionScope::refusal(db); !refusal.isEmpty()) {
            const QByteArray text = refusal.toUtf8();
            sqlite3_result_error(ctx, text.constData(), int(text.size()));
            return Read::Refused;
        }
        return Read::Nothing;
    }
    sqlite3_bind_int64(st, 1, id);
    Read found = Read::Nothing;
    // Always a real number: a price read as a whole number would make the column whole.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        sqlite3_result_double(ctx, sqlite3_column_double(st, 0));
        found = Read::Value;
    }
    sqlite3_finalize(st);
    return found;
}

void aaGetNewPrice(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 goodsId = sqlite3_value_int64(argv[0]);
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    if (firstValue(db,
                   "select d.price from pp_purchasedetail d join pp_purchase p on d.purchaseid = p.purchaseid "
                   "where d.goodsid = ?1 and p.billtype = 0 order by p.billdate desc, d.purchasedetailid desc limit 1",
                   goodsId, ctx)
        != Read::Nothing)
        return;
    if (firstValue(db, "select pprice from aa_goods where goodsid = ?1", goodsId, ctx) != Read::Nothing)
        return;
    sqlite3_result_null(ctx);
}

} // namespace

void registerServerFunctions(sqlite3 *db)
{
    // Reads tables: neither deterministic nor innocuous.
    const int rc = sqlite3_create_function_v2(db, "aa_getnewprice", 1, SQLITE_UTF8, nullptr, aaGetNewPrice, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DialectError(QStringLiteral("无法注册SQL函数 aa_getnewprice：%1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace xh::server::sql
