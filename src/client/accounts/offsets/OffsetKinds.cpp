/*
 * Describes the offset bill once, as a static built on the first call and shared by every caller.
 */
#include "client/accounts/offsets/OffsetKinds.h"
#include "common/rightcodes.h"

namespace xh::client {

const BillKind &OffsetBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "income", "应收应付对冲单", BillMethod::EditBill, 3, 7, 33, rights::function("应收应付对冲开单"), rights::function("应收应付对冲查询"), 3, {7}, 30, "N89"});
    return kind;
}

} // namespace xh::client
