// Lines from file names: splitting, the item's condition, the price and the numbers each
// calculation type reads, and the millimetres of a picture, as case tables.
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/docs/PicMatch.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

// The cases call the matching functions directly, with no server or window, in the order a file
// passes through them: path to name, name to parts, first part to the item's condition, then price
// and numbers. Each test reads its rows from the _data function of the same name. The rounding
// places come from the shared sign-in state, which init() sets before each row and
// cleanupTestCase() returns to 0.
class TstPicMatch : public QObject {
    Q_OBJECT

private slots:
    // Amounts are rounded to two places and areas to three; the expected figures below depend on
    // both.
    void init()
    {
        signIn().AmtPoint = 2;
        signIn().AcreagePoint = 3;
    }
    void cleanupTestCase()
    {
        signIn().AmtPoint = 0;
        signIn().AcreagePoint = 0;
    }

    void namesLoseFolderAndLastExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("last extension only") << "/tmp/x/A-2.final.jpg" << "A-2.final";
        QTest::newRow("no extension") << "/tmp/x/B-3" << "B-3";
        // The extension is sought in the file's own name, so the dot in the folder does not cut
        // the path short.
        QTest::newRow("dotted folder") << "/tmp/x.y/C-1" << "C-1";
        QTest::newRow("chinese") << "/tmp/广告牌-2-PVC-白.png" << "广告牌-2-PVC-白";
    }
    void namesLoseFolderAndLastExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(PicNameOf(path), name);
    }

    void separatorBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("separators");
        QTest::newRow("empty") << "" << "-";
        QTest::newRow("blanks only") << "   " << "-";
        // Blanks and tabs around the separators are trimmed away, so a blank typed at either end
        // never becomes a separator.
        QTest::newRow("tab and blanks") << "\t _ " << "_";
        QTest::newRow("two") << "-_" << "-_";
    }
    void separatorBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, separators);
        QCOMPARE(PicSeparatorOf(box), separators);
    }

    void splitting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QStringList>("parts");
        // Empty parts are dropped, so a doubled, leading or trailing separator does not shift the
        // numbers to another place.
        QTest::newRow("double separator") << "A--2" << "-" << QStringList{"A", "2"};
        QTest::newRow("leading separator") << "-A-2" << "-" << QStringList{"A", "2"};
        QTest::newRow("trailing separator") << "A-2-" << "-" << QStringList{"A", "2"};
        QTest::newRow("each character splits") << "A-2_PVC" << "-_" << QStringList{"A", "2", "PVC"};
        QTest::newRow("underscore not listed") << "A-2_PVC" << "-" << QStringList{"A", "2_PVC"};
        QTest::newRow("full-width dash is no dash") << QStringLiteral("A－2") << "-" << QStringList{QStringLiteral("A－2")};
        // The parts themselves are not trimmed: " A " would be looked up with its blanks.
        QTest::newRow("blanks kept") << " A - 2" << "-" << QStringList{" A ", " 2"};
        // No parts at all, so a caller cannot count on there being a first one.
        QTest::newRow("only separators") << "---" << "-" << QStringList{};
        QTest::newRow("empty") << "" << "-" << QStringList{};
    }
    void splitting()
    {
        QFETCH(QString, name);
        QFETCH(QString, separators);
        QFETCH(QStringList, parts);
        QCOMPARE(PicSplitName(name, separators), parts);
    }

    void itemLookup_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("part0");
        QTest::addColumn<QString>("condition");
        // The quote is doubled, as SQL asks inside a text literal.
        QTest::newRow("name with a quote") << false << "A'B" << "name='A''B'";
        QTest::newRow("code") << true << "CP0007" << "tablecode='CP0007'";
        // An empty name still gives a complete condition, one that compares with the empty text.
        QTest::newRow("empty") << false << "" << "name=''";
    }
    void itemLookup()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, part0);
        QFETCH(QString, condition);
        QCOMPARE(PicMatchCondition(byCode, part0), condition);
        const QJsonArray r = PicItemRequest(condition);
        // One row is asked for, and useflag sorts before name, so an item in use wins over one out
        // of use with the same name. The condition is passed on unchanged as the last element.
        QCOMPARE(r, (QJsonArray{"0", "v_aa_goodslist", "top 1 *", "useflag asc,name asc", "1", condition}));
    }

    void otherRequests()
    {
        QCOMPARE(PicDiscountRequest(5), (QJsonArray{"0", "v_aa_company", "disc", "companyid asc", "1", "companyid=5"}));
        // The order of the lines' ids, newest first, decides which price is the last. Customer 0
        // is put into the condition like any other.
        QCOMPARE(PicLastPriceRequest(7, 0),
                 (QJsonArray{"0", "ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid", "top 1 aa.price",
                             "aa.servicedetailid desc", "1", "aa.goodsid=7 and bb.customerid=0"}));
    }

    void prices_data()
    {
        QTest::addColumn<bool>("useNew");
        // Carried as an int, which QtTest can store without the enum being declared as a metatype;
        // the test casts it back.
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("lastPrice");
        QTest::addColumn<double>("price");
        // With the setting off, a last price of 12.5 is passed over: 10 × 0.9 = 9.
        QTest::newRow("list price times discount") << false << int(PicLastPrice::Found) << 12.5 << 9.0;
        QTest::newRow("the customer's last price") << true << int(PicLastPrice::Found) << 12.5 << 12.5;
        // No earlier line falls back to the list price times the discount.
        QTest::newRow("no earlier line") << true << int(PicLastPrice::NoRow) << 0.0 << 9.0;
        // A failed request gives 0 and not the list price, so it stays distinct from a customer
        // without earlier lines.
        QTest::newRow("request failed") << true << int(PicLastPrice::Failed) << 0.0 << 0.0;
    }
    void prices()
    {
        QFETCH(bool, useNew);
        QFETCH(int, last);
        QFETCH(double, lastPrice);
        QFETCH(double, price);
        QCOMPARE(PicPrice(useNew, PicLastPrice(last), lastPrice, 10, 0.9), price);
    }

    void numbersFromNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("calctype");
        QTest::addColumn<double>("price");
        QTest::addColumn<QList<double>>("numbers"); // width, height, number, area, qty, amount
        QTest::addColumn<QString>("material");
        // Type 0 reads one number, the quantity; what follows it is joined into the material. 2 ×
        // 9 = 18.
        QTest::newRow("quantity and material") << QStringLiteral("广告牌-2-PVC-白") << 0 << 9.0 << QList<double>{0, 0, 0, 0, 2, 18}
                                               << QStringLiteral("PVC白");
        // Type 2 reads width, height and quantity: 1.2 × 0.6 = 0.72 square metres, × 3 × 50 = 108.
        QTest::newRow("area") << QStringLiteral("B-1200-600-3-亚克力") << 2 << 50.0 << QList<double>{1200, 600, 0, 0.72, 3, 108}
                              << QStringLiteral("亚克力");
        // Type 3 takes the longer of the two sides: 800 × 2 × 2 = 3200.
        QTest::newRow("long side") << "C-300-800-2" << 3 << 2.0 << QList<double>{300, 800, 0, 0, 2, 3200} << "";
        QTest::newRow("width only") << "B-1200" << 2 << 50.0 << QList<double>{1200, 0, 0, 0, 0, 0} << "";
        // "two" is no number but still takes up the quantity's place, so it reads as 0 and only x
        // becomes material.
        QTest::newRow("no number") << "A-two-x" << 0 << 9.0 << QList<double>{0, 0, 0, 0, 0, 0} << "x";
        // Type 1 puts its number into number and leaves qty at 0: 5 × 3 = 15.
        QTest::newRow("copies") << "D-5" << 1 << 3.0 << QList<double>{0, 0, 5, 0, 0, 15} << "";
        QTest::newRow("decimal quantity") << "A-2.5" << 0 << 3.0 << QList<double>{0, 0, 0, 0, 2.5, 7.5} << "";
        // 0.333 × 0.333 = 0.110889 is held as 0.111, and ten of them at 1 make 1.11.
        QTest::newRow("area rounded first") << "B-333-333-10" << 2 << 1.0 << QList<double>{333, 333, 0, 0.111, 10, 1.11} << "";
        // A type outside 0 to 3 reads nothing, not even the material.
        QTest::newRow("unknown calculation") << "E-1-2-3-x" << 7 << 5.0 << QList<double>{0, 0, 0, 0, 0, 0} << "";
    }
    void numbersFromNames()
    {
        QFETCH(QString, name);
        QFETCH(int, calctype);
        QFETCH(double, price);
        QFETCH(QList<double>, numbers);
        QFETCH(QString, material);
        // The first part is the item's own name, so the numbers are read from the second part on.
        const PicNumbers n = PicNumbersFromName(PicSplitName(name, QStringLiteral("-")), calctype, price);
        QCOMPARE((QList<double>{n.width, n.height, n.number, n.area, n.qty, n.amount}), numbers);
        QCOMPARE(n.material, material);
    }

    void dotsPerInch_data()
    {
        QTest::addColumn<double>("ppm");
        QTest::addColumn<int>("dpi");
        QTest::newRow("96") << 3780.0 << 96;
        // 3779 / 39.37 = 95.99 is cut down, not rounded, to 95.
        QTest::newRow("just under 96") << 3779.0 << 95;
        QTest::newRow("none recorded") << 0.0 << 96;
        // 39 / 39.37 is cut to 0, which cannot serve as a divisor, so 96 takes its place as it
        // does for no resolution.
        QTest::newRow("below one dot per inch") << 39.0 << 96;
        // The divisor has to be 39.37: multiplying by 0.0254 gives 0.999998, which would be cut to
        // 0 and turned into 96.
        QTest::newRow("one dot per inch") << 39.37 << 1;
        QTest::newRow("negative") << -3780.0 << 96;
        // The same edge higher up: 11811 / 39.37 is 300, while 11811 × 0.0254 = 299.9994 would be
        // cut to 299.
        QTest::newRow("300") << 11811.0 << 300;
    }
    void dotsPerInch()
    {
        QFETCH(double, ppm);
        QFETCH(int, dpi);
        QCOMPARE(PicDotsPerInch(ppm), dpi);
    }

    void picturesInMillimetres()
    {
        // 1000 / 96 × 25.4 = 264.58, with the fraction dropped.
        QCOMPARE(PicMillimetres(1000, 96), 264.0);
        QCOMPARE(PicMillimetres(500, 96), 132.0);
        QCOMPARE(PicMillimetres(1000, 95), 267.0);
    }

    void numbersFromPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("calctype");
        QTest::addColumn<QList<double>>("numbers"); // width, height, number, area, qty, amount
        QTest::addColumn<QString>("material");
        // 1000 × 500 pixels at 96 dpi: 264 × 132 mm; price 100.
        QTest::newRow("area") << "B-3" << 2 << QList<double>{264, 132, 0, 0.035, 3, 10.5} << "";
        // The sides turn from millimetres into centimetres and the amount is taken on those: 26.4
        // × 3 × 100 = 7920.
        QTest::newRow("long side in centimetres") << "B-3" << 3 << QList<double>{26.4, 13.2, 0, 0, 3, 7920} << "";
        // Width and height are shown but play no part in the amount: 3 × 100 = 300. The name gives
        // only the quantity and the material.
        QTest::newRow("quantity and material") << "B-3-PVC" << 0 << QList<double>{264, 132, 0, 0, 3, 300} << "PVC";
        QTest::newRow("copies") << "B-3" << 1 << QList<double>{264, 132, 3, 0, 0, 300} << "";
        // The size is known from the picture whatever the type, but the 3 in the name is not read.
        QTest::newRow("unknown calculation keeps the size") << "B-3" << 9 << QList<double>{264, 132, 0, 0, 0, 0} << "";
    }
    void numbersFromPictures()
    {
        QFETCH(QString, name);
        QFETCH(int, calctype);
        QFETCH(QList<double>, numbers);
        QFETCH(QString, material);
        // After the price come width and height already in millimetres; the function does not see
        // pixels or resolution.
        const PicNumbers n = PicNumbersFromPicture(PicSplitName(name, QStringLiteral("-")), calctype, 100, 264, 132);
        QCOMPARE((QList<double>{n.width, n.height, n.number, n.area, n.qty, n.amount}), numbers);
        QCOMPARE(n.material, material);
    }

    void numbersAsShown()
    {
        QCOMPARE(PicNumberText(0.035), QStringLiteral("0.035"));
        QCOMPARE(PicNumberText(18), QStringLiteral("18"));
        QCOMPARE(PicNumberText(26.4), QStringLiteral("26.4"));
        // Written out in full; QString::number with its default six digits would give 1.23457e+06.
        QCOMPARE(PicNumberText(1234567), QStringLiteral("1234567"));
    }
};

// Nothing here needs an event loop or a window, so no application object is created.
QTEST_APPLESS_MAIN(TstPicMatch)
#include "tst_picmatch.moc"
