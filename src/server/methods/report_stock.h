// The stock reports (family 2) of RE_AllReport, all on one row source: the movements the books
// posted at the audits of the stock bills (st_move, one row per warehouse a line moved, and a
// row without a warehouse for a change of value only), the very rows that make the stock of
// every warehouse and the value of every product. A report sums or lists these rows and
// nothing else, so a detail sums to its summary, a drill-down to its row, and the stock
// summary's closing stock at a date is the stock the books held then.
#pragma once

#include "report_engine.h"

#include <QList>

namespace xh::server {

struct Registries;

// The row source in the client's dialect, to be written "(...) a": one row per movement.
// Columns: moveid, goodsid, storeid (null: value only), billtable, billid (the posted bill),
// billcode, by_referbilltype (the kind of stock bill: 3 in/out, 8 transfer, 9 stocktaking,
// 12 adjustment), movetype (the movement's kind in words: 其它入库, 采购入库, 业务领料, ...),
// billtype (the kind among the ten the windows offer: 业务领料 counts as 其它出库), inoutflag
// (0 in, 1 out), typeflag1 (0: every movement the books posted), billdate, empdate,
// departmentid, salesmanid, opid, empid, and in ten-thousandths qtyu (the quantity, never
// negative) and valueu (the signed change of the product's stock value).
QString stockMovements();

// The rows of the stock reports: 2/0 库存汇总表, 2/5 入库汇总表, 2/6 入库明细表, 2/7 出库汇总表,
// 2/8 出库明细表, 2/9 出入库明细 (the movements behind a stock row).
QList<ReportDef> stockReports();

void registerStockReports(Registries &r);

} // namespace xh::server
