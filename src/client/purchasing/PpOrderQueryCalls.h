// The settings and requests of 采购订单查询: its query fields, the settings of the paged bill list
// it is a configuration of, and the requests of its actions (the list's 审核 through
// AA_EditBill; 反审核, 删除, 终止/反终止整单 and 中止/反中止明细 through AA_NoPassDelBill). Pure
// texts, tested against the exact texts; only the descriptor's send functions talk to the server.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillCalls.h"

#include <QList>
#include <QString>

namespace xh::client {

// The kinds of AA_NoPassDelBill on a purchase order (element 2).
enum class PpOrderStateKind { Order = 0, Terminate = 4, Resume = 5, StopLine = 6, ResumeLine = 7 };

// The requests of the list's actions (BillCalls.h): 审核, the AA_EditBill list audit of an
// order; AA_NoPassDelBill op 0 (反审核 and the kinds 4-7) or 1 (删除) of the kind.
BillListRequest PpOrderListAudit();
BillListRequest PpOrderNoPassDel(int op, PpOrderStateKind kind);

// The fourteen entries of the query-field box, 按单据编号查询 .. 显示全部, with %1 where the typed
// value goes.
QList<BillQueryField> PpOrderQueryFields();

// The refusal of a right of 采购订单查询: "【审核】", "【打印】", ...
QString PpOrderQueryRefusal(const QString &what);

// The whole configuration of 采购订单查询; 修改单据 opens the order by its kind (pp_order).
BillListDescriptor PpOrderQueryDescriptor();

} // namespace xh::client
