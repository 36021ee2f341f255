// The windows of the customers subsystem that menu commands open: 客户目录 (N135) and
// 客户分类 (N133). RegisterApplicationForms calls this once.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterCustomerForms(FormRegistry &r);

} // namespace xh::client
