// The windows of the products subsystem on the main menu: 产品目录 (N230) and 价格查询
// (N92), and the product editor behind the product list's 新增/修改/复制产品. The product
// category tree (产品分类, N19) is the shared category editor, registered with the others.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterProductForms(FormRegistry &r);

} // namespace xh::client
