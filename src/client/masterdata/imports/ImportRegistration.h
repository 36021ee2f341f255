#pragma once

namespace xh::client {
class FormRegistry;
// 数据导入 (N128): the sheet import with the master-data types, 产品资料 chosen.
void RegisterImportForms(FormRegistry &r);
} // namespace xh::client
