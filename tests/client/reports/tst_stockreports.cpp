// The stock report windows and the reminder lists against a real server, after stock bills
// sent over HTTP as the stock windows send them (a stock-in into two warehouses, a stock-out, a
// transfer): 库存汇总表 reads nothing until 查询 and then sends the panel's conditions (the
// product in condition 1, the warehouse and the ticked kinds of movement in condition 2),
// shows the server's rows with their exact sums, a product's closing stock is its stock in the
// books, and its 明细 lists the movements up to the end date that sum to the row; the in/out
// summaries' 明细 sums to their rows, the details open the bill behind a row view-only; the
// movement list colours its third column by direction. The reminder lists show the orders due
// or overdue for delivery and installation and the stock outside its limits.
#include "modal.h"
#include "reportrows.h"
#include "signedclient.h"
#include "stockcalls.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRowsModel.h"
#include "client/reports/Reminders.h"
#include "client/reports/StockReports.h"
#include "common/money.h"
#include "core/database.h"
#include "platform/dataset/FieldValue.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::Money;
using xh::test::HttpReply;

// Named, not anonymous: the test shares its unity batch with the other report tests.
namespace stockreporttest {

using xh::test::ReportAmount;

constexpr int StoreA = 9001, StoreB = 9002;
constexpr int Board = 9101, Tube = 9102;

} // namespace stockreporttest

using namespace stockreporttest;

class TstStockReports : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    QTemporaryDir appDir;
    QList<QJsonArray> reports;                // the RE_AllReport requests the windows sent
    QList<std::pair<QString, qint64>> opened; // the bills opened view-only: table, id
    qint64 transferId = 0;
    const QString today = xh::test::testDay().toString(Qt::ISODate);
    const QString monthStart = QDate(xh::test::testDay().year(), xh::test::testDay().month(), 1).toString(Qt::ISODate);

    xh::server::Database &db() { return signedIn.server->db(); }

    QStringList lastRequest() const { return xh::test::RequestTexts(reports.last()); }
    static QString cell(const ReportFrame &frame, int row, const QString &field) { return xh::test::ReportCell(frame, row, field); }
    static int rowOfKey(const ReportFrame &frame, const QString &key)
    {
        for (int r = 0; r < frame.rowCount(); ++r)
            if (!frame.isTotalRow(r) && frame.rowKeys(r).value(0) == key)
                return r;
        return -1;
    }

    // The window's rows are the server's rows for the request it sent (at least one), in its
    // columns, then the total row with the exact sums (reportrows.h).
    void showsTheServersRows(const ReportFrame &frame)
    {
        xh::test::ShowsTheServersRows(frame, reports, signedIn.dm->ServerProxy());
        QVERIFY(frame.rowCount() > 1);
    }

    // 明细 on the row: the drill-down's request, and its total row's quantity and amount.
    std::pair<QStringList, std::pair<Money, Money>> drill(ReportFrame &frame, int row, const std::function<void(ReportFrame &)> &inside = {})
    {
        frame.selectRow(row);
        bool seen = false;
        QStringList request;
        std::pair<Money, Money> totals;
        xh::test::whenModalOpens<ReportDrillDown>(
            [&](ReportDrillDown *d) {
                ReportFrame &moves = *d->Frame;
                request = lastRequest();
                showsTheServersRows(moves);
                const int total = moves.rowCount() - 1;
                totals = {ReportAmount(cell(moves, total, "qty")), ReportAmount(cell(moves, total, "amt"))};
                if (inside)
                    inside(moves);
                d->reject();
            },
            &seen);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        if (!seen)
            qWarning("no drill-down opened");
        return {request, totals};
    }

    HttpReply save(xh::test::TestClient &c, const stocktest::StockSave &s)
    {
        const HttpReply r = c.call(QStringLiteral("AA_EditBill"), s.params());
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("stock bill refused: %s", qPrintable(r.at(0) + r.error()));
        return r;
    }

