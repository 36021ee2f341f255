// The product save: the eleven AA_MutliTB arrays built from a product's values and the
// changes of its three detail grids, byte for byte (the insert's column order, the update's
// SET list, the code's duplicate condition, the arrays an insert leaves null), the fields an
// operator kept from outsourcer prices never writes, and the commission tables.
#include "client/masterdata/products/GoodsSave.h"
#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::client;
using xh::data::ClientDataSet;

using GoodsScript = std::function<void(FieldValues &)>;
using StoreScript = std::function<void(ClientDataSet &)>;
// Registers the std::function type with Qt's meta-type system, so that addColumn and QFETCH can
// carry a script inside a test data row.
Q_DECLARE_METATYPE(GoodsScript)
Q_DECLARE_METATYPE(StoreScript)

namespace {

// A fixed time handed to the builder instead of the clock; it is part of the expected bytes, so
// changing it means changing the expected rows too.
const QString GoodsSaveNow = QStringLiteral("2017-08-01 10:20:30");

// The warehouse rows of product 17 as the editor reads them: 主仓库 41 and 材料仓 42.
xh::DataSet goodsStoreRows()
{
    xh::DataSet ds;
    ds.columns = {{"partstoreid", xh::ColumnType::Int}, {"goodsid", xh::ColumnType::Int}, {"storeid", xh::ColumnType::Int},
                  {"by_store", xh::ColumnType::Text},   {"stock", xh::ColumnType::Float},  {"maxstock", xh::ColumnType::Float},
                  {"minstock", xh::ColumnType::Float}};
    // The two rows differ on purpose: 41 has limits of 5000 and 500, 42 has zeros, so the copy
    // case also shows that a zero limit is written as 0 and not left out.
    ds.rows = {{qint64(41), qint64(17), qint64(1), "主仓库", 1800.0, 5000.0, 500.0},
               {qint64(42), qint64(17), qint64(2), "材料仓", 200.0, 0.0, 0.0}};
    return ds;
}

// Product 17 as loaded.
FieldValues loadedGoods()
{
    FieldValues v(GoodsFieldSpecs());
    v.set("name", "LED模组");
    v.set("tablecode", "CP0017");
    v.set("namecode", "LEDMZ");
    v.set("goodsflag", "0");
    v.set("calctype", "0");
    v.set("dispatchflag", "0");
    v.set("goodstypeid", 5);
    v.set("unitid", 3);
    v.set("brandid", 4);
    v.set("colorid", 1);
    v.set("storeid", 1);
    // Prices are set as text, as typed; the requests carry them as bare numbers, 0.8 and 1.5.
    v.set("pprice", "0.8");
    v.set("sprice", "1.5");
    return v;
}

// Tells two kinds of nothing apart: no request at all becomes the bare text null, while an
// argument left out of a request becomes a null inside the array. The compact form adds no spaces,
// so the raw strings below can be compared as they stand.
QByteArray goodsRequestJson(const std::optional<MutliTBRequest> &r)
{
    if (!r)
        return "null";
    QJsonArray a;
    for (const auto &arg : *r)
        a.append(arg ? QJsonValue(*arg) : QJsonValue(QJsonValue::Null));
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

} // namespace

// The data-driven tests pair each _data slot with the slot of the same name; the request rows run
// the whole path from grid changes to arguments, and the other slots call single helpers directly.
class TstGoodsSave : public QObject {
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void keptOutsourcerPrices();
    void badNumberIsNamed();
    void commissionMethods_data();
    void commissionMethods();
    void rangeLineTexts();
};

// Each row gives a mode (0 insert, 1 update), a script for the values, a script for the warehouse
// grid and the expected arguments. Counting from 0, argument 2 is the insert, 3 the update and 4
// the detail tables; then come pairs of counts and statements, 5 and 6 for inserted detail rows, 7
// and 8 for changed ones.
void TstGoodsSave::request_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<GoodsScript>("edit");
    QTest::addColumn<StoreScript>("stores");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray tables = R"(["aa_partstore","aa_goodsdispatchcfg","aa_goodsproviderprice"])";
    // Fills two arguments, not one: the row counts per detail table, in the order of the table
    // names above, and the empty statement list that goes with them.
    const QByteArray noRows = R"(["0","0","0"],[])";
    const GoodsScript none = [](FieldValues &) {};
    const StoreScript untouched = [](ClientDataSet &) {};
    // A new product's grid: no rows.
    const StoreScript noStores = [](ClientDataSet &ds) {
        // Only the rows go; the columns stay, so the grid is still an open dataset with its
        // warehouse fields.
        xh::DataSet empty = goodsStoreRows();
        empty.rows.clear();
        ds.close();
        ds.open(empty);
    };

