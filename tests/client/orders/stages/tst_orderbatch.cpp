// The batch action of the order lists against the real server: 通过 over ticked orders, one
// of which the server refuses; the failure list; the rows that leave; the right tested first;
// the selected row when nothing is ticked; calls that fail on the way.
#include "orderlistfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"
#include "platform/transport/ServerConnection.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

using namespace xh::client;
using xh::test::OrderListFixture;

namespace {

// Finds an order by its bill code in the rows as shown, so a test need not know how the list is
// sorted. Gives -1 when the order is not listed, which the tests also use to prove that a row has
// left.
int batchRowOf(const OrderListWindow &w, const QString &code)
{
    return int(xh::test::shownOrderCodes(w).indexOf(code));
}

} // namespace

// Each test sets the orders' stages in the database, opens a window, starts the action by its
// button or menu entry, then compares three things: the boxes shown, the rows left in the window
// and the stages stored on the server. The list alone would not prove that the server moved
// anything.
class TstOrderBatch : public QObject {
    Q_OBJECT

private:
    // Kept between rows of one test function at most. The windows are locals of the tests, so they
    // are gone before init replaces the server they talk to.
    std::unique_ptr<OrderListFixture> f;
    // The demo order's code contains the day, so it is read from the database by the order's fixed
    // id 4.
    QString demoCode;
    QByteArray lastFunction;

private slots:
    void init()
    {
        // The moves share one server: each row puts T0001 into its stage first.
        const QByteArray function = QTest::currentTestFunction();
        // The fixture is kept only when the previous run was the same function and that function
        // is everyMoveFromItsStageWindow. Its first row builds a server and the 16 rows after it
        // reuse that one; every other test starts from a new one.
        if (!f || function != lastFunction || function != "everyMoveFromItsStageWindow") {
            // The old fixture must go before the new one is made. With the assignment alone the
            // new one would be constructed first, and the old destructor would then remove the
            // 高级查询 form that the new one had just registered.
            f.reset();
            f = std::make_unique<OrderListFixture>();
        }
        lastFunction = function;
        demoCode = f->db().scalar(QStringLiteral("select billcode from ss_service where serviceid=4")).toString();
    }
    void cleanupTestCase() { f.reset(); }

