// The purchase and outsourcing report windows against a real server, after audited bills of
// today seeded in its tables (an unaudited one too, which counts nowhere): each window sends
// its family and code with the bill dates of this month, shows the server's rows with a total
// row of their exact sums; 统计类型 switches the code and the grid; 明细 opens the lines behind
// a row under the summary's condition and the row's key, and they sum to the row; 单据 opens
// the bill view-only; 收货日期 finds the bill received today; a ticked name box left empty adds
// no condition (no like '%%').
#include "guiinput.h"
#include "modal.h"
#include "reportrows.h"
#include "signedclient.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/report/ReportFrame.h"
#include "client/office/sms/Oa_sms_send3.h"
#include "client/office/sms/SmsRegistration.h"
#include "client/reports/Re_ac_detail3.h"
#include "client/reports/Re_ot_detail3.h"
#include "client/reports/Reminders.h"
#include "client/reports/SupplyReports.h"
#include "common/money.h"
#include "core/database.h"
#include "platform/dataset/FieldValue.h"
#include "testday.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QJsonArray>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::Money;

// Named, not anonymous: the test shares its unity batch with the other report tests.
namespace supplytest {

using xh::test::ReportAmount;

constexpr int SOutsourcer = 9401, SOutsourcer2 = 9402, SSupplier = 9403, SGoods = 9411, SGoods2 = 9412;
constexpr int SOutBill = 9421, SOutBill2 = 9422, SOutPending = 9423, SOrder = 9431, SReceipt = 9441, SReturn = 9442;
// Audited bills not received, expected yesterday, in three days, in four days, on no day.
constexpr int SLate = 9451, SInThree = 9452, SInFour = 9453, SUndated = 9454;

} // namespace supplytest

using namespace supplytest;

