#include "client/stock/StockRegistration.h"

#include "client/stock/St_adjust.h"
#include "client/stock/St_adjust_query1.h"
#include "client/stock/St_allot.h"
#include "client/stock/St_allot_query1.h"
#include "client/stock/St_bal.h"
#include "client/stock/St_bal_query1.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_inout_query1.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/St_totalstock.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/stock/StockKinds.h"

namespace xh::client {

namespace {

// A stock bill opens in its entry form made its editor or viewer.
template <class Form>
void registerStockKind(FormRegistry &r, const BillKind &kind)
{
    RegisterBillKind(r, kind, {OpenMode::Edit, OpenMode::ViewOnly}, BillFormOpener<Form>());
}

} // namespace

void RegisterStockForms(FormRegistry &r)
{
    r.add(StockConditionsForm, [](QWidget *owner) -> QWidget * { return new ConditionPanelDialog(StockGroupConditions(), owner); });
    r.add<TForm_ST_Inout>(QStringLiteral("N30"));        // 出入库开单
    r.add<TForm_ST_Inout_Query1>(QStringLiteral("N34")); // 出入库查询
    r.add<TForm_ST_TotalStock>(QStringLiteral("N24"));   // 总库存
    r.add<TForm_ST_PartStock>(QStringLiteral("N26"));    // 分仓库存
    r.add<TForm_ST_Allot>(QStringLiteral("N41"));         // 调拨开单
    r.add<TForm_ST_Allot_Query1>(QStringLiteral("N42"));  // 调拨查询
    r.add<TForm_ST_Bal>(QStringLiteral("N48"));           // 盘点开单
    r.add<TForm_ST_Bal_Query1>(QStringLiteral("N49"));    // 盘点查询
    r.add<TForm_ST_Adjust>(QStringLiteral("N37"));        // 调价开单
    r.add<TForm_ST_Adjust_Query1>(QStringLiteral("N38")); // 调价查询
    // The four stock bills, each opened in its entry form as its editor or viewer.
    registerStockKind<TForm_ST_Inout>(r, InOutBillKind());
    registerStockKind<TForm_ST_Allot>(r, TransferBillKind());
    registerStockKind<TForm_ST_Bal>(r, StocktakingBillKind());
    registerStockKind<TForm_ST_Adjust>(r, AdjustmentBillKind());
}

} // namespace xh::client
