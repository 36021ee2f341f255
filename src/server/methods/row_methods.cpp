// Reading rows (lists, pages, provider datasets) and the generic single-table writes.
#include "serversetup.h"
#include "core/accountsettings.h"
#include "core/callcontext.h"
#include "core/fragments.h"
#include "bills/registries.h"
#include "category_use.h"
#include "common/dataset.h"
#include "common/protocol.h"
#include "masterdata.h"
#include "table_writes.h"

#include <QJsonArray>
#include <limits>
#include <optional>
#include <string>

namespace xh::server {

namespace {

namespace tq = protocol::tq;

int pageSize(Database &db)
{
    // The account set's setting as it stands, kept in memory while nobody changes it.
    bool ok = false;
    const int n = accountSetting(db, QStringLiteral("pagesize")).toString().trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 30;
}

struct TableQuery {
    qint64 mode = 0;
    QString table;
    QString fields;
    QString orderBy;
    qint64 page = 1;
    QString where;
    bool withCounts = false; // a page read that asks for its page counts too
};

TableQuery readTableQuery(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    if (a.size() < tq::Size)
        throw MethodError(400, QStringLiteral("查询请求应有6个元素"));
    TableQuery q;
    q.mode = intAt(a, tq::Mode, QStringLiteral("分页方式"));
    q.table = a[tq::Table].trimmed();
    q.fields = a[tq::Fields].trimmed();
    q.orderBy = a[tq::OrderBy].trimmed();
    q.page = intAt(a, tq::Page, QStringLiteral("页号"));
    q.where = a[tq::Where].trimmed();
    if (q.table.isEmpty())
        throw MethodError(400, QStringLiteral("查询请求缺少表名"));
    if (q.fields.isEmpty())
        q.fields = QStringLiteral("*");
    if (a.size() > tq::WithCounts) {
        const QString counts = a[tq::WithCounts].trimmed();
        if (counts != QLatin1String("0") && counts != QLatin1String("1"))
            throw MethodError(400, QStringLiteral("是否读取记录数应为0或1：%1").arg(a[tq::WithCounts]));
        q.withCounts = counts == QLatin1String("1");
        if (q.withCounts && q.mode != tq::OnePage)
            throw MethodError(400, QStringLiteral("只有分页读取才能同时读取记录数"));
    }
    return q;
}

QString selectText(const QString &fields, const TableQuery &q, bool withOrder)
{
    QString s = QStringLiteral("select ") + fields + QStringLiteral(" from ") + q.table;
    if (!q.where.isEmpty())
        s += QStringLiteral(" where ") + q.where;
    if (withOrder && !q.orderBy.isEmpty())
        s += QStringLiteral(" order by ") + q.orderBy;
    return s;
}

// Before login only the operator list of the login dialog may be read.
sql::Access readAccess(CallContext &ctx, const TableQuery &q)
{
    if (ctx.session.signedIn())
        return sql::Access::Read;
    if (q.table.compare(QLatin1String("aa_staff"), Qt::CaseInsensitive) != 0)
        throw MethodError(403, QStringLiteral("未登录或登录已失效，请重新登录！"));
    return sql::Access::PreLoginStaff;
}

struct PageCounts {
    qint64 pages = 0;
    qint64 records = 0;
};

// What counts a table query's rows: its table and condition as a page read reads them
// (the same row scopes apply to every table the statement reads).
Translated countStatement(const TableQuery &q)
{
    return translated(selectText(QStringLiteral("1"), q, false));
}

// The page counts of the counted rows; a leading "top N" of the fields caps them.
PageCounts countPages(Database &db, const Translated &statement, const TopSplit &top, sql::Access access, qint64 size)
{
    PageCounts c;
    c.records = runCount(db, statement, access);
    if (top.top)
        c.records = qMin(c.records, *top.top);
    c.pages = (c.records + size - 1) / size;
    return c;
}

// A read of the whole record, found by its key alone, of a view whose showings the server
// counts is one more showing of it (DatasetRegistry::addShowingCount).
void countShowing(CallContext &ctx, Database &db, const TableQuery &q, qint64 rows)
{
    const ShowingCount *s = ctx.registries.datasets.showingCount(q.table, false);
    const std::optional<qint64> id = s ? keyConditionId(q.where, s->key) : std::nullopt;
    if (!id || rows == 0 || splitTop(q.fields).fields.trimmed() != QLatin1String("*"))
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + 1 where %3 = ?1").arg(s->table, s->counter, s->key), {*id});
    tx.commit();
}

// The viewer's request to count a showing it had ("viewcnt=viewcnt+1" of the row by its key):
// the showing counted it when the server read the record.
bool countsAShowing(CallContext &ctx, const QStringList &a)
{
    const ShowingCount *s = ctx.registries.datasets.showingCount(a.value(0), true);
    return s && QString(a.value(1)).remove(QLatin1Char(' ')).compare(QStringLiteral("%1=%1+1").arg(s->counter), Qt::CaseInsensitive) == 0
           && keyConditionId(a.value(2), s->key);
}

// The rows of a table query written as dataset JSON text straight onto out; a page read
// that asks for them carries its page counts as two more members of the dataset.
void streamRows(CallContext &ctx, const TableQuery &q, JsonBuffer &out)
{
    // A session nobody is signed in on is refused as such before anything else; the
    // statement is translated (or refused) before a connection is taken.
    const sql::Access access = readAccess(ctx, q);
    const TopSplit top = splitTop(q.fields);
    const QString fields = top.fields.trimmed().isEmpty() ? QStringLiteral("*") : top.fields;
    if (q.mode != tq::AllRows && q.mode != tq::OnePage && q.mode != tq::Sums)
        throw MethodError(400, QStringLiteral("不支持的分页方式：%1").arg(q.mode));
    if (q.mode == tq::OnePage && q.page < 1)
        throw MethodError(400, QStringLiteral("页号应从1开始"));
    const Translated statement = translated(selectText(fields, q, q.mode != tq::Sums));
    const std::optional<Translated> counted = q.withCounts ? std::optional(countStatement(q)) : std::nullopt;
    Database &db = ctx.db();
    ReadOptions opt;
    opt.access = access;
    qint64 size = 0;
    if (q.mode == tq::AllRows) {
        opt.limit = top.top.value_or(-1);
    } else if (q.mode == tq::OnePage) {
        size = pageSize(db);
        // A page beyond any table's end is refused before its offset could overflow.
        if (q.page - 1 > std::numeric_limits<qint64>::max() / size)
            throw MethodError(400, QStringLiteral("页号超出范围：%1").arg(q.page));
        opt.offset = (q.page - 1) * size;
        opt.limit = size;
        if (top.top) { // "top N" limits the whole result, the page cuts within it
            opt.limit = qBound<qint64>(0, *top.top - opt.offset, size);
        }
    } else {
        // One row of the named sums over every row the condition matches; a sum over no row
        // (SQL null) reads as 0.
        opt.limit = 1;
        DataSet sums = runRead(db, statement, opt);
        for (qsizetype c = 0; c < sums.columns.size(); ++c) {
            bool nullOnly = true;
            for (QVariantList &row : sums.rows) {
                if (row[c].isNull())
                    row[c] = 0;
                else
                    nullOnly = false;
            }
            if (nullOnly && sums.columns[c].type != ColumnType::Int)
                sums.columns[c].type = ColumnType::Float;
        }
        appendDataSetJson(out, sums);
        return;
    }
    countShowing(ctx, db, q, streamRead(db, statement, opt, out));
    if (!counted)
        return;
    // The counts go into the dataset object the rows just closed.
    const PageCounts c = countPages(db, *counted, top, access, size);
    out.truncate(out.size() - 1);
    const std::string members = QStringLiteral(",\"%1\":%2,\"%3\":%4}")
                                    .arg(tq::PagesMember)
                                    .arg(c.pages)
                                    .arg(tq::RecordsMember)
                                    .arg(c.records)
                                    .toStdString();
    out.append(members);
}

MethodReply getDataSet(CallContext &ctx)
{
    try {
        streamRows(ctx, readTableQuery(ctx), ctx.replyBuffer());
        return MethodReply::streamed();
    } catch (const ReadRefusal &e) {
        throw MethodError(403, e.text());
    } catch (const FragmentError &e) {
        // Before login a refused read is a refusal of the session, not a faulty fragment.
        throw MethodError(ctx.session.signedIn() ? 400 : 403, e.text());
    }
}

QJsonValue getRowsPages(CallContext &ctx)
{
    const TableQuery q = readTableQuery(ctx);
    try {
        const TopSplit top = splitTop(q.fields);
        const sql::Access access = readAccess(ctx, q);
        const Translated statement = countStatement(q);
        Database &db = ctx.db();
        const PageCounts c = countPages(db, statement, top, access, pageSize(db));
        return textReply({QString::number(c.pages), QString::number(c.records)});
    } catch (const ReadRefusal &e) {
        throw MethodError(403, e.text());
    } catch (const FragmentError &e) {
        throw MethodError(400, e.text());
    }
}

QJsonValue getPackData(CallContext &ctx)
{
    TableQuery q = readTableQuery(ctx);
    q.mode = tq::AllRows;
    q.withCounts = false;
    try {
        JsonBuffer rows;
        streamRows(ctx, q, rows);
        ctx.session.provider.setJson(std::move(rows));
    } catch (const FragmentError &e) {
        ctx.session.provider.reset();
        throw MethodError(dynamic_cast<const ReadRefusal *>(&e) ? 403 : 400, e.text());
    }
    return textReply({QString()});
}

// Runs a write method and turns every refusal into the write reply [text, id].
QJsonValue writeGuarded(CallContext &ctx, const std::function<QJsonValue()> &fn)
{
    try {
        return fn();
    } catch (const MethodError &e) {
        return writeReply(e.text());
    } catch (const FragmentError &e) {
        return writeReply(e.text());
    } catch (const BusyError &e) {
        return writeReply(e.text());
    } catch (const DbError &e) {
        return writeReply(QStringLiteral("保存失败：") + e.text());
    }
}

// The table a row write names, with its row of the rights table: a name that is no table
// name, a table only administrators write, one the bills or the books keep, and one no row
// write reaches are refused before anything else.
sql::TableWrites checkedTable(CallContext &ctx, const QString &table)
{
    const QString t = table.trimmed();
    if (!isPlainIdentifier(t))
        throw MethodError(400, QStringLiteral("表名不正确：%1").arg(t));
    if (sql::isAdminOnlyTable(t))
        ctx.requireAdmin();
    if (const QString refusal = ctx.registries.bills.keptRefusal(t); !refusal.isEmpty())
        throw MethodError(403, refusal);
    return tablewrites::reach(t, sql::route::Rows);
}

QString duplicateText(const QString &caption)
{
    return QStringLiteral("%1已存在，请重新输入！").arg(caption.isEmpty() ? QStringLiteral("记录") : caption);
}

// The id named by a key condition "keycolumn=123", or 0.
qint64 idOfCondition(const QString &cond)
{
    const int eq = int(cond.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return 0;
    bool ok = false;
    const qint64 id = cond.mid(eq + 1).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// [table, columns, values, duplicate condition, caption, key column]
QJsonValue insert1(CallContext &ctx)
{
    return writeGuarded(ctx, [&]() -> QJsonValue {
        const QStringList a = ctx.array(0);
        if (a.size() < 3)
            throw MethodError(400, QStringLiteral("新增请求格式不正确"));
        const sql::TableWrites rights = checkedTable(ctx, a[0]);
        const QString &table = rights.table;
        Database &db = ctx.db();
        Transaction tx(db);
        tablewrites::beforeAdd(ctx, db, rights);
        if (duplicateFound(db, table, a.value(3)))
            return writeReply(duplicateText(a.value(4)));
        runInsertOfOneRow(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, a[1], a[2]), table, ctx.writer());
        const qint64 id = db.lastInsertId();
        tablewrites::afterAdd(ctx, db, rights, id);
        masterdata::checkWritten(db, table, {id});
        tx.commit();
        return writeReply(QString(), id);
    });
}

// [table, SET list, key condition, duplicate condition, key condition]
QJsonValue update1(CallContext &ctx)
{
    return writeGuarded(ctx, [&]() -> QJsonValue {
        const QStringList a = ctx.array(0);
        if (a.size() < 3)
            throw MethodError(400, QStringLiteral("修改请求格式不正确"));
        const sql::TableWrites rights = checkedTable(ctx, a[0]);
        const QString &table = rights.table;
        const QString key = a[2].trimmed();
        const qint64 id = idOfCondition(key);
        if (key.isEmpty())
            return writeReply(QStringLiteral("修改条件不能为空！"), id);
        if (a[1].trimmed().isEmpty())
            return writeReply(QString(), id); // nothing changed
        if (countsAShowing(ctx, a))
            return writeReply(QString(), id);
        Database &db = ctx.db();
        Transaction tx(db);
        const tablewrites::Reach reach = tablewrites::beforeChange(ctx, db, rights, key);
        const QList<qint64> rows = masterdata::beforeUpdate(db, table, reach.condition);
        const QString dup = a.value(3).trimmed();
        if (!dup.isEmpty() && duplicateFound(db, table, QStringLiteral("%1 and not %2").arg(bracketed(dup), bracketed(key)))) {
            const masterdata::MasterTable *t = masterdata::find(table);
            return writeReply(duplicateText(t && !t->caption.isEmpty() ? t->caption : QStringLiteral("名称")), id);
        }
        runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(table, a[1], reach.condition), table, ctx.writer(), reach.changeable);
        tablewrites::afterChange(ctx, db, rights, reach);
        masterdata::checkWritten(db, table, rows);
        tx.commit();
        return writeReply(QString(), id);
    });
}

// [table, WHERE]; an empty WHERE deletes every row of the table.
QJsonValue delete1(CallContext &ctx)
{
    return writeGuarded(ctx, [&]() -> QJsonValue {
        const QStringList a = ctx.array(0);
        if (a.isEmpty())
            throw MethodError(400, QStringLiteral("删除请求格式不正确"));
        const sql::TableWrites rights = checkedTable(ctx, a[0]);
        const QString &table = rights.table;
        Database &db = ctx.db();
        Transaction tx(db);
        const QString where = tablewrites::beforeRemove(ctx, db, rights, a.value(1)).condition;
        // The administrators' group holds every right: it is never deleted.
        if (table == QLatin1String("xt_authority")
            && runCount(db, QStringLiteral("select 1 from xt_authority where authorityid=1%1")
                                .arg(where.trimmed().isEmpty() ? QString() : QStringLiteral(" and %1").arg(bracketed(where)))) > 0)
            return writeReply(QStringLiteral("系统管理员权限组不能删除！"), 0);
        if (const QString refusal = categoryInUseRefusal(db, table, where); !refusal.isEmpty())
            return writeReply(refusal, 0);
        // What still refers to the rows keeps them (a refused delete of all rows deletes none);
        // what belongs to them goes along.
        masterdata::DeletePlan plan(ctx, db, table, where);
        plan.dropOwned(db);
        runWrite(db, where.trimmed().isEmpty() ? QStringLiteral("delete from %1").arg(table)
                                               : QStringLiteral("delete from %1 where %2").arg(table, where),
                 table, ctx.writer());
        tx.commit();
        plan.removeFiles();
        return writeReply(QString(), 0);
    });
}

} // namespace

void registerRowMethods(MethodRegistry &r)
{
    // Served before login only for the login dialog's operator list (checked inside).
    r.add(QStringLiteral("AA_GetDataSet"), getDataSet, true);
    r.add(QStringLiteral("AA_GetRowsPages"), getRowsPages);
    r.add(QStringLiteral("AA_GetPackData"), getPackData);
    r.add(QStringLiteral("AA_Insert1"), insert1);
    r.add(QStringLiteral("AA_Update1"), update1);
    r.add(QStringLiteral("AA_Delete1"), delete1);
}

} // namespace xh::server
