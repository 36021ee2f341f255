#include "client/reports/ReportsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/MoneyReports.h"
#include "client/reports/Reminders.h"
#include "client/reports/SalaryReport.h"
#include "client/reports/StockReports.h"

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
        // 仓库业务报表: the stock reports
        {"N162", StockSummaryReport},   // 库存汇总表
        {"N164", StockInTotalReport},   // 入库汇总表
        {"N165", StockInDetailReport},  // 入库明细表
        {"N167", StockOutTotalReport},  // 出库汇总表
        {"N168", StockOutDetailReport}, // 出库明细表
    };
    for (const auto &w : windows)
        r.add(QString::fromLatin1(w.item), [make = w.descriptor](QWidget *) -> QWidget * { return new ReportFrame(make()); });
    // 仓库业务报表: the navigation page's delivery, installation and stock-limit reminders.
    RegisterReminderLists(r);
}

} // namespace xh::client
