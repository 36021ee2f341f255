#include "client/reports/ReportsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/BusinessReports.h"
#include "client/reports/MoneyReports.h"
#include "client/reports/Reminders.h"
#include "client/reports/SalaryReport.h"
#include "client/reports/Re_ac_detail3.h"
#include "client/reports/Re_ot_detail3.h"
#include "client/reports/SupplyReports.h"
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
        // customer business and turnover
        {"N190", BusinessDailyReport},   // 客户业务日报表
        {"N191", BusinessMonthlyReport}, // 客户业务月报表
        {"N192", BusinessSummary},       // 客户业务汇总表
        {"N202", CustomerStatement},     // 客户业务对账表
        {"N51", TurnoverDailyReport},    // 日营业额汇总表
        {"N52", TurnoverMonthlyReport},  // 月营业额汇总表
        // 仓库业务报表: the stock reports
        {"N162", StockSummaryReport},   // 库存汇总表
        {"N164", StockInTotalReport},   // 入库汇总表
        {"N165", StockInDetailReport},  // 入库明细表
        {"N167", StockOutTotalReport},  // 出库汇总表
        {"N168", StockOutDetailReport}, // 出库明细表
    };
    for (const auto &w : windows)
        r.add(QString::fromLatin1(w.item), [make = w.descriptor](QWidget *) -> QWidget * { return new ReportFrame(make()); });

    // The purchase and outsourcing reports (采购业务报表, 外协业务报表).
    const std::pair<const char *, std::function<ReportDescriptor()>> supply[] = {
        {"N147", PurchaseOrderSummary},              // 采购订单汇总表
        {"N148", PurchaseOrderLines},                // 采购订单明细表
        {"N152", [] { return PurchaseSummary(0); }}, // 采购入库汇总表
        {"N153", [] { return PurchaseLines(0); }},   // 采购入库明细表
        {"N155", [] { return PurchaseSummary(1); }}, // 采购退货汇总表
        {"N156", [] { return PurchaseLines(1); }},   // 采购退货明细表
        {"N188", OutsourcingSummary},                // 外协业务汇总表
        {"N189", OutsourcingLines},                  // 外协业务明细表
    };
    for (const auto &[item, make] : supply)
        r.add(QString::fromLatin1(item), [make = make](QWidget *) -> QWidget * { return new ReportFrame(make()); });
    // The navigation page's reminder of due outsourcing receipts.
    r.addAction(QStringLiteral("ShowForm_DQWX"), [](FormHost &host) { ShowOutsourcingReceiptReminder(host.HostWindow()); });
    r.addAction(QStringLiteral("ShowForm_DQYSK"), [](FormHost &host) { ShowDueOpenItems(0, host.HostWindow()); });
    r.addAction(QStringLiteral("ShowForm_DQYFK"), [](FormHost &host) { ShowDueOpenItems(1, host.HostWindow()); });
    r.addAction(QStringLiteral("ShowForm_DQCGDD"), [](FormHost &host) { ShowDuePurchaseOrderLines(host.HostWindow()); });
    // 仓库业务报表: the navigation page's delivery, installation and stock-limit reminders.
    RegisterReminderLists(r);
    // 出入库明细 of the stock inquiries (总库存, 分仓库存): the movements' drill-down of one product.
    r.addOpener(Openable::StockMoves, {OpenMode::ViewOnly}, [](const OpenRequest &q) {
        QString where;
        if (q.details.contains(QStringLiteral("store")))
            where += QStringLiteral(" and a.storeid=") + QString::number(q.details.value(QStringLiteral("store")).toLongLong());
        ReportDrillDown drill(StockMovesDrillDown(9), where + QStringLiteral(" and a.goodsid=") + QString::number(q.id), q.owner);
        drill.exec();
        return 0;
    });
}

} // namespace xh::client
