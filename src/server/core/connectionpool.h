// The connections of one account set: calls run in parallel, each on a connection of
// its own taken from the pool for the length of the call. Reads run side by side (WAL);
// writes are serialised by SQLite's own lock (BEGIN IMMEDIATE waits with the busy
// timeout). Every connection to an account set's file is made by one function.
#pragma once

#include "database.h"
#include "sql/dialect.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace xh::server {

// Whether opening a connection also brings the file's schema up to date (the pool's first).
enum class SchemaStep { AsFound, Apply };

// Opens one connection to an account set's file with everything a call relies on: the
// settings of Database (WAL, busy timeout, foreign keys), the dialect's functions, the
// write rules of client fragments (sql/rights.h, after the schema) and the time limit of
// every statement (0 for none). The pool, tools and tests all open their connections here.
std::unique_ptr<Database> openAccountSetConnection(const QString &path, const sql::DialectFunctions &functions,
                                                   std::chrono::milliseconds statementTimeLimit,
                                                   SchemaStep schema = SchemaStep::AsFound);

// What a pool of an account set is allowed: connections, the time limit of each statement (0
// for none), how long a write waits for its turn and a call for a free connection, how many
// stay open when the server is quiet.
struct PoolSettings {
    int maxConnections = 16;
    std::chrono::milliseconds statementTimeLimit{0};
    std::chrono::milliseconds writeWait{20000};
    std::chrono::milliseconds connectionWait{30000};
    int keptWhenQuiet = 2; // connections left open by releaseIdleMemory
};

class ConnectionPool;

// A connection taken from a pool; given back when the lease ends.
class ConnectionLease {
public:
    ConnectionLease() = default;
    ConnectionLease(ConnectionPool *pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
    ~ConnectionLease() { release(); }
    ConnectionLease(ConnectionLease &&o) noexcept : pool_(o.pool_), db_(std::move(o.db_)) { o.pool_ = nullptr; }
    ConnectionLease &operator=(ConnectionLease &&o) noexcept;
    ConnectionLease(const ConnectionLease &) = delete;
    ConnectionLease &operator=(const ConnectionLease &) = delete;

    Database &operator*() const { return *db_; }
    Database *operator->() const { return db_.get(); }
    explicit operator bool() const { return bool(db_); }
    void release();

private:
    ConnectionPool *pool_ = nullptr;
    std::unique_ptr<Database> db_;
};

class ConnectionPool {
public:
    // The first connection applies the schema; later ones only open the file.
    ConnectionPool(QString path, sql::DialectFunctions functions, PoolSettings settings = {});
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    // A connection for one call; waits while every connection is in use, at most the
    // settings' connectionWait (then throws BusyError).
    ConnectionLease acquire();
    // A connection of its own for a tool or a test, outside the pool.
    std::unique_ptr<Database> openPrivate() const;

    // Closes the idle connections after copying the write-ahead log into the file (each
    // keeping its statistics first, core/statistics.h).
    void checkpointAndClose();
    // Closes the idle connections beyond the settings' keptWhenQuiet and empties the page
    // caches of the others; once an hour it keeps the planner's statistics.
    void releaseIdleMemory();
    int openConnections() const;
    QString path() const { return path_; }

private:
    friend class ConnectionLease;
    void giveBack(std::unique_ptr<Database> db);

    std::unique_ptr<Database> open(SchemaStep schema) const;

    const QString path_;
    const sql::DialectFunctions functions_;
    const PoolSettings settings_;
    const int max_;
    std::shared_ptr<WriteTurns> turns_; // shared by every connection of the pool
    mutable std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Database>> idle_;
    int open_ = 0;
    static constexpr std::chrono::hours StatisticsEvery{1};
    std::chrono::steady_clock::time_point lastOptimized_;
};

} // namespace xh::server
