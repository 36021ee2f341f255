#include "client/accounts/cash/AcCashQueryCalls.h"

#include "client/accounts/cash/AcCashCalls.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/cash/CashKinds.h"
#include "client/frames/bill/BillQueries.h"
#include "client/frames/lists/ListRowsModel.h"

namespace xh::client {

QList<BillQueryField> AcCashQueryFields()
{
    return BillQueryFields(IncomeBillKind(), QStringLiteral("a."), QStringLiteral(" "))
        .code()
        .op()
        .nameOrCode(QStringLiteral("按往来单位查询"), "by_company")
        .own(QStringLiteral("按总金额查询"), QStringLiteral(" a.amt=%1"), QStringLiteral("总金额应为数字，请重新输入！"))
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

AcCashPageTotals AcCashTotalsOf(const xh::DataSet &rows)
{
    AcCashPageTotals t;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const bool income = rows.value(r, QStringLiteral("billtype")).toInt() == 0;
        const bool pending = rows.value(r, QStringLiteral("billstate")).toInt() == 0;
        const xh::Money amount = xh::Money::fromStored(rows.value(r, QStringLiteral("amt"))).value_or(xh::Money());
        (income ? (pending ? t.pendingIncome : t.auditedIncome) : (pending ? t.pendingExpense : t.auditedExpense)) += amount;
    }
    return t;
}

QString AcCashTotalsText(const AcCashPageTotals &t)
{
    return QStringLiteral("当前页待审核收入：") + t.pendingIncome.toString() + QStringLiteral("，费用：") + t.pendingExpense.toString() +
           QStringLiteral("；已审核收入：") + t.auditedIncome.toString() + QStringLiteral("，费用：") + t.auditedExpense.toString();
}

QColor AcCashKindColour(int billType)
{
    return TwoKindColour(billType);
}

BillListDescriptor AcCashQueryDescriptor(std::function<int(qint64 key)> kindOf)
{
    const BillKind &income = IncomeBillKind();
    BillListDescriptor d = KindListDescriptor(income);
    d.caption = QStringLiteral("收入费用查询");
    d.ownFields = QStringLiteral("billstate,cashid,printqty,billcode,billtype,amt");
    d.gridName = QStringLiteral("收入费用查询主项");
    OpenOnTodaysBills(d, income);
    d.queryFields = AcCashQueryFields();
    d.lines.caption = QStringLiteral("明细");
    d.lines.gridName = QStringLiteral("收入费用查询明细");
    // One menu offers the styles of both kinds (其它收入单 flag2 2, 费用开支单 3); 审核, 反审核 and
    // 删除 of the query's rights, each bill sent with its own kind; the second column shows the
    // kind of bill.
    TwoKindQuery(d, income, ExpenseBillKind(), std::move(kindOf), StoredCashKind);
    d.pageTotals = [](const xh::DataSet &rows) { return AcCashTotalsText(AcCashTotalsOf(rows)); };
    return d;
}

} // namespace xh::client
