/*
 * Adds SMS entries to an order window's menu and, when one is triggered, opens the SMS dialog
 * about the order selected at that moment, after testing the right.
 */
#include "client/orders/stages/OrderSms.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stages/OrderActions.h"

#include <QAction>
#include <QMenu>

namespace xh::client {

void SendOrderSms(OrderListWindow &window, const QString &right, int target, int subKind)
{
    if (window.selectedRow() < 0 || window.SelectedOrderId <= 0)
        return;
    if (!HasRight(right)) {
        ShowInfo(OrderRefusal(right));
        return;
    }
    if (!ShowSmsSend(target, subKind, window.SelectedOrderId, &window))
        ShowInfo(QStringLiteral("本系统未安装短信功能！"));
}

QList<QAction *> AddOrderSmsEntries(OrderListWindow &window, const QString &right, const QList<OrderSmsEntry> &entries)
{
    QList<QAction *> actions;
    OrderListWindow *w = &window;
    for (const OrderSmsEntry &e : entries) {
        auto *entry = new QAction(e.caption, window.PopupMenu1);
        entry->setObjectName(QString::fromLatin1(e.name));
        entry->setEnabled(Forms().opens(Openable::RecordMessage, OpenMode::New));
        // Inserting each entry before LogAction keeps the given order: A then B end up as A, B,
        // LogAction.
        window.PopupMenu1->insertAction(window.LogAction, entry);
        // The lambda copies the right, target and sub-kind, so the entries need not outlive this
        // call; with the window as context it does not run after the window is gone.
        QObject::connect(entry, &QAction::triggered, w, [w, right, target = e.target, subKind = e.subKind] {
            SendOrderSms(*w, right, target, subKind);
        });
        actions << entry;
    }
    return actions;
}

} // namespace xh::client