    // With no code typed, tablecode stands last in the column list with no value beside it (eight
    // columns, seven values), the condition is tablecode='' and the first flag of the second array
    // is 1. goodsflag 1 and calctype 0 are sent although the script never sets them.
    QTest::newRow("new with name and pinyin, category preset")
        << 0
        << GoodsScript([](FieldValues &v) {
               // Starts from fresh values, because the script receives a copy of product 17 and
               // its unit, brand and prices would otherwise reach the insert.
               v = FieldValues(GoodsFieldSpecs());
               v.set("name", "户外灯箱");
               v.set("namecode", "HWDX");
               v.set("goodstypeid", 3);
           })
        << noStores
        << QByteArray(R"([["0","0","3"],["1","6","1"],["aa_goods","name,namecode,goodsflag,calctype,goodstypeid,updatetime,updateopid,tablecode",)"
                      R"("'户外灯箱','HWDX',1,0,3,'2017-08-01 10:20:30',1","tablecode=''","编号","goodsid","0"],null,)")
               + tables + "," + noRows + ",null,null,null,null]";
    QTest::newRow("new with a quoted code, a method and numbers as parsed")
        << 0
        << GoodsScript([](FieldValues &v) {
               v = FieldValues(GoodsFieldSpecs());
               v.set("name", "门头");
               // The quote must be doubled twice over, in the inserted value and in the duplicate
               // condition.
               v.set("tablecode", "A'1");
               v.set("providerid", 13);
               v.set("dispatchflag", "1");
               v.set("dispatchamount", "5.50");
               v.set("pprice", "12.50");
               // A false that was set goes out as 0, whereas the row above, which never sets the
               // field, does not name the column. True goes out as -1.
               v.set("myprocess", false);
               v.set("useflag", true);
           })
        << noStores
        << QByteArray(R"([["0","0","3"],["0","6","1"],["aa_goods","name,tablecode,providerid,goodsflag,calctype,dispatchflag,)"
                      R"(dispatchamount,pprice,myprocess,useflag,updatetime,updateopid","'门头','A''1',13,1,0,1,5.5,12.5,0,-1,)"
                      R"('2017-08-01 10:20:30',1","tablecode='A''1'","编号","goodsid","0"],null,)")
               + tables + "," + noRows + ",null,null,null,null]";
    // An id of 0 means no unit and is written as NULL. As the code is unchanged, the duplicate
    // condition is goodsid<0 instead of a test on tablecode.
    QTest::newRow("unit cleared")
        << 1 << GoodsScript([](FieldValues &v) { v.set("unitid", 0); }) << untouched
        << QByteArray(R"([["1","1","3"],["0","6","1"],null,["aa_goods","unitid=NULL,updatetime='2017-08-01 10:20:30',updateopid=1",)"
                      R"("goodsid=17","goodsid<0","goodsid=17","goodsid","17"],)")
               + tables + "," + noRows + "," + noRows + "," + noRows + "]";
    QTest::newRow("code changed to one with a quote")
        << 1 << GoodsScript([](FieldValues &v) { v.set("tablecode", "A'1"); }) << untouched
        << QByteArray(R"([["1","1","3"],["0","6","1"],null,["aa_goods","tablecode='A''1',updatetime='2017-08-01 10:20:30',updateopid=1",)"
                      R"("goodsid=17","tablecode='A''1'","goodsid=17","goodsid","17"],)")
               + tables + "," + noRows + "," + noRows + "," + noRows + "]";
    QTest::newRow("stopped")
        << 1 << GoodsScript([](FieldValues &v) { v.set("useflag", true); }) << untouched
        << QByteArray(R"([["1","1","3"],["0","6","1"],null,["aa_goods","useflag=-1,updatetime='2017-08-01 10:20:30',updateopid=1",)"
                      R"("goodsid=17","goodsid<0","goodsid=17","goodsid","17"],)")
               + tables + "," + noRows + "," + noRows + "," + noRows + "]";
    // The product's own values are unchanged, yet its update is still sent with the time and
    // operator alone; a changed detail row is enough to make a request.
    QTest::newRow("only a warehouse limit")
        << 1 << none
        << StoreScript([](ClientDataSet &ds) {
               // Positions count from 0, so this is row 42. Only the changed column reaches its
               // SET list, and 100.0 is written as 100.
               ds.moveTo(1);
               // A failed check leaves only this lambda, not the test; the comparison in request()
               // then fails as well.
               QVERIFY(ds.edit());
               ds.setValue(QStringLiteral("maxstock"), 100.0);
               QVERIFY(ds.post());
           })
        << QByteArray(R"([["1","1","3"],["0","6","1"],null,["aa_goods","updatetime='2017-08-01 10:20:30',updateopid=1",)"
                      R"("goodsid=17","goodsid<0","goodsid=17","goodsid","17"],)")
               + tables + R"(,["0","0","0"],[],["1","0","0"],["maxstock=100","partstoreid=42","partstoreid=0","partstoreid=42"],)"
               + noRows + "]";
    // Numbers are compared by value, not as text, so other trailing zeros are no change.
    QTest::newRow("1.50 over a loaded 1.5: nothing to send")
        << 1 << GoodsScript([](FieldValues &v) { v.set("sprice", "1.50"); }) << untouched << QByteArray("null");
    QTest::newRow("unchanged: nothing to send") << 1 << none << untouched << QByteArray("null");
    // Nothing is edited here either, but an insert sends the values themselves and not their
    // differences. Each warehouse row takes five strings, so two rows give a count of 2 and ten
    // strings; the old partstoreid 41 and 42 are not carried over.
    QTest::newRow("copy of a product: warehouse rows as inserts, their stock left to the server")
        << 0 << none << untouched
        << QByteArray(R"([["0","0","3"],["0","6","1"],["aa_goods","name,tablecode,namecode,goodsflag,calctype,goodstypeid,unitid,)"
                      R"(brandid,colorid,storeid,pprice,sprice,updatetime,updateopid","'LED模组','CP0017','LEDMZ',0,0,5,3,4,1,1,)"
                      R"(0.8,1.5,'2017-08-01 10:20:30',1","tablecode='CP0017'","编号","goodsid","0"],null,)")
               + tables
               + R"(,["2","0","0"],["storeid,maxstock,minstock","1,5000,500","partstoreid=0","","partstoreid",)"
                 R"("storeid,maxstock,minstock","2,0,0","partstoreid=0","","partstoreid"],null,null,null,null])";
}

