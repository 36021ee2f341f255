/*
 * Builds the settings that turn the general paged bill list into the staff loan query and the
 * supplementary receivables and payables query. Each descriptor starts from a shared base,
 * KindListDescriptor or TodaysMoneyBillsQuery, and then has fields replaced, so an assignment
 * placed before the base call would be lost. The conditions are SQL fragments over the alias a and
 * fit a query that names its source so. Building the loan descriptor also reads the staff from the
 * server.
 */
#include "client/accounts/loans/LoanQueryCalls.h"

#include "client/accounts/loans/LoanCalls.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/MoneyQueries.h"

namespace xh::client {

namespace {

BillQueryField field(const char *caption, const QString &condition)
{
    return BillQueryField{QString::fromUtf8(caption), condition};
}

} // namespace

QList<BillListScope> LoanPeriods()
{
    // Both ends are worked out from the server's date. On 2017-08-15 the lower end is '2017-07' +
    // '-01' and the upper is 2017-08-01 less one day, 2017-07-31. Style 23 writes yyyy-mm-dd, so
    // comparing texts orders the dates rightly, and the time of day drops out.
    const QString lastMonth = QStringLiteral(
        "convert(nvarchar,a.billdate,23)>=convert(nvarchar(7),dateadd(month,-1,getdate()),120) + '-01' "
        " and convert(nvarchar,a.billdate,23)<=convert(nvarchar(10),dateadd(day,-1,cast(convert(nvarchar(7),getdate(),120) + '-01' as datetime)),120) ");
    return {
        {QStringLiteral("本月业务"), QStringLiteral("Year(a.billdate)=Year(getdate()) and Month(a.billdate)=Month(getdate())"),
         QStringLiteral(" and Year(a.billdate)=Year(getdate()) and Month(a.billdate)=Month(getdate())")},
        {QStringLiteral("上月业务"), lastMonth, QStringLiteral(" and ") + lastMonth},
        {QStringLiteral("全部业务"), QStringLiteral("a.loanid>0"), QStringLiteral(" and a.loanid>0")},
    };
}

// Once the typed text replaces %1, '%%1%' becomes '%A12%' for A12: the outer percent signs are the
// wildcards of LIKE. 显示全部 carries an empty condition.
QList<BillQueryField> LoanQueryFields()
{
    return {
        field("按单据编号查询", QStringLiteral(" a.billcode like '%%1%'")),
        field("按员工姓名查询", BillQueryNameOrCode("by_salesman", "by_salesmancode")),
        field("按结算账户查询", BillQueryNameOrCode("by_chargeaccount", "by_chargeaccountcode")),
        field("按业务部门查询", BillQueryNameOrCode("by_department", "by_departmentcode")),
        field("按开单人查询", BillQueryNameOrCode("by_op", "by_opcode")),
        field("按审核人查询", BillQueryNameOrCode("by_emp", "by_empcode")),
        field("按备注查询", QStringLiteral(" a.remark like '%%1%'")),
        field("显示全部", QString()),
    };
}

QString LoanTotalsText(const xh::DataSet &rows)
{
    // The flag picks the column that holds the row's amount: lamt for a loan, ramt for a
    // repayment. storedMoney turns the stored double into money before it is summed.
    return TwoKindPageTotals(rows, 1, QStringLiteral("借款"), QStringLiteral("还款"), [&rows](int r, bool lent) {
        return BillMoney::storedMoney(rows.value(r, lent ? QStringLiteral("lamt") : QStringLiteral("ramt")).toDouble());
    });
}

BillListDescriptor LoanQueryDescriptor()
{
    const BillKind &kind = LoanBillKind();
    BillListDescriptor d = KindListDescriptor(kind);
    d.caption = QStringLiteral("员工借款查询");
    d.ownFields = QStringLiteral("billstate,loanid,printqty,billcode,billtype,lamt,ramt");
    d.gridName = QStringLiteral("员工借款查询主项");
    d.scopes = LoanPeriods();
    // Reads the first scope, so the scopes must be set before it, and moving another period to the
    // front changes what the list shows at first.
    d.showCondition = d.scopes.first().alone;
    d.queryFields = LoanQueryFields();
    // 员工: every employee in use, "name[code]", a click on one his bills of the dates chosen.
    d.treeCaption = QStringLiteral("员工");
    // A failed read leaves the tree without employees, and the descriptor is still returned.
    // Employee 7 gets the condition "a.salesmanid=7".
    if (const std::optional<xh::DataSet> staff =
            FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("name,staffid,tablecode"), QStringLiteral("name asc"), 1, QStringLiteral("useflag=0")))
        for (int r = 0; r < staff->rowCount(); ++r)
            d.fixedTree << ListTreeNode{staff->value(r, QStringLiteral("name")).toString() + QLatin1Char('[') +
                                       staff->value(r, QStringLiteral("tablecode")).toString() + QLatin1Char(']'),
                                   QStringLiteral("a.salesmanid=") + QString::number(staff->value(r, QStringLiteral("staffid")).toLongLong())};
    // 借款单 and 还款单 styles alike print any bill (the template names its kind).
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=3 and (flag2=8 or flag2=9) "
                                   "order by defaultstyle asc,flag2 asc");
    d.exportRight = kind.list.right("导出");
    d.exportRefusal = kind.list.refusal(QStringLiteral("导出"));
    d.actions = KindListActions(kind);
    d.cellBackground = TwoKindCell;
    d.pageTotals = [](const xh::DataSet &rows) { return LoanTotalsText(rows); };
    return d;
}

QString LoanDateCondition(const QDate &from, const QDate &to, qint64 staffId)
{
    QString c = DaysBetween(QStringLiteral("a.billdate"), from, to);
    // The id is appended with its own " and ", which relies on the date condition standing before
    // it.
    if (staffId != 0)
        c += QStringLiteral(" and a.salesmanid=") + QString::number(staffId);
    return c;
}

QList<BillQueryField> RebateQueryFields()
{
    // 按总金额查询 must stay at the position RebateAmountField names, counted from 0.
    return PartnerAmountQueryFields(QStringLiteral("按总金额查询"));
}

BillListDescriptor RebateQueryDescriptor()
{
    const BillKind &kind = RebateBillKind();
    BillListDescriptor d = TodaysMoneyBillsQuery(kind, QStringLiteral("补充应收应付查询"), QStringLiteral("billstate,rebateid,printqty,billcode,billtype"));
    d.queryFields = RebateQueryFields();
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=3 and (flag2=5 or flag2=6) "
                                   "order by defaultstyle asc,flag2 asc");
    d.actions = KindListActions(kind);
    d.cellBackground = TwoKindCell;
    return d;
}

} // namespace xh::client
