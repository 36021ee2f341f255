// 送货安装 and 业务结算 against the real server on loopback: the dispatch dialog saving the
// delivery and installation fields and both staff lists in one call (the operator added by
// AutoAddDeliverer/AutoAddInstaller, a staff-only change leaving the dates), the back moves
// of 送货安装 telling a failed call by the order's code, the settlement dialog (its balance,
// the amount received now above it refused, the order settled with its receipt and the rest
// left open, its amounts taken as typed or refused in their captions), the batch settle with today's date, the lines below
// 业务结算's list following the orders left in it, and the layout and rights of both windows.
#include "orderlistfixture.h"

#include "modal.h"
#include "../../foundation/guiinput.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/stagewindows/Ss_charge.h"
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "client/orders/stagewindows/Ss_express.h"
#include "client/orders/stagewindows/Ss_express_edit3.h"
#include "client/orders/stagewindows/StageWindowsRegistration.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace xh::client;
using xh::test::AnsweredBoxes;
using xh::test::OrderListFixture;

class TstDeliverySettlement : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OrderListFixture> f;

    static int rowOf(const OrderListWindow &w, const QString &code) { return int(xh::test::shownOrderCodes(w).indexOf(code)); }
    QString text(const QString &sql) { return f->db().scalar(sql).toString(); }
    double amount(const QString &sql) { return f->db().scalar(sql).toDouble(); }
    static QStringList panelButtons(const OrderListWindow &w)
    {
        QStringList out;
        for (int i = 0; i < w.Panel5->layout()->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(w.Panel5->layout()->itemAt(i)->widget()))
                out << b->objectName() + QLatin1Char(' ') + b->text();
        return out;
    }
    // T0001 in the stage with the amounts of the settlement case: 项目金额 1000, 预收金额 200,
    // 优惠 50, 送货 30, 安装 20, 结算方式 1 (whose account is 1).
    void settlementCase(int stage)
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=?1, totalamt=1000, payamt2=200, discamt=50, examt=30, otheramt=20, "
                                    "factamt=1000, chargetypeid=1, payamt=0 where billcode='T0001'"),
                     {stage});
    }
    static void holdRights(const QString &rights)
    {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }

