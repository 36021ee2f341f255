// Staff loans and supplementary receivables/payables of the money windows (AA_EditBill module 3):
//
// - kind 8 员工借款 (ac_loan): 借款 (billtype 1) takes lamt out of the bill's settlement account,
//   还款 (billtype 0) puts ramt into it. The employee (salesmanid) and the account are required;
//   a bill holds the amount of its own kind only, never below 0 (0 is a bill of nothing). A
//   repayment pays a loan back: at its audit it is no more than what the employee still owes
//   (his audited loans less his audited repayments), and a loan's unaudit is refused while his
//   repayments would then be more than his loans.
// - kind 5 补充应收应付 (ac_rebate): an opening or other receivable (billtype 0: chargetype 19,
//   20) or payable (billtype 1: 119, 120) of one partner, of an amount above 0. Audited, it is an
//   open item of the partner of that amount, its chargetype the item's source and the bill its
//   document, so a receipt or payment settles it like any other; ar/ap follow (the books).
//
// Both are saved without moving anything; the posting runs at audit and books::reverse() takes
// exactly it back at unaudit, refused while a later bill has settled any part of the item. The
// columns a save may write are typed (billcolumns.h): an amount is one number literal, and a SET
// list naming any other column (billstate, empid, billtype of a stored bill) is refused before
// anything is written. 审核 from an editor that also changes the bill needs its 修改 right.
#include "loan_kinds.h"
#include "kind_checks.h"
#include "cash_kinds.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

#include <optional>

