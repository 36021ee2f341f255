// The office windows of documents and staff pay: 共享文档 (N115) and 员工提成奖惩 (N123).
#pragma once

namespace xh::client {
class FormRegistry;
void RegisterSharedOfficeForms(FormRegistry &r);
} // namespace xh::client
