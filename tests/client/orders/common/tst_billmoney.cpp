// The money rules of a bill without widgets: the posting rule of a line (area, amount by
// calculation type, the cost of in-house and outsourced lines) against the worked cases,
// the same rule on a line set's row, the reading and writing of money texts, the payable
// amount and what a money edit does on a change and on leaving.
#include "client/foundation/helpers/StoredText.h"
#include "client/orders/common/BillMoney.h"

#include "platform/dataset/ClientDataSet.h"

#include <QTest>

using namespace xh::client;

namespace {

struct MoneyCase {
    int calcType = 0;
    double width = 0, height = 0, number = 0, qty = 0, price = 0, amt = 0;
    bool myProcess = false;
    double outPrice = 0, costPrice = 0;
};

BillLineMoney moneyLine(const MoneyCase &c)
{
    BillLineMoney l;
    l.goodsId = 7;
    l.calcType = c.calcType;
    l.width = c.width;
    l.height = c.height;
    l.number = c.number;
    l.qty = c.qty;
    l.price = c.price;
    l.amt = c.amt;
    l.myProcess = c.myProcess;
    l.providerId = 9;
    l.providerName = QStringLiteral("外协甲");
    l.outPrice = c.outPrice;
    l.costPrice = c.costPrice;
    return l;
}

MoneySettings moneySettings(int amtPoint = 2, int acreagePoint = 3, bool outToCost = false)
{
    MoneySettings s;
    s.amtPoint = amtPoint;
    s.acreagePoint = acreagePoint;
    s.outPriceToItemCostPrice = outToCost;
    return s;
}

// A line set with the columns of the order lines a post touches.
xh::DataSet moneyLineRows()
{
    using xh::ColumnType;
    xh::DataSet d;
    for (const auto &[name, type] : std::initializer_list<std::pair<const char *, ColumnType>>{
             {"servicedetailid", ColumnType::Int}, {"goodsid", ColumnType::Int},     {"width", ColumnType::Float},
             {"height", ColumnType::Float},        {"number", ColumnType::Float},     {"qty", ColumnType::Float},
             {"price", ColumnType::Float},         {"amt", ColumnType::Float},        {"myprocess", ColumnType::Bool},
             {"costprice", ColumnType::Float},     {"providerid", ColumnType::Int},   {"outprice", ColumnType::Float},
             {"by_provider", ColumnType::Text},    {"calctype", ColumnType::Int},     {"acreage", ColumnType::Float},
             {"by_calctype", ColumnType::Text},    {"by_myprocess", ColumnType::Text}})
        d.columns.append({QString::fromLatin1(name), type});
    return d;
}

} // namespace

Q_DECLARE_METATYPE(MoneyCase)

class TstBillMoney : public QObject {
    Q_OBJECT

private slots:
    void postingRule_data()
    {
        QTest::addColumn<MoneyCase>("line");
        QTest::addColumn<int>("amtPoint");
        QTest::addColumn<int>("acreagePoint");
        QTest::addColumn<double>("acreage");
        QTest::addColumn<double>("amt");
        auto row = [](const char *name, MoneyCase c, double acreage, double amt, int amtPoint = 2, int acreagePoint = 3) {
            QTest::newRow(name) << c << amtPoint << acreagePoint << acreage << amt;
        };
        row("type 2, 1200x500, 2 at 35", {2, 1200, 500, 0, 2, 35}, 0.6, 42);
        row("type 2 from the rounded area, 333x333, 100 at 10", {2, 333, 333, 0, 100, 10}, 0.111, 111);
        row("type 2, area unrounded at -1", {2, 333, 333, 0, 100, 10}, 0.1109, 110.9, 2, -1);
        row("type 2, area at 0 places", {2, 1200, 500, 0, 2, 35}, 1, 70, 2, 0);
        row("type 3, long side is the height, in mm", {3, 500, 1200, 0, 2, 0.5}, 0, 1200);
        row("type 3, long side is the width", {3, 900, 300, 0, 1, 2}, 0, 1800);
        row("type 1, copies times price, qty ignored", {1, 0, 0, 3, 5, 10}, 0, 30);
        row("type 0, empty qty", {0, 0, 0, 0, 0, 12}, 0, 0);
        row("type 0, half rounds away from zero", {0, 0, 0, 0, 1, 0.125}, 0, 0.13);
        row("type 0, negative half away from zero", {0, 0, 0, 0, -1, 0.125}, 0, -0.13);
        row("AmtPoint -1 keeps 0.9999", {0, 0, 0, 0, 3, 0.3333}, 0, 0.9999, -1);
        row("AmtPoint 9 rounds to 2 places", {0, 0, 0, 0, 3, 0.3333}, 0, 1, 9);
        row("AmtPoint 0, whole yuan", {0, 0, 0, 0, 3, 0.5}, 0, 2, 0);
        // The price as its field keeps it (0.3333), the amount as its field keeps it.
        row("AmtPoint -1, a price beyond 4 places", {0, 0, 0, 0, 3, 0.33333}, 0, 0.9999, -1);
        row("calctype 7 keeps amt, area 0", {7, 1200, 500, 2, 2, 35, 55.5}, 0, 55.5);
        row("calctype -1 keeps amt", {-1, 0, 0, 0, 2, 35, 8}, 0, 8);
    }
    void postingRule()
    {
        QFETCH(MoneyCase, line);
        QFETCH(int, amtPoint);
        QFETCH(int, acreagePoint);
        QFETCH(double, acreage);
        QFETCH(double, amt);
        BillLineMoney l = moneyLine(line);
        BillMoney::postLine(l, moneySettings(amtPoint, acreagePoint), {});
        QCOMPARE(l.acreage, acreage);
        QCOMPARE(l.amt, amt);
    }

