#pragma once

namespace xh::client {

class FormRegistry;

// The staff windows: 员工目录 (N32), 员工生日提醒 (the navigation link ShowForm_YGSR); the staff
// editor as the window of a staff member (Openable::Staff); the operator picker of the column
// layout's copy (Pickable::Operators).
void RegisterStaffForms(FormRegistry &r);

} // namespace xh::client
