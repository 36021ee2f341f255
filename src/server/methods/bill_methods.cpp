// Saving bills and master records with their detail tables, auditing, unauditing
// and deleting bills. What a kind of bill is comes from the registry.
#include "serversetup.h"
#include "bill_saves.h"
#include "bills/bills.h"
#include "core/fragments.h"
#include "bills/registries.h"
#include "masterdata.h"
#include "table_writes.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <optional>

namespace xh::server {

// The plain save that editBill and soEditBill share: mode 1 adds a header, 2 changes it, 0 leaves
// it alone and saves only the lines. It neither opens nor commits a transaction; the caller holds
// one around it, so that a refusal at any step leaves nothing half saved.
qint64 saveBill(BillContext &bc, int mode, const QString &columns, const QString &valuesOrSet, const ChangeArrays &changes)
{
    const BillKind &kind = bc.kind;
    if (mode == 1) {
        if (kind.headerTable.isEmpty())
            throw MethodError(400, QStringLiteral("%1没有表头，不能新增！").arg(kind.name));
        // A kind that lists its header columns has the client's lists checked against them first;
        // with an empty list the check is skipped.
        if (!kind.headerColumns.isEmpty())
            checkInsertLists(kind.name, kind.headerColumns, columns, valuesOrSet, {}, {&bc.db});
        insertHeader(bc, columns, valuesOrSet);
    } else if (!kind.headerTable.isEmpty()) {
        // A bill that is not there (deleted meanwhile, or an id made up) is named as such,
        // whatever the call was to do with it.
        billState(bc);
        // Mode 0 without line changes, as when a call only audits, skips this hook and the audited
        // test below.
        if (kind.beforeExisting && (mode == 2 || !changes.empty()))
            kind.beforeExisting(bc);
        if (mode == 2 && !kind.headerColumns.isEmpty())
            checkSetList(kind.name, kind.headerColumns, valuesOrSet, {&bc.db});
        if (mode == 2 || !changes.empty()) {
            // A kind's own beforeChange takes the place of requireUnaudited, so such a hook has to
            // decide by itself whether an audited bill may change.
            if (kind.beforeChange) {
                // The SET list counts only in mode 2; in mode 0 the hook gets an empty one and
                // sees just the lines. The pointer to the changes is lent for the length of the
                // hook and taken back after it.
                bc.setList = mode == 2 ? valuesOrSet : QString();
                bc.lineChanges = &changes;
                kind.beforeChange(bc);
                bc.lineChanges = nullptr;
            } else
                requireUnaudited(bc, QStringLiteral("%1已审核，不能修改！").arg(kind.name));
        }
        if (mode == 2)
            updateHeader(bc, valuesOrSet);
    } else if (mode != 0) {
        // Reached only by a kind without a header table, where there is nothing to add or update
        // but lines.
        throw MethodError(400, QStringLiteral("不支持的保存方式：%1").arg(mode));
    }
    // The lines come after the header, since those of a new bill need the id its insert made.
    applyDetailChanges(bc.call, bc.db, kind.details, changes, bc.billId);
    // When nothing changed, the totals, the department, afterSave and the log are all left out, so
    // an audit alone is not logged as a modification.
    const bool changed = mode != 0 || !changes.empty();
    if (changed)
        reckonTotals(bc);
    if (kind.departmentOfWriter && changed)
        takeWritersDepartment(bc);
    // Runs after the totals and the department, so the hook works on the bill as it will stand.
    if (kind.afterSave && changed)
        kind.afterSave(bc);
    if (kind.logFlag != 0 && changed)
        writeOpLog(bc.db, kind.logFlag, bc.billId, bc.call.session.operatorId, bc.call.now(),
                   QStringLiteral("%1：%2").arg(mode == 1 ? QStringLiteral("新增单据") : QStringLiteral("修改单据"), billCodeOf(bc)));
    return bc.billId;
}

namespace {

// Runs a write and turns every refusal into [text, id].
QJsonValue guarded(const std::function<QJsonValue()> &fn, const std::function<qint64()> &idOnError)
{
    // idOnError is called only after a failure, and so sees the caller's variables as they are
    // then. An exception of a type not listed here passes through to whoever called the method.
    try {
        return fn();
    } catch (const MethodError &e) {
        return writeReply(e.text(), idOnError());
    } catch (const FragmentError &e) {
        return writeReply(e.text(), idOnError());
    } catch (const BusyError &e) {
        // Caught ahead of DbError, so its text goes out without the 保存失败 prefix.
        return writeReply(e.text(), idOnError());
    } catch (const DbError &e) {
        return writeReply(QStringLiteral("保存失败：") + e.text(), idOnError());
    }
}

qint64 intOr0(const QString &s)
{
    // Empty text, text that is no number and a number too large all give 0, so this can be used
    // for the id of a failed reply without raising a second error.
    return s.trimmed().toLongLong();
}

// The action of the rights table (billaction) a call of AA_EditBill stands for, as the window
// that sends it tests it: 审核 (which saves what the form holds first), else 新增 or 修改;
// none for a call that changes nothing.
std::optional<int> editBillAction(int mode, const QString &setList, const ChangeArrays &changes, bool audit, qint64 lineDatasets)
{
    // Mode 2 with a blank SET list and no line changes counts as no change.
    const bool changed = (mode == 2 && !setList.trimmed().isEmpty()) || !changes.empty();
    // An audit counts as ListAudit only if the call brings nothing to save. Mode 0 with no changes
    // and a detail count of 0 gives ListAudit; the same call with a count of 2 gives Audit, and so
    // does any new bill.
    if (audit)
        return mode != 1 && !changed && lineDatasets == 0 ? billaction::ListAudit : billaction::Audit;
    // Tested before changed, so a new bill that brings lines asks for Add alone.
    if (mode == 1)
        return billaction::Add;
    if (changed)
        return billaction::Modify;
    return std::nullopt;
}

// [module, kind, save mode, bill id, key column, columns, values or SET, operator, audit, "0", detail count] + 6 arrays
QJsonValue editBill(CallContext &ctx)
{
    // Read outside guarded: an exception thrown here is not turned into a [text, id] reply.
    const QStringList h = ctx.array(0);
    // value() gives an empty string where the header is too short, so the id is there for the
    // failed reply even when the length test below refuses the call.
    qint64 id = intOr0(h.value(3));
    return guarded(
        [&]() -> QJsonValue {
            // The elements up to h[10] are indexed directly from here on, which is valid only
            // after this test.
            if (h.size() < 11)
                throw MethodError(400, QStringLiteral("单据表头应有11个元素"));
            ctx.requireSelf(h[7]);
            const int module = int(intAt(h, 0, QStringLiteral("模块")));
            const int kindNo = int(intAt(h, 1, QStringLiteral("单据类型")));
            const int mode = int(intAt(h, 2, QStringLiteral("保存方式")));
            const BillKind *kind = ctx.registries.bills.editBill(module, kindNo);
            if (!kind)
                throw MethodError(400, QStringLiteral("不支持的单据类型：%1/%2").arg(module).arg(kindNo));
            if (kind->adminOnly)
                ctx.requireAdmin();
            const ChangeArrays changes = readChanges(ctx, 1);
            const bool audit = intOr0(h[8]) == 1;
            Database &db = ctx.db();
            Transaction tx(db);
            // Asked before anything is written. A call that changes nothing and does not audit
            // gets no action, and so no right is asked for.
            if (const std::optional<int> action = editBillAction(mode, h[6], changes, audit, intOr0(h[10])))
                requireRight(ctx, db, ctx.registries.rights, QStringLiteral("AA_EditBill"), module, kindNo, *action);
            // For kinds that want both rights when an audit also saves changes. Passing audit as
            // false and a count of 1 leaves Modify or nothing as the answer: mode 2 with a filled
            // SET list and audit 1 needs Audit above and then Modify here, while an audit without
            // changes needs only the first.
            if (audit && mode != 1 && kind->auditedChangesNeedModify && editBillAction(mode, h[6], changes, false, 1))
                requireRight(ctx, db, ctx.registries.rights, QStringLiteral("AA_EditBill"), module, kindNo, billaction::Modify);
            // A new bill starts at id 0, whatever id the client sent.
            BillContext bc{ctx, db, *kind, mode == 1 ? 0 : id};
            saveBill(bc, mode, h[5], h[6], changes);
            // In the same transaction as the save: if the audit is refused, the changes sent with
            // it are not committed either.
            if (audit)
                auditBill(bc);
            tx.commit();
            id = bc.billId;
            return writeReply(QString(), bc.billId);
        },
        [&] { return intOr0(h.value(2)) == 1 ? 0 : id; });
}

// [SoBillKind, header op, columns, values or SET, SoAction, bill id, detailSlots, operator] + 6 arrays
QJsonValue soEditBill(CallContext &ctx)
{
    const QStringList h = ctx.array(0);
    // Kept apart from bc.billId so that a failed reply can give back the id the client sent.
    const qint64 givenId = intOr0(h.value(5));
    return guarded(
        [&]() -> QJsonValue {
            if (h.size() < 8)
                throw MethodError(400, QStringLiteral("单据表头应有8个元素"));
            ctx.requireSelf(h[7]);
            const int soKind = int(intAt(h, 0, QStringLiteral("单据类型")));
            const int headerOp = int(intAt(h, 1, QStringLiteral("表头操作")));
            const int action = int(intAt(h, 4, QStringLiteral("操作")));
            const BillKind *kind = ctx.registries.bills.soBill(soKind);
            if (!kind)
                throw MethodError(400, QStringLiteral("不支持的单据类型：%1").arg(soKind));
            const ChangeArrays changes = readChanges(ctx, 1);
            Database &db = ctx.db();
            Transaction tx(db);
            BillContext bc{ctx, db, *kind, headerOp == 1 ? 0 : givenId};
            // A kind may bring its own save (action 0); the plain save serves the others.
            if (const SoActionFn *fn = ctx.registries.bills.soAction(soKind, action))
                (*fn)(bc, h, changes);
            else if (action == 0)
                saveBill(bc, headerOp, h[2], h[3], changes);
            else
                throw MethodError(400, QStringLiteral("服务器尚未提供此操作：%1").arg(action));
            // Each follower is called after every action and gets the kind and the action to
            // choose by. They run before the commit, so one that throws stops the whole save.
            for (const SoFollowerFn &follow : ctx.registries.bills.soFollowers())
                follow(bc, soKind, action);
            tx.commit();
            // Files go only after the commit. Removed earlier, they would be lost even if the save
            // then failed and the bill still named them.
            for (const QString &file : bc.filesToRemove)
                QFile::remove(file);
            return writeReply(QString(), bc.billId);
        },
        [&] {
            // The kind is looked up again because the one above is local to the save, and the
            // refusal may have come before it was found. A failed new header answers 0, as does a
            // kind marked refusalAnswersZero; the rest answer the id given.
            const BillKind *kind = ctx.registries.bills.soBill(int(intOr0(h.value(0))));
            return intOr0(h.value(1)) == 1 || (kind && kind->refusalAnswersZero) ? 0 : givenId;
        });
}

// [source kind, source id, operator] + 6 arrays: lines that belong to another record.
QJsonValue coEditBill(CallContext &ctx)
{
    const QStringList h = ctx.array(0);
    // This reading is for the replies only; the save itself works with sourceId below.
    const qint64 source = intOr0(h.value(1));
    return guarded(
        [&]() -> QJsonValue {
            if (h.size() < 3)
                throw MethodError(400, QStringLiteral("表头应有3个元素"));
            ctx.requireSelf(h[2]);
            const int sourceKind = int(intAt(h, 0, QStringLiteral("来源类型")));
            const CoBillKind *co = ctx.registries.bills.coBill(sourceKind);
            if (!co)
                throw MethodError(400, QStringLiteral("不支持的来源类型：%1").arg(sourceKind));
            const qint64 sourceId = intAt(h, 1, QStringLiteral("来源"));
            const ChangeArrays changes = readChanges(ctx, 1);
            Database &db = ctx.db();
            Transaction tx(db);
            // The lines have no header of their own here, so the record they hang on must be there
            // within the operator's scope. A kind without a source table skips this.
            if (!co->sourceTable.isEmpty() && !rowInScope(db, co->sourceTable, co->sourceKey, sourceId))
                throw MethodError(404, co->missingSource);
            // Runs before the lines are written, so it can compare the changes with what is still
            // stored.
            if (co->check)
                co->check(ctx, db, sourceId, changes);
            applyDetailChanges(ctx, db, co->details, changes, sourceId);
            tx.commit();
            return writeReply(QString(), source);
        },
        [&] { return source; });
}

// [module, 0 unaudit / 1 delete, kind, bill id, operator] -> [error text]
QJsonValue noPassDelBill(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    // The reply here is the text alone, without an id, so guarded is not used. There is no handler
    // for DbError, which therefore leaves this method as an exception.
    try {
        if (a.size() < 5)
            throw MethodError(400, QStringLiteral("请求应有5个元素"));
        ctx.requireSelf(a[4]);
        const int module = int(intAt(a, 0, QStringLiteral("模块")));
        const int op = int(intAt(a, 1, QStringLiteral("操作")));
        const int kindNo = int(intAt(a, 2, QStringLiteral("单据类型")));
        const qint64 id = intAt(a, 3, QStringLiteral("单据"));
        // A registered action is looked for first, and wins over the general unaudit and delete
        // below. A module can thus bring operations other than 0 and 1, or replace those two for
        // one kind.
        if (const NoPassActionFn *action = ctx.registries.bills.noPassAction(module, kindNo, op)) {
            Database &db = ctx.db();
            Transaction tx(db);
            requireRight(ctx, db, ctx.registries.rights, QStringLiteral("AA_NoPassDelBill"), module, kindNo, op);
            // A module's own action reaches only a bill the operator reads, as 反审核 and 删除 do.
            if (const BillKind *kind = ctx.registries.bills.editBill(module, kindNo);
                kind && !kind->headerTable.isEmpty() && !rowInScope(db, kind->headerTable, kind->headerKey, id))
                throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(kind->name));
            (*action)(ctx, db, id);
            tx.commit();
            return textReply({QString()});
        }
        const BillKind *kind = ctx.registries.bills.editBill(module, kindNo);
        // Unauditing and deleting work on a header, so a kind that has only lines is refused here.
        if (!kind || kind->headerTable.isEmpty())
            throw MethodError(400, QStringLiteral("不支持的单据类型：%1/%2").arg(module).arg(kindNo));
        if (kind->adminOnly)
            ctx.requireAdmin();
        Database &db = ctx.db();
        Transaction tx(db);
        // The operation number itself serves as the action in the rights table, so 0 and 1 must
        // keep their meaning there.
        requireRight(ctx, db, ctx.registries.rights, QStringLiteral("AA_NoPassDelBill"), module, kindNo, op);
        BillContext bc{ctx, db, *kind, id};
        if (op == 0)
            unauditBill(bc);
        else if (op == 1)
            deleteBill(bc);
        else
            throw MethodError(400, QStringLiteral("不支持的操作：%1").arg(op));
        tx.commit();
        return textReply({QString()});
    } catch (const CallRefusal &) {
        // Stands first so that the handlers below cannot turn it into an ordinary reply text.
        throw;
    } catch (const MethodError &e) {
        return textReply({e.text()});
    } catch (const FragmentError &e) {
        return textReply({e.text()});
    }
}

// Inserts a master record; an empty code is made by the server when auto is set.
qint64 insertMaster(CallContext &ctx, Database &db, const QString &table, const QString &codeColumn, const QStringList &req, bool autoCode,
                    int series)
{
    // Of the request, element 1 holds the columns, 2 the values, 3 the condition that finds a
    // duplicate and 4 the label for its message; a missing element reads as empty. Both callers
    // hold a transaction around this, which the insert and the later update of the code rely on.
    QStringList cols = splitList(req.value(1));
    QStringList vals = splitList(req.value(2));
    bool needCode = false;
    // A code left empty arrives as a column without a value at the end of the list.
    if (cols.size() == vals.size() + 1 && cols.last().compare(codeColumn, Qt::CaseInsensitive) == 0) {
        // Columns name,tablecode with the single value 'Oak' are two against one; dropping the
        // last column leaves name and 'Oak' as a matching pair.
        cols.removeLast();
        needCode = true;
    }
    // Must hold before the code is looked up, because its place among the columns is used as an
    // index into the values.
    if (cols.size() != vals.size())
        throw MethodError(400, QStringLiteral("列数与值的个数不符"));
    // Anchored at both ends and blind to case: TableCode is found, tablecode2 is not.
    const int codeAt = int(cols.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(codeColumn),
                                                           QRegularExpression::CaseInsensitiveOption)));
    // With automatic numbering a code sent as '' or null is taken out, to be made below. A code
    // that was really typed in is kept even then.
    if (autoCode && codeAt >= 0) {
        const QString v = vals[codeAt].trimmed();
        if (v == QLatin1String("''") || v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
            cols.removeAt(codeAt);
            vals.removeAt(codeAt);
            needCode = true;
        }
    }
    if (needCode && !autoCode)
        throw MethodError(400, QStringLiteral("编号不能为空！"));
    // Only a code that was sent is tested; one still to be made has no value to compare yet.
    if (!needCode && duplicateFound(db, table, req.value(3)))
        throw MethodError(409, QStringLiteral("%1已存在，请重新输入！").arg(req.value(4).isEmpty() ? QStringLiteral("编号") : req.value(4)));
    // If the empty code was the only column, both lists are now empty, and SQLite accepts no
    // insert with empty brackets; default values adds the row instead.
    runInsertOfOneRow(db, cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                         : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))),
                      table, ctx.writer());
    // Taken at once, before another insert on this connection can replace it.
    const qint64 id = db.lastInsertId();
    // The code is made only once the row is in, and written to it by rowid. Should this fail, the
    // callers do not commit, and no record without a code remains.
    if (needCode)
        db.exec(QStringLiteral("update %1 set %2=?1 where rowid=?2").arg(table, codeColumn),
                {nextMasterCode(db, table, codeColumn, seriesPrefix(series)), id});
    return id;
}

