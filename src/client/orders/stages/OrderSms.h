// The SMS entries of the order windows (发送短信, 短信派工(设计), 短信派工(加工), 短信送货派工,
// 短信安装派工): each tests the window's own SMS right, then opens the SMS dialog about the
// selected order through ShowSmsSend with the entry's recipients.
#pragma once

#include <QList>
#include <QString>

class QAction;

namespace xh::client {

class OrderListWindow;

// An entry's recipients: ShowSmsSend's target and sub-kind.
struct OrderSmsEntry {
    const char *name;  // objectName: "N10"
    QString caption;   // "短信派工(设计)"
    int target = 0;
    int subKind = 0;
};

// The SMS of the selected order: nothing without one; the right (its refusal from the stage
// tables); then the dialog, or the notice that SMS is not available here.
void SendOrderSms(OrderListWindow &window, const QString &right, int target, int subKind);

// Inserts the entries into the window's list menu before 操作日志, each enabled where the SMS
// dialog is registered and sending SendOrderSms under the right.
QList<QAction *> AddOrderSmsEntries(OrderListWindow &window, const QString &right, const QList<OrderSmsEntry> &entries);

} // namespace xh::client
