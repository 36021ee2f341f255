// The account set's settings (xt_accountset) that calls read again and again (the page size
// with every page), kept in memory instead of read from the file at every call.
//
// A connection opened by openAccountSetConnection watches the table: a temporary trigger marks
// the connection when a row of it is inserted, changed or deleted, and when that transaction
// has committed (the write-ahead log's hook, called once the commit is visible to every other
// connection) the settings kept are given up. A value is kept with the generation read before
// the value was, so a read that raced with a commit is read again at the next call.
#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

namespace xh::server {

class Database;

// Puts the watch on a connection of an account set's file (after its schema): the trigger and
// the write-ahead log's hook, which also checkpoints the log as SQLite's own hook does. A
// connection without the table, or not in WAL mode, is left unwatched: reads on it are never kept.
void watchAccountSettings(Database &db);

// The setting's cfgvalues (the row of the lowest accountsetid), null when there is none; read
// from memory while no watched connection has changed the table since.
QVariant accountSetting(Database &db, const QString &key);

// Gives up every setting kept (the file was replaced or written outside the server's watch,
// say before a pool opens it).
void forgetAccountSettings();

} // namespace xh::server
