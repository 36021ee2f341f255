// The calculation types of an outsourcing line posted in its line set: the area and amount of
// each type at the account set's places (1200 × 800 mm, 3 pieces at 25 a square metre: 0.96
// m², 72), the long side, the copies, and a type the rule does not know.
#include "client/orders/common/BillMoney.h"
#include "client/outsourcing/OtOutLines.h"

#include "platform/dataset/ClientDataSet.h"

#include <QTest>

using namespace xh::client;

// Runs the line rule of an outsourcing bill over a table of cases, without a window or server.
// Each data row gives a type's inputs and the area and amount expected; the test builds a fresh
// one-line data set from them, applies PostOutLine to the line before it is posted, and reads both
// figures back afterwards.
class TstOtOutLines : public QObject {
    Q_OBJECT
private slots:
    void calculationTypes_data()
    {
        QTest::addColumn<int>("calctype");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("acreage");
        QTest::addColumn<double>("amt");
        // Number 4 and qty 3 differ so that a mix-up shows: here 3 × 2.5 = 7.5, in the next row 4
        // × 2.5 = 10.
        QTest::newRow("0 数量x单价") << 0 << 1200.0 << 800.0 << 4.0 << 3.0 << 2.5 << 0.0 << 7.5;
        QTest::newRow("1 份数x单价") << 1 << 1200.0 << 800.0 << 4.0 << 3.0 << 2.5 << 0.0 << 10.0;
        QTest::newRow("1 份数x单价, no copies yet") << 1 << 1200.0 << 800.0 << 0.0 << 3.0 << 2.5 << 0.0 << 0.0;
        QTest::newRow("2 面积x数量x单价") << 2 << 1200.0 << 800.0 << 0.0 << 3.0 << 25.0 << 0.96 << 72.0;
        // The area is rounded at 3 places before the amount is taken: 0.333 × 1 × 10.
        QTest::newRow("2 rounded area first") << 2 << 333.0 << 1000.0 << 0.0 << 1.0 << 10.0 << 0.333 << 3.33;
        // The longer side counts in millimetres, unconverted: 2000 × 2 × 1.5 = 6000.
        QTest::newRow("3 长边: the height") << 3 << 500.0 << 2000.0 << 0.0 << 2.0 << 1.5 << 0.0 << 6000.0;
        QTest::newRow("3 长边: equal sides, the width") << 3 << 700.0 << 700.0 << 0.0 << 2.0 << 1.0 << 0.0 << 1400.0;
        // 11 is the amount put in beforehand; the area still goes to 0.
        QTest::newRow("another type keeps its amount") << 9 << 1200.0 << 800.0 << 4.0 << 3.0 << 2.5 << 0.0 << 11.0;
    }
    void calculationTypes()
    {
        QFETCH(int, calctype);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, number);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, acreage);
        QFETCH(double, amt);
        xh::DataSet d;
        using T = xh::ColumnType;
        // The first pair is spelled out because the list's element type is deduced from it; the
        // braced entries after it convert to that type.
        for (const auto &[name, type] : {std::pair{"outdetailid", T::Int}, {"goodsid", T::Int}, {"calctype", T::Int}, {"width", T::Float},
                                         {"height", T::Float}, {"number", T::Float}, {"qty", T::Float}, {"price", T::Float},
                                         {"amt", T::Float}, {"acreage", T::Float}})
            d.columns << xh::DataColumn{QString::fromLatin1(name), type};
        xh::data::ClientDataSet lines;
        lines.open(d);
        QVERIFY(lines.append());
        lines.setValue(QStringLiteral("goodsid"), 4);
        lines.setValue(QStringLiteral("calctype"), calctype);
        lines.setValue(QStringLiteral("width"), width);
        lines.setValue(QStringLiteral("height"), height);
        lines.setValue(QStringLiteral("number"), number);
        lines.setValue(QStringLiteral("qty"), qty);
        lines.setValue(QStringLiteral("price"), price);
        // Stale figures on purpose: a rule that left amt or acreage untouched would show 11 or 5
        // instead of the expected value.
        lines.setValue(QStringLiteral("amt"), 11.0);
        lines.setValue(QStringLiteral("acreage"), 5.0);
        MoneySettings settings;
        settings.amtPoint = 2;
        settings.acreagePoint = 3;
        // Must come while the appended line is still being edited, since it writes into that line.
        PostOutLine(lines, settings);
        QVERIFY(lines.post());
        // QCOMPARE allows doubles a relative tolerance, so an expected 0 has to be met exactly.
        QCOMPARE(lines.value(QStringLiteral("acreage")).toDouble(), acreage);
        QCOMPARE(lines.value(QStringLiteral("amt")).toDouble(), amt);
    }
};

QTEST_GUILESS_MAIN(TstOtOutLines)
#include "tst_otoutlines.moc"
