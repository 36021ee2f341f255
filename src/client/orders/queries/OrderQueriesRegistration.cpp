#include "client/orders/queries/OrderQueriesRegistration.h"

#include "client/orders/queries/Ss_groupcondition.h"
#include "client/orders/queries/Ss_query1.h"
#include "client/orders/queries/Ss_quote_query1.h"
#include "client/orders/queries/Ss_select1.h"
#include "client/orders/stages/HistoricalOrders.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOrderQueryForms(FormRegistry &r)
{
    r.add<TForm_SS_GroupCondition>(OrderConditionsForm);
    r.add<TForm_SS_Quote_Query1>(QStringLiteral("N214")); // 报价查询
    r.add<TForm_SS_Query1>(QStringLiteral("N59"));        // 业务查询
    // 引用历史业务 of the outsourcing bills (PickHistoricalOrder), owned by the bill's window.
    r.add(HistoricalOrderPickerForm, [](QWidget *owner) -> QWidget * { return new TForm_SS_Select1(owner); });
}

} // namespace xh::client
