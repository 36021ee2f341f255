#include "client/frames/bill/PlainBills.h"
#include "client/orders/stagewindows/Ss_goodsdetail_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stagewindows/ProductionCalls.h"
#include "client/pickers/Aa_goods_select1.h"
#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

namespace {

using xh::data::ClientDataSet;

QList<LineColumn> materialsColumns()
{
    const QColor green(0, 0x80, 0);
    // Whom the cost price is hidden from has it hidden, and the amount made of it: both show
    // blank, and he has no price to type (the server costs his lines at the product's cost price).
    const bool hidden = CostPricesHidden();
    LineColumn price = hidden ? LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 80).blanked()
                              // Typed, the picker's 成本单价 proposed: a cost price, at most the bound
                              // of prices and not below 0, as the server holds it (order_production.cpp).
                              : LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 80).reading(StockCostPriceRule());
    LineColumn amount = LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 100, ColumnEditMode::ReadOnlyGrey);
    if (hidden)
        amount.blanked();
    return {
        LineColumn(QStringLiteral("by_goodsstore"), QStringLiteral("使用仓库"), 100, ColumnEditMode::ReadOnlyButton).textColour(green),
        LineColumn(QStringLiteral("by_goodsno"), QStringLiteral("编号"), 100, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsname"), QStringLiteral("名称"), 120, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsmodal"), QStringLiteral("型号"), 120, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsunit"), QStringLiteral("单位"), 40, ColumnEditMode::ReadOnlyGrey),
        // A material moves stock: not below 0, below the bound of a product's stock.
        LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 55).reading(StockQuantityRule()),
        price,
        amount,
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 150),
    };
}

} // namespace

TForm_SS_Goodsdetail_Edit1::TForm_SS_Goodsdetail_Edit1(QWidget *parent)
    : OrderDetailEditor(QStringLiteral("Form_SS_Goodsdetail_Edit1"), QStringLiteral("使用材料"), materialsColumns(), parent)
{
    // 金额 follows 数量 × 单价 at every post as the books reckon it, rounded as the account set
    // rounds amounts (unrounded, four places): what the server keeps for the line.
    ClientDataSet2->events.beforePost = [](ClientDataSet &d) { BillMoney::postQtyTimesPrice(d); };
    connect(DBGridEh2, &BillLineGrid::ellipsisClicked, this, &TForm_SS_Goodsdetail_Edit1::DBGridEh2EditButtonClick);
}

QJsonArray TForm_SS_Goodsdetail_Edit1::LoadRequest() const
{
    return MaterialsLoadRequest(ServiceId, UseType);
}

// 新增: one row per basket row of the picker, in its order (a product chosen again is a
// further row), with the basket's warehouse, quantity and cost price.
void TForm_SS_Goodsdetail_Edit1::SpeedButton1Click()
{
    if (!ClientDataSet2->isActive() || !DBGridEh2->postLine())
        return;
    TForm_AA_Goods_Select1 picker(this);
    picker.PriceCaption = QStringLiteral("成本单价");
    picker.ChooseWarehouse = 1;
    if (!picker.ExecModal())
        return;
    for (const QVariantMap &basket : picker.BasketRows())
        DBGridEh2->appendLine(
            [&](ClientDataSet &row) {
                const qint64 store = basket.value(QStringLiteral("storeid")).toLongLong();
                if (store > 0) {
                    row.setValue(QStringLiteral("storeid"), store);
                    row.setValue(QStringLiteral("by_goodsstore"), basket.value(QStringLiteral("store")));
                }
                row.setValue(QStringLiteral("goodsid"), basket.value(QStringLiteral("goodsid")).toLongLong());
                row.setValue(QStringLiteral("by_goodsno"), basket.value(QStringLiteral("tablecode")));
                row.setValue(QStringLiteral("by_goodsname"), basket.value(QStringLiteral("name")));
                row.setValue(QStringLiteral("by_goodsmodal"), basket.value(QStringLiteral("goodsmodal")));
                row.setValue(QStringLiteral("by_goodsunit"), basket.value(QStringLiteral("goodsunit")));
                row.setValue(QStringLiteral("qty"), basket.value(QStringLiteral("qty")).toDouble());
                row.setValue(QStringLiteral("price"), basket.value(QStringLiteral("price")).toDouble());
            },
            true);
}

void TForm_SS_Goodsdetail_Edit1::DBGridEh2EditButtonClick(const QString &field, int row)
{
    if (field != QLatin1String("by_goodsstore") || row < 0 || row >= ClientDataSet2->recordCount())
        return;
    ClientDataSet2->moveTo(row);
    if (ClientDataSet2->value(QStringLiteral("goodsid")).toLongLong() <= 0)
        return;
    TForm_AA_Store_Select2 picker(this);
    if (!picker.ExecModal() || !picker.Accepted)
        return;
    ClientDataSet2->edit();
    ClientDataSet2->setValue(QStringLiteral("storeid"), picker.SelectedId);
    ClientDataSet2->setValue(QStringLiteral("by_goodsstore"), picker.SelectedName);
    ClientDataSet2->post();
}

void TForm_SS_Goodsdetail_Edit1::BitBtn1Click()
{
    if (!DBGridEh2->postLine())
        return;
    // The first row without a warehouse stops the save and stays the current row.
    for (int r = 0; r < ClientDataSet2->recordCount(); ++r) {
        if (ClientDataSet2->valueAt(r, ClientDataSet2->fieldIndex(QStringLiteral("storeid"))).toLongLong() > 0)
            continue;
        DBGridEh2->selectCell(r, QStringLiteral("by_goodsstore"));
        ShowInfo(QStringLiteral("使用仓库不能为空，请添加！"));
        return;
    }
    SaveSlot(SoAction::SaveMaterials, 1, QStringLiteral("goodsdetailid"));
}

} // namespace xh::client
