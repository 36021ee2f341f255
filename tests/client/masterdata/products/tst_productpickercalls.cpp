// The texts the product pickers, the price query and the price history send, exactly.
#include "client/pickers/ProductPickerCalls.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

namespace {

// Flattens a request array into one line, so that an expected request can stand in a data row as
// plain text. QJsonValue::toString gives an empty string for anything that is not a string, so a
// number sent in place of text shows up as an empty part and fails the comparison. An empty array
// gives an empty text, which the row "no products" relies on.
QString pickerCallText(const QJsonArray &a)
{
    QStringList parts;
    for (const QJsonValue &v : a)
        parts << v.toString();
    return parts.join(QLatin1Char('|'));
}

// The text expected after the category condition when the keyword is O'N, shared by both keyword
// rows of conditions_data. The quote is doubled inside every SQL literal. The double blanks, as in
// "or  (a.name", belong to the expected text, because the comparison is exact.
const QString PickerKeywordTail = QStringLiteral(
    " and (a.tablecode like '%O''N%' or  (a.name like '%O''N%' or a.namecode like '%O''N%') or a.providerno like '%O''N%' or"
    " a.producingarea like '%O''N%' or a.goodsmodal like '%O''N%'  or a.by_goodsunit like '%O''N%' or a.by_brandcode like"
    " '%O''N%' or a.by_goodsbrand like '%O''N%' or a.barcode like '%O''N%')");

} // namespace

