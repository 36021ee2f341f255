// The money every bill form shares: how a stored amount is shown (the general float-to-text
// form), the figures a form reckons from its lines, and the amount of a plain line (quantity × price, rounded as
// the account set rounds amounts: purchase and stock bills). The money of sized lines (the
// calculation types of orders, quotes and outsourcing bills) builds on it
// (client/orders/common/BillMoney.h).
#pragma once

#include "client/foundation/helpers/TypedFigures.h"
#include "common/money.h"

#include <QString>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

struct LineColumn;

namespace BillMoney {

// The refusal of a total a form reckoned from its lines (项目金额, 项目数量) that is no figure of the
// books, of either sign (lines at the bound adding up beyond it), in the caption's words; empty
// for a figure.
QString totalRefusal(const QString &caption, double total);
// An amount as the server gave it (a stored number) as exact money; 0 for one out of range.
xh::Money storedMoney(double value);
// A number as the money edits show it: at most 15 significant digits, no trailing zeros,
// no grouping; "0" for zero; very large or small values in exponent form ("1E20").
QString generalText(double value);

// Figures a form reckons from a line's figures before it sends them (a product picked again
// adding to its quantity, a count's difference from the book, a price by a ratio, the value
// of a difference), reckoned as the books reckon them (common/money.h): sums and differences
// exactly, products and quotients rounded half away from zero at four places. So 0.1 and 0.2
// make 0.3, 22.9 against 23 is −0.1 and 12 by 1.2 is 14.4, where doubles make
// 0.30000000000000004, −0.10000000000000142 and 14.399999999999999, which the server refuses
// ("…最多保留4位小数"). A figure that is no decimal of at most four places within the bound (a
// quantity typed with five) is reckoned in doubles as it stands: no figure is guessed for it,
// and the save refuses it in the server's words.
double figureSum(double a, double b);
double figureDifference(double a, double b);
double figureProduct(double a, double b);
// a ÷ b; 0 when b is 0 (the ratio of nothing).
double figureQuotient(double a, double b);

// The rule of the lines that are a quantity at a price (purchase and stock bills, an order's
// materials): the current line's amt = qty × price of the figures as the line holds them,
// rounded as the account set rounds amounts, exactly (common/reckoning.h: what the server
// checks the line by, and keeps for a material).
void postQtyTimesPrice(xh::data::ClientDataSet &lines);

// How many places a field of a sized line (an order's, a quote's, an outsourcing bill's, a
// product picker's basket row of them) keeps: 2 for width, height, number, qty; 4 for price,
// amt, costprice, outprice, acreage, installcostprice; -1 for others.
int placesOfField(const QString &field);
// The rule a figure typed into such a line's column is read by, as the server's kinds declare
// the line's columns: sizes and counts (width, height, number, qty) at two places, rounded as
// typed, prices and costs at four; none below 0 but the quantity and the amount where the kind
// takes them below 0 (returns: an order's or a quote's returned piece lowers its totals).
// Nothing for a field that takes no figure.
std::optional<FigureRule> SizedLineFigureRule(const QString &field, bool returns);
// Every column of a sized line given its field's rule (SizedLineFigureRule).
void ReadSizedLineColumns(QList<LineColumn> &columns, bool returns);

} // namespace BillMoney


} // namespace xh::client
