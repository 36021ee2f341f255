#include "client/stock/StockRegistration.h"

#include "client/stock/St_stockgroupcondition.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterStockForms(FormRegistry &r)
{
    r.add<TForm_ST_StockGroupCondition>(StockConditionsForm);
}

} // namespace xh::client
