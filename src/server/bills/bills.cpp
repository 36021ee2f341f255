/*
 * Applies a client's edits of a bill to the database and carries the bill through audit, reversal
 * and deletion. The header is written first, since its id ties the detail lines to it; the lines
 * then go in from the flat arrays of readChanges, and reckonTotals adds them up into the header.
 * What differs between bills comes from the BillKind and DetailSlot descriptions found through
 * BillRegistry, with their hooks run at fixed points. BillContext carries the bill's id and the
 * created and inScope marks from one step to the next. Refusals are thrown, often after earlier
 * writes have run, and nothing here undoes those writes.
 */
#include "bills.h"

#include "billcode.h"
#include "common/reckoning.h"
#include "core/accountsettings.h"
#include "core/fragments.h"
#include "sql/access.h"
#include "sql/readrights.h"
#include "sql/rights.h"

#include <QRegularExpression>
#include <optional>

namespace xh::server {

// Only the counts decide, not the statement texts. Missing or blank counts add nothing, while a
// negative count makes the set non-empty, so that it reaches countAt and is refused there.
bool ChangeArrays::empty() const
{
    auto zero = [](const QStringList &counts) {
        for (const QString &c : counts)
            if (c.trimmed().toLongLong() != 0)
                return false;
        return true;
    };
    return zero(insertCounts) && zero(updateCounts) && zero(deleteCounts);
}

// Takes six consecutive arguments from first on: counts then statements, for inserts, updates and
// deletes in that order. With first = 3 the insert counts are argument 3 and the deletes argument
// 8.
ChangeArrays readChanges(CallContext &ctx, int first)
{
    ChangeArrays c;
    c.insertCounts = ctx.array(first);
    c.inserts = ctx.array(first + 1);
    c.updateCounts = ctx.array(first + 2);
    c.updates = ctx.array(first + 3);
    c.deleteCounts = ctx.array(first + 4);
    c.deletes = ctx.array(first + 5);
    return c;
}

namespace {

// The three count arrays may differ in length, so an index past the end means no such changes in
// that dataset. An entry that is present must be a whole number of 0 or more; a blank one is
// refused too.
int countAt(const QStringList &counts, int i, const QString &what)
{
    if (i >= counts.size())
        return 0;
    bool ok = false;
    const int n = counts[i].trimmed().toInt(&ok);
    if (!ok || n < 0)
        throw MethodError(400, QStringLiteral("%1数不正确：%2").arg(what, counts[i]));
    return n;
}

// Must run before the texts are indexed, as the loops that follow read without a check of their
// own. With the cursor at 4 and two updates of four texts, 4 + 8 = 12 texts have to be there. The
// returned string is empty and carries nothing; the outcome is the throw or its absence.
QString checkedTexts(const QStringList &texts, int from, int count, const QString &what)
{
    if (from + count > texts.size())
        throw MethodError(400, QStringLiteral("明细%1语句不足").arg(what));
    return {};
}

// Writes the header's id into the line again after the client's SET list has run, so a list that
// names the parent key cannot move the line to another bill. Slots without a parent key have
// nothing to tie.
void tieToHeader(Database &db, const DetailSlot &slot, qint64 rowId, qint64 headerId)
{
    if (slot.parentKey.isEmpty())
        return;
    db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(slot.table, slot.parentKey, slot.key), {headerId, rowId});
}

// Narrows a change to a line of this bill and of the slot's own scope. For key 7 under header 3
// the condition is the key = 7 and the parent key = 3, so a line of another bill matches no row
// and the callers answer with a 409. The scope text is bracketed, so an "or" inside it cannot
// widen the condition.
QString rowCondition(const DetailSlot &slot, qint64 id, qint64 headerId)
{
    QString cond = QStringLiteral("%1=%2").arg(slot.key).arg(id);
    if (!slot.parentKey.isEmpty())
        cond += QStringLiteral(" and %1=%2").arg(slot.parentKey).arg(headerId);
    if (slot.scope)
        cond += QStringLiteral(" and (%1)").arg(slot.scope(headerId));
    return cond;
}

// An account set's places of amounts or areas, read as the client reads them: a whole number,
// else the default.
int placesSetting(Database &db, const char *key, int fallback)
{
    bool ok = false;
    const int n = accountSetting(db, QString::fromLatin1(key)).toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// The figures of a line its rule reads: a change naming none of them leaves its amounts alone
// (they were checked when they were written, at the places of that time).
const QStringList &ruleFigures(LineAmounts rule)
{
    static const QStringList plain{QStringLiteral("qty"), QStringLiteral("price"), QStringLiteral("amt")};
    static const QStringList sized{QStringLiteral("calctype"), QStringLiteral("width"),   QStringLiteral("height"),
                                   QStringLiteral("number"),   QStringLiteral("qty"),     QStringLiteral("price"),
                                   QStringLiteral("acreage"),  QStringLiteral("amt")};
    return rule == LineAmounts::Sized ? sized : plain;
}

// The column is what stands before the first '=' of each item, compared without regard to case:
// "Qty=5" names qty. Only the left side counts, so "remark=qty" does not name it.
bool namesAnyOf(const QString &setList, const QStringList &columns)
{
    for (const QString &item : splitList(setList))
        if (columns.contains(item.section(QLatin1Char('='), 0, 0).trimmed(), Qt::CaseInsensitive))
            return true;
    return false;
}

// The refusal quotes the stored value back to the operator, which is why keepLineAmounts deals
// with a saved line's hidden price before it would call this one.
Money lineFigure(const QVariant &v, int line, const QString &what)
{
    const std::optional<Money> m = Money::fromStored(v);
    if (!m)
        throw ruleRefusal(QStringLiteral("明细第%1行的%2不正确：%3").arg(line).arg(what, v.toString()));
    return *m;
}
// The same, the line's place found only for a refusal.
Money lineFigure(const QVariant &v, const std::function<int()> &line, const QString &what)
{
    const std::optional<Money> m = Money::fromStored(v);
    return m ? *m : lineFigure(v, line(), what);
}

bool namesColumn(const QStringList &columns, const char *column)
{
    for (const QString &c : columns)
        if (c.trimmed().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives a SET list the same shape as an insert's column list, so that keepLineAmounts can ask both
// in the same way which columns were written.
QStringList setColumns(const QString &setList)
{
    QStringList out;
    for (const QString &item : splitList(setList))
        out << item.section(QLatin1Char('='), 0, 0).trimmed();
    return out;
}

// The place of a line among its bill's lines, by key (the lines up to and including it); with
// lineId 0, how many lines the bill has.
int lineNumber(Database &db, const DetailSlot &slot, qint64 lineId, qint64 headerId)
{
    QString sql = QStringLiteral("select count(*) from %1 where %2 = ?1").arg(slot.table, slot.parentKey);
    QVariantList params{headerId};
    if (lineId != 0) {
        sql += QStringLiteral(" and %1 <= ?2").arg(slot.key);
        params << lineId;
    }
    return db.scalar(sql, params).toInt();
}

// True when the writer of the call reads a line's price or amount as null: they are no figures
// of his.
bool amountHiddenFromWriter(Database &db, const DetailSlot &slot)
{
    const sql::HiddenColumns &hidden = sql::callerHiddenColumns(db.handle());
    const QString table = slot.table.toLower();
    return hidden.hides(table, QStringLiteral("price")) || hidden.hides(table, QStringLiteral("amt"));
}

// The line rule on one line as it stands after the statement that wrote it (naming the
// columns written): its amount and area must be the rule's; a new line that names none gets the
// rule's (a change never alters a figure it does not name). A saved line whose amount its writer
// reads as null gets the rule's amount from what it now holds, his figures and the stored price;
// he may not name the amount alone. Every line's quantity stays within the slot's bound (bills.h).
void keepLineAmounts(Database &db, const DetailSlot &slot, qint64 rowId, qint64 headerId, const QStringList &written, bool inserted)
{
    const bool sized = slot.amounts == LineAmounts::Sized;
    // Both lists yield eight values in the same positions: calculation type, width, height,
    // number, quantity, price, area, amount. The code below reads by position, so a column added
    // to one list needs its counterpart in the other.
    const QString figures = sized ? QStringLiteral("coalesce(calctype, 0), width, height, number, qty, price, acreage, amt")
                                  : QStringLiteral("0, 0, 0, 0, qty, price, null, amt");
    // The row is read back rather than worked out from the client's texts: columns the statement
    // did not name, and values given as expressions, then count as they are stored.
    const DataSet r = db.queryKept(QStringLiteral("select %1 from %2 where %3 = ?1").arg(figures, slot.table, slot.key), {rowId});
    if (r.rows.isEmpty())
        return;
    const QVariantList &v = r.rows.first();
    // The line's place among its bill's lines, which only a refusal names: counted then, so that
    // a bill of many lines is not counted over once for each.
    const auto line = [&] { return slot.parentKey.isEmpty() ? 0 : lineNumber(db, slot, rowId, headerId); };
    const int calcType = int(v.value(0).toLongLong());
    // Whether the amount is the server's to reckon: a saved line whose price or amount the writer
    // does not read. What decides his change is what he sees, in this order: the amount named
    // without a price, his quantity against its bound.
    const bool reckonedForWriter = !inserted && amountHiddenFromWriter(db, slot);
    // The quantity is read before the other figures because the two checks below come before the
    // amount is reckoned, and a quantity that is no number has to be refused first.
    const Money qty = lineFigure(v.value(4), line, QStringLiteral("数量"));
    if (reckonedForWriter && namesColumn(written, "amt") && !namesColumn(written, "price"))
        throw ruleRefusal(QStringLiteral("明细第%1行的金额由数量x单价算出，不能单独修改！").arg(line()));
    // Every writer's quantity, as every line written holds it, stays within the slot's bound: a
    // line that moves stock carries no quantity its audit could never post.
    if (!slot.quantityBound.isZero() && !((qty < Money() ? -qty : qty) < slot.quantityBound))
        throw ruleRefusal(QStringLiteral("明细第%1行的数量超出范围（绝对值须小于%2）！").arg(line()).arg(slot.quantityBound.toString()));
    // A stored price that is no number is not quoted to whom it is hidden.
    const std::optional<Money> price = Money::fromStored(v.value(5));
    if (!price && reckonedForWriter)
        throw ruleRefusal(QStringLiteral("明细第%1行的单价不正确！").arg(line()));
    // For a plain line the type and the three size figures are the zeros selected above. The
    // braces evaluate from left to right, so of several unreadable figures the first in this order
    // is the one named. Amounts are rounded to the account set's places, 2 by default, and areas
    // to theirs, 3 by default.
    const xh::money::ExactLineAmounts reckoned = xh::money::reckonExactly(
        {calcType, lineFigure(v.value(1), line, QStringLiteral("宽")), lineFigure(v.value(2), line, QStringLiteral("高")),
         lineFigure(v.value(3), line, QStringLiteral("份数")), qty, price ? *price : lineFigure(v.value(5), line, QStringLiteral("单价"))},
        placesSetting(db, "amtpoint", 2), placesSetting(db, "acreagepoint", 3));
    QStringList set;
    // The row's id is ?1, and each figure's placeholder number is the list's size just after it
    // was added. A new line that names neither gets "acreage = ?2, amt = ?3"; with the area
    // already given, the amount takes ?2.
    QVariantList params{rowId};
    if (sized) {
        // A new line that leaves out its area has it filled in. In the other cases, a changed line
        // included, the stored area must equal the reckoned one, so a change of width has to bring
        // the matching area with it.
        if (inserted && !namesColumn(written, "acreage")) {
            params << reckoned.acreage.stored();
            set << QStringLiteral("acreage = ?%1").arg(params.size());
        } else if (lineFigure(v.value(6), line, QStringLiteral("面积")) != reckoned.acreage) {
            throw ruleRefusal(QStringLiteral("明细第%1行的面积不正确：应为%2！").arg(line()).arg(reckoned.acreage.toString()));
        }
    }
    // When the rule yields no amount for this line, the stored amount is neither checked nor
    // replaced.
    if (reckoned.amt) {
        if ((inserted || reckonedForWriter) && !namesColumn(written, "amt")) {
            // Within the bounds of quantities and prices an amount reckoned for whom the price is
            // hidden is never out of range: only a price stored beyond every bound (an earlier
            // version's) makes it so.
            if (reckonedForWriter && !reckoned.amt->inRange())
                throw ruleRefusal(QStringLiteral("明细第%1行的金额超出范围！").arg(line()));
            params << reckoned.amt->stored();
            set << QStringLiteral("amt = ?%1").arg(params.size());
        } else if (lineFigure(v.value(7), line, QStringLiteral("金额")) != *reckoned.amt) {
            // The amount the line's figures make quotes its price: a price hidden from its writer
            // (what goods came in at, a cost price) is not quoted to him.
            const QString how = xh::money::calcTypeCaption(calcType);
            throw ruleRefusal(sql::figureWords(db.handle(), sql::columnFigures(slot.table, ruleFigures(slot.amounts)),
                                               QStringLiteral("明细第%1行的金额不正确：%2应为%3！").arg(line()).arg(how, reckoned.amt->toString()),
                                               QStringLiteral("明细第%1行的金额不正确：金额应为%2！").arg(line()).arg(how)));
        }
    }
    // Both figures go in with one statement, and a line whose figures already agree is not written
    // a second time.
    if (!set.isEmpty())
        db.execKept(QStringLiteral("update %1 set %2 where %3 = ?1").arg(slot.table, set.join(QStringLiteral(", ")), slot.key), params);
}

} // namespace

// Works through the datasets in order, and within each does deletes, then updates, then inserts,
// so a new line may take a value that a deleted one held. The statement arrays are shared by the
// datasets: if dataset 0 has two updates of four texts, those of dataset 1 begin at index 8.
// headerId must be the id of a header already stored. The header's totals are not touched here;
// reckonTotals does that afterwards.
void applyDetailChanges(CallContext &ctx, Database &db, const QList<DetailSlot> &detailSlots, const ChangeArrays &c, qint64 headerId)
{
    int ins = 0, upd = 0, del = 0; // cursors into the statement arrays
    // The longest count array sets the number of rounds; countAt gives 0 for the shorter ones.
    const int datasets = int(std::max({c.insertCounts.size(), c.updateCounts.size(), c.deleteCounts.size()}));
    for (int i = 0; i < datasets; ++i) {
        const int nIns = countAt(c.insertCounts, i, QStringLiteral("新增行"));
        const int nUpd = countAt(c.updateCounts, i, QStringLiteral("修改行"));
        const int nDel = countAt(c.deleteCounts, i, QStringLiteral("删除行"));
        // Skipped before the slot is looked up, so zero counts may be sent for datasets that have
        // no table on the server.
        if (nIns + nUpd + nDel == 0)
            continue;
        if (i >= detailSlots.size())
            throw MethodError(400, QStringLiteral("第%1组明细没有对应的数据表").arg(i + 1));
        const DetailSlot &slot = detailSlots[i];
        const QString what = slot.caption.isEmpty() ? QStringLiteral("明细") : slot.caption;

        if (nDel > 0 && !slot.deletable)
            throw MethodError(400, QStringLiteral("%1的记录不能删除！").arg(slot.table));
        checkedTexts(c.deletes, del, nDel, QStringLiteral("删除"));
        for (int r = 0; r < nDel; ++r, ++del) {
            // Only the id is taken from the client's condition. The statement's own condition is
            // built anew by rowCondition, which adds the parent key and the scope.
            const auto id = keyConditionId(c.deletes[del], slot.key);
            if (!id)
                throw MethodError(400, QStringLiteral("删除条件不正确：%1").arg(c.deletes[del]));
            if (runWrite(db, QStringLiteral("delete from %1 where %2").arg(slot.table, rowCondition(slot, *id, headerId)), slot.table,
                         ctx.writer())
                == 0)
                throw MethodError(409, QStringLiteral("要删除的明细记录不存在（%1=%2），可能已被他人修改，请刷新后重试！").arg(slot.key).arg(*id));
        }

        // An update takes four texts, of which the first three are read here: the SET list, the
        // key condition and the condition that finds a duplicate.
        checkedTexts(c.updates, upd, 4 * nUpd, QStringLiteral("修改"));
        for (int r = 0; r < nUpd; ++r, upd += 4) {
            const QString set = c.updates[upd].trimmed();
            const auto id = keyConditionId(c.updates[upd + 1], slot.key);
            if (!id)
                throw MethodError(400, QStringLiteral("修改条件不正确：%1").arg(c.updates[upd + 1]));
            // A blank SET list changes nothing, but the loop still moves the cursor on by four, so
            // the next update begins at its own texts.
            if (set.isEmpty())
                continue;
            if (!slot.columns.isEmpty()) {
                const qint64 lineId = *id;
                const int position = r + 1;
                checkSetList(what, slot.columns, set, {&db, [&db, &slot, lineId, headerId, position] {
                                 return QStringLiteral("明细第%1行").arg(slot.parentKey.isEmpty() ? position : lineNumber(db, slot, lineId, headerId));
                             }});
            }
            // The line's own row is left out of the search, since a line saved with its key values
            // unchanged would otherwise be its own duplicate. The search runs before the update,
            // against the rows as they stand after the earlier statements.
            const QString dup = c.updates[upd + 2].trimmed();
            if (!dup.isEmpty()
                && duplicateFound(db, slot.table, QStringLiteral("%1 and not (%2=%3)").arg(bracketed(dup), slot.key, QString::number(*id))))
                throw MethodError(409, QStringLiteral("明细记录重复！"));
            if (runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(slot.table, set, rowCondition(slot, *id, headerId)), slot.table,
                         ctx.writer())
                == 0)
                throw MethodError(409, QStringLiteral("要修改的明细记录不存在（%1=%2），可能已被他人修改，请刷新后重试！").arg(slot.key).arg(*id));
            // Comes before the amounts are checked, because lineNumber counts by the parent key
            // and would miscount a line that the SET list had moved. The stamp runs last and so
            // sees the line tied and with its amounts settled.
            tieToHeader(db, slot, *id, headerId);
            if (slot.amounts != LineAmounts::None && namesAnyOf(set, ruleFigures(slot.amounts)))
                keepLineAmounts(db, slot, *id, headerId, setColumns(set), false);
            if (slot.stamp)
                slot.stamp(ctx, db, *id, headerId, false);
        }

        if (nIns > 0 && !slot.insertable)
            throw MethodError(400, QStringLiteral("%1不能新增记录！").arg(slot.table));
        // An insert takes five texts, of which the first four are read here: columns, values, the
        // condition that finds a duplicate, and the caption used to report one.
        checkedTexts(c.inserts, ins, 5 * nIns, QStringLiteral("新增"));
        for (int r = 0; r < nIns; ++r, ins += 5) {
            const QString cols = c.inserts[ins].trimmed();
            const QString vals = c.inserts[ins + 1].trimmed();
            const QString dup = c.inserts[ins + 2].trimmed();
            const QString caption = c.inserts[ins + 3];
            if (!slot.columns.isEmpty()) {
                // A new line comes after the bill's lines (those inserted before it by this call
                // among them); lines of no bill are named by their place among the statements.
                const int position = r + 1;
                checkInsertLists(what, slot.columns, cols, vals, {slot.parentKey}, {&db, [&db, &slot, headerId, position] {
                                     return QStringLiteral("明细第%1行").arg(slot.parentKey.isEmpty() ? position : lineNumber(db, slot, 0, headerId) + 1);
                                 }});
            }
            if (duplicateFound(db, slot.table, dup))
                throw MethodError(409, QStringLiteral("%1已存在，请重新输入！").arg(caption.isEmpty() ? QStringLiteral("明细记录") : caption));
            // A new line carries its header's key as 0 (or not at all): it gets the header's id.
            QStringList colList = splitList(cols);
            QStringList valList = splitList(vals);
            // Names and values are paired by position from here on, so both lists must be equally
            // long before a value is replaced or a pair added.
            if (colList.size() != valList.size())
                throw MethodError(400, QStringLiteral("明细的列数与值的个数不符"));
            if (!slot.parentKey.isEmpty()) {
                // The anchors make the whole name match, whatever its case, so a longer name that
                // merely contains the parent key is not taken for it. The key goes into the
                // pattern as it stands and has to be a plain column name.
                const int at = int(colList.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(slot.parentKey),
                                                                     QRegularExpression::CaseInsensitiveOption)));
                if (at >= 0) {
                    valList[at] = QString::number(headerId);
                } else {
                    colList << slot.parentKey;
                    valList << QString::number(headerId);
                }
            }
            // An empty column list can only come from a slot without a parent key, since otherwise
            // that key has been added above. SQL takes no empty pair of brackets here, hence the
            // separate form.
            const QString sql = colList.isEmpty()
                ? QStringLiteral("insert into %1 default values").arg(slot.table)
                : QStringLiteral("insert into %1 (%2) values (%3)").arg(slot.table, colList.join(QLatin1Char(',')), valList.join(QLatin1Char(',')));
            runInsertOfOneRow(db, sql, slot.table, ctx.writer());
            // Read straight after the insert: the stamp or another later step may insert rows of
            // its own, and the id would then be theirs.
            const qint64 rowId = db.lastInsertId();
            if (slot.amounts != LineAmounts::None)
                keepLineAmounts(db, slot, rowId, headerId, colList, true);
            if (slot.stamp)
                slot.stamp(ctx, db, rowId, headerId, true);
        }
    }
    // Texts left over mean that counts and statements disagree. A count of one insert with ten
    // texts leaves the cursor at 5 and is refused, rather than dropping the second line unnoticed.
    if (ins != c.inserts.size() || upd != c.updates.size() || del != c.deletes.size())
        throw MethodError(400, QStringLiteral("明细语句的数目与行数不符"));
}

