/*
 * Fills the basket from picked product rows, each with a price worked out for the bill's customer.
 * On first show PricedFirstShow settles the basket's columns and reads the customer's discount, so
 * the opener must have set OutsourcerPrice and CustomerId before that. FillBasket then gives each
 * line the customer's last price, where the setting is on and one was read, or else the list price
 * times CustomerDisc. Neither price read can stop the picker: a failed one is logged and leaves
 * the factor at 1 or the last prices empty.
 */
#include "client/pickers/Aa_goods_select4.h"

#include "client/pickers/ProductPickerCalls.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <QLineEdit>

namespace xh::client {

namespace {

// The basket's columns; 单价 the price the lines take: the basket's own, typed over, or the
// outsourcer's, shown only. Its figures are typed as the lines they become take them (sizes
// and counts at two places, none below 0).
QList<LineColumn> goodsSelect4Basket(bool outsourcerPrice)
{
    using M = ColumnEditMode;
    QList<LineColumn> columns = {
        LineColumn(QStringLiteral("tablecode"), QStringLiteral("编号"), 80, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("name"), QStringLiteral("名称"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsunit"), QStringLiteral("单位"), 50, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("width"), QStringLiteral("宽"), 80),
        LineColumn(QStringLiteral("height"), QStringLiteral("高"), 80),
        outsourcerPrice ? LineColumn(QStringLiteral("outprice"), QStringLiteral("单价"), 70, M::ReadOnlyGrey)
                        : LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 70),
        LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 70),
        LineColumn(QStringLiteral("texture"), QStringLiteral("材料类型"), 120),
        LineColumn(QStringLiteral("textureheight"), QStringLiteral("材料厚度"), 80),
        LineColumn(QStringLiteral("ck_condition"), QStringLiteral("工艺要求"), 120),
        LineColumn(QStringLiteral("bd_condition"), QStringLiteral("装订要求"), 120),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 160),
    };
    BillMoney::ReadSizedLineColumns(columns, false);
    return columns;
}

} // namespace

TForm_AA_Goods_Select4::TForm_AA_Goods_Select4(QWidget *parent)
    : PricedGoodsPicker(QStringLiteral("选择项目和配件"), QStringLiteral("Form_AA_Goods_Select4"), GridName, GoodsSelect4Fields, 2, parent)
{
    GridConfigAction->setVisible(false);
    // The opener can set OutsourcerPrice only after construction, so the columns with the typed
    // price go in first; PricedFirstShow replaces them when the flag turns out to be set.
    SetBasketColumns(goodsSelect4Basket(false));
}

void TForm_AA_Goods_Select4::PricedFirstShow()
{
    if (OutsourcerPrice)
        SetBasketColumns(goodsSelect4Basket(true));
    // Has to run before the first FillBasket, which multiplies by CustomerDisc.
    ReadCustomerDiscount();
}

// Takes the factor from the first row of the answer. A failed call, an answer without rows or a
// disc that is no number leaves 1, which offers the list price undiscounted.
void TForm_AA_Goods_Select4::ReadCustomerDiscount()
{
    // Reset before the call, because the early return after a failure relies on it.
    CustomerDisc = 1;
    xh::DataSet rows;
    if (!RunCall(
            ReadFailedText, [&](auto &proxy) { rows = proxy.AA_GetDataSet(CustomerDiscountRequest(CustomerId)); },
            CallFailureTold::Logged))
        return;
    if (rows.rowCount() > 0) {
        bool ok = false;
        // A disc of 0.9 makes a list price of 200 an offered price of 180; ok is false for a value
        // that does not convert, and the factor then stays 1 instead of dropping to 0.
        const double disc = rows.value(0, QStringLiteral("disc")).toDouble(&ok);
        if (ok)
            CustomerDisc = disc;
    }
}

QString TForm_AA_Goods_Select4::PageCondition(const QString &listWhere) const
{
    return GoodsSelect4PageCondition(listWhere);
}

