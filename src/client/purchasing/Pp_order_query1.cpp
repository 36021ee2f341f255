#include "client/purchasing/Pp_order_query1.h"

#include "client/purchasing/PpOrderQueryCalls.h"
#include "client/purchasing/Pp_order_edit1.h"

namespace xh::client {

namespace {

BillListDescriptor ppOrderQueryWindow()
{
    BillListDescriptor d = PpOrderQueryDescriptor();
    d.openEditor = [](QWidget *owner, qint64 orderId) {
        TForm_PP_Order_Edit1 editor(owner);
        editor.OrderId = int(orderId);
        editor.ViewOnly = 0;
        return editor.exec() != 0;
    };
    return d;
}

} // namespace

TForm_PP_Order_Query1::TForm_PP_Order_Query1(QWidget *parent) : BillListWindow(ppOrderQueryWindow(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Order_Query1"));
}

} // namespace xh::client