// The registry's lookups return null for an unknown key. Otherwise the pointer leads into the
// registry's own map, so the caller does not own it and may use it only while the entry exists.
const BillKind *BillRegistry::editBill(int module, int kind) const
{
    auto it = edit_.find({module, kind});
    return it == edit_.end() ? nullptr : &it->second;
}

const BillKind *BillRegistry::soBill(int soKind) const
{
    auto it = so_.find(soKind);
    return it == so_.end() ? nullptr : &it->second;
}

const SoActionFn *BillRegistry::soAction(int soKind, int action) const
{
    auto it = soActions_.find({soKind, action});
    return it == soActions_.end() ? nullptr : &it->second;
}

const CoBillKind *BillRegistry::coBill(int sourceKind) const
{
    auto it = co_.find(sourceKind);
    return it == co_.end() ? nullptr : &it->second;
}

const MasterKind *BillRegistry::master(const QString &table) const
{
    // The name is lowered only on this side, so entries are found only if they were stored under
    // lower-case names.
    auto it = masters_.find(table.toLower());
    return it == masters_.end() ? nullptr : &it->second;
}

QString BillRegistry::keptRefusal(const QString &table) const
{
    // The server's own tables are asked first because keptBySaves is true of them as well, and
    // they would then get the general wording instead of their own. An empty result means there is
    // no refusal.
    if (auto it = serverTables_.find(table.trimmed().toLower()); it != serverTables_.end())
        return it->second;
    return keptBySaves(table) ? keptBySavesRefusal(table) : QString();
}

