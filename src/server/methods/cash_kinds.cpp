// Money that moves without a trading partner's open items (AA_EditBill module 3):
//
// - kind 2 其它收入单 and kind 3 费用开支单: header ac_cash (billtype 0 income, 1 expense), lines
//   ac_cashdetail, each a settlement item (aa_chargeitem of the bill's type) and its amount. The
//   header's amt is the sum of its lines, exactly: a header that says otherwise is refused, never
//   stored as sent. Audited, amt enters (income) or leaves (expense) the bill's account.
// - kind 4 账户转账单: header ac_bankmove, no lines. Audited, amt leaves outchargeaccountid and
//   enters inchargeaccountid; the two are different accounts that are there, amt above 0.
//
// The rules run at every save (afterSave) and again at the audit, before the posting (an
// account or item deleted meanwhile). Saved, nothing moves; unaudit reverses the posting
// exactly (books::reverse, docs/BOOKS.md).
#include "cash_kinds.h"
#include "kind_checks.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

namespace xh::server {

namespace {

using columns::col;

// What differs between an income bill (kind 2) and an expense bill (kind 3).
struct CashWords {
    QString bill; // 其它收入单
    QString item; // 收入: the settlement items its lines take
};

const CashWords &cashWordsOf(int kind)
{
    static const CashWords income{QStringLiteral("其它收入单"), QStringLiteral("收入")};
    static const CashWords expense{QStringLiteral("费用开支单"), QStringLiteral("支出")};
    return kind == 2 ? income : expense;
}

// ---- 其它收入单 / 费用开支单 ----

// The lines' rules, in one read of the lines with their items: gives the sum of the amounts.
Money checkCashLines(Database &db, qint64 id, int billType)
{
    const KeptStatement st = db.kept(QStringLiteral(
        "select d.chargeitemid, i.chargeitemid as item, i.typeflag, i.name, d.amt "
        "from ac_cashdetail d left join aa_chargeitem i on i.chargeitemid = d.chargeitemid "
        "where d.cashid = ?1 order by d.cashdetailid"));
    st->bind(1, id);
    Money sum;
    int n = 0;
    while (st->step()) {
        const books::PostedHeader l(*st);
        ++n;
        if (l.id("chargeitemid") == 0)
            throw ruleRefusal(QStringLiteral("明细第%1行的结算项目不能为空，请重新选择！").arg(n));
        if (l.isNull("item"))
            throw ruleRefusal(QStringLiteral("明细第%1行的结算项目不存在或已被删除（ID：%2）！").arg(n).arg(l.id("chargeitemid")));
        if (l.id("typeflag") != billType)
            throw ruleRefusal(QStringLiteral("明细第%1行的结算项目【%2】不是%3项目，请重新选择！")
                                  .arg(n)
                                  .arg(l.value("name").toString(), cashWordsOf(billType + 2).item));
        const Money amt = l.money("amt", QStringLiteral("明细第%1行的结算金额").arg(n));
        if (amt < Money())
            throw ruleRefusal(QStringLiteral("明细第%1行的结算金额不能小于0！").arg(n));
        sum += amt;
    }
    if (n == 0)
        throw ruleRefusal(QStringLiteral("明细不能为空，请新增！"));
    return sum;
}

// The bill's rules as it stands (every save, and the audit again), in the entry form's order.
void checkCashBill(Database &db, qint64 id, int kind)
{
    const books::PostedHeader h = books::readBillHeader(
        db,
        QStringLiteral("select a.billtype, a.chargeaccountid, k.chargeaccountid as account, a.companyid, c.companyid as company, "
                       "a.chargetypeid, t.chargetypeid as chargetype, a.amt "
                       "from ac_cash a left join aa_chargeaccount k on k.chargeaccountid = a.chargeaccountid "
                       "left join aa_company c on c.companyid = a.companyid "
                       "left join aa_chargetype t on t.chargetypeid = a.chargetypeid where a.cashid=?1"),
        id, cashWordsOf(kind).bill);
    requireBillType(h, {kind - 2});
    requireReference(h, "chargeaccountid", "account", QStringLiteral("结算账户"), QStringLiteral("结算账户"));
    requireReference(h, "companyid", "company", QString(), QStringLiteral("往来单位"));
    requireReference(h, "chargetypeid", "chargetype", QString(), QStringLiteral("结算方式"));
    const Money lines = checkCashLines(db, id, kind - 2);
    const Money amount = h.money("amt", QStringLiteral("总金额"));
    if (lines != amount)
        throw ruleRefusal(QStringLiteral("总金额(%1)与明细的结算金额合计(%2)不符，请重新保存！").arg(amount.toString(), lines.toString()));
}

// A bill of the other kind is none of this kind's.
void requireOwnCash(BillContext &bc, int kind)
{
    const QVariant type = bc.db.scalar(QStringLiteral("select billtype from ac_cash where cashid=?1"), {bc.billId});
    if (type.isNull() || type.toLongLong() != kind - 2)
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(cashWordsOf(kind).bill));
}

const books::PostingKind &cashPosting()
{
    static const books::PostingKind k{QStringLiteral("收入费用单"), QStringLiteral("ac_cash"), QStringLiteral("cashid"),
                                      {QStringLiteral("billtype"), QStringLiteral("chargeaccountid"), QStringLiteral("amt")},
                                      [](books::Posting &p, const books::PostedHeader &h) {
                                          const Money amt = h.money("amt");
                                          if (!amt.isZero())
                                              p.account(h.id("chargeaccountid"), h.id("billtype") == 0 ? amt : -amt);
                                      }};
    return k;
}

BillKind cashKind(int kind)
{
    using K = ValueKind;
    DetailSlot lines{QStringLiteral("ac_cashdetail"), QStringLiteral("cashdetailid"), QStringLiteral("cashid")};
    lines.columns = {col("chargeitemid", K::Id), col("amt", K::Number), col("remark", K::Text)};
    BillKind b = moneyBillKind(cashWordsOf(kind).bill, QStringLiteral("ac_cash"), QStringLiteral("cashid"), {lines}, kind == 2 ? 34 : 35, 28,
                               [kind](Database &db, qint64 id) { checkCashBill(db, id, kind); });
    b.headerColumns = {col("billtype", K::Id, true), col("billdate", K::Date),      col("amt", K::Number),        col("opid", K::Id, true),
                       col("companyid", K::Id),      col("chargetypeid", K::Id),    col("chargeaccountid", K::Id), col("departmentid", K::Id),
                       col("salesmanid", K::Id),     col("docno", K::Text),         col("remark", K::Text)};
    b.beforeExisting = [kind](BillContext &bc) { requireOwnCash(bc, kind); };
    b.posting = books::postingOf(cashPosting());
    return b;
}

// ---- 账户转账单 ----

void checkTransfer(Database &db, qint64 id)
{
    const books::PostedHeader h = books::readBillHeader(
        db,
        QStringLiteral("select a.outchargeaccountid, o.chargeaccountid as outaccount, a.inchargeaccountid, i.chargeaccountid as inaccount, "
                       "a.amt from ac_bankmove a left join aa_chargeaccount o on o.chargeaccountid = a.outchargeaccountid "
                       "left join aa_chargeaccount i on i.chargeaccountid = a.inchargeaccountid where a.bankmoveid=?1"),
        id, QStringLiteral("账户转账单"));
    requireReference(h, "outchargeaccountid", "outaccount", QStringLiteral("付款账户"), QStringLiteral("付款账户"));
    requireReference(h, "inchargeaccountid", "inaccount", QStringLiteral("收款账户"), QStringLiteral("收款账户"));
    if (h.id("outchargeaccountid") == h.id("inchargeaccountid"))
        throw ruleRefusal(QStringLiteral("付款账户与收款账户不能相同，请重新选择！"));
    if (h.money("amt", QStringLiteral("转账金额")) <= Money())
        throw ruleRefusal(QStringLiteral("转账金额必须大于0！"));
}

const books::PostingKind &transferPosting()
{
    static const books::PostingKind k{QStringLiteral("账户转账单"), QStringLiteral("ac_bankmove"), QStringLiteral("bankmoveid"),
                                      {QStringLiteral("outchargeaccountid"), QStringLiteral("inchargeaccountid"), QStringLiteral("amt")},
                                      [](books::Posting &p, const books::PostedHeader &h) {
                                          p.account(h.id("outchargeaccountid"), -h.money("amt"));
                                          p.account(h.id("inchargeaccountid"), h.money("amt"));
                                      }};
    return k;
}

BillKind transferKind()
{
    using K = ValueKind;
    BillKind b = moneyBillKind(QStringLiteral("账户转账单"), QStringLiteral("ac_bankmove"), QStringLiteral("bankmoveid"), {}, 32, 29, checkTransfer);
    b.headerColumns = {col("billdate", K::Date),          col("opid", K::Id, true), col("outchargeaccountid", K::Id),
                       col("inchargeaccountid", K::Id),   col("amt", K::Number),    col("docno", K::Text),
                       col("departmentid", K::Id),        col("salesmanid", K::Id), col("remark", K::Text)};
    b.posting = books::postingOf(transferPosting());
    return b;
}

// ---- rights and prints ----

// Print data sets: 0 the header (asked for first by a print job: it counts the print in
// printqty), 1 the lines of an income or expense bill. Either style prints an income or an
// expense alike (收入费用查询 prints every ticked bill with the style chosen); the row names
// its own kind.
void addCashPrints(DatasetRegistry &datasets)
{
    for (const int kind : {2, 3}) {
        datasets.addPrint(3, kind, 0, [](DatasetRequest &req) {
            const qint64 id = req.args.value(3).trimmed().toLongLong();
            req.db.exec(QStringLiteral("update ac_cash set printqty = printqty + 1 where cashid=?1"), {id});
            return req.db.query(QStringLiteral("select * from v_ac_cash where cashid=?1"), {id});
        });
        datasets.addPrint(3, kind, 1, [](DatasetRequest &req) {
            return req.db.query(QStringLiteral("select d.* from v_ac_cashdetail d where d.cashid=?1 order by d.cashdetailid"),
                                {req.args.value(3).trimmed().toLongLong()});
        });
    }
    datasets.addPrint(3, 4, 0, [](DatasetRequest &req) {
        const qint64 id = req.args.value(3).trimmed().toLongLong();
        req.db.exec(QStringLiteral("update ac_bankmove set printqty = printqty + 1 where bankmoveid=?1"), {id});
        return req.db.query(QStringLiteral("select * from v_ac_bankmove where bankmoveid=?1"), {id});
    });
}

} // namespace

