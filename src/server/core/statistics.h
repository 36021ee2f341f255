// The query planner's statistics of an account set (sqlite_stat1), kept as SQLite recommends
// for a program whose connections live long: a file the server opens gets statistics for every
// table whose indexes have none (a new file, or indexes the schema has just added), and a
// connection runs PRAGMA optimize (which analyses again the tables its statements used that
// have none or have grown much since) before it closes and, on a server that has been quiet,
// once an hour. The reports' ranges and joins are chosen by them. An analysis reads every
// index whole: about a second for a busy shop's ten years, once. (An approximate one, a few
// hundred entries of each index, takes the first entries for all: an index that begins with
// the kind of bill, say, looks as if every kind had as few rows as the first.)
#pragma once

namespace xh::server {

class Database;

// Analyses each table with an index that has no statistics.
void analyzeUnanalyzed(Database &db);
// PRAGMA optimize; a failure (the file busy, read only) leaves the statistics as they were.
void optimizeStatistics(Database &db);

} // namespace xh::server
