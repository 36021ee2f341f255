#include "client/reports/MoneyReports.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"

namespace xh::client {

namespace {

constexpr int CashFamily = 3;

// The conditions of the money reports, as their panels name them; second: the same field in
// condition 2 (the ledger's).
PanelCondition billDates(const char *second = "")
{
    PanelCondition c = Ticked(DaysCondition("CheckBox1", "开单日期：", "billdate", "DateTimePicker1", "DateTimePicker2"));
    c.secondField = QString::fromLatin1(second);
    return c;
}

PanelCondition auditDates(const char *second = "")
{
    PanelCondition c = DaysCondition("CheckBox2", "审核日期：", "empdate", "DateTimePicker3", "DateTimePicker4");
    c.secondField = QString::fromLatin1(second);
    return c;
}

PanelCondition records(const char *box, const char *caption, const char *list, const char *field, const char *table, const char *id,
                       const char *second = "")
{
    PanelCondition c = RecordCondition(box, caption, list, field, table, id, "useflag=0");
    c.secondField = QString::fromLatin1(second);
    return c;
}

PanelCondition account(const char *box, const char *second = "")
{
    return records(box, "结算账户：", "BoxChargeaccount", "a.chargeaccountid", "aa_chargeaccount", "chargeaccountid", second);
}

PanelCondition department(const char *box)
{
    return records(box, "业务部门：", "BoxDepartment", "a.departmentid", "aa_department", "departmentid");
}

// The conditions of 收入费用汇总表 and 收入费用明细表, in the order they are appended.
QList<PanelCondition> incomeExpenseConditions()
{
    return {billDates(),
            auditDates(),
            TextCondition("CheckBox3", "往来单位：", "Edit1", {"d.name", "d.namecode"}),
            department("CheckBox5"),
            records("CheckBox6", "员工姓名：", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid"),
            account("CheckBox8"),
            CodeCondition("CheckBox7", "单据类型：", "BoxBillType", "a.billtype", {QStringLiteral("其它收入"), QStringLiteral("费用开支")})};
}

// A report of the money family: its caption, window, code of RE_AllReport and key fields; its
// grid is named after the caption unless a name is given.
ReportDescriptor cashReport(const QString &caption, const char *name, int code, const QStringList &keys, const QString &grid = {})
{
    ReportDescriptor d;
    d.caption = caption;
    d.objectName = QString::fromLatin1(name);
    d.family = CashFamily;
    d.code = code;
    d.gridName = grid.isEmpty() ? caption : grid;
    d.keyFields = keys;
    return d;
}

// 收支日报表 and 收支月报表: the period, 结算账户, 业务部门 and 统计时间点; a row drills into the
// bills of its day or month.
ReportDescriptor periodReport(const char *caption, const char *name, int code, ReportPeriod period, const char *key)
{
    ReportDescriptor d = cashReport(QString::fromUtf8(caption), name, code, {QString::fromLatin1(key)});
    d.period = period;
    d.timePoint = true;
    d.conditions = {account("CheckBox2"), department("CheckBox3")};
    d.drillTarget = CashDetailDrillDown;
    return d;
}

} // namespace

std::optional<ReportBill> MoneyMovementBill(const QStringList &keys)
{
    const std::optional<qint64> stored = StoredWhole(keys.value(0));
    const qint64 id = stored.value_or(0);
    const QString table = MoneyBillTable(keys.value(1));
    if (!stored || table.isEmpty())
        return std::nullopt;
    return ReportBill{table, id};
}

ReportDescriptor DailyCashReport()
{
    ReportDescriptor d = periodReport("收支日报表", "Form_RE_AC_Day", 0, ReportPeriod::Days, "by_curdate");
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        if (keys.value(0).isEmpty())
            return std::nullopt;
        return DayDrillCondition(keys.value(0), frame.timePointIndex(), frame.ReportWhere);
    };
    return d;
}

ReportDescriptor MonthlyCashReport()
{
    ReportDescriptor d = periodReport("收支月报表", "Form_RE_AC_Month", 1, ReportPeriod::Months, "by_curmonth");
    // The years from the first movement of an account.
    d.yearsCode = 16;
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) {
        return MonthDrillCondition(keys.value(0), frame.timePointIndex(), frame.ReportWhere);
    };
    return d;
}

ReportDescriptor CashDetailDrillDown()
{
    ReportDescriptor d = cashReport(QStringLiteral("收支明细表"), "Form_RE_AC_Detail1", 15, {QStringLiteral("by_id"), QStringLiteral("by_billtyp")},
                                    QStringLiteral("统计分析-收支明细表1"));
    d.drillDown = true;
    d.detailCaption = QStringLiteral("单据");
    d.bill = MoneyMovementBill;
    return d;
}

ReportDescriptor IncomeExpenseSummary()
{
    ReportDescriptor d = cashReport(QStringLiteral("收入费用汇总表"), "Form_RE_AC_CashTotal1", 2, {QStringLiteral("by_id")});
    d.conditions = incomeExpenseConditions();
    d.detailVisible = false;
    return d;
}

ReportDescriptor IncomeExpenseDetail()
{
    ReportDescriptor d = IncomeExpenseSummary();
    d.caption = QStringLiteral("收入费用明细表");
    d.objectName = QStringLiteral("Form_RE_AC_CashDetail1");
    d.code = 3;
    d.gridName = QStringLiteral("收入费用明细表1");
    // 金额, right-aligned, is summed like every such column, whatever kinds of bill the rows are
    // of (收入费用汇总表 gives income and expense apart).
    d.detailVisible = true;
    d.detailCaption = QStringLiteral("单据");
    d.bill = [](const QStringList &keys) -> std::optional<ReportBill> {
        const std::optional<qint64> id = StoredWhole(keys.value(0));
        if (!id)
            return std::nullopt;
        return ReportBill{QStringLiteral("ac_cash"), *id};
    };
    return d;
}

ReportDescriptor AccountLedger()
{
    ReportDescriptor d = cashReport(QStringLiteral("账户流水表"), "Form_RE_AC_CashDetail2", 11, {QStringLiteral("by_id"), QStringLiteral("by_billtyp")});
    // A running balance has no sum.
    d.totalRow = false;
    // Condition 2 bounds the movements the balance is reckoned over: only from above.
    d.conditions = {billDates("aa.billdate"), auditDates("aa.empdate"), account("CheckBox8", "aa.chargeaccountid")};
    d.detailCaption = QStringLiteral("单据");
    d.bill = MoneyMovementBill;
    return d;
}

ReportDescriptor CashDistribution()
{
    ReportDescriptor d = cashReport(QStringLiteral("收支分布表"), "Form_RE_AC_CashChar1", 12, {QStringLiteral("by_id")});
    d.grouping = {QStringLiteral("结算方式"), QStringLiteral("结算账户")};
    d.totalKey = QStringLiteral("-9999");
    d.sortFlip = 0;
    d.conditionSecond = true;
    d.conditions = {billDates(), auditDates(), department("CheckBox5")};
    d.drillTarget = CashDetailDrillDown;
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        const QString column = frame.groupingIndex() == 0 ? QStringLiteral("a.chargetypeid") : QStringLiteral("a.chargeaccountid");
        return GroupDrillCondition(column, keys.value(0), frame.ReportWhere);
    };
    return d;
}

} // namespace xh::client
