#include "connectionpool.h"

#include "schema.h"
#include "sql/rights.h"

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

ConnectionPool::ConnectionPool(QString path, sql::DialectFunctions functions, int maxConnections,
                               std::chrono::milliseconds statementTimeLimit)
    : path_(std::move(path)), functions_(std::move(functions)), max_(std::max(1, maxConnections)),
      statementTimeLimit_(statementTimeLimit)
{
    // The schema is brought up to date once, before any call sees the file.
    auto first = openAccountSetConnection(path_, functions_, statementTimeLimit_, SchemaStep::Apply);
    idle_.push_back(std::move(first));
    open_ = 1;
}

ConnectionPool::~ConnectionPool()
{
    checkpointAndClose();
}

ConnectionLease ConnectionPool::acquire()
{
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
                return ConnectionLease(this, openAccountSetConnection(path_, functions_, statementTimeLimit_));
            } catch (...) {
                lock.lock();
                --open_;
                available_.notify_one();
                throw;
            }
        }
        available_.wait(lock);
    }
}

std::unique_ptr<Database> ConnectionPool::openPrivate() const
{
    return openAccountSetConnection(path_, functions_, statementTimeLimit_);
}

void ConnectionPool::giveBack(std::unique_ptr<Database> db)
{
    // A connection goes back clean: no transaction left open by a failed call.
    if (db && !sqlite3_get_autocommit(db->handle())) {
        try {
            db->execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(db));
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
    // With every other connection closed first, the last one copies the whole log back
    // into the file and empties it.
    for (size_t i = 1; i < closing.size(); ++i)
        closing[i].reset();
    try {
        closing.front()->execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
    }
    closing.front().reset();
}

int ConnectionPool::openConnections() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace xh::server
