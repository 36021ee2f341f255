#include "client/orders/stagewindows/StageWindowParts.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/OrderListWindow.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderEditing.h"

#include <QAction>
#include <QMenu>

namespace xh::client {

void EditSelectedOrder(OrderListWindow &window, const QString &right)
{
    if (window.selectedRow() < 0 || window.SelectedOrderId <= 0)
        return;
    if (!HasRight(right)) {
        ShowInfo(OrderRefusal(right));
        return;
    }
    // The row stays where it is, showing what was saved; its lower tab is read with it.
    if (OpenOrderEditor(&window, window.SelectedOrderId) == 1)
        window.RefreshOrderRows(0);
}

void AddSmsEntries(OrderListWindow &window, const char *customerEntry, const char *designEntry, const char *productionEntry)
{
    const std::pair<const char *, QString> entries[] = {
        {customerEntry, QStringLiteral("发送短信")},
        {designEntry, QStringLiteral("短信派工(设计)")},
        {productionEntry, QStringLiteral("短信派工(加工)")},
    };
    for (const auto &[name, caption] : entries) {
        auto *entry = new QAction(caption, window.PopupMenu1);
        entry->setObjectName(QString::fromLatin1(name));
        entry->setEnabled(false);
        window.PopupMenu1->insertAction(window.LogAction, entry);
    }
}

OrderDocsRights DocsRights(const QString &editRight, const QString &downloadRight)
{
    OrderDocsRights r;
    r.editRight = editRight;
    r.editRefusal = OrderRefusal(editRight);
    r.downloadRight = downloadRight;
    if (!downloadRight.isEmpty())
        r.downloadRefusal = OrderRefusal(downloadRight);
    return r;
}

} // namespace xh::client
