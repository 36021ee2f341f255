/*
 * Builds the outsourcing bill's catalogue row on the first call and returns that same object
 * afterwards.
 */
#include "client/outsourcing/OtKinds.h"
#include "common/rightcodes.h"

#include "client/outsourcing/Ot_query1.h"

namespace xh::client {

const BillKind &OutsourcingBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ot", "out", "外协单", BillMethod::SoEditBill, 0, 1, 8, rights::function("外协开单"), rights::function("外协查询"), 4,
                                   {0}, 11, "N61"});
        // Assigned as a function, not called: OtOutQueryDescriptor itself asks for this kind,
        // which would re-enter the static's initialisation.
        k.listDescriptor = OtOutQueryDescriptor;
        return k;
    }();
    return kind;
}

} // namespace xh::client
