#include "client/orders/common/BillMoney.h"

#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/reckoning.h"

#include "platform/dataset/ClientDataSet.h"

#include <cmath>

namespace xh::client {

MoneySettings MoneySettings::current()
{
    const SignInState &s = signIn();
    MoneySettings m;
    m.amtPoint = s.AmtPoint;
    m.acreagePoint = s.AcreagePoint;
    m.outPriceToItemCostPrice = s.OutPriceToItemCostPrice;
    return m;
}

namespace BillMoney {

double roundTo(int places, double value)
{
    return RoundToSetting(places, value);
}

double keepPlaces(double value, int places)
{
    return xh::money::keepPlaces(value, places);
}

void postLine(BillLineMoney &line, const MoneySettings &settings, const ItemCostLookup &lookup)
{
    // 1. The area, square millimetres to square metres; 2. the amount from the area as stored
    // (rounded and cut to its field): the rule the server checks a save by.
    const xh::money::LineAmounts reckoned =
        xh::money::reckonLine(line, settings.amtPoint, settings.acreagePoint);
    line.acreage = reckoned.acreage;
    line.amt = reckoned.amt.value_or(line.amt);
    // 3. The cost.
    if (line.myProcess) {
        line.providerName.clear();
        line.providerId = 0;
        line.outPrice = 0;
        const ItemCostRead read = lookup ? lookup(line.goodsId) : ItemCostRead::failed();
        if (read.ok)
            line.costPrice = read.found ? read.value : 0;
    } else if (settings.outPriceToItemCostPrice) {
        line.costPrice = line.outPrice;
    }
    line.costPrice = keepPlaces(line.costPrice, 4);
}

namespace {

bool moneyHasField(const xh::data::ClientDataSet &ds, const QString &field)
{
    return ds.fieldIndex(field) >= 0;
}

bool moneyIsDataField(const xh::data::ClientDataSet &ds, const QString &field)
{
    const int i = ds.fieldIndex(field);
    return i >= 0 && !ds.fieldDef(i).calculated;
}

double moneyFloat(const xh::data::ClientDataSet &ds, const QString &field)
{
    return moneyHasField(ds, field) ? ds.asFloat(field) : 0;
}

void moneySet(xh::data::ClientDataSet &ds, const QString &field, const QVariant &value)
{
    if (!moneyIsDataField(ds, field))
        return;
    // Unchanged values are not written again; an empty field reads as 0 or "", so 0 and
    // "" leave it empty (an id of 0 is saved as null anyway).
    const QVariant now = ds.value(field);
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    if (number && (now.isNull() ? value.toDouble() == 0 : ds.asFloat(field) == value.toDouble()))
        return;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && now.toString().isEmpty())
        return;
    if (now == value)
        return;
    ds.setValue(field, value);
}

} // namespace

void postLine(xh::data::ClientDataSet &ds, const MoneySettings &settings, const ItemCostLookup &lookup)
{
    BillLineMoney line;
    line.goodsId = moneyHasField(ds, QStringLiteral("goodsid")) ? ds.asInteger(QStringLiteral("goodsid")) : 0;
    line.calcType = moneyHasField(ds, QStringLiteral("calctype")) ? int(ds.asInteger(QStringLiteral("calctype"))) : 0;
    line.width = moneyFloat(ds, QStringLiteral("width"));
    line.height = moneyFloat(ds, QStringLiteral("height"));
    line.number = moneyFloat(ds, QStringLiteral("number"));
    line.qty = moneyFloat(ds, QStringLiteral("qty"));
    line.price = moneyFloat(ds, QStringLiteral("price"));
    line.amt = moneyFloat(ds, QStringLiteral("amt"));
    line.myProcess = moneyHasField(ds, QStringLiteral("myprocess")) && ds.asBoolean(QStringLiteral("myprocess"));
    line.providerId = moneyHasField(ds, QStringLiteral("providerid")) ? ds.asInteger(QStringLiteral("providerid")) : 0;
    line.outPrice = moneyFloat(ds, QStringLiteral("outprice"));
    line.costPrice = moneyFloat(ds, QStringLiteral("costprice"));

    postLine(line, settings, lookup);

    moneySet(ds, QStringLiteral("acreage"), line.acreage);
    // Another calculation type keeps its amount. An amount worked out of a price the line has
    // not got (one the server does not show this operator) is unknown as well: null, never 0.
    const bool reckoned = line.calcType >= 0 && line.calcType <= 3;
    if (reckoned && moneyIsDataField(ds, QStringLiteral("price")) && ds.isNull(QStringLiteral("price"))) {
        if (moneyIsDataField(ds, QStringLiteral("amt")) && !ds.isNull(QStringLiteral("amt")))
            ds.setValue(QStringLiteral("amt"), QVariant());
    } else if (reckoned || !ds.isNull(QStringLiteral("amt"))) {
        moneySet(ds, QStringLiteral("amt"), line.amt);
    }
    if (line.myProcess) {
        moneySet(ds, QStringLiteral("by_provider"), QString());
        moneySet(ds, QStringLiteral("providerid"), qint64(0));
        moneySet(ds, QStringLiteral("outprice"), 0.0);
    }
    // An outsourcing price this operator may not see is unknown on the line (null): the cost
    // price that follows it is the server's to set, so it is left as it is.
    const bool outPriceUnknown = moneyIsDataField(ds, QStringLiteral("outprice")) && ds.isNull(QStringLiteral("outprice"));
    if (line.myProcess || (settings.outPriceToItemCostPrice && !outPriceUnknown))
        moneySet(ds, QStringLiteral("costprice"), line.costPrice);
    // The display fields the view delivers as data.
    moneySet(ds, QStringLiteral("by_myprocess"), mark(line.myProcess));
    moneySet(ds, QStringLiteral("by_calctype"), calcTypeCaption(line.calcType));
}

QString calcTypeCaption(int calcType)
{
    return xh::money::calcTypeCaption(calcType);
}

QString mark(bool set)
{
    return set ? QStringLiteral("√") : QString();
}

std::optional<xh::Money> payable(std::optional<xh::Money> totalAmt, std::optional<xh::Money> installFee,
                                 std::optional<xh::Money> deliveryFee, std::optional<xh::Money> discount)
{
    // Exactly, as the server reckons it: 5000.7 + 30 + 20 − 5000 is 50.7, never 50.6999999999998.
    if (!totalAmt || !installFee || !deliveryFee || !discount)
        return std::nullopt;
    return ((*totalAmt + *installFee) + *deliveryFee) - *discount;
}

} // namespace BillMoney

QString BillLineCalcHint()
{
    return QStringLiteral(
        "提示：宽x高=单个面积；长边，取宽与高的最大值；金额将根据您选择的计算方式自动计算。\r\n"
        "面积x数量x单价：宽和高单位为毫米(mm)，面积换算为平方米(㎡)。\r\n"
        "长边x数量x单价：长边以实际单位为准。");
}

} // namespace xh::client
