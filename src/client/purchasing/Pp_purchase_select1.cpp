#include "client/purchasing/Pp_purchase_select1.h"

#include <QLineEdit>

namespace xh::client {

BillListDescriptor PpPurchaseSelectDescriptor()
{
    BillListDescriptor d;
    d.caption = QStringLiteral("引用采购单");
    d.dialog = true;
    d.view = QStringLiteral("v_pp_purchase_select1 a");
    d.orderBy = QStringLiteral("purchasedetailid desc");
    d.countOrderBy = QStringLiteral("purchasedetailid asc");
    // What the return takes of a row, read besides the layout's columns.
    d.ownFields = QStringLiteral("billcode,purchasedetailid,providerid,by_provider,by_providerbalance,departmentid,by_department,"
                                 "salesmanid,by_salesman,goodsid,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,by_goodsbrand,"
                                 "by_goodscolor,qty,referqty,price,remark,storeid,by_goodsstore");
    d.keyField = QStringLiteral("purchasedetailid");
    d.gridName = QStringLiteral("引用采购单");
    // Receipt lines with quantity left, at opening and under every keyword.
    d.showCondition = QStringLiteral("billtype=0 and qty>referqty");
    d.keywordColumns = {QStringLiteral("a.billcode"),     QStringLiteral("a.by_provider"),   QStringLiteral("a.by_goodsno"),
                        QStringLiteral("a.by_goodsname"), QStringLiteral("a.by_goodsmodal"), QStringLiteral("a.by_goodsbrand"),
                        QStringLiteral("a.remark"),       QStringLiteral("a.by_salesman")};
    return d;
}

TForm_PP_Purchase_Select1::TForm_PP_Purchase_Select1(QWidget *parent) : BillListWindow(PpPurchaseSelectDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase_Select1"));
    Named(SpeedButton3, "SpeedButton3");
    Edit1->setToolTip(QStringLiteral("单据编号/厂商名称/产品编号/产品名称/规格型号/产品品牌/单据备注/业务员"));
}

QList<PpSourceLine> PickPurchaseReceiptLines(QWidget *owner)
{
    TForm_PP_Purchase_Select1 picker(owner);
    picker.ExecModal();
    return ChosenSourceLines(picker, 2);
}

} // namespace xh::client
