// The order editor (修改单据) as the stage windows open it, and the quote editor as the quote
// query opens it: the order entry registers it in
// the form registry under OrderEditorForm, a window on the bill layer (BillForm) with an
// invokable exec() that shows it modally and gives 1 after a save; the stage windows find it
// there, so that they need nothing of the order entry.
#pragma once

#include <QString>

class QWidget;

namespace xh::client {

inline const QString OrderEditorForm = QStringLiteral("SS_Edit2");
// The quote editor of the quote query, registered the same way.
inline const QString QuoteEditorForm = QStringLiteral("SS_Edit1");

// Opens the editor registered under the form name on the bill (its id) modally, owned by
// owner; 1 when it was saved, else 0 (also when no editor is registered).
int OpenBillEditor(const QString &form, QWidget *owner, qint64 billId);
// The order editor on the order (serviceid).
int OpenOrderEditor(QWidget *owner, qint64 serviceId);

} // namespace xh::client
