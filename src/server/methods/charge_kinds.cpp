// Receipts and payments of the money windows (AA_EditBill module 3: kind 0 收款单, kind 1
// 付款单; header ac_charge, lines ac_chargedetail, each line the part of one open item the bill
// settles). The generic bill save writes header and lines under the typed columns given here;
// the hooks add:
//
// - afterSave, and afterAudit again before the posting (another bill may have settled the
//   items meanwhile): the bill's rules in the entry form's order and words (a partner that is
//   there, 应收/应付 above 0, a settlement account that is there, lines for 应收款/应付款 and none
//   for 预收款/预付款), then each line's open item (there, of the partner and the bill's side,
//   once, an amount of the item's sign within what is still open of it, the line named), the
//   lines summing to 应收/应付 exactly and 实收/实付 = 应收/应付 - 优惠 exactly.
// - the posting (charge_postings.h, the kind's posting slot: posted at audit, reversed exactly
//   at unaudit by the machinery): the items settled, the account moved, an advance's own open
//   item made; its reversal is refused while an advance's item is settled in part.
// - beforeExisting: a bill of the other kind is none of this kind's; a bill another bill made
//   (referbilltype not 0: the receipt of an order's 结算收款) is kept from every call here.
//
// Saved, nothing moves: a receipt changes no open item, no ar/ap and no account until it is
// audited (docs/BOOKS.md).
#include "charge_kinds.h"
#include "common/rightcodes.h"

#include "charge_postings.h"

#include "kind_checks.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

#include <QSet>
#include <QStringList>

