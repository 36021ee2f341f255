// The windows of the suppliers and outsourcers joined to the main menu: 厂商/外协目录 (N313)
// (厂商/外协分类, N312, is the category window of RegisterCustomerForms); and the supplier
// editor set as the opener of the partner pickers (PartnerEditorOpeners.h).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterSupplierForms(FormRegistry &r);

} // namespace xh::client