    // The cost of a line: in-house lines read their product's cost and lose the outsourcer.
    void costRule_data()
    {
        QTest::addColumn<bool>("myProcess");
        QTest::addColumn<bool>("outToCost");
        QTest::addColumn<int>("read"); // 0 failed, 1 no row, 2 row with 8.5
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("outPrice");
        QTest::addColumn<qint64>("provider");
        QTest::newRow("in-house, product row") << true << false << 2 << 8.5 << 0.0 << qint64(0);
        QTest::newRow("in-house, no product row") << true << false << 1 << 0.0 << 0.0 << qint64(0);
        QTest::newRow("in-house, read failed keeps cost") << true << false << 0 << 3.0 << 0.0 << qint64(0);
        QTest::newRow("in-house wins over the setting") << true << true << 2 << 8.5 << 0.0 << qint64(0);
        QTest::newRow("outsourced, setting: cost is 外协单价") << false << true << 2 << 12.0 << 12.0 << qint64(9);
        QTest::newRow("outsourced, no setting: cost stays") << false << false << 2 << 3.0 << 12.0 << qint64(9);
    }
    void costRule()
    {
        QFETCH(bool, myProcess);
        QFETCH(bool, outToCost);
        QFETCH(int, read);
        QFETCH(double, cost);
        QFETCH(double, outPrice);
        QFETCH(qint64, provider);
        MoneyCase c{0, 0, 0, 0, 1, 10};
        c.myProcess = myProcess;
        c.outPrice = 12;
        c.costPrice = 3;
        BillLineMoney l = moneyLine(c);
        QList<qint64> asked;
        BillMoney::postLine(l, moneySettings(2, 3, outToCost), [&](qint64 goods) {
            asked.append(goods);
            return read == 0 ? ItemCostRead::failed() : read == 1 ? ItemCostRead::none() : ItemCostRead::of(8.5);
        });
        QCOMPARE(l.costPrice, cost);
        QCOMPARE(l.outPrice, outPrice);
        QCOMPARE(l.providerId, provider);
        QCOMPARE(l.providerName.isEmpty(), myProcess);
        // Only an in-house line asks the server, for its own product.
        QCOMPARE(asked, myProcess ? QList<qint64>{7} : QList<qint64>{});
    }

    // The rule on a line set's row: fields written, display fields, and a field the set lacks
    // left alone. The figures the line holds are not cut (a typed figure reaches the line at
    // the places its column keeps; a save refuses any other): the area and the amount are
    // reckoned from them as their fields keep them.
    void postingOnLineSet()
    {
        xh::data::ClientDataSet ds;
        ds.open(moneyLineRows());
        xh::data::ProgrammaticInsertScope scope;
        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("goodsid"), 4);
        ds.setValue(QStringLiteral("calctype"), 2);
        ds.setValue(QStringLiteral("width"), 1200.004);
        ds.setValue(QStringLiteral("height"), 500);
        ds.setValue(QStringLiteral("qty"), 2);
        ds.setValue(QStringLiteral("price"), 35.00005);
        ds.setValue(QStringLiteral("myprocess"), true);
        ds.setValue(QStringLiteral("providerid"), 9);
        ds.setValue(QStringLiteral("by_provider"), QStringLiteral("外协甲"));
        ds.setValue(QStringLiteral("outprice"), 12);
        BillMoney::postLine(ds, moneySettings(), [](qint64 goods) { return ItemCostRead::of(goods == 4 ? 6.12345 : 1); });
        QVERIFY(ds.post());
        QCOMPARE(ds.asFloat("width"), 1200.004);
        QCOMPARE(ds.asFloat("price"), 35.00005);
        QCOMPARE(ds.asFloat("acreage"), 0.6);
        QCOMPARE(ds.asFloat("amt"), 42.0);
        QCOMPARE(ds.asFloat("costprice"), 6.1235);
        QCOMPARE(ds.asFloat("outprice"), 0.0);
        QCOMPARE(ds.asInteger("providerid"), qint64(0));
        QCOMPARE(ds.asString("by_provider"), QString());
        QCOMPARE(ds.asString("by_calctype"), QStringLiteral("面积x数量x单价"));
        QCOMPARE(ds.asString("by_myprocess"), QStringLiteral("√"));

