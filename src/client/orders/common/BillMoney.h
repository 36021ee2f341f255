// The money of sized lines (orders, quotes and outsourcing bills), without widgets: what a
// line's area, amount and cost price become when it is posted by its calculation type, the
// display texts of a line, 实际金额 of the header, and the hint of the calculation types. The
// bill forms (SsBillForm, the outsourcing bills) bind these to their line set and edits; new
// lines made by code go through the same posting rule. How money texts are read and written
// and what the money edits do are every bill's (client/frames/bill/BillMoneyEdits.h).
//
// Numbers are doubles; every rounding goes through the decimal text of the value
// (FormatFixed), halves away from zero, so 0.125 at two places is 0.13.
#pragma once

#include "client/frames/bill/BillMoneyEdits.h"
#include "common/reckoning.h"

#include <QString>
#include <functional>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The account-set settings the money rules use.
struct MoneySettings {
    int amtPoint = 2;      // places of amounts; -1 unrounded (15 significant digits)
    int acreagePoint = 3;  // places of areas
    bool outPriceToItemCostPrice = false; // an outsourced line costs its 外协单价
    // The sign-in state's settings.
    static MoneySettings current();
};

// The answer of the cost read of an in-house line: failed (the cost price stays), no
// product row (0), or the product's 项目成本价.
struct ItemCostRead {
    bool ok = false;
    bool found = false;
    double value = 0;
    static ItemCostRead failed() { return {}; }
    static ItemCostRead none() { return {true, false, 0}; }
    static ItemCostRead of(double v) { return {true, true, v}; }
};
using ItemCostLookup = std::function<ItemCostRead(qint64 goodsId)>;

// The fields of one line the posting rule reads and writes (empty numbers are 0): the
// figures its amount is reckoned from, and what posting adds.
struct BillLineMoney : xh::money::LineFigures {
    qint64 goodsId = 0;
    double amt = 0;
    double acreage = 0;     // m²
    bool myProcess = false; // 自加工
    qint64 providerId = 0;
    QString providerName;
    double outPrice = 0;
    double costPrice = 0;
};

namespace BillMoney {

// The posting rule of a line, in this order: the area (type 2: width × height / 1000 /
// 1000 at the area places, else 0); the amount by type (0 qty × price, 1 number × price,
// 2 area × qty × price with the rounded area, 3 long side × qty × price, the long side in
// mm; another type keeps the amount) at the amount places; the cost: an in-house line
// loses its outsourcer and 外协单价 and costs its product's 项目成本价 (read through
// lookup; 0 without a product row; unchanged when the read fails), an outsourced line
// costs its 外协单价 when the setting says so, else keeps its cost price (at four places).
// The figures typed are taken as the line holds them: its columns read them at the places
// they keep (SizedLineFigureRule), nothing typed is cut here; the area and the amount are
// reckoned from them and rounded as the account set says.
void postLine(BillLineMoney &line, const MoneySettings &settings, const ItemCostLookup &lookup);

// The rule on the current line of a line set being edited or inserted: reads the fields,
// applies postLine and writes them back (and the display fields by_myprocess and
// by_calctype when the set has them as data fields). Fields the set lacks are 0 and
// left alone.
void postLine(xh::data::ClientDataSet &lines, const MoneySettings &settings, const ItemCostLookup &lookup);

// A value rounded at the given places (RoundToSetting: -1 keeps 15 significant digits,
// 0 to 4 places, any other 2).
double roundTo(int places, double value);
// A value at the places a line field keeps (2 or 4): the decimal rounded half away from zero
// (xh::money::keepPlaces: 2.675 is kept as 2.68).
double keepPlaces(double value, int places);
// Display texts of a line.
QString calcTypeCaption(int calcType); // "数量x单价" .. "长边x数量x单价", "" for others
QString mark(bool set);                // "√" or ""

// 实际金额: ((项目金额 + 安装费用) + 送货费用) − 优惠金额 in exact money, not clamped (a discount
// larger than the rest is negative); empty while one of them is no figure (a box holding a
// text it refuses: no figure is shown that nobody has).
std::optional<xh::Money> payable(std::optional<xh::Money> totalAmt, std::optional<xh::Money> installFee,
                    std::optional<xh::Money> deliveryFee, std::optional<xh::Money> discount);

} // namespace BillMoney

// The hint right of the line buttons: how the calculation types compute.
QString BillLineCalcHint();

} // namespace xh::client
