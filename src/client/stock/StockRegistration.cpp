#include "client/stock/StockRegistration.h"

#include "client/stock/St_adjust.h"
#include "client/stock/St_adjust_edit1.h"
#include "client/stock/St_adjust_query1.h"
#include "client/stock/St_allot.h"
#include "client/stock/St_allot_edit1.h"
#include "client/stock/St_allot_query1.h"
#include "client/stock/St_bal.h"
#include "client/stock/St_bal_edit1.h"
#include "client/stock/St_bal_query1.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_inout_edit1.h"
#include "client/stock/St_inout_query1.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/St_totalstock.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/stock/StockKinds.h"

namespace xh::client {

namespace {

template <class Editor>
void registerStockKind(FormRegistry &r, const BillKind &kind, qint64 Editor::*id)
{
    RegisterBillKind(r, kind, {OpenMode::Edit, OpenMode::ViewOnly}, EditorOpener<Editor>(id));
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
    // The four stock bills, each opened in its editor or viewer.
    registerStockKind<TForm_ST_Inout_Edit1>(r, InOutBillKind(), &TForm_ST_Inout_Edit1::InoutId);
    registerStockKind<TForm_ST_Allot_Edit1>(r, TransferBillKind(), &TForm_ST_Allot_Edit1::BillId);
    registerStockKind<TForm_ST_Bal_Edit1>(r, StocktakingBillKind(), &TForm_ST_Bal_Edit1::BillId);
    registerStockKind<TForm_ST_Adjust_Edit1>(r, AdjustmentBillKind(), &TForm_ST_Adjust_Edit1::BillId);
}

} // namespace xh::client