QStringList BillRegistry::billTables() const
{
    QStringList out;
    // Names are lowered before they are compared and stored, so a table shared by several kinds,
    // or spelled with different capitals, is listed once, at the place where it was first met.
    const auto add = [&out](const QString &table) {
        if (!table.isEmpty() && !out.contains(table.toLower()))
            out << table.toLower();
    };
    const auto addKind = [&add](const BillKind &k) {
        if (k.headerTable.isEmpty())
            return; // rows that are no bill's (the settings)
        add(k.headerTable);
        for (const DetailSlot &slot : k.details)
            add(slot.table);
    };
    for (const auto &[key, kind] : edit_)
        addKind(kind);
    for (const auto &[key, kind] : so_)
        addKind(kind);
    for (const auto &[key, co] : co_)
        for (const DetailSlot &slot : co.details)
            add(slot.table);
    return out;
}

// A table counts as kept if it is one of the server's own, or the header or a detail table of a
// kind marked tablesKeptBySaves. One such kind is enough, even if other kinds use the same table
// without the mark.
bool BillRegistry::keptBySaves(const QString &table) const
{
    if (serverTables_.count(table.trimmed().toLower()))
        return true;
    auto keeps = [&table](const BillKind &k) {
        if (!k.tablesKeptBySaves)
            return false;
        if (k.headerTable.compare(table, Qt::CaseInsensitive) == 0)
            return true;
        for (const DetailSlot &slot : k.details)
            if (slot.table.compare(table, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const auto &[key, kind] : so_)
        if (keeps(kind))
            return true;
    for (const auto &[key, kind] : edit_)
        if (keeps(kind))
            return true;
    return false;
}

// Sums the lines of the first detail slot only; further slots do not enter the totals. It reads
// what is stored, so it has to run after the lines are written. A bill without lines gets totals
// of zero rather than keeping its old ones.
void reckonTotals(BillContext &bc)
{
    const BillKind &k = bc.kind;
    if (!k.lineSums.isEmpty() && !k.details.isEmpty()) {
        const DetailSlot &lines = k.details.first();
        const bool boundedQuantities = !lines.quantitySumBound.isZero();
        // The columns are selected in the order of lineSums with the quantity after them, so sum i
        // is column i and the quantity is at index lineSums.size().
        QStringList read;
        for (const LineSum &s : k.lineSums)
            read << s.line;
        if (boundedQuantities)
            read << QStringLiteral("qty");
        // In units of the scale, in 128 bits: exact whatever the number of lines and their figures.
        std::vector<__int128> sums(size_t(k.lineSums.size()), 0);
        // Adds absolute quantities, so that 5 and -5 count as 10 and do not cancel out.
        __int128 quantities = 0;
        const __int128 quantityBound = lines.quantitySumBound.units();
        int n = 0;
        // A stored figure that is no number (an earlier version's) is named, not quoted: it may be
        // hidden from the writer.
        const auto units = [&n](const QVariant &v, const QString &column) {
            const std::optional<Money> m = Money::fromStored(v);
            if (!m)
                throw ruleRefusal(QStringLiteral("明细第%1行的%2不正确！").arg(n).arg(lineCaption(column)));
            return m->units();
        };
        // Ordering by the line key makes the running number n agree with the place that lineNumber
        // gives, so refusals from both name the same line.
        const DataSet rows = bc.db.queryKept(QStringLiteral("select %1 from %2 where %3 = ?1 order by %4")
                                                 .arg(read.join(QStringLiteral(", ")), lines.table, lines.parentKey, lines.key),
                                             {bc.billId});
        for (const QVariantList &row : rows.rows) {
            ++n;
            for (qsizetype i = 0; i < k.lineSums.size(); ++i)
                sums[size_t(i)] += units(row.value(int(i)), k.lineSums[i].line);
            if (boundedQuantities) {
                const qint64 qty = units(row.value(int(k.lineSums.size())), QStringLiteral("qty"));
                // Widened before it is negated, because the lowest 64-bit value has no positive
                // counterpart in 64 bits.
                quantities += qty < 0 ? -__int128(qty) : __int128(qty);
                if (!(quantities < quantityBound))
                    throw ruleRefusal(QStringLiteral("明细第%1行的数量超出范围（明细数量的绝对值合计须小于%2）！")
                                          .arg(n)
                                          .arg(lines.quantitySumBound.toString()));
            }
        }
        QStringList set;
        QVariantList params{bc.billId};
        const __int128 bound = __int128(Money::kBound) * Money::kUnit;
        for (qsizetype i = 0; i < k.lineSums.size(); ++i) {
            const __int128 total = sums[size_t(i)];
            // Has to come before the total is cut down to 64 bits for storing, where a larger sum
            // would lose its upper part. The bound itself is excluded on both sides.
            if (!(total < bound && total > -bound))
                throw ruleRefusal(QStringLiteral("%1超出范围（绝对值须小于%2）！").arg(k.lineSums[i].caption).arg(Money::kBound));
            params << Money::fromUnits(qint64(total)).stored();
            set << QStringLiteral("%1 = ?%2").arg(k.lineSums[i].header).arg(params.size());
        }
        bc.db.execKept(QStringLiteral("update %1 set %2 where %3 = ?1").arg(k.headerTable, set.join(QStringLiteral(", ")), k.headerKey), params);
    }
    // Runs for kinds without line sums too; where there are sums, the hook finds them already
    // stored in the header.
    if (k.afterTotals)
        k.afterTotals(bc);
}

// Returns the stored state and, on the way, makes sure that the bill exists and that the operator
// may read it. Callers therefore also use it as a gate. Kinds without a header table or a state
// column give 0, the same as an unaudited bill.
int billState(BillContext &bc)
{
    if (bc.kind.headerTable.isEmpty())
        return 0;
    // A bill the operator does not read is none to him, whatever he sends; the bill his own call
    // has just made is his.
    if (!bc.inScope && !bc.created) {
        if (!rowInScope(bc.db, bc.kind.headerTable, bc.kind.headerKey, bc.billId))
            throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bc.kind.name));
        // Remembered in the context, so later calls for the same bill do not ask about the scope
        // again. The state itself is read afresh each time, as a hook may have changed it.
        bc.inScope = true;
    }
    if (bc.kind.stateColumn.isEmpty())
        return 0;
    const DataSet ds = bc.db.queryKept(QStringLiteral("select %1 from %2 where %3=?1")
                                       .arg(bc.kind.stateColumn, bc.kind.headerTable, bc.kind.headerKey),
                                   {bc.billId});
    if (ds.rows.isEmpty())
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bc.kind.name));
    return int(ds.rows[0].value(0).toLongLong());
}

