#include "client/orders/stages/OrderKinds.h"

namespace xh::client {

const BillKind &OrderBillKind()
{
    static const BillKind kind = MakeBillKind({"ss", "service", "业务单", BillMethod::SoEditBill, 0, 0, 7, "", "", "04001", "业务开单", "11001",
                                               "业务查询", 5, {0}, 3, "N53"});
    return kind;
}

const BillKind &QuoteBillKind()
{
    static const BillKind kind = MakeBillKind({"ss", "quote", "报价单", BillMethod::SoEditBill, 0, 2, 9, "", "", "02001", "报价开单", "03001",
                                               "报价查询", 5, {6}, 10, "N213"});
    return kind;
}

const BillKind &ReceiptBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "charge", "收款单", BillMethod::EditBill, 3, 0, 11, "16", "账款管理", "001", "收款开单", "003",
                                   "收付款查询", 3, {0}, 5, ""});
        k.noWindowYet = QStringLiteral("the receipt's editor and viewer (TForm_AC_Charge_Edit1) come with the money windows; "
                                       "until then 收款明细's 单据 stays disabled");
        return k;
    }();
    return kind;
}

} // namespace xh::client
