#include "order_settlement.h"

#include "bills/billcode.h"
#include "bills/billcolumns.h"
#include "bills/registries.h"
#include "books/books.h"
#include "core/database.h"
#include "core/fragments.h"

#include <QDateTime>
#include <cmath>

namespace xh::server::orderstages {

namespace {

// Beyond this no fee, discount or payment of a shop's order is real.
constexpr double stageMaxAmount = 1e12;

// A column of a stage action's SET list; an id names a row of its table.
struct StageSetColumn {
    TypedColumn column;
    const char *table = nullptr;
    const char *caption = nullptr; // in the refusal of an id that names no row
};

struct StageAssignment {
    QString column;
    QVariant value;
};

// The SET list typed column by column: only the action's own columns, each once, each one
// literal of its kind; amounts from 0 to stageMaxAmount; ids naming a row (0 stands for none).
QList<StageAssignment> typedSet(Database &db, const QString &what, const QList<StageSetColumn> &columns, const QString &set)
{
    QList<StageAssignment> out;
    for (const QString &item : splitList(set)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString name = item.left(eq).trimmed().toLower();
        const StageSetColumn *c = nullptr;
        for (const StageSetColumn &candidate : columns)
            if (eq > 0 && candidate.column.name == name)
                c = &candidate;
        if (!c)
            throw MethodError(400, QStringLiteral("%1不能写入列：%2").arg(what, eq > 0 ? name : item.trimmed()));
        for (const StageAssignment &a : out)
            if (a.column == name)
                throw MethodError(400, QStringLiteral("%1的列重复：%2").arg(what, name));
        QVariant v = typedLiteral(c->column, item.mid(eq + 1));
        if (c->column.kind == ValueKind::Number && !(v.toDouble() >= 0 && v.toDouble() <= stageMaxAmount))
            throw MethodError(400, QStringLiteral("%1的值不正确：%2").arg(name, item.mid(eq + 1).trimmed()));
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

void updateOrder(BillContext &bc, const QList<StageAssignment> &set)
{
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

double roundedAmount(double v)
{
    return std::round(v * 1e6) / 1e6;
}

// The receipt bills the settlement of the order made (收款单 of 应收款 naming the order).
QList<qint64> settlementReceipts(Database &db, qint64 serviceId)
{
    QList<qint64> ids;
    const DataSet ds = db.query(QStringLiteral("select chargeid from ac_charge where billtype=0 and chargetype=0 and referbilltype=2 "
                                               "and referbillid=?1 order by chargeid"),
                                {serviceId});
    for (const QVariantList &row : ds.rows)
        ids << row.value(0).toLongLong();
    return ids;
}

const QString orderPosting = QStringLiteral("ss_service");
const QString receiptPosting = QStringLiteral("ac_charge");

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
    if (!(op == QLatin1String("2") || (op == QLatin1String("0") && set.isEmpty())))
        throw MethodError(400, QStringLiteral("不支持的表头操作：%1").arg(op));
    // Slots 0 (lines) and 1 (materials) are not the dispatch's.
    for (const QStringList *counts : {&changes.insertCounts, &changes.updateCounts, &changes.deleteCounts})
        for (int slot = 0; slot < counts->size(); ++slot)
            if ((slot < 2 || slot > 3) && counts->at(slot).trimmed().toInt() != 0)
                throw MethodError(400, QStringLiteral("送货安装派工只保存送货员和安装员！"));
    updateOrder(bc, typedSet(bc.db, QStringLiteral("送货安装派工"), columns, set));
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
        {{QStringLiteral("otheramt"), ValueKind::Number}},
        {{QStringLiteral("payamt"), ValueKind::Number}},
        {{QStringLiteral("examt"), ValueKind::Number}},
        {{QStringLiteral("discamt"), ValueKind::Number}},
    };
    if (header.value(1).trimmed() != QLatin1String("2") || !changes.empty())
        throw MethodError(400, QStringLiteral("结算收款只修改单据的结算内容！"));
    Database &db = bc.db;
    const qint64 id = bc.billId;
    updateOrder(bc, typedSet(db, QStringLiteral("结算收款"), columns, header.value(3)));
    const QString today = bc.call.now().toString(QStringLiteral("yyyy-MM-dd"));
    db.exec(QStringLiteral("update ss_service set factamt=round(totalamt + otheramt + examt - discamt, 6), "
                           "chargedate=coalesce(chargedate, ?2) where serviceid=?1"),
            {id, today});

    const DataSet ds = db.query(QStringLiteral("select s.factamt, s.payamt2, s.payamt, s.customerid, s.billcode, substr(s.chargedate, 1, 10), "
                                               "s.departmentid, s.salesmanid, s.opid, s.chargetypeid, t.chargeaccountid, s.invoiceid, s.invoiceno "
                                               "from ss_service s left join aa_chargetype t on t.chargetypeid = s.chargetypeid where s.serviceid=?1"),
                                {id});
    const QVariantList o = ds.rows.value(0);
    const double fact = o.value(0).toDouble();
    const double prepaid = o.value(1).toDouble();
    const double paid = o.value(2).toDouble();
    const double receivable = roundedAmount(fact - prepaid);
    if (receivable < 0)
        throw MethodError(400, QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"));
    if (roundedAmount(paid) > receivable)
        throw MethodError(400, QStringLiteral("现结金额不能大于应收余额，请重新填写现结金额！"));
    const qint64 customer = o.value(3).toLongLong();
    if (receivable != 0 && db.scalar(QStringLiteral("select count(*) from aa_company where companyid=?1"), {customer}).toInt() == 0)
        throw MethodError(400, QStringLiteral("客户不存在，请重新选择！"));
    const QString date = o.value(5).toString();
    const books::Poster by{bc.call.session.operatorId, bc.call.now()};

    books::PostedBill order;
    order.table = orderPosting;
    order.id = id;
    order.code = o.value(4).toString();
    order.date = date;
    order.departmentId = o.value(6).toLongLong();
    order.salesmanId = o.value(7).toLongLong();
    order.opId = o.value(8).toLongLong();
    qint64 item = 0;
    books::post(db, order, by, [&](books::Posting &p) {
        if (receivable != 0)
            item = p.openItem({customer, 0, 2, id, receivable, QString(), QString()});
    });
    if (paid <= 0)
        return;

    // 本次现结: an audited receipt of the order, into the account of the settlement method.
    if (o.value(9).isNull())
        throw MethodError(400, QStringLiteral("结算方式不能为空，请重新选择！"));
    if (o.value(10).isNull() || o.value(10).toLongLong() == 0)
        throw MethodError(400, QStringLiteral("结算账户不能为空，请先为结算方式设置结算账户！"));
    const qint64 account = o.value(10).toLongLong();
    const QString code = nextBillCode(db, 11, QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), int(order.departmentId));
    db.exec(QStringLiteral("insert into ac_charge (billcode, billtype, chargetype, billstate, billdate, empdate, opid, empid, companyid, "
                           "aramt, discamt, factaramt, chargetypeid, chargeaccountid, invoiceid, invoiceno, departmentid, salesmanid, "
                           "referbilltype, referbillid) values (?1, 0, 0, 1, ?2, ?3, ?4, ?4, ?5, ?6, 0, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 2, ?13)"),
            {code, date, by.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), by.operatorId, customer, paid, o.value(9), account,
             o.value(11), o.value(12), o.value(6), o.value(7), id});
    const qint64 charge = db.lastInsertId();
    db.exec(QStringLiteral("insert into ac_chargedetail (chargeid, counteractid, amt) values (?1, ?2, ?3)"), {charge, item, paid});
    const qint64 line = db.lastInsertId();

    books::PostedBill receipt = order;
    receipt.table = receiptPosting;
    receipt.id = charge;
    receipt.code = code;
    receipt.opId = by.operatorId;
    books::post(db, receipt, by, [&](books::Posting &p) {
        p.settle(item, paid, line);
        p.account(account, paid, line);
    });
}

void reverseSettlement(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    for (const qint64 charge : settlementReceipts(bc.db, bc.billId)) {
        books::reverse(bc.db, receiptPosting, charge);
        bc.db.exec(QStringLiteral("delete from ac_chargedetail where chargeid=?1"), {charge});
        bc.db.exec(QStringLiteral("delete from ac_charge where chargeid=?1"), {charge});
    }
    books::reverse(bc.db, orderPosting, bc.billId);
}

} // namespace xh::server::orderstages