        // Back to outsourced at 7: the mark goes, the cost follows the setting.
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("myprocess"), false);
        ds.setValue(QStringLiteral("outprice"), 7);
        ds.setValue(QStringLiteral("calctype"), 9);
        BillMoney::postLine(ds, moneySettings(2, 3, true), [](qint64) { return ItemCostRead::failed(); });
        QVERIFY(ds.post());
        QCOMPARE(ds.asFloat("costprice"), 7.0);
        QCOMPARE(ds.asFloat("amt"), 42.0);
        QCOMPARE(ds.asFloat("acreage"), 0.0);
        QCOMPARE(ds.asString("by_myprocess"), QString());
        QCOMPARE(ds.asString("by_calctype"), QString());
    }

    // A saved in-house line without outsourcer: a post changes what was edited and leaves
    // the empty outsourcer fields empty (no update of them is sent).
    void postingKeepsEmptyFieldsEmpty()
    {
        xh::DataSet rows = moneyLineRows();
        QVariantList r;
        for ([[maybe_unused]] const xh::DataColumn &c : rows.columns)
            r << QVariant();
        r[0] = 1;                                   // servicedetailid
        r[1] = 4;                                   // goodsid
        r[5] = 2.0;                                 // qty
        r[6] = 10.0;                                // price
        r[7] = 20.0;                                // amt
        r[8] = true;                                // myprocess
        r[9] = 6.0;                                 // costprice
        r[13] = 0;                                  // calctype
        rows.rows << r;
        xh::data::ClientDataSet ds;
        ds.open(rows);
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("qty"), 3);
        BillMoney::postLine(ds, moneySettings(), [](qint64) { return ItemCostRead::of(6); });
        QVERIFY(ds.post());
        QCOMPARE(ds.asFloat("amt"), 30.0);
        const QList<xh::data::RowChange> log = ds.changeLog();
        QCOMPARE(log.size(), 1);
        QStringList changed;
        for (int i = 0; i < ds.dataFieldCount(); ++i)
            if (log[0].original[i] != log[0].current[i])
                changed << ds.fieldDef(i).name;
        QCOMPARE(changed, (QStringList{"qty", "amt", "by_calctype", "by_myprocess"}));
    }

    void generalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 42.0 << "42";
        QTest::newRow("no trailing zeros") << 1234.5 << "1234.5";
        QTest::newRow("negative") << -20.0 << "-20";
        QTest::newRow("sum noise cut at 15 digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("small fixed") << 0.00012 << "0.00012";
        QTest::newRow("limit of fixed") << 0.00001 << "0.00001";
        QTest::newRow("tiny in exponent form") << 0.000001 << "1E-6";
        QTest::newRow("15 digits fixed") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large in exponent form") << 1e20 << "1E20";
        QTest::newRow("large with digits") << -1.5e16 << "-1.5E16";
        QTest::newRow("no grouping") << 1000000.25 << "1000000.25";
    }
    void generalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BillMoney::generalText(value), text);
        // What is written reads back as the same number.
        QCOMPARE(StoredNumber(text).value_or(-42), BillMoney::roundTo(-1, value) + 0.0);
    }

    void payable_data()
    {
        QTest::addColumn<QStringList>("figures"); // 项目金额, 安装费用, 送货费用, 优惠金额; "?" a box holding no figure
        QTest::addColumn<QString>("payable");     // "" for none
        QTest::newRow("all zero") << QStringList{"0", "0", "0", "0"} << "0";
        QTest::newRow("delivery on an empty bill") << QStringList{"0", "0", "5", "0"} << "5";
        QTest::newRow("discount beyond the sum") << QStringList{"80", "0", "0", "100"} << "-20";
        QTest::newRow("all four") << QStringList{"1234.5", "100", "20.25", "4.75"} << "1350";
        QTest::newRow("float noise") << QStringList{"0.1", "0.2", "0", "0"} << "0.3";
        // A discount taking most of the bill: in doubles 0.299999999999997 and 50.6999999999998.
        QTest::newRow("exact after a large discount") << QStringList{"100.3", "0", "0", "100"} << "0.3";
        QTest::newRow("exact with both fees") << QStringList{"5000.7", "30", "20", "5000"} << "50.7";
        QTest::newRow("exact to the fourth place") << QStringList{"1000.0001", "0.0002", "0", "1000"} << "0.0003";
        // A box holding a text it refuses: no figure is made of the others.
        QTest::newRow("a fee that is none") << QStringList{"10", "?", "5", "0"} << "";
        QTest::newRow("a discount that is none") << QStringList{"10", "0", "0", "?"} << "";
        QTest::newRow("items that are none") << QStringList{"?", "0", "0", "0"} << "";
    }
    void payable()
    {
        QFETCH(QStringList, figures);
        QFETCH(QString, payable);
        std::optional<xh::Money> m[4];
        for (int i = 0; i < 4; ++i)
            m[i] = figures[i] == QLatin1String("?") ? std::nullopt : xh::Money::parse(figures[i]);
        const std::optional<xh::Money> p = BillMoney::payable(m[0], m[1], m[2], m[3]);
        QCOMPARE(p ? p->toString() : QString(), payable);
    }

    // The rules a sized line's columns are typed by, as the server's order and outsourcing lines
    // declare them: sizes and counts at two places rounded as typed, prices at four, none below
    // 0 but an order's quantity and amount; a field of no figure has none.
    void sizedLineRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken"); // the figure, or the refusal in the caption 列
        const QString negative = QStringLiteral("列不能小于0，请重新输入！");
        QTest::newRow("qty at two places") << "qty" << true << "1.235" << "1.24";
        QTest::newRow("qty of an order below 0") << "qty" << true << "-5" << "-5";
        QTest::newRow("qty of an outsourcing bill below 0") << "qty" << false << "-5" << negative;
        QTest::newRow("qty beyond four places") << "qty" << true << "1.23456" << "列最多保留4位小数，请重新输入！";
        QTest::newRow("width rounds half away from zero") << "WIDTH" << true << "2.675" << "2.68";
        QTest::newRow("width below 0") << "width" << true << "-5" << negative;
        QTest::newRow("number at two places") << "number" << false << "1.005" << "1.01";
        QTest::newRow("price at four places") << "price" << true << "12.3456" << "12.3456";
        QTest::newRow("price below 0") << "price" << true << "-0.01" << negative;
        QTest::newRow("outprice grouped in thousands") << "outprice" << false << "1,000" << "1000";
        QTest::newRow("installcostprice an exponent") << "installcostprice" << true << "1e3" << "列不是有效的数字，请重新输入！";
        QTest::newRow("amt of an order below 0") << "amt" << true << "-1.5" << "-1.5";
        QTest::newRow("amt of an outsourcing bill below 0") << "amt" << false << "-1.5" << negative;
        QTest::newRow("a text field") << "remark" << true << "5" << "";
    }
    void sizedLineRules()
    {
        QFETCH(QString, field);
        QFETCH(bool, returns);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        const std::optional<FigureRule> rule = BillMoney::SizedLineFigureRule(field, returns);
        if (taken.isEmpty()) {
            QVERIFY(!rule);
            return;
        }
        QVERIFY(rule);
        const TypedFigure figure = ReadTypedFigure(typed, *rule);
        QCOMPARE(figure.taken() ? figure.value.toString() : TypedFigureRefusal(QStringLiteral("列"), figure, *rule), taken);
    }

    void captions()
    {
        const QStringList expected = {"数量x单价", "份数x单价", "面积x数量x单价", "长边x数量x单价", "", ""};
        for (int t = 0; t < expected.size(); ++t)
            QCOMPARE(BillMoney::calcTypeCaption(t), expected[t]);
        QCOMPARE(BillMoney::calcTypeCaption(-1), QString());
        QCOMPARE(BillMoney::mark(true), QString(QChar(0x221A)));
        QCOMPARE(BillMoney::mark(false), QString());
        QCOMPARE(BillMoney::placesOfField("qty"), 2);
        QCOMPARE(BillMoney::placesOfField("OUTPRICE"), 4);
        QCOMPARE(BillMoney::placesOfField("content"), -1);
    }
};

QTEST_APPLESS_MAIN(TstBillMoney)
#include "tst_billmoney.moc"