void registerCashKinds(Registries &r)
{
    for (const int kind : {2, 3})
        r.bills.addEditBill(3, kind, cashKind(kind));
    r.bills.addEditBill(3, 4, transferKind());
    addMoneyWindowRights(r.rights, 2, rights::function("其它收入"), rights::function("收入费用查询"), {2});
    addMoneyWindowRights(r.rights, 3, rights::function("费用开支"), rights::function("收入费用查询"), {3});
    addMoneyWindowRights(r.rights, 4, rights::function("账户转账开单"), rights::function("账户转账查询"), {4});
    addCashPrints(r.datasets);
}

void addMoneyWindowRights(RightsTable &table, int kind, rights::Function entry, rights::Function query, const QList<int> &printKinds)
{
    const QString edit = QStringLiteral("AA_EditBill");
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    table.add(edit, 3, kind, billaction::Add, rightRule({entry}, "新增"));
    table.add(edit, 3, kind, billaction::Modify, rightRule({entry}, "修改"));
    table.add(edit, 3, kind, billaction::Audit, rightRule({entry, query}, "审核"));
    // An unchanged bill of a header only audited in its editor reads as a list's audit (nothing
    // changed, no line set): the editor's 审核 passes as it does for a changed one.
    table.add(edit, 3, kind, billaction::ListAudit, rightRule({query, entry}, "审核"));
    table.add(noPass, 3, kind, 0, rightRule({query}, "反审核"));
    table.add(noPass, 3, kind, 1, rightRule({query}, "删除"));
    for (const int printKind : printKinds)
        table.addPrint(3, printKind, rightRule({query, entry}, "打印"));
}

} // namespace xh::server
