#include "client/frames/bill/BillMoneyEdits.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "common/reckoning.h"

#include "platform/dataset/ClientDataSet.h"

#include <QStringList>

namespace xh::client {

namespace BillMoney {

namespace {

// The figure a double stands for: the decimal of at most four places within the bound whose
// nearest double it is; none for any other value.
std::optional<xh::Money> exactFigure(double v)
{
    const std::optional<xh::Money> m = xh::Money::fromDouble(v);
    if (!m || !m->inRange() || m->toDouble() != v)
        return std::nullopt;
    return m;
}

// exact of the two figures, else (a figure that is none, or a result beyond the bound) what
// doubles make of them.
template <class Exact>
double reckonFigures(double a, double b, double inDoubles, Exact exact)
{
    const std::optional<xh::Money> x = exactFigure(a), y = exactFigure(b);
    if (!x || !y)
        return inDoubles;
    const xh::Money r = exact(*x, *y);
    return r.inRange() ? r.toDouble() : inDoubles;
}

} // namespace

double figureSum(double a, double b)
{
    return reckonFigures(a, b, a + b, [](xh::Money x, xh::Money y) { return x + y; });
}

double figureDifference(double a, double b)
{
    return reckonFigures(a, b, a - b, [](xh::Money x, xh::Money y) { return x - y; });
}

double figureProduct(double a, double b)
{
    return reckonFigures(a, b, a * b, [](xh::Money x, xh::Money y) { return x.times(y); });
}

double figureQuotient(double a, double b)
{
    if (b == 0)
        return 0;
    return reckonFigures(a, b, xh::money::keepPlaces(a / b, xh::Money::kScale), [](xh::Money x, xh::Money y) { return x.over(y); });
}

void postQtyTimesPrice(xh::data::ClientDataSet &lines)
{
    // Exactly, as the server checks it: the quantity and the price as the line holds them,
    // their product rounded once at the account set's places (a quantity of 1.235 at 2 is 2.47).
    const double qty = lines.value(QStringLiteral("qty")).toDouble(), price = lines.value(QStringLiteral("price")).toDouble();
    const std::optional<xh::Money> q = exactFigure(qty), p = exactFigure(price);
    // Figures beyond every amount keep what a double makes of them: the save refuses the line.
    if (!q || !p) {
        lines.setValue(QStringLiteral("amt"), RoundToConfigured(0, qty * price));
        return;
    }
    lines.setValue(QStringLiteral("amt"), xh::money::lineAmount(*q, *p, signIn().AmtPoint).toDouble());
}

QString totalRefusal(const QString &caption, double total)
{
    const FigureRule rule = FigureRule::amount().signedFigures();
    return TypedFigureRefusal(caption, HeldFigure(total, rule), rule);
}

xh::Money storedMoney(double value)
{
    return xh::Money::fromDouble(value).value_or(xh::Money());
}

QString generalText(double value)
{
    return FloatToText(value);
}

int placesOfField(const QString &field)
{
    static const QStringList two = {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("number"),
                                    QStringLiteral("qty")};
    static const QStringList four = {QStringLiteral("price"),    QStringLiteral("amt"),     QStringLiteral("costprice"),
                                     QStringLiteral("outprice"), QStringLiteral("acreage"), QStringLiteral("installcostprice")};
    if (two.contains(field, Qt::CaseInsensitive))
        return 2;
    if (four.contains(field, Qt::CaseInsensitive))
        return 4;
    return -1;
}

std::optional<FigureRule> SizedLineFigureRule(const QString &field, bool returns)
{
    const int places = placesOfField(field);
    if (places < 0)
        return std::nullopt;
    const FigureRule rule = FigureRule::number().keeping(places);
    const bool signedField = field.compare(QLatin1String("qty"), Qt::CaseInsensitive) == 0
                             || field.compare(QLatin1String("amt"), Qt::CaseInsensitive) == 0;
    return returns && signedField ? rule.signedFigures() : rule;
}

void ReadSizedLineColumns(QList<LineColumn> &columns, bool returns)
{
    for (LineColumn &c : columns)
        if (const std::optional<FigureRule> rule = SizedLineFigureRule(c.field, returns))
            c.reading(*rule);
}

} // namespace BillMoney

} // namespace xh::client
