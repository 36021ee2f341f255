#include "client/masterdata/staff/StaffRegistration.h"

#include "client/masterdata/staff/Aa_staff.h"
#include "client/masterdata/staff/Aa_staff_birthday.h"
#include "client/pickers/StaffPickers.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterStaffForms(FormRegistry &r)
{
    r.add<TForm_AA_Staff>(QStringLiteral("N32"));
    // The navigation page's 员工生日提醒.
    r.addAction(QStringLiteral("ShowForm_YGSR"), [](FormHost &host) { ShowStaffBirthdayList(host.HostWindow()); });
    // The column layout's copy picks its operators here.
    SetOperatorPicker([](QWidget *owner) { return PickStaff(owner, TForm_AA_Staff_Select2::OperatorsMode); });
}

} // namespace xh::client
