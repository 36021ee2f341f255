/*
 * Gives the order stage windows their shared menu entries, panel buttons, lower-tab descriptions
 * and docs rights. The menu helpers insert in front of LogAction, so PopupMenu1 and LogAction must
 * exist before they are called, and of two entries inserted this way the later one stands lower.
 * The functions that open an order read the window's selection when they run, not when the entry
 * was added, and return quietly when no row or no order id is selected.
 */
#include "client/orders/stagewindows/StageWindowParts.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/bill/BillKinds.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stagewindows/Ss_detail1.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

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
    if (OpenBill(BillTables::Order, &window, window.SelectedOrderId, OpenMode::Edit) == 1)
        window.RefreshOrderRows(0);
}

OrderLowerTab OrderDetailTab(const OrderDetailTabSettings &settings)
{
    OrderLowerTab t;
    t.pageName = QString::fromLatin1(settings.page);
    t.caption = settings.caption;
    t.listName = QString::fromLatin1(settings.list);
    t.gridName = settings.gridName;
    t.view = QString::fromLatin1(settings.view);
    // With "serviceid" and "staffdetailid" the rows are ordered by "staffdetailid asc"; the %1 in
    // the condition is passed on unfilled.
    t.ownFields = QString::fromLatin1(settings.orderField) + QLatin1Char(',') + QString::fromLatin1(settings.keyField);
    t.orderBy = QString::fromLatin1(settings.keyField) + QStringLiteral(" asc");
    t.condition = settings.condition;
    return t;
}

QAction *AddViewerEntry(OrderListWindow &window, const char *name)
{
    auto *entry = new QAction(QStringLiteral("业务明细"), window.PopupMenu1);
    entry->setObjectName(QString::fromLatin1(name));
    window.PopupMenu1->insertAction(window.LogAction, entry);
    OrderListWindow *w = &window;
    // The window is the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(entry, &QAction::triggered, w, [w] { OpenSelectedOrder(*w); });
    return entry;
}

void OpenSelectedOrder(OrderListWindow &window)
{
    if (window.selectedRow() < 0 || window.SelectedOrderId <= 0)
        return;
    ShowOrderViewer(&window, window.SelectedOrderId);
}

QPushButton *AddPanelButton(OrderListWindow &window, const char *name, const QString &caption, bool first)
{
    auto *button = new QPushButton(caption, window.Panel5);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default, and Enter could click it.
    button->setAutoDefault(false);
    button->setMinimumWidth(90);
    // The cast is unchecked: Panel5 must already have a QVBoxLayout when this runs.
    auto *layout = static_cast<QVBoxLayout *>(window.Panel5->layout());
    if (first)
        layout->insertWidget(0, button);
    else
        layout->addWidget(button);
    return button;
}

QAction *AddEditEntry(OrderListWindow &window, const char *name)
{
    // All three insertions go before LogAction, so they end up in the order of the calls:
    // separator, entry, separator. The caller connects the returned action.
    window.PopupMenu1->insertSeparator(window.LogAction);
    auto *entry = new QAction(QStringLiteral("修改单据"), window.PopupMenu1);
    entry->setObjectName(QString::fromLatin1(name));
    window.PopupMenu1->insertAction(window.LogAction, entry);
    window.PopupMenu1->insertSeparator(window.LogAction);
    return entry;
}

void AddSmsEntries(OrderListWindow &window, const QString &right, const char *customerEntry, const char *designEntry,
                   const char *productionEntry)
{
    AddOrderSmsEntries(window, right,
                       {{customerEntry, QStringLiteral("发送短信"), 0, 0},
                        {designEntry, QStringLiteral("短信派工(设计)"), 1, 0},
                        {productionEntry, QStringLiteral("短信派工(加工)"), 1, 6}});
}

OrderDocsRights DocsRights(const QString &editRight, const QString &downloadRight)
{
    OrderDocsRights r;
    r.editRight = editRight;
    r.editRefusal = OrderRefusal(editRight);
    r.downloadRight = downloadRight;
    // Without a download right its refusal text stays empty too, while the edit right is looked up
    // unconditionally.
    if (!downloadRight.isEmpty())
        r.downloadRefusal = OrderRefusal(downloadRight);
    return r;
}

} // namespace xh::client