private slots:
    void init() { f = std::make_unique<OrderListFixture>(); }
    void cleanup()
    {
        signIn().AutoAddDeliverer = false;
        signIn().AutoAddInstaller = false;
        f.reset();
    }

    // Both windows from the menu entries, with their buttons, list menus and lower tabs.
    void windowsLayout()
    {
        RegisterStageWindows(Forms());
        struct Case {
            const char *entry;
            QString title;
            QStringList buttons, menu, tabs;
        };
        const Case cases[] = {
            {"N57", QStringLiteral("送货安装"), {"BitBtn4 送货安装完工", "BitBtn3 送货安装派工"},
             {"刷新", "全选", "全清", "反选", "-", "返回业务确认", "返回设计样图", "返回加工制作", "-", "修改单据", "-", "发送短信", "短信送货派工",
              "短信安装派工", "操作日志", "-", "表格列配置"},
             {"项目", "送货员", "安装员"}},
            {"N142", QStringLiteral("业务结算"), {"BitBtn1 结算收款", "BitBtn2 批量结算收款"},
             {"刷新", "全选", "全清", "反选", "-", "返回业务确认", "返回设计样图", "返回加工制作", "返回送货安装", "-", "修改单据", "-", "发送短信", "业务明细",
              "操作日志", "-", "表格列配置"},
             {"项目"}},
        };
        for (const Case &c : cases) {
            const FormEntry *entry = Forms().find(QString::fromLatin1(c.entry));
            QVERIFY(entry && entry->create);
            std::unique_ptr<QWidget> made(entry->create(nullptr));
            auto *w = qobject_cast<OrderListWindow *>(made.get());
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), c.title);
            QCOMPARE(panelButtons(*w), c.buttons);
            QCOMPARE(xh::test::shownMenuEntries(w->PopupMenu1), c.menu);
            QStringList tabs;
            for (int i = 0; i < w->LowerPages->count(); ++i)
                tabs << w->LowerPages->tabText(i);
            QCOMPARE(tabs, c.tabs);
        }
        for (const char *e : {"N143", "N54", "N57", "N142"})
            Forms().remove(QString::fromLatin1(e));
    }

    // 派工 of an order without delivery data: the operator is added as delivery staff and as
    // installer (AutoAdd), 接货人 is the order's contact, both times show the current time; 保存
    // with an address typed sends one call with the address, both staff rows and both times as
    // shown (so that the reminders and date searches find the order). A staff-only change later
    // leaves the header; a date typed is written. The 送货员 and 安装员 tabs show the rows; the
    // row stays, read again.
    void dispatchSavesHeaderAndBothStaffListsInOneCall()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=3, ex_senddate=null, is_installdate=null, ex_rcver=null where billcode='T0001'"));
        signIn().AutoAddDeliverer = true;
        signIn().AutoAddInstaller = true;
        TForm_SS_Express w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        const QString me = QString::number(signIn().CurrentOperatorId);
        // The stored form of a time as the dialog shows it (the time left out at midnight).
        auto stamp = [](const QString &shown) {
            const QDateTime at = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return at.isValid() ? shown : shown + QStringLiteral(" 00:00:00");
        };
        QString sendShown, installShown;
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Express_Edit3>(
            [&](TForm_SS_Express_Edit3 *d) {
                QCOMPARE(d->ClientDataSet2->recordCount(), 1);
                QCOMPARE(d->ClientDataSet3->recordCount(), 1);
                QCOMPARE(d->Edit2->text(), QStringLiteral("O'Brien"));
                sendShown = d->BillDateTime1->currentText();
                installShown = d->BillDateTime2->currentText();
                QVERIFY(QDateTime::fromString(stamp(sendShown), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
                QVERIFY(QDateTime::fromString(stamp(installShown), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
                d->Edit3->setText(QStringLiteral("五四路'8号"));
                QCOMPARE(d->DispatchSet(), QStringLiteral("ex_adr='五四路''8号',ex_senddate='%1',ex_rcver='O''Brien',is_installdate='%2'")
                                               .arg(stamp(sendShown), stamp(installShown)));
                d->BitBtn1->click();
            },
            &seen);
        w.BitBtn3->click();
        QVERIFY(seen);
        QCOMPARE(text(QStringLiteral("select ex_adr || '|' || ex_rcver || '|' || coalesce(ex_senddate, '-') || '|' || coalesce(is_installdate, '-') "
                                     "from ss_service where serviceid=101")),
                 QStringLiteral("五四路'8号|O'Brien|%1|%2").arg(stamp(sendShown), stamp(installShown)));
        QCOMPARE(text(QStringLiteral("select group_concat(typeflag || ':' || staffid) from (select * from ss_staffdetail where serviceid=101 "
                                     "order by staffdetailid)")),
                 QStringLiteral("0:%1,1:%1").arg(me));
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_oplog where billid=101 and opcontent like '送货安装派工%'")).toInt(), 1);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), w.selectedRow());
        // Each staff tab shows its rows in the columns of its default layout.
        for (int tab : {1, 2}) {
            w.LowerPages->setCurrentIndex(tab);
            const ListRowsModel *rows = w.LowerRows(tab);
            QStringList shown;
            for (int c = 0; c < rows->columnCount(); ++c)
                if (!w.LowerList(tab)->isColumnHidden(c))
                    shown << rows->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=') + rows->data(rows->index(0, c)).toString();
            QCOMPARE(shown, (QStringList{"工号=" + text(QStringLiteral("select tablecode from aa_staff where staffid=") + me),
                                         "姓名=" + text(QStringLiteral("select name from aa_staff where staffid=") + me), "备注="}));
        }
        w.LowerPages->setCurrentIndex(2);
        QCOMPARE(w.LowerRows(2)->rowCount(), 1);
        QCOMPARE(w.LowerRows(2)->text(0, QStringLiteral("staffdetailid")),
                 text(QStringLiteral("select staffdetailid from ss_staffdetail where serviceid=101 and typeflag=1")));

        // Staff only: the installer deleted; the stored dates and the address stay.
        seen = false;
        AnsweredBoxes boxes;
        xh::test::whenModalOpens<TForm_SS_Express_Edit3>(
            [&](TForm_SS_Express_Edit3 *d) {
                QCOMPARE(d->Edit3->text(), QStringLiteral("五四路'8号"));
                d->PageControl1->setCurrentIndex(1);
                d->SpeedButton4->click();
                QCOMPARE(d->DispatchSet(), QString());
                d->BitBtn1->click();
            },
            &seen);
        w.BitBtn3->click();
        QVERIFY(seen);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(text(QStringLiteral("select coalesce(ex_senddate, '-') || '|' || coalesce(is_installdate, '-') || '|' || "
                                     "(select count(*) from ss_staffdetail where serviceid=101) from ss_service where serviceid=101")),
                 QStringLiteral("%1|%2|1").arg(stamp(sendShown), stamp(installShown)));

        // A date typed is written; nothing changed closes without a call.
        seen = false;
        xh::test::whenModalOpens<TForm_SS_Express_Edit3>(
            [&](TForm_SS_Express_Edit3 *d) {
                d->BillDateTime1->setEditText(QStringLiteral("2026-12-20 09:30:00"));
                d->BitBtn1->click();
            },
            &seen);
        w.BitBtn3->click();
        QVERIFY(seen);
        QCOMPARE(text(QStringLiteral("select coalesce(ex_senddate, '-') || '|' || coalesce(is_installdate, '-') from ss_service where serviceid=101")),
                 QStringLiteral("2026-12-20 09:30:00|%1").arg(stamp(installShown)));
        const int logs = f->db().scalar(QStringLiteral("select count(*) from aa_oplog where billid=101")).toInt();
        seen = false;
        xh::test::whenModalOpens<TForm_SS_Express_Edit3>(
            [&](TForm_SS_Express_Edit3 *d) {
                QCOMPARE(d->BillDateTime1->currentText(), QStringLiteral("2026-12-20 09:30:00"));
                d->BitBtn1->click();
                QVERIFY(!d->Saved);
            },
            &seen);
        w.BitBtn3->click();
        QVERIFY(seen);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_oplog where billid=101")).toInt(), logs);

        // Without the right, the refusal alone.
        holdRights(QStringLiteral("0800103"));
        AnsweredBoxes refused;
        xh::test::ModalWatch<TForm_SS_Express_Edit3> dialogs([](TForm_SS_Express_Edit3 *d) { d->reject(); });
        w.BitBtn3->click();
        QCOMPARE(refused.shown, QStringList{OrderRefusal(QStringLiteral("0800104"))});
        QCOMPARE(dialogs.seen, 0);
    }

    // Enter in the dispatch dialog goes from field to field and into each staff grid; it never
    // presses 保存.
    void dispatchEnterGoesFieldToField()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=3 where billcode='T0001'"));
        TForm_SS_Express w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        const int logs = f->db().scalar(QStringLiteral("select count(*) from aa_oplog where billid=101")).toInt();
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Express_Edit3>(
            [&](TForm_SS_Express_Edit3 *d) {
                const auto walk = [d](QWidget *from, const QList<QWidget *> &steps) {
                    from->setFocus();
                    QWidget *at = from;
                    for (QWidget *next : steps) {
                        QTest::keyClick(at, Qt::Key_Return);
                        QWidget *focused = d->focusWidget();
                        QVERIFY2(focused == next || next->isAncestorOf(focused),
                                 qPrintable(QStringLiteral("%1 -> %2").arg(at->objectName(), focused ? focused->objectName() : QString())));
                        at = focused;
                    }
                };
                walk(d->Edit3, {d->BillDateTime1, d->Edit2, d->Edit1, d->DBGridEh2});
                d->PageControl1->setCurrentIndex(1);
                walk(d->Edit10, {d->BillDateTime2, d->DBGridEh3});
                QVERIFY(!d->Saved);
                d->reject();
            },
            &seen);
        w.BitBtn3->click();
        QVERIFY(seen);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_oplog where billid=101")).toInt(), logs);
    }

    // The back moves of 送货安装 whose call fails on the way tell each order by its code.
    void deliveryBackMovesTellAFailedCall_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("line");
        QTest::newRow("返回业务确认") << "N8" << "T0001：返回业务确认失败！";
        QTest::newRow("返回设计样图") << "N14" << "T0001：返回设计样图失败！";
        QTest::newRow("返回加工制作") << "N13" << "T0001：返回加工制作失败！";
    }
    void deliveryBackMovesTellAFailedCall()
    {
        QFETCH(QString, entry);
        QFETCH(QString, line);
        f->db().exec(QStringLiteral("update ss_service set billstate=3 where billcode='T0001'"));
        OrderListDescriptor d = TForm_SS_Express::Descriptor();
        for (OrderListAction &a : d.actions)
            a.send = [](qint64) -> QString {
                throw xh::transport::CallError(xh::transport::CallError::Kind::Connection, QStringLiteral("connection refused"));
            };
        OrderListWindow w(d);
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *dlg) { memo = dlg->Memo1->toPlainText(); }, &seen);
        w.ActionEntry(entry)->trigger();
        QVERIFY(seen);
        QCOMPARE(memo, line);
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 3);
    }

    // The settlement case through the window and its dialog: 应收余额 800; 800.01 refused with
    // nothing sent; 300 settles the order (业务审核, 实际金额 1000, one receipt of 300, 500 left
    // open) and its row leaves; opened again for it, the dialog says it was settled.
    void settlementDialogSettlesTheOrder()
    {
        settlementCase(4);
        TForm_SS_Charge w;
        w.show();
        const int rows = w.listRowCount();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        AnsweredBoxes boxes;
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Charge_Customer>(
            [&](TForm_SS_Charge_Customer *d) {
                QCOMPARE(d->Edit4->text(), QStringLiteral("1000"));
                QCOMPARE(d->Edit5->text(), QStringLiteral("200"));
                QCOMPARE(d->Edit6->text(), QStringLiteral("800"));
                QCOMPARE(d->BoxChargetype->currentText(), text(QStringLiteral("select name from aa_chargetype where chargetypeid=1")));
                d->Edit10->setText(QStringLiteral("800.01"));
                d->BitBtn1->click();
                QCOMPARE(boxes.shown, QStringList{QStringLiteral("现结金额不能大于应收余额，请重新填写现结金额！")});
                QVERIFY(d->isVisible());
                QCOMPARE(f->stateOf(QStringLiteral("T0001")), 4);
                d->Edit10->setText(QStringLiteral("300"));
                // A print that cannot be made after the save: the settlement stands, told apart.
                d->BoxPrintStyle->addItem(QStringLiteral("丢失的样式"), 999999);
                d->BoxPrintStyle->setCurrentIndex(d->BoxPrintStyle->count() - 1);
                d->CheckBox6->setEnabled(true);
                d->CheckBox6->setChecked(true);
                d->BitBtn1->click();
                QVERIFY(d->Saved);
            },
            &seen);
        w.BitBtn1->click();
        QVERIFY(seen);
        QCOMPARE(boxes.shown.size(), 2);
        QVERIFY2(!boxes.shown[1].contains(QStringLiteral("业务结算失败")), qPrintable(boxes.shown[1]));
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 5);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
        QCOMPARE(w.listRowCount(), rows - 1);
        QCOMPARE(amount(QStringLiteral("select factamt from ss_service where serviceid=101")), 1000.0);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ac_charge where referbilltype=2 and referbillid=101 and billstate=1")).toInt(), 1);
        QCOMPARE(amount(QStringLiteral("select factaramt from ac_charge where referbilltype=2 and referbillid=101")), 300.0);
        QCOMPARE(amount(QStringLiteral("select by_shouldamt from v_ac_counteract where chargetype=2 and referbillid=101")), 500.0);

        // Settled meanwhile: the dialog says so and cannot save.
        TForm_SS_Charge_Customer again;
        again.ServiceId = 101;
        again.show();
        QCOMPARE(again.windowTitle(), QStringLiteral("结算收款【该单已结算或状态已改变】"));
        QVERIFY(!again.BitBtn1->isEnabled());
    }

    // 应收余额 as the books reckon it: 5000.7 of which 5000 came in before is 0.7 (doubles showed
    // 0.699999999999818); 20 of 送货费用 typed make it 20.7, which 确定 takes whole.
    void theBalanceIsReckonedExactly()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=4, totalamt=5000.7, payamt2=5000, discamt=0, examt=0, otheramt=0, "
                                    "factamt=5000.7, chargetypeid=1, payamt=0 where billcode='T0001'"));
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QString opened = d.Edit6->text();
        xh::test::typeOver(d.Edit7, QStringLiteral("20"));
        const QString withFee = d.Edit6->text();
        xh::test::typeOver(d.Edit10, QStringLiteral("20.7"));
        AnsweredBoxes boxes;
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('/'))));
        QVERIFY(d.Saved);
        QCOMPARE(opened, QStringLiteral("0.7"));
        QCOMPARE(withFee, QStringLiteral("20.7"));
        QCOMPARE(amount(QStringLiteral("select factaramt from ac_charge where referbilltype=2 and referbillid=101")), 20.7);
    }

    // The two boxes of 结算收款 take a name typed or pasted whole as if picked, whether 确定 is
    // pressed by its accelerator (Alt+O) or clicked: the order is settled with that method or
    // invoice type. A name no row has stops the confirm in the box's own words, the text still
    // in the box with the focus; a name two rows share opens the list on the two under the box
    // for a pick. Either way nothing is settled.
    void settlementBoxesTakeTypedNames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("byKey"); // Alt+O, else a click of the mouse
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("stored"); // 0: refused; -1: the list opened on the rows of the name
        QTest::addColumn<QString>("refusal");
        QTest::newRow("结算方式 pasted, Alt+O") << "BoxChargetype" << "转账" << true << true << "chargetypeid" << 2 << "";
        QTest::newRow("结算方式 typed, clicked") << "BoxChargetype" << "月结" << false << false << "chargetypeid" << 3 << "";
        QTest::newRow("发票类别 pasted, Alt+O") << "BoxInvoice" << "增值税发票" << true << true << "invoiceid" << 3 << "";
        QTest::newRow("结算方式 not on file, Alt+O") << "BoxChargetype" << "刷卡" << true << true << "chargetypeid" << 0
                                                << "该结算方式不存在，请重新选择！";
        QTest::newRow("发票类别 not on file, clicked") << "BoxInvoice" << "收据" << false << false << "invoiceid" << 0
                                                  << "该发票类别不存在，请重新选择！";
        QTest::newRow("发票类别 two rows share, Alt+O") << "BoxInvoice" << "普通发票" << true << true << "invoiceid" << -1 << "";
    }
    void settlementBoxesTakeTypedNames()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(bool, byKey);
        QFETCH(QString, column);
        QFETCH(int, stored);
        QFETCH(QString, refusal);
        settlementCase(4);
        f->db().exec(QStringLiteral("update ss_service set invoiceid=1 where serviceid=101"));
        f->db().exec(QStringLiteral("insert into aa_invoice (invoiceid, tablecode, name, namecode) values (9, '09', '普通发票', 'PTFP')"));
        AnsweredBoxes boxes;
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // 打印单据 unticked: nothing to print on the way.
        if (d.CheckBox6->isChecked())
            QTest::mouseClick(d.CheckBox6, Qt::LeftButton);
        QVERIFY(!d.CheckBox6->isChecked());
        auto *combo = d.findChild<QComboBox *>(box);
        QVERIFY(combo);
        xh::test::clickInto(combo);
        xh::test::enterText(combo, typed, pasted);
        xh::test::press(d.BitBtn1, byKey ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        const QString stateNow = QStringLiteral("select billstate || '|' || ifnull(%1, 'null') from ss_service where serviceid=101").arg(column);
        if (stored > 0) {
            QTRY_VERIFY(d.Saved);
            QCOMPARE(boxes.shown, QStringList());
            QCOMPARE(text(stateNow), QStringLiteral("5|%1").arg(stored));
            return;
        }
        if (stored == 0) {
            QTRY_COMPARE(boxes.shown, QStringList{refusal});
        } else {
            QTRY_VERIFY(d.Form_AA_One_Select11->isOpenFor(combo));
            QCOMPARE(d.Form_AA_One_Select11->ClientDataSet1->recordCount(), 2);
        }
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes.shown, stored == 0 ? QStringList{refusal} : QStringList());
        QVERIFY(!d.Saved);
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), combo);
        QCOMPARE(combo->currentText(), typed);
        QCOMPARE(text(stateNow), QStringLiteral("4|1"));
    }

    // A long customer name shows whole in 客户名称.
    void customerNameShowsWhole()
    {
        settlementCase(4);
        const QString name = QStringLiteral("福州市鼓楼区鑫海广告标识设计制作安装有限公司第二分公司");
        f->db().exec(QStringLiteral("update aa_company set name=?1 where companyid=(select customerid from ss_service where serviceid=101)"), {name});
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QApplication::processEvents();
        QCOMPARE(d.Edit2->text(), name);
        const int needed = d.Edit2->fontMetrics().horizontalAdvance(name);
        QVERIFY2(d.Edit2->contentsRect().width() - 4 >= needed, qPrintable(QStringLiteral("%1 < %2").arg(d.Edit2->contentsRect().width()).arg(needed)));
    }

    // The amounts of 结算收款 take what is typed into them as typed, or refuse it in their own
    // caption with the text kept and the focus in the box: when the box is left (by Tab or by a
    // click on 打印单据) and again at 确定, before anything is sent. 应收余额 follows the fees and
    // the discount only from the figures they hold: while one holds a text its box refuses it
    // shows nothing. A figure taken is settled and stored as typed.
    void settlementAmountsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byTab"); // left by Tab, else by a click on 打印单据
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("balance"); // 应收余额 while the box holds it
        QTest::addColumn<QString>("stored");  // the column of the box as stored after 确定
        QTest::newRow("优惠金额 -5") << "Edit9" << "-5" << true << "优惠金额不能小于0，请重新输入！" << "" << "";
        QTest::newRow("送货费用 1,5") << "Edit7" << "1,5" << false << "送货费用不是有效的金额，请重新输入！" << "" << "";
        QTest::newRow("安装费用 1e3") << "Edit8" << "1e3" << true << "安装费用不是有效的金额，请重新输入！" << "" << "";
        QTest::newRow("安装费用 lone point") << "Edit8" << "." << false << "安装费用不是有效的金额，请重新输入！" << "" << "";
        QTest::newRow("本次现结 95%") << "Edit10" << "95%" << true << "本次现结不是有效的金额，请重新输入！" << "800" << "";
        QTest::newRow("本次现结 1.23456") << "Edit10" << "1.23456" << false << "本次现结最多保留4位小数，请重新输入！" << "800" << "";
        QTest::newRow("本次现结 at the bound of an amount") << "Edit10" << "100000000000" << true
                                          << "本次现结超出范围（须小于100000000000），请重新输入！" << "800" << "";
        QTest::newRow("送货费用 1,000") << "Edit7" << "1,000" << true << "" << "1770" << "examt 1000";
        QTest::newRow("优惠金额 2.675") << "Edit9" << "2.675" << false << "" << "847.325" << "discamt 2.675";
        QTest::newRow("本次现结 0.1") << "Edit10" << "0.1" << true << "" << "800" << "payamt 0.1";
    }
    void settlementAmountsTakenOrRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, byTab);
        QFETCH(QString, refusal);
        QFETCH(QString, balance);
        QFETCH(QString, stored);
        settlementCase(4);
        AnsweredBoxes boxes;
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.Edit6->text(), QStringLiteral("800"));
        auto *edit = d.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        xh::test::typeOver(edit, typed, false);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(d.Edit6->text(), balance);
        QCOMPARE(boxes.shown, QStringList());
        if (byTab)
            QTest::keyClick(edit, Qt::Key_Tab);
        else
            QTest::mouseClick(d.CheckBox6, Qt::LeftButton);
        const QString state = QStringLiteral("select billstate from ss_service where serviceid=101");
        if (!refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList{refusal});
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->text(), typed);
            QCOMPARE(d.Edit6->text(), balance);
            // 确定 refuses it again where it is; nothing is sent.
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, (QStringList{refusal, refusal}));
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->text(), typed);
            QVERIFY(!d.Saved);
            QVERIFY(d.isVisible());
            QCOMPARE(text(state), QStringLiteral("4"));
            return;
        }
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(d.Edit6->text(), balance);
        // Nothing to print on the way.
        if (d.CheckBox6->isChecked())
            QTest::mouseClick(d.CheckBox6, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(d.Saved);
        QCOMPARE(text(state), QStringLiteral("5"));
        const QString column = stored.section(QLatin1Char(' '), 0, 0);
        const double value = amount(QStringLiteral("select %1 from ss_service where serviceid=101").arg(column));
        QCOMPARE(column + QLatin1Char(' ') + QString::number(value, 'g', QLocale::FloatingPointShortest), stored);
    }

    // The SET list of a settlement: the amounts as the figures their boxes hold (an emptied
    // fee is 0), the invoice number with its quote doubled.
    void settlementSetOfTypedFigures()
    {
        settlementCase(4);
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        xh::test::typeOver(d.Edit7, QString(), false);
        QTest::keyClick(d.Edit7, Qt::Key_Delete);
        QTest::keyClick(d.Edit7, Qt::Key_Tab);
        xh::test::typeOver(d.Edit8, QStringLiteral("12.5"));
        xh::test::typeOver(d.Edit9, QStringLiteral("1,000.25"));
        xh::test::typeOver(d.Edit11, QStringLiteral("NO'1"));
        xh::test::typeOver(d.Edit10, QStringLiteral("100"));
        QCOMPARE(d.Edit7->text(), QStringLiteral("0"));
        QCOMPARE(d.Edit9->text(), QStringLiteral("1000.25"));
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(d.SettlementSet(), QStringLiteral("invoiceid=null,invoiceno='NO''1',chargetypeid=1,chargedate='%1',otheramt=12.5,payamt=100,"
                                                   "examt=0,discamt=1000.25")
                                        .arg(today));
    }

    // Enter walks the settlement dialog field to field in its own order, through the two
    // lookups when they are closed, and ends on 确定 — or on 退出 when the order can no
    // longer be settled.
    void settlementEnterGoesFieldToField()
    {
        settlementCase(4);
        TForm_SS_Charge_Customer d;
        d.ServiceId = 101;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto walk = [&d](QWidget *from, const QList<QWidget *> &steps) {
            d.activateWindow();
            from->setFocus();
            QWidget *at = from;
            for (QWidget *next : steps) {
                QTest::keyClick(at, Qt::Key_Return);
                QWidget *focused = d.focusWidget();
                QVERIFY2(focused == next || next->isAncestorOf(focused),
                         qPrintable(QStringLiteral("%1 -> %2").arg(at->objectName(), focused ? focused->objectName() : QString())));
                at = next;
            }
        };
        walk(d.Edit1, {d.Edit2, d.Edit3, d.Edit6, d.Edit5, d.Edit4, d.Edit7, d.Edit8, d.Edit9, d.Edit10, d.BoxChargetype,
                       d.DateTimePicker1, d.BoxInvoice, d.Edit11, d.BitBtn1});
        QVERIFY(!d.Saved);
        d.BitBtn1->setEnabled(false);
        walk(d.Edit11, {d.BitBtn3});
        QVERIFY(d.isVisible());
    }

    // The lines under 业务结算's list are those of the order selected, and none once no order is
    // left: after 结算收款 of the order shown (the last, or one of two) and after 刷新 (F5)
    // when another has taken an order on meanwhile.
    void theLinesBelowFollowTheOrdersLeft_data()
    {
        QTest::addColumn<QStringList>("waiting"); // the orders in 业务结算
        QTest::addColumn<bool>("settledHere");    // 结算收款 here, else moved on by another and F5
        QTest::newRow("the last one settled") << QStringList{"T0001"} << true;
        QTest::newRow("one of two settled") << QStringList{"T0001", "T0002"} << true;
        QTest::newRow("the last one moved on elsewhere") << QStringList{"T0001"} << false;
        QTest::newRow("one of two moved on elsewhere") << QStringList{"T0001", "T0002"} << false;
    }
    void theLinesBelowFollowTheOrdersLeft()
    {
        QFETCH(QStringList, waiting);
        QFETCH(bool, settledHere);
        f->db().exec(QStringLiteral("update ss_service set billstate=5 where billstate=4"));
        f->db().exec(QStringLiteral("update ss_service set billstate=4, chargetypeid=1, payamt=0 where billcode in ('%1')")
                         .arg(waiting.join(QStringLiteral("','"))));
        TForm_SS_Charge w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The lines shown are the selected order's own, as the server holds them.
        const auto linesAreTheSelectedOrders = [&] {
            QStringList shown, held;
            const ListRowsModel *lines = w.LowerRows(0);
            for (int r = 0; r < lines->rowCount(); ++r)
                shown << lines->value(r, QStringLiteral("servicedetailid")).toString();
            if (w.listRowCount() > 0 && w.selectedRow() >= 0)
                held = text(QStringLiteral("select group_concat(servicedetailid) from (select servicedetailid from ss_servicedetail "
                                           "where serviceid=%1 order by servicedetailid)")
                                .arg(w.keyAt(w.selectedRow())))
                           .split(QLatin1Char(','), Qt::SkipEmptyParts);
            QCOMPARE(shown, held);
        };
        QCOMPARE(xh::test::shownOrderCodes(w).size(), waiting.size());
        const int row = rowOf(w, QStringLiteral("T0001"));
        const QRect cell = w.ListView1->visualRect(w.ListView1->model()->index(row, 1));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w.SelectedOrderId, qint64(101));
        QVERIFY(w.LowerRows(0)->rowCount() > 0);
        linesAreTheSelectedOrders();
        if (settledHere) {
            AnsweredBoxes boxes;
            bool seen = false;
            xh::test::whenModalOpens<TForm_SS_Charge_Customer>(
                [&](TForm_SS_Charge_Customer *d) {
                    xh::test::typeOver(d->Edit10, QStringLiteral("0"), false);
                    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                    QVERIFY(d->Saved);
                },
                &seen);
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QVERIFY(seen);
        } else {
            f->db().exec(QStringLiteral("update ss_service set billstate=5 where billcode='T0001'"));
            QTest::keyClick(w.ListView1, Qt::Key_F5);
        }
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 5);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
        QCOMPARE(w.listRowCount(), waiting.size() - 1);
        linesAreTheSelectedOrders();
        if (w.listRowCount() == 0)
            QCOMPARE(w.LowerRows(0)->rowCount(), 0);
    }

    // 批量结算收款 settles exactly the ticked orders with today's date and the amounts they
    // carry: their rows leave, the others stay; nothing is received now.
    void batchSettleSendsOnlyTheDateAndSettlesEachTicked()
    {
        settlementCase(4);
        f->db().exec(QStringLiteral("update ss_service set billstate=4, payamt=0 where billcode in ('T0002')"));
        f->addOrders(2, 4);
        const int receipts = f->db().scalar(QStringLiteral("select count(*) from ac_charge")).toInt();
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(TForm_SS_Charge::BatchSettleSet(), QStringLiteral("chargedate='%1'").arg(today));
        TForm_SS_Charge w;
        w.show();
        for (const char *code : {"T0001", "T0002"})
            w.setTicked(rowOf(w, QString::fromLatin1(code)), true);
        w.selectRow(rowOf(w, QStringLiteral("T1001")));
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        w.ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定批量结算？")});
        QCOMPARE(failures.seen, 0);
        for (const char *code : {"T0001", "T0002"}) {
            QCOMPARE(f->stateOf(QString::fromLatin1(code)), 5);
            QCOMPARE(rowOf(w, QString::fromLatin1(code)), -1);
            QCOMPARE(text(QStringLiteral("select substr(chargedate, 1, 10) from ss_service where billcode='%1'").arg(QLatin1String(code))), today);
        }
        QCOMPARE(f->stateOf(QStringLiteral("T1001")), 4);
        QVERIFY(rowOf(w, QStringLiteral("T1001")) >= 0);
        // The amounts the order carried: 实际金额 1000 with its fees and discount, 800 open, no receipt.
        QCOMPARE(text(QStringLiteral("select examt || '|' || otheramt || '|' || discamt || '|' || factamt from ss_service where serviceid=101")),
                 QStringLiteral("30|20|50|1000"));
        QCOMPARE(amount(QStringLiteral("select by_shouldamt from v_ac_counteract where chargetype=2 and referbillid=101")), 800.0);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ac_charge")).toInt(), receipts);
        QCOMPARE(w.TickedCount(), 0);

        // Without the right: the refusal alone, for both buttons.
        holdRights(QStringLiteral("0900103"));
        AnsweredBoxes refused;
        xh::test::ModalWatch<TForm_SS_Charge_Customer> dialogs([](TForm_SS_Charge_Customer *d) { d->reject(); });
        w.BitBtn1->click();
        w.ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(refused.shown, (QStringList{OrderRefusal(QStringLiteral("0900104")), OrderRefusal(QStringLiteral("0900104"))}));
        QCOMPARE(dialogs.seen, 0);
        QCOMPARE(f->stateOf(QStringLiteral("T1001")), 4);
    }
};

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstDeliverySettlement, Application)
#include "tst_deliverysettlement.moc"
