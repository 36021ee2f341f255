// Bringing the tables of an existing database up to the schema files before they run:
// "create table if not exists" leaves a table as an earlier version made it, so the
// columns the files have added since are added here, and a table whose column changed its
// declared type is rebuilt with its rows.
#pragma once

#include <QStringList>

namespace xh::server {

class Database;

// scripts: the texts of the schema files, in the order they are applied. Runs them on a
// scratch in-memory database, then for every table that exists in both: adds the missing
// columns (with their declared type and default) and rebuilds the table, rows kept, when a
// column's declared type differs, a column cannot be added in place or the files take the
// table's keys from a sequence (autoincrement) that it lacks: its ids are kept and the
// sequence goes on above the highest. Views are dropped before a rebuild; the files create
// them again. Returns the tables it changed.
QStringList upgradeTables(Database &db, const QStringList &scripts);

} // namespace xh::server
