#include "client/accounts/receipts/ChargeKinds.h"

namespace xh::client {

const BillKind &ReceiptBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "charge", "收款单", BillMethod::EditBill, 3, 0, 11, "16", "账款管理", "001", "收款开单",
                                               "003", "收付款查询", 3, {0}, 5, ""});
    return kind;
}

const BillKind &PaymentBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "charge", "付款单", BillMethod::EditBill, 3, 1, 12, "16", "账款管理", "002", "付款开单",
                                               "003", "收付款查询", 3, {1}, 5, ""});
    return kind;
}

} // namespace xh::client
