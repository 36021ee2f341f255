#include "client/accounts/receipts/ReceiptsRegistration.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterReceiptForms(FormRegistry &r)
{
    // The receipt and the payment share ac_charge: the catalogue keeps the receipt's row under
    // the table (what opens a bill of it), the payment's by its module and kind.
    RegisterBillKind(r, ReceiptBillKind());
}

} // namespace xh::client
