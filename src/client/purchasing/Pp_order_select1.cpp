/*
 * Sets up the picker for purchase order lines by describing their view and columns to the shared
 * paged list window, which does the listing and choosing.
 */
#include "client/purchasing/Pp_order_select1.h"

#include "client/purchasing/PpTakeLines.h"

namespace xh::client {

// The rows go by orderdetailid, so two lines of one order stay separate choices although they
// share a billcode.
BillListDescriptor PpOrderSelectDescriptor()
{
    // What the receipt takes of a row, read besides the layout's columns.
    return PpSourceSelectDescriptor(
        QStringLiteral("引用采购订单"), QStringLiteral("v_pp_order_select1"), QStringLiteral("orderdetailid"),
        QStringLiteral("billcode,orderdetailid,providerid,by_provider,by_providerbalance,departmentid,by_department,"
                       "salesmanid,by_salesman,goodsid,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,by_goodsbrand,"
                       "by_goodscolor,qty,referqty,notqty,price,storeid,remark,by_store"),
        QString());
}

TForm_PP_Order_Select1::TForm_PP_Order_Select1(QWidget *parent) : BillListWindow(PpOrderSelectDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Order_Select1"));
    Edit1->setToolTip(PpSourceSelectHint());
}

} // namespace xh::client