// Collects the prices inside the call and hands back a hash in which a missing key means "no last
// price"; FillBasket falls back to the list price for such products.
QHash<int, double> TForm_AA_Goods_Select4::LastPrices(const QList<int> &goodsIds) const
{
    QHash<int, double> prices;
    if (goodsIds.isEmpty())
        return prices;
    // The lambda fills prices batch by batch, so a failure in a later batch would leave the
    // earlier products with last prices and the others without. The result is kept in read so that
    // such a half-filled hash can be emptied below.
    const bool read = RunCall(
        ReadFailedText,
        [&](auto &proxy) {
            // A single product has a request of its own. The return here leaves only the lambda,
            // so the result of RunCall is still tested afterwards.
            if (goodsIds.size() == 1) {
                const xh::DataSet rows = proxy.AA_GetDataSet(LastPriceRequest(goodsIds.first(), CustomerId));
                if (rows.rowCount() > 0)
                    prices.insert(goodsIds.first(), rows.value(0, QStringLiteral("price")).toDouble());
                return;
            }
            // One request for a page; after 全部, one per thousand products, so that no
            // request grows without bound. Newest line first: the first row of a product
            // is its last price.
            constexpr int idsPerRequest = 1000;
            // 2500 products take three requests, from 0, 1000 and 2000; mid() stops at the end of
            // the list, so the last one carries the remaining 500.
            for (qsizetype from = 0; from < goodsIds.size(); from += idsPerRequest) {
                const xh::DataSet rows = proxy.AA_GetDataSet(LastPricesRequest(goodsIds.mid(from, idsPerRequest), CustomerId));
                for (int r = 0; r < rows.rowCount(); ++r) {
                    const int id = rows.value(r, QStringLiteral("goodsid")).toInt();
                    // QHash::insert replaces an existing value: without this test the oldest line
                    // read would win over the newest.
                    if (!prices.contains(id))
                        prices.insert(id, rows.value(r, QStringLiteral("price")).toDouble());
                }
            }
        },
        CallFailureTold::Logged);
    // After a failure the list prices with the discount stand in.
    if (!read)
        prices.clear();
    return prices;
}

void TForm_AA_Goods_Select4::FillBasket(const QList<int> &shownRows)
{
    QHash<int, double> last;
    // The last prices of all the rows are read together before the loop, not one call per row.
    // With the setting off, last stays empty and each line takes the discounted list price.
    if (signIn().UseNewPrice) {
        QList<int> ids;
        for (int r : shownRows)
            ids << fieldValue(r, QStringLiteral("goodsid")).toInt();
        last = LastPrices(ids);
    }
    using V = BasketValue;
    // What a line takes besides the warehouse and the product.
    const QList<BasketCopy> lineCopies = {{"itemcostprice", "itemcostprice", V::Number},
                                          {"installcostprice", "installcostprice", V::Number},
                                          {"myprocess", "myprocess", V::Flag},
                                          {"calctype", "calctype", V::Integer},
                                          {"providerid", "providerid", V::Integer},
                                          {"providername", "by_provider"},
                                          {"outprice", "outprice", V::NumberOrUnknown},
                                          {"width", "width", V::Number},
                                          {"height", "height", V::Number},
                                          {"texture", "texture"},
                                          {"textureheight", "textureheight"},
                                          {"ck_condition", "ck_condition"},
                                          {"bd_condition", "bd_condition"},
                                          {"dispatch_ds", "dispatch_ds", V::Flag},
                                          {"dispatch_wk", "dispatch_wk", V::Flag},
                                          {"dispatch_ex", "dispatch_ex", V::Flag},
                                          {"dispatch_is", "dispatch_is", V::Flag}};
    for (int r : shownRows) {
        const int goodsId = fieldValue(r, QStringLiteral("goodsid")).toInt();
        // The choice below goes by whether last holds the product, not by the amount, so a last
        // price of 0 is offered as 0 and does not fall back to the list price.
        const double listPrice = fieldValue(r, PriceField).toDouble();
        // The list price at the customer's discount to four places, as the books round a
        // product (1.2345 at 0.9 is 1.1111): the price the line keeps.
        const double price = last.contains(goodsId) ? last.value(goodsId) : BillMoney::figureProduct(listPrice, CustomerDisc);
        // The price is set by the lambda because it is worked out here and is no field of the row.
        // outprice is copied beside it whatever OutsourcerPrice says, so a line carries both
        // figures and the flag decides only which of them the basket shows.
        AppendBasketLine(r, StoreProductCopies() + lineCopies,
                         [price](xh::data::ClientDataSet &ds) { ds.setValue(QStringLiteral("price"), price); });
    }
}

} // namespace xh::client
