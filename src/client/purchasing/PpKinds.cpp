/*
 * Builds the two purchase rows of the bill catalogue, each once on first use, and returns the same
 * object by reference afterwards.
 */
#include "client/purchasing/PpKinds.h"
#include "common/rightcodes.h"

#include "client/purchasing/PpOrderQueryCalls.h"
#include "client/purchasing/PpPurchaseQueryCalls.h"

namespace xh::client {

const BillKind &PurchaseOrderKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"pp", "order", "采购订单", BillMethod::EditBill, 0, 0, 4, rights::function("采购订单"), rights::function("采购订单查询"), 0, {0}, 1, "N68"});
        // The descriptor function is stored, not called. It asks for this same kind, so calling it
        // here would re-enter the static's unfinished initialisation.
        k.listDescriptor = PpOrderQueryDescriptor;
        return k;
    }();
    return kind;
}

const BillKind &PurchaseBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"pp", "purchase", "采购单", BillMethod::EditBill, 0, 1, 5, rights::function("采购开单"), rights::function("采购查询"), 0, {1, 2}, 2, "N73"});
        k.listDescriptor = PpPurchaseQueryDescriptor;
        return k;
    }();
    return kind;
}

} // namespace xh::client
