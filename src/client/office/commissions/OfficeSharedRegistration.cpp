#include "client/office/commissions/OfficeSharedRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/office/commissions/Oa_dispatchdetail.h"
#include "client/office/documents/Oa_sharedoc.h"

namespace xh::client {

void RegisterSharedOfficeForms(FormRegistry &r)
{
    r.add<TForm_OA_Sharedoc>(QStringLiteral("N115"));       // 共享文档
    r.add<TForm_OA_Dispatchdetail>(QStringLiteral("N123")); // 员工提成奖惩
}

} // namespace xh::client
