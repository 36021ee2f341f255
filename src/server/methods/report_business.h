// The customer business reports (family 6) and the turnover reports (family 4) of
// RE_AllReport. Both stand on the business orders and on what the books hold of each: the
// order's receivable posted at 结算收款 (its open item in ac_counteract) and what receipts have
// settled of it. So 已收金额 is the order's 预收金额 plus what the books settled of its
// receivable, and 应收余额 what the books still hold open of it; a report never works out
// again what an order owes.
//
// 6/0 客户业务日报表, 6/1 客户业务月报表, 6/2 and 6/3 客户业务汇总表 per customer and per
// department, 6/17 客户业务对账表 (the order lines, with the order's figures on every line and
// the customer's running balance), 6/16 the years the monthly list offers; 4/0 日营业额汇总表,
// 4/1 月营业额汇总表, 4/2 营业额明细 (the bills behind a day or a month), 4/16 the years.
#pragma once

#include "report_engine.h"

#include <QList>

namespace xh::server {

struct Registries;

QList<ReportDef> businessReports();

void registerBusinessReports(Registries &r);

} // namespace xh::server
