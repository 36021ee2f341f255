// The windows of the suppliers and outsourcers joined to the main menu: 厂商/外协目录 (N313)
// (厂商/外协分类, N312, is the category window of RegisterCustomerForms); and the supplier
// editor as the window of a supplier (Openable::Supplier).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterSupplierForms(FormRegistry &r);

} // namespace xh::client