// InsertRequest + [auto, series, operator]
QJsonValue insert2(CallContext &ctx)
{
    return guarded(
        [&]() -> QJsonValue {
            const QStringList req = ctx.array(0);
            const QStringList numbering = ctx.isNull(1) ? QStringList() : ctx.array(1);
            // The numbering may come as a second array or appended to the first.
            const QStringList n = numbering.isEmpty() ? req.mid(6) : numbering;
            // In a request of nine elements without a second array, elements 6, 7 and 8 become
            // auto, series and operator. If neither form is sent, the operator tested here is an
            // empty string.
            ctx.requireSelf(n.value(2));
            const QString table = req.value(0).trimmed().toLower();
            // The name is put into the SQL text itself, where it cannot be bound as a parameter,
            // so nothing but a plain identifier may pass.
            if (!isPlainIdentifier(table))
                throw MethodError(400, QStringLiteral("表名不正确：%1").arg(table));
            if (sql::isAdminOnlyTable(table))
                ctx.requireAdmin();
            // A non-empty text means the registry keeps this table from being written this way,
            // and gives the reason to show.
            if (const QString refusal = ctx.registries.bills.keptRefusal(table); !refusal.isEmpty())
                throw MethodError(403, refusal);
            const sql::TableWrites rights = tablewrites::reach(table, sql::route::Rows);
            Database &db = ctx.db();
            Transaction tx(db);
            tablewrites::beforeAdd(ctx, db, rights);
            // The code column is fixed as tablecode here, whereas mutliTB takes it from the
            // registry. Only 1 switches numbering on, and a series that is no number counts as 0.
            const qint64 id = insertMaster(ctx, db, table, QStringLiteral("tablecode"), req, n.value(0).trimmed() == QLatin1String("1"),
                                           n.value(1).trimmed().toInt());
            tablewrites::afterAdd(ctx, db, rights, id);
            // Looks at the row as written, with its code; a refusal still comes before the commit
            // and so keeps the record out.
            masterdata::checkWritten(db, table, {id});
            tx.commit();
            return writeReply(QString(), id);
        },
        [] { return qint64(0); });
}

