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
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

BillListDescriptor AcCashQueryDescriptor(std::function<int(qint64 key)> kindOf)
{
    const BillKind &income = IncomeBillKind();
    BillListDescriptor d = KindListDescriptor(income);
    d.caption = QStringLiteral("收入费用查询");
    d.ownFields = QStringLiteral("billstate,cashid,printqty,billcode,billtype,amt");
    d.gridName = QStringLiteral("收入费用查询主项");
    d.showCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(QStringLiteral("cashid>0"), QStringLiteral(" and a.cashid>0"), QStringLiteral("billdate"), QStringLiteral("a"));
    d.queryFields = AcCashQueryFields();
    d.lines.caption = QStringLiteral("明细");
    d.lines.gridName = QStringLiteral("收入费用查询明细");
    // One menu offers the styles of both kinds (其它收入单 flag2 2, 费用开支单 3); a style prints
    // one kind on the server (a style of the other kind gives no rows), so it prints the batch
    // rows of its kind and names the others.
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=3 and (flag2=2 or flag2=3) "
                                   "order by defaultstyle asc,flag2 asc");
    d.printKindField = QStringLiteral("billtype");
    d.printKinds = {{0, 2}, {1, 3}};
    d.printStylesOfEveryKind = true;
    d.exportRight = income.list.right("10");
    d.exportRefusal = income.list.refusal(QStringLiteral("导出"));
    // 审核, 反审核 and 删除 of the query's rights, each bill sent with its own kind.
    d.actions = KindListActions(income);
    for (int i = 0; i < d.actions.size(); ++i) {
        d.actions[i].send = [i, kindOf](qint64 key) {
            int kind = kindOf ? kindOf(key) : -1;
            if (kind < 0)
                kind = StoredCashKind(key).value_or(0);
            const BillKind &k = kind == 1 ? ExpenseBillKind() : IncomeBillKind();
            const BillListRequest request = i == 0 ? KindListAudit(k) : KindNoPassDel(k, i == 1 ? 0 : 1);
            return SendBillListRequest(request, key);
        };
    }
    d.pageTotals = [](const xh::DataSet &rows) { return AcCashTotalsText(AcCashTotalsOf(rows)); };
    // The second column, whatever field the layout puts there, shows the kind of bill.
    d.cellBackground = [](const ListRowsModel &rows, int row, int column) {
        return column == 1 ? AcCashKindColour(rows.value(row, QStringLiteral("billtype")).toInt()) : QColor();
    };
    return d;
}

} // namespace xh::client
