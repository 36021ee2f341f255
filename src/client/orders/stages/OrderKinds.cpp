/*
 * Describes the order and the quote as two bill kinds, each built at its accessor's first call and
 * then shared, so callers may keep the reference.
 */
#include "client/orders/stages/OrderKinds.h"
#include "common/rightcodes.h"

namespace xh::client {

const BillKind &OrderBillKind()
{
    static const BillKind kind = MakeBillKind({"ss", "service", "业务单", BillMethod::SoEditBill, 0, 0, 7, rights::function("业务开单"), rights::function("业务查询"), 5, {0}, 3, "N53"});
    return kind;
}

const BillKind &QuoteBillKind()
{
    static const BillKind kind = MakeBillKind({"ss", "quote", "报价单", BillMethod::SoEditBill, 0, 2, 9, rights::function("报价开单"), rights::function("报价查询"), 5, {6}, 10, "N213"});
    return kind;
}

} // namespace xh::client