class TstSupplyReports : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    QTemporaryDir appDir;
    std::unique_ptr<ScopedDialogAnswerer> answers;
    QList<QJsonArray> reports;                 // the RE_AllReport requests the windows sent
    QList<std::pair<QString, qint64>> opened;  // the bills opened view-only
    const QString today = xh::test::testDay().toString(Qt::ISODate);
    const QString first = QDate(xh::test::testDay().year(), xh::test::testDay().month(), 1).toString(Qt::ISODate);

    xh::server::Database &db() { return signedIn.server->db(); }
    QStringList lastRequest() const { return xh::test::RequestTexts(reports.last()); }
    static QString cell(const ReportFrame &frame, int row, const QString &field) { return xh::test::ReportCell(frame, row, field); }
    static int rowOf(const ReportFrame &frame, int key)
    {
        for (int r = 0; r < frame.rowCount(); ++r)
            if (!frame.isTotalRow(r) && frame.rowKeys(r).value(0) == QString::number(key))
                return r;
        return -1;
    }

    // The window's rows are the server's for the request it sent (at least one), field by
    // field, then the total row with the exact sums (reportrows.h).
    void showsTheServersRows(const ReportFrame &frame)
    {
        xh::test::ShowsTheServersRows(frame, reports, signedIn.dm->ServerProxy());
        QVERIFY(frame.rowCount() > 1);
    }

    // 明细 on the row: the drill-down of the code and grid given, under the summary's
    // condition and the row's key, whose total row equals the row in each summed field.
    void drillsToItsRow(ReportFrame &frame, int row, int code, const QString &grid, const QString &keyField, const QStringList &fields,
                        const std::function<void(ReportFrame &)> &inside = {})
    {
        frame.selectRow(row);
        bool seen = false;
        xh::test::whenModalOpens<ReportDrillDown>(
            [&](ReportDrillDown *drill) {
                ReportFrame &d = *drill->Frame;
                QCOMPARE(d.descriptor().code, code);
                QCOMPARE(d.gridName(), grid);
                QCOMPARE(d.ReportWhere, frame.ReportWhere + QStringLiteral(" and %1=%2").arg(keyField, frame.rowKeys(row).value(0)));
                showsTheServersRows(d);
                const int total = d.rowCount() - 1;
                for (const QString &f : fields)
                    QCOMPARE(ReportAmount(cell(d, total, f)), ReportAmount(cell(frame, row, f)));
                if (inside)
                    inside(d);
            },
            &seen);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
    }

    void openWindow(ReportFrame &frame)
    {
        reports.clear();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    void chooseGrouping(ReportFrame &frame, int index)
    {
        frame.GroupingGroup->button(index)->click();
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        QVERIFY(signedIn.signInAs());
        signIn().CurrentOperatorRoles = kAdministratorRole;
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the server's as they stand; the decimals shown are the report frame's own test.
        signIn().AmtPoint = -1;
        answers = std::make_unique<ScopedDialogAnswerer>([](const DialogRequest &) { return true; });
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, outflag, provider) values (%1, 'WX9401', '报表外协甲', 1, 0), "
            "(%2, 'WX9402', '报表外协乙', 1, 0), (%3, 'GY9403', '报表供应商', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name) values (%4, 'BB9411', '报表写真'), (%5, 'BB9412', '报表板材');")
                            .arg(SOutsourcer)
                            .arg(SOutsourcer2)
                            .arg(SSupplier)
                            .arg(SGoods)
                            .arg(SGoods2));
        // Outsourcing: two audited bills of today (the second received today) and one pending.
        db().exec(QStringLiteral("insert into ot_out (outid, billcode, billstate, billdate, providerid, rv_rvdate) values "
                                 "(?1, 'WX-R1', 1, ?4, ?5, null), (?2, 'WX-R2', 2, ?4, ?6, ?4), (?3, 'WX-R3', 0, ?4, ?5, null)"),
                  {SOutBill, SOutBill2, SOutPending, today, SOutsourcer, SOutsourcer2});
        db().exec(QStringLiteral("insert into ot_outdetail (outid, goodsid, content, qty, price, amt) values "
                                 "(?1, ?4, '门头', 2, 10.05, 20.1), (?1, ?5, '灯箱', 1.5, 3, 4.5), (?2, ?4, '写真', 0.3, 0.1, 0.03), "
                                 "(?3, ?4, '未审', 100, 1, 100)"),
                  {SOutBill, SOutBill2, SOutPending, SGoods, SGoods2});
        // Purchasing: an audited order of 10 and 3, of which a receipt took 4 of the first line;
        // a return of 1.
        db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, billdate, providerid) values (?1, 'CG-R1', 1, ?2, ?3)"),
                  {SOrder, today, SSupplier});
        db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, referqty, notqty) values "
                                 "(?1, ?2, 10, 2.5, 25, 4, 6), (?1, ?3, 3, 0.7, 2.1, 0, 3)"),
                  {SOrder, SGoods, SGoods2});
        db().exec(QStringLiteral("insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, providerid) values "
                                 "(?1, 'CR-R1', 0, 1, ?3, ?4), (?2, 'CT-R1', 1, 1, ?3, ?4)"),
                  {SReceipt, SReturn, today, SSupplier});
        db().exec(QStringLiteral("insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt) values "
                                 "(?1, ?3, 1, 4, 2.5, 10), (?1, ?4, 1, 2, 0.7, 1.4), (?2, ?3, 1, 1, 2.5, 2.5)"),
                  {SReceipt, SReturn, SGoods, SGoods2});
        const QDate now = xh::test::testDay();
        db().exec(QStringLiteral("insert into ot_out (outid, billcode, billstate, billdate, providerid, rv_orderdate) values "
                                 "(?1, 'WX-D1', 1, ?5, ?6, ?7), (?2, 'WX-D2', 1, ?5, ?6, ?8), (?3, 'WX-D3', 1, ?5, ?6, ?9), (?4, 'WX-D4', 1, ?5, ?6, null)"),
                  {SLate, SInThree, SInFour, SUndated, first, SOutsourcer2, now.addDays(-1).toString(Qt::ISODate), now.addDays(3).toString(Qt::ISODate),
                   now.addDays(4).toString(Qt::ISODate)});
        for (int id : {SLate, SInThree, SInFour, SUndated})
            db().exec(QStringLiteral("insert into ot_outdetail (outid, goodsid, content, qty, price, amt) values (?1, ?2, '提醒', 1, 1, 1)"), {id, SGoods2});
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='3' where cfgkey='otahead'"));
        signedIn.dm->ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
        for (const QString &table : {BillTables::Outsourcing, BillTables::PurchaseOrder, BillTables::Purchase})
            Forms().addOpener(table, {OpenMode::ViewOnly}, [this, table](const OpenRequest &r) {
                opened << std::pair{table, r.id};
                return 0;
            });
    }
    void cleanupTestCase() { signedIn.dm->ShareConn().setCallObserver({}); }

    // 外协业务汇总表: per item at opening (5/0, this month's bill dates), per processor after
    // 统计类型 厂商 (5/1, its own grid); each row's 外协明细 sums to it.
    void outsourcingSummary()
    {
        ReportFrame frame(OutsourcingSummary());
        openWindow(frame);
        QCOMPARE(lastRequest(), (QStringList{"5", "0", "", "", QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and "
                                                                                 "convert(nvarchar,a.billdate,23)<='%2'").arg(first, today),
                                             "", "0", "0"}));
        QCOMPARE(frame.gridName(), QStringLiteral("外协业务汇总表0"));
        showsTheServersRows(frame);
        const int item = rowOf(frame, SGoods);
        QVERIFY(item >= 0);
        QCOMPARE(ReportAmount(cell(frame, item, QStringLiteral("qty"))), ReportAmount(QStringLiteral("2.3")));
        QCOMPARE(ReportAmount(cell(frame, item, QStringLiteral("amt"))), ReportAmount(QStringLiteral("20.13")));
        drillsToItsRow(frame, item, 2, QStringLiteral("外协明细"), QStringLiteral("p.goodsid"), {QStringLiteral("qty"), QStringLiteral("amt")});

        chooseGrouping(frame, 1);
        QCOMPARE(lastRequest().value(1), QStringLiteral("1"));
        QCOMPARE(frame.gridName(), QStringLiteral("外协业务汇总表1"));
        showsTheServersRows(frame);
        const int processor = rowOf(frame, SOutsourcer);
        QVERIFY(processor >= 0);
        QCOMPARE(ReportAmount(cell(frame, processor, QStringLiteral("amt"))), ReportAmount(QStringLiteral("24.6")));
        drillsToItsRow(frame, processor, 2, QStringLiteral("外协明细"), QStringLiteral("a.providerid"), {QStringLiteral("qty"), QStringLiteral("amt")});
    }

    // 外协业务明细表: 收货日期 alone finds the bill received today; a ticked 外协厂商 left
    // empty adds no condition at all; 单据 opens the bill.
    void outsourcingLinesByReceiptDate()
    {
        ReportFrame frame(OutsourcingLines());
        openWindow(frame);
        frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
        frame.conditionBox(QStringLiteral("CheckBox7"))->setChecked(true);
        frame.conditionBox(QStringLiteral("CheckBox3"))->setChecked(true);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(4), QStringLiteral(" and convert(nvarchar,a.rv_rvdate,23)>='%1' and convert(nvarchar,a.rv_rvdate,23)<='%2'")
                                             .arg(first, today));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowCount(), 2);
        QCOMPARE(frame.rowKeys(0), QStringList{QString::number(SOutBill2)});
        opened.clear();
        frame.selectRow(0);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{BillTables::Outsourcing, SOutBill2}}));
        opened.clear();
        frame.selectRow(1);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QVERIFY(opened.isEmpty());
    }

    // 采购退货汇总表 per supplier sends 0/7 with its own grid; 明细 opens 采购明细 with 0/9 and
    // the supplier; the receipts summary per product sends 0/4 and drills with 0/8.
    void purchaseSummaries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("amount");
        QTest::newRow("receipts per product") << 0 << 0 << 4 << "采购入库汇总表0" << SGoods << "b.goodsid" << "10";
        QTest::newRow("receipts per supplier") << 0 << 1 << 5 << "采购入库汇总表1" << SSupplier << "a.providerid" << "11.4";
        QTest::newRow("returns per supplier") << 1 << 1 << 7 << "采购退货汇总表1" << SSupplier << "a.providerid" << "2.5";
    }
    void purchaseSummaries()
    {
        QFETCH(int, kind);
        QFETCH(int, grouping);
        QFETCH(int, code);
        QFETCH(QString, grid);
        QFETCH(int, key);
        QFETCH(QString, keyField);
        QFETCH(QString, amount);
        ReportFrame frame(PurchaseSummary(kind));
        openWindow(frame);
        QCOMPARE(frame.descriptor().caption, kind == 0 ? QStringLiteral("采购入库汇总表") : QStringLiteral("采购退货汇总表"));
        // The condition begins with the kind, at opening and at every 查询, with or without
        // a tick.
        const QString kindCondition = QStringLiteral(" and a.billtype=%1").arg(kind);
        const QString days = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'").arg(first, today);
        QCOMPARE(lastRequest().value(4), kindCondition + days);
        frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(4), kindCondition);
        frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(true);
        if (grouping != 0)
            chooseGrouping(frame, grouping);
        else
            QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(1), QString::number(code));
        QCOMPARE(lastRequest().value(4), kindCondition + days);
        QCOMPARE(frame.gridName(), grid);
        showsTheServersRows(frame);
        const int row = rowOf(frame, key);
        QVERIFY(row >= 0);
        QCOMPARE(ReportAmount(cell(frame, row, QStringLiteral("amt"))), ReportAmount(amount));
        // 采购明细's second column in the kind's colour on every data row, the total row plain.
        const QColor colour = kind == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
        drillsToItsRow(frame, row, 8 + kind, QStringLiteral("采购明细"), keyField, {QStringLiteral("qty"), QStringLiteral("amt")}, [&](ReportFrame &d) {
            for (int r = 0; r < d.rowCount(); ++r) {
                const QModelIndex second = d.sortModel()->index(r, 1), first = d.sortModel()->index(r, 0);
                QCOMPARE(second.data(Qt::BackgroundRole).value<QColor>(), d.isTotalRow(r) ? QColor() : colour);
                QVERIFY(!first.data(Qt::BackgroundRole).isValid());
            }
        });
    }

    // 采购入库明细表 and 采购退货明细表: the condition begins with the kind; the rows are the
    // kind's lines and 单据 opens the bill.
    void purchaseLines()
    {
        for (int kind : {0, 1}) {
            ReportFrame lines(PurchaseLines(kind));
            openWindow(lines);
            QCOMPARE(lastRequest().mid(0, 2), (QStringList{"0", QString::number(8 + kind)}));
            QCOMPARE(lastRequest().value(4),
                     QStringLiteral(" and a.billtype=%1 and convert(nvarchar,a.billdate,23)>='%2' and convert(nvarchar,a.billdate,23)<='%3'")
                         .arg(QString::number(kind), first, today));
            showsTheServersRows(lines);
            for (int r = 0; r < lines.rowCount(); ++r)
                if (!lines.isTotalRow(r))
                    QCOMPARE(db().scalar(QStringLiteral("select billtype from pp_purchase where purchaseid=?1"), {lines.rowKeys(r).value(0)}).toInt(),
                             kind);
        }
    }

    // 采购订单汇总表: 订货, 到货 and 未到 of the product; its 明细 (采购订单明细表2) sums to it
    // in all six figures; 单据 of a line opens the order.
    void purchaseOrderSummary()
    {
        ReportFrame frame(PurchaseOrderSummary());
        openWindow(frame);
        QCOMPARE(lastRequest().mid(0, 2), (QStringList{"0", "2"}));
        QCOMPARE(lastRequest().value(4), QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'").arg(first, today));
        showsTheServersRows(frame);
        const int row = rowOf(frame, SGoods);
        QVERIFY(row >= 0);
        QStringList figures;
        for (const char *f : {"qty", "arriveqty", "notqty", "amt", "arriveamt", "notamt"})
            figures << ReportAmount(cell(frame, row, QString::fromLatin1(f))).toString();
        QCOMPARE(figures.join(QLatin1Char(' ')), QStringLiteral("10 4 6 25 10 15"));
        const QStringList six{"qty", "amt", "arriveqty", "arriveamt", "notqty", "notamt"};
        drillsToItsRow(frame, row, 3, QStringLiteral("采购订单明细表2"), QStringLiteral("b.goodsid"), six);

        ReportFrame lines(PurchaseOrderLines());
        openWindow(lines);
        const int line = rowOf(lines, SOrder);
        QVERIFY(line >= 0);
        opened.clear();
        lines.selectRow(line);
        QTest::mouseClick(lines.SpeedButton1, Qt::LeftButton);
        QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{BillTables::PurchaseOrder, SOrder}}));
    }

    // 到/超期外协收货: the audited bills not received expected from today to three days ahead or
    // late; 全部未收货单据 adds the others. 确认收货 of the selected bill takes it out of the list,
    // the server marks it received today, and 外协业务明细表's 收货日期 finds it.
    void receiptReminder()
    {
        auto keys = [](const TForm_RE_OT_Detail3 &list) {
            QSet<qint64> out;
            for (int r = 0; r < list.listRowCount(); ++r)
                out << list.keyAt(r);
            return out;
        };
        TForm_RE_OT_Detail3 list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSet<qint64> shown = keys(list);
        QVERIFY(shown.contains(SLate) && shown.contains(SInThree));
        for (qint64 not_ : {SInFour, SUndated, SOutBill2, SOutPending})
            QVERIFY2(!shown.contains(not_), qPrintable(QString::number(not_)));
        list.N8->trigger();
        shown = keys(list);
        QVERIFY(shown.contains(SInFour) && shown.contains(SUndated) && shown.contains(SOutBill));
        QVERIFY(!shown.contains(SOutBill2) && !shown.contains(SOutPending));

        int row = -1;
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.keyAt(r) == SLate)
                row = r;
        list.selectRow(row);
        const int before = list.listRowCount();
        QTest::mouseClick(list.SpeedButton3, Qt::LeftButton);
        QCOMPARE(list.listRowCount(), before - 1);
        QVERIFY(!keys(list).contains(SLate));
        QCOMPARE(db().scalar(QStringLiteral("select billstate||' '||substr(rv_rvdate,1,10) from ot_out where outid=?1"), {SLate}).toString(),
                 QStringLiteral("2 ") + today);

        ReportFrame lines(OutsourcingLines());
        openWindow(lines);
        lines.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
        lines.conditionBox(QStringLiteral("CheckBox7"))->setChecked(true);
        QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);
        QVERIFY(rowOf(lines, SLate) >= 0);
    }

    // The days ahead of a reminder: the setting's whole number of days; 3 when the row is
    // missing or holds anything else.
    void reminderAheadDays_data()
    {
        QTest::addColumn<QVariant>("value"); // invalid: no row
        QTest::addColumn<qint64>("days");
        QTest::newRow("no row") << QVariant() << qint64(3);
        QTest::newRow("five") << QVariant(QStringLiteral("5")) << qint64(5);
        QTest::newRow("blanks around") << QVariant(QStringLiteral(" 7 ")) << qint64(7);
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << qint64(0);
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << qint64(3);
        QTest::newRow("words") << QVariant(QStringLiteral("五天")) << qint64(3);
        QTest::newRow("a fraction") << QVariant(QStringLiteral("2.5")) << qint64(3);
        QTest::newRow("below zero") << QVariant(QStringLiteral("-1")) << qint64(3);
    }
    void reminderAheadDays()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, days);
        // No row reads as an empty value.
        QCOMPARE(ReminderAheadDays(value.isValid() ? value.toString() : QString()), days);
    }

    // 到/过期采购订单明细: the open lines of an order expected within ppahead days (both ends) or
    // late; an order expected a day later is not listed; the request is the line report's.
    void duePurchaseOrderLines()
    {
        const QDate now = xh::test::testDay();
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='7' where cfgkey='ppahead'"));
        auto listed = [&](int inDays) {
            db().exec(QStringLiteral("update pp_order set revdate=?1 where orderid=?2"), {now.addDays(inDays).toString(Qt::ISODate), SOrder});
            QSet<QString> lines;
            bool seen = false;
            reports.clear();
            xh::test::whenModalOpens<ReportDrillDown>(
                [&](ReportDrillDown *window) {
                    ReportFrame &d = *window->Frame;
                    QCOMPARE(window->windowTitle(), QStringLiteral("到/过期采购订单明细"));
                    QCOMPARE(d.gridName(), QStringLiteral("系统提醒-采购订单明细1"));
                    QCOMPARE(d.ReportWhere, DuePurchaseOrderCondition(7));
                    QCOMPARE(lastRequest().mid(0, 2), (QStringList{"0", "3"}));
                    for (int r = 0; r < d.rowCount(); ++r)
                        if (!d.isTotalRow(r) && d.rowKeys(r).value(0) == QString::number(SOrder))
                            lines << cell(d, r, QStringLiteral("goodscode")) + QLatin1Char('/') + cell(d, r, QStringLiteral("notqty"));
                },
                &seen);
            ShowDuePurchaseOrderLines(nullptr);
            [&] { QVERIFY(seen); }();
            return lines;
        };
        QCOMPARE(listed(7), (QSet<QString>{QStringLiteral("BB9411/6"), QStringLiteral("BB9412/3")}));
        QCOMPARE(listed(-30), (QSet<QString>{QStringLiteral("BB9411/6"), QStringLiteral("BB9412/3")}));
        QCOMPARE(listed(8), QSet<QString>());
        // A stopped line is not open, however late.
        db().exec(QStringLiteral("update pp_orderdetail set stopflag=1 where orderid=?1 and goodsid=?2"), {SOrder, SGoods2});
        QCOMPARE(listed(-1), (QSet<QString>{QStringLiteral("BB9411/6")}));
    }

    // 到/过期应收款 and 到/过期应付款: the open items of the side due from today to chargeahead days
    // ahead, or overdue, the oldest first; an item due later, a settled one, one without a due
    // date and the other side's are not listed. The payables have no 短信催款. After 短信催款
    // the row is read again and shows the server's mark.
    void dueOpenItems()
    {
        const QDate now = xh::test::testDay();
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='5' where cfgkey='chargeahead'"));
        const struct {
            int id, side;
            int inDays; // 99: no due date
            const char *total, *settled;
        } items[] = {{9501, 0, -2, "100", "0"}, {9502, 0, 5, "50.5", "10"}, {9503, 0, 6, "70", "0"}, {9504, 0, -1, "30", "30"},
                     {9505, 0, 99, "40", "0"},  {9506, 1, 0, "80", "0"},     {9507, 0, 0, "20", "0"}};
        for (const auto &i : items)
            db().exec(QStringLiteral("insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, "
                                     "warndate, totalamt, referamt, billtable, billid) values (?1, ?2, ?3, 20, 0, ?4, ?5, ?6, ?7, ?8, 'ac_rebate', 0)"),
                      {i.id, SSupplier, i.side, QStringLiteral("YS%1").arg(i.id), today,
                       i.inDays == 99 ? QVariant() : QVariant(now.addDays(i.inDays).toString(Qt::ISODate)), QString::fromLatin1(i.total).toDouble(),
                       QString::fromLatin1(i.settled).toDouble()});
        auto listed = [](const TForm_RE_AC_Detail3 &list) {
            QList<qint64> out;
            for (int r = 0; r < list.listRowCount(); ++r)
                if (list.keyAt(r) >= 9501 && list.keyAt(r) <= 9507)
                    out << list.keyAt(r);
            return out;
        };
        TForm_RE_AC_Detail3 receivables(0);
        receivables.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receivables));
        QCOMPARE(receivables.windowTitle(), QStringLiteral("到/过期应收款"));
        QCOMPARE(listed(receivables), (QList<qint64>{9501, 9507, 9502}));
        QVERIFY(receivables.SpeedButton3->isVisible());

        int row = -1;
        for (int r = 0; r < receivables.listRowCount(); ++r)
            if (receivables.keyAt(r) == 9502)
                row = r;
        receivables.selectRow(row);
        QVERIFY(!receivables.fieldValue(row, QStringLiteral("smsflag")).toBool());
        // The server marks the item as the SMS dialog sends; the row reads the mark back.
        db().exec(QStringLiteral("update ac_counteract set smsflag=1 where counteractid=9502"));
        QTest::mouseClick(receivables.SpeedButton3, Qt::LeftButton);
        QCOMPARE(receivables.keyAt(row), qint64(9502));
        QVERIFY(receivables.fieldValue(row, QStringLiteral("smsflag")).toBool());

        TForm_RE_AC_Detail3 payables(1);
        payables.show();
        QVERIFY(QTest::qWaitForWindowExposed(&payables));
        QCOMPARE(payables.windowTitle(), QStringLiteral("到/过期应付款"));
        QCOMPARE(listed(payables), (QList<qint64>{9506}));
        QVERIFY(!payables.SpeedButton3->isVisible());
    }

    // 短信催款 of 到/过期应收款 goes under 未结应收应付's 导出, as the server sends the reminder:
    // without it the window refuses in its words before any dialog, and the right to send SMS
    // does not stand in for it; with it the SMS dialog opens on the item, sends the reminder
    // (the server takes it under the same right) and the row shows the item reminded.
    void theReminderSmsNeedsTheOpenItemsExportRight_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("sends");
        QTest::newRow("browse") << QStringList{"1601403"} << false;
        QTest::newRow("browse and the right to send SMS") << QStringList{"1601403", "1700304"} << false;
        QTest::newRow("browse and export") << QStringList{"1601403", "1601410"} << true;
    }
    void theReminderSmsNeedsTheOpenItemsExportRight()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, sends);
        constexpr int Item = 9521;
        RegisterSmsForms(Forms());
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer, phone) values (9404, 'KH9404', '催款客户', 1, '13512345678')"));
        db().exec(QStringLiteral("insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, "
                                 "totalamt, referamt, billtable, billid) values (?1, 9404, 0, 20, 0, 'YS9521', ?2, ?2, 88, 0, 'ac_rebate', 0)"),
                  {Item, today});
        static int group = 950;
        ++group;
        const QString name = QStringLiteral("催款%1").arg(group);
        const int clerk = signedIn.server->addOperatorWith(name, QStringLiteral("pw-c"), group, name, rights);
        QCOMPARE(xh::test::signInDataModule(*signedIn.dm, *signedIn.server, clerk, QStringLiteral("pw-c"), name, name), QStringLiteral("0"));
        signIn().CurrentOperatorRights = rights.join(QLatin1Char(','));
        const auto restore = qScopeGuard([this] {
            Forms().remove(Openable::RecordMessage);
            Forms().remove(Openable::CustomerMessages);
            Forms().remove(Openable::StaffMessages);
            db().exec(QStringLiteral("delete from oa_sms"));
            db().exec(QStringLiteral("delete from ac_counteract where counteractid=9521"));
            db().exec(QStringLiteral("delete from aa_company where companyid=9404"));
            QVERIFY(signedIn.signInAs());
            signIn().CurrentOperatorRoles = kAdministratorRole;
        });

        TForm_RE_AC_Detail3 receivables(0);
        receivables.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receivables));
        int row = -1;
        for (int r = 0; r < receivables.listRowCount(); ++r)
            if (receivables.keyAt(r) == Item)
                row = r;
        QVERIFY(row >= 0);
        QTableView *list = receivables.ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        QCOMPARE(receivables.selectedRow(), row);

        QStringList told;
        ScopedDialogAnswerer answers([&told](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        bool opened = false;
        QStringList numbers;
        xh::test::whenModalOpens<TForm_OA_Sms_Send3>(
            [&numbers](TForm_OA_Sms_Send3 *d) {
                const QAbstractItemModel *m = d->ListView1->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    numbers << m->index(r, 0).data().toString();
                xh::test::typeText(d->Memo1, QStringLiteral("请尽快付款"));
                QTest::mouseClick(d->ToolButton1, Qt::LeftButton);
                QTest::mouseClick(d->ToolButton4, Qt::LeftButton);
            },
            &opened);
        QTest::mouseClick(receivables.SpeedButton3, Qt::LeftButton);
        const QString queued = QStringLiteral("select count(*) from oa_sms where smskind=10 and recid=%1 and mobile='13512345678'").arg(Item);
        if (sends) {
            QVERIFY(opened);
            QCOMPARE(numbers, QStringList{QStringLiteral("13512345678")});
            QCOMPARE(told, QStringList{QStringLiteral("加入发送队列成功！")});
            QCOMPARE(db().scalar(queued).toInt(), 1);
        } else {
            QVERIFY(!opened);
            QCOMPARE(told, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->未结应收应付中添加【导出】权限！")});
            QCOMPARE(db().scalar(queued).toInt(), 0);
        }
        // The row as the server now holds it: reminded only when the SMS went.
        QCOMPARE(receivables.fieldValue(row, QStringLiteral("smsflag")).toBool(), sends);
    }

    // A range takes its first and its last day whole, whatever the time a bill was written at
    // (the outsourcing entry keeps it; any bill may carry one): a purchase order, a purchase
    // receipt and an outsourcing bill (received) of one product at 00:00:00 and 23:59:59 of
    // the month's first day and of today, and at 16:55:45 today, are summed by 采购订单汇总表,
    // 采购入库汇总表 and 外协业务汇总表 as they open and listed by their detail lists; those at
    // 23:59:59 of the day before and at 00:00:00 of the day after are not.
    void aRangeTakesItsFirstAndLastDayWhole()
    {
        constexpr int Goods = 9413, Supplier = 9405, Processor = 9406;
        db().execScript(QStringLiteral("insert into aa_company (companyid, tablecode, name, outflag, provider) values "
                                       "(%1, 'GY9405', '日界供应商', 0, 1), (%2, 'WX9406', '日界外协', 1, 0);"
                                       "insert into aa_goods (goodsid, tablecode, name) values (%3, 'RJ9413', '日界材料');")
                            .arg(Supplier)
                            .arg(Processor)
                            .arg(Goods));
        const QDate last = xh::test::testDay(), firstDay(last.year(), last.month(), 1);
        struct Moment {
            QDate day;
            const char *time;
            int qty;
            bool within;
        };
        const Moment moments[] = {{firstDay.addDays(-1), "23:59:59", 8, false}, {firstDay, "00:00:00", 1, true}, {firstDay, "23:59:59", 2, true},
                                  {last, "00:00:00", 4, true},                    {last, "16:55:45", 16, true},   {last, "23:59:59", 32, true},
                                  {last.addDays(1), "00:00:00", 64, false}};
        QSet<QString> orders, receipts, outsourced;
        int qtyWithin = 0;
        for (int i = 0; i < int(std::size(moments)); ++i) {
            const Moment &m = moments[i];
            const QString at = m.day.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(m.time);
            const int order = 9460 + i, receipt = 9470 + i, bill = 9480 + i;
            db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, billdate, providerid) values (?1, ?2, 1, ?3, ?4)"),
                      {order, QStringLiteral("CG-RJ%1").arg(i), at, Supplier});
            db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, referqty, notqty) values (?1, ?2, ?3, 1, ?3, ?3, 0)"),
                      {order, Goods, m.qty});
            db().exec(QStringLiteral("insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, providerid) values (?1, ?2, 0, 1, ?3, ?4)"),
                      {receipt, QStringLiteral("CR-RJ%1").arg(i), at, Supplier});
            db().exec(QStringLiteral("insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt) values (?1, ?2, 1, ?3, 1, ?3)"),
                      {receipt, Goods, m.qty});
            db().exec(QStringLiteral("insert into ot_out (outid, billcode, billstate, billdate, providerid, rv_rvdate) values (?1, ?2, 2, ?3, ?4, ?3)"),
                      {bill, QStringLiteral("WX-RJ%1").arg(i), at, Processor});
            db().exec(QStringLiteral("insert into ot_outdetail (outid, goodsid, content, qty, price, amt) values (?1, ?2, '日界', ?3, 1, ?3)"),
                      {bill, Goods, m.qty});
            if (m.within) {
                orders.insert(QString::number(order)), receipts.insert(QString::number(receipt)), outsourced.insert(QString::number(bill));
                qtyWithin += m.qty;
            }
        }
        // The summaries: the product's row holds the bills within the range.
        for (ReportDescriptor (*make)() : {+[] { return PurchaseOrderSummary(); }, +[] { return PurchaseSummary(0); },
                                          +[] { return OutsourcingSummary(); }}) {
            ReportFrame frame(make());
            openWindow(frame);
            showsTheServersRows(frame);
            const int row = rowOf(frame, Goods);
            QVERIFY2(row >= 0, qPrintable(frame.descriptor().caption));
            QCOMPARE(ReportAmount(cell(frame, row, QStringLiteral("qty"))), ReportAmount(QString::number(qtyWithin)));
        }
        // The detail lists: the bills within the range, of the test's ones.
        const std::pair<ReportDescriptor (*)(), QSet<QString>> lists[] = {{+[] { return PurchaseOrderLines(); }, orders},
                                                                          {+[] { return PurchaseLines(0); }, receipts},
                                                                          {+[] { return OutsourcingLines(); }, outsourced}};
        for (const auto &[make, expected] : lists) {
            ReportFrame frame(make());
            openWindow(frame);
            showsTheServersRows(frame);
            QSet<QString> listed;
            for (int r = 0; r < frame.rowCount(); ++r)
                if (!frame.isTotalRow(r) && cell(frame, r, QStringLiteral("goodsname")) == QStringLiteral("日界材料"))
                    listed.insert(frame.rowKeys(r).value(0));
            QVERIFY2(listed == expected, qPrintable(frame.descriptor().caption));
        }
    }
};

QTEST_MAIN(TstSupplyReports)
#include "tst_supplyreports.moc"
