/*
 * Sets up the purchase order list by handing its descriptor to the shared paged list window.
 */
#include "client/purchasing/Pp_order_query1.h"

#include "client/purchasing/PpOrderQueryCalls.h"

namespace xh::client {

TForm_PP_Order_Query1::TForm_PP_Order_Query1(QWidget *parent) : BillListWindow(PpOrderQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Order_Query1"));
}

} // namespace xh::client