private slots:
    void initTestCase()
    {
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        QVERIFY(signedIn.signInAs());
        signIn().CurrentOperatorRoles = kAdministratorRole;
        // The figures as the books hold them (金额保留小数位数 自动), so that the windows' rows
        // are compared with the server's as they stand; one test below sets two places.
        signIn().AmtPoint = -1;
        db().execScript(QStringLiteral(
            "insert into aa_store (storeid, tablecode, name, namecode) values (9001, 'BB01', '报表仓A', 'BBCA'), (9002, 'BB02', '报表仓B', 'BBCB');"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values "
            "(9101, 'BB9101', '报表板材', 2, 0, 0), (9102, 'BB9102', '报表灯管', 2, 0, 0);"));
        xh::test::TestClient http(signedIn.server->port());
        QCOMPARE(http.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        using namespace stocktest;
        const auto line = [](int store, int goods, const char *qty, const char *price) {
            return stockLine(0, QStringLiteral("storeid,goodsid,qty,price"),
                             QStringLiteral("%1,%2,%3,%4").arg(store).arg(goods).arg(QLatin1String(qty), QLatin1String(price)));
        };
        const QString date = QStringLiteral("'%1'").arg(today);
        save(http, stockNewBill(0, QStringLiteral("billdate,opid,billtype"), date + QStringLiteral(",1,0"),
                                {line(StoreA, Board, "100", "2"), line(StoreB, Board, "30", "2"), line(StoreA, Tube, "10", "5")}, true));
        save(http, stockNewBill(0, QStringLiteral("billdate,opid,billtype"), date + QStringLiteral(",1,1"), {line(StoreA, Board, "20", "0")}, true));
        transferId = save(http, stockNewBill(1, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), date + QStringLiteral(",1,0,9001,9002"),
                                             {stockLine(1, QStringLiteral("goodsid,qty,price,amt"), QStringLiteral("9101,5,0,0"))}, true))
                         .at(1)
                         .toLongLong();
        QCOMPARE(stocktest::stockOf(*signedIn.server, Board, StoreA), 75.0);
        QCOMPARE(stocktest::stockOf(*signedIn.server, Board, StoreB), 35.0);
        signedIn.dm->ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
        // The stock bills a report opens, recorded instead of shown.
        for (const char *table : {"st_inout", "st_allot", "st_bal", "st_adjust", "ss_service"})
            Forms().addOpener(QString::fromLatin1(table), {OpenMode::ViewOnly}, [this, table](const OpenRequest &r) {
                opened << std::pair{QString::fromLatin1(table), r.id};
                return 0;
            });
    }
    void cleanupTestCase() { signedIn.dm->ShareConn().setCallObserver({}); }

    // 库存汇总表: nothing is read at opening; 刷新 then reads today under the opening condition;
    // 查询 sends the panel; a product's closing stock is the books' stock; 明细 lists the
    // movements up to the end date in the chosen warehouse, summing to the row's closing.
    void theStockSummary()
    {
        reports.clear();
        ReportFrame frame(StockSummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(reports.isEmpty());
        QCOMPARE(frame.rowCount(), 0);
        QCOMPARE(frame.DateFrom1->date(), xh::test::testDay());
        frame.Refresh1->trigger();
        QCOMPARE(lastRequest(), (QStringList{"2", "0", today, today, "", " and a.typeflag1=0", "0", "0"}));
        showsTheServersRows(frame);

        frame.DateFrom1->setDate(QDate::fromString(monthStart, Qt::ISODate));
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        const QString allKinds = QStringLiteral(" and ( billtype='其它入库' or billtype='采购入库' or billtype='调拨入库' or billtype='盘点入库' or "
                                                "billtype='调价入库' or billtype='其它出库' or billtype='采购退货' or billtype='调拨出库' or "
                                                "billtype='盘点出库' or billtype='调价出库')");
        QCOMPARE(lastRequest(), (QStringList{"2", "0", monthStart, today, "", allKinds, "0", "0"}));
        showsTheServersRows(frame);

        // The product code in condition 1; the warehouse (movements of value alone kept) and
        // only some kinds of stock-out in condition 2.
        frame.conditionBox(QStringLiteral("CheckBox4"))->setChecked(true);
        static_cast<QLineEdit *>(frame.conditionValue(QStringLiteral("Edit2")))->setText(QStringLiteral("BB9'1"));
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(4), QStringLiteral(" and (a.tablecode like '%BB9''1%')"));
        static_cast<QLineEdit *>(frame.conditionValue(QStringLiteral("Edit2")))->setText(QStringLiteral("BB91"));
        frame.conditionBox(QStringLiteral("CheckBox5"))->setChecked(true);
        auto *store = static_cast<RecordDropDown *>(frame.conditionValue(QStringLiteral("BoxStore")));
        store->fill();
        store->setCurrentIndex(store->findText(QStringLiteral("报表仓A")));
        frame.conditionBox(QStringLiteral("CheckBox2"))->setChecked(false);
        auto *outKinds = static_cast<QListWidget *>(frame.conditionValue(QStringLiteral("CheckListBox2")));
        for (int i = 0; i < outKinds->count(); ++i)
            outKinds->item(i)->setCheckState(i == 1 || i == 2 ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(5), QStringLiteral(" and (a.storeid=9001 or a.storeid is null) and ( billtype='采购退货' or billtype='调拨出库')"));
        const int transferOnly = rowOfKey(frame, QString::number(Board));
        QVERIFY(transferOnly >= 0);
        QCOMPARE(ReportAmount(cell(frame, transferOnly, "outqty")), ReportAmount(QStringLiteral("5")));
        QCOMPARE(ReportAmount(cell(frame, transferOnly, "inqty")), Money());

        // Every kind again: the closing stock in 报表仓A is the books' stock.
        frame.conditionBox(QStringLiteral("CheckBox2"))->setChecked(true);
        for (int i = 0; i < outKinds->count(); ++i)
            outKinds->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        showsTheServersRows(frame);
        const int board = rowOfKey(frame, QString::number(Board));
        QVERIFY(board >= 0);
        QCOMPARE(ReportAmount(cell(frame, board, "closeqty")), ReportAmount(QStringLiteral("75")));
        QCOMPARE(ReportAmount(cell(frame, board, "inqty")), ReportAmount(QStringLiteral("100")));
        QCOMPARE(ReportAmount(cell(frame, board, "outqty")), ReportAmount(QStringLiteral("25")));

        // 明细: the movements of the product in 报表仓A up to the end date, their sum the closing.
        const auto [request, totals] = drill(frame, board, [&](ReportFrame &moves) {
            QCOMPARE(moves.descriptor().gridName, QStringLiteral("出入库明细表"));
            QCOMPARE(moves.ColumnSlots.at(2).colname, QStringLiteral("by_inoutflag"));
            // The third column is green for what enters, purple for what leaves.
            for (int r = 0; r < moves.rowCount(); ++r) {
                const QVariant colour = moves.rowsModel()->data(moves.rowsModel()->index(r, 2), Qt::BackgroundRole);
                if (moves.rowsModel()->row(r).total)
                    QVERIFY(!colour.isValid());
                else
                    QCOMPARE(colour.value<QColor>(), moves.rowsModel()->row(r).keys.value(2) == QLatin1String("入库") ? QColor(112, 175, 112)
                                                                                                             : QColor(109, 73, 129));
            }
            // 单据 on the transfer's row opens the transfer view-only; on the total row nothing.
            opened.clear();
            for (int r = 0; r < moves.rowCount(); ++r)
                if (moves.rowKeys(r).value(0) == QLatin1String("8")) {
                    moves.selectRow(r);
                    QTest::mouseClick(moves.SpeedButton1, Qt::LeftButton);
                }
            moves.selectRow(moves.rowCount() - 1);
            QTest::mouseClick(moves.SpeedButton1, Qt::LeftButton);
            QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{QStringLiteral("st_allot"), transferId}}));
        });
        QCOMPARE(request, (QStringList{"2", "9", "", "", StockSummaryDrillCondition(today, 0, StoreA, QString::number(Board)), "", "0", "0"}));
        QCOMPARE(request.value(4), QStringLiteral(" and convert(nvarchar,a.billdate,23)<='%1' and (a.storeid=9001 or a.storeid is null) and a.goodsid=9101").arg(today));
        QCOMPARE(totals.first, ReportAmount(cell(frame, board, "closeqty")));
        QCOMPARE(totals.second, ReportAmount(cell(frame, board, "closeamt")));
    }

    // 入库汇总表 and 出库汇总表: the rows of this month, each row's 明细 (condition 2, the product,
    // condition 1) summing to it.
    void theInOutSummaries_data()
    {
        QTest::addColumn<bool>("in");
        QTest::newRow("入库汇总表") << true;
        QTest::newRow("出库汇总表") << false;
    }
    void theInOutSummaries()
    {
        QFETCH(bool, in);
        reports.clear();
        ReportFrame frame(in ? StockInTotalReport() : StockOutTotalReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QString period = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'").arg(monthStart, today);
        QCOMPARE(lastRequest(), (QStringList{"2", in ? "5" : "7", "", "", "", period, "0", "0"}));
        showsTheServersRows(frame);
        // 单据类型 and 产品编号.
        frame.conditionBox(QStringLiteral("CheckBox7"))->setChecked(true);
        auto *types = static_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxBillType")));
        QCOMPARE(types->itemText(0), QString());
        types->setCurrentIndex(types->findText(in ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库")));
        frame.conditionBox(QStringLiteral("CheckBox4"))->setChecked(true);
        static_cast<QLineEdit *>(frame.conditionValue(QStringLiteral("Edit2")))->setText(QStringLiteral("BB91"));
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        const QString type = in ? QStringLiteral(" and a.billtype='调拨入库'") : QStringLiteral(" and a.billtype='调拨出库'");
        QCOMPARE(lastRequest(), (QStringList{"2", in ? "5" : "7", "", "", " and (b.tablecode like '%BB91%')", period + type, "0", "0"}));
        showsTheServersRows(frame);
        const int board = rowOfKey(frame, QString::number(Board));
        QVERIFY(board >= 0);
        QCOMPARE(ReportAmount(cell(frame, board, "qty")), ReportAmount(QStringLiteral("5")));
        const auto [request, totals] = drill(frame, board);
        QCOMPARE(request, (QStringList{"2", in ? "6" : "8", "", "", period + type + QStringLiteral(" and a.goodsid=9101 and (b.tablecode like '%BB91%')"),
                                       "", "0", "0"}));
        QCOMPARE(totals.first, ReportAmount(cell(frame, board, "qty")));
        QCOMPARE(totals.second, ReportAmount(cell(frame, board, "amt")));
    }

    // 入库明细表 and 出库明细表: every condition in condition 1; 单据 opens the bill behind a row by
    // its kind, nothing on the total row.
    void theDetailsOpenTheirBills()
    {
        reports.clear();
        ReportFrame frame(StockOutDetailReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.windowTitle(), QStringLiteral("出库明细表"));
        QCOMPARE(lastRequest(),
                 (QStringList{"2", "8", "", "", QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'").arg(monthStart, today),
                              "", "0", "0"}));
        showsTheServersRows(frame);
        frame.conditionBox(QStringLiteral("CheckBox4"))->setChecked(true);
        static_cast<QLineEdit *>(frame.conditionValue(QStringLiteral("Edit2")))->setText(QStringLiteral("BB91"));
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastRequest().value(4),
                 QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2' and (b.tablecode like '%BB91%')")
                     .arg(monthStart, today));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowCount(), 3); // the stock-out, the transfer's out, the total
        QSet<QString> kinds;
        opened.clear();
        int expected = 0;
        for (int r = 0; r < frame.rowCount(); ++r) {
            const QStringList keys = frame.rowKeys(r);
            frame.selectRow(r);
            QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
            if (frame.isTotalRow(r))
                continue;
            kinds << keys.value(0);
            const QString table = keys.value(0) == QLatin1String("8") ? QStringLiteral("st_allot") : QStringLiteral("st_inout");
            QCOMPARE(opened.value(expected++), (std::pair{table, keys.value(1).toLongLong()}));
        }
        QCOMPARE(opened.size(), expected);
        QVERIFY(kinds.contains(QStringLiteral("3")) && kinds.contains(QStringLiteral("8")));
    }

    // The staff lists of the in/out panels: 业务员 offers the salesmen, 制单人 and 审核人 those who
    // can sign in; staff no longer in use none of them.
    void theStaffListsOfTheInOutPanels()
    {
        db().execScript(QStringLiteral(
            "insert into aa_staff (staffid, tablecode, name, salesman, loginflag, useflag) values "
            "(9201, 'BB9201', '报表业务员', 1, 0, 0), (9202, 'BB9202', '报表操作员', 0, 1, 0), (9203, 'BB9203', '报表员工', 0, 0, 0), "
            "(9204, 'BB9204', '报表停用员', 1, 1, 1);"));
        const auto entries = [](ReportFrame &frame, const char *name) {
            auto *box = static_cast<RecordDropDown *>(frame.conditionValue(QString::fromLatin1(name)));
            box->fill();
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).startsWith(QStringLiteral("报表")))
                    texts << box->itemText(i);
            return texts;
        };
        for (const auto &make : {StockInDetailReport, StockOutTotalReport}) {
            ReportFrame frame(make());
            QCOMPARE(entries(frame, "BoxSalesman"), QStringList{QStringLiteral("报表业务员")});
            QCOMPARE(entries(frame, "BoxOp"), QStringList{QStringLiteral("报表操作员")});
            QCOMPARE(entries(frame, "BoxEmp"), QStringList{QStringLiteral("报表操作员")});
        }
        db().exec(QStringLiteral("delete from aa_staff where staffid between 9201 and 9204"));
    }

    // The in/out summaries read the operator's column layout before every load, so a layout
    // saved meanwhile (in another window) shows at the next 查询 or 刷新; the details read it at
    // opening and after 表格列配置 only.
    void theInOutSummariesReadTheirColumnsAtEveryLoad()
    {
        const qint64 op = signIn().CurrentOperatorId;
        db().exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1 and gridname in ('入库汇总表', '入库明细表')"), {op});
        ReportFrame summary(StockInTotalReport());
        ReportFrame detail(StockInDetailReport());
        summary.show();
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        const int shippedSummary = summary.ColumnSlots.count();
        const int shippedDetail = detail.ColumnSlots.count();
        QVERIFY(shippedSummary > 2 && shippedDetail > 2);
        for (const char *grid : {"入库汇总表", "入库明细表"})
            db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, colname, colcaption, colwidth, alignment) values "
                                     "(?1, ?2, 0, 'by_goodsname', '名称', 120, 0), (?1, ?2, 1, 'qty', '数量', 80, 1)"),
                      {op, QString::fromUtf8(grid)});
        QTest::mouseClick(summary.SpeedButton3, Qt::LeftButton);
        QCOMPARE(summary.ColumnSlots.count(), 2);
        QCOMPARE(summary.ColumnSlots.at(1).colname, QStringLiteral("qty"));
        showsTheServersRows(summary);
        QTest::mouseClick(detail.SpeedButton3, Qt::LeftButton);
        QCOMPARE(detail.ColumnSlots.count(), shippedDetail);
        db().exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1 and gridname='入库汇总表'"), {op});
        summary.Refresh1->trigger();
        QCOMPARE(summary.ColumnSlots.count(), shippedSummary);
        db().exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1 and gridname='入库明细表'"), {op});
    }

    // The kinds of stock bill 单据 opens, and those it does not.
    void theBillOfAMovement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        for (const char *k : {"1", "3", "7"})
            QTest::newRow(k) << k << "st_inout";
        QTest::newRow("8") << "8" << "st_allot";
        QTest::newRow("9") << "9" << "st_bal";
        QTest::newRow("12") << "12" << "st_adjust";
        for (const char *k : {"0", "10", "11", ""})
            QTest::newRow(qPrintable(QStringLiteral("none: '%1'").arg(QLatin1String(k)))) << k << "";
    }
    void theBillOfAMovement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        const std::optional<ReportBill> bill = StockMovementBill({kind, QStringLiteral("42"), QStringLiteral("入库")});
        QCOMPARE(bill.has_value(), !table.isEmpty());
        if (bill) {
            QCOMPARE(bill->table, table);
            QCOMPARE(bill->id, 42);
        }
        QVERIFY(!StockMovementBill({kind, QString(), QString()}));
    }

    // The delivery and installation reminders: orders in 业务结算 appointed within the days
    // ahead (due) or before today (overdue) and not yet delivered or installed.
    void theAppointmentReminders_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("到期预约送货") << 0 << "到期预约送货" << QStringList{"YW9501", "YW9507"};
        QTest::newRow("超期预约送货") << 1 << "超期预约送货" << QStringList{"YW9502"};
        QTest::newRow("到期预约安装") << 2 << "到期预约安装" << QStringList{"YW9506"};
        QTest::newRow("超期预约安装") << 3 << "超期预约安装" << QStringList{};
    }
    void theAppointmentReminders()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QStringList, listed);
        const QDate d = xh::test::testDay();
        const auto day = [&](int offset) { return d.addDays(offset).toString(Qt::ISODate); };
        db().exec(QStringLiteral("delete from ss_service where serviceid between 9501 and 9599"));
        db().exec(QStringLiteral("update ss_service set billstate=6 where billstate=4"));
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='2' where cfgkey='expressorderahead'"));
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='0' where cfgkey='installorderahead'"));
        // Due in 1 and 2 days, overdue, delivered already, in 送货安装, due in 3 days (beyond 2);
        // an installation today (due with 0 days) and one tomorrow (not).
        db().exec(QStringLiteral("insert into ss_service (serviceid, billcode, billstate, billdate, ex_orderdate, ex_senddate, is_orderdate) values "
                                 "(9501, 'YW9501', 4, ?1, ?2, null, null), (9507, 'YW9507', 4, ?1, ?3, null, null), "
                                 "(9502, 'YW9502', 4, ?1, ?4, null, null), (9503, 'YW9503', 4, ?1, ?2, ?1, null), "
                                 "(9504, 'YW9504', 3, ?1, ?4, null, null), (9505, 'YW9505', 4, ?1, ?5, null, null), "
                                 "(9506, 'YW9506', 4, ?1, null, null, ?1), (9508, 'YW9508', 4, ?1, null, null, ?2)"),
                  {day(0), day(1), day(2), day(-1), day(3)});
        TForm_RE_SS_Detail2 list(mode);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.windowTitle(), caption);
        QStringList codes;
        for (int r = 0; r < list.listRowCount(); ++r)
            codes << list.fieldText(r, QStringLiteral("billcode"));
        codes.sort();
        QCOMPARE(codes, listed);
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(listed.size()));
        if (listed.isEmpty())
            return;
        opened.clear();
        list.selectRow(0);
        QTest::mouseClick(list.SpeedButton1, Qt::LeftButton);
        QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{QStringLiteral("ss_service"), list.keyAt(0)}}));
    }

    void theReminderConditions()
    {
        QCOMPARE(AppointmentReminderCondition(0, 3),
                 QStringLiteral(" a.billstate=4 and a.ex_senddate is null and (datediff(d,convert(nvarchar,getdate(),23),a.ex_orderdate) between 0 and 3)"));
        QCOMPARE(AppointmentReminderCondition(3, 3),
                 QStringLiteral(" a.billstate=4 and a.is_installdate is null and datediff(d,convert(nvarchar,getdate(),23),a.is_orderdate)<0"));
        QCOMPARE(ReminderAheadDays(QStringLiteral("5")), 5);
        QCOMPARE(ReminderAheadDays(QStringLiteral("0")), 0);
        QCOMPARE(ReminderAheadDays(QStringLiteral("x")), 3);
        QCOMPARE(ReminderAheadDays(QStringLiteral("-2")), 3);
        QCOMPARE(ReminderAheadDays(QString()), 3);
    }

    // Stock outside its limits: a limit of 0 is none, stock equal to a limit is inside it.
    void theStockLimitReminders()
    {
        db().exec(QStringLiteral("update aa_partstore set minstock=0, maxstock=0"));
        // 报表板材 75 in A (minimum 80: below), 35 in B (maximum 30: above); 报表灯管 10 in A
        // (minimum and maximum 10: inside).
        db().exec(QStringLiteral("update aa_partstore set minstock=80 where goodsid=9101 and storeid=9001"));
        db().exec(QStringLiteral("update aa_partstore set maxstock=30 where goodsid=9101 and storeid=9002"));
        db().exec(QStringLiteral("update aa_partstore set minstock=10, maxstock=10 where goodsid=9102 and storeid=9001"));
        for (int mode : {0, 1}) {
            TForm_RE_ST_Detail3 list(mode);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            QCOMPARE(list.windowTitle(), mode == 0 ? QStringLiteral("低于最小库存") : QStringLiteral("高于最大库存"));
            QCOMPARE(list.listRowCount(), 1);
            QCOMPARE(list.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("BB9101"));
            QCOMPARE(list.fieldText(0, QStringLiteral("by_store")), mode == 0 ? QStringLiteral("报表仓A") : QStringLiteral("报表仓B"));
            QCOMPARE(list.keyAt(0), mode == 0 ? StoreA : StoreB);
        }
    }

    // A stock valued at a cost price of four places: 库存汇总表 shows its amounts as the books
    // hold them, with at least the account's amount decimals (two: 7 × 1.2345 = 8.6415 shows
    // 8.6415, never a figure unlike the one held; 0 shows 0.00), its quantities as they are, the
    // total row alike; with 自动 the amounts as the books hold them. (Last: it adds a
    // product the tests above do not know.)
    void theStockSummaryShowsTheAccountsDecimals()
    {
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values "
                                 "(9103, 'BB9103', '报表油墨', 2, 0, 0)"));
        xh::test::TestClient http(signedIn.server->port());
        QCOMPARE(http.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        save(http, stocktest::stockNewBill(0, QStringLiteral("billdate,opid,billtype"), QStringLiteral("'%1',1,0").arg(today),
                                           {stocktest::stockLine(0, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("9001,9103,7,1.2345"))},
                                           true));
        const int before = signIn().AmtPoint;
        const auto restore = qScopeGuard([before] { signIn().AmtPoint = before; });
        signIn().AmtPoint = 2;
        ReportFrame frame(StockSummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.conditionBox(QStringLiteral("CheckBox4"))->setChecked(true);
        static_cast<QLineEdit *>(frame.conditionValue(QStringLiteral("Edit2")))->setText(QStringLiteral("BB9103"));
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(frame.rowCount(), 2);
        const int ink = rowOfKey(frame, QStringLiteral("9103"));
        QVERIFY(ink >= 0);
        QCOMPARE(cell(frame, ink, "inqty"), QStringLiteral("7"));
        QCOMPARE(cell(frame, ink, "inamt"), QStringLiteral("8.6415"));
        QCOMPARE(cell(frame, ink, "closeamt"), QStringLiteral("8.6415"));
        QCOMPARE(cell(frame, ink, "openamt"), QStringLiteral("0.00"));
        const int total = frame.isTotalRow(1) ? 1 : 0;
        QVERIFY(frame.isTotalRow(total));
        QCOMPARE(cell(frame, total, "inamt"), QStringLiteral("8.6415"));
        QCOMPARE(cell(frame, total, "closeqty"), QStringLiteral("7"));

        signIn().AmtPoint = -1;
        frame.Refresh1->trigger();
        QCOMPARE(cell(frame, rowOfKey(frame, QStringLiteral("9103")), "inamt"), QStringLiteral("8.6415"));
    }

    // A range takes its first and its last day whole, whatever the time a bill was written at
    // (a stock bill may carry one): stock-ins and stock-outs of one product at 00:00:00 and
    // 23:59:59 of the month's first day and of today, and at 16:55:45 today, are listed by
    // 入库明细表 and 出库明细表 and summed by 入库汇总表 and 出库汇总表 as they open; those at
    // 23:59:59 of the day before and at 00:00:00 of the day after are not.
    void aRangeTakesItsFirstAndLastDayWhole()
    {
        constexpr int Strip = 9104;
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values "
                                 "(?1, 'RJ9104', '日界板条', 2, 0, 0)"),
                  {Strip});
        xh::test::TestClient http(signedIn.server->port());
        QCOMPARE(http.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        const QDate last = xh::test::testDay(), first(last.year(), last.month(), 1);
        struct Moment {
            QDate day;
            const char *time;
            int in;
            bool within;
        };
        const Moment moments[] = {{first.addDays(-1), "23:59:59", 8, false}, {first, "00:00:00", 1, true}, {first, "23:59:59", 2, true},
                                  {last, "00:00:00", 4, true},                 {last, "16:55:45", 16, true},  {last, "23:59:59", 32, true},
                                  {last.addDays(1), "00:00:00", 64, false}};
        // Each moment a stock-in and a stock-out of a tenth of it (all of it in first).
        QSet<QString> ins, outs;
        int inWithin = 0;
        for (const Moment &m : moments) {
            const QString at = QStringLiteral("'%1 %2'").arg(m.day.toString(Qt::ISODate), QLatin1String(m.time));
            for (int direction : {0, 1}) {
                const QString qty = direction == 0 ? QString::number(m.in) : QString::number(m.in / 10.0);
                const QString id = save(http, stocktest::stockNewBill(0, QStringLiteral("billdate,opid,billtype"), at + QStringLiteral(",1,%1").arg(direction),
                                                                      {stocktest::stockLine(0, QStringLiteral("storeid,goodsid,qty,price"),
                                                                                            QStringLiteral("%1,%2,%3,1").arg(StoreA).arg(Strip).arg(qty))},
                                                                      true))
                                       .at(1);
                if (m.within)
                    (direction == 0 ? ins : outs).insert(id);
            }
            if (m.within)
                inWithin += m.in;
        }
        const auto opened = [&](ReportFrame &frame) {
            reports.clear();
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            showsTheServersRows(frame);
        };
        for (bool in : {true, false}) {
            ReportFrame total(in ? StockInTotalReport() : StockOutTotalReport());
            opened(total);
            const int row = rowOfKey(total, QString::number(Strip));
            QVERIFY(row >= 0);
            QCOMPARE(ReportAmount(cell(total, row, "qty")), ReportAmount(in ? QString::number(inWithin) : QString::number(inWithin / 10.0)));

            ReportFrame detail(in ? StockInDetailReport() : StockOutDetailReport());
            opened(detail);
            QSet<QString> listed;
            for (int r = 0; r < detail.rowCount(); ++r)
                if (!detail.isTotalRow(r) && cell(detail, r, "by_goodsname") == QStringLiteral("日界板条"))
                    listed.insert(detail.rowKeys(r).value(1));
            QCOMPARE(listed, in ? ins : outs);
        }
    }

    // The delivery reminder is every operator's whom 查看业务单提醒 does not hold: one holding no
    // right at all, on a session of his own, gets the overdue order with its customer and what it
    // comes to, and 单据 opens it. (Last: the administrator signs in again after it.)
    void theAppointmentRemindersOfAnOperatorWithNoRight()
    {
        const auto again = qScopeGuard([this] {
            QVERIFY(signedIn.signInAs());
            signIn().CurrentOperatorRoles = kAdministratorRole;
        });
        const QDate d = xh::test::testDay();
        db().exec(QStringLiteral("insert into ss_service (serviceid, billcode, billstate, billdate, customerid, totalamt, factamt, taxamt, "
                                 "othercostamt, ex_orderdate) values (9601, 'YW9601', 4, ?1, 1, 600, 600, 12.34, 5.55, ?2)"),
                  {d.toString(Qt::ISODate), d.addDays(-1).toString(Qt::ISODate)});
        const int op = signedIn.server->addOperator(QStringLiteral("送货员"), QStringLiteral("pw-op"));
        QVERIFY(signedIn.signInAs(op, QStringLiteral("送货员"), QStringLiteral("pw-op")));
        signIn().CurrentOperatorRoles = QStringLiteral("送货组");
        signIn().CurrentOperatorRights.clear();
        TForm_RE_SS_Detail2 list(1);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        int row = -1;
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.fieldText(r, QStringLiteral("billcode")) == QLatin1String("YW9601"))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(list.fieldText(row, QStringLiteral("factamt")), QStringLiteral("600"));
        QCOMPARE(list.fieldText(row, QStringLiteral("by_customer")),
                 db().scalar(QStringLiteral("select name from aa_company where companyid=1")).toString());
        QCOMPARE(list.fieldText(row, QStringLiteral("ex_orderdate")).left(10), d.addDays(-1).toString(Qt::ISODate));
        opened.clear();
        list.selectRow(row);
        QTest::mouseClick(list.SpeedButton1, Qt::LeftButton);
        QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{QStringLiteral("ss_service"), 9601}}));
    }
};

QTEST_MAIN(TstStockReports)
#include "tst_stockreports.moc"
