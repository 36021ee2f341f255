// Category trees, long-text records, a product's warehouses, the empty basket, and the
// dispatch of print and report datasets to their registered builders.
#include "serversetup.h"
#include "bills/bills.h"
#include "common/sqltext.h"
#include "core/fragments.h"
#include "core/numberrule.h"
#include "core/jsonwriter.h"
#include "bills/registries.h"
#include "category_use.h"
#include "masterdata.h"
#include "table_writes.h"
#include "common/rightcodes.h"

#include <QJsonArray>

namespace xh::server {

namespace {

// Turns the table name the client sent into the lower-case name used in SQL and hands back its id
// column through key. Both are put into SQL text by the callers, so a name for which the registry
// has no key must stop here; tree1 turns the 400 into a text reply.
QString categoryTable(CallContext &ctx, const QString &name, QString *key)
{
    const QString table = name.trimmed().toLower();
    *key = ctx.registries.datasets.categoryKey(table);
    if (key->isEmpty())
        throw MethodError(400, QStringLiteral("不是分类表：%1").arg(name));
    return table;
}

// The placeholder the client sends where no code was typed or the code did not change.
const QString NoCode = QStringLiteral("qav2016");

// Next code among the children of a parent: the parent's code followed by two digits.
QString nextCategoryCode(Database &db, const QString &table, const QString &key, qint64 parentId)
{
    // A parentId of 0 or below means a root node: the prefix is empty and its codes run 01, 02 and
    // so on.
    const QString parentCode = parentId > 0
        ? db.scalar(QStringLiteral("select tablecode from %1 where %2=?1").arg(table, key), {parentId}).toString()
        : QString();
    int n = 1;
    // Takes the first free number, so a gap left by a deleted category is used again: under parent
    // 03 with 0301 and 0303 present the result is 0302. The code is looked for in the whole table,
    // not only among the parent's children. Two digits are the least width; number 100 gives
    // 03100.
    for (;; ++n) {
        const QString code = parentCode + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (db.scalar(QStringLiteral("select count(*) from %1 where tablecode=?1").arg(table), {code}).toInt() == 0)
            return code;
    }
}

// levelcode: the parent's levelcode followed by the id and a dot, so that every descendant's
// levelcode begins with its ancestor's and "levelcode like 'X%'" selects a whole subtree.
void setLevelCode(Database &db, const QString &table, const QString &key, qint64 id, qint64 parentId)
{
    // Reads the parent's stored levelcode, so the parent must have its own before a child gets
    // one. Root node 7 gets "7." and its child 12 gets "7.12."; the closing dot keeps "7.%" from
    // matching node 71.
    const QString parentLevel = parentId > 0
        ? db.scalar(QStringLiteral("select levelcode from %1 where %2=?1").arg(table, key), {parentId}).toString()
        : QString();
    db.exec(QStringLiteral("update %1 set levelcode=?1 where %2=?2").arg(table, key),
            {parentLevel + QString::number(id) + QLatin1Char('.'), id});
}

// op 0: [table, "'name','namecode',parentid", code condition, key, parentid, code]
// op 1: ["0", table, SET, code value, key, node id, parentid]
// op 2: [table]
QJsonValue tree1(CallContext &ctx)
{
    const qint64 op = ctx.integer(0);
    const QStringList a = ctx.array(1);
    try {
        Database &db = ctx.db();
        QString key;
        if (op == 0) {
            const QString table = categoryTable(ctx, a.value(0), &key);
            const sql::TableWrites rights = tablewrites::reach(table, sql::route::Tree);
            tablewrites::beforeAdd(ctx, db, rights);
            // The parent is a whole number (core/numberrule.h).
            const QStringList items = splitList(a.value(1));
            // The list is read twice: splitList gives the raw text of the parent id for the
            // whole-number check, parseValueList the values to store. A list without three items
            // gives 0 here and is refused just below.
            const qint64 parentId = items.size() == 3 ? wholeValue(QStringLiteral("parentid的值"), items[2]).value_or(0) : 0;
            const QVariantList v = parseValueList(a.value(1));
            if (v.size() != 3)
                throw MethodError(400, QStringLiteral("分类数据格式不正确"));
            const QString name = v[0].toString().trimmed();
            if (name.isEmpty())
                return textReply({QStringLiteral("名称不能为空！")});
            // A parent id of 0 or below skips this test, as it asks for a root. Any other parent
            // must exist, since the new node's code and levelcode are both built from its row.
            if (parentId > 0 && db.scalar(QStringLiteral("select count(*) from %1 where %2=?1").arg(table, key), {parentId}).toInt() == 0)
                return textReply({QStringLiteral("上级分类不存在，请刷新后重试！")});
            QString code = xh::unquoteSql(a.value(5).trimmed());
            // Opened before the code is chosen, so that the search for a free code and the insert
            // that uses it belong to one transaction. The early return for a duplicate code leaves
            // without a commit.
            Transaction tx(db);
            if (code.isEmpty() || code == NoCode)
                code = nextCategoryCode(db, table, key, parentId);
            else if (db.scalar(QStringLiteral("select count(*) from %1 where tablecode=?1").arg(table), {code}).toInt() > 0)
                return textReply({QStringLiteral("编号已存在，请重新输入！")});
            // A root node is stored with parentid -1, whichever value of 0 or below was sent.
            db.exec(QStringLiteral("insert into %1 (name, namecode, parentid, tablecode) values (?1, ?2, ?3, ?4)").arg(table),
                    {name, v[1].toString(), parentId > 0 ? parentId : -1, code});
            const qint64 id = db.lastInsertId();
            // Must follow the insert, because the levelcode contains the row's own new id.
            setLevelCode(db, table, key, id, parentId);
            tablewrites::afterAdd(ctx, db, rights, id);
            tx.commit();
            return textReply({QString(), QString::number(id)});
        }
        if (op == 1) {
            const QString table = categoryTable(ctx, a.value(1), &key);
            // Converted to a number before it goes into the condition text; text that is no number
            // becomes 0.
            const auto nodeId = a.value(5).trimmed().toLongLong();
            const QVariantList codeValue = parseValueList(a.value(3));
            const QString code = codeValue.value(0).toString();
            Transaction tx(db);
            const sql::TableWrites rights = tablewrites::reach(table, sql::route::Tree);
            const tablewrites::Reach reach = tablewrites::beforeChange(ctx, db, rights, QStringLiteral("%1=%2").arg(key).arg(nodeId));
            // The node itself is left out of the count, so sending its present code again is no
            // duplicate. The placeholder means the code did not change and needs no check.
            if (code != NoCode
                && db.scalar(QStringLiteral("select count(*) from %1 where tablecode=?1 and %2<>?2").arg(table, key), {code, nodeId}).toInt() > 0)
                return textReply({QStringLiteral("编号已存在，请重新输入！")});
            const QString set = a.value(2).trimmed();
            // An empty SET writes nothing and is no error. Otherwise the update runs under the
            // condition beforeChange returned, not the bare id, and no row changed is answered as
            // a missing category.
            if (!set.isEmpty()
                && runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(table, set, reach.condition), table, ctx.writer(), reach.changeable)
                       == 0)
                return textReply({QStringLiteral("分类不存在，请刷新后重试！")});
            // Runs after the SET, so a code the SET has just cleared counts as free: a node that
            // held 0302 can get 0302 back if it is the lowest free one under the parent given in
            // argument 6.
            if (code.isEmpty()) // an emptied code is made again
                db.exec(QStringLiteral("update %1 set tablecode=?1 where %2=?2").arg(table, key),
                        {nextCategoryCode(db, table, key, a.value(6).toLongLong()), nodeId});
            tx.commit();
            return textReply({QString()});
        }
        if (op == 2) {
            const QString table = categoryTable(ctx, a.value(0), &key);
            Transaction tx(db);
            // The empty condition here and in the next call stands for the whole table, as the
            // delete below has no WHERE.
            tablewrites::beforeRemove(ctx, db, tablewrites::reach(table, sql::route::Tree), QString());
            // Asked before the delete and inside its transaction; a text that is not empty refuses
            // the whole operation, and nothing is removed.
            if (const QString refusal = categoryInUseRefusal(db, table, QString()); !refusal.isEmpty())
                return textReply({refusal});
            db.exec(QStringLiteral("delete from %1").arg(table));
            tx.commit();
            return textReply({QString()});
        }
        return textReply({QStringLiteral("不支持的操作：%1").arg(op)});
    } catch (const FragmentError &e) {
        return textReply({e.text()});
    } catch (const CallRefusal &) {
        // A refusal of the call itself (another operator named) is no answer of the tree's.
        throw;
    } catch (const MethodError &e) {
        // Only 400 and 403 become a text the tree can show; other statuses go on to the caller as
        // errors.
        if (e.status == 400 || e.status == 403)
            return textReply({e.text()});
        throw;
    }
}

// [op 0 insert / 1 update, table code, columns, values or SET, id] -> [error, id]
QJsonValue bigField(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    try {
        const qint64 op = intAt(a, 0, QStringLiteral("操作"));
        // The client names the table by a number only; the table name and its key column come from
        // the registry entry.
        const BigFieldTable *t = ctx.registries.datasets.bigField(int(intAt(a, 1, QStringLiteral("表代码"))));
        if (!t)
            throw MethodError(400, QStringLiteral("不支持的表代码：%1").arg(a.value(1)));
        const sql::TableWrites rights = tablewrites::reach(t->table, sql::route::LongText);
        Database &db = ctx.db();
        Transaction tx(db);
        // Used by the update alone. An insert replaces it with the id of the new row.
        qint64 id = a.value(4).trimmed().toLongLong();
        if (op == 0) {
            tablewrites::beforeAdd(ctx, db, rights);
            runWrite(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(t->table, a.value(2), a.value(3)), t->table, ctx.writer());
            id = db.lastInsertId();
            tablewrites::afterAdd(ctx, db, rights, id);
        } else if (op == 1) {
            const tablewrites::Reach reach = tablewrites::beforeChange(ctx, db, rights, QStringLiteral("%1=%2").arg(t->key).arg(id));
            // With no row changed, the reply carries the message and the id that was sent, and the
            // transaction ends without afterChange or a commit.
            if (runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(t->table, a.value(3), reach.condition), t->table, ctx.writer(),
                         reach.changeable)
                == 0)
                return writeReply(QStringLiteral("记录不存在或已被删除！"), id);
            tablewrites::afterChange(ctx, db, rights, reach);
        } else {
            throw MethodError(400, QStringLiteral("不支持的操作：%1").arg(op));
        }
        tx.commit();
        return writeReply(QString(), id);
    } catch (const MethodError &e) {
        // Each MethodError is answered in the reply, whatever its status. The id is the one the
        // client sent, even after a failed insert, since no new row was committed.
        return writeReply(e.text(), a.value(4).trimmed().toLongLong());
    } catch (const FragmentError &e) {
        return writeReply(e.text(), a.value(4).trimmed().toLongLong());
    }
}

