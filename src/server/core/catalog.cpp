#include "catalog.h"

#include "schema.h"
#include "sql/rights.h"

#include <QDir>
#include <QRegularExpression>

namespace xh::server {

Catalog::Catalog(const QString &dataDir, sql::DialectFunctions functions)
    : dir_(dataDir), functions_(std::move(functions))
{
    if (!QDir().mkpath(dir_))
        throw DbError(QStringLiteral("cannot create data folder %1").arg(dir_));
    catalog_ = Database(QDir(dir_).filePath(QStringLiteral("catalog.db")));
    applySchema(catalog_, {QStringLiteral("catalog.sql")});
}

DataSet Catalog::accountSets() const
{
    return catalog_.query(QStringLiteral("select accountname, sysinfoid from xt_sysinfo where useflag=0 order by sysinfoid"));
}

bool Catalog::hasAccountSet(int id) const
{
    return catalog_.scalar(QStringLiteral("select count(*) from xt_sysinfo where sysinfoid=?1 and useflag=0"), {id}).toInt() > 0;
}

Database &Catalog::accountSet(int id)
{
    auto it = sets_.find(id);
    if (it != sets_.end())
        return *it->second;
    const QString file = catalog_.scalar(QStringLiteral("select dbfile from xt_sysinfo where sysinfoid=?1 and useflag=0"), {id}).toString();
    // Only plain file names inside the data folder.
    static const QRegularExpression safe(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.-]+\\.db")));
    if (file.isEmpty() || !safe.match(file).hasMatch() || file.contains(QLatin1String("..")))
        throw DbError(QStringLiteral("帐套不存在！"));
    auto db = std::make_unique<Database>(QDir(dir_).filePath(file));
    applySchema(*db, accountSetSchemaFiles());
    sql::registerDialectFunctions(db->handle(), functions_);
    sql::installWriteRules(db->handle());
    installStatementTimeLimit(db->handle(), statementTimeLimit_);
    return *sets_.emplace(id, std::move(db)).first->second;
}

void Catalog::setStatementTimeLimit(std::chrono::milliseconds limit)
{
    statementTimeLimit_ = limit;
    installStatementTimeLimit(catalog_.handle(), limit);
    for (auto &[id, db] : sets_)
        installStatementTimeLimit(db->handle(), limit);
}

int Catalog::createAccountSet(const QString &name)
{
    Transaction tx(catalog_);
    catalog_.exec(QStringLiteral("insert into xt_sysinfo (accountname, dbfile) values (?1, '')"), {name});
    const int id = int(catalog_.lastInsertId());
    catalog_.exec(QStringLiteral("update xt_sysinfo set dbfile=?1 where sysinfoid=?2"),
                  {QStringLiteral("accountset%1.db").arg(id), id});
    tx.commit();
    accountSet(id);
    return id;
}

QStringList Catalog::companyInfo() const
{
    const DataSet ds = catalog_.query(QStringLiteral("select name, phone, fax, address, postcode from xt_company order by companyid limit 1"));
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << (ds.rows.isEmpty() ? QString() : ds.rows[0].value(i).toString());
    return out;
}

void Catalog::setCompanyInfo(const QStringList &info)
{
    QVariantList v;
    for (int i = 0; i < 5; ++i)
        v << info.value(i);
    catalog_.exec(QStringLiteral("delete from xt_company"));
    catalog_.exec(QStringLiteral("insert into xt_company (companyid, name, phone, fax, address, postcode) values (1, ?1, ?2, ?3, ?4, ?5)"), v);
}

} // namespace xh::server
