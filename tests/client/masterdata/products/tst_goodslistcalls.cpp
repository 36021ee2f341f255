// The requests and conditions of the product list, byte for byte: the twelve search modes,
// the category suffix, the tree and 显示全部 conditions, delete, update, warehouse requests
// and the batch SET lists.
#include "client/masterdata/products/GoodsListCalls.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

namespace {

// toString gives an empty string for a JSON value that is not a string. An id sent as the number
// 17 would therefore not equal "17", so these comparisons also check that ids travel as text.
QStringList goodsRequestTexts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

} // namespace

// The functions under test only build text and need no server or form. Spaces count: the expected
// strings include leading, trailing and double blanks, so a change of spacing in the builders
// fails here.
class TstGoodsListCalls : public QObject {
    Q_OBJECT

private slots:
    void searchModeConditions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("levelcode"); // empty: no category selected
        QTest::addColumn<QString>("condition");
        // The quote makes each mode show its escaping: O'N must become O''N, so that the text
        // stays inside its SQL literal.
        const QString t = QStringLiteral("O'N");
        QTest::newRow("0 编号") << 0 << t << "" << " a.tablecode like '%O''N%'";
        QTest::newRow("1 原厂编号") << 1 << t << "" << " a.providerno like '%O''N%'";
        QTest::newRow("2 名称") << 2 << t << "" << " (a.name like '%O''N%' or a.namecode like '%O''N%')";
        QTest::newRow("3 产地") << 3 << t << "" << " a.producingarea like '%O''N%'";
        QTest::newRow("4 规格") << 4 << t << "" << " a.goodsmodal like '%O''N%'";
        // The two alternatives stand in brackets because "and" binds tighter than "or": without
        // them, a category added behind would limit only the second one.
        QTest::newRow("5 单位") << 5 << t << "" << " (a.by_goodsunit like '%O''N%' or a.by_unitcode like '%O''N%')";
        QTest::newRow("6 品牌") << 6 << t << "" << " (a.by_goodsbrand like '%O''N%' or a.by_brandcode like '%O''N%')";
        // Modes 7, 8 and 9 end with a blank, the earlier ones do not.
        QTest::newRow("7 条码") << 7 << t << "" << " a.barcode like '%O''N%' ";
        QTest::newRow("8 备注") << 8 << t << "" << " a.remark like '%O''N%' ";
        // Name initials and model initials are joined before matching, so a typed text may run
        // across the border between the two.
        QTest::newRow("9 名称规格") << 9 << t << "" << " a.namecode+dbo.aa_getnamecode(a.goodsmodal) like '%O''N%' ";
        QTest::newRow("10 模糊")
            << 10 << t << ""
            << " (a.tablecode like '%O''N%' or  (a.name like '%O''N%' or a.namecode like '%O''N%') or a.producingarea like '%O''N%' or"
               " a.goodsmodal like '%O''N%'  or a.by_goodsunit like '%O''N%' or a.by_brandcode like '%O''N%' or"
               " a.by_goodsbrand like '%O''N%' or a.barcode like '%O''N%' or a.remark like '%O''N%')";
        // The wildcards typed keep their meaning.
        QTest::newRow("wildcards kept") << 0 << "CP_0%" << "" << " a.tablecode like '%CP_0%%'";
        // In a category: the level code follows, with the alias.
        QTest::newRow("4 in a category") << 4 << t << "2.6." << " a.goodsmodal like '%O''N%' and a.levelcode like '2.6.%'";
        // The outer brackets matter most here: the level code has to limit all ten alternatives,
        // not just the remark.
        QTest::newRow("10 in a category")
            << 10 << "x" << "4."
            << " (a.tablecode like '%x%' or  (a.name like '%x%' or a.namecode like '%x%') or a.producingarea like '%x%' or"
               " a.goodsmodal like '%x%'  or a.by_goodsunit like '%x%' or a.by_brandcode like '%x%' or"
               " a.by_goodsbrand like '%x%' or a.barcode like '%x%' or a.remark like '%x%') and a.levelcode like '4.%'";
        // An empty text lists everything (of the category), whatever the mode, 显示全部 too.
        for (int mode : {0, 6, 10, 11})
            QTest::addRow("empty text, mode %d", mode) << mode << "" << "" << " 1=1";
        // With no text the mode plays no part; 1=1 takes the place of the search term so that the
        // category can follow with "and".
        QTest::newRow("empty text in a category") << 2 << "" << "1." << " 1=1 and a.levelcode like '1.%'";
        QTest::newRow("empty text, 显示全部, in a category") << 11 << "" << "4." << " 1=1 and a.levelcode like '4.%'";
    }
    // The empty level code in the table is turned into nullopt, which is how the function is told
    // that no category is selected. The result is checked for a value before it is read.
    void searchModeConditions()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, levelcode);
        QFETCH(QString, condition);
        const std::optional<QString> got =
            GoodsQueryCondition(mode, typed, levelcode.isEmpty() ? std::nullopt : std::optional<QString>(levelcode));
        QVERIFY(got);
        QCOMPARE(*got, condition);
    }

    // No value means that no query is to be sent, which differs from an empty condition. Mode 11
    // is refused only with a text. Modes outside 0 to 11 are refused even with an empty text, as
    // 12 shows; -1 is the index of a combo box with nothing selected.
    void showAllWithATextIsNoQuery()
    {
        QCOMPARE(GoodsQueryCondition(11, QStringLiteral("CP"), std::nullopt), std::nullopt);
        QCOMPARE(GoodsQueryCondition(11, QStringLiteral("CP"), QStringLiteral("1.")), std::nullopt);
        QCOMPARE(GoodsQueryCondition(-1, QStringLiteral("CP"), std::nullopt), std::nullopt);
        QCOMPARE(GoodsQueryCondition(12, QString(), std::nullopt), std::nullopt);
    }

    // A caption's position is its mode number, so moving an entry would make the chooser run a
    // different search.
    void captionsOfTheTwelveModes()
    {
        QCOMPARE(GoodsSearchCaptions(),
                 (QStringList{"按编号查询", "按原厂编号查询", "按名称查询", "按产地查询", "按规格查询", "按单位查询", "按品牌查询",
                              "按条码查询", "按备注查询", "按名称规格查询", "模糊查询", "显示全部"}));
    }

    // The flag marks the root, whose level code does not enter the condition. Elsewhere the level
    // code is matched from its start, and its closing dot keeps 2.6. from matching 2.60. as well.
    // Quotes in it are doubled as in typed texts.
    void treeAndShowAllConditions()
    {
        QCOMPARE(GoodsTreeCondition(QStringLiteral("-1"), true), QStringLiteral("goodsid>0"));
        QCOMPARE(GoodsTreeCondition(QStringLiteral("2.6."), false), QStringLiteral(" (levelcode like '2.6.%')"));
        QCOMPARE(GoodsShowAllCondition(std::nullopt), QString());
        QCOMPARE(GoodsShowAllCondition(QStringLiteral("2.6.")), QStringLiteral("levelcode like '2.6.%'"));
        QCOMPARE(GoodsTreeCondition(QStringLiteral("1'."), false), QStringLiteral(" (levelcode like '1''.%')"));
    }

    void requests()
    {
        QCOMPARE(goodsRequestTexts(GoodsDeleteRequest(17)), (QStringList{"aa_goods", "goodsid=17"}));
        // The time is passed in, so the stamp can be compared exactly; month, day, hour, minute
        // and second are padded to two digits, as in 08-04 and 10:05:09.
        const QDateTime now(QDate(2017, 8, 4), QTime(10, 5, 9));
        // The stamp of time and operator is appended to the SET list given by the caller, so a
        // batch change supplies only its own column.
        QCOMPARE(goodsRequestTexts(GoodsUpdateRequest(3, GoodsKindSet(1), now, 1)),
                 (QStringList{"aa_goods", "goodsflag=1,updatetime='2017-08-04 10:05:09',updateopid=1", "goodsid=3", "goodsid=0",
                              "goodsid=3"}));
        QCOMPARE(goodsRequestTexts(GoodsStoreRequest(1, 12, 2, 5)), (QStringList{"1", "12", "2", "5"}));
        QCOMPARE(goodsRequestTexts(GoodsStoreRequest(0, 7, 1, 1)), (QStringList{"0", "7", "1", "1"}));
    }

    // Zero does not mean the same everywhere: for brand and warehouse it clears the column to
    // null, for the kind it is a real value and stays 0. The category is cleared by -1, the root.
    void batchSetLists_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the root category") << GoodsCategorySet(-1).text() << "goodstypeid=null";
        QTest::newRow("a category") << GoodsCategorySet(6).text() << "goodstypeid=6";
        QTest::newRow("项目") << GoodsKindSet(1).text() << "goodsflag=1";
        QTest::newRow("配件") << GoodsKindSet(0).text() << "goodsflag=0";
        QTest::newRow("no brand") << GoodsBrandSet(0).text() << "brandid=null";
        QTest::newRow("a brand") << GoodsBrandSet(4).text() << "brandid=4";
        QTest::newRow("no default warehouse") << GoodsDefaultStoreSet(0).text() << "storeid=null";
        QTest::newRow("a default warehouse") << GoodsDefaultStoreSet(2).text() << "storeid=2";
    }
    void batchSetLists()
    {
        QFETCH(QString, set);
        QFETCH(QString, expected);
        QCOMPARE(set, expected);
    }

    // A cleared column must still be followed by the stamp, with null left unquoted. Entry 1 of
    // the request is the SET list; value(1) gives an empty string, and so a plain failure, if the
    // request were shorter.
    void theRootCategoryStamped()
    {
        const QDateTime now(QDate(2024, 12, 28), QTime(9, 0, 0));
        QCOMPARE(goodsRequestTexts(GoodsUpdateRequest(5, GoodsCategorySet(-1), now, 1)).value(1),
                 QStringLiteral("goodstypeid=null,updatetime='2024-12-28 09:00:00',updateopid=1"));
    }
};

// Runs without a GUI application, so nothing in this test may create a widget.
QTEST_GUILESS_MAIN(TstGoodsListCalls)
#include "tst_goodslistcalls.moc"