// [0 add / 1 delete, goodsid, storeid, operator] -> [error]
QJsonValue insertStore(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(3));
    const qint64 op = intAt(a, 0, QStringLiteral("操作"));
    const qint64 goods = intAt(a, 1, QStringLiteral("产品"));
    const qint64 store = intAt(a, 2, QStringLiteral("仓库"));
    Database &db = ctx.db();
    // The product list's right to change products.
    if (!holdsRight(ctx, db, rights::right("产品目录", "修改").text()))
        return textReply({masterdata::rightRefusal(QStringLiteral("产品目录"), QStringLiteral("修改"))});
    Transaction tx(db);
    // Read inside the transaction that changes the row, as both operations decide by it.
    const DataSet row = db.query(QStringLiteral("select partstoreid, stock from aa_partstore where goodsid=?1 and storeid=?2"), {goods, store});
    if (op == 0) {
        if (db.scalar(QStringLiteral("select count(*) from aa_goods where goodsid=?1"), {goods}).toInt() == 0)
            return textReply({QStringLiteral("产品不存在或已被删除！")});
        if (db.scalar(QStringLiteral("select count(*) from aa_store where storeid=?1"), {store}).toInt() == 0)
            return textReply({QStringLiteral("仓库不存在或已被删除！")});
        // A warehouse the product already has is left as it is, with its stock, and the call still
        // succeeds. Only a new row starts at 0.
        if (row.rows.isEmpty())
            db.exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values (?1, ?2, 0)"), {goods, store});
    } else if (op == 1) {
        // Removing a warehouse the product does not have is a success too. A row goes only at
        // stock exactly 0, so a negative stock also keeps it.
        if (!row.rows.isEmpty()) {
            if (row.rows[0].value(1).toDouble() != 0)
                return textReply({QStringLiteral("只有当库存为零时才能删除！")});
            db.exec(QStringLiteral("delete from aa_partstore where partstoreid=?1"), {row.rows[0].value(0)});
        }
    } else {
        return textReply({QStringLiteral("不支持的操作：%1").arg(op)});
    }
    tx.commit();
    return textReply({QString()});
}

