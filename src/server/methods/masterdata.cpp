/*
 * Holds the writes of master-data tables to the rules registered for them. Most checks look the
 * table up with find(), take the affected keys in slices and run a query for one offending row,
 * throwing a MethodError when there is one; a table that is not registered passes through them.
 * beforeUpdate() runs ahead of an update, checkWritten() and checkSaved() after the rows are
 * written. A delete goes through DeletePlan in a fixed order: the constructor checks and collects,
 * dropOwned() writes, and removeFiles() follows the commit.
 */
#include "masterdata.h"

#include "core/fragments.h"
#include "bills/registries.h"
#include "storedfiles.h"

#include <QFile>

namespace xh::server::masterdata {

namespace {

// Rows are looked at in slices, so that no statement grows with the size of a delete.
constexpr int Slice = 500;

template <typename Fn>
void bySlices(const QList<qint64> &ids, Fn fn)
{
    // An empty list makes no call at all, so no statement is built with an empty "in ()". 1200 ids
    // give three calls, with 500, 500 and 200 of them.
    for (qsizetype i = 0; i < ids.size(); i += Slice)
        fn(ids.mid(i, Slice));
}

// A query of the server's own: true when it yields a row.
bool any(Database &db, const QString &sql)
{
    return !db.query(sql + QStringLiteral(" limit 1")).rows.isEmpty();
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return db.tableExists(table) && db.columnsOf(table).contains(column, Qt::CaseInsensitive);
}

[[noreturn]] void refuse(const QString &text)
{
    throw MethodError(409, text);
}

} // namespace

QString idList(const QList<qint64> &ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

QString rightRefusal(const QString &place, const QString &action)
{
    return rightRefusalText(QStringLiteral("基础数据->") + place, action);
}

QList<qint64> rowsOf(Database &db, const QString &table, const QString &key, const QString &condition)
{
    const QString where = condition.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + bracketed(condition);
    const DataSet ds = runRead(db, translatedBesides(QStringLiteral("select %1 from %2%3").arg(key, table, where), table));
    QList<qint64> ids;
    ids.reserve(ds.rows.size());
    for (const QVariantList &r : ds.rows)
        ids << r.value(0).toLongLong();
    return ids;
}

QList<qint64> beforeUpdate(Database &db, const QString &table, const QString &condition)
{
    const MasterTable *t = find(table);
    if (!t)
        return {};
    // The keys are read before the update, because the update may change the very columns the
    // condition tests, and the same condition could then select other rows.
    const QList<qint64> ids = rowsOf(db, t->table, t->key, condition);
    if (!t->systemRows.isEmpty())
        bySlices(ids, [&](const QList<qint64> &slice) {
            if (any(db, QStringLiteral("select 1 from %1 where %2 in (%3) and (%4)").arg(t->table, t->key, idList(slice), t->systemRows)))
                refuse(QStringLiteral("系统默认数据，不能修改！"));
        });
    return ids;
}

QList<SlotChanges> changesBySlot(int slotCount, const ChangeArrays &c)
{
    QList<SlotChanges> out(slotCount);
    // Running offsets into the three flat arrays, which hold the rows of all slots one after
    // another. With insert counts 2 and 1, slot 0 takes insert texts 0 to 9 and slot 1 takes 10 to
    // 14. A missing or non-numeric count reads as 0, and a negative one is raised to 0 so that an
    // offset never moves backwards.
    int ins = 0, upd = 0, del = 0;
    for (int i = 0; i < slotCount; ++i) {
        const int nIns = c.insertCounts.value(i).trimmed().toInt();
        const int nUpd = c.updateCounts.value(i).trimmed().toInt();
        const int nDel = c.deleteCounts.value(i).trimmed().toInt();
        out[i].inserts = c.inserts.mid(ins, 5 * std::max(0, nIns));
        out[i].updates = c.updates.mid(upd, 4 * std::max(0, nUpd));
        out[i].deletes = c.deletes.mid(del, std::max(0, nDel));
        ins += 5 * std::max(0, nIns);
        upd += 4 * std::max(0, nUpd);
        del += std::max(0, nDel);
    }
    return out;
}

void beforeDetails(CallContext &ctx, Database &db, const QString &masterTable, qint64 id, const QList<DetailSlot> &details,
                   const ChangeArrays &changes)
{
    // The administrator's permission groups stay as they are.
    if (masterTable.compare(QLatin1String("aa_staff"), Qt::CaseInsensitive) == 0 && id == 1) {
        // The arrays mix the rows of every detail table, so they are cut per slot first. Only a
        // change to the permission groups is refused; changes to other details of this staff row
        // go through.
        const QList<SlotChanges> bySlot = changesBySlot(int(details.size()), changes);
        for (int i = 0; i < details.size(); ++i)
            if (details[i].table == QLatin1String("aa_staffauthority")
                && !(bySlot[i].inserts.isEmpty() && bySlot[i].updates.isEmpty() && bySlot[i].deletes.isEmpty()))
                throw MethodError(403, QStringLiteral("系统管理员的权限组不能修改！"));
    }
    Q_UNUSED(ctx);
    Q_UNUSED(db);
}

namespace {
// rows is a condition on the table's own columns, without an alias. The first rule broken decides
// the message: blank name, then duplicate name, then the declared rules, then the checks in code.
void checkRows(Database &db, const MasterTable &t, const QString &rows)
{
    // The coalesce makes a null name count as blank too. A table without a blankName text skips
    // this test.
    if (!t.blankName.isEmpty()
        && any(db, QStringLiteral("select 1 from %1 where (%2) and trim(coalesce(%3, '')) = ''").arg(t.table, rows, t.nameColumn)))
        refuse(t.blankName);
    // The inner b ranges over the whole table, so a written name is compared with older rows and
    // with others of the same write, while the differing key keeps a row from matching itself.
    // Each nameScope column narrows the comparison to rows that agree on it. A null name or scope
    // value equals nothing in SQL, so such rows are not duplicates.
    if (t.uniqueName) {
        QString same = QStringLiteral("b.%1 = %2.%1").arg(t.nameColumn, t.table);
        for (const QString &c : t.nameScope)
            same += QStringLiteral(" and b.%1 = %2.%1").arg(c, t.table);
        if (any(db, QStringLiteral("select 1 from %1 where (%2) and exists (select 1 from %1 b where %3 and b.%4 <> %1.%4)")
                        .arg(t.table, rows, same, t.key)))
            refuse(QStringLiteral("%1已存在，请重新输入！").arg(t.caption));
    }
    for (const RowRule &r : t.rules)
        if (any(db, QStringLiteral("select 1 from %1 where (%2) and (%3)").arg(t.table, rows, r.failsWhen)))
            refuse(r.refusal);
    for (const RowCheck &c : t.checks)
        c(db, rows);
}
} // namespace

void checkWritten(Database &db, const QString &table, const QList<qint64> &ids)
{
    const MasterTable *t = find(table);
    if (!t)
        return;
    // The rows are already written when a refusal is thrown here, and nothing in this function
    // takes them back; that is left to the caller.
    bySlices(ids, [&](const QList<qint64> &slice) {
        checkRows(db, *t, QStringLiteral("%1 in (%2)").arg(t->key, idList(slice)));
    });
}

void checkSaved(Database &db, const QString &masterTable, qint64 id, const QList<DetailSlot> &details)
{
    checkWritten(db, masterTable, {id});
    for (const DetailSlot &slot : details) {
        // Detail rows are selected by their parent column rather than by key, so all rows under
        // this master are checked again, including those the save left alone.
        const MasterTable *t = find(slot.table);
        if (t && !t->parentKey.isEmpty())
            checkRows(db, *t, QStringLiteral("%1 = %2").arg(t->parentKey).arg(id));
    }
}

DeletePlan::DeletePlan(CallContext &ctx, Database &db, const QString &table, const QString &condition)
{
    table_ = find(table);
    if (!table_)
        return;
    const MasterTable &t = *table_;
    ids_ = rowsOf(db, t.table, t.key, condition);
    // With no keys the later steps have nothing to do: dropOwned() runs no statement and files_
    // stays empty.
    if (ids_.isEmpty())
        return;
    if (!t.systemRows.isEmpty())
        bySlices(ids_, [&](const QList<qint64> &slice) {
            if (any(db, QStringLiteral("select 1 from %1 where %2 in (%3) and (%4)").arg(t.table, t.key, idList(slice), t.systemRows)))
                refuse(QStringLiteral("系统默认数据，不能删除！"));
        });
    if (t.beforeDelete)
        t.beforeDelete(ctx, ids_);
    for (const Reference &r : t.references) {
        // Tables of later subsystems are named before they exist.
        if (!hasColumn(db, r.table, r.column))
            continue;
        // One referring row is enough to refuse the whole delete, even if the other selected rows
        // are free. Nothing has been written by the plan at this point.
        bySlices(ids_, [&](const QList<qint64> &slice) {
            const QString extra = r.condition.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(r.condition);
            if (any(db, QStringLiteral("select 1 from %1 where %2 in (%3)%4").arg(r.table, r.column, idList(slice), extra)))
                refuse(r.refusal.isEmpty() ? t.inUseRefusal : r.refusal);
        });
    }
    // The file names are read now because dropOwned() deletes the rows that hold them.
    for (const Owned &o : t.owned) {
        if (o.documentKind < 0 || !hasColumn(db, o.table, o.column))
            continue;
        const DocumentKind *kind = ctx.registries.datasets.documentKind(o.documentKind);
        if (!kind)
            continue;
        bySlices(ids_, [&](const QList<qint64> &slice) {
            const DataSet names = db.query(QStringLiteral("select %1 from %2 where %3 in (%4)").arg(kind->fileColumn, o.table, o.column, idList(slice)));
            for (const QVariantList &n : names.rows)
                if (validStoredName(n.value(0).toString()))
                    files_ << storedPath(ctx, n.value(0).toString());
        });
    }
}

void DeletePlan::dropOwned(Database &db)
{
    if (!table_)
        return;
    for (const Owned &o : table_->owned) {
        if (!hasColumn(db, o.table, o.column))
            continue;
        // Works from the keys fixed at construction, not from the condition, so the owned rows
        // belong to the same rows that were checked.
        bySlices(ids_, [&](const QList<qint64> &slice) {
            if (o.clear)
                db.exec(QStringLiteral("update %1 set %2 = null where %2 in (%3)").arg(o.table, o.column, idList(slice)));
            else
                db.exec(QStringLiteral("delete from %1 where %2 in (%3)").arg(o.table, o.column, idList(slice)));
        });
    }
}

void DeletePlan::removeFiles()
{
    // File removal cannot be rolled back with the database. Done before the commit, a failed
    // transaction would bring back rows whose files are gone.
    for (const QString &f : files_)
        QFile::remove(f);
}

} // namespace xh::server::masterdata
