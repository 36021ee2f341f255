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
#include "cash_kinds.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

namespace xh::server {

namespace {

using columns::col;

// ---- 员工借款 -------------------------------------------------------------------------

void checkLoan(Database &db, qint64 id)
{
    const DataSet h = db.query(QStringLiteral("select a.billtype, coalesce(a.salesmanid, 0), s.staffid, coalesce(a.chargeaccountid, 0), "
                                              "k.chargeaccountid, a.lamt, a.ramt from ac_loan a left join aa_staff s on s.staffid = a.salesmanid "
                                              "left join aa_chargeaccount k on k.chargeaccountid = a.chargeaccountid where a.loanid=?1"),
                               {id});
    if (h.rows.isEmpty())
        throw MethodError(404, QStringLiteral("员工借款单不存在或已被删除！"));
    const QVariantList &r = h.rows[0];
    const qint64 type = r.value(0).toLongLong();
    if (type != 0 && type != 1)
        throw ruleRefusal(QStringLiteral("单据类型不正确，请重新选择！"));
    if (r.value(1).toLongLong() == 0)
        throw ruleRefusal(QStringLiteral("员工姓名不能为空，请重新选择！"));
    if (r.value(2).isNull())
        throw ruleRefusal(QStringLiteral("该员工不存在，请重新选择！"));
    if (r.value(3).toLongLong() == 0)
        throw ruleRefusal(QStringLiteral("结算账户不能为空，请重新选择！"));
    if (r.value(4).isNull())
        throw ruleRefusal(QStringLiteral("该结算账户不存在，请重新选择！"));
    // The other kind's amount stays 0: a loan repays nothing, a repayment lends nothing.
    const Money other = books::storedMoney(r.value(type == 1 ? 6 : 5), QLatin1String(type == 1 ? "ramt" : "lamt"));
    if (!other.isZero())
        throw ruleRefusal(type == 1 ? QStringLiteral("借款单不能填写还款金额！") : QStringLiteral("还款单不能填写借款金额！"));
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
        "select coalesce(sum(case billtype when 1 then cast(round(lamt * 10000) as integer) else 0 end), 0), "
        "coalesce(sum(case billtype when 0 then cast(round(ramt * 10000) as integer) else 0 end), 0), "
        "(select name from aa_staff where staffid = ?1) from ac_loan where salesmanid = ?1 and billstate = 1 and loanid <> ?2"),
        {staffId, leavingOut});
    const QVariantList &v = r.rows.value(0);
    const Money lent = Money::fromUnits(v.value(0).toLongLong()), repaid = Money::fromUnits(v.value(1).toLongLong());
    return {lent - repaid, repaid, v.value(2).toString()};
}

// A repayment pays back what the employee borrowed: at its audit no more than he still owes.
void requireOwed(Database &db, qint64 id)
{
    const DataSet h = db.query(QStringLiteral("select billtype, coalesce(salesmanid, 0), ramt from ac_loan where loanid=?1"), {id});
    if (h.rows.isEmpty() || h.rows[0].value(0).toLongLong() != 0)
        return;
    const Money amount = books::storedMoney(h.rows[0].value(2), QStringLiteral("ramt"));
    const Owed o = owedBy(db, h.rows[0].value(1).toLongLong(), id);
    if (amount > o.owed)
        throw ruleRefusal(QStringLiteral("员工【%1】的还款金额(%2)大于未还借款(%3)，请重新输入！").arg(o.name, amount.toString(), o.owed.toString()));
}

