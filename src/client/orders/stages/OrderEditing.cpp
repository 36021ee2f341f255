/*
 * Opens a bill editor by its registered form name and reduces the outcome to 1 for saved and 0 for
 * everything else, a missing or unsuitable form included.
 */
#include "client/orders/stages/OrderEditing.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillForm.h"

#include <QMetaObject>
#include <memory>

namespace xh::client {

int OpenOrderEditor(QWidget *owner, qint64 serviceId)
{
    return OpenBillEditor(OrderEditorForm, owner, serviceId);
}

int OpenBillEditor(const QString &form, QWidget *owner, qint64 billId)
{
    const FormEntry *entry = Forms().find(form);
    if (!entry || !entry->create)
        return 0;
    std::unique_ptr<QWidget> made(entry->create(owner));
    auto *editor = qobject_cast<BillForm *>(made.get());
    if (!editor)
        return 0;
    editor->BillId = int(billId);
    // The editor's own modal exec() (SsBillEditor), found by name: it gives 1 after a save.
    int saved = 0;
    // The direct connection runs exec within this call, so saved is filled on return; a form with
    // no such invokable method counts as not saved.
    if (!QMetaObject::invokeMethod(editor, "exec", Qt::DirectConnection, Q_RETURN_ARG(int, saved)))
        return 0;
    return saved == 1 ? 1 : 0;
}

} // namespace xh::client
