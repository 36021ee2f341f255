/*
 * Hands out the catalogue entries of the receipt and the payment, each built on its first call and
 * kept until the process ends, so callers may hold its address.
 */
#include "client/accounts/receipts/ChargeKinds.h"
#include "common/rightcodes.h"

namespace xh::client {

const BillKind &ReceiptBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "charge", "收款单", BillMethod::EditBill, 3, 0, 11, rights::function("收款开单"), rights::function("收付款查询"), 3, {0}, 5, ""});
    return kind;
}

const BillKind &PaymentBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "charge", "付款单", BillMethod::EditBill, 3, 1, 12, rights::function("付款开单"), rights::function("收付款查询"), 3, {1}, 5, ""});
    return kind;
}

} // namespace xh::client
