// The requests and conditions of the product pickers with a basket (选择项目和配件 of the
// order forms, 选择配件和材料 of the purchase and stock bills and of one warehouse), of the
// price query (价格查询) and of the price history popup. Pure functions, tested against
// the exact texts; typed texts only have their quotes doubled.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

namespace xh::client {

// --- The pickers' price column ----------------------------------------------------------

// The column of v_aa_goodslist that carries the offered price for the opener's price
// caption: 参考进价 pprice, 参考售价 sprice, 成本单价 costprice, 最新进价 the latest
// purchase price "dbo.aa_getnewprice(goodsid)"; any other caption (none included) sprice.
QString PriceFieldForCaption(const QString &caption);

// --- Field lists ------------------------------------------------------------------------

// What every page of 选择项目和配件 reads before the operator's columns: the hidden values
// of a row and, last, the price column.
QString GoodsSelect4Fields(const QString &priceField);
// The same of 选择配件和材料 (purchase and stock bills).
QString GoodsSelect1Fields(const QString &priceField);
// The same of the one-warehouse picker (no price column: the warehouse's cost price).
inline const QString GoodsSelect2Fields =
    QStringLiteral("goodsid,by_goodspic,by_costprice,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,stock");

// --- Conditions -------------------------------------------------------------------------

// Products in use, and the first condition of the two product-list pickers.
inline const QString GoodsPickerInUse = QStringLiteral("useflag=0");

// A click on the category tree of the two product-list pickers: "useflag=0" for the root
// (an empty level code), else "useflag=0 and (levelcode like '<levelcode>%')".
QString GoodsPickerTreeCondition(const QString &levelCode);
// 查询 of the two product-list pickers: within the selected category (matched as a prefix,
// like a tree click; an empty level code for none or the root), the keyword anywhere in
// code, name, mnemonic, maker's code, origin, model, unit, brand code, brand or barcode.
QString GoodsPickerKeywordCondition(const QString &levelCode, const QString &typed);
// The page condition of 选择项目和配件: projects and parts only.
QString GoodsSelect4PageCondition(const QString &listWhere);
// The page condition of 选择配件和材料: no projects, and with hideZeroStock only products
// in stock.
QString GoodsSelect1PageCondition(const QString &listWhere, bool hideZeroStock);

// The one-warehouse picker: the root "storeid=<w>", a category
// "storeid=<w> and (levelcode like '<levelcode>%')".
QString StoreGoodsTreeCondition(int warehouseId, const QString &levelCode);
// 查询 of the one-warehouse picker: never outside the warehouse, within the selected
// category as a prefix, the keyword over code, name, mnemonic, maker's code, origin, model,
// unit and barcode.
QString StoreGoodsKeywordCondition(int warehouseId, const QString &levelCode, const QString &typed);
// Its page condition: with hideZeroStock only rows in stock.
QString StoreGoodsPageCondition(const QString &listWhere, bool hideZeroStock);

// --- Requests ---------------------------------------------------------------------------

// The customer's discount factor: [0, "v_aa_company", "disc", "companyid asc", 1, "companyid=<id>"].
QJsonArray CustomerDiscountRequest(int customerId);
// The price the customer was last charged for one product: the order line with the
// highest servicedetailid, "top 1 aa.price".
QJsonArray LastPriceRequest(int goodsId, int customerId);
// The same for several products at once (全选): every line of these products for the
// customer, newest first, "aa.goodsid,aa.price"; the first row of a product is its last
// price. Empty ids give an empty array (nothing to ask).
QJsonArray LastPricesRequest(const QList<int> &goodsIds, int customerId);
// The stock of one product in each warehouse: [0, "v_aa_partstorelist", "*", "by_store asc", 1, "goodsid=<id>"].
QJsonArray StoreStockRequest(int goodsId);

// --- 价格查询 ------------------------------------------------------------------------------

inline const QString PriceQueryView = QStringLiteral("v_ss_servicedetail a left join v_ss_service b on a.serviceid=b.serviceid");
inline const QString PriceQueryFields = QStringLiteral(
    "a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,b.billdate,b.by_customer,a.serviceid");
inline const QString PriceQueryOrder = QStringLiteral("a.servicedetailid desc");

// The condition of 查询, or the refusal to show: neither box ticked "请勾选客户信息或项目信息！",
// 客户信息 ticked and empty "请输入客户信息！", 项目信息 ticked and empty "请输入项目信息！".
// Texts are taken as typed (not trimmed); a box not ticked ignores its text.
struct PriceQueryCondition {
    QString where;   // when refusal is empty
    QString refusal; // the information box instead of a search
};
PriceQueryCondition PriceQueryWhere(bool byCustomer, const QString &customer, bool byProduct, const QString &product);

// --- The price history popup -------------------------------------------------------------

// The kinds of history: 0 purchase orders, 1 purchases, 2 sales, 3 outsourcing, 4 quotes.
enum class PriceHistoryKind { PurchaseOrder = 0, Purchase = 1, Sale = 2, Outsourcing = 3, Quote = 4 };

struct PriceHistoryColumn {
    QString field;   // the result column shown
    QString caption;
    int width = 80;
    int alignment = 0; // 0 left, 1 right
};

struct PriceHistoryQuery {
    QString caption;    // the window caption
    QString view;       // table or join
    QString fields;     // "top 50 ..." and the bill id
    QString orderBy;
    QString where;
    QString priceField; // the column whose value is taken
    QList<PriceHistoryColumn> columns;
};

// The query of a kind for one product; partnerId narrows kinds 2 to 4 (0: every partner);
// kinds 0 and 1 ignore it. Nothing for a kind outside 0..4.
std::optional<PriceHistoryQuery> PriceHistoryFor(int kind, int goodsId, int partnerId);

} // namespace xh::client