// The product picker's basket opens empty with these fields.
QJsonValue tmpBasket(CallContext &ctx)
{
    DataSet ds;
    // The order of the calls below is the order of the columns.
    auto col = [&ds](const char *name, ColumnType t) { ds.columns.append({QString::fromLatin1(name), t}); };
    col("goodsid", ColumnType::Int);
    col("storeid", ColumnType::Int);
    for (const char *n : {"store", "tablecode", "name", "goodsmodal", "goodsunit", "goodsbrand", "goodscolor"})
        col(n, ColumnType::Text);
    for (const char *n : {"qty", "price", "stock", "itemcostprice", "installcostprice"})
        col(n, ColumnType::Float);
    col("myprocess", ColumnType::Bool);
    col("calctype", ColumnType::Int);
    col("providerid", ColumnType::Int);
    col("providername", ColumnType::Text);
    for (const char *n : {"outprice", "width", "height"})
        col(n, ColumnType::Float);
    for (const char *n : {"texture", "textureheight", "ck_condition", "bd_condition"})
        col(n, ColumnType::Text);
    for (const char *n : {"dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is"})
        col(n, ColumnType::Bool);
    col("remark", ColumnType::Text);
    // The data set has columns but no rows and waits in the session; the reply holds only the
    // empty error text. print fills the same slot, so each replaces what the other left.
    ctx.session.provider = ds;
    return textReply({QString()});
}