void TstGoodsSave::request()
{
    QFETCH(int, mode);
    QFETCH(GoodsScript, edit);
    QFETCH(StoreScript, stores);
    QFETCH(QByteArray, expected);

    ClientDataSet storeRows;
    storeRows.open(goodsStoreRows());
    // The script runs after the rows are opened, so its edits count as changes against them.
    stores(storeRows);
    const FieldValues loaded = loadedGoods();
    // Both sides start equal, so an update can contain only what the script changes.
    FieldValues current = loaded;
    edit(current);
    const MasterSaveSpec spec = GoodsSaveSpec();
    // The grids are matched to spec.details by position; the two without a dataset yield no rows.
    // The last argument turns every row into an insert, which the copy case relies on.
    const DetailChanges details = CollectMasterDetails({&storeRows, nullptr, nullptr}, spec.details, mode == 0);
    // The id 17 is passed in both modes, but the inserts above still end in "0".
    const auto r = BuildGoodsSaveRequest(mode, 17, loaded, current, GoodsSaveNow, 1, details);
    QCOMPARE(goodsRequestJson(r), expected);
}

void TstGoodsSave::keptOutsourcerPrices()
{
    // An operator kept from outsourcer prices has no 默认外协价 field: whatever the value, neither
    // an insert nor an update names it.
    const MasterFieldSpecs hidden = GoodsFieldSpecs(true);
    // Exactly one field may disappear; a second one lost would silently stop being saved.
    QCOMPARE(hidden.size(), GoodsFieldSpecs().size() - 1);
    FieldValues v(hidden);
    QCOMPARE(v.indexOf("outprice"), -1);
    v.set("name", "门头");
    // Setting a column the specs lack must do no harm: the value is dropped and the save goes on.
    v.set("outprice", "350");
    v.set("pprice", "10");
    const auto r = BuildGoodsSaveRequest(0, 0, FieldValues(hidden), v, GoodsSaveNow, 1, DetailChanges(), true);
    // Both the request and its insert argument are optional, so they are checked before the next
    // line reads through them.
    QVERIFY(r && r->at(2));
    QCOMPARE(r->at(2)->at(1).toString(), QStringLiteral("name,goodsflag,calctype,pprice,updatetime,updateopid,tablecode"));
    QVERIFY(GoodsFieldSpecs(false).size() > hidden.size());
}

