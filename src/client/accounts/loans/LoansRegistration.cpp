#include "client/accounts/loans/LoansRegistration.h"

#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_loan_query1.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/accounts/loans/Ac_rebate_query1.h"
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterLoanForms(FormRegistry &r)
{
    // 员工借款开单 (shown modally over the main window until it is closed) and 员工借款查询; a loan
    // bill opens in its editor (修改单据, or 单据明细 to view: the reports).
    r.addAction(QStringLiteral("N204"), [](FormHost &host) { RunLoanEntry(host.HostWindow()); });
    r.add<TForm_AC_Loan_Query1>(QStringLiteral("N205"));
    RegisterBillKind(r, LoanBillKind(), {OpenMode::Edit, OpenMode::ViewOnly}, BillFormOpener<TForm_AC_Loan>());
    // 补充应收应付开单 (shown modally over the main window until it is closed) and 补充应收应付查询;
    // a supplementary bill opens in its editor, also as the viewer of the open items it made
    // (OpenSourceBill, sources 19, 20, 119, 120).
    r.addAction(QStringLiteral("N87"), [](FormHost &host) { RunRebateEntry(host.HostWindow()); });
    r.add<TForm_AC_Rebate_Query1>(QStringLiteral("N88"));
    RegisterBillKind(r, RebateBillKind(), {OpenMode::Edit, OpenMode::ViewOnly},
                     BillFormOpener<TForm_AC_Rebate>());
}

} // namespace xh::client