// [flag1, flag2, data set number, bill id, text, operator]: prepares the provider.
QJsonValue print(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(5));
    const int flag1 = int(intAt(a, 0, QStringLiteral("模块")));
    const int flag2 = int(intAt(a, 1, QStringLiteral("单据类型")));
    const int dataset = int(intAt(a, 2, QStringLiteral("数据集")));
    const DatasetBuilder *fn = ctx.registries.datasets.print(flag1, flag2, dataset);
    // Emptied before the checks that follow, so that a refused print does not leave the data set
    // of an earlier call behind.
    ctx.session.provider.reset();
    if (!fn)
        throw MethodError(400, QStringLiteral("不支持的打印类型：%1/%2/%3").arg(flag1).arg(flag2).arg(dataset));
    // The print right of the kind (any window's that prints it), before anything is read or counted.
    const bool bill = a.value(3).trimmed().toLongLong() != 0;
    requireRight(ctx, ctx.db(), ctx.registries.rights, QStringLiteral("PR_Print"), flag1, flag2,
                 bill ? printaction::Bill : printaction::NoBill);
    DatasetRequest req{ctx, ctx.db(), a};
    // A bill the operator does not read prints as one that is not there: nothing of it is read
    // or counted (no bill has a negative id).
    if (bill)
        if (const auto *printed = ctx.registries.datasets.printedBill(flag1, flag2);
            printed && !rowInScope(req.db, printed->first, printed->second, a.value(3).trimmed().toLongLong()))
            req.args[3] = QStringLiteral("-1");
    try {
        // What the data set reads, the operator's hidden values stay hidden in.
        const sql::GuardScope hidden(req.db.handle(), {sql::Access::ServerOwn, {}, {}, {}, {}});
        ctx.session.provider = (*fn)(req);
    } catch (const FragmentError &e) {
        // A ReadRefusal is a kind of FragmentError, told apart here so that a refused read answers
        // 403 and other errors 400.
        throw MethodError(dynamic_cast<const ReadRefusal *>(&e) ? 403 : 400, e.text());
    }
    return textReply({QString()});
}

// [family, report code, date from, date to, condition 1, condition 2, time point, "0"] -> dataset
MethodReply report(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    const int family = int(intAt(a, 0, QStringLiteral("报表类别")));
    const int code = int(intAt(a, 1, QStringLiteral("报表代码")));
    const DatasetBuilder *fn = ctx.registries.datasets.report(family, code);
    const DatasetStreamer *streamer = ctx.registries.datasets.streamedReport(family, code);
    // A report may be registered as a builder or as a streamer; it is unknown only when both are
    // absent.
    if (!fn && !streamer)
        throw MethodError(400, QStringLiteral("不支持的报表：%1/%2").arg(family).arg(code));
    DatasetRequest req{ctx, ctx.db(), a};
    try {
        const sql::GuardScope hidden(req.db.handle(), {sql::Access::ServerOwn, {}, {}, {}, {}});
        // A streamer writes into the reply buffer itself and goes first if both exist; a builder
        // returns a whole data set that is then written there as JSON. Either way the answer is
        // already in the buffer when streamed() is returned.
        if (streamer)
            (*streamer)(req, ctx.replyBuffer());
        else
            appendDataSetJson(ctx.replyBuffer(), (*fn)(req));
        return MethodReply::streamed();
    } catch (const FragmentError &e) {
        throw MethodError(400, e.text());
    }
}

} // namespace

void registerRecordMethods(MethodRegistry &r)
{
    // The handlers are local to this file, so the names given here are how calls reach them.
    r.add(QStringLiteral("AA_Tree1"), tree1);
    r.add(QStringLiteral("AA_BigFld"), bigField);
    r.add(QStringLiteral("AA_InsertStore"), insertStore);
    r.add(QStringLiteral("TT_Tmp"), tmpBasket);
    r.add(QStringLiteral("PR_Print"), print);
    r.add(QStringLiteral("RE_AllReport"), report);
}

} // namespace xh::server
