// The purchase reports (RE_AllReport family 0) and the outsourcing reports (family 5). Each
// reads the audited bills only, the lines as the bills' saves wrote them and the quantities the
// server keeps on them (what receipts took of an order line, what is still open), so a summary
// row and the lines behind it are the same rows summed and listed.
//
// The aliases the windows' conditions name: a the bill header, b the purchase line (c the
// supplier or processor, f the product), p the outsourcing line.
#pragma once

#include "report_engine.h"

#include <QList>

namespace xh::server {

struct Registries;

// 0/2 采购订单汇总表 (per product), 0/3 采购订单明细表 (per order line; also the reminder of due
// order lines, under its condition on a.revdate, b.useflag and b.notqty), 0/4 and 0/5
// 采购入库汇总表 per product and per supplier, 0/6 and 0/7 采购退货汇总表, 0/8 采购入库明细表,
// 0/9 采购退货明细表; 5/0 and 5/1 外协业务汇总表 per item and per processor, 5/2 外协业务明细表.
QList<ReportDef> supplyReports();

void registerSupplyReports(Registries &r);

} // namespace xh::server
