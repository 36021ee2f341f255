#include "client/accounts/receipts/ChargeKinds.h"

namespace xh::client {

const BillKind &ReceiptBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "charge", "收款单", BillMethod::EditBill, 3, 0, 11, "16", "账款管理", "001", "收款开单", "003",
                                   "收付款查询", 3, {0}, 5, ""});
        k.noWindowYet = QStringLiteral("the receipt's editor and viewer (TForm_AC_Charge_Edit1) come with the receipts query; "
                                       "until then 收款明细's 单据 stays disabled");
        return k;
    }();
    return kind;
}

const BillKind &PaymentBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "charge", "付款单", BillMethod::EditBill, 3, 1, 12, "16", "账款管理", "002", "付款开单", "003",
                                   "收付款查询", 3, {1}, 5, ""});
        k.noWindowYet = ReceiptBillKind().noWindowYet;
        return k;
    }();
    return kind;
}

} // namespace xh::client
