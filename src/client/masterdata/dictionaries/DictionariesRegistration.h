// The dictionary windows of the base data joined to the main menu: 结算账户 (N140),
// 结算项目 (N139), 结算方式 (N141), 系统字典 (N7), 部门目录 (N31), 技术等级 (N197),
// 仓库目录 (N28), each opened modally after the menu's browse right.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterDictionaryForms(FormRegistry &r);

} // namespace xh::client
