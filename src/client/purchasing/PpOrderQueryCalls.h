// The settings and requests of 采购订单查询: its query fields, the settings of the paged bill list
// it is a configuration of, and the requests of its actions (the list's 审核 through
// AA_EditBill; 反审核, 删除, 终止/反终止整单 and 中止/反中止明细 through AA_NoPassDelBill). Pure
// texts, tested against the exact texts; only the descriptor's send functions talk to the server.
#pragma once

#include "client/frames/BillListWindow.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace xh::client {

// The kinds of AA_NoPassDelBill on a purchase order (element 2).
enum class PpOrderStateKind { Order = 0, Terminate = 4, Resume = 5, StopLine = 6, ResumeLine = 7 };

// ["0", op, kind, id, operator]: op 0 反审核 (and the kinds 4-7), 1 删除.
QJsonArray PpOrderNoPassDelRequest(int op, PpOrderStateKind kind, qint64 id, int operatorId);

// The list's 审核 of one order: the header (mode "0", no lists, audit "1", no line datasets);
// the six change arrays are sent as null.
QJsonArray PpOrderListAuditHeader(qint64 orderId, int operatorId);

// The fourteen entries of the query-field box, 按单据编号查询 .. 显示全部, with %1 where the typed
// value goes.
QList<BillQueryField> PpOrderQueryFields();

// The refusal of a right of 采购订单查询: "【审核】", "【打印】", ...
QString PpOrderQueryRefusal(const QString &what);

// The whole configuration of 采购订单查询 (the editor opener is the window's own).
BillListDescriptor PpOrderQueryDescriptor();

} // namespace xh::client
