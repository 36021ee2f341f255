#include "client/accounts/receipts/ReceiptsRegistration.h"

#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/Ac_charge_query1.h"
#include "client/accounts/receipts/Ac_chargeaccount_query1.h"
#include "client/accounts/receipts/ChargeKinds.h"
#include "client/accounts/receipts/Ac_counteract_query1.h"
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterReceiptForms(FormRegistry &r)
{
    // 收款开单 and 付款开单: one window, made knowing its kind, that also starts a bill from the
    // open items the open-items query hands it.
    r.addImporter<TForm_AC_Charge>(QStringLiteral("N75"), [](QWidget *) { return new TForm_AC_Charge(0); });
    r.addImporter<TForm_AC_Charge>(QStringLiteral("N76"), [](QWidget *) { return new TForm_AC_Charge(1); });
    // 收付款查询: receipts and payments in one list.
    r.add<TForm_AC_Charge_Query1>(QStringLiteral("N77"));
    // The receipt and the payment, two kinds of the catalogue in one table (ac_charge): a bill
    // of either opens in the editor of its stored kind (修改单据, or 单据明细 to view).
    for (const BillKind *kind : {&ReceiptBillKind(), &PaymentBillKind()})
        RegisterBillKind(r, *kind, {OpenMode::Edit, OpenMode::ViewOnly}, OpenChargeBill);
    // 账户余额查询: a modal list the menu shows and destroys.
    r.add(QStringLiteral("N85"), [](QWidget *owner) -> QWidget * { return new TForm_AC_Chargeaccount_Query1(owner); });
    // 未结应收应付查询: the partners' open receivables and payables.
    r.add<TForm_AC_Counteract_Query1>(QStringLiteral("N91"));
}

} // namespace xh::client