// Fills in a missing department (null or 0) for operators other than administrators. The staff
// record's own department is preferred if the operator is also linked to it; otherwise the first
// link counts. With links to 4 and then 9 and a staff record saying 9 the bill gets 9; with a
// record saying 5 it gets 4. The closing exists keeps a 0 from being turned into null for someone
// without links.
void takeWritersDepartment(BillContext &bc)
{
    const auto &session = bc.call.session;
    if (session.admin)
        return;
    bc.db.exec(QStringLiteral("update %1 set departmentid = coalesce("
                              "(select d.departmentid from main.aa_staffdepartment d join main.aa_staff s on s.staffid = d.staffid "
                              "and s.departmentid = d.departmentid where d.staffid = ?2 limit 1), "
                              "(select d.departmentid from main.aa_staffdepartment d where d.staffid = ?2 order by d.staffdepartmentid limit 1)) "
                              "where %2 = ?1 and coalesce(departmentid, 0) = 0 "
                              "and exists(select 1 from main.aa_staffdepartment d where d.staffid = ?2)")
                   .arg(bc.kind.headerTable, bc.kind.headerKey),
               {bc.billId, session.operatorId});
}

// For a kind without a state column billState is not called at all, so its check of existence and
// scope does not happen here. A caller that needs that check must make the call itself, as
// deleteBill does.
void requireUnaudited(BillContext &bc, const QString &refusal)
{
    if (!bc.kind.stateColumn.isEmpty() && billState(bc) != 0)
        throw MethodError(409, refusal);
}

