#include "category_use.h"

#include "core/fragments.h"

namespace xh::server {

namespace {

struct CategoryUse {
    const char *category; // the category table
    const char *key;      // its key, also the column of the records that use it
    const char *users;    // the table of those records
    const char *refusal;
};

const CategoryUse Uses[] = {
    {"aa_customertype", "customertypeid", "aa_company", "该客户分类已有客户使用，不能删除！"},
};

} // namespace

QString categoryInUseRefusal(Database &db, const QString &table, const QString &where)
{
    for (const CategoryUse &u : Uses) {
        if (table != QLatin1String(u.category))
            continue;
        // The server's own question over the rows the delete names: only what the condition
        // reads besides is held to the operator's read rights.
        QStringList read;
        const QString selected = where.trimmed().isEmpty()
            ? QStringLiteral("select %1 from %2").arg(QLatin1String(u.key), table)
            : QStringLiteral("select %1 from %2 where %3").arg(QLatin1String(u.key), table, bracketed(where, &read));
        read.removeAll(table);
        requireReadable(db, read);
        const QString used = QStringLiteral("select 1 from %1 where %2 in (%3)").arg(QLatin1String(u.users), QLatin1String(u.key), selected);
        if (runCount(db, serverStatement(used)) > 0)
            return QString::fromUtf8(u.refusal);
    }
    return {};
}

} // namespace xh::server