namespace xh::server {

namespace {

using columns::col;

// What differs between a receipt (kind 0) and a payment (kind 1).
struct ChargeWords {
    QString bill;       // 收款单
    QString window;     // 收款开单: the place of its rights
    QString sort;       // 收款类型
    QString amount;     // 应收
    QString fact;       // 实收
    QString item;       // 应收款: the side of the items its lines settle
    QString advance;    // 预收款
    QString money;      // 收款
    const char *amountColumn;
    const char *factColumn;
};

const ChargeWords &wordsOf(int kind)
{
    static const ChargeWords receipt{QStringLiteral("收款单"), QStringLiteral("收款开单"), QStringLiteral("收款类型"), QStringLiteral("应收"),
                                     QStringLiteral("实收"),   QStringLiteral("应收款"),   QStringLiteral("预收款"),   QStringLiteral("收款"),
                                     "aramt",                  "factaramt"};
    static const ChargeWords payment{QStringLiteral("付款单"), QStringLiteral("付款开单"), QStringLiteral("付款类型"), QStringLiteral("应付"),
                                     QStringLiteral("实付"),   QStringLiteral("应付款"),   QStringLiteral("预付款"),   QStringLiteral("付款"),
                                     "apamt",                  "factapamt"};
    return kind == 0 ? receipt : payment;
}

// The lines' rules, in one read of the lines with their items: gives the sum of the amounts.
Money checkChargeLines(Database &db, qint64 id, int kind, qint64 company)
{
    const ChargeWords &w = wordsOf(kind);
    const KeptStatement st = db.kept(QStringLiteral(
        "select d.counteractid as asked, x.counteractid as item, x.companyid, x.billtype, x.billcode, x.totalamt, x.referamt, d.amt "
        "from ac_chargedetail d left join ac_counteract x on x.counteractid = d.counteractid "
        "where d.chargeid = ?1 order by d.chargedetailid"));
    st->bind(1, id);
    Money sum;
    int n = 0;
    QSet<qint64> items;
    while (st->step())
        sum += checkSettlingLine(books::PostedHeader(*st), QStringLiteral("明细第%1行").arg(++n), w.item, company, kind, items);
    if (n == 0)
        throw ruleRefusal(QStringLiteral("明细不能为空，请新增！"));
    return sum;
}

// The bill's rules as it stands (every save, and the audit again).
void checkChargeBill(Database &db, qint64 id, int kind)
{
    const ChargeWords &w = wordsOf(kind);
    const books::PostedHeader h = books::readBillHeader(
        db,
        QStringLiteral("select a.billtype, a.chargetype, a.companyid, c.companyid as company, a.aramt, a.discamt, a.factaramt, a.apamt, "
                       "a.factapamt, a.chargeaccountid, k.chargeaccountid as account "
                       "from ac_charge a left join aa_company c on c.companyid = a.companyid "
                       "left join aa_chargeaccount k on k.chargeaccountid = a.chargeaccountid where a.chargeid=?1"),
        id, w.bill);
    requireBillType(h, {kind});
    const qint64 chargeType = h.id("chargetype");
    const bool advance = chargeType == 2 * kind + 1;
    if (chargeType != 2 * kind && !advance)
        throw ruleRefusal(QStringLiteral("%1不正确，请重新选择！").arg(w.sort));
    requireReference(h, "companyid", "company", QStringLiteral("往来单位"), QStringLiteral("往来单位"));
    const Money amount = h.money(w.amountColumn);
    const Money discount = h.money("discamt");
    const Money fact = h.money(w.factColumn);
    if (amount <= Money())
        throw ruleRefusal(QStringLiteral("%1金额不能小于等于零！").arg(w.amount));
    requireReference(h, "chargeaccountid", "account", QStringLiteral("结算账户"), QStringLiteral("结算账户"));
    if (advance) {
        if (!db.scalar(QStringLiteral("select 1 from ac_chargedetail where chargeid=?1 limit 1"), {id}).isNull())
            throw ruleRefusal(QStringLiteral("%1不能新增明细！").arg(w.advance));
    } else if (checkChargeLines(db, id, kind, h.id("companyid")) != amount) {
        throw ruleRefusal(QStringLiteral("%1金额与单据明细不符，请修改单据明细中的本次结算！").arg(w.money));
    }
    if (discount < Money())
        throw ruleRefusal(QStringLiteral("优惠金额不能小于零！"));
    if (discount > amount)
        throw ruleRefusal(QStringLiteral("优惠金额不能大于%1金额！").arg(w.amount));
    if (fact != amount - discount)
        throw ruleRefusal(QStringLiteral("%1金额(%2)必须等于%3金额减去优惠金额(%4)！")
                              .arg(w.fact, fact.toString(), w.amount, (amount - discount).toString()));
    // The other kind's amounts stay 0: a receipt has no 应付/实付, a payment no 应收/实收.
    const ChargeWords &other = wordsOf(1 - kind);
    if (!h.money(other.amountColumn).isZero() || !h.money(other.factColumn).isZero())
        throw ruleRefusal(QStringLiteral("%1不能填写%2金额和%3金额！").arg(w.bill, other.amount, other.fact));
}

// A bill of the other kind is none of this one's; one another bill made stays as it was made.
void requireOwnBill(BillContext &bc, int kind)
{
    const ChargeWords &w = wordsOf(kind);
    const books::PostedHeader h =
        books::readBillHeader(bc.db, QStringLiteral("select billtype, referbilltype from ac_charge where chargeid=?1"), bc.billId, w.bill);
    if (h.id("billtype") != kind)
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(w.bill));
    if (h.id("referbilltype") != 0)
        throw ruleRefusal(QStringLiteral("该%1由业务单的结算收款生成，不能在此修改、审核、反审核或删除；请在业务单中返回结算！").arg(w.bill));
}

BillKind chargeKind(int kind)
{
    using K = ValueKind;
    DetailSlot lines{QStringLiteral("ac_chargedetail"), QStringLiteral("chargedetailid"), QStringLiteral("chargeid")};
    lines.columns = {col("counteractid", K::Id), col("amt", K::Number), col("remark", K::Text)};
    BillKind b = moneyBillKind(wordsOf(kind).bill, QStringLiteral("ac_charge"), QStringLiteral("chargeid"), {lines}, kind == 0 ? 11 : 12, 5,
                               [kind](Database &db, qint64 id) { checkChargeBill(db, id, kind); });
    b.headerColumns = {col("billtype", K::Id, true), col("chargetype", K::Id),    col("billdate", K::Date),     col("aramt", K::Number),
                       col("discamt", K::Number),    col("factaramt", K::Number), col("apamt", K::Number),      col("factapamt", K::Number),
                       col("opid", K::Id, true),     col("companyid", K::Id),     col("chargetypeid", K::Id),   col("chargeaccountid", K::Id),
                       col("invoiceid", K::Id),      col("invoiceno", K::Text),   col("docno", K::Text),        col("chargeitemid", K::Id),
                       col("departmentid", K::Id),   col("salesmanid", K::Id),    col("remark", K::Text)};
    b.beforeExisting = [kind](BillContext &bc) { requireOwnBill(bc, kind); };
    b.departmentOfWriter = true;
    b.posting = books::postingOf(chargeBillPosting());
    return b;
}

// 收款开单 and 付款开单 send the new bill and its 审核; their editor, opened by 收付款查询, sends
// changes (修改 of the bill's window) and 审核; the query's list actions are its own, one right
// for receipts and payments alike.
void addChargeRights(RightsTable &table)
{
    const QString edit = QStringLiteral("AA_EditBill");
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    constexpr rights::Function query = rights::function("收付款查询");
    for (const int kind : {0, 1}) {
        const rights::Function entry = kind == 0 ? rights::function("收款开单") : rights::function("付款开单");
        table.add(edit, 3, kind, billaction::Add, rightRule({entry}, "新增"));
        table.add(edit, 3, kind, billaction::Modify, rightRule({entry, query}, "修改"));
        table.add(edit, 3, kind, billaction::Audit, rightRule({entry, query}, "审核"));
        table.add(edit, 3, kind, billaction::ListAudit, rightRule({query}, "审核"));
        table.add(noPass, 3, kind, 0, rightRule({query}, "反审核"));
        table.add(noPass, 3, kind, 1, rightRule({query}, "删除"));
        // 打印 after a save (the entry form's 打印单据) or of 收付款查询.
        table.addPrint(3, kind, rightRule({query, entry}, "打印"));
    }
}

} // namespace

