// The server's data folder: a catalogue database (account sets and company data)
// plus one SQLite file per account set, opened on first use.
#pragma once

#include "database.h"
#include "sql/dialect.h"

#include <QStringList>
#include <chrono>
#include <map>
#include <memory>

namespace xh::server {

class Catalog {
public:
    // Opens (creating when missing) catalog.db in the folder.
    Catalog(const QString &dataDir, sql::DialectFunctions functions);

    Database &catalogDb() { return catalog_; }
    QString dataDir() const { return dir_; }

    // Account sets offered at login: columns accountname, sysinfoid.
    DataSet accountSets() const;
    bool hasAccountSet(int id) const;
    // The open database of an account set; throws DbError when it does not exist.
    Database &accountSet(int id);
    // Creates an account set with its own file and schema; returns its id.
    int createAccountSet(const QString &name);
    // The time limit of every statement on the catalogue and the account sets, those opened
    // later included; 0 for none.
    void setStatementTimeLimit(std::chrono::milliseconds limit);
    // [name, phone, fax, address, postcode].
    QStringList companyInfo() const;
    void setCompanyInfo(const QStringList &info);

private:
    QString dir_;
    Database catalog_;
    sql::DialectFunctions functions_;
    std::chrono::milliseconds statementTimeLimit_{0};
    std::map<int, std::unique_ptr<Database>> sets_;
};

} // namespace xh::server
