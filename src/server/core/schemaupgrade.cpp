#include "schemaupgrade.h"

#include "database.h"

#include <QRegularExpression>

namespace xh::server {

namespace {

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue; // the default's SQL text, null for none
};

QList<Column> columnsOf(const Database &db, const QString &table)
{
    QList<Column> out;
    const DataSet ds = db.query(QStringLiteral("select name, type, \"notnull\", dflt_value from pragma_table_info(?1)"), {table});
    for (const QVariantList &r : ds.rows)
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toLongLong() != 0, r.value(3)});
    return out;
}

QString normalType(const QString &type)
{
    return type.simplified().toLower();
}

const Column *find(const QList<Column> &cols, const QString &name)
{
    for (const Column &c : cols)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// True when the table's key takes its values from a sequence that never goes back (SQLite's
// autoincrement): the keys of bills, their lines and the books' rows.
bool keysFromSequence(const Database &db, const QString &table)
{
    static const QRegularExpression sequence(QStringLiteral("\\bautoincrement\\b"), QRegularExpression::CaseInsensitiveOption);
    return sequence.match(db.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?1"), {table}).toString()).hasMatch();
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The table made anew from its definition in the files, its rows copied over.
void rebuild(Database &db, const Database &scratch, const QString &table)
{
    const QString definition = scratch.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?1"), {table}).toString();
    static const QRegularExpression head(QStringLiteral("^\\s*create\\s+table\\s+(if\\s+not\\s+exists\\s+)?(\"[^\"]+\"|\\S+?)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(definition);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("无法重建数据表%1：表的定义不可识别").arg(table));
    const QString temporary = QStringLiteral("xh_rebuild_") + table;
    const QString create = QStringLiteral("create table %1 (").arg(quoted(temporary)) + definition.mid(m.capturedEnd());

    QStringList common;
    const QList<Column> wanted = columnsOf(scratch, table);
    for (const Column &c : columnsOf(db, table))
        if (find(wanted, c.name))
            common << quoted(c.name);

    db.execScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA legacy_alter_table=ON;"));
    try {
        Transaction tx(db);
        // Views name the table; the schema files create them again afterwards.
        const DataSet views = db.query(QStringLiteral("select name from sqlite_master where type='view'"));
        for (const QVariantList &v : views.rows)
            db.execScript(QStringLiteral("drop view if exists %1").arg(quoted(v.value(0).toString())));
        db.execScript(QStringLiteral("drop table if exists %1").arg(quoted(temporary)));
        db.execScript(create);
        db.execScript(QStringLiteral("insert into %1 (%3) select %3 from %2").arg(quoted(temporary), quoted(table), common.join(QLatin1Char(','))));
        db.execScript(QStringLiteral("drop table %1").arg(quoted(table)));
        db.execScript(QStringLiteral("alter table %1 rename to %2").arg(quoted(temporary), quoted(table)));
        tx.commit();
    } catch (...) {
        db.execScript(QStringLiteral("PRAGMA legacy_alter_table=OFF; PRAGMA foreign_keys=ON;"));
        throw;
    }
    db.execScript(QStringLiteral("PRAGMA legacy_alter_table=OFF; PRAGMA foreign_keys=ON;"));
}

} // namespace

QStringList upgradeTables(Database &db, const QStringList &scripts)
{
    Database scratch(QStringLiteral(":memory:"));
    for (const QString &script : scripts)
        scratch.execScript(script);

    QStringList changed;
    const DataSet tables = scratch.query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"));
    for (const QVariantList &t : tables.rows) {
        const QString table = t.value(0).toString();
        if (!db.tableExists(table))
            continue;
        const QList<Column> have = columnsOf(db, table);
        const QList<Column> wanted = columnsOf(scratch, table);
        QList<Column> missing;
        bool needsRebuild = false;
        for (const Column &w : wanted) {
            const Column *h = find(have, w.name);
            if (!h)
                missing << w;
            else if (normalType(h->type) != normalType(w.type))
                needsRebuild = true;
            // A column that may be empty now: SQLite lifts no not null in place.
            else if (h->notNull && !w.notNull)
                needsRebuild = true;
        }
        // A key that the files take from a sequence: the table is made anew with its rows, every
        // id kept, and the sequence starts above the highest of them.
        if (keysFromSequence(scratch, table) && !keysFromSequence(db, table))
            needsRebuild = true;
        // A column that is not null needs a default to be added in place.
        for (const Column &w : missing)
            if (w.notNull && w.defaultValue.isNull())
                needsRebuild = true;
        if (needsRebuild) {
            rebuild(db, scratch, table);
            changed << table;
            continue;
        }
        if (missing.isEmpty())
            continue;
        Transaction tx(db);
        for (const Column &w : missing) {
            QString sql = QStringLiteral("alter table %1 add column %2 %3").arg(quoted(table), quoted(w.name), w.type);
            if (w.notNull)
                sql += QStringLiteral(" not null");
            if (!w.defaultValue.isNull())
                sql += QStringLiteral(" default ") + w.defaultValue.toString();
            db.execScript(sql);
        }
        tx.commit();
        changed << table;
    }
    return changed;
}

} // namespace xh::server