// Refuses a bill without lines, then looks for the first line, by key, whose product has no row in
// aa_goods. A null product matches nothing in the join and is read as 0, which gives the "no
// product" wording; a line pointing to a missing product 57 is refused with that number.
void requireLinesWithProducts(Database &db, const QString &lines, const QString &billKey, const QString &lineKey, qint64 billId)
{
    if (db.scalar(QStringLiteral("select 1 from %1 where %2=?1 limit 1").arg(lines, billKey), {billId}).isNull())
        throw ruleRefusal(QStringLiteral("明细不能为空，请新增！"));
    const DataSet goods = db.query(QStringLiteral("select coalesce(d.goodsid, 0) from %1 d left join aa_goods g on g.goodsid = d.goodsid "
                                                  "where d.%2=?1 and g.goodsid is null order by d.%3 limit 1")
                                       .arg(lines, billKey, lineKey),
                                   {billId});
    if (!goods.rows.isEmpty()) {
        const qint64 id = goods.rows[0].value(0).toLongLong();
        throw ruleRefusal(id == 0 ? QStringLiteral("明细中产品不能为空，请添加！")
                                  : QStringLiteral("明细中的产品不存在或已被删除（产品ID：%1）！").arg(id));
    }
}

// Gives an empty string when the kind has no header table or code column, or when the table lacks
// that column, so callers need not test for these themselves.
QString billCodeOf(BillContext &bc)
{
    if (bc.kind.headerTable.isEmpty() || bc.kind.codeColumn.isEmpty()
        || !bc.db.columnsOf(bc.kind.headerTable).contains(bc.kind.codeColumn, Qt::CaseInsensitive))
        return {};
    return bc.db.scalarKept(QStringLiteral("select %1 from %2 where %3=?1").arg(bc.kind.codeColumn, bc.kind.headerTable, bc.kind.headerKey),
                        {bc.billId}).toString();
}

