#include "client/accounts/cash/CashRegistration.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/cash/Ac_bankmove_query1.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/cash/Ac_cash_query1.h"
#include "client/accounts/cash/CashKinds.h"
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterCashForms(FormRegistry &r)
{
    // 其它收入 and 费用开支: one window, made knowing its kind.
    r.add(QStringLiteral("N79"), [](QWidget *) -> QWidget * { return new TForm_AC_Cash(0); });
    r.add(QStringLiteral("N80"), [](QWidget *) -> QWidget * { return new TForm_AC_Cash(1); });
    // 账户转账开单: shown modally over the main window until it is closed.
    r.addAction(QStringLiteral("N83"), [](FormHost &host) { RunBankmoveEntry(host.HostWindow()); });
    r.add<TForm_AC_Bankmove_Query1>(QStringLiteral("N84"));
    RegisterBillKind(r, BankmoveBillKind(), {OpenMode::Edit, OpenMode::ViewOnly},
                     BillFormOpener<TForm_AC_Bankmove>());
    // 收入费用查询: income and expense bills in one list.
    r.add<TForm_AC_Cash_Query1>(QStringLiteral("N81"));
    // The income and the expense, two kinds of the catalogue in one table (ac_cash): a bill of
    // either opens in the editor of its stored kind (修改单据, or to view).
    for (const BillKind *kind : {&IncomeBillKind(), &ExpenseBillKind()})
        RegisterBillKind(r, *kind, {OpenMode::Edit, OpenMode::ViewOnly}, OpenCashBill);
}

} // namespace xh::client