// A loan's unaudit may not leave the employee's audited repayments above his audited loans.
void requireLoanNotRepaid(Database &db, qint64 id)
{
    const DataSet h = db.query(QStringLiteral("select billtype, coalesce(salesmanid, 0) from ac_loan where loanid=?1"), {id});
    if (h.rows.isEmpty() || h.rows[0].value(0).toLongLong() != 1)
        return;
    const Owed o = owedBy(db, h.rows[0].value(1).toLongLong(), id);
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
    BillKind b;
    b.name = QStringLiteral("员工借款单");
    b.headerTable = QStringLiteral("ac_loan");
    b.headerKey = QStringLiteral("loanid");
    b.codeSeries = 39;
    b.logFlag = 33;
    b.tablesKeptBySaves = true;
    b.auditedChangesNeedModify = true;
    b.headerColumns = {col("billtype", K::Id, true),    col("billdate", K::Date),      col("lamt", K::NonNegative), col("ramt", K::NonNegative),
                       col("opid", K::Id, true),        col("chargetypeid", K::Id),    col("chargeaccountid", K::Id),
                       col("departmentid", K::Id),      col("salesmanid", K::Id),      col("docno", K::Text),       col("remark", K::Text)};
    b.afterSave = [](BillContext &bc) { checkLoan(bc.db, bc.billId); };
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
    const DataSet h = db.query(QStringLiteral("select a.billtype, a.chargetype, coalesce(a.companyid, 0), c.companyid, a.amt "
                                              "from ac_rebate a left join aa_company c on c.companyid = a.companyid where a.rebateid=?1"),
                               {id});
    if (h.rows.isEmpty())
        throw MethodError(404, QStringLiteral("补充应收应付单不存在或已被删除！"));
    const QVariantList &r = h.rows[0];
    const qint64 side = r.value(0).toLongLong();
    if (side != 0 && side != 1)
        throw ruleRefusal(QStringLiteral("单据类型不正确，请重新选择！"));
    // 期初 and 其它, of the bill's side.
    const books::Side s = side == 0 ? books::Side::Receivable : books::Side::Payable;
    const qint64 type = r.value(1).toLongLong();
    if (type != books::sourceOf(books::OpenItemSource::Opening, s) && type != books::sourceOf(books::OpenItemSource::Other, s))
        throw ruleRefusal(QStringLiteral("账款类别不正确，请重新选择！"));
    if (r.value(2).toLongLong() == 0)
        throw ruleRefusal(QStringLiteral("往来单位不能为空，请重新选择！"));
    if (r.value(3).isNull())
        throw ruleRefusal(QStringLiteral("该往来单位不存在，请重新选择！"));
    if (books::storedMoney(r.value(4), QStringLiteral("amt")) <= Money())
        throw ruleRefusal(QStringLiteral("总金额必须大于零，请重新输入"));
}

const books::PostingKind &rebatePosting()
{
    static const books::PostingKind kind{
        QStringLiteral("补充应收应付单"), QStringLiteral("ac_rebate"), QStringLiteral("rebateid"),
        {QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetype"), QStringLiteral("amt"), QStringLiteral("remark")},
        [](books::Posting &p, const books::PostedHeader &h) {
            // Due from the bill's date: the reminders of due receivables and payables list it.
            p.openItem({h.id("companyid"), int(h.id("billtype")), int(h.id("chargetype")), 0, h.money("amt"), p.bill().date, h.value("remark").toString()});
        }};
    return kind;
}

BillKind rebateKind()
{
    using K = ValueKind;
    BillKind b;
    b.name = QStringLiteral("补充应收应付单");
    b.headerTable = QStringLiteral("ac_rebate");
    b.headerKey = QStringLiteral("rebateid");
    b.codeSeries = 31;
    b.logFlag = 24;
    b.tablesKeptBySaves = true;
    b.auditedChangesNeedModify = true;
    b.headerColumns = {col("chargetype", K::Id),     col("billdate", K::Date),   col("amt", K::Number),    col("opid", K::Id, true),
                       col("companyid", K::Id),      col("departmentid", K::Id), col("salesmanid", K::Id), col("remark", K::Text),
                       col("billtype", K::Id, true)};
    b.afterSave = [](BillContext &bc) { checkRebate(bc.db, bc.billId); };
    b.afterAudit = [](BillContext &bc) { checkRebate(bc.db, bc.billId); };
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
