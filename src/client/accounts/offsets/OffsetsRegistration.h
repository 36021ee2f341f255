// The windows of offset bills (应收应付对冲开单, 应收应付对冲查询, the editor and viewer of an offset
// bill), registered with the application's forms.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOffsetForms(FormRegistry &r);

} // namespace xh::client
