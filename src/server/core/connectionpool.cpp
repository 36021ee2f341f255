#include "connectionpool.h"

#include "accountsettings.h"
#include "schema.h"
#include "statistics.h"
#include "workingmemory.h"
#include "sql/rights.h"

#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace xh::server {

std::unique_ptr<Database> openAccountSetConnection(const QString &path, const sql::DialectFunctions &functions,
                                                   std::chrono::milliseconds statementTimeLimit, SchemaStep schema)
{
    auto db = std::make_unique<Database>(path);
    sql::registerDialectFunctions(db->handle(), functions);
    if (schema == SchemaStep::Apply)
        applySchema(*db, accountSetSchemaFiles());
    // The rules' triggers name the schema's tables: they come after it.
    sql::installWriteRules(db->handle());
    // Settings kept in memory are read again once a transaction of this connection changed them.
    watchAccountSettings(*db);
    installStatementTimeLimit(db->handle(), statementTimeLimit);
    return db;
}

ConnectionLease &ConnectionLease::operator=(ConnectionLease &&o) noexcept
{
    if (this != &o) {
        release();
        pool_ = o.pool_;
        db_ = std::move(o.db_);
        o.pool_ = nullptr;
    }
    return *this;
}

void ConnectionLease::release()
{
    if (pool_ && db_)
        pool_->giveBack(std::move(db_));
    db_.reset();
    pool_ = nullptr;
}

ConnectionPool::ConnectionPool(QString path, sql::DialectFunctions functions, PoolSettings settings)
    : path_(std::move(path)), functions_(std::move(functions)), settings_(settings), max_(std::max(1, settings.maxConnections)),
      turns_(std::make_shared<WriteTurns>(settings.writeWait))
{
    // The schema is brought up to date once, before any call sees the file; what was kept of
    // the file's settings before (another pool of it, the file replaced meanwhile) is given up.
    idle_.push_back(open(SchemaStep::Apply));
    open_ = 1;
    forgetAccountSettings();
    // The planner's statistics for what has none: a new file, or indexes the schema added.
    analyzeUnanalyzed(*idle_.back());
    lastOptimized_ = std::chrono::steady_clock::now();
}

ConnectionPool::~ConnectionPool()
{
    checkpointAndClose();
}

std::unique_ptr<Database> ConnectionPool::open(SchemaStep schema) const
{
    auto db = openAccountSetConnection(path_, functions_, settings_.statementTimeLimit, schema);
    db->setWriteTurns(turns_);
    return db;
}

ConnectionLease ConnectionPool::acquire()
{
    takeWorkingMemory();
    const auto deadline = std::chrono::steady_clock::now() + settings_.connectionWait;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            std::unique_ptr<Database> db = std::move(idle_.back());
            idle_.pop_back();
            return ConnectionLease(this, std::move(db));
        }
        if (open_ < max_) {
            ++open_;
            lock.unlock();
            try {
                return ConnectionLease(this, open(SchemaStep::AsFound));
            } catch (...) {
                lock.lock();
                --open_;
                available_.notify_one();
                throw;
            }
        }
        if (available_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() && open_ >= max_)
            throw BusyError(QStringLiteral("服务器繁忙：数据库连接已全部占用%1秒，请稍后再试！")
                                .arg(std::max<qint64>(1, (settings_.connectionWait.count() + 999) / 1000)));
    }
}

std::unique_ptr<Database> ConnectionPool::openPrivate() const
{
    return open(SchemaStep::AsFound);
}

void ConnectionPool::giveBack(std::unique_ptr<Database> db)
{
    // A connection goes back clean: no transaction left open by a failed call. One that
    // cannot be rolled back is closed instead (closing ends its transaction), and its place
    // is free for a new one.
    if (db && !sqlite3_get_autocommit(db->handle())) {
        try {
            db->execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        if (!sqlite3_get_autocommit(db->handle()))
            db.reset();
    }
    {
        std::lock_guard lock(mutex_);
        if (db)
            idle_.push_back(std::move(db));
        else
            --open_;
    }
    available_.notify_one();
}

void ConnectionPool::checkpointAndClose()
{
    std::vector<std::unique_ptr<Database>> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(idle_);
        open_ -= int(closing.size());
    }
    if (closing.empty())
        return;
    // Each keeps what it learned of the statistics; with every other connection closed first,
    // the last one copies the whole log back into the file and empties it.
    for (const std::unique_ptr<Database> &db : closing)
        optimizeStatistics(*db);
    for (size_t i = 1; i < closing.size(); ++i)
        closing[i].reset();
    try {
        closing.front()->execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
    }
    closing.front().reset();
}

void ConnectionPool::releaseIdleMemory()
{
    std::vector<std::unique_ptr<Database>> closing;
    std::unique_ptr<Database> optimizing;
    {
        std::lock_guard lock(mutex_);
        // Once an hour a quiet pool brings the statistics its calls used up to date, on a
        // connection taken as a call takes one.
        const auto now = std::chrono::steady_clock::now();
        if (now - lastOptimized_ >= StatisticsEvery && !idle_.empty()) {
            lastOptimized_ = now;
            optimizing = std::move(idle_.back());
            idle_.pop_back();
        }
        // The least recently used go first (calls take the most recent one).
        const size_t keep = size_t(std::max(1, settings_.keptWhenQuiet));
        if (idle_.size() > keep) {
            const auto surplus = idle_.begin() + std::ptrdiff_t(idle_.size() - keep);
            closing.assign(std::make_move_iterator(idle_.begin()), std::make_move_iterator(surplus));
            idle_.erase(idle_.begin(), surplus);
            open_ -= int(closing.size());
        }
        for (const std::unique_ptr<Database> &db : idle_) {
            db->releaseKept();
            sqlite3_db_release_memory(db->handle());
        }
    }
    available_.notify_all(); // room for a connection to open, should a call wait for one
    for (const std::unique_ptr<Database> &db : closing)
        optimizeStatistics(*db);
    closing.clear();
    if (optimizing) {
        optimizeStatistics(*optimizing);
        sqlite3_db_release_memory(optimizing->handle());
        giveBack(std::move(optimizing));
    }
}

int ConnectionPool::openConnections() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace xh::server
