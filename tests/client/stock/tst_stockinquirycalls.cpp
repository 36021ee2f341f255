// The stock inquiries' texts without a server: the totals under the columns (a left-aligned
// column "-", a right-aligned one its sum, a price "0"), and the WHERE text of every filter of
// 总库存 and 分仓库存 for a table of inputs (category, search mode and text, hidden zero stock).
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/stock/St_totalstockCalls.h"

#include <QTableView>
#include <QTest>

using namespace xh::client;

namespace {

// Builds the model that both totals cases share. A row holds six values, but goodsid has no column
// slot, so the totals have five entries, in the order of the slots.
ListRowsModel *stockRowsModel(QObject *parent, const QList<QVariantList> &rows)
{
    // The caller's parent object owns the model, so no test deletes it.
    auto *m = new ListRowsModel(parent);
    ListColumnSlots columnSlots;
    // The last number sets the alignment: with 0 the column's total reads "-", with 1 the column
    // is summed unless it is named in zeroFields.
    columnSlots.append({QStringLiteral("tablecode"), QStringLiteral("编号"), 100, 0});
    columnSlots.append({QStringLiteral("stock"), QStringLiteral("良品库存"), 70, 1});
    columnSlots.append({QStringLiteral("by_newprice"), QStringLiteral("最新进价"), 70, 1});
    columnSlots.append({QStringLiteral("amt"), QStringLiteral("库存价值"), 80, 1});
    columnSlots.append({QStringLiteral("name"), QStringLiteral("名称"), 80, 0});
    m->setColumns(columnSlots);
    xh::DataSet d;
    // These names must stand in the order of the values in each test row, since a row carries no
    // names of its own.
    for (const char *c : {"goodsid", "tablecode", "stock", "by_newprice", "amt", "name"})
        d.columns.append({QString::fromLatin1(c), xh::ColumnType::Text});
    d.rows = rows;
    m->setRows(d);
    return m;
}

} // namespace

class TstStockInquiryCalls : public QObject {
    Q_OBJECT

private slots:
    // The sums as read (金额保留小数位数 自动): the amounts' decimals are the lists' own test.
    void initTestCase() { signIn().AmtPoint = -1; }

