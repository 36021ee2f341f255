#include "client/masterdata/staff/StaffRegistration.h"

#include "client/masterdata/staff/Aa_staff.h"
#include "client/masterdata/staff/Aa_staff_birthday.h"
#include "client/masterdata/staff/Aa_staff_edit1.h"
#include "client/pickers/StaffPickers.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterStaffForms(FormRegistry &r)
{
    r.add<TForm_AA_Staff>(QStringLiteral("N32"));
    // The navigation page's 员工生日提醒.
    r.addAction(QStringLiteral("ShowForm_YGSR"), [](FormHost &host) { ShowStaffBirthdayList(host.HostWindow()); });
    // A staff member by his id (a new one in the department given as the category).
    r.addOpener(Openable::Staff, {OpenMode::New, OpenMode::Edit}, MasterEditorOpener<TForm_AA_Staff_Edit1>());
    // The column layout's copy picks its operators here.
    r.addPicker(Pickable::Operators, [](QWidget *owner) -> std::optional<QList<PickedRecord>> {
        const std::optional<QList<PickedStaff>> picked = PickStaff(owner, TForm_AA_Staff_Select2::OperatorsMode);
        if (!picked)
            return std::nullopt;
        QList<PickedRecord> operators;
        for (const PickedStaff &staff : *picked)
            operators.append({staff.staffid, staff.tablecode, staff.name});
        return operators;
    });
}

} // namespace xh::client
