#include "table_writes.h"

#include "bills/operatorrights.h"
#include "core/database.h"
#include "core/fragments.h"
#include "sql/rowscope.h"

namespace xh::server::tablewrites {

namespace {

using sql::TableWrites;
using sql::WriteRight;

bool holds(CallContext &ctx, Database &db, const WriteRight &r)
{
    switch (r.who) {
    case WriteRight::Who::Everyone:
        return true;
    case WriteRight::Who::Administrator:
        return ctx.session.admin;
    case WriteRight::Who::Holder:
        for (const QString &code : r.codes)
            if (holdsRight(ctx, db, code))
                return true;
        return false;
    case WriteRight::Who::Unrestricted:
        return ctx.session.admin || !holdsRight(ctx, db, r.codes.value(0));
    }
    return false;
}

MethodError refused(const WriteRight &r)
{
    switch (r.who) {
    case WriteRight::Who::Administrator:
        return MethodError(403, sql::rightsRefusal());
    case WriteRight::Who::Unrestricted:
        return MethodError(403, restrictionRefusalText(r.place, r.action));
    default:
        return MethodError(403, rightRefusalText(r.place, r.action));
    }
}

MethodError notWritable(const TableWrites &t, const QString &table)
{
    return MethodError(403, t.refusal.isEmpty() ? sql::notWritableRefusal(table) : t.refusal);
}

// "(condition) and extra"; extra alone for an empty condition.
QString narrowed(const QString &condition, const QString &extra)
{
    return condition.trimmed().isEmpty() ? extra : QStringLiteral("%1 and %2").arg(bracketed(condition), extra);
}

bool anyRow(Database &db, const QString &table, const QString &condition)
{
    const QString where = condition.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    return runCount(db, translatedBesides(QStringLiteral("select 1 from %1%2").arg(table, where), table)) > 0;
}

// Whether the view that lists the table's rows to every operator shows one of the condition;
// a view he may not read shows him none.
bool listedRow(Database &db, const QString &view, const QString &condition)
{
    try {
        return anyRow(db, view, condition);
    } catch (const MethodError &) {
        return false;
    } catch (const FragmentError &) {
        return false;
    }
}

// The rights of the list the caller holds.
QList<const WriteRight *> heldOf(CallContext &ctx, Database &db, const std::vector<WriteRight> &rights)
{
    QList<const WriteRight *> held;
    for (const WriteRight &r : rights)
        if (holds(ctx, db, r))
            held << &r;
    return held;
}

// The rows the rights held cover, as one condition; empty when they cover every row.
QString heldRows(const QList<const WriteRight *> &held)
{
    QStringList parts;
    for (const WriteRight *r : held) {
        if (r->rows.isEmpty())
            return {};
        parts << bracketed(r->rows);
    }
    return parts.isEmpty() ? QStringLiteral("1=0") : parts.join(QStringLiteral(" or "));
}

QSet<QString> lowerSet(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toLower());
    return out;
}

// The keys of the rows of the condition.
QList<qint64> rowIds(Database &db, const QString &table, const QString &key, const QString &condition)
{
    QList<qint64> ids;
    const QString where = condition.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + bracketed(condition);
    for (const QVariantList &r : runRead(db, translatedBesides(QStringLiteral("select %1 from %2%3").arg(key, table, where), table)).rows)
        ids << r.value(0).toLongLong();
    return ids;
}

// The rows of a table of rows about operators (TableWrites::notOwn) that are about the caller.
QString aboutHim(CallContext &ctx, const TableWrites &t)
{
    return QStringLiteral("%1=%2").arg(t.notOwn).arg(ctx.session.operatorId);
}

QString keyList(const QList<qint64> &ids)
{
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// Who may change or delete the rows of the condition: the condition narrowed to what the
// caller may reach, and the rows the check after the write needs.
Reach reachRows(CallContext &ctx, Database &db, const TableWrites &t, const std::vector<WriteRight> &rights, const QString &condition,
                bool change)
{
    if (rights.empty())
        throw notWritable(t, t.table);
    const QString table = t.table;
    const QString key = keyOf(db, table);
    Reach out;
    out.condition = condition;
    const QList<const WriteRight *> held = heldOf(ctx, db, rights);
    if (held.isEmpty()) {
        // His own row, in the columns that are his to set.
        const QString own = QStringLiteral("%1=%2").arg(key).arg(ctx.session.operatorId);
        if (!(change && !t.ownRowColumns.isEmpty()) || anyRow(db, table, narrowed(condition, QStringLiteral("not (%1)").arg(own))))
            throw refused(rights.front());
        out.condition = narrowed(condition, own);
        out.changeable = {lowerSet(t.ownRowColumns), refused(rights.front()).text()};
    } else if (const QString covered = heldRows(held); !covered.isEmpty()) {
        // Rights of some rows only (a partner of one kind): every row reached is of them.
        if (anyRow(db, table, narrowed(condition, QStringLiteral("not (%1)").arg(covered)))) {
            for (const WriteRight &r : rights)
                if (!held.contains(&r) && anyRow(db, table, narrowed(condition, bracketed(r.rows))))
                    throw refused(r);
            // A row no right covers: no right would let him, so none is named.
            if (!t.outsideRows.isEmpty())
                throw MethodError(403, t.outsideRows);
            throw refused(rights.front());
        }
        if (change)
            out.rows = rowIds(db, table, key, condition);
    }
    if (!ctx.session.admin || t.adminsToo) {
        if (!t.owner.isEmpty())
            out.condition = narrowed(out.condition, QStringLiteral("%1=%2").arg(t.owner).arg(ctx.session.operatorId));
        // Rows listed to everyone are another's, not missing, whoever reads the table itself.
        const QString listed = out.condition;
        // Rows he does not read are not there for him.
        if (!sql::scopedTableSource(table).isEmpty())
            out.condition = narrowed(out.condition, QStringLiteral("%1 in (select %1 from %2)").arg(key, table));
        if (t.uploaderOnly) {
            const QString others = QStringLiteral("(%1 is null or %1<>%2)").arg(t.uploader).arg(ctx.session.operatorId);
            if (anyRow(db, table, narrowed(out.condition, others)) || (!t.listedIn.isEmpty() && listedRow(db, t.listedIn, narrowed(listed, others))))
                throw MethodError(403, change ? t.notYoursChange : t.notYoursRemove);
        }
    }
    if (!t.notOwn.isEmpty() && !ctx.session.admin) {
        // Rows about him are not his to write; rows about others stay so (afterChange).
        if (anyRow(db, table, narrowed(out.condition, aboutHim(ctx, t))))
            throw MethodError(403, t.ownRefusal);
        if (change && out.rows.isEmpty())
            out.rows = rowIds(db, table, key, out.condition);
    }
    if (change) {
        if (out.changeable.columns.isEmpty() && !t.columns.isEmpty())
            out.changeable = {lowerSet(t.columns), t.refusal};
        // Who added a row stays.
        if (!t.uploader.isEmpty()) {
            if (out.changeable.columns.isEmpty())
                out.changeable = {lowerSet(db.columnsOf(table)), QStringLiteral("不能改变文件的所属单据或上传人！")};
            out.changeable.columns.remove(t.uploader.toLower());
        }
    }
    return out;
}

} // namespace

QString keyOf(Database &db, const QString &table)
{
    const QString key = db.scalar(QStringLiteral("select name from pragma_table_info(?1) where pk=1"), {table}).toString();
    return key.isEmpty() ? QStringLiteral("rowid") : key;
}

TableWrites reach(const QString &table, unsigned route)
{
    const TableWrites *t = sql::tableWrites(table);
    if (!t)
        throw MethodError(403, sql::notWritableRefusal(table));
    if ((t->routes & route) == 0)
        throw notWritable(*t, table);
    TableWrites out = *t;
    out.table = table.trimmed().toLower();
    return out;
}

void beforeAdd(CallContext &ctx, Database &db, const TableWrites &t)
{
    if (t.add.empty())
        throw notWritable(t, t.table);
    // Rights of some rows only are judged on the row written (afterAdd).
    for (const WriteRight &r : t.add)
        if (r.rows.isEmpty() && !holds(ctx, db, r))
            throw refused(r);
}

void afterAdd(CallContext &ctx, Database &db, const TableWrites &t, qint64 id)
{
    const QString key = keyOf(db, t.table);
    const QString row = QStringLiteral("%1=%2").arg(key).arg(id);
    // A new row needs every right whose rows it is among.
    for (const WriteRight &r : t.add)
        if (!r.rows.isEmpty() && !holds(ctx, db, r) && anyRow(db, t.table, narrowed(row, bracketed(r.rows))))
            throw refused(r);
    if (!t.uploader.isEmpty())
        db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(t.table, t.uploader, key), {ctx.session.operatorId, id});
    if (ctx.session.admin && !t.adminsToo)
        return;
    if (!t.owner.isEmpty()
        && db.scalar(QStringLiteral("select %1 from %2 where %3=?1").arg(t.owner, t.table, key), {id}).toLongLong() != ctx.session.operatorId)
        throw MethodError(403, sql::rightsRefusal());
    if (!sql::scopedTableSource(t.table).isEmpty() && !anyRow(db, t.table, row))
        throw MethodError(403, QStringLiteral("操作被阻止！\r\n原因：新增的记录不在您可查看的范围内！"));
    if (!t.notOwn.isEmpty() && anyRow(db, t.table, narrowed(row, aboutHim(ctx, t))))
        throw MethodError(403, t.ownRefusal);
}