namespace {
// A logFlag of 0 means the kind keeps no log. The code is read from the header at this moment, so
// the header row must still exist.
void log(BillContext &bc, const QString &what)
{
    if (bc.kind.logFlag == 0)
        return;
    const QString code = billCodeOf(bc);
    writeOpLog(bc.db, bc.kind.logFlag, bc.billId, bc.call.session.operatorId, bc.call.now(),
               code.isEmpty() ? what : QStringLiteral("%1：%2").arg(what, code));
}

// A kind may name a column that its table does not have; asking the table itself keeps such a
// column out of the statements.
bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return !column.isEmpty() && db.columnsOf(table).contains(column, Qt::CaseInsensitive);
}

bool setsColumn(const QString &setList, const QString &column)
{
    for (const QString &item : splitList(setList))
        if (item.section(QLatin1Char('='), 0, 0).trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

// Marks the bill audited first, then renews the totals, and only then runs afterAudit and the
// posting, so both hooks see state 1 and current totals. Only state 0 can be audited.
void auditBill(BillContext &bc)
{
    if (bc.kind.stateColumn.isEmpty())
        throw MethodError(400, QStringLiteral("%1不需要审核！").arg(bc.kind.name));
    // Read ahead of beforeExisting, so the hook does not run for a bill the operator cannot read.
    // The state is judged only after the hook, whose own refusal therefore comes first. A bill
    // made by this same call skips the hook.
    const int state = billState(bc);
    if (!bc.created && bc.kind.beforeExisting)
        bc.kind.beforeExisting(bc);
    if (state != 0)
        throw MethodError(409, QStringLiteral("%1已审核，不能重复审核！").arg(bc.kind.name));
    QString set = QStringLiteral("%1=1").arg(bc.kind.stateColumn);
    // The two optional columns shift the placeholder numbers, so each takes the next free one and
    // the key comes last: with both present they are ?1 and ?2 and the key is ?3; with neither,
    // the key is ?1.
    QVariantList params;
    if (hasColumn(bc.db, bc.kind.headerTable, bc.kind.auditorColumn)) {
        set += QStringLiteral(", %1=?%2").arg(bc.kind.auditorColumn).arg(params.size() + 1);
        params << bc.call.session.operatorId;
    }
    if (hasColumn(bc.db, bc.kind.headerTable, bc.kind.auditDateColumn)) {
        set += QStringLiteral(", %1=?%2").arg(bc.kind.auditDateColumn).arg(params.size() + 1);
        params << bc.call.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    params << bc.billId;
    bc.db.execKept(QStringLiteral("update %1 set %2 where %3=?%4").arg(bc.kind.headerTable, set, bc.kind.headerKey).arg(params.size()), params);
    // What the audit posts stands on the totals of the lines as they are now, whatever was saved.
    reckonTotals(bc);
    if (bc.kind.afterAudit)
        bc.kind.afterAudit(bc);
    if (bc.kind.posting.post)
        bc.kind.posting.post(bc);
    log(bc, QStringLiteral("审核单据"));
}

// Runs the audit backwards: the hooks and the reversal of the posting still find the bill in state
// 1 with its auditor and date, which are cleared only afterwards. It demands exactly state 1,
// while auditBill demands 0, so a bill in some other state is refused by both.
void unauditBill(BillContext &bc)
{
    if (bc.kind.stateColumn.isEmpty())
        throw MethodError(400, QStringLiteral("%1不需要审核！").arg(bc.kind.name));
    const int state = billState(bc);
    if (bc.kind.beforeExisting)
        bc.kind.beforeExisting(bc);
    if (state != 1)
        throw MethodError(409, QStringLiteral("%1未审核，不能反审核！").arg(bc.kind.name));
    if (bc.kind.beforeUnaudit)
        bc.kind.beforeUnaudit(bc);
    if (bc.kind.posting.reverse)
        bc.kind.posting.reverse(bc);
    if (bc.kind.afterUnaudit)
        bc.kind.afterUnaudit(bc);
    QString set = QStringLiteral("%1=0").arg(bc.kind.stateColumn);
    if (hasColumn(bc.db, bc.kind.headerTable, bc.kind.auditorColumn))
        set += QStringLiteral(", %1=null").arg(bc.kind.auditorColumn);
    if (hasColumn(bc.db, bc.kind.headerTable, bc.kind.auditDateColumn))
        set += QStringLiteral(", %1=null").arg(bc.kind.auditDateColumn);
    bc.db.execKept(QStringLiteral("update %1 set %2 where %3=?1").arg(bc.kind.headerTable, set, bc.kind.headerKey), {bc.billId});
    log(bc, QStringLiteral("反审核单据"));
}

void deleteBill(BillContext &bc)
{
    // Called for its checks, the result being dropped: requireUnaudited asks for the state only
    // where the kind has a state column, and beforeExisting must not run for a bill the operator
    // cannot read.
    billState(bc);
    if (bc.kind.beforeExisting)
        bc.kind.beforeExisting(bc);
    requireUnaudited(bc, QStringLiteral("%1已审核，不能删除！").arg(bc.kind.name));
    if (bc.kind.beforeDelete)
        bc.kind.beforeDelete(bc);
    // Logged before the deletion, because the entry quotes the bill's code, which is read from the
    // header row.
    log(bc, QStringLiteral("删除单据"));
    // Lines go before their header. A slot without a parent key has nothing that ties its rows to
    // this bill, so those rows are left alone.
    for (const DetailSlot &slot : bc.kind.details)
        if (!slot.parentKey.isEmpty())
            bc.db.exec(QStringLiteral("delete from %1 where %2=?1").arg(slot.table, slot.parentKey), {bc.billId});
    bc.db.exec(QStringLiteral("delete from %1 where %2=?1").arg(bc.kind.headerTable, bc.kind.headerKey), {bc.billId});
}

namespace {
// The code a header's column and value lists or SET list give the code column, if they name it.
std::optional<QString> codeGiven(const QString &codeColumn, const QStringList &names, const QStringList &values)
{
    // No value means the lists do not name the code column, while an empty string means they name
    // it but leave it blank. updateHeader refuses only the second. Names and values are paired by
    // position up to the shorter list.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i].trimmed().compare(codeColumn, Qt::CaseInsensitive) == 0) {
            const QVariantList v = parseValueList(values[i]);
            return v.value(0).toString().trimmed();
        }
    return std::nullopt;
}
} // namespace

qint64 insertHeader(BillContext &bc, const QString &columns, const QString &values)
{
    const QString table = bc.kind.headerTable;
    runWrite(bc.db, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns, values), table, bc.call.writer());
    // The id and the created mark are set before anything else uses the context: the statements
    // below address the row by that id, and billState skips the scope check for a bill so marked.
    bc.billId = bc.db.lastInsertId();
    bc.created = true;
    // The bill belongs to the operator of the session, whatever the request said.
    if (hasColumn(bc.db, table, QStringLiteral("opid")))
        bc.db.exec(QStringLiteral("update %1 set opid=?1 where %2=?2").arg(table, bc.kind.headerKey), {bc.call.session.operatorId, bc.billId});
    // Set to 0 whatever the request gave, so a new bill starts unaudited and reaches state 1
    // through auditBill, with its totals and posting.
    if (!bc.kind.stateColumn.isEmpty())
        bc.db.exec(QStringLiteral("update %1 set %2=0 where %3=?1").arg(table, bc.kind.stateColumn, bc.kind.headerKey), {bc.billId});
    settleBillCode(bc);
    return bc.billId;
}

// A blank list returns at once, leaving the code unsettled as well. Otherwise a blank code is
// refused before the write, and a code that another bill holds after it, when the stored value can
// be compared.
void updateHeader(BillContext &bc, const QString &setList)
{
    if (setList.trimmed().isEmpty())
        return;
    const QString table = bc.kind.headerTable;
    // Without this check a code the operator had blanked would be replaced by settleBillCode with
    // the next of the series.
    if (bc.kind.codeSeries != 0) {
        QStringList names, values;
        for (const QString &item : splitList(setList)) {
            names << item.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first '=', so a value that itself contains one stays
            // whole: code='A=1' gives the value 'A=1'.
            values << item.section(QLatin1Char('='), 1);
        }
        if (const std::optional<QString> code = codeGiven(bc.kind.codeColumn, names, values); code && code->isEmpty())
            throw MethodError(400, QStringLiteral("单据编号不能为空！"));
    }
    if (runWrite(bc.db, QStringLiteral("update %1 set %2 where %3=%4").arg(table, setList, bc.kind.headerKey, QString::number(bc.billId)),
                 table, bc.call.writer())
        == 0)
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bc.kind.name));
    // A code typed into an editor is the operator's choice: one that another bill holds is
    // refused rather than changed behind his back.
    if (bc.kind.codeSeries != 0 && setsColumn(setList, bc.kind.codeColumn) && billCodeTaken(bc, billCodeOf(bc)))
        throw MethodError(409, QStringLiteral("单据编号已存在，请重新输入！"));
    // Matters for a list that does not name the code as well: a bill still without a code, or
    // sharing one with another bill, gets its own now.
    settleBillCode(bc);
}

