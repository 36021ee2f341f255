// 高级查询 of the order lists: the order and line texts of each of the thirty conditions; the
// dialog's ticks, 全选 and 全清 around hidden and fixed boxes, 确定, 取消 and Escape; and both
// fragments run on the real server with every condition applied at once.
#include "../stages/orderlistfixture.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/orders/queries/GroupConditionCalls.h"
#include "client/orders/queries/OrderQueriesRegistration.h"
#include "client/orders/queries/Ss_groupcondition.h"
#include "client/frames/conditions/ConditionControls.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using namespace xh::client;

namespace {

// Chooses the entry of the list whose caption is name (the list is read first).
void chooseRecord(RecordDropDown *list, const QString &name)
{
    list->fill();
    // A name the list does not hold gives findText -1, and setCurrentIndex(-1) leaves nothing
    // chosen; the test that fills all the lists checks for that afterwards.
    list->setCurrentIndex(list->findText(name));
}

} // namespace

// No member is shared between the tests: each builds its own dialog, and those that query build
// their own server fixture. The form registry is the exception, so the test that registers the
// dialog takes it out again.
class TstGroupCondition : public QObject {
    Q_OBJECT

private slots:
    // One row per condition number: the text for a query over orders (alias a) and the text for a
    // query that also joins the lines (b) and their goods (c). Both open with " and " because they
    // are appended to a condition that already starts with 1=1.
    void fragments_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("line");

