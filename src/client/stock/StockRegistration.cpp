#include "client/stock/StockRegistration.h"

#include "client/stock/St_inout.h"
#include "client/stock/St_inout_query1.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/St_totalstock.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterStockForms(FormRegistry &r)
{
    r.add<TForm_ST_StockGroupCondition>(StockConditionsForm);
    r.add<TForm_ST_Inout>(QStringLiteral("N30"));        // 出入库开单
    r.add<TForm_ST_Inout_Query1>(QStringLiteral("N34")); // 出入库查询
    r.add<TForm_ST_TotalStock>(QStringLiteral("N24"));   // 总库存
    r.add<TForm_ST_PartStock>(QStringLiteral("N26"));    // 分仓库存
}

} // namespace xh::client
