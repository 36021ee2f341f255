/*
 * Keeps the account sets and company data in catalog.db and hands out one connection pool per
 * account set. Catalogue statements run through withCatalog() under catalogMutex_. pool() finds or
 * adds a slot under poolsMutex_, lets go of that lock, then opens the pool under the slot's own
 * lock, reading the file name from the catalogue meanwhile. A slot's lock is thus taken before
 * catalogMutex_, and pool() must not be called from inside withCatalog(). Checkpoints and memory
 * release walk a copy of the slot list.
 */
#include "catalog.h"

#include "schema.h"

#include <QDir>
#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace xh::server {

Catalog::Catalog(const QString &dataDir, sql::DialectFunctions functions, PoolSettings pools)
    : dir_(dataDir), functions_(std::move(functions)), poolSettings_(pools)
{
    if (!QDir().mkpath(dir_))
        throw DbError(QStringLiteral("无法创建数据目录%1").arg(dir_));
    catalog_ = Database(QDir(dir_).filePath(QStringLiteral("catalog.db")));
    applySchema(catalog_, {QStringLiteral("catalog.sql")});
    // Set after the schema is applied, so the limit does not cut a long schema upgrade short.
    installStatementTimeLimit(catalog_.handle(), poolSettings_.statementTimeLimit);
}

Catalog::~Catalog()
{
    checkpointAll();
    // An exception leaving a destructor would end the program. If the checkpoint fails, the log
    // stays beside the file and SQLite reads it at the next opening.
    try {
        catalog_.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
    }
}

DataSet Catalog::accountSets() const
{
    return withCatalog([](Database &db) {
        return db.query(QStringLiteral("select accountname, sysinfoid from xt_sysinfo where useflag=0 order by sysinfoid"));
    });
}

bool Catalog::hasAccountSet(int id) const
{
    return withCatalog([id](Database &db) {
        return db.scalar(QStringLiteral("select count(*) from xt_sysinfo where sysinfoid=?1 and useflag=0"), {id}).toInt() > 0;
    });
}

// The reference stays good while the Catalog lives: no slot is removed and no opened pool is
// reset, checkpointAll() closing only connections. When opening throws, slot->pool stays empty and
// the next call tries again.
ConnectionPool &Catalog::pool(int id)
{
    std::shared_ptr<PoolSlot> slot;
    {
        std::lock_guard lock(poolsMutex_);
        std::shared_ptr<PoolSlot> &found = pools_[id];
        if (!found)
            found = std::make_shared<PoolSlot>();
        slot = found;
    }
    // The schema (and its upgrade) runs once per account set, under the slot's own lock.
    std::lock_guard opening(slot->opening);
    if (slot->pool)
        return *slot->pool;
    const QString file = withCatalog([id](Database &db) {
        return db.scalar(QStringLiteral("select dbfile from xt_sysinfo where sysinfoid=?1 and useflag=0"), {id}).toString();
    });
    // Only plain file names inside the data folder.
    static const QRegularExpression safe(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.-]+\\.db")));
    // The pattern keeps out slashes but lets dots through, so "a..db" matches it and is refused by
    // the last test. An empty name also stands for an id without a row in use.
    if (file.isEmpty() || !safe.match(file).hasMatch() || file.contains(QLatin1String("..")))
        throw DbError(QStringLiteral("帐套不存在！"));
    slot->pool = std::make_unique<ConnectionPool>(QDir(dir_).filePath(file), functions_, poolSettings_);
    return *slot->pool;
}

int Catalog::createAccountSet(const QString &name)
{
    // The file name needs the id the insert gives: id 7 gets accountset7.db. The transaction keeps
    // the row with its empty dbfile from being seen by others.
    const int id = withCatalog([&name](Database &db) {
        Transaction tx(db);
        db.exec(QStringLiteral("insert into xt_sysinfo (accountname, dbfile) values (?1, '')"), {name});
        const int newId = int(db.lastInsertId());
        db.exec(QStringLiteral("update xt_sysinfo set dbfile=?1 where sysinfoid=?2"), {QStringLiteral("accountset%1.db").arg(newId), newId});
        tx.commit();
        return newId;
    });
    // Opening the pool creates the file and its schema now. It comes after withCatalog() has
    // returned because pool() locks catalogMutex_ itself and would wait on it forever.
    pool(id);
    return id;
}

// The list has five elements even when no company row exists; they are then empty texts.
QStringList Catalog::companyInfo() const
{
    const DataSet ds = withCatalog([](Database &db) {
        return db.query(QStringLiteral("select name, phone, fax, address, postcode from xt_company order by companyid limit 1"));
    });
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << (ds.rows.isEmpty() ? QString() : ds.rows[0].value(i).toString());
    return out;
}

void Catalog::setCompanyInfo(const QStringList &info)
{
    QVariantList v;
    // A short list is filled up with empty values and anything past the fifth is ignored, so the
    // five placeholders are bound.
    for (int i = 0; i < 5; ++i)
        v << info.value(i);
    withCatalog([&v](Database &db) {
        Transaction tx(db);
        db.exec(QStringLiteral("delete from xt_company"));
        db.exec(QStringLiteral("insert into xt_company (companyid, name, phone, fax, address, postcode) values (1, ?1, ?2, ?3, ?4, ?5)"), v);
        tx.commit();
    });
}

// The shared pointers are copied so that callers can wait on a slot's lock without holding
// poolsMutex_, which would hold up pool() for every account set.
std::vector<std::shared_ptr<Catalog::PoolSlot>> Catalog::poolSlots()
{
    std::vector<std::shared_ptr<PoolSlot>> held;
    std::lock_guard lock(poolsMutex_);
    for (auto &[id, slot] : pools_)
        held.push_back(slot);
    return held;
}

// Waits for a pool that is still being opened. Only idle connections are closed; one lent to a
// call goes back to its pool afterwards, so the calls should have ended first.
void Catalog::checkpointAll()
{
    for (const auto &slot : poolSlots()) {
        std::lock_guard opening(slot->opening);
        if (slot->pool)
            slot->pool->checkpointAndClose();
    }
}

void Catalog::releaseIdleMemory()
{
    for (const auto &slot : poolSlots()) {
        // A pool being opened is busy, not idle: it is left for the next quiet moment.
        std::unique_lock opening(slot->opening, std::try_to_lock);
        if (opening && slot->pool)
            slot->pool->releaseIdleMemory();
    }
    // When a call is using the catalogue, its cache is left alone rather than waited for.
    std::unique_lock lock(catalogMutex_, std::try_to_lock);
    if (lock)
        sqlite3_db_release_memory(catalog_.handle());
}

} // namespace xh::server
