// The settings and requests of 采购查询 (purchase receipts and returns): its query fields and
// scopes, the settings of the paged bill list it is a configuration of, and the requests of its
// actions (审核: the AA_EditBill list audit of kind 1; 反审核 and 删除: AA_NoPassDelBill op 0 and
// 1 of kind 1). Pure texts, tested against the exact texts; only the actions' send functions
// talk to the server.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillCalls.h"

#include <QColor>
#include <QList>
#include <QString>

namespace xh::client {

// The requests of the list's actions: 审核 of a purchase bill; 反审核 (op 0) and 删除 (op 1).
BillListRequest PpPurchaseListAudit();
BillListRequest PpPurchaseNoPassDel(int op);

// The seventeen entries of the query-field box, 按单据编号查询 .. 显示全部, with %1 where the
// typed value goes; every column under the view's alias a. 按开单日期查询 compares the date's
// text "yyyy-mm-dd" (a date-time column itself never matches a typed part of a date).
QList<BillQueryField> PpPurchaseQueryFields();

// The refusal of a right of 采购查询: "【审核】", "【打印】", ...
QString PpPurchaseQueryRefusal(const QString &what);

// The background of the second column by the kind of bill: a receipt (billtype 0) green, a
// return purple.
QColor PpPurchaseKindColour(int billType);

// The whole configuration of 采购查询; 修改单据 opens the bill by its kind (pp_purchase).
BillListDescriptor PpPurchaseQueryDescriptor();

} // namespace xh::client