    void totalsFollowTheColumns_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QStringList>("zeroFields");
        QTest::addColumn<QStringList>("totals");
        // Stock is 5 + 2.5 = 7.5 and amt 17.5 + 10 = 27.5. The prices also add up to 7.5, so only
        // the "0" of the next case shows that zeroFields took effect.
        const QList<QVariantList> two = {{1, "A1", 5, 3.5, 17.5, "甲"}, {2, "A2", 2.5, 4, 10, "乙"}};
        QTest::newRow("sums, texts '-', a price 0") << two << QStringList{"by_newprice"} << QStringList{"-", "7.5", "0", "27.5", "-"};
        QTest::newRow("every right-aligned column summed") << two << QStringList{} << QStringList{"-", "7.5", "7.5", "27.5", "-"};
        // Text that is no number counts as 0, so "x" and "" total "0". In doubles 0.1 + 0.2 is
        // slightly more than 0.3, and the total must still read "0.3".
        QTest::newRow("negative stock and text that is no number")
            << QList<QVariantList>{{1, "A1", -3, "x", 0.1, ""}, {2, "A2", 1, "", 0.2, ""}} << QStringList{}
            << QStringList{"-", "-2", "0", "0.3", "-"};
        // 123456789012.25 + 0.5 needs 14 digits; QString::number with its default six would give
        // 1.23457e+11.
        QTest::newRow("large amounts keep 15 digits")
            << QList<QVariantList>{{1, "A1", 1, 0, 123456789012.25, ""}, {2, "A2", 1, 0, 0.5, ""}} << QStringList{}
            << QStringList{"-", "2", "0", "123456789012.75", "-"};
        // Sums read as the bills' totals do: small ones in decimals, huge ones as "1E20".
        QTest::newRow("tiny and huge sums as the bills write them")
            << QList<QVariantList>{{1, "A1", 0.00001, 0, 1e20, ""}, {2, "A2", 0.00002, 0, 0, ""}} << QStringList{}
            << QStringList{"-", "0.00003", "0", "1E20", "-"};
    }
    void totalsFollowTheColumns()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QStringList, zeroFields);
        QFETCH(QStringList, totals);
        // Declared before the list and the bar, so it is destroyed after them and the model
        // outlives both.
        QObject owner;
        ListRowsModel *m = stockRowsModel(&owner, rows);
        QCOMPARE(ListColumnTotals(*m, zeroFields), totals);
        // The bar shows the same, and follows rows replaced later; no rows, no totals.
        QTableView list;
        list.setModel(m);
        ListTotalsBar bar(&list, m, zeroFields);
        QCOMPARE(bar.texts(), totals);
        // The list is never shown, so isVisible() would be false in either state; isHidden() tells
        // whether the bar itself was hidden.
        QVERIFY(!bar.isHidden());
        // The column slots remain, yet the expected texts are an empty list and not five dashes.
        // Nothing is called on the bar in between: it has to follow the model by itself.
        m->setRows({});
        QCOMPARE(bar.texts(), QStringList());
        QVERIFY(bar.isHidden());
    }

    // Every filter's WHERE text: the inquiry, what the operator did, the category selected
    // (empty: none or the root), zero stock hidden or not.
    void filtersGiveTheirConditions_data()
    {
        QTest::addColumn<int>("inquiry"); // 0 总库存, 1 分仓库存
        // Picks the function under test. For "combined", typed holds a finished condition instead
        // of search text.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("levelcode");
        QTest::addColumn<bool>("hideZero");
        QTest::addColumn<QString>("where");
        // 总库存
        QTest::newRow("total: opening") << 0 << "show" << 0 << "" << "" << false << " 1=1";
        QTest::newRow("total: opening, zero hidden") << 0 << "show" << 0 << "" << "" << true << " 1=1 and a.stock<>0";
        QTest::newRow("total: root") << 0 << "tree" << 0 << "" << "" << true << "1=1 and (a.stock<>0)";
        // The code ends in a dot, so '1.4.%' takes in 1.4. and 1.4.2. but not 1.40.
        QTest::newRow("total: a category") << 0 << "tree" << 0 << "" << "1.4." << false << " (levelcode like '1.4.%')";
        QTest::newRow("total: a category, zero hidden") << 0 << "tree" << 0 << "" << "1.4." << true
                                                        << " (levelcode like '1.4.%') and (a.stock<>0)";
        // The quote is doubled, o'k to o''k, so that it stays inside the SQL literal.
        QTest::newRow("total: code with a quote") << 0 << "query" << 0 << "o'k" << "" << false << " a.tablecode like '%o''k%'";
        // The brackets around the two name fields keep the "or" together; without them the
        // category and stock conditions would bind to the second field only.
        QTest::newRow("total: name in a category, zero hidden")
            << 0 << "query" << 2 << "布" << "4." << true
            << " (a.name like '%布%' or a.namecode like '%布%') and a.levelcode like '4.%' and (a.stock<>0)";
        QTest::newRow("total: name and model") << 0 << "query" << 9 << "hw" << "" << false
                                               << " a.namecode+dbo.aa_getnamecode(a.goodsmodal) like '%hw%' ";
        QTest::newRow("total: fuzzy")
            << 0 << "query" << 10 << "t" << "" << false
            << " (a.tablecode like '%t%' or  (a.name like '%t%' or a.namecode like '%t%') or a.producingarea like '%t%' or "
               "a.goodsmodal like '%t%'  or a.by_goodsunit like '%t%' or a.by_brandcode like '%t%' or a.by_goodsbrand like '%t%' or "
               "a.barcode like '%t%' or a.remark like '%t%')";
        // Empty text gives 1=1 instead of like '%%', which in SQL would leave out rows whose field
        // is null.
        QTest::newRow("total: empty text, any field") << 0 << "query" << 7 << "" << "2." << true
                                                      << " 1=1 and a.levelcode like '2.%' and (a.stock<>0)";
        QTest::newRow("total: 显示全部 with a text searches nothing") << 0 << "query" << 11 << "x" << "" << false << "<none>";
        QTest::newRow("total: no field chosen") << 0 << "query" << -1 << "x" << "" << false << "<none>";
        QTest::newRow("total: 显示全部") << 0 << "showall" << 11 << "" << "" << true << "1=1 and (a.stock<>0)";
        // Within a category the text also asks for useflag=0, which the row above, without a
        // category, does not have.
        QTest::newRow("total: 显示全部 in a category") << 0 << "showall" << 11 << "" << "2.6." << false
                                                   << "levelcode like '2.6.%' and useflag=0";
        // The given condition is taken over as it stands: its quote is already doubled, and
        // doubling it again would search for another text.
        QTest::newRow("total: 高级查询 in a category, zero hidden")
            << 0 << "combined" << 0 << "1=1 and (a.name like '%A''B%')" << "4." << true
            << "1=1 and (a.name like '%A''B%') and a.levelcode like '4.%' and (a.stock<>0)";
        // 分仓库存
        QTest::newRow("part: opening") << 1 << "show" << 0 << "" << "" << false << "1=1";
        QTest::newRow("part: opening, zero hidden") << 1 << "show" << 0 << "" << "" << true << "a.stock<>0";
        // Here the brackets stand around the category and not around the stock condition, the
        // reverse of 总库存.
        QTest::newRow("part: a category, zero hidden") << 1 << "tree" << 0 << "" << "1.4." << true
                                                       << "(levelcode like '1.4.%') and a.stock<>0";
        QTest::newRow("part: code") << 1 << "query" << 0 << "o'k" << "" << true << " a.by_goodsno like '%o''k%' and a.stock<>0";
        QTest::newRow("part: name in a category") << 1 << "query" << 2 << "布" << "4." << false
                                                  << " (a.by_goodsname like '%布%' or a.by_namecode like '%布%') and a.levelcode like '4.%'";
        QTest::newRow("part: name and model") << 1 << "query" << 9 << "hw" << "" << false
                                              << " a.by_namecode+dbo.aa_getnamecode(a.by_goodsmodal) like '%hw%' ";
        // The mode 3 has no effect, because "showall" passes neither mode nor text on.
        QTest::newRow("part: another field in a category") << 1 << "showall" << 3 << "" << "4." << true
                                                           << "1=1 and a.levelcode like '4.%' and a.stock<>0";
    }
    // Runs one row of the table: turns its plain values into the arguments of the function that
    // the action names, then compares the text returned.
    void filtersGiveTheirConditions()
    {
        QFETCH(int, inquiry);
        QFETCH(QString, action);
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, levelcode);
        QFETCH(bool, hideZero);
        QFETCH(QString, where);
        const StockInquiry which = inquiry == 0 ? StockInquiry::Total : StockInquiry::PerWarehouse;
        // An empty levelcode becomes "no category", and the "tree" branch derives its root flag
        // from that.
        const std::optional<QString> category = levelcode.isEmpty() ? std::nullopt : std::optional<QString>(levelcode);
        std::optional<QString> got;
        // An action that matches none of the names falls through to the combined condition, which
        // takes no inquiry.
        if (action == QLatin1String("show"))
            got = StockShowCondition(which, hideZero);
        else if (action == QLatin1String("tree"))
            got = StockTreeCondition(which, levelcode, !category, hideZero);
        else if (action == QLatin1String("query"))
            got = StockQueryCondition(which, mode, typed, category, hideZero);
        else if (action == QLatin1String("showall"))
            got = StockShowAllCondition(which, category, hideZero);
        else
            got = StockCombinedCondition(typed, category, hideZero);
        QCOMPARE(got.value_or(QStringLiteral("<none>")), where);
    }

    void whatEveryReadAppends()
    {
        // Begins with " and", so it can only follow a condition that is not empty; the brackets
        // keep its "or" from splitting that condition.
        QCOMPARE(TotalStockKindsCondition, QStringLiteral(" and (goodsflag=0 or goodsflag=2)"));
        QCOMPARE(PartStockStoreCondition(3), QStringLiteral(" and storeid=3"));
        // Warehouse 0 still gives a condition; it does not mean all warehouses.
        QCOMPARE(PartStockStoreCondition(0), QStringLiteral(" and storeid=0"));
    }
};

// QTableView is a widget and needs the QApplication this macro creates; QTEST_GUILESS_MAIN would
// not do.
QTEST_MAIN(TstStockInquiryCalls)
#include "tst_stockinquirycalls.moc"
