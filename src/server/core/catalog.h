// The server's data folder: a catalogue database (account sets, company data, the kept
// sessions) plus one SQLite file per account set, each served by a pool of connections
// opened on first use. Safe to use from every call at once.
#pragma once

#include "connectionpool.h"
#include "database.h"
#include "sql/dialect.h"

#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace xh::server {

class Catalog {
public:
    // Opens (creating when missing) catalog.db in the folder. Each account set gets a pool
    // with these settings; every statement on the catalogue runs under the same time limit
    // (0 for none; installStatementTimeLimit).
    Catalog(const QString &dataDir, sql::DialectFunctions functions, PoolSettings pools = {});
    ~Catalog();

    // The catalogue database under its lock: fn(Database &) runs while no other call uses it.
    template <typename Fn>
    auto withCatalog(Fn &&fn) const
    {
        std::lock_guard lock(catalogMutex_);
        return fn(catalog_);
    }
    // The catalogue connection itself, for tools and tests while no call runs.
    Database &catalogDb() { return catalog_; }
    QString dataDir() const { return dir_; }

    // Account sets offered at login: columns accountname, sysinfoid.
    DataSet accountSets() const;
    bool hasAccountSet(int id) const;
    // The pool of an account set, opened (and its schema applied) on first use; throws
    // DbError when the account set does not exist. Opening one account set holds up only
    // the calls to that account set.
    ConnectionPool &pool(int id);
    // A connection of the account set for one call.
    ConnectionLease connection(int id) { return pool(id).acquire(); }
    // A connection of its own to the account set's file, outside the pool (tools, tests).
    std::unique_ptr<Database> openConnection(int id) { return pool(id).openPrivate(); }
    // Creates an account set with its own file and schema; returns its id.
    int createAccountSet(const QString &name);
    // [name, phone, fax, address, postcode].
    QStringList companyInfo() const;
    void setCompanyInfo(const QStringList &info);

    // Copies every write-ahead log into its file and closes the account sets' connections
    // (they open again on the next use).
    void checkpointAll();
    // Gives back the page caches of the connections no call is using (they fill again from
    // the file on their next use).
    void releaseIdleMemory();

private:
    QString dir_;
    mutable Database catalog_;
    mutable std::mutex catalogMutex_;
    sql::DialectFunctions functions_;
    PoolSettings poolSettings_;
    // One slot per account set, made under poolsMutex_ (held only to find or add the slot);
    // its pool is opened under the slot's own lock.
    struct PoolSlot {
        std::mutex opening;
        std::unique_ptr<ConnectionPool> pool;
    };
    std::mutex poolsMutex_;
    std::map<int, std::shared_ptr<PoolSlot>> pools_;
    // Every slot as it stands (taken under poolsMutex_, used outside it).
    std::vector<std::shared_ptr<PoolSlot>> poolSlots();
};

} // namespace xh::server
