// What the transfer, stocktaking and adjustment bill forms send and compute, against the exact
// values: a new bill's column and value lists and an editor's SET list per kind (the kind's
// order, ids only when chosen, a cleared id as null, the quotes of a remark doubled, a
// stocktaking date compared by its day, the ratio sent as a parsed number and a ratio that is
// no number refused), the 经办人 lookup, the adjustment line's price rule, and the three
// lists' kind rows (query fields with an apostrophe, own columns, print styles).
#include "client/foundation/helpers/SqlValues.h"
#include "client/stock/StockBillTexts.h"
#include "client/stock/StockListKinds.h"

#include <QTest>

using namespace xh::client;

// Checks the texts and numbers that the stock bill functions return, comparing whole strings so
// that a changed column order or quote fails. The functions get literal inputs and their results
// are compared directly, with no database opened here. Slots ending in _data fill a table, and Qt
// Test then runs the slot of the same name once per row, fetching cells by column name. The slots
// share no state, so they can run in any order. The declaration below lets a price triple be a
// table cell.
Q_DECLARE_METATYPE(xh::client::AdjustLinePrices)

class TstStBillTexts : public QObject {
    Q_OBJECT

private slots:
    // Each kind's new-bill lists: the order of its columns, what is left out.
    void newBillLists_data()
    {
        // These names and types must match the QFETCH lines in newBillLists, since cells are
        // looked up by name and checked by type at run time.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("salesman");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("error");
        // Department and salesman 0 mean none chosen, so neither column appears. The blank remark
        // is left out as well.
        QTest::newRow("调拨, the two warehouses only") << "allot" << 0 << 0 << "" << "" << "billdate,opid,billtype,outstoreid,instoreid"
                                                 << "'2026-05-02',7,0,2,1" << "";
        // Salesman 12 comes before department 3 here, while the SET lists checked in changedSets
        // put the department first.
        QTest::newRow("调拨, salesman before department") << "allot" << 3 << 12 << "it's" << ""
                                                    << "billdate,opid,billtype,outstoreid,instoreid,salesmanid,departmentid,remark"
                                                    << "'2026-05-02',7,0,2,1,12,3,'it''s'" << "";
        QTest::newRow("盘点, the warehouse only") << "bal" << 0 << 0 << "" << "" << "billdate,opid,storeid" << "'2026-05-02',7,2" << "";
        QTest::newRow("盘点, handler before department") << "bal" << 3 << 12 << "a'b" << "" << "billdate,opid,storeid,salesmanid,departmentid,remark"
                                                     << "'2026-05-02',7,2,12,3,'a''b'" << "";
        // The typed " 0.90 " is trimmed and written back from the parsed number, giving 0.9
        // without quotes.
        QTest::newRow("调价, the ratio as a number") << "adjust" << 0 << 12 << "" << " 0.90 " << "billdate,opid,disc,salesmanid"
                                                 << "'2026-05-02',7,0.9,12" << "";
        // An empty ratio is no error: the disc column is dropped, and its value with it, so both
        // lists stay the same length.
        QTest::newRow("调价, an empty ratio is left out") << "adjust" << 3 << 0 << "" << "" << "billdate,opid,departmentid"
                                                    << "'2026-05-02',7,3" << "";
        // Pasted in as typed, the comma and bracket would end the value and the list early. The
        // text is refused as no number, so an error comes back.
        QTest::newRow("调价, a ratio that is no number") << "adjust" << 0 << 0 << "" << "1,0);drop table st_adjust;--" << ""
                                                   << "" << "调价比率不是有效的数字，请重新输入！";
        // -1 does parse as a number, so it gets the message about being below 0 and not the one
        // about an invalid number.
        QTest::newRow("调价, a negative ratio") << "adjust" << 0 << 0 << "" << "-1" << "" << "" << "调价比率不能小于0，请重新输入！";
    }
    void newBillLists()
    {
        QFETCH(QString, kind);
        QFETCH(int, department);
        QFETCH(int, salesman);
        QFETCH(QString, remark);
        QFETCH(QString, ratio);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(QString, error);
        const QDate day(2026, 5, 2);
        BillHeaderLists l;
        // The 2 and 1 are the outgoing and incoming warehouse, in that order, and the final 7 is
        // the operator id expected under opid. The ratio is passed only in the last branch, which
        // also takes any unknown kind.
        if (kind == QLatin1String("allot"))
            l = StAllotNewLists({{day, department, salesman, remark}, 2, 1}, 7);
        else if (kind == QLatin1String("bal"))
            l = StBalNewLists({{day, department, salesman, remark}, 2}, 7);
        else
            l = StAdjustNewLists({{day, department, salesman, remark}, ratio}, 7);
        // Compared on every row, so the rows that expect lists also prove that no error was set.
        QCOMPARE(l.error, error);
        // Refused rows leave both expected lists blank, and what the lists hold beside an error is
        // not checked.
        if (!error.isEmpty())
            return;
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.values, values);
    }

    // Each kind's SET list against a loaded bill: only what differs, department before salesman.
    void changedSets()
    {
        // The loaded date carries a midnight time and the form gives a plain day, yet the two must
        // count as equal.
        const QVariantHash allot = {{"billdate", "2026-05-02 00:00:00"}, {"outstoreid", 2}, {"instoreid", 1}, {"departmentid", 3},
                                    {"salesmanid", 12}, {"remark", "原"}, {"billtype", 0}};
        // Nothing differs from the loaded bill, so the SET list is empty.
        QCOMPARE(StAllotChangedSet({{QDate(2026, 5, 2), 3, 12, "原"}, 2, 1}, allot).values, QString());
        // Everything differs: department 0 against the loaded 3 becomes null, while salesman 5
        // against 12 is written as an id.
        QCOMPARE(StAllotChangedSet({{QDate(2026, 5, 3), 0, 5, "o'k"}, 1, 2}, allot).values,
                 QStringLiteral("billdate='2026-05-03',outstoreid=1,instoreid=2,departmentid=null,salesmanid=5,remark='o''k'"));

        // The stocktaking editor compares the day; the counted warehouse is never written.
        const QVariantHash bal = {{"billdate", "2026-05-02 17:45:10"}, {"storeid", 2}, {"departmentid", QVariant()},
                                  {"salesmanid", 12}, {"remark", QVariant()}};
        // Warehouse 1 differs from the loaded 2 and still yields nothing. A null department equals
        // 0, a null remark equals blank text, and the time 17:45:10 is ignored.
        QCOMPARE(StBalChangedSet({{QDate(2026, 5, 2), 0, 12, ""}, 1}, bal).values, QString());
        QCOMPARE(StBalChangedSet({{QDate(2026, 5, 2), 4, 0, "x"}, 2}, bal).values, QStringLiteral("departmentid=4,salesmanid=null,remark='x'"));

        // The adjustment editor saves its header like the others, the ratio among it.
        const QVariantHash adjust = {{"billdate", "2026-05-02"}, {"disc", 1.0}, {"departmentid", 3}, {"salesmanid", 12}, {"remark", ""}};
        // The text "1" equals the loaded 1.0 because the ratio is compared as a number.
        QCOMPARE(StAdjustChangedSet({{QDate(2026, 5, 2), 3, 12, ""}, "1"}, adjust).values, QString());
        // An emptied ratio is not written as null, unlike a cleared id; the stored disc stays
        // untouched.
        QCOMPARE(StAdjustChangedSet({{QDate(2026, 5, 2), 3, 12, ""}, ""}, adjust).values, QString());
        // Salesman 12 is unchanged and therefore absent, and disc takes its place between the date
        // and the department.
        QCOMPARE(StAdjustChangedSet({{QDate(2026, 5, 4), 0, 12, "调"}, "0.85"}, adjust).values,
                 QStringLiteral("billdate='2026-05-04',disc=0.85,departmentid=null,remark='调'"));
        QCOMPARE(StAdjustChangedSet({{QDate(2026, 5, 2), 3, 12, ""}, "1.2x"}, adjust).error, QStringLiteral("调价比率不是有效的数字，请重新输入！"));
        QCOMPARE(StAdjustNewLists({{QDate(2026, 5, 2), 3, 12, ""}, "95%"}, 1).error, QStringLiteral("调价比率不是有效的数字，请重新输入！"));
        QCOMPARE(StAdjustNewLists({{QDate(2026, 5, 2), 3, 12, ""}, "-5"}, 1).error, QStringLiteral("调价比率不能小于0，请重新输入！"));
        QCOMPARE(StAdjustNewLists({{QDate(2026, 5, 2), 3, 12, ""}, "1.23456"}, 1).error, QStringLiteral("调价比率最多保留4位小数，请重新输入！"));
        // The values read date, operator, ratio, so field 2 counted from 0 is the ratio. Had the
        // grouping comma survived, this field would be just 1.
        QCOMPARE(StAdjustNewLists({{QDate(2026, 5, 2), 3, 12, ""}, "1,000"}, 1).values.section(QLatin1Char(','), 2, 2), QStringLiteral("1000"));
    }

    // The first argument is the chosen person and the second the department, with 0 for none. The
    // leading 1=1 keeps the condition valid when nothing narrows it.
    void handlerConditions()
    {
        QCOMPARE(StBalHandlerOpenCondition(0, 0), QStringLiteral("1=1"));
        QCOMPARE(StBalHandlerOpenCondition(0, 3), QStringLiteral("1=1 and departmentid=3"));
        // A chosen person is looked up by id alone; department 3 is ignored.
        QCOMPARE(StBalHandlerOpenCondition(12, 3), QStringLiteral("staffid=12"));
        QCOMPARE(StBalHandlerSearchCondition(QString(), 0), QStringLiteral("1=1"));
        // The brackets around the three like tests keep the department condition binding on all of
        // them, since and binds tighter than or.
        QCOMPARE(StBalHandlerSearchCondition(QStringLiteral("王'"), 3),
                 QStringLiteral("(name like '%王''%' or namecode like '%王''%' or tablecode like '%王''%') and 1=1 and departmentid=3"));
    }

    // The price rule: what changed since the edit began decides what follows.
    void adjustPriceRule_data()
    {
        QTest::addColumn<AdjustLinePrices>("remembered");
        QTest::addColumn<AdjustLinePrices>("current");
        QTest::addColumn<double>("accQty");
        QTest::addColumn<AdjustLinePrices>("result");
        QTest::addColumn<double>("plamt");
        // Each triple is old price, ratio, new price. Only the new price changed, so the ratio is
        // 12 / 10 = 1.2 and the amount (12 - 10) * 5 = 10.
        QTest::newRow("new price 12 of 10: ratio 1.2") << AdjustLinePrices{10, 1, 10} << AdjustLinePrices{10, 1, 12} << 5.0
                                                    << AdjustLinePrices{10, 1.2, 12} << 10.0;
        // 10 / 3 is rounded to 3.3333, but the typed 10 stays and is not recomputed as 3 * 3.3333
        // = 9.9999. The amount is (10 - 3) * 2 = 14.
        QTest::newRow("new price 10 of 3: ratio 3.3333") << AdjustLinePrices{3, 1, 3} << AdjustLinePrices{3, 1, 10} << 2.0
                                                      << AdjustLinePrices{3, 3.3333, 10} << 14.0;
        QTest::newRow("ratio 0.9 of 10, 5 in stock: 9 and -5") << AdjustLinePrices{10, 1, 10} << AdjustLinePrices{10, 0.9, 10} << 5.0
                                                            << AdjustLinePrices{10, 0.9, 9} << -5.0;
        // The typed 7 is replaced by 10 * 0.5 = 5, and the amount follows from that: (5 - 10) * 1
        // = -5.
        QTest::newRow("ratio and new price both: the ratio wins") << AdjustLinePrices{10, 1, 10} << AdjustLinePrices{10, 0.5, 7} << 1.0
                                                               << AdjustLinePrices{10, 0.5, 5} << -5.0;
        // The remembered prices are all zero. The new price was not typed, so it is filled in as
        // 10 * 1 = 10.
        QTest::newRow("a new line: old price and ratio given") << AdjustLinePrices{} << AdjustLinePrices{10, 1, 0} << 3.0
                                                            << AdjustLinePrices{10, 1, 10} << 0.0;
        // 4 * 2 would give 8, yet the typed 7 stands and the amount is (7 - 4) * 1 = 3.
        QTest::newRow("all three typed: kept") << AdjustLinePrices{} << AdjustLinePrices{4, 2, 7} << 1.0 << AdjustLinePrices{4, 2, 7} << 3.0;
        // There is no quotient with an old price of 0, so the ratio becomes 0 while the new price
        // 6 is kept: 6 * 2 = 12.
        QTest::newRow("old price 0: ratio 0") << AdjustLinePrices{0, 1, 0} << AdjustLinePrices{0, 1, 6} << 2.0
                                           << AdjustLinePrices{0, 0, 6} << 12.0;
        // The amount is (3.003 - 3) * 7 = 0.021; rounding it to two places would give 0.02 and
        // fail.
        QTest::newRow("unrounded difference") << AdjustLinePrices{3, 1, 3} << AdjustLinePrices{3, 1.001, 3} << 7.0
                                           << AdjustLinePrices{3, 1.001, 3.003} << 0.021;
        // Products and the quotient to four places as the books round them, half away from zero.
        QTest::newRow("new price of five places: 18.5186") << AdjustLinePrices{12.3457, 1, 12.3457} << AdjustLinePrices{12.3457, 1.5, 12.3457}
                                                        << 2.0 << AdjustLinePrices{12.3457, 1.5, 18.5186} << 12.3458;
        // 1.0001 / 2 = 0.50005 lies exactly halfway and goes up to 0.5001.
        QTest::newRow("ratio of five places: 0.5001") << AdjustLinePrices{2, 1, 2} << AdjustLinePrices{2, 1, 1.0001} << 1.0
                                                   << AdjustLinePrices{2, 0.5001, 1.0001} << -0.9999;
    }
    void adjustPriceRule()
    {
        QFETCH(AdjustLinePrices, remembered);
        QFETCH(AdjustLinePrices, current);
        QFETCH(double, accQty);
        QFETCH(AdjustLinePrices, result);
        QFETCH(double, plamt);
        const AdjustLineResult r = AdjustLineRule(remembered, current, accQty);
        // QCOMPARE on doubles allows a tiny relative error, so last-bit noise passes. An expected
        // 0 has no such room and must be met exactly.
        QCOMPARE(r.prices.oldPrice, result.oldPrice);
        QCOMPARE(r.prices.disc, result.disc);
        QCOMPARE(r.prices.newPrice, result.newPrice);
        QCOMPARE(r.plamt, plamt);
    }

    void ratios()
    {
        QCOMPARE(StockRatio(QStringLiteral("1")), std::optional<double>(1));
        // Zero is a valid ratio, so a caller must test whether a value is present and not whether
        // it is nonzero.
        QCOMPARE(StockRatio(QStringLiteral(" 0 ")), std::optional<double>(0));
        QCOMPARE(StockRatio(QStringLiteral("1,000.5")), std::optional<double>(1000.5));
        // Empty text gives no value here, although the bill lists accept it as no ratio. "1,2"
        // fails where "1,000.5" passes, because a comma must group thousands. "1e3" is refused
        // although it could be read as 1000.
        for (const char *bad : {"", "-0.1", "1.2x", "1,2", "1'", "95%", "1e3", "1.23456", "-5"})
            QVERIFY2(!StockRatio(QString::fromLatin1(bad)), bad);
    }

    // The three lists: query fields in order with their conditions for a typed apostrophe.
    void listQueryFields_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("condition");
        QTest::newRow("调拨 3") << "调拨查询" << 14 << 3 << "按调出仓库查询" << "(a.by_outstore like '%A''B%' or a.by_outstorecode like '%A''B%')";
        QTest::newRow("调拨 4") << "调拨查询" << 14 << 4 << "按调入仓库查询" << "(a.by_instore like '%A''B%' or a.by_instorecode like '%A''B%')";
        QTest::newRow("调拨 5") << "调拨查询" << 14 << 5 << "按业务部门查询" << "(a.by_department like '%A''B%' or a.by_departmentcode like '%A''B%')";
        // Product fields live on the detail lines, so the condition uses exists, which keeps a
        // bill with several matching lines from being listed more than once.
        QTest::newRow("调拨 10") << "调拨查询" << 14 << 10 << "按产品编号查询"
                               << "exists (select 1 from st_allotdetail x left join aa_goods y on x.goodsid=y.goodsid where a.allotid=x.allotid "
                                  "and y.tablecode like '%A''B%')";
        // Index 13 is the last of 14 fields counted from 0, and its empty condition filters
        // nothing.
        QTest::newRow("调拨 13") << "调拨查询" << 14 << 13 << "显示全部" << "";
        QTest::newRow("盘点 3") << "盘点查询" << 13 << 3 << "按盘点仓库查询" << "(a.by_store like '%A''B%' or a.by_storecode like '%A''B%')";
        QTest::newRow("盘点 5") << "盘点查询" << 13 << 5 << "按经办人查询" << "(a.by_salesman like '%A''B%' or a.by_salesmancode like '%A''B%')";
        QTest::newRow("盘点 11") << "盘点查询" << 13 << 11 << "按产品规格查询"
                               << "exists (select 1 from st_baldetail x left join aa_goods y on x.goodsid=y.goodsid where a.balid=x.balid "
                                  "and y.goodsmodal like '%A''B%')";
        // The adjustment list has the department at index 3, where the other two lists have a
        // warehouse field.
        QTest::newRow("调价 3") << "调价查询" << 12 << 3 << "按业务部门查询" << "(a.by_department like '%A''B%' or a.by_departmentcode like '%A''B%')";
        QTest::newRow("调价 4") << "调价查询" << 12 << 4 << "按业务员查询" << "(a.by_salesman like '%A''B%' or a.by_salesmancode like '%A''B%')";
        // The name and its code are alternatives, bracketed so that the link to the bill holds for
        // both.
        QTest::newRow("调价 9") << "调价查询" << 12 << 9 << "按产品名称查询"
                              << "exists (select 1 from st_adjustdetail x left join aa_goods y on x.goodsid=y.goodsid where "
                                 "a.adjustid=x.adjustid and (y.name like '%A''B%' or y.namecode like '%A''B%'))";
    }
    void listQueryFields()
    {
        QFETCH(QString, list);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, condition);
        // Any other name falls through to the adjustment list; the caption check below then
        // catches a mistyped row.
        const StockListKind &k = list == QStringLiteral("调拨查询") ? TransferListKind()
                                 : list == QStringLiteral("盘点查询") ? StocktakingListKind()
                                                                      : AdjustmentListKind();
        QCOMPARE(k.caption, list);
        // Checked before indexing, because QCOMPARE leaves the slot on failure and a shorter list
        // would make the index run past the end.
        QCOMPARE(k.queryFields.size(), count);
        QCOMPARE(k.queryFields[index].caption, caption);
        // QuoteSql only doubles the apostrophe here; the surrounding quotes and percent signs
        // belong to the condition. The replacement fills every %1, so name and code get the same
        // text.
        QCOMPARE(QString(k.queryFields[index].condition).replace(QStringLiteral("%1"), QuoteSql(QStringLiteral("A'B"))), condition);
    }

    // What else tells the lists apart: their own columns, the type colour, print styles, logs.
    void listRows()
    {
        const BillListDescriptor allot = StockListDescriptor(TransferListKind());
        // The alias a is part of the view text, and the query conditions refer to it as a.by_store
        // and the like.
        QCOMPARE(allot.view, QStringLiteral("v_st_allot a"));
        QCOMPARE(allot.ownFields, QStringLiteral("billstate,allotid,printqty,billcode,billtype"));
        QCOMPARE(allot.lines.ownFields, QStringLiteral("allotid,allotdetailid"));
        QCOMPARE(allot.gridName, QStringLiteral("调拨查询主项"));
        QCOMPARE(allot.logFlag, 9);
        // Only the transfer list has a cell colour function; the other two must leave it empty.
        QVERIFY(bool(allot.cellBackground));
        QCOMPARE(allot.printStyles, QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=2 and flag2=2 order by "
                                                   "defaultstyle asc,flag2 asc"));
        const BillListDescriptor bal = StockListDescriptor(StocktakingListKind());
        QCOMPARE(bal.ownFields, QStringLiteral("billstate,balid,printqty,billcode,billtype"));
        QCOMPARE(bal.lines.gridName, QStringLiteral("盘点查询明细"));
        QCOMPARE(bal.logFlag, 4);
        QVERIFY(!bal.cellBackground);
        // The trailing space keeps a longer number such as flag2=30 from matching.
        QVERIFY(bal.printStyles.contains(QStringLiteral("flag2=3 ")));
        const BillListDescriptor adjust = StockListDescriptor(AdjustmentListKind());
        // Unlike the other two lists, this one has no billtype.
        QCOMPARE(adjust.ownFields, QStringLiteral("billstate,adjustid,printqty,billcode"));
        QCOMPARE(adjust.lines.condition, QStringLiteral("adjustid=%1"));
        QCOMPARE(adjust.logFlag, 16);
        QVERIFY(!adjust.cellBackground);
        // The first three rights are joined to check them, and their order, in one comparison.
        QCOMPARE(adjust.actions[0].right + adjust.actions[1].right + adjust.actions[2].right, QStringLiteral("150100815010091501006"));
        QCOMPARE(adjust.printRefusal, QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->调价查询中添加【打印】权限！"));
    }
};

// No application object is created, so the functions tested here must not depend on one. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TstStBillTexts)
#include "tst_stbilltexts.moc"
