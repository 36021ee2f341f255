/*
 * Makes the family's editor an order editor and runs it modally for one order.
 */
#include "client/orders/entry/Ss_edit2.h"

#include <QApplication>
#include <memory>

namespace xh::client {

TForm_SS_Edit2::TForm_SS_Edit2(QWidget *parent) : SsBillEditor(OrderFormKind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Edit2"));
}

int EditBusinessOrder(qint64 serviceId)
{
    auto editor = std::make_unique<TForm_SS_Edit2>(QApplication::activeWindow());
    // Set before exec, so the editor knows its order when it opens.
    editor->BillId = serviceId;
    return editor->exec();
}

} // namespace xh::client
