// The order queries' part of the client: the combined order conditions (高级查询) become the
// opener the stage windows use (OpenOrderConditions).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOrderQueryForms(FormRegistry &r);

} // namespace xh::client
