// The stock reports of 统计报表 → 仓库业务报表, each a configuration of the report frame
// (frames/report/ReportFrame.h) over RE_AllReport family 2, the movements the books posted:
//   库存汇总表 (0): per product its opening stock, what entered and left within a period and
//   its closing stock, in quantity and value, over all warehouses or one;
//   入库汇总表 (5) and 出库汇总表 (7): per product what entered or left;
//   入库明细表 (6) and 出库明细表 (8): one row per movement, the stock bill behind it opened
//   view-only by 单据;
//   出入库明细 (6, 8 or 9, every movement): the drill-down of the three summaries, its third
//   column coloured by the direction of the movement.
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor StockSummaryReport();
ReportDescriptor StockInTotalReport();
ReportDescriptor StockOutTotalReport();
ReportDescriptor StockInDetailReport();
ReportDescriptor StockOutDetailReport();
// The drill-down of the movements of the code (6 in, 8 out, 9 every movement).
ReportDescriptor StockMovesDrillDown(int code);

// The stock bill behind a movement, from its keys by_referbilltype and by_referbillid: "1" to
// "7" the in/out bill, "8" the transfer, "9" the stocktaking, "12" the cost adjustment; any
// other kind, and a row without a bill, none.
std::optional<ReportBill> StockMovementBill(const QStringList &keys);

// The condition of 出入库明细 of a 库存汇总表 row: every movement up to the end date D on the date
// of the time point (0 the bill date, 1 the audit date), in the warehouse when one is chosen
// (storeId above 0; movements of value alone kept), of the product.
QString StockSummaryDrillCondition(const QString &endDate, int timePoint, qint64 storeId, const QString &goodsId);

} // namespace xh::client