// 11 arrays: control, numbering, master insert, master update, detail table names, 6 change arrays.
QJsonValue mutliTB(CallContext &ctx)
{
    const QStringList control = ctx.array(0);
    const QStringList update = ctx.isNull(3) ? QStringList() : ctx.array(3);
    // Only 1 marks an existing record; any other value, or none, makes a new one, and an id sent
    // with it is ignored.
    const bool isNew = control.value(0).trimmed() != QLatin1String("1");
    const qint64 givenId = isNew ? 0 : intOr0(update.value(6));
    return guarded(
        [&]() -> QJsonValue {
            const QStringList numbering = ctx.array(1);
            ctx.requireSelf(numbering.value(2));
            const QStringList insert = ctx.isNull(2) ? QStringList() : ctx.array(2);
            const QString table = (isNew ? insert.value(0) : update.value(0)).trimmed().toLower();
            // The name sent serves only for this lookup. The statements below use the table, key
            // and code column of the registry's entry.
            const MasterKind *master = ctx.registries.bills.master(table);
            if (!master)
                throw MethodError(400, QStringLiteral("不支持的资料类型：%1").arg(table));
            const sql::TableWrites rights = tablewrites::reach(master->table, sql::route::Record);
            QList<DetailSlot> detailSlots;
            // The order of the names matters: the place of a table in this list is the index by
            // which its changes are found further down.
            for (const QString &name : ctx.array(4)) {
                auto it = master->details.find(name.trimmed().toLower());
                if (it == master->details.end())
                    throw MethodError(400, QStringLiteral("%1没有明细表%2").arg(table, name));
                detailSlots << it->second;
            }
            const ChangeArrays changes = readChanges(ctx, 5);
            Database &db = ctx.db();
            Transaction tx(db);
            qint64 id = givenId;
            if (isNew) {
                tablewrites::beforeAdd(ctx, db, rights);
                id = insertMaster(ctx, db, master->table, master->codeColumn, insert, numbering.value(0).trimmed() == QLatin1String("1"),
                                  numbering.value(1).trimmed().toInt());
                tablewrites::afterAdd(ctx, db, rights, id);
            } else {
                // The id comes twice, in the condition and as element 6, and the two must agree.
                // With 12 in one and 7 in the other, the header of one record would be changed and
                // the details saved under another.
                const auto keyId = keyConditionId(update.value(2), master->key);
                if (!keyId || *keyId != id)
                    throw MethodError(400, QStringLiteral("修改条件不正确：%1").arg(update.value(2)));
                // A save of the details alone changes the record too: its right is the change's.
                const tablewrites::Reach reach = tablewrites::beforeChange(ctx, db, rights, update.value(2));
                // From here on the condition given back by beforeChange is used, not the client's
                // own text.
                masterdata::beforeUpdate(db, master->table, reach.condition);
                const QString set = update.value(1).trimmed();
                // A 0 in the control array or an empty SET list leaves the master row as it is;
                // its details are still saved.
                if (control.value(1).trimmed() != QLatin1String("0") && !set.isEmpty()) {
                    const QString dup = update.value(3).trimmed();
                    // The record must not count as its own duplicate. The brackets matter: without
                    // them, a=1 or b=2 followed by and not would exclude it from the second half
                    // only.
                    if (!dup.isEmpty()
                        && duplicateFound(db, master->table,
                                          QStringLiteral("%1 and not (%2=%3)").arg(bracketed(dup), master->key, QString::number(id))))
                        throw MethodError(409, QStringLiteral("编号已存在，请重新输入！"));
                    // No row changed means that the record is gone or outside the condition, and
                    // the details must not be saved either.
                    if (runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(master->table, set, reach.condition), master->table,
                                 ctx.writer(), reach.changeable)
                        == 0)
                        throw MethodError(404, QStringLiteral("记录不存在或已被删除！"));
                    tablewrites::afterChange(ctx, db, rights, reach);
                }
                // Fills in a code only where the record has none, NULL and empty text alike; an
                // existing code is never renumbered.
                if (numbering.value(0).trimmed() == QLatin1String("1")
                    && db.scalar(QStringLiteral("select ifnull(%1,'') from %2 where %3=?1").arg(master->codeColumn, master->table, master->key), {id})
                           .toString().isEmpty())
                    db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(master->table, master->codeColumn, master->key),
                            {nextMasterCode(db, master->table, master->codeColumn, seriesPrefix(numbering.value(1).trimmed().toInt())), id});
            }
            // A detail table goes with its own master record, under its rights and its own.
            const QList<masterdata::SlotChanges> bySlot = masterdata::changesBySlot(int(detailSlots.size()), changes);
            // Goes through every table named in the call, even one without changes, and finishes
            // before the first line is written.
            for (int i = 0; i < detailSlots.size(); ++i) {
                const sql::TableWrites detail = tablewrites::reach(detailSlots[i].table, sql::route::Detail);
                // Keeps a call from reaching, by way of one master, a detail table that belongs to
                // another.
                if (detail.master != master->table)
                    throw MethodError(403, sql::notWritableRefusal(detail.table));
                tablewrites::requireDetail(ctx, db, detail, id, !bySlot[i].inserts.isEmpty(), !bySlot[i].updates.isEmpty(),
                                           !bySlot[i].deletes.isEmpty());
            }
            // The kind's own hook comes first, then the general one; both run while the old lines
            // are still stored.
            if (master->beforeDetails)
                master->beforeDetails(ctx, detailSlots, changes);
            masterdata::beforeDetails(ctx, db, master->table, id, detailSlots, changes);
            applyDetailChanges(ctx, db, detailSlots, changes, id);
            // Tests the record together with its new lines, so it has to follow the writes and
            // precede the commit.
            masterdata::checkSaved(db, master->table, id, detailSlots);
            tx.commit();
            return writeReply(QString(), id);
        },
        [&] { return givenId; });
}

} // namespace

void registerBillMethods(MethodRegistry &r)
{
    // These names are the keys by which a call finds its method. Their spelling, AA_MutliTB
    // included, is part of what callers send and cannot be changed here alone.
    r.add(QStringLiteral("AA_EditBill"), editBill);
    r.add(QStringLiteral("SO_EditBill"), soEditBill);
    r.add(QStringLiteral("CO_EditBill"), coEditBill);
    r.add(QStringLiteral("AA_NoPassDelBill"), noPassDelBill);
    r.add(QStringLiteral("AA_Insert2"), insert2);
    r.add(QStringLiteral("AA_MutliTB"), mutliTB);
}

} // namespace xh::server
