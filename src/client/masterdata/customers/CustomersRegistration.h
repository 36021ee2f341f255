// The windows of the customers subsystem that menu commands open: 客户目录 (N135) and the
// category trees 客户分类 (N133), 产品分类 (N19) and 厂商/外协分类 (N312); and the one the
// navigation page's link opens: 客户生日提醒 (ShowForm_KHSR); the customer editor as the window of
// a customer (Openable::Customer).
// RegisterApplicationForms calls this once.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterCustomerForms(FormRegistry &r);

} // namespace xh::client
