#include "client/orders/queries/OrderQueriesRegistration.h"

#include "client/orders/queries/Ss_groupcondition.h"
#include "client/orders/stages/StageWindows.h"

namespace xh::client {

void RegisterOrderQueryForms(FormRegistry &)
{
    SetOrderConditionsOpener(RunOrderConditions);
}

} // namespace xh::client