namespace xh::server {

namespace {

using columns::col;

// ---- 员工借款 -------------------------------------------------------------------------

void checkLoan(Database &db, qint64 id)
{
    const books::PostedHeader h = books::readBillHeader(
        db,
        QStringLiteral("select a.billtype, a.salesmanid, s.staffid as staff, a.chargeaccountid, k.chargeaccountid as account, a.lamt, a.ramt "
                       "from ac_loan a left join aa_staff s on s.staffid = a.salesmanid "
                       "left join aa_chargeaccount k on k.chargeaccountid = a.chargeaccountid where a.loanid=?1"),
        id, QStringLiteral("员工借款单"));
    requireBillType(h, {0, 1});
    requireReference(h, "salesmanid", "staff", QStringLiteral("员工姓名"), QStringLiteral("员工"));
    requireReference(h, "chargeaccountid", "account", QStringLiteral("结算账户"), QStringLiteral("结算账户"));
    // The other kind's amount stays 0: a loan repays nothing, a repayment lends nothing.
    const bool loan = h.id("billtype") == 1;
    if (!h.money(loan ? "ramt" : "lamt").isZero())
        throw ruleRefusal(loan ? QStringLiteral("借款单不能填写还款金额！") : QStringLiteral("还款单不能填写借款金额！"));
}

// What the employee still owes of his audited loans (lamt of billtype 1) less his audited
// repayments (ramt of billtype 0), exactly, leaving one bill aside; and his name.
struct Owed {
    Money owed;
    Money repaid;
    QString name;
};
Owed owedBy(Database &db, qint64 staffId, qint64 leavingOut)
{
    const DataSet r = db.query(QStringLiteral(
        "select coalesce(sum(case billtype when 1 then cast(round(lamt * 10000) as integer) else 0 end), 0) as lent, "
        "coalesce(sum(case billtype when 0 then cast(round(ramt * 10000) as integer) else 0 end), 0) as repaid, "
        "(select name from aa_staff where staffid = ?1) as name from ac_loan where salesmanid = ?1 and billstate = 1 and loanid <> ?2"),
        {staffId, leavingOut});
    const books::PostedHeader v(r, 0);
    const Money lent = Money::fromUnits(v.id("lent")), repaid = Money::fromUnits(v.id("repaid"));
    return {lent - repaid, repaid, v.value("name").toString()};
}

// The loan bill of id when it is of billtype (a loan 1, a repayment 0): its employee and ramt.
std::optional<books::PostedHeader> loanOfType(Database &db, qint64 id, qint64 billType)
{
    const DataSet h = db.query(QStringLiteral("select billtype, salesmanid, ramt from ac_loan where loanid=?1"), {id});
    if (h.rows.isEmpty())
        return std::nullopt;
    books::PostedHeader loan(h, 0);
    if (loan.id("billtype") != billType)
        return std::nullopt;
    return loan;
}

// A repayment pays back what the employee borrowed: at its audit no more than he still owes.
void requireOwed(Database &db, qint64 id)
{
    const std::optional<books::PostedHeader> h = loanOfType(db, id, 0);
    if (!h)
        return;
    const Money amount = h->money("ramt");
    const Owed o = owedBy(db, h->id("salesmanid"), id);
    if (amount > o.owed)
        throw ruleRefusal(QStringLiteral("员工【%1】的还款金额(%2)大于未还借款(%3)，请重新输入！").arg(o.name, amount.toString(), o.owed.toString()));
}

// A loan's unaudit may not leave the employee's audited repayments above his audited loans.
void requireLoanNotRepaid(Database &db, qint64 id)
{
    const std::optional<books::PostedHeader> h = loanOfType(db, id, 1);
    if (!h)
        return;
    const Owed o = owedBy(db, h->id("salesmanid"), id);
    if (o.owed < Money())
        throw ruleRefusal(QStringLiteral("员工【%1】已还款%2，反审核后未还借款为%3，请先反审核还款单！").arg(o.name, o.repaid.toString(), o.owed.toString()));
}

const books::PostingKind &loanPosting()
{
    static const books::PostingKind kind{
        QStringLiteral("员工借款单"), QStringLiteral("ac_loan"), QStringLiteral("loanid"),
        {QStringLiteral("billtype"), QStringLiteral("chargeaccountid"), QStringLiteral("lamt"), QStringLiteral("ramt")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const Money amount = h.id("billtype") == 1 ? -h.money("lamt") : h.money("ramt");
            if (!amount.isZero())
                p.account(h.id("chargeaccountid"), amount);
        }};
    return kind;
}

BillKind loanKind()
{
    using K = ValueKind;
    BillKind b = moneyBillKind(QStringLiteral("员工借款单"), QStringLiteral("ac_loan"), QStringLiteral("loanid"), {}, 39, 33, checkLoan);
    b.headerColumns = {col("billtype", K::Id, true),    col("billdate", K::Date),      col("lamt", K::NonNegative), col("ramt", K::NonNegative),
                       col("opid", K::Id, true),        col("chargetypeid", K::Id),    col("chargeaccountid", K::Id),
                       col("departmentid", K::Id),      col("salesmanid", K::Id),      col("docno", K::Text),       col("remark", K::Text)};
    // At the audit the repayment is also held to what the employee owes.
    b.afterAudit = [](BillContext &bc) {
        checkLoan(bc.db, bc.billId);
        requireOwed(bc.db, bc.billId);
    };
    b.beforeUnaudit = [](BillContext &bc) { requireLoanNotRepaid(bc.db, bc.billId); };
    b.posting = books::postingOf(loanPosting());
    return b;
}

// ---- 补充应收应付 -----------------------------------------------------------------------

void checkRebate(Database &db, qint64 id)
{
    const books::PostedHeader h = books::readBillHeader(db,
                                                        QStringLiteral("select a.billtype, a.chargetype, a.companyid, c.companyid as company, a.amt "
                                                                       "from ac_rebate a left join aa_company c on c.companyid = a.companyid "
                                                                       "where a.rebateid=?1"),
                                                        id, QStringLiteral("补充应收应付单"));
    requireBillType(h, {0, 1});
    // 期初 and 其它, of the bill's side.
    const books::Side s = h.id("billtype") == 0 ? books::Side::Receivable : books::Side::Payable;
    const qint64 type = h.id("chargetype");
    if (type != books::sourceOf(books::OpenItemSource::Opening, s) && type != books::sourceOf(books::OpenItemSource::Other, s))
        throw ruleRefusal(QStringLiteral("账款类别不正确，请重新选择！"));
    requireReference(h, "companyid", "company", QStringLiteral("往来单位"), QStringLiteral("往来单位"));
    if (h.money("amt") <= Money())
        throw ruleRefusal(QStringLiteral("总金额必须大于零，请重新输入"));
}

const books::PostingKind &rebatePosting()
{
    static const books::PostingKind kind{
        QStringLiteral("补充应收应付单"), QStringLiteral("ac_rebate"), QStringLiteral("rebateid"),
        {QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetype"), QStringLiteral("amt"), QStringLiteral("remark")},
        [](books::Posting &p, const books::PostedHeader &h) {
            // Due on the bill's date plus the partner's credit days, as every open item.
            p.openItem({h.id("companyid"), int(h.id("billtype")), int(h.id("chargetype")), 0, h.money("amt"), h.value("remark").toString()});
        }};
    return kind;
}

BillKind rebateKind()
{
    using K = ValueKind;
    BillKind b = moneyBillKind(QStringLiteral("补充应收应付单"), QStringLiteral("ac_rebate"), QStringLiteral("rebateid"), {}, 31, 24, checkRebate);
    b.headerColumns = {col("chargetype", K::Id),     col("billdate", K::Date),   col("amt", K::Number),    col("opid", K::Id, true),
                       col("companyid", K::Id),      col("departmentid", K::Id), col("salesmanid", K::Id), col("remark", K::Text),
                       col("billtype", K::Id, true)};
    b.posting = books::postingOf(rebatePosting());
    return b;
}

// ---- rights and prints ----------------------------------------------------------------

// PR_Print data set 0 of a print kind: the bill (its print counted in printqty). The entry
// forms offer the styles of both kinds of their bill for either (借款单 and 还款单, 补充应收单 and
// 补充应付单), so a style prints any bill of its table; the template names the bill's own kind.
void addPrint(DatasetRegistry &datasets, int printKind, const QString &table, const QString &key)
{
    datasets.addPrint(3, printKind, 0, [table, key](DatasetRequest &req) {
        const qint64 id = req.args.value(3).trimmed().toLongLong();
        req.db.exec(QStringLiteral("update %1 set printqty = printqty + 1 where %2=?1").arg(table, key), {id});
        return req.db.query(QStringLiteral("select * from v_%1 where %2=?1").arg(table, key), {id});
    });
}

} // namespace

void registerLoanKinds(Registries &r)
{
    r.bills.addEditBill(3, 8, loanKind());
    r.bills.addEditBill(3, 5, rebateKind());
    // The entry form (开单: 新增, 审核, 打印) and its editor (修改, 审核), opened from the query.
    addMoneyWindowRights(r.rights, 8, rights::function("员工借款开单"), rights::function("员工借款查询"), {8, 9});
    addMoneyWindowRights(r.rights, 5, rights::function("补充应收应付开单"), rights::function("补充应收应付查询"), {5, 6});
    for (const int printKind : {8, 9})
        addPrint(r.datasets, printKind, QStringLiteral("ac_loan"), QStringLiteral("loanid"));
    for (const int printKind : {5, 6})
        addPrint(r.datasets, printKind, QStringLiteral("ac_rebate"), QStringLiteral("rebateid"));
}

} // namespace xh::server
