// 业务审核, 业务查询, 收款明细 and 业务明细 against the real server on loopback: an order's road
// 业务审核 → 业务结束 → (反审核) 业务审核 → (返回结算) 业务结算 with its stage colour in the query
// and its money as before the settlement; the query's totals over every page of a filtered
// list, summed here by hand; the receipts of an order (an advance receipt and a line, with
// the bills that must not show); the viewer's header as the restrictions allow and its tabs
// read again at each visit; the windows' controls and rights.
#include "orderlistfixture.h"

#include "modal.h"
#include "posteddebt.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/orders/queries/Ss_chargedetail1.h"
#include "client/orders/queries/Ss_query1.h"
#include "client/orders/stagewindows/Ss_detail1.h"
#include "client/orders/stagewindows/Ss_finish1.h"
#include "client/orders/stagewindows/StageWindowsRegistration.h"
#include "platform/transport/ServerProxy.h"
#include "testday.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <cmath>

using namespace xh::client;
using xh::test::AnsweredBoxes;
using xh::test::OrderListFixture;

class TstAuditQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OrderListFixture> f;

    static int rowOf(const OrderListWindow &w, const QString &code) { return int(xh::test::shownOrderCodes(w).indexOf(code)); }
    QString text(const QString &sql) { return f->db().scalar(sql).toString(); }
    // What the books keep of an order's money: its receipts and their lines, its open items
    // and their settlements, the account movements and postings, the customer's receivable,
    // what the order counts as received.
    QString moneyOf(int serviceId)
    {
        QString out;
        for (const char *sql :
             {"select group_concat(chargeid || ':' || billstate || ':' || factaramt) from ac_charge where referbilltype=2 and referbillid=?1",
              "select count(*) from ac_chargedetail", "select group_concat(counteractid || ':' || totalamt || ':' || referamt) from ac_counteract "
                                                        "where chargetype=2 and referbillid=?1",
              "select count(*) from ac_settle", "select count(*) || ':' || coalesce(sum(amt), 0) from ac_accountmove",
              "select count(*) from xt_posting", "select ar from aa_company where companyid=1",
              "select by_referpayamt from v_ss_service where serviceid=?1"})
        {
            const QString statement = QString::fromLatin1(sql);
            const QVariantList params = statement.contains(QLatin1String("?1")) ? QVariantList{serviceId} : QVariantList{};
            out += f->db().scalar(statement, params).toString() + QLatin1Char('|');
        }
        return out;
    }
    static QColor fontOf(const OrderListWindow &w, int row)
    {
        const QVariant fg = w.shownModel()->index(row, 1).data(Qt::ForegroundRole);
        return fg.isValid() ? fg.value<QBrush>().color() : QColor();
    }
    static void holdRights(const QString &rights)
    {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }
    static void chooseRange(TForm_SS_Query1 &q, const QString &range)
    {
        q.ComboBox2->setCurrentText(range);
        q.ComboBox2Change(q.ComboBox2->currentIndex());
    }

