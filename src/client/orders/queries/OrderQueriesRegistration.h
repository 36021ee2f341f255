// The order queries' part of the client: the combined order conditions (高级查询), which
// the stage windows find in the form registry as OrderConditionsForm (OpenOrderConditions);
// 报价查询 (menu entry N214); 引用历史业务, which the outsourcing bills find as
// HistoricalOrderPickerForm (PickHistoricalOrder).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOrderQueryForms(FormRegistry &r);

} // namespace xh::client