    // The rows are T0002, T0001 and the demo's order. T0001 changes stage on the server after the
    // window has read it, so the window still offers it and only the server can refuse it.
    void confirmTickedOrdersOneRefused()
    {
        auto w = f->openConfirmation();
        QTableView *v = w->ListView1;
        // Three ticks made three ways: the check box, Space, and straight on the model (which
        // no handler sees: the batch counts the check marks when it starts).
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(v, 0));
        // Space acts on the selected row of the focused list, so both the selection and the focus
        // are set before the key.
        w->selectRow(1);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Space);
        // The tick goes to the model beneath the view, whose row numbers need not match the shown
        // ones; sourceRow translates.
        w->rowsModel()->setData(w->rowsModel()->index(w->sourceRow(2), 0), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(w->TickedCount(), 3);
        // Somebody else confirmed T0001 meanwhile.
        f->db().exec(QStringLiteral("update ss_service set billstate=1 where billcode='T0001'"));

        xh::test::AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        // Set up before the click, because the dialog opens while the click is still being
        // handled.
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);

        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定确认通过？")});
        QVERIFY(seen);
        // One line for each failed order: its bill code, a colon and the server's reason. The two
        // orders that moved add none.
        QCOMPARE(memo, QStringLiteral("T0001：业务单不在业务确认中，不能确认！"));
        // Only the orders the server moved left the list; the refused one stays ticked.
        QCOMPARE(xh::test::shownOrderCodes(*w), QStringList{"T0001"});
        // T0001 was row 1 and is now row 0, so the tick has followed the order and not the row
        // number.
        QVERIFY(w->isTicked(0));
        QCOMPARE(w->StatusBar1->panelText(4), QStringLiteral("已勾选：1"));
        QCOMPARE(w->StatusBar1->panelText(3), QStringLiteral("当前行：1"));
        QCOMPARE(w->SelectedOrderId, qint64(101));
        QCOMPARE(w->LowerRows(0)->text(0, QStringLiteral("content")), QStringLiteral("不锈钢字"));
        // The server chose each next stage: T0002 goes on to 送货安装, the demo's order to 加工制作.
        QCOMPARE(f->stateOf(QStringLiteral("T0002")), 3);
        QCOMPARE(f->stateOf(demoCode), 2);
        // This 1 comes from the update above, not from the batch: the refusal left the stage as it
        // was.
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 1);
    }

    void everyRowLeaves()
    {
        auto w = f->openConfirmation();
        w->TickAllAction->trigger();
        xh::test::AnsweredBoxes boxes;
        // Rejects a failure list should one open, so that an unexpected refusal ends in a failed
        // comparison and not in a dialog waiting for input. It also counts them.
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        w->ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(failures.seen, 0);
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(w->StatusBar1->panelText(3), QStringLiteral("当前行：0"));
        QCOMPARE(w->StatusBar1->panelText(4), QStringLiteral("已勾选：0"));
        QCOMPARE(w->LowerRows(0)->rowCount(), 0);
        // 0 stands for no order, so the lower list has nothing left to show.
        QCOMPARE(w->SelectedOrderId, qint64(0));
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_service where billstate=0")).toInt(), 0);
    }

    // Goes through the three cases in turn: the question answered no, answered yes for the
    // selected row alone, and no row to act on.
    void theSelectedRowWhenNothingIsTicked()
    {
        auto w = f->openConfirmation();
        w->selectRow(2);
        {
            // No: nothing is sent.
            xh::test::AnsweredBoxes boxes(false);
            w->ActionButton(QStringLiteral("BitBtn2"))->click();
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(w->listRowCount(), 3);
            QCOMPARE(f->stateOf(demoCode), 0);
        }
        xh::test::AnsweredBoxes boxes;
        w->ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"T0002", "T0001"}));
        QCOMPARE(f->stateOf(demoCode), 2);
        QCOMPARE(f->stateOf(QStringLiteral("T0002")), 0);
        // Neither ticked nor selected: nothing is asked.
        w->ListView1->selectionModel()->clearSelection();
        // A recorder of its own, since boxes already holds the question of the batch before.
        xh::test::AnsweredBoxes none;
        w->ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(none.shown, QStringList());
        QCOMPARE(w->listRowCount(), 2);
    }

    // The operator is changed before the window opens, and the boxes would answer yes to any
    // question. The refusal being the only box shown proves that the right is tested before the
    // question is asked.
    void theRightComesFirst()
    {
        SignInState &s = signIn();
        s.CurrentOperatorRoles = QStringLiteral("业务员");
        s.CurrentOperatorRights = QStringLiteral("0500103,0500104");
        auto w = f->openConfirmation();
        w->TickAllAction->trigger();
        xh::test::AnsweredBoxes boxes;
        w->ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->业务确认中添加【确认通过】权限！")});
        QCOMPARE(w->listRowCount(), 3);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_service where billstate=0")).toInt(), 3);
    }

    // Each row gives the stage T0001 starts in, the action's number and the stage it must reach.
    // The deletion has to stay last: the rows share a server, and a later row's update would find
    // no T0001 to put into its stage.
    void everyMoveFromItsStageWindow_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("to"); // -1: the order is gone

        // T0001 passes every optional stage.
        QTest::newRow("通过") << 0 << 1 << 1;
        QTest::newRow("设计完工") << 1 << 4 << 2;
        QTest::newRow("设计样图 返回业务确认") << 1 << 18 << 0;
        QTest::newRow("加工制作完工") << 2 << 6 << 3;
        QTest::newRow("加工制作 返回业务确认") << 2 << 19 << 0;
        QTest::newRow("加工制作 返回设计样图") << 2 << 106 << 1;
        QTest::newRow("送货安装完工") << 3 << 13 << 4;
        QTest::newRow("送货安装 返回业务确认") << 3 << 21 << 0;
        QTest::newRow("送货安装 返回设计样图") << 3 << 105 << 1;
        QTest::newRow("送货安装 返回加工制作") << 3 << 104 << 2;
        QTest::newRow("业务结算 返回业务确认") << 4 << 22 << 0;
        QTest::newRow("业务结算 返回设计样图") << 4 << 101 << 1;
        QTest::newRow("业务结算 返回加工制作") << 4 << 102 << 2;
        QTest::newRow("业务结算 返回送货安装") << 4 << 103 << 3;
        QTest::newRow("审核通过") << 5 << 23 << 6;
        QTest::newRow("返回结算") << 5 << 24 << 4;
        QTest::newRow("删除 (last: the order is gone)") << 0 << 2 << -1;
    }

    void everyMoveFromItsStageWindow()
    {
        QFETCH(int, from);
        QFETCH(int, action);
        QFETCH(int, to);
        // Only the stage is put back; other columns that earlier moves changed on the order keep
        // their values.
        f->db().exec(QStringLiteral("update ss_service set billstate=?1 where billcode='T0001'"), {from});
        OrderListDescriptor d = StageWindowDescriptor(OrderStage(from));
        const OrderListAction move = StageMove(action, QStringLiteral("Move"), QStringLiteral("是否确定？"), QStringLiteral("失败！"));
        // No caption is passed to StageMove, so it has to supply the button's text from the
        // action's number.
        QVERIFY(!move.caption.isEmpty());
        d.actions << move;
        OrderListWindow w(d);
        w.show();
        const int row = batchRowOf(w, QStringLiteral("T0001"));
        QVERIFY(row >= 0);
        // Selected and not ticked, so each move also goes through the fallback to the selected
        // row.
        w.selectRow(row);
        xh::test::AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *dlg) { dlg->reject(); });
        w.ActionButton(QStringLiteral("Move"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定？")});
        QCOMPARE(failures.seen, 0);
        QCOMPARE(batchRowOf(w, QStringLiteral("T0001")), -1);
        // stateOf gives an int and could not tell a missing order from one in stage 0, so a
        // deletion is checked by counting.
        if (to < 0)
            QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_service where billcode='T0001'")).toInt(), 0);
        else
            QCOMPARE(f->stateOf(QStringLiteral("T0001")), to);
    }

    void unauditReadsTheRowAgain()
    {
        // As the order query has it: the row stays and shows its new stage.
        f->db().exec(QStringLiteral("update ss_service set billstate=6, empid=1, empdate='2017-05-09 10:00:00' where billcode='T0001'"));
        OrderListDescriptor d = StageWindowDescriptor(OrderStage::Confirmation);
        // Widens the 业务确认 window to every stage; with its own condition an order in stage 6 would
        // not be listed.
        d.showCondition = QStringLiteral("a.serviceid>0");
        d.ownFields = QStringLiteral("serviceid,billcode,billtype,billstate,factamt");
        OrderListAction unaudit = StageMove(SoAction::Unaudit, QStringLiteral("N8"), QStringLiteral("是否确定反审核？"), QStringLiteral("反审核失败！"));
        // Without a button the action is reached through its menu entry, which is why ActionEntry
        // is used below.
        unaudit.button = false;
        // Running from the last row up keeps the numbers of the rows still to come valid when rows
        // leave. Here no row leaves, so the order can be first to last.
        unaudit.lastToFirst = false;
        // Makes a successful order's row be read from the server again in its place, where the
        // other moves take the row out.
        unaudit.readAgain = true;
        d.actions << unaudit;
        OrderListWindow w(d);
        w.show();
        const int row = batchRowOf(w, QStringLiteral("T0001"));
        w.setTicked(row, true);
        // Shows 6 before the action, so the 5 afterwards can only come from reading the row again.
        QCOMPARE(w.fieldValue(row, QStringLiteral("billstate")).toInt(), 6);
        xh::test::AnsweredBoxes boxes;
        w.ActionEntry(QStringLiteral("N8"))->trigger();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定反审核？")});
        QCOMPARE(batchRowOf(w, QStringLiteral("T0001")), row);
        QCOMPARE(w.fieldValue(row, QStringLiteral("billstate")).toInt(), 5);
        // The tick survives the reading, since the row never left the list.
        QVERIFY(w.isTicked(row));
        QVERIFY(f->db().scalar(QStringLiteral("select empid from ss_service where billcode='T0001'")).isNull());
    }

    void callsThatFailOnTheWay()
    {
        // An action whose request fails for two orders in two ways, as a lost connection and
        // as a refusal the server sends with an error status.
        OrderListDescriptor d = OrderListFixture::confirmationWindow();
        OrderListAction a;
        a.name = QStringLiteral("BitBtnX");
        a.caption = QStringLiteral("试行");
        a.question = QStringLiteral("是否确定？");
        a.failedCallText = QStringLiteral("试行失败！");
        // Declared before the window because the action writes to it by reference for as long as
        // the window can run it.
        QList<qint64> sent;
        a.send = [&sent](qint64 key) -> QString {
            sent << key;
            // The text thrown here does not reach the operator: for a lost connection the list
            // shows the action's failedCallText.
            if (key == 101)
                throw xh::transport::CallError(xh::transport::CallError::Kind::Connection, QStringLiteral("connection refused"));
            // For an error the server itself sent, its own message is shown in place of
            // failedCallText.
            if (key == 4)
                throw xh::transport::CallError(xh::transport::CallError::Kind::Server, QStringLiteral("单据已锁定！"), 409);
            // An empty text means success, so order 102 is the one whose row leaves.
            return QString();
        };
        d.actions = {a};
        OrderListWindow w(d);
        w.show();
        w.TickAllAction->trigger();
        xh::test::AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *dlg) { memo = dlg->Memo1->toPlainText(); }, &seen);
        w.ActionButton(QStringLiteral("BitBtnX"))->click();
        QVERIFY(seen);
        // From the last row to the first; every row is tried.
        QCOMPARE(sent, (QList<qint64>{4, 101, 102}));
        // The failures stand in the order they were tried, so the demo's order comes before T0001
        // although it is listed below it.
        QCOMPARE(memo.split(QLatin1Char('\n')), (QStringList{demoCode + QStringLiteral("：单据已锁定！"), QStringLiteral("T0001：试行失败！")}));
        QCOMPARE(xh::test::shownOrderCodes(w), (QStringList{"T0001", demoCode}));
        QCOMPARE(batchRowOf(w, QStringLiteral("T0002")), -1);
        // Both failed orders keep their ticks, so the same action can be started again for just
        // these two.
        QCOMPARE(w.TickedCount(), 2);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstOrderBatch)
#include "tst_orderbatch.moc"