private slots:
    void init()
    {
        f = std::make_unique<OrderListFixture>();
        RegisterStageWindows(Forms());
    }
    void cleanup()
    {
        for (const char *e : {"N143", "N54", "N55", "N57", "N142", "N25"})
            Forms().remove(QString::fromLatin1(e));
        f.reset();
    }

    // Both windows from their menu entries: buttons, list menu, lower tabs.
    void windowsLayout()
    {
        struct Case {
            const char *entry;
            QString title;
            QStringList buttons, menu, tabs;
        };
        const Case cases[] = {
            {"N25", QStringLiteral("业务审核"), {"BitBtn1 审核通过", "BitBtn3 修改提成奖惩"},
             {"刷新", "全选", "全清", "反选", "-", "返回结算", "-", "发送短信", "业务明细", "操作日志", "-", "表格列配置"},
             {"项目", "提成明细", "奖惩明细"}},
            {"N59", QStringLiteral("业务查询"), {},
             {"刷新", "全选", "全清", "反选", "-", "反审核", "-", "收款明细", "发送短信", "业务明细", "操作日志", "-", "导出Excel", "-",
              "表格列配置"},
             {"项目"}},
        };
        for (const Case &c : cases) {
            const FormEntry *entry = Forms().find(QString::fromLatin1(c.entry));
            QVERIFY2(entry && entry->create, c.entry);
            std::unique_ptr<QWidget> made(entry->create(nullptr));
            auto *w = qobject_cast<OrderListWindow *>(made.get());
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), c.title);
            QStringList buttons;
            if (w->Panel5)
                for (int i = 0; i < w->Panel5->layout()->count(); ++i)
                    if (auto *b = qobject_cast<QPushButton *>(w->Panel5->layout()->itemAt(i)->widget()))
                        buttons << b->objectName() + QLatin1Char(' ') + b->text();
            QCOMPARE(buttons, c.buttons);
            QCOMPARE(xh::test::shownMenuEntries(w->PopupMenu1), c.menu);
            QStringList tabs;
            for (int i = 0; i < w->LowerPages->count(); ++i)
                tabs << w->LowerPages->tabText(i);
            QCOMPARE(tabs, c.tabs);
        }
        // The audit window prints nothing; the query prints every kind but the purchase order.
        TForm_SS_Finish1 audit;
        QVERIFY(!audit.SpdPrint1);
        TForm_SS_Query1 query;
        QVERIFY(query.SpdPrint1);
        QCOMPARE(query.ComboBox2->count(), 6);
    }

    // T0001 settled with 300 received now: 审核通过 ends it (auditor and date recorded) and it
    // leaves the audit list; in the query it shows in the ended colour; 反审核 keeps its row and
    // reads it again in the audit colour, the auditor cleared; 返回结算 in the audit window
    // takes it back to 业务结算 with its receipt and open item gone, the books as before the
    // settlement, and the query shows it in the settlement colour.
    void orderGoesThroughAuditAndBack()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=4, totalamt=1000, payamt2=200, discamt=50, examt=30, otheramt=20, "
                                    "factamt=1000, chargetypeid=1, payamt=0, empid=null, empdate=null where billcode='T0001'"));
        const QString before = moneyOf(101);
        const QJsonArray header = xh::transport::textArray(
            {QStringLiteral("0"), QStringLiteral("2"), QString(),
             QStringLiteral("chargetypeid=1,chargedate='%1',payamt=300").arg(xh::test::testDay().toString(Qt::ISODate)),
             QStringLiteral("14"), QStringLiteral("101"), QStringLiteral("0"), QString::number(signIn().CurrentOperatorId)});
        QCOMPARE(xh::transport::replyText(ShareDM1->ServerProxy().SO_EditBill(header, std::nullopt, std::nullopt, std::nullopt,
                                                                                std::nullopt, std::nullopt, std::nullopt),
                                          0),
                 QString());
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 5);
        const QString settled = moneyOf(101);
        QVERIFY(settled != before);

        AnsweredBoxes boxes;
        {
            TForm_SS_Finish1 audit;
            audit.show();
            QVERIFY(rowOf(audit, QStringLiteral("T0001")) >= 0);
            audit.selectRow(rowOf(audit, QStringLiteral("T0001")));
            audit.ActionButton(QStringLiteral("BitBtn1"))->click();
            QCOMPARE(boxes.shown.value(0), QStringLiteral("是否确定审核通过？"));
            QCOMPARE(rowOf(audit, QStringLiteral("T0001")), -1);
        }
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 6);
        QCOMPARE(text(QStringLiteral("select empid from ss_service where serviceid=101")), QString::number(signIn().CurrentOperatorId));
        QVERIFY(!text(QStringLiteral("select empdate from ss_service where serviceid=101")).isEmpty());
        QCOMPARE(moneyOf(101), settled);

        TForm_SS_Query1 q;
        q.show();
        chooseRange(q, QStringLiteral("全部业务"));
        int row = rowOf(q, QStringLiteral("T0001"));
        QVERIFY(row >= 0);
        QVERIFY(!fontOf(q, row).isValid()); // 业务结束: the list's own font colour
        const int rows = q.listRowCount();
        q.selectRow(row);
        boxes.shown.clear();
        q.ActionEntry(QStringLiteral("N8"))->trigger();
        QCOMPARE(boxes.shown.value(0), QStringLiteral("是否确定反审核？"));
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 5);
        QCOMPARE(q.listRowCount(), rows);
        row = rowOf(q, QStringLiteral("T0001"));
        // The order acted on stays the selected one (it is not the first row), its lines below.
        QVERIFY(row > 0);
        QCOMPARE(q.selectedRow(), row);
        QCOMPARE(q.SelectedOrderId, qint64(101));
        QCOMPARE(q.LowerRows(0)->rowCount(), 1);
        QCOMPARE(q.LowerRows(0)->value(0, QStringLiteral("serviceid")).toLongLong(), qint64(101));
        QCOMPARE(q.fieldText(row, QStringLiteral("billstate")), QStringLiteral("5"));
        QCOMPARE(fontOf(q, row), OrderStageColour(5));
        QVERIFY(text(QStringLiteral("select coalesce(empid, 'none') from ss_service where serviceid=101")) == QStringLiteral("none"));
        QCOMPARE(moneyOf(101), settled);
        // A second 反审核 of the same row is refused by the server and listed; the row stays.
        q.selectRow(row);
        bool listed = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *dlg) { memo = dlg->Memo1->toPlainText(); }, &listed);
        q.ActionEntry(QStringLiteral("N8"))->trigger();
        QVERIFY(listed);
        QVERIFY2(memo.startsWith(QStringLiteral("T0001：")), qPrintable(memo));
        QCOMPARE(q.listRowCount(), rows);

        {
            TForm_SS_Finish1 audit;
            audit.show();
            audit.selectRow(rowOf(audit, QStringLiteral("T0001")));
            boxes.shown.clear();
            audit.ActionEntry(QStringLiteral("N5"))->trigger();
            QCOMPARE(boxes.shown.value(0), QStringLiteral("是否确定返回结算？"));
            QCOMPARE(rowOf(audit, QStringLiteral("T0001")), -1);
        }
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 4);
        QCOMPARE(moneyOf(101), before);
        q.RefreshClick();
        row = rowOf(q, QStringLiteral("T0001"));
        QCOMPARE(fontOf(q, row), OrderStageColour(4));
    }

    // T0001 settled while 李设计's commission formula divides by 安装提成, which is 0 on it: the
    // server makes no line of his formula and the audit window tells so with the order, in red
    // under the lists, when the auditor clicks it; 王制作's line (its writer, 1% of 1500) is in
    // 提成明细. The demo's settled order, whose formulas were all reckoned, tells nothing.
    void aFormulaThatCannotBeReckonedIsToldWithItsOrder()
    {
        f->db().execScript(QStringLiteral(
            "update ss_service set billstate=4, payamt=0, examt=0, otheramt=0, discamt=0 where billcode='T0001';"
            "update aa_staff set ssformula='<设计员>*<业务总额>/<安装提成>' where staffid=3;"
            "update aa_staff set ssformula='<开单员>*<业务总额>*0.01' where staffid=4;"));
        const QJsonArray header = xh::transport::textArray(
            {QStringLiteral("0"), QStringLiteral("2"), QString(),
             QStringLiteral("chargetypeid=1,chargedate='%1',payamt=0").arg(xh::test::testDay().toString(Qt::ISODate)), QStringLiteral("14"),
             QStringLiteral("101"), QStringLiteral("0"), QString::number(signIn().CurrentOperatorId)});
        QCOMPARE(xh::transport::replyText(ShareDM1->ServerProxy().SO_EditBill(header, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                                                std::nullopt, std::nullopt),
                                          0),
                 QString());
        const QString other = text(QStringLiteral("select billcode from ss_service where billstate=5 and serviceid<>101"));
        QVERIFY(!other.isEmpty());

        TForm_SS_Finish1 audit;
        audit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&audit));
        auto *note = audit.findChild<QLabel *>(QStringLiteral("CommissionNote"));
        QVERIFY(note);
        xh::test::clickRow(audit.ListView1, rowOf(audit, other));
        QTRY_COMPARE(audit.SelectedOrderId, f->db().scalar(QStringLiteral("select serviceid from ss_service where billcode=?1"), {other}).toLongLong());
        QVERIFY(!note->isVisible());
        xh::test::clickRow(audit.ListView1, rowOf(audit, QStringLiteral("T0001")));
        QTRY_COMPARE(audit.SelectedOrderId, qint64(101));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("员工【李设计】的提成公式无法计算：除数为0！"));
        QTest::mouseClick(audit.LowerPages->tabBar(), Qt::LeftButton, {}, audit.LowerPages->tabBar()->tabRect(1).center());
        QTRY_COMPARE(audit.LowerRows(1)->rowCount(), 1);
        QCOMPARE(audit.LowerRows(1)->value(0, QStringLiteral("by_staff")).toString(), QStringLiteral("王制作"));
        QCOMPARE(audit.LowerRows(1)->value(0, QStringLiteral("by_roletype")).toString(), QStringLiteral("开单员"));
        QCOMPARE(audit.LowerRows(1)->value(0, QStringLiteral("amt")).toDouble(), 15.0);
        xh::test::clickRow(audit.ListView1, rowOf(audit, other));
        QTRY_VERIFY(!note->isVisible());
    }

    // Orders enough for several pages, with lines of several pieces: the totals text of a
    // filtered query sums every matching order (the list shows one page), the area as each
    // line's piece times its quantity; the sums are made here, order by order. A condition
    // that matches nothing reads all zeros.
    void totalsCoverEveryPageOfAFilteredQuery()
    {
        f->addOrders(150, 6);
        f->db().exec(QStringLiteral("update ss_service set totalqty=serviceid % 7, payamt2=(serviceid % 3) * 0.5 where serviceid>1000"));
        f->db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, content, acreage, qty, price, amt) "
                                    "select serviceid, '喷绘', 2.5, 1 + serviceid % 4, 1, 1 from ss_service where serviceid>1000 and serviceid % 2 = 0"));
        TForm_SS_Query1 q;
        q.show();
        chooseRange(q, QStringLiteral("全部业务"));
        q.ApplyListCondition(QStringLiteral("a.customerid=1 and a.serviceid>0"));
        // By hand: every matching order, its lines one by one.
        const xh::DataSet orders = f->db().query(QStringLiteral("select serviceid, totalqty, factamt from ss_service where customerid=1"));
        QVERIFY(orders.rowCount() > q.listRowCount());
        QCOMPARE(q.listRowCount(), 20);
        double area = 0, qty = 0, fact = 0, received = 0;
        for (const QVariantList &o : orders.rows) {
            qty += o[1].toDouble();
            fact += o[2].toDouble();
            received += f->db().scalar(QStringLiteral("select by_referpayamt from v_ss_service where serviceid=?1"), {o[0]}).toDouble();
            const xh::DataSet lines = f->db().query(QStringLiteral("select acreage, qty from ss_servicedetail where serviceid=?1"), {o[0]});
            for (const QVariantList &l : lines.rows)
                area += l[0].toDouble() * l[1].toDouble();
        }
        QVERIFY(area > 0 && received > 0);
        auto n = [](double v) { return QString::number(v, 'g', 15); };
        const QString expected = QStringLiteral("总面积【%1】总数量【%2】实际金额【%3】已收款金额【%4】未收款金额【%5】")
                                     .arg(n(area), n(qty), n(fact), n(received), n(fact - received));
        QCOMPARE(q.TotalsText, expected);
        QCOMPARE(q.TotalsPanel->text(), expected);
        // Another page, or all rows at once: the totals stay.
        q.SpBtNextClick();
        QCOMPARE(q.TotalsText, expected);
        q.SpBtAllClick();
        QCOMPARE(q.TotalsText, expected);
        QCOMPARE(q.listRowCount(), orders.rowCount());

        q.ApplyListCondition(QStringLiteral("a.serviceid<0"));
        QCOMPARE(q.TotalsText, QStringLiteral("总面积【0】总数量【0】实际金额【0】已收款金额【0】未收款金额【0】"));
    }

    // The ranges: 今日业务 at the opening (by the server's date), the others by their
    // conditions; 查询 appends the range's suffix to the field's condition.
    void rangesChooseTheOrders()
    {
        f->db().exec(QStringLiteral("update ss_service set billdate=?1 where billcode='T0002'"),
                     {xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        f->db().exec(QStringLiteral("update ss_service set billstate=6, factamt=100, payamt2=100 where billcode='T0001'"));
        TForm_SS_Query1 q;
        q.show();
        QCOMPARE(q.ComboBox2->currentText(), QStringLiteral("今日业务"));
        QVERIFY(rowOf(q, QStringLiteral("T0002")) >= 0);
        QVERIFY(rowOf(q, QStringLiteral("T0001")) < 0);
        struct Case {
            const char *range;
            QString sql;
        };
        const Case cases[] = {
            {"处理中业务", "billstate<6"},
            {"已结束业务", "billstate=6"},
            {"未收款业务", "serviceid in (select serviceid from v_ss_service where factamt<>by_referpayamt)"},
            {"全部业务", "serviceid>0"},
        };
        for (const Case &c : cases) {
            chooseRange(q, QString::fromUtf8(c.range));
            // Received: 预收金额 and what receipts settled of the order's receivable (the demo's
            // receipts pay some of its settled orders).
            QCOMPARE(q.listRowCount(), f->db().scalar(QStringLiteral("select count(*) from ss_service where ") + c.sql).toInt());
        }
        chooseRange(q, QStringLiteral("已结束业务"));
        QStringList ended;
        for (const QVariantList &r : f->db().query(QStringLiteral("select billcode from ss_service where billstate=6 order by serviceid desc")).rows)
            ended << r[0].toString();
        QVERIFY(ended.contains(QStringLiteral("T0001")));
        QCOMPARE(xh::test::shownOrderCodes(q), ended);
    }

    // The receipts of an order: an audited advance receipt of 300 naming it and an audited
    // receipt whose line of 200 settles its receivable make three rows with the totals row;
    // an unaudited receipt, a payment naming it and a line settling another kind's open item
    // of the same number do not show. The totals row opens nothing; an order without
    // receipts shows none and no totals row.
    void receiptsOfAnOrder()
    {
        f->db().execScript(QStringLiteral(
            "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, totalamt, referamt, billtable, billid) values "
            "(801, 1, 0, 2, 101, 'T0001', 1500, 200, 'ss_service', 101), (802, 1, 0, 20, 101, 'QT101', 90, 90, 'ac_other', 101);"
            "insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, opid, empid, companyid, factaramt, chargetypeid, referbilltype, referbillid) values "
            "(901, 'SK901', 0, 1, 1, '2017-05-03', 1, 1, 1, 300, 1, 2, 101),"
            "(902, 'SK902', 0, 0, 1, '2017-05-04', 1, 1, 1, 200, 1, 0, 0),"
            "(903, 'SK903', 0, 1, 0, '2017-05-05', 1, null, 1, 50, 1, 2, 101),"
            "(904, 'FK904', 1, 3, 1, '2017-05-05', 1, 1, 1, 70, 1, 2, 101),"
            "(905, 'SK905', 0, 0, 1, '2017-05-06', 1, 1, 1, 90, 1, 0, 0);"
            "insert into ac_chargedetail (chargedetailid, chargeid, counteractid, amt, remark) values "
            "(951, 902, 801, 200, '尾款'), (952, 905, 802, 90, '其它');"));
        QList<qint64> opened;
        // The receipt's window as the money windows will register it.
        Forms().addOpener(BillTables::Receipt, {OpenMode::ViewOnly}, [&](const OpenRequest &q) {
            opened << q.id;
            return 0;
        });
        {
            TForm_SS_ChargeDetail1 w;
            w.ServiceId = 101;
            w.show();
            QCOMPARE(w.listRowCount(), 3);
            QStringList rows;
            for (int r = 0; r < w.listRowCount(); ++r)
                rows << w.fieldText(r, QStringLiteral("billcode")) + QLatin1Char(' ') + w.fieldText(r, QStringLiteral("amt"));
            QCOMPARE(rows, (QStringList{QStringLiteral("SK901 300"), QStringLiteral("SK902 200"), QStringLiteral("- 500")}));
            QCOMPARE(w.fieldText(2, QStringLiteral("remark")), QStringLiteral("-"));
            QCOMPARE(w.fieldText(1, QStringLiteral("remark")), QStringLiteral("尾款"));
            QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("总记录：3"));
            w.selectRow(2);
            w.ListView1DblClick();
            QVERIFY(opened.isEmpty());
            w.selectRow(1);
            w.SpeedButton1->click();
            QCOMPARE(opened, QList<qint64>{902});
            // Audited elsewhere meanwhile: 刷新 shows it and the new total.
            f->db().exec(QStringLiteral("update ac_charge set billstate=1 where chargeid=903"));
            w.RefreshClick();
            QCOMPARE(w.listRowCount(), 4);
            QCOMPARE(w.fieldText(3, QStringLiteral("amt")), QStringLiteral("550"));
        }
        {
            TForm_SS_ChargeDetail1 w;
            w.ServiceId = 102;
            w.show();
            QCOMPARE(w.listRowCount(), 0);
            QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("总记录：0"));
        }
        Forms().remove(BillTables::Receipt);

        // As the query prepares it for its selected order: caption and 应收金额.
        TForm_SS_Query1 q;
        q.show();
        chooseRange(q, QStringLiteral("全部业务"));
        const int row = rowOf(q, QStringLiteral("T0001"));
        TForm_SS_ChargeDetail1 w;
        PrepareOrderReceipts(w, q.keyAt(row), q.fieldText(row, QStringLiteral("billcode")), q.fieldText(row, QStringLiteral("factamt")));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("收款明细(T0001)"));
        QCOMPARE(w.Label1->text(), QStringLiteral("应收金额：1500"));
        QCOMPARE(w.listRowCount(), 4);

        // The same through the query's 收款明细, opened modally over the query.
        q.selectRow(row);
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_ChargeDetail1>(
            [&](TForm_SS_ChargeDetail1 *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("收款明细(T0001)"));
                QCOMPARE(d->listRowCount(), 4);
                d->close();
            },
            &seen);
        q.N18->trigger();
        QVERIFY(seen);
    }

    // The header as the restrictions allow: 44 rows for an administrator (whatever codes he
    // holds), 42 without 客户总欠款 and 毛利 for an operator holding both restrictions, 43 with
    // one. Its values are the order's; a tab is read again at each visit.
    void viewerShowsWhatTheRestrictionsAllow()
    {
        struct Case {
            QString roles, rights;
            int rows;
            bool balance, profit;
        };
        const Case cases[] = {
            {QStringLiteral("系统管理员"), QStringLiteral("2001002,2001602"), 44, true, true},
            {QStringLiteral("业务员"), QStringLiteral("2001002,2001602"), 42, false, false},
            {QStringLiteral("业务员"), QStringLiteral("2001602"), 43, false, true},
            {QStringLiteral("业务员"), QStringLiteral("0100103"), 44, true, true},
        };
        const QString roles = signIn().CurrentOperatorRoles, rights = signIn().CurrentOperatorRights;
        // The customer of T0001 owes what the books say; 往来余款, which nothing keeps, is not it.
        const QString owed = QString::number(f->db().scalar(QStringLiteral("select ar from aa_company where companyid=1")).toDouble() + 290);
        const xh::test::PostedDebt debt(f->db(), 1, 0, "290");
        for (const Case &c : cases) {
            signIn().CurrentOperatorRoles = c.roles;
            signIn().CurrentOperatorRights = c.rights;
            TForm_SS_Detail1 v;
            v.ServiceId = 101;
            v.show();
            QCOMPARE(v.ValueListEditor1->rowCount(), c.rows);
            QStringList titles;
            QHash<QString, QString> values;
            for (int r = 0; r < v.ValueListEditor1->rowCount(); ++r) {
                titles << v.ValueListEditor1->item(r, 0)->text();
                values.insert(titles.last(), v.ValueListEditor1->item(r, 1)->text());
            }
            QCOMPARE(titles.contains(QStringLiteral("客户总欠款")), c.balance);
            if (c.balance)
                QCOMPARE(values.value(QStringLiteral("客户总欠款")), owed);
            QCOMPARE(titles.contains(QStringLiteral("毛利")), c.profit);
            QCOMPARE(titles.first(), QStringLiteral("单据状态"));
            QCOMPARE(titles.last(), QStringLiteral("备注"));
            QCOMPARE(values.value(QStringLiteral("单据编号")), QStringLiteral("T0001"));
            QCOMPARE(values.value(QStringLiteral("联系人")), QStringLiteral("O'Brien"));
            QCOMPARE(values.value(QStringLiteral("合计应收")), QStringLiteral("1500"));
            QCOMPARE(values.value(QStringLiteral("单据状态")), QStringLiteral("业务确认"));
        }
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;

        TForm_SS_Detail1 v;
        v.ServiceId = 101;
        v.show();
        v.PageControl1->setCurrentIndex(1);
        QCOMPARE(v.Grids[0]->rowCount(), 1);
        QCOMPARE(v.Grids[0]->item(0, 3)->text(), QStringLiteral("不锈钢字"));
        v.PageControl1->setCurrentIndex(7);
        QCOMPARE(v.Grids[6]->rowCount(), 0);
        f->db().exec(QStringLiteral("insert into ac_dispatchdetail (billtype, referbilltype, referbillid, staffid, amt, billdate) "
                                    "values (0, 0, 101, 3, 12.5, '2017-05-03')"));
        v.PageControl1->setCurrentIndex(8);
        v.PageControl1->setCurrentIndex(7);
        QCOMPARE(v.Grids[6]->rowCount(), 1);
        QCOMPARE(v.Grids[6]->item(0, 4)->text(), QStringLiteral("12.5"));
        // Numbers stand right, texts left.
        QVERIFY(v.Grids[6]->item(0, 4)->textAlignment() & Qt::AlignRight);
        v.PageControl1->setCurrentIndex(1);
        for (int c = 0; c < v.Grids[0]->columnCount(); ++c) {
            const QString header = v.Grids[0]->horizontalHeaderItem(c)->text();
            const int alignment = v.Grids[0]->item(0, c)->textAlignment();
            if (header == QLatin1String("数量") || header == QLatin1String("单价") || header == QLatin1String("金额"))
                QVERIFY2(alignment & Qt::AlignRight, qPrintable(header));
            if (header == QLatin1String("制作内容"))
                QVERIFY2(!(alignment & Qt::AlignRight), qPrintable(header));
        }
        // 下载 on an empty 图文 tab asks nothing.
        AnsweredBoxes boxes;
        v.PageControl1->setCurrentIndex(2);
        QCOMPARE(v.Grids[1]->rowCount(), 0);
        v.N1->trigger();
        QVERIFY(boxes.shown.isEmpty());
        // An order that does not exist: every title, no value.
        TForm_SS_Detail1 none;
        none.ServiceId = 999999;
        none.show();
        QCOMPARE(none.ValueListEditor1->rowCount(), 44);
        QCOMPARE(none.ValueListEditor1->item(5, 1)->text(), QString());
    }

    // 外协成本 of the demo's sign, whose luminous letters the acrylic works made: what its audited
    // outsourcing bill cost (实际金额 2800), not the estimate of its outsourced line (1.5 m × 8
    // at 350); 毛利 follows.
    void viewerShowsWhatTheOutsourcingBillsCost()
    {
        const qint64 sign = f->db().scalar(QStringLiteral("select referbillid from ot_out where referbilltype=1 and billstate=1")).toLongLong();
        QVERIFY(sign > 0);
        TForm_SS_Detail1 v;
        v.ServiceId = sign;
        v.show();
        QHash<QString, QString> values;
        for (int r = 0; r < v.ValueListEditor1->rowCount(); ++r)
            values.insert(v.ValueListEditor1->item(r, 0)->text(), v.ValueListEditor1->item(r, 1)->text());
        QCOMPARE(values.value(QStringLiteral("外协成本")), QStringLiteral("2800"));
        const double profit = f->db().scalar(QStringLiteral("select factamt - coalesce(taxamt, 0) - coalesce(othercostamt, 0) - 2800 - (select coalesce(sum(amt), 0) "
                                                            "from ss_goodsdetail where serviceid=?1) from ss_service where serviceid=?1"),
                                             {sign})
                                  .toDouble();
        QCOMPARE(values.value(QStringLiteral("毛利")), QString::number(profit));
    }

    // The viewer a delivery reminder opens, to an operator holding no right at all (on a session
    // of his own): the order as the reminder opens it, what it comes to and the lines' prices, not
    // its tax, its extra cost, what an outsourcer is paid for a line nor what the materials cost
    // (those rows and cells stay empty); an operator of the orders sees them.
    void theViewerOfAReminderShowsWhatItMay_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("costs"); // 应交税额, 额外成本, 外协单价, the materials' 金额
        QTest::newRow("no right") << QStringList{} << QStringList{"", "", "", ""};
        QTest::newRow("业务查询") << QStringList{"1100103"} << QStringList{"12.34", "5.55", "175", "37.5"};
    }
    void theViewerOfAReminderShowsWhatItMay()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, costs);
        f->db().execScript(QStringLiteral("update ss_service set taxamt=12.34, othercostamt=5.55 where serviceid=101;"
                                          "update ss_servicedetail set myprocess=0, providerid=10, outprice=175 where serviceid=101;"
                                          "insert into ss_goodsdetail (serviceid, goodsid, qty, price, amt) values (101, 14, 3, 12.5, 37.5);"));
        f->signInAsOperator(rights);
        TForm_SS_Detail1 v;
        v.ServiceId = 101;
        v.show();
        QHash<QString, QString> values;
        for (int r = 0; r < v.ValueListEditor1->rowCount(); ++r)
            values.insert(v.ValueListEditor1->item(r, 0)->text(), v.ValueListEditor1->item(r, 1)->text());
        QCOMPARE(v.ValueListEditor1->rowCount(), 44);
        QCOMPARE(values.value(QStringLiteral("单据编号")), QStringLiteral("T0001"));
        QCOMPARE(values.value(QStringLiteral("联系人")), QStringLiteral("O'Brien"));
        QCOMPARE(values.value(QStringLiteral("合计应收")), QStringLiteral("1500"));
        QCOMPARE(values.value(QStringLiteral("应交税额")), costs.at(0));
        QCOMPARE(values.value(QStringLiteral("额外成本")), costs.at(1));
        const auto cellOf = [&](int page, const char *header) {
            v.PageControl1->setCurrentIndex(page);
            QTableWidget *g = v.Grids[page - 1];
            for (int c = 0; c < g->columnCount(); ++c)
                if (g->horizontalHeaderItem(c)->text() == QString::fromUtf8(header))
                    return g->rowCount() == 1 && g->item(0, c) ? g->item(0, c)->text() : QStringLiteral("(%1 rows)").arg(g->rowCount());
            return QStringLiteral("(no %1)").arg(QString::fromUtf8(header));
        };
        QCOMPARE(cellOf(1, "制作内容"), QStringLiteral("不锈钢字"));
        QCOMPARE(cellOf(1, "单价"), QStringLiteral("1500"));
        QCOMPARE(cellOf(1, "外协单价"), costs.at(2));
        QCOMPARE(cellOf(6, "数量"), QStringLiteral("3"));
        QVERIFY(!cellOf(6, "名称").isEmpty());
        QCOMPARE(cellOf(6, "金额"), costs.at(3));
    }

    // The settlement and audit windows open the viewer from 业务明细 and a double click; the
    // query and the customer's history (单据) through the viewer the stage windows install.
    void everyOrderWindowOpensTheViewer()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=4 where billcode='T0001'"));
        f->db().exec(QStringLiteral("update ss_service set billstate=5 where billcode='T0002'"));
        const FormEntry *settlement = Forms().find(QStringLiteral("N142"));
        QVERIFY(settlement && settlement->create);
        std::unique_ptr<QWidget> made(settlement->create(nullptr));
        auto *charge = qobject_cast<OrderListWindow *>(made.get());
        charge->show();
        TForm_SS_Finish1 audit;
        audit.show();
        TForm_SS_Query1 q;
        q.show();
        chooseRange(q, QStringLiteral("全部业务"));
        struct Case {
            OrderListWindow *w;
            const char *code;
            bool doubleClick;
        };
        const Case cases[] = {{charge, "T0001", false}, {charge, "T0001", true}, {&audit, "T0002", false},
                              {&audit, "T0002", true},  {&q, "T0002", false},      {&q, "T0001", true}};
        for (const Case &c : cases) {
            c.w->selectRow(rowOf(*c.w, QString::fromLatin1(c.code)));
            QString shown;
            bool seen = false;
            xh::test::whenModalOpens<TForm_SS_Detail1>(
                [&](TForm_SS_Detail1 *d) {
                    shown = d->ValueListEditor1->item(5, 1)->text();
                    d->close();
                },
                &seen);
            if (c.doubleClick)
                c.w->ListView1DblClick();
            else
                c.w->PopupMenu1->findChild<QAction *>(c.w == charge ? QStringLiteral("N12") : QStringLiteral("N10"))->trigger();
            QVERIFY2(seen, c.code);
            QCOMPARE(shown, QString::fromLatin1(c.code));
        }
        // The customer's history: 单据 of its row of T0001.
        TForm_AA_Customer_History history;
        history.CustomerId = 1;
        history.show();
        int row = -1;
        for (int r = 0; r < history.listRowCount() && row < 0; ++r)
            row = history.serviceIdAt(r) == 101 ? r : -1;
        QVERIFY(row >= 0);
        history.selectRow(row);
        QVERIFY(history.SpeedButton1->isEnabled());
        QString shown;
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Detail1>(
            [&](TForm_SS_Detail1 *d) {
                shown = d->ValueListEditor1->item(5, 1)->text();
                d->close();
            },
            &seen);
        history.SpeedButton1->click();
        QVERIFY(seen);
        QCOMPARE(shown, QStringLiteral("T0001"));
    }

    // Each command tests its right first; a refusal tells the window's text and does nothing.
    void commandsTestTheirRights()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=5 where billcode='T0002'"));
        f->db().exec(QStringLiteral("update ss_service set billstate=6 where billcode='T0001'"));
        holdRights(QStringLiteral("1000103,1100103"));
        AnsweredBoxes boxes;
        TForm_SS_Finish1 audit;
        audit.show();
        audit.selectRow(rowOf(audit, QStringLiteral("T0002")));
        audit.ActionButton(QStringLiteral("BitBtn1"))->click();
        audit.ActionEntry(QStringLiteral("N5"))->trigger();
        audit.BitBtn3->click();
        TForm_SS_Query1 q;
        q.show();
        chooseRange(q, QStringLiteral("全部业务"));
        q.selectRow(rowOf(q, QStringLiteral("T0001")));
        q.ActionEntry(QStringLiteral("N8"))->trigger();
        q.ExportAction->trigger();
        const QString prefix = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->");
        QCOMPARE(boxes.shown, (QStringList{prefix + QStringLiteral("业务审核中添加【审核通过】权限！"),
                                           prefix + QStringLiteral("业务审核中添加【返回结算】权限！"),
                                           prefix + QStringLiteral("业务审核中添加【修改提成奖惩】权限！"),
                                           prefix + QStringLiteral("业务查询中添加【反审核】权限！"),
                                           prefix + QStringLiteral("业务查询中添加【导出】权限！")}));
        QCOMPARE(f->stateOf(QStringLiteral("T0002")), 5);
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 6);
    }
};

QTEST_MAIN(TstAuditQuery)
#include "tst_auditquery.moc"
