/*
 * Configures the paged list that shows income and expense bills together, without any widget. The
 * descriptor begins as a query of today's income bills, takes its query fields from the builder
 * chain, and is then widened to the expense kind. Page totals are worked out from the rows passed
 * in, so nothing is kept between calls.
 */
#include "client/accounts/cash/AcCashQueryCalls.h"

#include "client/accounts/cash/AcCashCalls.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/cash/CashKinds.h"
#include "client/frames/bill/MoneyQueries.h"

namespace xh::client {

QList<BillQueryField> AcCashQueryFields()
{
    // The order of the calls is the order of the box: code, operator and company take 0 to 2, so
    // the amount lands on 3, the value of AcCashAmountField. An entry put before it shifts that
    // index.
    return BillQueryFields(IncomeBillKind(), QStringLiteral("a."), QStringLiteral(" "))
        .code()
        .op()
        .nameOrCode(QStringLiteral("按往来单位查询"), "by_company")
        .own(QStringLiteral("按总金额查询"), QStringLiteral(" a.amt=%1"), SearchedAmount(QStringLiteral("总金额")))
        .nameOrCode(QStringLiteral("按结算方式查询"), "by_chargetype")
        .nameOrCode(QStringLiteral("按结算账户查询"), "by_chargeaccount")
        .lines(QStringLiteral("按结算项目查询"), "aa_chargeitem", "chargeitemid", QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%')"))
        .department()
        .salesman(QStringLiteral("按员工姓名查询"))
        .auditDate()
        .blankAfter()
        .auditor()
        .text(QStringLiteral("按备注查询"), "remark")
        .fields();
}

QString AcCashTotalsText(const xh::DataSet &rows)
{
    return TwoKindPageTotals(rows, 0, QStringLiteral("收入"), QStringLiteral("费用"), [&rows](int r, bool) {
        // An amt that cannot be read as money counts as zero, so one such row does not lose the
        // page's totals.
        return xh::Money::fromStored(rows.value(r, QStringLiteral("amt"))).value_or(xh::Money());
    });
}

BillListDescriptor AcCashQueryDescriptor(std::function<int(qint64 key)> kindOf)
{
    const BillKind &income = IncomeBillKind();
    BillListDescriptor d = TodaysMoneyBillsQuery(income, QStringLiteral("收入费用查询"), QStringLiteral("billstate,cashid,printqty,billcode,billtype,amt"));
    d.queryFields = AcCashQueryFields();
    d.lines.caption = QStringLiteral("明细");
    d.lines.gridName = QStringLiteral("收入费用查询明细");
    // One menu offers the styles of both kinds (其它收入单 flag2 2, 费用开支单 3); 审核, 反审核 and
    // 删除 of the query's rights, each bill sent with its own kind; the second column shows the
    // kind of bill.
    TwoKindQuery(d, income, ExpenseBillKind(), std::move(kindOf), StoredCashKind);
    d.pageTotals = [](const xh::DataSet &rows) { return AcCashTotalsText(rows); };
    return d;
}

} // namespace xh::client
