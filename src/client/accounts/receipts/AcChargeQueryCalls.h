// The settings of 收付款查询 (receipts and payments in one list) without widgets: its query
// fields, the totals of a page, the kind colour of the second column and the whole descriptor
// of the paged bill list it is a configuration of. 审核, 反审核 and 删除 send, for every bill,
// the kind of that bill (0 receipt, 1 payment). Pure texts, tested against the exact texts;
// only the actions' send functions talk to the server. Which bills an operator sees is the
// server's business (the row scopes of ac_charge): no condition here narrows by the operator.
#pragma once

#include "client/frames/BillListWindow.h"
#include "common/dataset.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace xh::client {

// The sixteen entries of the query-field box, 按单据编号查询 .. 显示全部, each led by a blank,
// with %1 where the typed value goes; every column under the view's alias a. 按实收款查询 and
// 按实付款查询 compare the amount with the number typed ("a.factaramt=%1"), 按审核日期查询 the
// audit day's text.
QList<BillQueryField> AcChargeQueryFields();
// The entries whose value must be a number: 按实收款查询 (3) and 按实付款查询 (4).
constexpr int AcChargeReceivedField = 3;
constexpr int AcChargePaidField = 4;

// The sums of the rows of a page (billstate, billtype, factaramt, factapamt): 实收款 of receipts
// (billtype 0) and 实付款 of payments, pending and audited apart,
// "当前页待审核实收款：100，实付款：0；已审核实收款：0，实付款：40.5".
QString AcChargeTotalsText(const xh::DataSet &rows);

// The whole configuration of 收付款查询. kindOf gives the kind (billtype) of the bill of a key
// among the rows shown, -1 when none is: the actions send it.
BillListDescriptor AcChargeQueryDescriptor(std::function<int(qint64 key)> kindOf);

} // namespace xh::client
