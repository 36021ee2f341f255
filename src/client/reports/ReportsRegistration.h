// The report windows of 统计报表, by the item names of their menu commands.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterReportForms(FormRegistry &r);

} // namespace xh::client
