#include "client/masterdata/staff/StaffRegistration.h"

#include "client/masterdata/staff/Aa_staff.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterStaffForms(FormRegistry &r)
{
    r.add<TForm_AA_Staff>(QStringLiteral("N32"));
}

} // namespace xh::client