Money checkSettlingLine(const books::PostedHeader &l, const QString &line, const QString &itemWord, qint64 company, qint64 side,
                        QSet<qint64> &items)
{
    const QString code = l.value("billcode").toString();
    if (l.isNull("item"))
        throw ruleRefusal(QStringLiteral("%1的未结%2不存在或已被删除（ID：%3）！").arg(line, itemWord).arg(l.id("asked")));
    if (l.id("companyid") != company)
        throw ruleRefusal(QStringLiteral("%1的单据%2不是该往来单位的%3，请重新选择！").arg(line, code, itemWord));
    if (l.id("billtype") != side)
        throw ruleRefusal(QStringLiteral("%1的单据%2不是%3，请重新选择！").arg(line, code, itemWord));
    const qint64 item = l.id("item");
    if (items.contains(item))
        throw ruleRefusal(QStringLiteral("%1的单据%2与前面的明细重复，请删除重复的明细！").arg(line, code));
    items.insert(item);
    const Money open = l.money("totalamt", QStringLiteral("单据%1的金额").arg(code))
                       - l.money("referamt", QStringLiteral("单据%1的已结金额").arg(code));
    const Money amt = l.money("amt", QStringLiteral("%1的本次结算").arg(line));
    if (open >= Money() && amt < Money())
        throw ruleRefusal(QStringLiteral("%1的本次结算不能小于0！").arg(line));
    if (open < Money() && amt > Money())
        throw ruleRefusal(QStringLiteral("%1的本次结算不能大于0（单据%2的未结算金额为%3）！").arg(line, code, open.toString()));
    if (open >= Money() ? amt > open : amt < open)
        throw ruleRefusal(QStringLiteral("%1的本次结算(%2)超出单据%3的未结算金额(%4)！").arg(line, amt.toString(), code, open.toString()));
    return amt;
}

QString SettledBeforeBillColumns(const QString &ownColumns, const QString &billTable, const QString &billKey)
{
    // What the books settled of the item by this bill and after it: from the first settlement
    // this bill posted on it on (none while it is not audited).
    const QString since = QStringLiteral(
                              "coalesce((select sum(s.amt) from ac_settle s where s.counteractid = d.counteractid and s.settleid >= "
                              "(select min(t.settleid) from ac_settle t where t.billtable = '%1' and t.billid = d.%2 "
                              "and t.counteractid = d.counteractid)), 0)")
                              .arg(billTable, billKey);
    QStringList columns;
    for (const QString &c : ownColumns.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns << QStringLiteral("d.") + c.trimmed();
    columns << QStringLiteral("d.by_billtype, d.by_referbilltype, d.by_referchargetype, d.by_referbillid, d.by_billcode, d.by_billdate, "
                              "d.by_totalamt, d.by_op")
            << QStringLiteral("round(d.by_referamt - %1, 4) as by_referamt").arg(since)
            << QStringLiteral("round(d.by_shouldamt + %1, 4) as by_shouldamt").arg(since);
    return columns.join(QStringLiteral(", "));
}

namespace {

// Print data sets of PR_Print 3/0 (收款单) and 3/1 (付款单): 0 the header (asked for first by a
// print job: it counts the print in printqty), 1 the lines. Either style prints a receipt or a
// payment alike (收付款查询 prints every ticked bill with the style chosen); the row names its
// own kind.
void addChargePrints(DatasetRegistry &datasets)
{
    for (const int kind : {0, 1}) {
        datasets.addPrintedBill(3, kind, QStringLiteral("ac_charge"), QStringLiteral("chargeid"));
        datasets.addPrint(3, kind, 0, [](DatasetRequest &req) {
            const qint64 id = req.args.value(3).trimmed().toLongLong();
            req.db.exec(QStringLiteral("update ac_charge set printqty = printqty + 1 where chargeid=?1"), {id});
            return req.db.query(QStringLiteral("select * from v_ac_charge where chargeid=?1"), {id});
        });
        datasets.addPrint(3, kind, 1, [](DatasetRequest &req) {
            return req.db.query(QStringLiteral("select ") + SettledBeforeBillColumns(QStringLiteral("chargedetailid, chargeid, counteractid, amt, remark"),
                                                                                     QStringLiteral("ac_charge"), QStringLiteral("chargeid")) +
                                    QStringLiteral(" from v_ac_chargedetail d where d.chargeid=?1 order by d.chargedetailid"),
                                {req.args.value(3).trimmed().toLongLong()});
        });
    }
}

} // namespace

void registerChargeKinds(Registries &r)
{
    for (const int kind : {0, 1})
        r.bills.addEditBill(3, kind, chargeKind(kind));
    addChargeRights(r.rights);
    addChargePrints(r.datasets);
}

} // namespace xh::server
