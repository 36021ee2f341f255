// The order list settings of the six stage windows, in which they differ (their stage, the
// start of their field list, their grid names, print kinds and scopes), and the actions they
// send. A stage window is OrderListWindow(StageWindowDescriptor(stage)) plus the lower tabs,
// buttons and dialogs of its own:
//
//     OrderListDescriptor d = StageWindowDescriptor(OrderStage::Confirmation);
//     d.lowerTabs << OrderLinesTab(OrderStage::Confirmation);
//     d.actions << StageMove(SoAction::Delete, "BitBtn3", "是否确定删除？", "删除失败！")
//               << StageMove(SoAction::Confirm, "BitBtn2", "是否确定确认通过？", "确认通过失败！");
//
// 高级查询 opens the combined conditions with the window's stage fixed; they come from the
// form registry (OpenOrderConditions), where the order queries register them.
#pragma once

#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stages/OrderStages.h"

#include <optional>

namespace xh::client {

// The settings of a stage window (Confirmation .. Audit): caption, conditions, view and
// order, field list start, main grid name, print kinds and counters, print right, scopes,
// 高级查询 with the stage fixed. Lower tabs and actions are the window's own.
OrderListDescriptor StageWindowDescriptor(OrderStage stage);

// The grid names of a stage window's lists: index 0 the main list ("业务确认主项"), 1.. the
// lower lists ("业务确认明细1", ...).
QString StageGridName(OrderStage stage, int list);

// The lower tab "项目" of a stage window: the selected order's lines (v_ss_servicedetail).
OrderLowerTab OrderLinesTab(OrderStage stage);

// A move of a business order as SoActionTable() has it (caption, right and the refusal
// naming it, whether the row leaves), sent with SendSoMove, with the window's control name,
// question and failure text. An action not in the table gives one without a request.
OrderListAction StageMove(int action, const QString &controlName, const QString &question, const QString &failedCallText);

} // namespace xh::client
