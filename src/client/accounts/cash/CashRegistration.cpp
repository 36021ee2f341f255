#include "client/accounts/cash/CashRegistration.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/cash/Ac_bankmove_edit1.h"
#include "client/accounts/cash/Ac_bankmove_query1.h"
#include "client/accounts/cash/Ac_cash.h"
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
                     EditorOpener<TForm_AC_Bankmove_Edit1>(&TForm_AC_Bankmove_Edit1::BillId));
    // The income and the expense share ac_cash; their editor comes with 收入费用查询.
    BillKind cash = IncomeBillKind();
    cash.noWindowYet = QStringLiteral("收入费用单据的修改窗口随收入费用查询提供");
    RegisterBillKind(r, cash);
}

} // namespace xh::client
