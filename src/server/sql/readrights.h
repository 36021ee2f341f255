// Whether a caller may read the tables and views a statement names, as their declarations
// (access.h) say: held before a client's statement is prepared, on every table and view it
// names, subqueries included (the translator lists them), so that a statement reading one he
// may not read is refused whole, before anything is prepared or counted. The guard holds the
// statement to the same declarations while it is prepared and run (guard.h).
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace xh::server::sql {

// The refusal of a read of a table the caller may not read; empty when he may read every
// one of the tables (bare names, lower case). The caller is the thread's (CallerScope):
// none, or an administrator, reads everything.
QString readRefusal(sqlite3 *db, const QStringList &tables);

} // namespace xh::server::sql
