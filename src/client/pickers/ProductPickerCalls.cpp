/*
 * Builds the SQL conditions, field lists and query arrays used to choose products and look up
 * their prices; it only returns values and keeps nothing but constant texts. For a list, a tree or
 * keyword condition comes first and the matching page condition appends the picker's suffix to it.
 * Suffixes are joined as bare " and ..." text, so a base condition must be non-empty and keep its
 * ors in parentheses. Typed text passes through QuoteSql before it is set between quotes, while
 * ids enter as numbers. The request functions wrap such conditions with TableQuery.
 */
#include "client/pickers/ProductPickerCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QStringList>

namespace xh::client {

namespace {

// The category part of a picker's condition: the subtree of the node's level code.
QString pickerCategoryPrefix(const QString &levelCode)
{
    // Callers pass a non-empty code. Level code 1.2. gives (levelcode like '1.2.%'), which takes
    // the category itself and everything under it.
    return QStringLiteral("(") + StartsWith(QStringLiteral("levelcode"), levelCode) + QLatin1Char(')');
}

} // namespace

// The result is spliced into a select list, so it may be an expression as well as a column. It is
// never empty, which the field lists below rely on because their fixed part ends in a comma.
QString PriceFieldForCaption(const QString &caption)
{
    if (caption == QStringLiteral("参考进价"))
        return QStringLiteral("pprice");
    if (caption == QStringLiteral("成本单价"))
        return QStringLiteral("costprice");
    if (caption == QStringLiteral("最新进价"))
        return QStringLiteral("dbo.aa_getnewprice(goodsid)");
    return QStringLiteral("sprice");
}

QString GoodsSelect4Fields(const QString &priceField)
{
    return QStringLiteral("goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,by_goodsbrand,by_goodscolor,useflag,"
                          "storeid,by_store,itemcostprice,installcostprice,myprocess,calctype,providerid,by_provider,"
                          "outprice,width,height,texture,textureheight,ck_condition,bd_condition,dispatch_ds,dispatch_wk,"
                          "dispatch_ex,dispatch_is,")
           + priceField;
}

QString GoodsSelect1Fields(const QString &priceField)
{
    return QStringLiteral("goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,by_goodsbrand,by_goodscolor,useflag,"
                          "storeid,by_store,itemcostprice,stock,")
           + priceField;
}

QString GoodsPickerTreeCondition(const QString &levelCode)
{
    if (levelCode.isEmpty())
        return GoodsPickerInUse;
    return GoodsPickerInUse + QStringLiteral(" and ") + pickerCategoryPrefix(levelCode);
}

QString GoodsPickerKeywordCondition(const QString &levelCode, const QString &typed)
{
    // Quotes are doubled once here for all the likes below: 5'A becomes 5''A. Empty typed text
    // gives like '%%', which matches any value that is not null.
    const QString k = QuoteSql(typed);
    // The category as a prefix of the level code, as a click on the tree selects it.
    QString where = levelCode.isEmpty()
                        ? GoodsPickerInUse
                        : QStringLiteral("(") + StartsWith(QStringLiteral("levelcode"), levelCode) + QStringLiteral(" and useflag=0)");
    where += QStringLiteral(" and (a.tablecode like '%") + k + QStringLiteral("%' or ");
    where += QStringLiteral(" (a.name like '%") + k + QStringLiteral("%' or a.namecode like '%") + k + QStringLiteral("%') or");
    where += QStringLiteral(" a.providerno like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.producingarea like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.goodsmodal like '%") + k + QStringLiteral("%'  or");
    where += QStringLiteral(" a.by_goodsunit like '%") + k + QStringLiteral("%' or a.by_brandcode like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.by_goodsbrand like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.barcode like '%") + k + QStringLiteral("%')");
    return where;
}

QString GoodsSelect4PageCondition(const QString &listWhere)
{
    // The inner parentheses matter: and binds tighter than or, so without them every goodsflag=1
    // row would be returned, whatever category or keyword listWhere asks for.
    return listWhere + QStringLiteral(" and (goodsflag=0 or goodsflag=1)");
}

QString GoodsSelect1PageCondition(const QString &listWhere, bool hideZeroStock)
{
    // stock<>0 keeps rows with negative stock and drops those whose stock is null. The goodsflag
    // test applies whether or not the box is set.
    return listWhere + (hideZeroStock ? QStringLiteral(" and (stock<>0)") : QString()) + QStringLiteral(" and goodsflag<>1");
}

QString StoreGoodsTreeCondition(int warehouseId, const QString &levelCode)
{
    const QString store = Equals(QStringLiteral("storeid"), warehouseId);
    if (levelCode.isEmpty())
        return store;
    return store + QStringLiteral(" and ") + pickerCategoryPrefix(levelCode);
}

QString StoreGoodsKeywordCondition(int warehouseId, const QString &levelCode, const QString &typed)
{
    const QString k = QuoteSql(typed);
    // 1=1 fills the category's place when none is selected, so the and on either side still has an
    // operand: warehouse 3 gives storeid=3 and 1=1 and (...).
    QString where = Equals(QStringLiteral("storeid"), warehouseId) + QStringLiteral(" and ");
    where += levelCode.isEmpty() ? QStringLiteral("1=1") : pickerCategoryPrefix(levelCode);
    where += QStringLiteral(" and (a.by_goodsno like '%") + k + QStringLiteral("%' or ");
    where += QStringLiteral(" (a.by_goodsname like '%") + k + QStringLiteral("%' or a.by_namecode like '%") + k + QStringLiteral("%') or");
    where += QStringLiteral(" a.by_providerno like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.producingarea like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.by_goodsmodal like '%") + k + QStringLiteral("%'  or");
    where += QStringLiteral(" a.by_goodsunit like '%") + k + QStringLiteral("%' or");
    where += QStringLiteral(" a.barcode like '%") + k + QStringLiteral("%')");
    return where;
}

QString StoreGoodsPageCondition(const QString &listWhere, bool hideZeroStock)
{
    return listWhere + (hideZeroStock ? QStringLiteral(" and stock<>0") : QString());
}

QJsonArray CustomerDiscountRequest(int customerId)
{
    return TableQuery(0, QStringLiteral("v_aa_company"), QStringLiteral("disc"), QStringLiteral("companyid asc"), 1,
                      Equals(QStringLiteral("companyid"), customerId));
}

namespace {
const QString lastPriceLineSource = QStringLiteral("ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid");
}

QJsonArray LastPriceRequest(int goodsId, int customerId)
{
    // top 1 with the descending servicedetailid picks the newest line. A customer who never had
    // the product yields no row, which is not the same as a price of 0.
    return TableQuery(0, lastPriceLineSource, QStringLiteral("top 1 aa.price"), QStringLiteral("aa.servicedetailid desc"), 1,
                      Equals(QStringLiteral("aa.goodsid"), goodsId) + QStringLiteral(" and ")
                          + Equals(QStringLiteral("bb.customerid"), customerId));
}

QJsonArray LastPricesRequest(const QList<int> &goodsIds, int customerId)
{
    // An empty list would produce "in ()", which is not valid SQL.
    if (goodsIds.isEmpty())
        return {};
    // Repeated ids are written once, in first-seen order: 7, 3, 7 becomes 7,3.
    QStringList ids;
    for (int id : goodsIds)
        if (!ids.contains(QString::number(id)))
            ids << QString::number(id);
    // There is no top here, because a row limit would count across all the products and could lose
    // some of them. The caller must keep the first row per goodsid; later ones are older prices.
    return TableQuery(0, lastPriceLineSource, QStringLiteral("aa.goodsid,aa.price"), QStringLiteral("aa.servicedetailid desc"), 1,
                      QStringLiteral("aa.goodsid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(") and ")
                          + Equals(QStringLiteral("bb.customerid"), customerId));
}

QJsonArray StoreStockRequest(int goodsId)
{
    return TableQuery(0, QStringLiteral("v_aa_partstorelist"), QStringLiteral("*"), QStringLiteral("by_store asc"), 1,
                      Equals(QStringLiteral("goodsid"), goodsId));
}

PriceQueryCondition PriceQueryWhere(bool byCustomer, const QString &customer, bool byProduct, const QString &product)
{
    // Customer text is checked before product text, so with both boxes ticked and both texts empty
    // only the customer message comes back.
    if (!byCustomer && !byProduct)
        return {QString(), QStringLiteral("请勾选客户信息或项目信息！")};
    // A seed that lets each ticked box append a clause starting with and; with both ticked a row
    // must meet both. Customer A alone gives 1=1 and (by_customer like '%A%' or by_customercode
    // like '%A%').
    QString where = QStringLiteral("1=1");
    if (byCustomer) {
        if (customer.isEmpty())
            return {QString(), QStringLiteral("请输入客户信息！")};
        const QString c = QuoteSql(customer);
        where += QStringLiteral(" and (by_customer like '%") + c + QStringLiteral("%' or by_customercode like '%") + c
                 + QStringLiteral("%')");
    }
    if (byProduct) {
        if (product.isEmpty())
            return {QString(), QStringLiteral("请输入项目信息！")};
        const QString p = QuoteSql(product);
        where += QStringLiteral(" and (by_goodsno like '%") + p + QStringLiteral("%' or by_goodsname like '%") + p
                 + QStringLiteral("%' or by_goodsnamecode like '%") + p + QStringLiteral("%')");
    }
    return {where, QString()};
}

// Starts from the product test, then the switch fills in the rest per kind. Each kind sorts
// descending on its detail id, so top 50 keeps the latest lines. Sales of product 12 to partner 5
// end with a.goodsid=12 and b.customerid=5.
std::optional<PriceHistoryQuery> PriceHistoryFor(int kind, int goodsId, int partnerId)
{
    PriceHistoryQuery q;
    q.where = Equals(QStringLiteral("a.goodsid"), goodsId);
    const QString lineJoin = PriceQueryView;
    const QString lineFields = QStringLiteral("a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,b.billdate");
    // The eleven columns of the order and quote kinds; the second and eighth differ.
    auto lineColumns = [](const QString &when, const QString &partnerField, const QString &partner,
                          const QString &priceField, const QString &price) {
        // Field names carry no alias here, because a.by_goodsno in the select list comes back as
        // by_goodsno. A name missing from the kind's fields would have no result column to show.
        return QList<PriceHistoryColumn>{
            {QStringLiteral("billdate"), when, 165, 0},
            {partnerField, partner, 165, 0},
            {QStringLiteral("by_goodsno"), QStringLiteral("编号"), 80, 0},
            {QStringLiteral("by_goodsname"), QStringLiteral("名称"), 200, 0},
            {QStringLiteral("by_goodsmodal"), QStringLiteral("型号"), 120, 0},
            {QStringLiteral("width"), QStringLiteral("宽"), 80, 1},
            {QStringLiteral("height"), QStringLiteral("高"), 80, 1},
            {priceField, price, 70, 1},
            {QStringLiteral("by_calctype"), QStringLiteral("计算方式"), 100, 0},
            {QStringLiteral("content"), QStringLiteral("制作内容"), 200, 0},
            {QStringLiteral("remark"), QStringLiteral("备注"), 200, 0},
        };
    };
    // Extends q.where in place, so a branch must call it before returning q. The column needs an
    // alias that the branch's view defines.
    const auto narrow = [&](const char *column) {
        if (partnerId != 0)
            q.where += QStringLiteral(" and ") + Equals(QString::fromLatin1(column), partnerId);
    };
    // An int outside the enumerators survives the cast, matches no case and reaches the nullopt at
    // the end.
    switch (PriceHistoryKind(kind)) {
    case PriceHistoryKind::PurchaseOrder:
    case PriceHistoryKind::Purchase: {
        const bool order = kind == 0;
        q.caption = order ? QStringLiteral("最近50次采购订货价格") : QStringLiteral("最近50次采购价格");
        q.view = order ? QStringLiteral("pp_orderdetail a") : QStringLiteral("pp_purchasedetail a");
        q.fields = QStringLiteral("top 50 price") + (order ? QStringLiteral(",orderid") : QStringLiteral(",purchaseid"));
        q.orderBy = order ? QStringLiteral("orderdetailid desc") : QStringLiteral("purchasedetailid desc");
        q.priceField = QStringLiteral("price");
        q.columns = {{QStringLiteral("price"), QStringLiteral("单价"), 120, 1}};
        return q;
    }
    case PriceHistoryKind::Sale:
        q.caption = QStringLiteral("最近50次销售价格");
        q.view = lineJoin;
        q.fields = QStringLiteral("top 50 a.price,") + lineFields + QStringLiteral(",b.by_customer,a.serviceid");
        q.orderBy = QStringLiteral("a.servicedetailid desc");
        q.priceField = QStringLiteral("price");
        q.columns = lineColumns(QStringLiteral("销售时间"), QStringLiteral("by_customer"), QStringLiteral("客户名称"),
                                QStringLiteral("price"), QStringLiteral("销售单价"));
        narrow("b.customerid");
        return q;
    case PriceHistoryKind::Outsourcing:
        q.caption = QStringLiteral("最近50次外协价格");
        q.view = lineJoin;
        q.fields = QStringLiteral("top 50 a.outprice,a.by_provider,") + lineFields + QStringLiteral(",a.serviceid");
        q.orderBy = QStringLiteral("a.servicedetailid desc");
        q.priceField = QStringLiteral("outprice");
        q.columns = lineColumns(QStringLiteral("外协时间"), QStringLiteral("by_provider"), QStringLiteral("外协厂商"),
                                QStringLiteral("outprice"), QStringLiteral("外协单价"));
        // The provider is on the line itself, hence alias a; sales and quotes test the customer on
        // the joined bill b.
        narrow("a.providerid");
        return q;
    case PriceHistoryKind::Quote:
        q.caption = QStringLiteral("最近50次报价价格");
        // Uses the same aliases a and b as PriceQueryView, so lineFields and the product test work
        // on quotes unchanged.
        q.view = QStringLiteral("v_ss_quotedetail a left join v_ss_quote b on a.quoteid=b.quoteid");
        q.fields = QStringLiteral("top 50 a.price,") + lineFields + QStringLiteral(",b.by_customer,a.quoteid");
        q.orderBy = QStringLiteral("a.quotedetailid desc");
        q.priceField = QStringLiteral("price");
        q.columns = lineColumns(QStringLiteral("报价时间"), QStringLiteral("by_customer"), QStringLiteral("客户名称"),
                                QStringLiteral("price"), QStringLiteral("报价单价"));
        narrow("b.customerid");
        return q;
    }
    return std::nullopt;
}

} // namespace xh::client
