/*
 * Keeps two process-wide callbacks in function-local statics, built on first use, which the
 * setters replace and the getters return by reference. Until one is set its getter returns an
 * empty std::function; calling that throws, so test it first.
 */
#include "client/masterdata/staff/StaffOpeners.h"

namespace xh::client {

namespace {

StaffSmsOpener &staffSmsOpener()
{
    static StaffSmsOpener opener;
    return opener;
}

PermissionGroupPicker &permissionGroupPicker()
{
    static PermissionGroupPicker picker;
    return picker;
}

} // namespace

void SetStaffSmsOpener(StaffSmsOpener opener)
{
    staffSmsOpener() = std::move(opener);
}

const StaffSmsOpener &StaffSms()
{
    return staffSmsOpener();
}

void SetPermissionGroupPicker(PermissionGroupPicker picker)
{
    permissionGroupPicker() = std::move(picker);
}

const PermissionGroupPicker &PermissionGroups()
{
    return permissionGroupPicker();
}

} // namespace xh::client
