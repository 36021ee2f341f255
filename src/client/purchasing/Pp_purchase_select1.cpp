#include "client/purchasing/Pp_purchase_select1.h"

#include <QLineEdit>

namespace xh::client {

BillListDescriptor PpPurchaseSelectDescriptor()
{
    // What the return takes of a row, read besides the layout's columns; receipt lines with
    // quantity left, at opening and under every keyword.
    return PpSourceSelectDescriptor(
        QStringLiteral("引用采购单"), QStringLiteral("v_pp_purchase_select1"), QStringLiteral("purchasedetailid"),
        QStringLiteral("billcode,purchasedetailid,providerid,by_provider,by_providerbalance,departmentid,by_department,"
                       "salesmanid,by_salesman,goodsid,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,by_goodsbrand,"
                       "by_goodscolor,qty,referqty,price,remark,storeid,by_goodsstore"),
        QStringLiteral("billtype=0 and qty>referqty"));
}

TForm_PP_Purchase_Select1::TForm_PP_Purchase_Select1(QWidget *parent) : BillListWindow(PpPurchaseSelectDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase_Select1"));
    Named(SpeedButton3, "SpeedButton3");
    Edit1->setToolTip(PpSourceSelectHint());
}

QList<PpSourceLine> PickPurchaseReceiptLines(QWidget *owner)
{
    TForm_PP_Purchase_Select1 picker(owner);
    picker.ExecModal();
    return ChosenSourceLines(picker, 2);
}

} // namespace xh::client
