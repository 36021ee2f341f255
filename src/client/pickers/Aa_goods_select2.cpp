/*
 * Offers the stock rows of a single warehouse in a paged list and collects the chosen products in
 * a basket. The tree, keyword and first conditions are all built from WarehouseId, so it has to be
 * set before the list first loads; PageCondition then adds the zero-stock choice to whichever of
 * them applies. Chosen rows are copied into the basket under the basket's own field names.
 */
#include "client/frames/bill/PlainBills.h"
#include "client/pickers/Aa_goods_select2.h"

#include "client/pickers/ProductPickerCalls.h"

#include "client/frames/bill/BillLineGrid.h"

#include "client/foundation/helpers/SignInState.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLayout>

namespace xh::client {

namespace {

// The list is set up with partstoreid, while the basket recognises a product by goodsid, so the
// two ids must not be exchanged in FillBasket.
ListFrameConfig goodsSelect2Config()
{
    ListFrameConfig c = ProductPicker::PickerConfig(QStringLiteral("选择配件和材料"), QStringLiteral("v_aa_partstore_stock1 a"),
                                                    GoodsSelect2Fields, QStringLiteral("partstoreid"),
                                                    QStringLiteral("by_goodsno"), TForm_AA_Goods_Select2::GridName);
    // The first click on a header sorts text Z to A, numbers small to large.
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    return c;
}

} // namespace

TForm_AA_Goods_Select2::TForm_AA_Goods_Select2(QWidget *parent) : ProductPicker(goodsSelect2Config(), 0, parent)
{
    setObjectName(QStringLiteral("Form_AA_Goods_Select2"));
    ListView1->setToolTip(QStringLiteral("双击选择产品"));
    Edit3->setToolTip(QStringLiteral("产品编号/产品名称/助记码/原厂编号/产地/规格型号/单位/条码"));
    AddPopupSeparator();
    resize(minimumSize());

    CheckBox1 = AddHideZeroStockBox();

    using M = ColumnEditMode;
    SetBasketColumns({
        LineColumn(QStringLiteral("tablecode"), QStringLiteral("编号"), 100, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("name"), QStringLiteral("名称"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsmodal"), QStringLiteral("型号"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsunit"), QStringLiteral("单位"), 40, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 45).reading(StockQuantityRule()),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 100),
    });
}

// Takes the operator's zero-stock setting from the sign-in state, with signals blocked so that
// setting the box does not count as a change made by the operator.
void TForm_AA_Goods_Select2::FirstShow()
{
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(signIn().HideZeroStock);
}

QString TForm_AA_Goods_Select2::TreeWhere(const QString &levelCode) const
{
    return StoreGoodsTreeCondition(WarehouseId, levelCode);
}

QString TForm_AA_Goods_Select2::KeywordWhere(const QString &levelCode, const QString &typed) const
{
    return StoreGoodsKeywordCondition(WarehouseId, levelCode, typed);
}

// The empty level code stands for no category, so the picker opens on the goods of the whole
// warehouse.
QString TForm_AA_Goods_Select2::FirstWhere() const
{
    return StoreGoodsTreeCondition(WarehouseId, QString());
}

QString TForm_AA_Goods_Select2::PageCondition(const QString &listWhere) const
{
    return StoreGoodsPageCondition(listWhere, CheckBox1->isChecked());
}

// A product whose basket quantity could be raised is finished there, so choosing it twice leaves
// one line. Otherwise a new line is made from pairs that name the basket field first and the list
// field second, as in tablecode taken from by_goodsno. Stock and price are marked as numbers, the
// other fields keep the default kind.
void TForm_AA_Goods_Select2::FillBasket(const QList<int> &shownRows)
{
    using V = BasketValue;
    for (int r : shownRows) {
        if (RaiseBasketQuantity(fieldValue(r, QStringLiteral("goodsid")).toInt()))
            continue;
        // The price is the warehouse's cost price.
        AppendBasketLine(r, {{"tablecode", "by_goodsno"},
                             {"name", "by_goodsname"},
                             {"goodsmodal", "by_goodsmodal"},
                             {"goodsunit", "by_goodsunit"},
                             {"stock", "stock", V::Number},
                             {"price", "by_costprice", V::Number}});
    }
}

} // namespace xh::client
