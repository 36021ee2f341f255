#include "schema.h"

#include "database.h"
#include "schemaupgrade.h"

#include <QFile>
#include <QCryptographicHash>

namespace xh::server {

QStringList accountSetSchemaFiles()
{
    return {QStringLiteral("xt.sql"), QStringLiteral("aa.sql"), QStringLiteral("ss.sql"), QStringLiteral("pp.sql"), QStringLiteral("ot.sql"), QStringLiteral("oa.sql"),
            QStringLiteral("ac_dispatch.sql"), QStringLiteral("st.sql"), QStringLiteral("ac.sql"), QStringLiteral("ac_charge.sql"), QStringLiteral("xt_books.sql")};
}

void applySchema(Database &db, const QStringList &files)
{
    // All files are read before the database is touched, so a missing one throws with nothing
    // changed.
    QStringList scripts;
    for (const QString &name : files) {
        QFile f(QStringLiteral(":/schema/") + name);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("缺少数据库结构文件：%1").arg(name));
        scripts << QString::fromUtf8(f.readAll());
    }
    // Tables an earlier version made get the columns added since, before the files' views name
    // them; a database last brought up to these very files (its user_version holds their
    // fingerprint) needs no look.
    const QByteArray digest = QCryptographicHash::hash(scripts.join(QChar(0)).toUtf8(), QCryptographicHash::Sha1);
    // user_version is a signed 32-bit number, so the top bit is masked off: first bytes 80 00 00
    // 05 (hex) give 5. The file order counts too, since the texts are hashed joined.
    const qint64 fingerprint = ((qint64(uchar(digest[0])) << 24) | (uchar(digest[1]) << 16) | (uchar(digest[2]) << 8) | uchar(digest[3])) & 0x7fffffff;
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong() != fingerprint)
        upgradeTables(db, scripts);
    for (const QString &script : scripts)
        db.execScript(script);
    // This must follow the upgrade, because a rebuilt table is dropped and its triggers go with
    // it.
    addBooleanTriggers(db);
    // Written last: if a step before it throws, the old value stays and the next run compares the
    // tables again.
    db.execScript(QStringLiteral("PRAGMA user_version=%1").arg(fingerprint));
}

void addBooleanTriggers(Database &db)
{
    const DataSet tables = db.query(QStringLiteral(
        "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"));
    for (const QVariantList &t : tables.rows) {
        const QString table = t.value(0).toString();
        const DataSet cols = db.query(QStringLiteral("select name, type from pragma_table_info(?1)"), {table});
        for (const QVariantList &c : cols.rows) {
            if (columnTypeFromDecl(c.value(1).toString()) != ColumnType::Bool)
                continue;
            const QString col = c.value(0).toString();
            for (const char *when : {"insert", "update"}) {
                const QString trig = QStringLiteral("xh_bool_%1_%2_%3").arg(table, col, QLatin1String(when));
                const QString event = QLatin1String(when) == QLatin1String("insert")
                                          ? QStringLiteral("insert")
                                          : QStringLiteral("update of %1").arg(col);
                // Writing -1 fires the trigger, which stores 1; that inner update no longer meets
                // the "when" condition, so it goes no further. Null is left as it is.
                db.execScript(QStringLiteral(
                                  "create trigger if not exists %1 after %2 on %3 "
                                  "when new.%4 is not null and new.%4 not in (0, 1) "
                                  "begin update %3 set %4 = (case when new.%4 <> 0 then 1 else 0 end) "
                                  "where rowid = new.rowid; end;")
                                  .arg(trig, event, table, col));
            }
        }
    }
}

} // namespace xh::server
