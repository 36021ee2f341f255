// What the stage windows share beyond their descriptor: 修改单据 through the order editor,
// the SMS entries of the list menu, the rights of a 图文 tab.
#pragma once

#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stagewindows/OrderDocsTab.h"

#include <QList>
#include <QString>
#include <utility>

class QAction;
class QPushButton;

namespace xh::client {

class OrderListWindow;

// 修改单据 of the selected order: nothing without one; the right first (its refusal from the
// stage tables); then the order editor, and after a save the row is read again in place and
// the active lower tab with it.
void EditSelectedOrder(OrderListWindow &window, const QString &right);

// A button of the window's own beside the list (Panel5), first or last among the action buttons.
QPushButton *AddPanelButton(OrderListWindow &window, const char *name, const QString &caption, bool first);

// 修改单据 in the list menu before the SMS entries and 操作日志, between separators.
QAction *AddEditEntry(OrderListWindow &window, const char *name);

// The SMS entries of a stage window's list menu, before 操作日志: 发送短信 (the customer),
// 短信派工(设计) (the designers) and 短信派工(加工) (production staff), named as the window names
// them, each under the window's SMS right (OrderSms.h).
void AddSmsEntries(OrderListWindow &window, const QString &right, const char *customerEntry, const char *designEntry,
                   const char *productionEntry);

// A lower tab of the selected order's rows of one kind: its page and list names, caption and
// layout, the view with its key after the order column (ownFields "serviceid,staffdetailid"),
// ordered by the key, under a condition with %1 for the order's id.
struct OrderDetailTabSettings {
    const char *page;
    const char *list;
    QString caption;
    QString gridName;
    const char *view;
    const char *orderField; // the column naming the order: "serviceid", "referbillid"
    const char *keyField;   // "staffdetailid"
    QString condition;      // "typeflag=0 and serviceid=%1"
};
OrderLowerTab OrderDetailTab(const OrderDetailTabSettings &settings);

// 业务明细 in the list menu before 操作日志: the order viewer of the selected order. The window's
// double click opens it too (OpenSelectedOrder).
QAction *AddViewerEntry(OrderListWindow &window, const char *name);
// The order viewer of the selected row's order; nothing without one.
void OpenSelectedOrder(OrderListWindow &window);

// A 图文 tab that tests editRight for 新增, 修改, 删除, 批量新增 and downloadRight (may be
// empty) for 下载, each refused with the stage tables' text.
OrderDocsRights DocsRights(const QString &editRight, const QString &downloadRight);

} // namespace xh::client
