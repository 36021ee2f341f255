// The order queries' part of the client: the combined order conditions (高级查询), which
// the stage windows find in the form registry as OrderConditionsForm (OpenOrderConditions).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOrderQueryForms(FormRegistry &r);

} // namespace xh::client
