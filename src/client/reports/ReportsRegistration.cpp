#include "client/reports/ReportsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/BusinessReports.h"
#include "client/reports/MoneyReports.h"
#include "client/reports/SalaryReport.h"

namespace xh::client {

void RegisterReportForms(FormRegistry &r)
{
    const struct {
        const char *item;
        ReportDescriptor (*descriptor)();
    } windows[] = {
        {"N174", DailyCashReport},      // 收支日报表
        {"N175", MonthlyCashReport},    // 收支月报表
        {"N176", CashDistribution},     // 收支分布表
        {"N178", AccountLedger},        // 账户流水表
        {"N183", IncomeExpenseSummary}, // 收入费用汇总表
        {"N184", IncomeExpenseDetail},  // 收入费用明细表
        {"N122", SalarySummaryReport},  // 员工工资汇总 (办公)
        // customer business and turnover
        {"N190", BusinessDailyReport},   // 客户业务日报表
        {"N191", BusinessMonthlyReport}, // 客户业务月报表
        {"N192", BusinessSummary},       // 客户业务汇总表
        {"N202", CustomerStatement},     // 客户业务对账表
        {"N51", TurnoverDailyReport},    // 日营业额汇总表
        {"N52", TurnoverMonthlyReport},  // 月营业额汇总表
    };
    for (const auto &w : windows)
        r.add(QString::fromLatin1(w.item), [make = w.descriptor](QWidget *) -> QWidget * { return new ReportFrame(make()); });
}

} // namespace xh::client