// The bill's own row is left out, so it does not clash with itself, and an empty code is never
// taken. The kind must have a code column, as the statement names it unchecked.
bool billCodeTaken(BillContext &bc, const QString &code)
{
    return !code.isEmpty()
           && bc.db.scalar(QStringLiteral("select count(*) from %1 where %2=?1 and %3<>?2").arg(bc.kind.headerTable, bc.kind.codeColumn,
                                                                                               bc.kind.headerKey),
                           {code, bc.billId})
                      .toInt()
                  > 0;
}

void settleBillCode(BillContext &bc)
{
    // A series of 0 marks a kind whose codes are not numbered here.
    if (bc.kind.codeSeries == 0)
        return;
    const QString table = bc.kind.headerTable;
    const QString col = bc.kind.codeColumn;
    const QString code = billCodeOf(bc);
    if (code.isEmpty() || billCodeTaken(bc, code)) {
        // Another bill took the code shown when the editor opened: give this one the next.
        bc.db.exec(QStringLiteral("update %1 set %2=null where %3=?1").arg(table, col, bc.kind.headerKey), {bc.billId});
        // Taken only after the bill has let go of its old code, and with the date of the call and
        // the department of the session, not those entered on the bill.
        const QString next = takeBillCode(bc.db, bc.kind.codeSeries, bc.call.now().date(), bc.call.session.departmentId);
        bc.db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(table, col, bc.kind.headerKey), {next, bc.billId});
    } else {
        // A code the operator chose is used too: the series goes on above it.
        noteBillCode(bc.db, bc.kind.codeSeries, bc.call.now().date(), bc.call.session.departmentId, code);
    }
}

