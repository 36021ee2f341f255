#include "client/frames/bill/BillMoneyEdits.h"

#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "common/reckoning.h"

#include "platform/dataset/ClientDataSet.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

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

bool readMoneyText(const QString &text, double *value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const std::optional<QString> plain = WithoutThousandsSeparators(text);
    if (!plain)
        return false;
    const QString t = *plain;
    if (!number.match(t).hasMatch())
        return false;
    const std::string s = t.startsWith(QLatin1Char('+')) ? t.mid(1).toStdString() : t.toStdString();
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

double moneyValue(const QString &text)
{
    double v = 0;
    return readMoneyText(text, &v) ? v : 0;
}

std::optional<xh::Money> readMoney(const QString &text)
{
    if (!readMoneyText(text, nullptr))
        return std::nullopt;
    // Read from its own text, exactly: 100.00005 is no amount of the books, not 100.0001.
    return xh::Money::parse(WithoutThousandsSeparators(text).value_or(QString()));
}

QString placesRefusal(const QString &caption, const QString &text)
{
    if (!readMoneyText(text, nullptr))
        return {};
    xh::Money::ParseError why = xh::Money::ParseError::None;
    if (xh::Money::parse(WithoutThousandsSeparators(text).value_or(QString()), &why) || why != xh::Money::ParseError::TooManyDecimals)
        return {};
    return QStringLiteral("%1最多保留%2位小数，请重新输入！").arg(caption).arg(xh::Money::kScale);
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

QString onLeave(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    // Grouped in thousands, the amount as meant; as typed in every other case.
    const std::optional<QString> plain = WithoutThousandsSeparators(text);
    double v = 0;
    if (plain && *plain != text.trimmed() && readMoneyText(text, &v))
        return *plain;
    return text;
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

} // namespace BillMoney

void KeepMoneyEditOnLeave(QLineEdit *edit)
{
    const QString kept = BillMoney::onLeave(edit->text());
    if (kept != edit->text())
        edit->setText(kept);
}

} // namespace xh::client