        // Style 23 turns the column into yyyy-mm-dd, dropping the time, so comparing as text is
        // comparing by day: 2017-05-31 23:59:59 becomes '2017-05-31' and still meets
        // <='2017-05-31'. arg() fills both places of %1 with the converted column.
        const auto range = [](const char *column) {
            const QString c = QStringLiteral("convert(nvarchar,a.%1,23)").arg(QLatin1String(column));
            return QStringLiteral(" and (%1>='2017-05-01' and %1<='2017-05-31')").arg(c);
        };
        // For conditions on the order itself, where alias a serves both queries and the two texts
        // are equal. The number doubles as the row's name.
        const auto same = [](int number, const QString &text) { QTest::addRow("%d", number) << number << text << text; };
        QTest::newRow("1 开单日期") << 1 << range("billdate") << range("billdate");
        QTest::newRow("2 预计送货") << 2 << range("ex_orderdate") << range("ex_orderdate");
        QTest::newRow("3 预计安装") << 3 << range("is_orderdate") << range("is_orderdate");
        QTest::newRow("4 结算日期") << 4 << range("chargedate") << range("chargedate");
        QTest::newRow("5 送货日期") << 5 << range("ex_senddate") << range("ex_senddate");
        QTest::newRow("6 安装日期") << 6 << range("is_installdate") << range("is_installdate");
        QTest::newRow("7 审核日期") << 7 << range("empdate") << range("empdate");
        // The value typed is O'K: its apostrophe must be doubled inside the SQL literal, or the
        // literal would end after the O.
        same(8, " and (a.billcode like '%O''K%')");
        same(9, " and (a.billstate=7)");
        same(10, " and (a.servicetypeid=7)");
        same(11, " and (a.by_customer like '%O''K%' or a.by_customercode like '%O''K%')");
        same(12, " and (a.linkman like '%O''K%')");
        same(13, " and (a.phone like '%O''K%')");
        same(14, " and (a.opid=7)");
        same(15, " and (a.empid=7)");
        same(16, " and (a.departmentid=7)");
        same(17, " and (a.salesmanid=7)");
        // The designer belongs to a line. The order text therefore asks whether some line of the
        // order has designer 7, while the line text tests the joined line itself, so an order's
        // lines by other designers drop out.
        QTest::newRow("18 设计员") << 18 << " and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.designid=7)"
                                << " and (b.designid=7)";
        // 19, 20 and 21 read the same staff table and differ only in typeflag: 2, 0 and 1. The
        // staff hang on the order and not on a line, so the line query uses the same subquery.
        same(19, " and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=2 and y.staffid=7)");
        same(20, " and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=0 and y.staffid=7)");
        same(21, " and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=1 and y.staffid=7)");
        same(22, " and (a.sourceid=7)");
        same(23, " and (a.priorityid=7)");
        same(24, " and (a.remark like '%O''K%')");
        // The goods code is two steps from the order, through the line to aa_goods. The subquery
        // brings its own aliases x and xx; the line query already has the goods joined as c.
        QTest::newRow("25 项目编号") << 25
                                 << " and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where "
                                    "x.serviceid=a.serviceid and xx.tablecode like '%O''K%')"
                                 << " and (c.tablecode like '%O''K%')";
        // A match in either the name or the name code is enough. The parentheses keep the "or"
        // from escaping the conditions joined to it with "and".
        QTest::newRow("26 项目名称") << 26
                                 << " and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where "
                                    "x.serviceid=a.serviceid and (xx.name like '%O''K%' or xx.namecode like '%O''K%'))"
                                 << " and (c.name like '%O''K%' or c.namecode like '%O''K%')";
        QTest::newRow("27 制作内容") << 27 << " and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.content like '%O''K%')"
                                 << " and (b.content like '%O''K%')";
        QTest::newRow("28 材料类型") << 28 << " and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.texture like '%O''K%')"
                                 << " and (b.texture like '%O''K%')";
        QTest::newRow("29 项目备注") << 29 << " and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.remark like '%O''K%')"
                                 << " and (b.remark like '%O''K%')";
        // The one condition that takes no value: it compares two columns of the order, so its tick
        // alone is enough.
        same(30, " and (a.factamt<>a.by_referpayamt)");
    }

    void fragments()
    {
        // One value with all its parts filled serves all the rows; each fragment must pick out the
        // part it needs. A condition reading the wrong part would show 7 where O'K or a date
        // belongs, or the reverse.
        QFETCH(int, number);
        QFETCH(QString, order);
        QFETCH(QString, line);
        ConditionValue v;
        v.from = QDate(2017, 5, 1);
        v.to = QDate(2017, 5, 31);
        v.text = QStringLiteral("O'K");
        v.id = 7;
        const OrderConditionTexts t = OrderConditionFragment(number, v);
        QCOMPARE(t.order, order);
        QCOMPARE(t.line, line);
    }

    void outsideTheThirtyNothing()
    {
        // The numbers just outside 1 to 30 and a negative one: both texts come back empty, so
        // appending them changes nothing.
        for (int n : {0, 31, -1}) {
            const OrderConditionTexts t = OrderConditionFragment(n, {});
            QVERIFY(t.order.isEmpty() && t.line.isEmpty());
        }
    }

    void startsAsDesigned()
    {
        TForm_SS_GroupCondition d;
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("高级查询"));
        QVERIFY(d.box("CheckBox1")->isChecked());
        QVERIFY(d.box("CheckBox13")->isHidden());
        QCOMPARE(d.list("BoxBillState")->count(), 7);
        QCOMPARE(d.list("BoxBillState")->itemText(5), QStringLiteral("业务审核"));
        // The entry's data is the number that goes into billstate, here equal to its position:
        // entry 5 carries 5.
        QCOMPARE(d.list("BoxBillState")->itemData(5).toInt(), 5);
        // No stage is chosen at the start, which is different from stage 0, a real choice at index
        // 0.
        QCOMPARE(d.list("BoxBillState")->currentIndex(), -1);
        // One box for each condition. findChildren also finds hidden widgets, so CheckBox13 is
        // among the 30.
        QCOMPARE(d.findChildren<QCheckBox *>().size(), 30);
        // Seven ranges, each with a from and a to.
        QCOMPARE(d.findChildren<QDateEdit *>().size(), 14);
        // Every range: the first of this month to today.
        const QDate today = xh::test::testDay();
        for (const char *from : {"DateTimePicker1", "DateTimePicker3", "DateTimePicker7", "DateTimePicker13", "DateTimePicker15",
                                 "DateTimePicker17", "DateTimePicker19"})
            QCOMPARE(d.date(from)->date(), QDate(today.year(), today.month(), 1));
        for (const char *to : {"DateTimePicker2", "DateTimePicker4", "DateTimePicker8", "DateTimePicker14", "DateTimePicker16",
                               "DateTimePicker18", "DateTimePicker20"})
            QCOMPARE(d.date(to)->date(), today);
        // 确定 as it opens: the order date over this month.
        d.BitBtn2Click();
        // Only CheckBox1 is ticked, so a single range follows the leading 1=1. The order date is a
        // column of the order, hence the same text for the line condition.
        const QString month = QStringLiteral("1=1 and (convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2')")
                                  .arg(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd")),
                                       today.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(d.OrderCondition, month);
        QCOMPARE(d.LineCondition, month);
    }

    void tickAllAndClearAllSpareHiddenAndFixedBoxes()
    {
        // A stage window: 单据状态 fixed; 未收款业务 not shown.
        TForm_SS_GroupCondition d;
        // The stage is fixed before the dialog is shown. From here CheckBox4 stays ticked whatever
        // the two buttons do, with 2 as its value.
        d.FixStage(2);
        d.show();
        QTest::mouseClick(d.SpeedButton4, Qt::LeftButton);
        int ticked = 0;
        for (QCheckBox *b : d.findChildren<QCheckBox *>())
            ticked += b->isChecked() ? 1 : 0;
        // 30 boxes less the hidden CheckBox13; the fixed CheckBox4 counts as ticked. Ticking a box
        // the operator cannot see would narrow his list without his knowing.
        QCOMPARE(ticked, 29);
        QVERIFY(!d.box("CheckBox13")->isChecked());
        QTest::mouseClick(d.SpeedButton5, Qt::LeftButton);
        // Only the fixed box is still ticked; the order date, ticked when the dialog opened, is
        // cleared with the rest.
        for (QCheckBox *b : d.findChildren<QCheckBox *>())
            QCOMPARE(b->isChecked(), b == d.box("CheckBox4"));
        // After 全清 the stage still narrows the list.
        d.BitBtn2Click();
        QCOMPARE(d.OrderCondition, QStringLiteral("1=1 and (a.billstate=2)"));
        QCOMPARE(d.LineCondition, QStringLiteral("1=1 and (a.billstate=2)"));

        // The order query shows 未收款业务: 全选 ticks it too.
        TForm_SS_GroupCondition q;
        // Shown again before the dialog itself is, as the order query does it; what counts for the
        // button is whether the box is hidden.
        q.box("CheckBox13")->setHidden(false);
        q.show();
        q.SpeedButton4Click();
        QVERIFY(q.box("CheckBox13")->isChecked());
    }

    void conditionsWithoutAValueAddNothing()
    {
        TForm_SS_GroupCondition d;
        d.show();
        // Clears the order date ticked at the start, whose range would otherwise stand in the text
        // compared below.
        d.SpeedButton5Click();
        d.box("CheckBox3")->setChecked(true);  // 单据编号, empty
        d.box("CheckBox4")->setChecked(true);  // 单据状态, no stage chosen
        d.box("CheckBox5")->setChecked(true);  // 业务类别, never opened
        d.box("CheckBox7")->setChecked(true);
        d.edit("Edit1")->setText(QStringLiteral(" 永辉 ")); // taken as typed
        d.BitBtn2Click();
        // Four boxes are ticked but only the customer has a value, so only its text follows 1=1.
        // The spaces around the name are kept inside the pattern.
        QCOMPARE(d.OrderCondition, QStringLiteral("1=1 and (a.by_customer like '% 永辉 %' or a.by_customercode like '% 永辉 %')"));
        // Every box cleared: a condition every order meets.
        d.SpeedButton5Click();
        d.BitBtn2Click();
        // With nothing to ask the text is 1=1 and not empty, so it can still stand after "where"
        // and differs from the empty text a cancelled dialog leaves.
        QCOMPARE(d.OrderCondition, QStringLiteral("1=1"));
        QCOMPARE(d.LineCondition, QStringLiteral("1=1"));
    }

    void cancelAndEscapeLeaveNothing()
    {
        {
            TForm_SS_GroupCondition d;
            d.show();
            d.BitBtn2Click();
            QVERIFY(!d.OrderCondition.isEmpty());
            // Cancelling after a confirmed choice must wipe the texts already built, or a caller
            // reading them would apply a condition the operator gave up.
            d.BitBtn3Click();
            QCOMPARE(d.OrderCondition, QString());
            QVERIFY(!d.isVisible());
        }
        // The order windows open it from the form registry.
        QVERIFY(!OrderConditionsAvailable());
        // With the form not registered the call returns no value at once and opens no dialog.
        QCOMPARE(OpenOrderConditions(nullptr, 0, false), std::optional<QString>());
        RegisterOrderQueryForms(Forms());
        QVERIFY(OrderConditionsAvailable());
        bool seen = false;
        bool fixed = false;
        // Set up before the call below, which does not return until the dialog has closed. The
        // lambda only notes what it saw in fixed; the checks come after the call.
        xh::test::whenModalOpens<TForm_SS_GroupCondition>(
            [&fixed](TForm_SS_GroupCondition *d) {
                // Opened with stage 0 and true: the stage box is ticked and locked on 0, and the
                // true brings CheckBox13 into view.
                fixed = d->box("CheckBox4")->isChecked() && !d->box("CheckBox4")->isEnabled()
                    && d->list("BoxBillState")->currentData().toInt() == 0 && !d->box("CheckBox13")->isHidden();
                QTest::keyClick(d, Qt::Key_Escape);
            },
            &seen);
        // Escape gives no value at all, so a caller can tell "cancelled" from "confirmed with no
        // conditions", which would be 1=1.
        QCOMPARE(OpenOrderConditions(nullptr, 0, true), std::optional<QString>());
        QVERIFY(fixed);
        QVERIFY(seen);
        // A second opening starts afresh: the design-time tick, the stage fixed by its opener.
        xh::test::whenModalOpens<TForm_SS_GroupCondition>([](TForm_SS_GroupCondition *d) { d->BitBtn2Click(); }, &seen);
        const std::optional<QString> again = OpenOrderConditions(nullptr, 3, false);
        // Removed before the checks: a failing QVERIFY returns from the function at once and would
        // leave the form registered for the tests that follow.
        Forms().remove(OrderConditionsForm);
        QVERIFY(seen);
        QVERIFY(again);
        // The dates are left out of the comparison; what matters is that the range of the order
        // date comes first and the fixed stage last, in the order of the condition numbers.
        QVERIFY2(again->startsWith(QStringLiteral("1=1 and (convert(nvarchar,a.billdate,23)>='")), qPrintable(*again));
        QVERIFY2(again->endsWith(QStringLiteral("') and (a.billstate=3)")), qPrintable(*again));
    }

    void everyConditionAtOnceOnTheServer()
    {
        xh::test::OrderListFixture f;
        // T0001 made to meet all thirty conditions.
        f.db().execScript(QStringLiteral(
            "update ss_service set ex_orderdate='2017-05-03 09:00:00', is_orderdate='2017-05-04 09:00:00', "
            "chargedate='2017-05-05 10:00:00', ex_senddate='2017-05-06 11:00:00', is_installdate='2017-05-07 12:00:00', "
            "empdate='2017-05-08 13:00:00', opid=1, empid=1, salesmanid=2 where serviceid=101;"
            "update ss_servicedetail set texture='铝塑板', remark='两面' where serviceid=101;"
            "insert into ss_staffdetail (serviceid, typeflag, staffid) values (101, 2, 4), (101, 0, 4), (101, 1, 4);"));
        // Code and name are read from the server, so the search texts agree with whatever the demo
        // data holds for these goods.
        const QString goodsCode = f.db().scalar(QStringLiteral("select tablecode from aa_goods where goodsid=14")).toString();
        const QString goodsName = f.db().scalar(QStringLiteral("select name from aa_goods where goodsid=14")).toString();

        TForm_SS_GroupCondition d;
        // Must come before the tick-all below, which passes over a hidden box; condition 30 would
        // be missing otherwise.
        d.box("CheckBox13")->setHidden(false);
        d.show();
        d.SpeedButton4Click();
        // Sets all 14 date boxes to 1 May, the upper ends included; the loop after it moves the
        // seven upper ends to 31 May, so the two loops cannot change places.
        for (QDateEdit *from : d.findChildren<QDateEdit *>())
            from->setDate(QDate(2017, 5, 1));
        for (const char *to : {"DateTimePicker2", "DateTimePicker4", "DateTimePicker8", "DateTimePicker14", "DateTimePicker16",
                               "DateTimePicker18", "DateTimePicker20"})
            d.date(to)->setDate(QDate(2017, 5, 31));
        d.edit("Edit2")->setText(QStringLiteral("T000"));
        d.list("BoxBillState")->setCurrentIndex(0);
        chooseRecord(d.records("BoxServicetype"), QStringLiteral("标识标牌"));
        d.edit("Edit1")->setText(QStringLiteral("闽江"));
        // The apostrophe here goes to the real server, where a literal not properly doubled would
        // fail the whole query.
        d.edit("Edit4")->setText(QStringLiteral("O'Brien"));
        d.edit("Edit5")->setText(QStringLiteral("8765"));
        chooseRecord(d.records("BoxOP"), QStringLiteral("系统管理员")); // 开单人 lists operators who sign in
        chooseRecord(d.records("BoxEMP"), QStringLiteral("系统管理员"));
        chooseRecord(d.records("BoxDepartment"), QStringLiteral("设计部"));
        chooseRecord(d.records("BoxSalesman"), QStringLiteral("张业务"));
        chooseRecord(d.records("BoxTechnician"), QStringLiteral("李设计"));
        chooseRecord(d.records("BoxWork"), QStringLiteral("王制作"));
        chooseRecord(d.records("BoxExpress"), QStringLiteral("王制作"));
        chooseRecord(d.records("BoxInstall"), QStringLiteral("王制作"));
        chooseRecord(d.records("BoxSource"), QStringLiteral("网络推广"));
        chooseRecord(d.records("BoxPriority"), QStringLiteral("特急"));
        d.edit("Edit6")->setText(QStringLiteral("周五"));
        d.edit("Edit9")->setText(goodsCode);
        d.edit("Edit10")->setText(goodsName);
        d.edit("Edit3")->setText(QStringLiteral("不锈钢"));
        d.edit("Edit7")->setText(QStringLiteral("铝塑"));
        d.edit("Edit8")->setText(QStringLiteral("两面"));
        // A list left without a choice would drop its condition without a word and the test would
        // still find T0001, so each choice is checked before confirming.
        for (RecordDropDown *list : d.findChildren<RecordDropDown *>())
            QVERIFY2(list->currentIndex() > 0, qPrintable(list->objectName()));
        // 开单人 and 审核人 offer only operators who sign in.
        QCOMPARE(d.records("BoxOP")->findText(QStringLiteral("王制作")), -1);
        d.BitBtn2Click();
        // Spot checks that the texts carry the ids behind the names chosen, such as staffid=4 for
        // the installer, and that the range's upper end is the 31st.
        for (const char *part : {"(a.opid=1)", "(a.empid=1)", "typeflag=1 and y.staffid=4", "(a.factamt<>a.by_referpayamt)",
                                 "convert(nvarchar,a.is_installdate,23)<='2017-05-31'"})
            QVERIFY2(d.OrderCondition.contains(QLatin1String(part)), part);

        // Runs the condition as the "where" of a real query and lists the order codes found. A
        // failed query yields the entry "failed", so it cannot pass for an empty result, which the
        // last check expects.
        const auto codes = [](const QString &table, const QString &where) {
            QStringList out;
            if (const std::optional<xh::DataSet> rows = FetchDataSet(0, table, QStringLiteral("a.billcode"), QStringLiteral("a.serviceid desc"), 1, where))
                for (int r = 0; r < rows->rowCount(); ++r)
                    out << rows->value(r, QStringLiteral("billcode")).toString();
            else
                out << QStringLiteral("failed");
            return out;
        };
        QCOMPARE(codes(QStringLiteral("v_ss_service a"), d.OrderCondition), QStringList{"T0001"});
        // The joins supply the aliases b and c that the line texts use. The query gives a row per
        // line, so a single T0001 means that exactly one line meets all the conditions.
        QCOMPARE(codes(QStringLiteral("v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid left join aa_goods c on "
                                      "b.goodsid=c.goodsid"),
                       d.LineCondition),
                 QStringList{"T0001"});
        // One month later nothing matches.
        d.date("DateTimePicker1")->setDate(QDate(2017, 6, 1));
        // Only the order date moves to June. Confirming again builds the texts anew, and one unmet
        // condition among the thirty is enough to lose the order.
        d.date("DateTimePicker2")->setDate(QDate(2017, 6, 30));
        d.BitBtn2Click();
        QCOMPARE(codes(QStringLiteral("v_ss_service a"), d.OrderCondition), QStringList());
    }

    // 确定 as the dialog opens (开单日期 from the month's first day to today) finds the orders
    // written at 00:00:00 of the first day and at 23:59:59 today, by the order and by the line
    // condition, and not those at 23:59:59 of the day before or at 00:00:00 of the day after.
    void theOpeningRangeTakesItsDaysWhole()
    {
        xh::test::OrderListFixture f;
        const QDate today = xh::test::testDay(), first(today.year(), today.month(), 1);
        // Two orders a second or less outside the range and two on its very edges. If today is 15
        // May, RJ1 is 30 April 23:59:59, RJ2 1 May 00:00:00, RJ3 15 May 23:59:59 and RJ4 16 May
        // 00:00:00.
        const std::pair<const char *, QString> orders[] = {{"RJ1", first.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59")},
                                                           {"RJ2", first.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")},
                                                           {"RJ3", today.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")},
                                                           {"RJ4", today.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")}};
        for (const auto &[code, at] : orders) {
            f.db().exec(QStringLiteral("insert into ss_service (billcode, billstate, billdate, customerid) values (?1, 0, ?2, 1)"), {QLatin1String(code), at});
            // Each order needs a line of its own to be found with the line condition's goods. The
            // id is that of the order just inserted, so this must directly follow that insert.
            f.db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, goodsid, content, qty, price, amt) values (?1, 1, '日界', 1, 1, 1)"),
                        {f.db().lastInsertId()});
        }
        TForm_SS_GroupCondition d;
        d.show();
        // The confirming button is clicked with the mouse, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        const auto codes = [](const QString &table, const QString &where) {
            QSet<QString> out;
            // The added code pattern keeps the fixture's own orders out of the result. It can
            // simply be appended because the condition is a chain of "and" starting with 1=1.
            if (const std::optional<xh::DataSet> rows =
                    FetchDataSet(0, table, QStringLiteral("a.billcode"), QStringLiteral("a.serviceid"), 1, where + QStringLiteral(" and a.billcode like 'RJ%'")))
                for (int r = 0; r < rows->rowCount(); ++r)
                    out << rows->value(r, QStringLiteral("billcode")).toString();
            else
                out << QStringLiteral("failed");
            return out;
        };
        // Compared as sets, so neither the order of the rows nor a code repeated by the join
        // matters. On the first of a month both codes fall on the same day and the expectation
        // still holds.
        const QSet<QString> within{QStringLiteral("RJ2"), QStringLiteral("RJ3")};
        QCOMPARE(codes(QStringLiteral("v_ss_service a"), d.OrderCondition), within);
        QCOMPARE(codes(QStringLiteral("v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid left join aa_goods c on b.goodsid=c.goodsid"),
                       d.LineCondition),
                 within);
    }
};

QTEST_MAIN(TstGroupCondition)
#include "tst_groupcondition.moc"
