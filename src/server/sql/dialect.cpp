// Placeholder until the adapter lands: passes statements through unchanged.
#include "dialect.h"

namespace xh::server::sql {
QString translate(const QString &tsql) { return tsql; }
void registerDialectFunctions(sqlite3 *, const DialectFunctions &) {}
} // namespace xh::server::sql
