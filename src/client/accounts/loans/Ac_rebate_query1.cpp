/*
 * Sets up the paged bill list from RebateQueryDescriptor and names the window.
 */
#include "client/accounts/loans/Ac_rebate_query1.h"

namespace xh::client {

TForm_AC_Rebate_Query1::TForm_AC_Rebate_Query1(QWidget *parent) : BillListWindow(RebateQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Rebate_Query1"));
}

} // namespace xh::client
