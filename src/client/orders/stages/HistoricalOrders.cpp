/*
 * Creates the registered picker by name, runs it modally and copies the chosen row's id and code
 * out; each failure on the way gives nullopt.
 */
#include "client/orders/stages/HistoricalOrders.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/ListFrame.h"

#include <QVariant>
#include <memory>

namespace xh::client {

std::optional<PickedOrder> PickHistoricalOrder(QWidget *owner, bool allStages)
{
    const FormEntry *entry = Forms().find(HistoricalOrderPickerForm);
    if (!entry || !entry->create)
        return std::nullopt;
    // The unique_ptr deletes the picker on each return although it has an owner, so the row must
    // be read before leaving.
    std::unique_ptr<QWidget> made(entry->create(owner));
    auto *picker = qobject_cast<ListFrame *>(made.get());
    if (!picker)
        return std::nullopt;
    picker->setProperty("AllStages", allStages ? 1 : 0);
    if (!picker->ExecModal())
        return std::nullopt;
    const int row = picker->selectedRow();
    if (row < 0)
        return std::nullopt;
    return PickedOrder{picker->fieldValue(row, QStringLiteral("serviceid")).toLongLong(), picker->fieldText(row, QStringLiteral("billcode"))};
}

} // namespace xh::client
