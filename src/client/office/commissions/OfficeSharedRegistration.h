// The office windows of documents and staff pay: 共享文档 (N115), 员工提成奖惩 (N123), and
// 提成奖惩明细 of a staff member opened by name (Openable::StaffCommissionLines).
#pragma once

namespace xh::client {
class FormRegistry;
void RegisterSharedOfficeForms(FormRegistry &r);
} // namespace xh::client
