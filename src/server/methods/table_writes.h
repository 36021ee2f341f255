// What the one table of generic writes (sql/writerights.h) asks of each write, checked by
// every method that writes a table from a client's fragments: the row writes, the master
// record saves, the category trees, the stored files' records and the long texts. Each
// refuses by throwing MethodError with the text the client shows.
#pragma once

#include "core/callcontext.h"
#include "sql/guard.h"
#include "sql/writerights.h"

#include <QList>
#include <QSet>
#include <QString>

namespace xh::server {
class Database;
}

namespace xh::server::tablewrites {

// The row of the table for a write through the route (sql::route), naming the table itself
// (also where a row stands for every table of a prefix); throws MethodError(403) for a table
// no generic write of the route reaches.
sql::TableWrites reach(const QString &table, unsigned route);

// Before an add: the rights that hold for every row of the table.
void beforeAdd(CallContext &ctx, Database &db, const sql::TableWrites &t);
// After an add, inside its transaction (id: the new row's key): the rights that depend on the
// row, its owner, the caller's rows of a scoped table; stamps the uploader.
void afterAdd(CallContext &ctx, Database &db, const sql::TableWrites &t, qint64 id);

// A change or a delete as the table lets the caller make it.
struct Reach {
    QString condition;        // the client's condition narrowed to the rows the caller may write
    sql::ColumnLimit changeable; // a change: the only columns it may set (none named: any)
    QList<qint64> rows;       // the keys of the rows, where a check after the write needs them
};
// Before a change of the rows of the condition (an empty one names every row).
Reach beforeChange(CallContext &ctx, Database &db, const sql::TableWrites &t, const QString &condition);
// After the change: the rows still covered by a right the caller holds.
void afterChange(CallContext &ctx, Database &db, const sql::TableWrites &t, const Reach &reach);
// Before a delete of the rows of the condition.
Reach beforeRemove(CallContext &ctx, Database &db, const sql::TableWrites &t, const QString &condition);

// The rights of a detail table of a master record (masterId: its key) for the changes a save
// sends it (the master's own rights are checked with the master).
void requireDetail(CallContext &ctx, Database &db, const sql::TableWrites &t, qint64 masterId, bool adds, bool changes, bool removes);

// The key column of a table.
QString keyOf(Database &db, const QString &table);

} // namespace xh::server::tablewrites