// Each slot with a _data partner runs once per row of that partner. The slots call free functions
// and compare the returned texts, so the class holds no state and the order of the slots does not
// matter.
class TstProductPickerCalls : public QObject {
    Q_OBJECT

private slots:
    // Four captions have a row of their own meaning; the remaining rows show that an absent or
    // unknown caption falls back to sprice.
    void priceField_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        // A default-constructed QString is null as well as empty, so this covers a picker that has
        // no price caption at all.
        QTest::newRow("none") << QString() << "sprice";
        QTest::newRow("sale") << "参考售价" << "sprice";
        QTest::newRow("purchase") << "参考进价" << "pprice";
        QTest::newRow("cost") << "成本单价" << "costprice";
        // This result is a function call and not a column name, so callers must put it into a
        // select list as an expression and cannot use it as a plain field name.
        QTest::newRow("newest") << "最新进价" << "dbo.aa_getnewprice(goodsid)";
        // The caption ends in a blank. It is compared whole and untrimmed, so it misses costprice
        // and takes the fallback sprice.
        QTest::newRow("whole text only") << "成本单价 " << "sprice";
        QTest::newRow("other") << "零售价" << "sprice";
    }
    void priceField()
    {
        QFETCH(QString, caption);
        QFETCH(QString, field);
        QCOMPARE(PriceFieldForCaption(caption), field);
    }

    // The price field from PriceFieldForCaption goes in as the argument and comes out as the last
    // entry of the list, which keeps the positions of the entries before it the same for every
    // price.
    void fieldLists()
    {
        QCOMPARE(GoodsSelect4Fields(QStringLiteral("sprice")),
                 QStringLiteral("goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,by_goodsbrand,by_goodscolor,useflag,"
                                "storeid,by_store,itemcostprice,installcostprice,myprocess,calctype,providerid,by_provider,"
                                "outprice,width,height,texture,textureheight,ck_condition,bd_condition,dispatch_ds,dispatch_wk,"
                                "dispatch_ex,dispatch_is,sprice"));
        // The price is appended as it stands, so the parentheses of the function call survive.
        // Comparing just the end is enough here, since the check above covers the rest of the
        // list.
        QVERIFY(GoodsSelect4Fields(QStringLiteral("dbo.aa_getnewprice(goodsid)")).endsWith(QStringLiteral(",dispatch_is,dbo.aa_getnewprice(goodsid)")));
        // The first twelve entries equal those of the select4 list; after itemcostprice this list
        // goes on with stock and the price.
        QCOMPARE(GoodsSelect1Fields(QStringLiteral("pprice")),
                 QStringLiteral("goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,by_goodsbrand,by_goodscolor,useflag,"
                                "storeid,by_store,itemcostprice,stock,pprice"));
        // A fixed list that takes no price field, unlike the two above.
        QCOMPARE(GoodsSelect2Fields, QStringLiteral("goodsid,by_goodspic,by_costprice,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,stock"));
    }

    // The texts are computed while the rows are built, so functions with different parameters
    // share one comparing slot. A crash in one of them therefore happens before the first row is
    // compared.
    void conditions_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // An empty level code stands for the root and adds no levelcode condition.
        QTest::newRow("tree root") << GoodsPickerTreeCondition(QString()) << "useflag=0";
        QTest::newRow("tree node") << GoodsPickerTreeCondition(QStringLiteral("1.")) << "useflag=0 and (levelcode like '1.%')";
        // At the root the useflag condition stands bare before the keyword part. In a category it
        // moves behind the level code, inside one pair of parentheses, so the two texts differ in
        // more than the added condition.
        QTest::newRow("keyword at the root") << GoodsPickerKeywordCondition(QString(), QStringLiteral("O'N"))
                                             << QStringLiteral("useflag=0") + PickerKeywordTail;
        // The category is a prefix of the level code, as for a click on the tree: "1." never finds "11.".
        QTest::newRow("keyword in a category") << GoodsPickerKeywordCondition(QStringLiteral("1."), QStringLiteral("O'N"))
                                               << QStringLiteral("(levelcode like '1.%' and useflag=0)") + PickerKeywordTail;
        // An empty keyword is not refused: it gives like '%%', which matches any text that is not
        // null. The first 40 characters reach just past the first "or", enough to show the
        // pattern.
        QTest::newRow("empty keyword") << GoodsPickerKeywordCondition(QString(), QString()).left(40)
                                       << "useflag=0 and (a.tablecode like '%%' or ";
        // The parentheses matter because "and" binds tighter than "or": without them a row with
        // goodsflag=1 would pass whatever its useflag is.
        QTest::newRow("select4 page") << GoodsSelect4PageCondition(QStringLiteral("useflag=0"))
                                      << "useflag=0 and (goodsflag=0 or goodsflag=1)";
        QTest::newRow("select1 page") << GoodsSelect1PageCondition(QStringLiteral("useflag=0"), false)
                                      << "useflag=0 and goodsflag<>1";
        // With the flag set, the stock condition goes between the given condition and the
        // goodsflag one; compare the row above, where it is left out.
        QTest::newRow("select1 page in stock") << GoodsSelect1PageCondition(QStringLiteral("useflag=0"), true)
                                               << "useflag=0 and (stock<>0) and goodsflag<>1";
        // The warehouse id takes the place that useflag=0 has in the goods tree, and it stays in
        // the condition at the root too.
        QTest::newRow("warehouse root") << StoreGoodsTreeCondition(2, QString()) << "storeid=2";
        QTest::newRow("warehouse node") << StoreGoodsTreeCondition(2, QStringLiteral("1.2.")) << "storeid=2 and (levelcode like '1.2.%')";
        // At the root 1=1 fills the place of the category condition, so the keyword part can
        // follow with "and" in both cases. The searched columns differ from PickerKeywordTail:
        // by_goodsno and by_goodsname replace tablecode and name, and there are no brand columns.
        QTest::newRow("warehouse keyword at the root")
            << StoreGoodsKeywordCondition(2, QString(), QStringLiteral("x"))
            << "storeid=2 and 1=1 and (a.by_goodsno like '%x%' or  (a.by_goodsname like '%x%' or a.by_namecode like '%x%') or"
               " a.by_providerno like '%x%' or a.producingarea like '%x%' or a.by_goodsmodal like '%x%'  or a.by_goodsunit like"
               " '%x%' or a.barcode like '%x%')";
        // The 68 characters end right after the first keyword pattern, which is far enough to show
        // the category in place of 1=1 and the doubled quote in a'b.
        QTest::newRow("warehouse keyword in a category")
            << StoreGoodsKeywordCondition(3, QStringLiteral("1."), QStringLiteral("a'b")).left(68)
            << "storeid=3 and (levelcode like '1.%') and (a.by_goodsno like '%a''b%'";
        // Without the stock filter the condition comes back unchanged; the next row adds stock<>0
        // at the end.
        QTest::newRow("warehouse page") << StoreGoodsPageCondition(QStringLiteral("storeid=2"), false) << "storeid=2";
        QTest::newRow("warehouse page in stock") << StoreGoodsPageCondition(QStringLiteral("storeid=2"), true) << "storeid=2 and stock<>0";
    }
    void conditions()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Read between the bars, an expected text is: "0", the table or view, the fields, the order,
    // "1" and the condition.
    void requests_data()
    {
        QTest::addColumn<QJsonArray>("request");
        QTest::addColumn<QString>("expected");
        QTest::newRow("discount") << CustomerDiscountRequest(4) << "0|v_aa_company|disc|companyid asc|1|companyid=4";
        // top 1 together with the descending servicedetailid picks the newest line by id, not by a
        // date. The join is needed because the customer is a column of ss_service, here bb.
        QTest::newRow("last price")
            << LastPriceRequest(12, 4)
            << "0|ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid|top 1 aa.price|aa.servicedetailid desc|1|"
               "aa.goodsid=12 and bb.customerid=4";
        // The repeated 12 is sent once and the order of first appearance is kept: 12, 7, 12, 9
        // becomes 12,7,9. There is no top, so a product may come back several times; the
        // descending id puts its newest price first.
        QTest::newRow("last prices of a page")
            << LastPricesRequest({12, 7, 12, 9}, 4)
            << "0|ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid|aa.goodsid,aa.price|aa.servicedetailid desc|1|"
               "aa.goodsid in (12,7,9) and bb.customerid=4";
        // An empty product list gives an empty array in place of a request with an empty "in ()".
        // A caller has to test for that before sending.
        QTest::newRow("no products") << LastPricesRequest({}, 4) << "";
        QTest::newRow("stock per warehouse") << StoreStockRequest(5) << "0|v_aa_partstorelist|*|by_store asc|1|goodsid=5";
    }
    void requests()
    {
        QFETCH(QJsonArray, request);
        QFETCH(QString, expected);
        QCOMPARE(pickerCallText(request), expected);
    }

    // The two flags decide which texts count. In every row exactly one of where and refusal is
    // filled.
    void priceQuery_data()
    {
        QTest::addColumn<bool>("byCustomer");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("byProduct");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("refusal");
        // Both texts are filled but neither flag is set, so the query is refused: text alone does
        // not select a condition.
        QTest::newRow("neither") << false << "x" << false << "y" << "" << "请勾选客户信息或项目信息！";
        // Both flags are set and just the customer text is empty. One empty text is enough for a
        // refusal, even though the product text could be searched.
        QTest::newRow("no customer text") << true << "" << true << "y" << "" << "请输入客户信息！";
        QTest::newRow("no product text") << false << "x" << true << "" << "" << "请输入项目信息！";
        // The product text y does not appear in the condition because its flag is off. The leading
        // 1=1 lets each chosen group be added with "and" in the same way.
        QTest::newRow("customer only, product text ignored")
            << true << "O'N" << false << "y" << "1=1 and (by_customer like '%O''N%' or by_customercode like '%O''N%')" << "";
        // The blanks around CP stay inside the patterns, so the search looks for them too. The two
        // groups are joined by "and", the columns within a group by "or".
        QTest::newRow("both, untrimmed")
            << true << "甲" << true << " CP "
            << "1=1 and (by_customer like '%甲%' or by_customercode like '%甲%') and (by_goodsno like '% CP %' or by_goodsname "
               "like '% CP %' or by_goodsnamecode like '% CP %')"
            << "";
    }
    void priceQuery()
    {
        QFETCH(bool, byCustomer);
        QFETCH(QString, customer);
        QFETCH(bool, byProduct);
        QFETCH(QString, product);
        QFETCH(QString, where);
        QFETCH(QString, refusal);
        const PriceQueryCondition c = PriceQueryWhere(byCustomer, customer, byProduct, product);
        QCOMPARE(c.where, where);
        QCOMPARE(c.refusal, refusal);
        // These three constants do not depend on the row. The aliases a and b used in the fields
        // and the order are the ones that the view text defines, so the three must change
        // together.
        QCOMPARE(PriceQueryFields, QStringLiteral("a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,"
                                                  "a.by_calctype,a.content,a.remark,b.billdate,b.by_customer,a.serviceid"));
        QCOMPARE(PriceQueryView, QStringLiteral("v_ss_servicedetail a left join v_ss_service b on a.serviceid=b.serviceid"));
        QCOMPARE(PriceQueryOrder, QStringLiteral("a.servicedetailid desc"));
    }

    // Every row describes one whole query for product 12. The "top 50" is part of the field text,
    // and with the descending detail id it means the 50 newest lines, as the caption says.
    void history_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("partner");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("columns"); // field:caption:width:alignment, joined by blanks
        const QString lines = QStringLiteral("v_ss_servicedetail a left join v_ss_service b on a.serviceid=b.serviceid");
        // Product columns shared by kinds 2, 3 and 4. Width stands before height here although the
        // field lists select height first, so columns must be matched by field name and not by
        // position.
        const QString middle = QStringLiteral(
            "by_goodsno:编号:80:0 by_goodsname:名称:200:0 by_goodsmodal:型号:120:0 width:宽:80:1 height:高:80:1");
        const QString tail = QStringLiteral("by_calctype:计算方式:100:0 content:制作内容:200:0 remark:备注:200:0");
        // Partner 4 is passed but leaves no trace in the condition: the purchase order lines are
        // filtered by product alone.
        QTest::newRow("purchase orders, partner ignored")
            << 0 << 4 << "最近50次采购订货价格" << "pp_orderdetail a" << "top 50 price,orderid" << "orderdetailid desc"
            << "a.goodsid=12" << "price" << "price:单价:120:1";
        QTest::newRow("purchases") << 1 << 0 << "最近50次采购价格" << "pp_purchasedetail a" << "top 50 price,purchaseid"
                                   << "purchasedetailid desc" << "a.goodsid=12" << "price" << "price:单价:120:1";
        // Partner 4 becomes a condition on b, the bill, because the customer is a column there.
        // The last selected field, serviceid, has no column of its own in the grid.
        QTest::newRow("sales of one customer")
            << 2 << 4 << "最近50次销售价格" << lines
            << "top 50 a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,"
               "b.billdate,b.by_customer,a.serviceid"
            << "a.servicedetailid desc" << "a.goodsid=12 and b.customerid=4" << "price"
            << "billdate:销售时间:165:0 by_customer:客户名称:165:0 " + middle + " price:销售单价:70:1 " + tail;
        // Partner 0 means no filter: the same query as above without the customerid condition.
        QTest::newRow("sales of everyone") << 2 << 0 << "最近50次销售价格" << lines
                                           << "top 50 a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,"
                                              "a.by_calctype,a.content,a.remark,b.billdate,b.by_customer,a.serviceid"
                                           << "a.servicedetailid desc" << "a.goodsid=12" << "price"
                                           << "billdate:销售时间:165:0 by_customer:客户名称:165:0 " + middle
                                                  + " price:销售单价:70:1 " + tail;
        // Here the partner is matched against a.providerid, a column of the line and not of the
        // bill, and the price comes from outprice in place of price.
        QTest::newRow("outsourcing of one outsourcer")
            << 3 << 6 << "最近50次外协价格" << lines
            << "top 50 a.outprice,a.by_provider,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,"
               "a.content,a.remark,b.billdate,a.serviceid"
            << "a.servicedetailid desc" << "a.goodsid=12 and a.providerid=6" << "outprice"
            << "billdate:外协时间:165:0 by_provider:外协厂商:165:0 " + middle + " outprice:外协单价:70:1 " + tail;
        // Built like the sales query, but on the quote views, so the join, the order and the last
        // field use quoteid and quotedetailid.
        QTest::newRow("quotes of one customer")
            << 4 << 4 << "最近50次报价价格" << "v_ss_quotedetail a left join v_ss_quote b on a.quoteid=b.quoteid"
            << "top 50 a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,"
               "b.billdate,b.by_customer,a.quoteid"
            << "a.quotedetailid desc" << "a.goodsid=12 and b.customerid=4" << "price"
            << "billdate:报价时间:165:0 by_customer:客户名称:165:0 " + middle + " price:报价单价:70:1 " + tail;
    }
    void history()
    {
        QFETCH(int, kind);
        QFETCH(int, partner);
        QFETCH(QString, caption);
        QFETCH(QString, view);
        QFETCH(QString, fields);
        QFETCH(QString, orderBy);
        QFETCH(QString, where);
        QFETCH(QString, price);
        QFETCH(QString, columns);
        const std::optional<PriceHistoryQuery> q = PriceHistoryFor(kind, 12, partner);
        // Must come before the dereferences below: QVERIFY leaves the slot when there is no query.
        QVERIFY(q);
        QCOMPARE(q->caption, caption);
        QCOMPARE(q->view, view);
        QCOMPARE(q->fields, fields);
        QCOMPARE(q->orderBy, orderBy);
        QCOMPARE(q->where, where);
        QCOMPARE(q->priceField, price);
        QStringList cols;
        for (const PriceHistoryColumn &c : q->columns)
            cols << QStringLiteral("%1:%2:%3:%4").arg(c.field, c.caption).arg(c.width).arg(c.alignment);
        QCOMPARE(cols.join(QLatin1Char(' ')), columns);
    }

    // The kinds run from 0 to 4; the values just outside on both sides give an empty optional.
    void historyOfNoKind()
    {
        QVERIFY(!PriceHistoryFor(5, 12, 0));
        QVERIFY(!PriceHistoryFor(-1, 12, 0));
    }
};

// Runs on a QCoreApplication, so no display or platform plugin is needed; a test that creates a
// widget cannot be added here.
QTEST_GUILESS_MAIN(TstProductPickerCalls)
#include "tst_productpickercalls.moc"
