// Order lines from file names (图文自动匹配项目): splitting a file's name into the item and its
// numbers, the item lookup, the price, the numbers each calculation type reads, and the sizes
// of a picture. Pure functions, no widgets and no calls.
//
// A name such as 广告牌-2-PVC-白 is the item (its code or name), then, by the item's
// calculation type, the quantity (数量x单价), the number of copies (份数x单价) or width, height
// and quantity (面积x数量x单价, 长边x数量x单价), then the material. A picture gives width and
// height itself: its name carries the item, the quantity (or copies) and the material.
#pragma once

#include "common/dataset.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace xh::client {

// The name of a file without its folder and its last extension (A-2.final.jpg: A-2.final).
QString PicNameOf(const QString &path);
// The separator box's text without outer blanks and control characters; "-" when nothing is
// left.
QString PicSeparatorOf(const QString &boxText);
// Splits on every character of the separator text; runs of separators count as one, none at
// either end; no part is empty and nothing is trimmed.
QStringList PicSplitName(const QString &name, const QString &separators);
// A part read as a decimal number (C locale); 0 for anything else.
double PicNumber(const QString &part);

// The condition of the item of part 0: by code (tablecode) or name. Items out of use match
// too; the request (PicItemRequest) puts one in use first.
QString PicMatchCondition(bool byCode, const QString &part0);
// AA_GetDataSet of the item: ["0", "v_aa_goodslist", "top 1 *", "useflag asc,name asc", "1", condition].
QJsonArray PicItemRequest(const QString &condition);
// AA_GetDataSet of the customer's discount.
QJsonArray PicDiscountRequest(qint64 customerId);
// AA_GetPackData of the customer's last order price of the item.
QJsonArray PicLastPriceRequest(qint64 goodsId, qint64 customerId);

// The matched item's values as the lines take them.
struct PicItem {
    bool useflag = false;
    qint64 goodsid = 0;
    QString tablecode, name, goodsmodal, by_goodsunit, by_goodsbrand, by_goodscolor;
    double sprice = 0;
    qint64 storeid = 0;
    QString by_store;
    double itemcostprice = 0, installcostprice = 0;
    bool myprocess = false;
    int calctype = 0;
    qint64 providerid = 0;
    QString by_provider;
    double outprice = 0, width = 0, height = 0;
    QString texture, textureheight, ck_condition, bd_condition;
    bool dispatch_ds = false, dispatch_wk = false, dispatch_ex = false, dispatch_is = false;
    QString by_myprocess, by_calctype;
};
// The item of row r of the lookup's result.
PicItem PicItemOf(const xh::DataSet &rows, int r);

// How the customer's last price came back.
enum class PicLastPrice { Found, NoRow, Failed };
// The price of a matched item: with the latest-price setting the customer's last order
// price (found), else sprice × discount (no row), or 0 (the request failed); without it
// sprice × discount. The product to four places, half away from zero, as the books round it
// (BillMoney::figureProduct): 1.2345 × 0.9 is 1.1111.
double PicPrice(bool useNewPrice, PicLastPrice last, double lastPrice, double sprice, double discount);

// The numbers of one row.
struct PicNumbers {
    double width = 0, height = 0, number = 0, area = 0, qty = 0, amount = 0;
    QString material;
};
// From the name's parts (part 0 the item) by calculation type; area and amount as the order's
// line rule reckons them (xh::money::reckonLine at the area and amount settings), so that the
// list shows what the line will hold.
PicNumbers PicNumbersFromName(const QStringList &parts, int calctype, double price);
// From a picture's size in millimetres and the name's parts: part 1 is the quantity (the
// number of copies for 份数x单价), the rest material; 长边x数量x单价 takes centimetres.
PicNumbers PicNumbersFromPicture(const QStringList &parts, int calctype, double price, double widthMm, double heightMm);

// Dots per inch of a resolution in pixels per metre: the whole part of ppm / 39.37; a
// resolution below one dot per inch (none recorded, 0 or less) counts as 96.
int PicDotsPerInch(double pixelsPerMetre);
// Whole millimetres of a pixel count at a resolution.
double PicMillimetres(int pixels, int dotsPerInch);

// A number as the list shows it: general format, up to 15 significant digits.
QString PicNumberText(double value);

} // namespace xh::client
