// The quick search of the order lists: the WHERE text of each of the 17 fields, exactly as
// the server receives it (before the window's stage suffix).
#include "client/orders/common/OrderListWindow.h"

#include <QTest>

using namespace xh::client;

// Pins what OrderSearchFields() returns, first the order of the captions and then the condition
// text a field builds from a typed string. Both tests work by position: the data rows name a field
// by its index, so moving a field in the list breaks the caption test and shifts the texts as
// well. The expected texts are compared character by character, leading blanks included. No window
// or database takes part, since the condition functions are called directly.
class TstOrderSearch : public QObject {
    Q_OBJECT

private slots:
    void fieldsInChooserOrder()
    {
        QStringList captions;
        for (const ListSearchField &f : OrderSearchFields())
            captions << f.caption;
        // Comparing whole lists also catches a field added or dropped, not just one renamed or
        // moved.
        QCOMPARE(captions, (QStringList{"按开单人查询", "按业务类别查询", "按单据编号查询", "按客户名称查询", "按联系人查询",
                                        "按联系电话查询", "按联系地址查询", "按单据来源查询", "按优先级查询", "按业务部门查询",
                                        "按业务员查询", "按审核人查询", "按单据备注查询", "按制作内容查询", "按设计员查询",
                                        "模糊查询", "显示全部"}));
        // 显示全部 has no condition: choosing it loads the stage, 查询 then does nothing.
        QVERIFY(!OrderSearchFields().last().condition);
    }

    void whereTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("where");

        // One sample carries the quote, which would end an SQL literal, and both LIKE wildcards,
        // so each row checks all three at once.
        const QString x = QStringLiteral("O'K_5%");
        const QString q = QStringLiteral("O''K_5%"); // the quote doubled, the wildcards kept
        // Gives for a.phone the text a.phone like '%O''K_5%%': of the two closing percent signs
        // the first was typed and the second is the search's own. It adds no leading blank, so
        // single-column rows put one in front.
        const auto like = [&](const QString &column) { return column + QStringLiteral(" like '%") + q + QStringLiteral("%'"); };
        // The brackets keep the two alternatives together when another condition is joined with
        // "and".
        const auto pair = [&](const QString &a, const QString &b) {
            return QStringLiteral(" (") + like(a) + QStringLiteral(" or ") + like(b) + QLatin1Char(')');
        };
        QTest::newRow("0 开单人") << 0 << x << pair("a.by_op", "a.by_opcode");
        QTest::newRow("1 业务类别") << 1 << x << pair("a.by_servicetype", "a.by_servicetypecode");
        QTest::newRow("2 单据编号") << 2 << x << " " + like("a.billcode");
        QTest::newRow("3 客户名称") << 3 << x << pair("a.by_customer", "a.by_customercode");
        QTest::newRow("4 联系人") << 4 << x << " " + like("a.linkman");
        QTest::newRow("5 联系电话") << 5 << x << " " + like("a.phone");
        QTest::newRow("6 联系地址") << 6 << x << " " + like("a.adr");
        QTest::newRow("7 单据来源") << 7 << x << pair("a.by_source", "a.by_sourcecode");
        QTest::newRow("8 优先级") << 8 << x << pair("a.by_priority", "a.by_prioritycode");
        QTest::newRow("9 业务部门") << 9 << x << pair("a.by_department", "a.by_departmentcode");
        QTest::newRow("10 业务员") << 10 << x << pair("a.by_salesman", "a.by_salesmancode");
        QTest::newRow("11 审核人") << 11 << x << pair("a.by_emp", "a.by_empcode");
        // The trailing blank belongs to the expected text, and the exact comparison fails without
        // it.
        QTest::newRow("12 单据备注 ends with a blank") << 12 << x << " " + like("a.remark") + " ";
        // Searches the order's lines through exists, so an order with several matching lines still
        // appears once.
        QTest::newRow("13 制作内容") << 13 << x
                                  << " exists (select 1 from ss_servicedetail x where a.serviceid=x.serviceid and (x.content like '%O''K_5%%'))";
        // With the left join, a line without a designer has null names, and like on null is not
        // true, so that line does not match.
        QTest::newRow("14 设计员") << 14 << x
                                << " exists (select 1 from ss_servicedetail x left join aa_staff y on x.designid=y.staffid where "
                                   "a.serviceid=x.serviceid and (y.name like '%O''K_5%%' or y.namecode like '%O''K_5%%'))";
        // Written out in full because only remark carries the a. prefix here, which the two
        // helpers' usual column names would not give.
        QTest::newRow("15 模糊查询") << 15 << x
                                  << " (billcode like '%O''K_5%%' or (by_customer like '%O''K_5%%' or by_customercode like '%O''K_5%%') "
                                     "or linkman like '%O''K_5%%' or phone like '%O''K_5%%' or adr like '%O''K_5%%' or "
                                     "(by_source like '%O''K_5%%' or by_sourcecode like '%O''K_5%%') or "
                                     "(by_priority like '%O''K_5%%' or by_prioritycode like '%O''K_5%%') or a.remark like '%O''K_5%%')";
        // Nothing typed: every order of the stage.
        for (int field = 0; field < 16; ++field)
            QTest::addRow("%d empty", field) << field << QString() << " 1=1";
        // Blanks are part of the text.
        QTest::newRow("blanks kept") << 4 << " 王 " << " a.linkman like '% 王 %'";
    }

    void whereTexts()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, where);
        // Indexes stop at 15, because the last entry has no condition to call.
        QCOMPARE(OrderSearchFields().at(field).condition(typed), where);
    }
};

QTEST_APPLESS_MAIN(TstOrderSearch)
#include "tst_ordersearch.moc"
