#include "client/orders/queries/OrderQueriesRegistration.h"

#include "client/orders/queries/Ss_groupcondition.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOrderQueryForms(FormRegistry &r)
{
    r.add<TForm_SS_GroupCondition>(OrderConditionsForm);
}

} // namespace xh::client