Reach beforeChange(CallContext &ctx, Database &db, const TableWrites &t, const QString &condition)
{
    return reachRows(ctx, db, t, t.change, condition, true);
}

void afterChange(CallContext &ctx, Database &db, const TableWrites &t, const Reach &reach)
{
    if (reach.rows.isEmpty())
        return;
    const QString ids = keyList(reach.rows);
    // A row about another changed into one about him (its operator column set to his staffid).
    if (!t.notOwn.isEmpty() && !ctx.session.admin
        && anyRow(db, t.table, QStringLiteral("%1 in (%2) and %3").arg(keyOf(db, t.table), ids, aboutHim(ctx, t))))
        throw MethodError(403, t.ownRefusal);
    const QList<const WriteRight *> held = heldOf(ctx, db, t.change);
    const QString covered = heldRows(held);
    if (covered.isEmpty())
        return;
    if (anyRow(db, t.table, QStringLiteral("%1 in (%2) and not (%3)").arg(keyOf(db, t.table), ids, covered)))
        for (const WriteRight &r : t.change)
            if (!held.contains(&r))
                throw refused(r);
}

Reach beforeRemove(CallContext &ctx, Database &db, const TableWrites &t, const QString &condition)
{
    return reachRows(ctx, db, t, t.remove, condition, false);
}

void requireDetail(CallContext &ctx, Database &db, const TableWrites &t, qint64 masterId, bool adds, bool changes, bool removes)
{
    // The rows of a detail table are tied to their master record: rows about operators, to the
    // operator's record (aa_staff) by its key.
    if (!t.notOwn.isEmpty() && !ctx.session.admin && masterId == ctx.session.operatorId && (adds || changes || removes))
        throw MethodError(403, t.ownRefusal);
    const auto require = [&](bool touched, const std::vector<WriteRight> &rights) {
        if (!touched)
            return;
        for (const WriteRight &r : rights)
            if (!holds(ctx, db, r))
                throw refused(r);
    };
    require(adds, t.add);
    require(changes, t.change);
    require(removes, t.remove);
}

} // namespace xh::server::tablewrites