void writeOpLog(Database &db, int logFlag, qint64 recordId, qint64 operatorId, const QDateTime &when, const QString &content)
{
    db.execKept(QStringLiteral("insert into aa_oplog (billid, logflag, opid, opdate, opcontent) values (?1, ?2, ?3, ?4, ?5)"),
            {recordId, logFlag, operatorId, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), content});
}

// Finds the highest code made of the prefix and digits only, and adds one at the same width:
// beside KH0009, KH0010 and KH12A the next is KH0011. Sorting by length before text puts 10000
// above 9999, and KH9999 is followed by KH10000. Nothing is reserved: a second call before the new
// row is stored gives the same code.
QString nextMasterCode(Database &db, const QString &table, const QString &codeColumn, const QString &prefix)
{
    // SQL counts characters from 1, so the digits begin at prefix length + 1. The length test
    // drops a code that is the bare prefix, and the escapes make % and _ in the prefix stand for
    // themselves.
    const DataSet ds = db.query(QStringLiteral("select substr(%1, ?1) from %2 where %1 like ?2 escape '\\' "
                                               "and length(%1) > ?3 and substr(%1, ?1) not glob '*[^0-9]*' "
                                               "order by length(%1) desc, %1 desc limit 1").arg(codeColumn, table),
                                {prefix.size() + 1, QString(prefix).replace(QLatin1String("%"), QLatin1String("\\%")).replace(QLatin1String("_"), QLatin1String("\\_")) + QLatin1Char('%'), prefix.size()});
    if (ds.rows.isEmpty())
        return prefix + QStringLiteral("0001");
    const QString top = ds.rows[0].value(0).toString();
    return prefix + QStringLiteral("%1").arg(top.toLongLong() + 1, int(top.size()), 10, QLatin1Char('0'));
}

// A series not listed gives an empty string; passed on to nextMasterCode, that would number over
// codes made of digits alone.
QString seriesPrefix(int series)
{
    switch (series) {
    case 1: return QStringLiteral("KH");
    case 2: return QStringLiteral("GY");
    case 6: return QStringLiteral("CP");
    default: return {};
    }
}

} // namespace xh::server
