#include "client/purchasing/Pp_order_select1.h"

namespace xh::client {

BillListDescriptor PpOrderSelectDescriptor()
{
    BillListDescriptor d;
    d.caption = QStringLiteral("引用采购订单");
    d.dialog = true;
    d.view = QStringLiteral("v_pp_order_select1 a");
    d.orderBy = QStringLiteral("orderdetailid desc");
    d.countOrderBy = QStringLiteral("orderdetailid asc");
    // What the receipt takes of a row, read besides the layout's columns.
    d.ownFields = QStringLiteral("billcode,orderdetailid,providerid,by_provider,by_providerbalance,departmentid,by_department,"
                                 "salesmanid,by_salesman,goodsid,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,by_goodsbrand,"
                                 "by_goodscolor,qty,referqty,notqty,price,storeid,remark,by_store,by_defaultstoreid,by_defaultstore");
    d.keyField = QStringLiteral("orderdetailid");
    d.gridName = QStringLiteral("引用采购订单");
    d.showCondition = QString();
    d.keywordColumns = {QStringLiteral("a.billcode"),     QStringLiteral("a.by_provider"),   QStringLiteral("a.by_goodsno"),
                        QStringLiteral("a.by_goodsname"), QStringLiteral("a.by_goodsmodal"), QStringLiteral("a.by_goodsbrand"),
                        QStringLiteral("a.remark"),       QStringLiteral("a.by_salesman")};
    return d;
}

TForm_PP_Order_Select1::TForm_PP_Order_Select1(QWidget *parent) : BillListWindow(PpOrderSelectDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Order_Select1"));
    Edit1->setToolTip(QStringLiteral("单据编号/厂商名称/产品编号/产品名称/规格型号/产品品牌/单据备注/业务员"));
}

} // namespace xh::client
