/*
 * Writes what dispatch and settlement change on an order and posts the settlement through the
 * books. The request's SET list passes through typedSet, which lets only listed columns and typed
 * values through, and then updateOrder writes it to ss_service. settleOrder reads the row back
 * after that write, because its sums and the order's posting work from stored values and not from
 * the request. It posts the receivable first and the receipt that settles it second;
 * reverseSettlement undoes them in the opposite order. Refusals are thrown after some rows are
 * already written, so the functions depend on the caller's transaction to undo them.
 */
#include "order_settlement.h"

#include "bills/billcode.h"
#include "bills/billcolumns.h"
#include "bills/registries.h"
#include "books/payment.h"
#include "books/postingkind.h"
#include "charge_postings.h"
#include "core/database.h"
#include "core/fragments.h"

#include <QDateTime>

namespace xh::server::orderstages {

namespace {

// A column of a stage action's SET list; an id names a row of its table.
struct StageSetColumn {
    // The name must be in lower case, since typedSet lowers the request's name before comparing.
    TypedColumn column;
    // Needed for ValueKind::Id columns only. The lookup uses the column's own name as the key of
    // this table, so both must share that name.
    const char *table = nullptr;
    const char *caption = nullptr; // in the refusal of an id that names no row
};

// One checked column of the SET list; a null value writes NULL, which is how an id of 0 is stored.
struct StageAssignment {
    QString column;
    QVariant value;
};

// The SET list typed column by column: only the action's own columns, each once, each one
// literal of its kind (amounts by the books' rule, not negative); ids naming a row (0 stands
// for none).
QList<StageAssignment> typedSet(Database &db, const QString &what, const QList<StageSetColumn> &columns, const QString &set)
{
    QList<StageAssignment> out;
    for (const QString &item : splitList(set)) {
        // Only the first equals sign splits the item, so a text value may contain more of them.
        // Without one eq is -1, the whole item becomes the name, and the eq > 0 test below leaves
        // it unmatched.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString name = item.left(eq).trimmed().toLower();
        const StageSetColumn *c = nullptr;
        for (const StageSetColumn &candidate : columns)
            if (eq > 0 && candidate.column.name == name)
                c = &candidate;
        // The name goes into the SQL text of the lookup and the update, so nothing outside the
        // action's list may get past this point.
        if (!c)
            throw MethodError(400, QStringLiteral("%1不能写入列：%2").arg(what, eq > 0 ? name : item.trimmed()));
        for (const StageAssignment &a : out)
            if (a.column == name)
                throw MethodError(400, QStringLiteral("%1的列重复：%2").arg(what, name));
        QVariant v = typedLiteral(c->column, item.mid(eq + 1));
        // An id of 0 becomes NULL without a lookup; any other id must be found in its table, or
        // the whole action is refused.
        if (c->column.kind == ValueKind::Id && !v.isNull()) {
            if (v.toLongLong() == 0)
                v = QVariant();
            else if (db.scalar(QStringLiteral("select count(*) from %1 where %2=?1").arg(QLatin1String(c->table), name), {v}).toInt() == 0)
                throw MethodError(400, QStringLiteral("%1不存在，请重新选择！").arg(QString::fromUtf8(c->caption)));
        }
        out.append({name, v});
    }
    return out;
}

// Column names are joined into the statement and values are bound. Each parameter is numbered by
// the list's size after it is added, and the order's id comes last: two columns give "set
// ex_adr=?1,ex_rcver=?2 where serviceid=?3".
void updateOrder(BillContext &bc, const QList<StageAssignment> &set)
{
    // An empty SET list would make an invalid statement; a dispatch that changes only staff
    // arrives here with one.
    if (set.isEmpty())
        return;
    QStringList items;
    QVariantList params;
    for (const StageAssignment &a : set) {
        params << a.value;
        items << QStringLiteral("%1=?%2").arg(a.column).arg(params.size());
    }
    params << bc.billId;
    bc.db.exec(QStringLiteral("update ss_service set %1 where serviceid=?%2").arg(items.join(QLatin1Char(','))).arg(params.size()), params);
}

// One staff slot of the dispatch: the order's rows of the typeflag only, each naming a staff
// member, its typeflag the slot's whatever the row says.
DetailSlot staffSlot(int typeFlag)
{
    DetailSlot s{QStringLiteral("ss_staffdetail"), QStringLiteral("staffdetailid"), QStringLiteral("serviceid")};
    s.columns = {{QStringLiteral("typeflag"), ValueKind::Number},
                 {QStringLiteral("staffid"), ValueKind::Id},
                 {QStringLiteral("remark"), ValueKind::Text}};
    s.scope = [typeFlag](qint64) { return QStringLiteral("typeflag=%1").arg(typeFlag); };
    // Works on the row already stored: the slot's typeflag overwrites whatever the request gave,
    // then the join to aa_staff finds nothing for a null or unknown staffid and the save is
    // refused. The lambdas capture typeFlag by value because they outlive this call.
    s.stamp = [typeFlag](CallContext &, Database &db, qint64 rowId, qint64, bool) {
        db.exec(QStringLiteral("update ss_staffdetail set typeflag=?1 where staffdetailid=?2"), {typeFlag, rowId});
        if (db.scalar(QStringLiteral("select count(*) from ss_staffdetail d join aa_staff s on s.staffid=d.staffid where d.staffdetailid=?1"),
                      {rowId})
                .toInt()
            == 0)
            throw MethodError(400, typeFlag == 0 ? QStringLiteral("送货员不存在，请重新选择！") : QStringLiteral("安装员不存在，请重新选择！"));
    };
    return s;
}

// The receipt bills the settlement of the order made (收款单 of 应收款 naming the order).
QList<qint64> settlementReceipts(Database &db, qint64 serviceId)
{
    QList<qint64> ids;
    // These conditions mirror the literals settleOrder inserts for its receipt; changing one side
    // alone would leave receipts behind on a reversal.
    const DataSet ds = db.query(QStringLiteral("select chargeid from ac_charge where billtype=0 and chargetype=0 and referbilltype=2 "
                                               "and referbillid=?1 order by chargeid"),
                                {serviceId});
    for (const QVariantList &row : ds.rows)
        ids << row.value(0).toLongLong();
    return ids;
}

// The order's receivable at 结算收款: what the customer still owes of 实际金额 after 预收金额,
// dated with the settlement (its open item names the order).
const books::PostingKind &orderPosting()
{
    static const books::PostingKind kind = [] {
        books::PostingKind k{QStringLiteral("业务单"), QStringLiteral("ss_service"), QStringLiteral("serviceid"),
                             {QStringLiteral("customerid"), QStringLiteral("factamt"), QStringLiteral("payamt2")},
                             [](books::Posting &p, const books::PostedHeader &h) {
                                 // Computed from the stored columns, so factamt must be up to date
                                 // before the order is posted. A zero receivable makes no open
                                 // item at all.
                                 const Money receivable = h.money("factamt") - h.money("payamt2");
                                 if (!receivable.isZero())
                                     p.openItem({h.id("customerid"), int(books::Side::Receivable),
                                                 books::sourceOf(books::OpenItemSource::Order, books::Side::Receivable), 0, receivable, QString()});
                             }};
        // settleOrder fills an empty chargedate before it posts, so the posting finds a date here.
        k.dateColumn = QStringLiteral("chargedate");
        return k;
    }();
    return kind;
}

} // namespace

void saveDispatch(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    static const QList<StageSetColumn> columns = {
        {{QStringLiteral("ex_adr"), ValueKind::Text}},         {{QStringLiteral("ex_senddate"), ValueKind::Date}},
        {{QStringLiteral("ex_rcver"), ValueKind::Text}},       {{QStringLiteral("ex_info"), ValueKind::Text}},
        {{QStringLiteral("is_adr"), ValueKind::Text}},         {{QStringLiteral("is_installdate"), ValueKind::Date}},
    };
    const QString op = header.value(1).trimmed();
    const QString set = header.value(3).trimmed();
    // Operation "0" means the header is untouched and only staff rows change; a SET list sent with
    // it is refused rather than dropped.
    if (!(op == QLatin1String("2") || (op == QLatin1String("0") && set.isEmpty())))
        throw MethodError(400, QStringLiteral("不支持的表头操作：%1").arg(op));
    // Slots 0 (lines) and 1 (materials) are not the dispatch's.
    for (const QStringList *counts : {&changes.insertCounts, &changes.updateCounts, &changes.deleteCounts})
        for (int slot = 0; slot < counts->size(); ++slot)
            if ((slot < 2 || slot > 3) && counts->at(slot).trimmed().toInt() != 0)
                throw MethodError(400, QStringLiteral("送货安装派工只保存送货员和安装员！"));
    updateOrder(bc, typedSet(bc.db, QStringLiteral("送货安装派工"), columns, set));
    // Fills positions 0 and 1, because a slot's place in the list is its number: delivery staff
    // must be third (slot 2) and installers fourth (slot 3). The count check above has already
    // refused changes for the first two.
    const DetailSlot none{QStringLiteral("ss_staffdetail"), QStringLiteral("staffdetailid"), QStringLiteral("serviceid"), false, false};
    applyDetailChanges(bc.call, bc.db, {none, none, staffSlot(0), staffSlot(1)}, changes, bc.billId);
}

void settleOrder(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    static const QList<StageSetColumn> columns = {
        {{QStringLiteral("invoiceid"), ValueKind::Id}, "aa_invoice", "发票类别"},
        {{QStringLiteral("invoiceno"), ValueKind::Text}},
        {{QStringLiteral("chargetypeid"), ValueKind::Id}, "aa_chargetype", "结算方式"},
        {{QStringLiteral("chargedate"), ValueKind::Date}},
        {{QStringLiteral("otheramt"), ValueKind::NonNegative}},
        {{QStringLiteral("payamt"), ValueKind::NonNegative}},
        {{QStringLiteral("examt"), ValueKind::NonNegative}},
        {{QStringLiteral("discamt"), ValueKind::NonNegative}},
    };
    // Settlement always works on the header alone, so detail rows of any slot are refused together
    // with any operation but "2".
    if (header.value(1).trimmed() != QLatin1String("2") || !changes.empty())
        throw MethodError(400, QStringLiteral("结算收款只修改单据的结算内容！"));
    Database &db = bc.db;
    const qint64 id = bc.billId;
    // Written before the read below, so columns the request leaves out take part with their stored
    // values: an earlier payamt still counts if none is sent.
    updateOrder(bc, typedSet(db, QStringLiteral("结算收款"), columns, header.value(3)));
    // The values are picked by position further down, so a column added in the middle shifts all
    // later indexes. The date is the stored chargedate cut to its day, or today when there is
    // none.
    const DataSet ds = db.query(QStringLiteral("select totalamt, otheramt, examt, discamt, payamt2, payamt, customerid, chargetypeid, "
                                               "substr(coalesce(chargedate, ?2), 1, 10), departmentid, salesmanid, invoiceid, invoiceno "
                                               "from ss_service where serviceid=?1"),
                                {id, bc.call.now().toString(QStringLiteral("yyyy-MM-dd"))});
    const QVariantList o = ds.rows.value(0);
    const auto amount = [&o](int i, const char *column) { return books::storedMoney(o.value(i), QLatin1String(column)); };
    // 实际金额, exactly: the lines' total, the fees, less the discount.
    const Money fact = amount(0, "totalamt") + amount(1, "otheramt") + amount(2, "examt") - amount(3, "discamt");
    if (!fact.inRange())
        throw MethodError(400, QStringLiteral("实际金额超出范围（绝对值须小于%1）！").arg(Money::kBound));
    const QString date = o.value(8).toString();
    // Must come before the posting, which reads factamt and chargedate from the row. The coalesce
    // keeps a date already stored and fills only an empty one.
    db.exec(QStringLiteral("update ss_service set factamt=?2, chargedate=coalesce(chargedate, ?3) where serviceid=?1"), {id, fact.stored(), date});
    const Money receivable = fact - amount(4, "payamt2");
    const Money paid = amount(5, "payamt");
    if (receivable < Money())
        throw MethodError(400, QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"));
    // This also means a zero receivable allows only a zero payment, so the code below never looks
    // for an open item that was not made.
    if (paid > receivable)
        throw MethodError(400, QStringLiteral("现结金额不能大于应收余额，请重新填写现结金额！"));
    const qint64 customer = o.value(6).toLongLong();
    // The customer matters only when an open item will be posted to him; a null customerid reads
    // as 0 here.
    if (!receivable.isZero() && db.scalar(QStringLiteral("select count(*) from aa_company where companyid=?1"), {customer}).toInt() == 0)
        throw MethodError(400, QStringLiteral("客户不存在，请重新选择！"));
    // Shared by both postings and the receipt, so they carry the same operator and time.
    const books::Poster by = books::posterOf(bc);
    books::post(db, orderPosting(), id, by);
    // Nothing received now: the receivable stays open in full and no receipt is made.
    if (paid.isZero())
        return;

    // 本次现结: an audited receipt of the order that settles that much of its receivable, into
    // the account of the settlement method (books/payment.h refuses a method without one).
    const qint64 account = books::settlementAccount(db, o.value(7).toLongLong(), 0, paid);
    // The open item that the order's posting has just created; the receipt's line must name it to
    // settle it, so this cannot move above that posting.
    const qint64 item = db.scalar(QStringLiteral("select counteractid from ac_counteract where billtable='ss_service' and billid=?1"), {id})
                            .toLongLong();
    const QString code = takeBillCode(db, 11, QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), o.value(9).toLongLong());
    // Inserted already audited (billstate 1), with the operator as both writer and auditor through
    // ?4. The same sum fills aramt and factaramt through ?6, as the receipt has no discount of its
    // own.
    db.exec(QStringLiteral("insert into ac_charge (billcode, billtype, chargetype, billstate, billdate, empdate, opid, empid, companyid, "
                           "aramt, discamt, factaramt, chargetypeid, chargeaccountid, invoiceid, invoiceno, departmentid, salesmanid, "
                           "referbilltype, referbillid) values (?1, 0, 0, 1, ?2, ?3, ?4, ?4, ?5, ?6, 0, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 2, ?13)"),
            {code, date, by.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), by.operatorId, customer, paid.stored(), o.value(7), account,
             o.value(11), o.value(12), o.value(9), o.value(10), id});
    // Read at once, before the detail insert replaces the last id.
    const qint64 charge = db.lastInsertId();
    db.exec(QStringLiteral("insert into ac_chargedetail (chargeid, counteractid, amt) values (?1, ?2, ?3)"), {charge, item, paid.stored()});
    // Posted last, when the bill and the line naming the settled item are both stored.
    books::post(db, chargeBillPosting(), charge, by);
}

// Receipts go first because they settle the order's open item. The order's own columns, such as
// factamt, payamt and chargedate, keep their values, so a new settlement starts from them.
void reverseSettlement(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    for (const qint64 charge : settlementReceipts(bc.db, bc.billId)) {
        // The books are reversed while the bill and its line still exist; the rows are deleted
        // only afterwards.
        books::reverse(bc.db, chargeBillPosting(), charge);
        bc.db.exec(QStringLiteral("delete from ac_chargedetail where chargeid=?1"), {charge});
        bc.db.exec(QStringLiteral("delete from ac_charge where chargeid=?1"), {charge});
    }
    books::reverse(bc.db, orderPosting(), bc.billId);
}

} // namespace xh::server::orderstages