void TstGoodsSave::badNumberIsNamed()
{
    const MasterFieldSpecs specs = GoodsFieldSpecs();
    FieldValues v(specs);
    v.set("pprice", "abc");
    // The result is an index into specs, empty when every number is good, so it must be used with
    // the same specs.
    const auto bad = FirstBadNumber(specs, v);
    QVERIFY(bad);
    QCOMPARE(BadNumberText(specs.at(*bad), QStringLiteral("abc")), QStringLiteral("参考进价必须是不小于0的数字！"));
    // The wording depends on the text passed in, not on v, which still holds abc: too many
    // decimals get a message of their own.
    QCOMPARE(BadNumberText(specs.at(*bad), QStringLiteral("12.34567")), QStringLiteral("参考进价最多保留4位小数，请重新输入！"));
    v.set("pprice", "-3");
    QCOMPARE(specs.at(*FirstBadNumber(specs, v)).column, QStringLiteral("pprice"));
    v.set("pprice", "12.50");
    QVERIFY(!FirstBadNumber(specs, v));
    v.set("pprice", "1,012.50"); // grouped in thousands, read as meant
    QVERIFY(!FirstBadNumber(specs, v));
    v.set("pprice", "12.34567"); // beyond the four places a price keeps
    QCOMPARE(specs.at(*FirstBadNumber(specs, v)).column, QStringLiteral("pprice"));
}

void TstGoodsSave::commissionMethods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<bool>("singleRange");
    // Method 0 is known but uses no fields, unlike -1 below, which is not a method at all.
    QTest::newRow("0 none") << 0 << true << false << false << false;
    QTest::newRow("1 amount x quantity") << 1 << true << true << false << false;
    QTest::newRow("4 amount x long side") << 4 << true << true << false << false;
    QTest::newRow("5 rate of amount") << 5 << true << false << true << false;
    QTest::newRow("10 rate of margin") << 10 << true << false << true << false;
    QTest::newRow("11 unit price ranges") << 11 << true << false << false << false;
    QTest::newRow("12 quantity ranges") << 12 << true << false << false << false;
    QTest::newRow("16 margin ranges") << 16 << true << false << false << false;
    QTest::newRow("17 amount + one range") << 17 << true << true << false << true;
    QTest::newRow("20 amount + one range") << 20 << true << true << false << true;
    QTest::newRow("no item") << -1 << false << false << false << false;
    QTest::newRow("21 unknown") << 21 << false << false << false << false;
}

void TstGoodsSave::commissionMethods()
{
    QFETCH(int, method);
    QFETCH(bool, known);
    QFETCH(bool, amount);
    QFETCH(bool, rate);
    QFETCH(bool, singleRange);
    const auto use = CommissionFieldsOf(method);
    // For an unknown method the result is empty, so amount and rate are not compared; the single
    // range test still applies and must be false.
    QCOMPARE(bool(use), known);
    if (use) {
        QCOMPARE(use->amount, amount);
        QCOMPARE(use->rate, rate);
    }
    QCOMPARE(IsSingleRangeMethod(method), singleRange);
    // One caption for each method from 0 to 20, which is why 21 is the first unknown number above.
    QCOMPARE(CommissionMethodCaptions().size(), 21);
}

void TstGoodsSave::rangeLineTexts()
{
    QCOMPARE(CommissionRangeTypeText(1), QStringLiteral("按比例金额"));
    QCOMPARE(CommissionRangeTypeText(0), QStringLiteral("按固定金额"));
    QCOMPARE(CommissionRangeRoleText(4), QStringLiteral("送货员"));
    // An unknown role gives an empty text instead of failing.
    QCOMPARE(CommissionRangeRoleText(9), QString());
    QCOMPARE(CommissionRangeUseQtyText(true), QStringLiteral("√"));
    QCOMPARE(CommissionRangeUseQtyText(false), QString());
    // The outsourcer box: ten at most, outsourcers only, found by a part of the phone too.
    const LookupSpec provider = GoodsProviderLookup();
    QCOMPARE(provider.fields, QStringLiteral("top 10 *"));
    // The brackets keep outflag=1 in force for all seven alternatives. The joined columns let a
    // keyword run from the end of a name into the phone number.
    QCOMPARE(LookupSearchCondition(provider, QStringLiteral("8399")),
             QStringLiteral("outflag=1 and (name like '%8399%' or namecode like '%8399%' or tablecode like '%8399%' or adr like "
                            "'%8399%' or phone like '%8399%' or name+phone like '%8399%' or namecode+phone like '%8399%')"));
}

// Runs on a QCoreApplication without a display, so no test here may create a widget.
QTEST_GUILESS_MAIN(TstGoodsSave)
#include "tst_goodssave.moc"
