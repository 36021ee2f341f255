#include "client/orders/entry/OrdersEntryRegistration.h"

#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_edit1.h"
#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/orders/stages/OrderEditing.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOrderEntryForms(FormRegistry &r)
{
    r.add<TForm_SS_Reg2>(QStringLiteral("N53"));  // 业务开单
    r.add<TForm_SS_Reg1>(QStringLiteral("N213")); // 报价开单
    // 修改单据 of the stage windows (OpenOrderEditor), owned by the window that opens it.
    r.add(OrderEditorForm, [](QWidget *owner) -> QWidget * { return new TForm_SS_Edit2(owner); });
    // 修改 of the quote query (OpenBillEditor with QuoteEditorForm).
    r.add(QuoteEditorForm, [](QWidget *owner) -> QWidget * { return new TForm_SS_Edit1(owner); });
}

} // namespace xh::client
