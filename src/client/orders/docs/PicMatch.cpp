/*
 * Turns file names and picture sizes into the numbers of order lines. PicNameOf and PicSplitName
 * cut a name into parts, part 0 goes through PicMatchCondition into the item request, and
 * PicItemOf reads the reply row. The item's calctype then decides how the other parts are read.
 * The price has to be settled first, because both PicNumbers functions pass it to the reckoning.
 * Nothing is kept between calls, but the reckoning takes its decimal places from the sign-in
 * state.
 */
#include "client/orders/docs/PicMatch.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "common/reckoning.h"

#include <QFileInfo>
#include <cmath>

namespace xh::client {

namespace {

QString picText(const xh::DataSet &rows, int r, const char *field)
{
    // A null field becomes an empty text; the number readers below get 0 for it from the QVariant
    // conversion.
    const QVariant v = rows.value(r, QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

double picDouble(const xh::DataSet &rows, int r, const char *field)
{
    return rows.value(r, QString::fromLatin1(field)).toDouble();
}

qint64 picInt(const xh::DataSet &rows, int r, const char *field)
{
    return rows.value(r, QString::fromLatin1(field)).toLongLong();
}

bool picBool(const xh::DataSet &rows, int r, const char *field)
{
    return rows.value(r, QString::fromLatin1(field)).toLongLong() != 0;
}

// The parts from index `from` on, joined with nothing between them.
QString picMaterial(const QStringList &parts, int from)
{
    QString out;
    for (int i = from; i < parts.size(); ++i)
        out += parts[i];
    return out;
}

double picPart(const QStringList &parts, int i)
{
    // A missing part counts as 0, so a short name is accepted: A-2 under type 2 gives width 2,
    // height 0 and quantity 0.
    return i < parts.size() ? PicNumber(parts[i]) : 0.0;
}

// The area and the amount of a row by its calculation type, as the order's line rule posts the
// line the row becomes (xh::money::reckonLine, the account set's places): exactly, so that
// 0.765 × 3 shows 2.3 at two places, the amount the line gets, not the 2.29 of doubles.
void picReckon(PicNumbers &n, int calctype, double price)
{
    const SignInState &s = signIn();
    const xh::money::LineAmounts a =
        xh::money::reckonLine({calctype, n.width, n.height, n.number, n.qty, price}, s.AmtPoint, s.AcreagePoint);
    n.area = a.acreage;
    // A line without an amount shows 0.
    n.amount = a.amt.value_or(0);
}

} // namespace

QString PicNameOf(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    // The last dot is taken even at the start, so .jpg gives an empty name; a name without a dot
    // is returned whole.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

QString PicSeparatorOf(const QString &boxText)
{
    // Everything up to U+0020 is stripped at both ends only. A blank between two separators stays
    // and then separates too: " - _ " becomes "- _".
    int b = 0, e = int(boxText.size());
    while (b < e && boxText[b].unicode() <= 0x20)
        ++b;
    while (e > b && boxText[e - 1].unicode() <= 0x20)
        --e;
    const QString s = boxText.mid(b, e - b);
    return s.isEmpty() ? QStringLiteral("-") : s;
}

QStringList PicSplitName(const QString &name, const QString &separators)
{
    QStringList parts;
    QString current;
    for (const QChar c : name) {
        // Each character of the separator text works by itself, not as a sequence: A--2_x with the
        // separators -_ gives A, 2 and x.
        if (separators.contains(c)) {
            if (!current.isEmpty())
                parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no separator after it and is added here. An empty name, or one of
    // separators only, gives an empty list, which has no part 0.
    if (!current.isEmpty())
        parts << current;
    return parts;
}

double PicNumber(const QString &part)
{
    return StoredNumber(part).value_or(0.0);
}

QString PicMatchCondition(bool byCode, const QString &part0)
{
    // The part comes from a file name, which may hold an apostrophe, so it passes through QuoteSql
    // before it is set between quotes.
    return (byCode ? QStringLiteral("tablecode='") : QStringLiteral("name='")) + QuoteSql(part0) + QLatin1Char('\'');
}

QJsonArray PicItemRequest(const QString &condition)
{
    // An item out of use matches too, but one in use of the same name or code comes first.
    return TableQuery(0, QStringLiteral("v_aa_goodslist"), QStringLiteral("top 1 *"), QStringLiteral("useflag asc,name asc"), 1,
                      condition);
}

QJsonArray PicDiscountRequest(qint64 customerId)
{
    return TableQuery(0, QStringLiteral("v_aa_company"), QStringLiteral("disc"), QStringLiteral("companyid asc"), 1,
                      QStringLiteral("companyid=") + QString::number(customerId));
}

QJsonArray PicLastPriceRequest(qint64 goodsId, qint64 customerId)
{
    // The highest detail id with top 1 picks the newest line; the join is needed because the
    // customer is matched on the order, not on its line.
    return TableQuery(0, QStringLiteral("ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid"),
                      QStringLiteral("top 1 aa.price"), QStringLiteral("aa.servicedetailid desc"), 1,
                      QStringLiteral("aa.goodsid=") + QString::number(goodsId) + QStringLiteral(" and bb.customerid=")
                          + QString::number(customerId));
}

PicItem PicItemOf(const xh::DataSet &rows, int r)
{
    PicItem i;
    // PicItemRequest sorts useflag ascending, so a row with false here is the one it prefers.
    i.useflag = picBool(rows, r, "useflag");
    i.goodsid = picInt(rows, r, "goodsid");
    i.tablecode = picText(rows, r, "tablecode");
    i.name = picText(rows, r, "name");
    i.goodsmodal = picText(rows, r, "goodsmodal");
    i.by_goodsunit = picText(rows, r, "by_goodsunit");
    i.by_goodsbrand = picText(rows, r, "by_goodsbrand");
    i.by_goodscolor = picText(rows, r, "by_goodscolor");
    i.sprice = picDouble(rows, r, "sprice");
    i.storeid = picInt(rows, r, "storeid");
    i.by_store = picText(rows, r, "by_store");
    i.itemcostprice = picDouble(rows, r, "itemcostprice");
    i.installcostprice = picDouble(rows, r, "installcostprice");
    i.myprocess = picBool(rows, r, "myprocess");
    i.calctype = int(picInt(rows, r, "calctype"));
    i.providerid = picInt(rows, r, "providerid");
    i.by_provider = picText(rows, r, "by_provider");
    i.outprice = picDouble(rows, r, "outprice");
    i.width = picDouble(rows, r, "width");
    i.height = picDouble(rows, r, "height");
    i.texture = picText(rows, r, "texture");
    i.textureheight = picText(rows, r, "textureheight");
    i.ck_condition = picText(rows, r, "ck_condition");
    i.bd_condition = picText(rows, r, "bd_condition");
    i.dispatch_ds = picBool(rows, r, "dispatch_ds");
    i.dispatch_wk = picBool(rows, r, "dispatch_wk");
    i.dispatch_ex = picBool(rows, r, "dispatch_ex");
    i.dispatch_is = picBool(rows, r, "dispatch_is");
    i.by_myprocess = picText(rows, r, "by_myprocess");
    i.by_calctype = picText(rows, r, "by_calctype");
    return i;
}

double PicPrice(bool useNewPrice, PicLastPrice last, double lastPrice, double sprice, double discount)
{
    // Without the setting, last and lastPrice are not looked at.
    if (!useNewPrice)
        return BillMoney::figureProduct(sprice, discount);
    // With the setting on, a found price of 12.5 is returned as it is, without the discount; no
    // row with sprice 100 and discount 0.9 gives 90.
    switch (last) {
    case PicLastPrice::Found:
        return lastPrice;
    case PicLastPrice::NoRow:
        return BillMoney::figureProduct(sprice, discount);
    case PicLastPrice::Failed:
        break;
    }
    return 0;
}

PicNumbers PicNumbersFromName(const QStringList &parts, int calctype, double price)
{
    PicNumbers n;
    // The type decides where the material starts: A-2-3-4-PVC gives width 2, height 3, quantity 4
    // and material PVC for type 2, but quantity 2 and material 34PVC for type 0.
    switch (calctype) {
    case 0:
        n.qty = picPart(parts, 1);
        n.material = picMaterial(parts, 2);
        break;
    case 1:
        n.number = picPart(parts, 1);
        n.material = picMaterial(parts, 2);
        break;
    case 2:
    // Types 2 and 3 read the name alike; they can differ only in the reckoning, which gets the
    // type.
    case 3:
        n.width = picPart(parts, 1);
        n.height = picPart(parts, 2);
        n.qty = picPart(parts, 3);
        n.material = picMaterial(parts, 4);
        break;
    default:
        // An unknown type leaves before the reckoning, with all numbers 0 and no material.
        return n;
    }
    picReckon(n, calctype, price);
    return n;
}

PicNumbers PicNumbersFromPicture(const QStringList &parts, int calctype, double price, double widthMm, double heightMm)
{
    PicNumbers n;
    // The size is set before the type is checked, so a row of unknown type still carries the
    // picture's width and height, with area and amount 0.
    n.width = widthMm;
    n.height = heightMm;
    if (calctype < 0 || calctype > 3)
        return n;
    if (calctype == 1)
        n.number = picPart(parts, 1);
    else
        n.qty = picPart(parts, 1);
    n.material = picMaterial(parts, 2);
    // The conversion has to come before picReckon, which reads width and height from n: 1200 mm
    // must already be 120 there.
    if (calctype == 3) {
        n.width /= 10;
        n.height /= 10;
    }
    picReckon(n, calctype, price);
    return n;
}

int PicDotsPerInch(double pixelsPerMetre)
{
    // A metre has about 39.37 inches: 2835 pixels per metre gives 72.009, so 72.
    const double dpi = std::floor(pixelsPerMetre / 39.37);
    // NaN is not below 1, so it needs the finite test; converting it or an infinity to int would
    // be undefined.
    return dpi < 1 || !std::isfinite(dpi) ? 96 : int(dpi);
}

double PicMillimetres(int pixels, int dotsPerInch)
{
    // Inches times 2.54 times 10 is millimetres: 1000 pixels at 96 give 264.58, so 264. The cast
    // keeps the division from dropping the fraction. The resolution must not be 0; PicDotsPerInch
    // returns at least 1.
    return std::floor(double(pixels) / dotsPerInch * 2.54 * 10);
}

QString PicNumberText(double value)
{
    // Fifteen digits hide the binary remainder of doubles: 0.1 + 0.2 shows as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace xh::client
