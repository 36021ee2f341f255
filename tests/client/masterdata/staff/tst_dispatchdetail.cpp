// The commission lines editor against the real server, offscreen: what each source shows,
// 新增 through the real staff picker, 删除's question, the date and role buttons, 保存 with and
// without changes, a refused save sent again, and a load that fails.
#include "stafffixture.h"

#include "client/foundation/forms/Xt_datetime_select1.h"
#include "client/frames/lookups/Aa_roletype_select1.h"
#include "client/frames/lists/SortedListView.h"
#include "platform/dataset/ClientDataSetModel.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/masterdata/staff/Aa_dispatchdetail_edit1.h"
#include "client/pickers/StaffPickers.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"
#include "guiinput.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::StaffFixture;
using xh::test::whenModalOpens;

namespace {

// Ticks the picker's rows of these staffids (in whatever order given) and confirms.
void tickInPicker(const QList<qint64> &staffIds, bool *seen)
{
    whenModalOpens<TForm_AA_Staff_Select2>(
        [staffIds](TForm_AA_Staff_Select2 *p) {
            for (int r = 0; r < p->listRowCount(); ++r)
                if (staffIds.contains(p->keyAt(r)))
                    p->setTicked(r, true);
            p->ToolButton1->click();
        },
        seen);
}

QStringList dispatchColumn(const xh::data::ClientDataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString();
    return out;
}

} // namespace

class TstDispatchDetail : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StaffFixture> f;

    QString lines(const QString &where = QStringLiteral("1=1"))
    {
        return f->scalar(QStringLiteral("select group_concat(referbilltype||':'||referbillid||':'||billtype||':'||staffid||':'||roletypeid||':'||amt"
                                        "||':'||billdate||':'||opid||':'||billstate, ';') from (select * from ac_dispatchdetail where %1 "
                                        "order by dispatchdetailid)")
                             .arg(where))
            .toString();
    }

    void open(TForm_AA_Dispatchdetail_Edit1 &e, int kind, qint64 id)
    {
        e.SourceKind = kind;
        e.SourceId = id;
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
    }

private slots:
    void initTestCase() { f = std::make_unique<StaffFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->db().execScript(QStringLiteral(
            "delete from ac_dispatchdetail; delete from ss_service;"
            "insert into ss_service (serviceid, billcode, billstate, customerid) values (7, 'YW7', 5, 1), (8, 'YW8', 5, 2);"
            "insert into ac_dispatchdetail (dispatchdetailid, referbilltype, referbillid, billtype, billdate, staffid, roletypeid, amt, opid, billstate) values "
            "(1, 0, 7, 0, '2017-08-01', 3, 2, 10, 1, 0), (2, 0, 8, 0, '2017-08-01', 4, 6, 20, 1, 0), (3, 0, 7, 1, '2017-08-01', 4, 6, -5, 1, 0),"
            "(4, 20, 0, 1, '2017-08-02', 2, 1, 50, 1, 1), (5, 0, 7, 0, '2017-08-01', 2, 1, 30, 1, 0);"));
    }

    // What each source shows: its own lines per page, the list only 奖惩明细.
    void whatEachSourceShows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("commissionPage");
        QTest::addColumn<QStringList>("commission"); // 工号 of the lines, by_staffno ascending
        QTest::addColumn<QStringList>("rewards");
        QTest::newRow("order 7") << 0 << qint64(7) << true << QStringList{"002", "003"} << QStringList{"004"};
        QTest::newRow("order 8") << 0 << qint64(8) << true << QStringList{"004"} << QStringList{};
        QTest::newRow("list, line 4") << 20 << qint64(4) << false << QStringList{} << QStringList{"002"};
        QTest::newRow("list, new") << 20 << qint64(0) << false << QStringList{} << QStringList{};
    }
    void whatEachSourceShows()
    {
        QFETCH(int, kind);
        QFETCH(qint64, id);
        QFETCH(bool, commissionPage);
        QFETCH(QStringList, commission);
        QFETCH(QStringList, rewards);
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, kind, id);
        QCOMPARE(e.windowTitle(), QStringLiteral("修改提成、奖惩明细"));
        QCOMPARE(e.PageControl1->isTabVisible(0), commissionPage);
        QCOMPARE(e.PageControl1->currentIndex(), commissionPage ? 0 : 1);
        QCOMPARE(dispatchColumn(*e.ClientDataSet2, QStringLiteral("by_staffno")), commission);
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("by_staffno")), rewards);
        QCOMPARE(e.DBGridEh2->lineModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("角色"));
        QVERIFY(e.ToolButton3->isEnabled());
    }

    // Three staff ticked on the list's new page: three lines in the picker's order with
    // today's date, 设计员, 0 and billstate 1, saved as the list's lines by the signed-in operator.
    void newLinesThroughThePicker()
    {
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 20, 0);
        bool seen = false;
        tickInPicker({4, 1, 3}, &seen);
        e.ToolButton1->click();
        QVERIFY(seen);
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("by_staff")), (QStringList{"系统管理员", "李设计", "王制作"}));
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("billdate")), QStringList(3, today));
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("by_roletype")), QStringList(3, QStringLiteral("设计员")));
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("amt")), QStringList(3, QStringLiteral("0")));
        QCOMPARE(dispatchColumn(*e.ClientDataSet3, QStringLiteral("billstate")), QStringList(3, QStringLiteral("1")));
        e.ToolButton3->click();
        QCOMPARE(e.Saved, 1);
        QVERIFY(!e.isVisible());
        QCOMPARE(lines(QStringLiteral("dispatchdetailid > 5")),
                 QStringLiteral("20:0:1:1:2:0:%1:1:1;20:0:1:3:2:0:%1:1:1;20:0:1:4:2:0:%1:1:1").arg(today));
    }

    // A picker closed without confirming adds nothing.
    void aPickerClosedAddsNothing()
    {
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 7);
        bool seen = false;
        whenModalOpens<TForm_AA_Staff_Select2>([](TForm_AA_Staff_Select2 *p) { p->ToolButton4->click(); }, &seen);
        e.ToolButton1->click();
        QVERIFY(seen);
        QCOMPARE(e.ClientDataSet2->recordCount(), 2);
    }

    // 保存 without a change sends nothing and closes with Saved 0; a change on one page only
    // reaches the server as that page's line.
    void saveWithAndWithoutChanges_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("order7");
        QTest::newRow("no change") << false << 0 << "0:7:0:3:2:10:2017-08-01:1:0;0:7:1:4:6:-5:2017-08-01:1:0;0:7:0:2:1:30:2017-08-01:1:0";
        QTest::newRow("an amount on 奖惩明细") << true << 1
                                               << "0:7:0:3:2:10:2017-08-01:1:0;0:7:1:4:6:-12.5:2017-08-01:1:0;0:7:0:2:1:30:2017-08-01:1:0";
    }
    void saveWithAndWithoutChanges()
    {
        QFETCH(bool, change);
        QFETCH(int, saved);
        QFETCH(QString, order7);
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 7);
        if (change) {
            e.PageControl1->setCurrentIndex(1);
            e.DBGridEh3->selectCell(0, QStringLiteral("amt"));
            QTest::keyClick(e.DBGridEh3, Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-12.5"));
        }
        Boxes boxes;
        e.ToolButton3->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(e.Saved, saved);
        QVERIFY(!e.isVisible());
        QCOMPARE(lines(QStringLiteral("referbillid=7 and referbilltype=0")), order7);
    }

    // 删除 asks about the one line it deletes, and nothing on an empty page.
    void deleteAsksForOneLine()
    {
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 8);
        e.PageControl1->setCurrentIndex(1);
        {
            Boxes boxes;
            e.ToolButton2->click();
            QCOMPARE(boxes.shown, QStringList());
        }
        e.PageControl1->setCurrentIndex(0);
        {
            Boxes no(xh::client::DialogAnswer::No);
            e.ToolButton2->click();
            QCOMPARE(no.shown, QStringList{"询问|是否确定删除数据？"});
            QCOMPARE(e.ClientDataSet2->recordCount(), 1);
        }
        Boxes yes;
        e.ToolButton2->click();
        QCOMPARE(yes.shown, QStringList{"询问|是否确定删除数据？"});
        QCOMPARE(e.ClientDataSet2->recordCount(), 0);
        e.ToolButton3->click();
        QCOMPARE(e.Saved, 1);
        QCOMPARE(f->count(QStringLiteral("ac_dispatchdetail"), QStringLiteral("referbillid=8")), 0);
        QCOMPARE(f->count(QStringLiteral("ac_dispatchdetail")), 4);
    }

    // The date button keeps the date alone; the role button takes the picked role.
    void dateAndRoleButtons()
    {
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 8);
        bool seen = false;
        whenModalOpens<TForm_XT_DateTime_Select1>(
            [](TForm_XT_DateTime_Select1 *d) {
                d->DateTimePicker1->setDate(QDate(2017, 8, 4));
                d->b->click();
            },
            &seen);
        e.DBGridEh2->selectCell(0, QStringLiteral("billdate"));
        e.DBGridEh2->ellipsisButton()->click();
        QVERIFY(seen);
        whenModalOpens<TForm_AA_Roletype_Select1>(
            [](TForm_AA_Roletype_Select1 *d) {
                const QModelIndexList hit = d->ListView1->model()->match(d->ListView1->model()->index(0, 0), Qt::DisplayRole,
                                                                         QStringLiteral("安装员"), 1, Qt::MatchExactly);
                QVERIFY(!hit.isEmpty());
                d->ListView1->setCurrentIndex(hit.first());
                d->SpBtOk->click();
            },
            &seen);
        e.DBGridEh2->selectCell(0, QStringLiteral("by_roletype"));
        e.DBGridEh2->ellipsisButton()->click();
        QVERIFY(seen);
        e.ToolButton3->click();
        QCOMPARE(e.Saved, 1);
        QCOMPARE(lines(QStringLiteral("dispatchdetailid=2")), QStringLiteral("0:8:0:4:5:20:2017-08-04:1:0"));
    }

    // A role's name typed into 选择提成角色's keyword box and 确定 clicked at once, without 查询:
    // the name is searched first. A name no role has is refused in the picker's words, the
    // picker open with the name in its box and the focus there, the line as it was (never the
    // highlighted first row taken in silence); the one role of that name is taken and saved.
    void aRoleTypedIntoTheRolePicker_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("saved"); // line 1 (李设计, 设计员) as stored after 保存
        QTest::newRow("no such role") << "销售员" << QStringList{"该提成角色不存在，请重新选择！"} << "0:7:0:3:2:10:2017-08-01:1:0";
        QTest::newRow("制作员") << "制作员" << QStringList() << "0:7:0:3:6:10:2017-08-01:1:0";
    }
    void aRoleTypedIntoTheRolePicker()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, said);
        QFETCH(QString, saved);
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 7);
        Boxes boxes;
        bool seen = false, waited = false;
        QString kept, focus; // the box's text and the focus's name while the picker waits
        whenModalOpens<TForm_AA_Roletype_Select1>(
            [&](TForm_AA_Roletype_Select1 *d) {
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTest::mouseClick(d->Edit3, Qt::LeftButton);
                xh::test::typeText(d->Edit3, typed);
                QTest::mouseClick(d->SpBtOk, Qt::LeftButton);
                if (!d->isVisible())
                    return;
                waited = true;
                kept = d->Edit3->text();
                focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
                QVERIFY(!d->Accepted);
                QTest::mouseClick(d->SpBtClose, Qt::LeftButton);
            },
            &seen);
        // Line 1 is the second of order 7's commission lines (工号 002, 003).
        e.DBGridEh2->selectCell(1, QStringLiteral("by_roletype"));
        QTest::mouseClick(e.DBGridEh2->ellipsisButton(), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(boxes.shown, said);
        QCOMPARE(waited, !said.isEmpty());
        if (waited) {
            QCOMPARE(kept, typed);
            QCOMPARE(focus, QStringLiteral("Edit3"));
        }
        QTest::mouseClick(e.ToolButton3, Qt::LeftButton);
        QCOMPARE(lines(QStringLiteral("dispatchdetailid=1")), saved);
    }

    // A refusal is shown and keeps every change; the next 保存 sends them again.
    void aRefusedSaveIsSentAgain()
    {
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 7);
        bool seen = false;
        tickInPicker({3}, &seen);
        e.ToolButton1->click();
        QVERIFY(seen);
        f->db().exec(QStringLiteral("delete from ss_service where serviceid=7"));
        {
            Boxes boxes;
            e.ToolButton3->click();
            QCOMPARE(boxes.shown, QStringList{"业务单不存在或已被删除！"});
        }
        QVERIFY(e.isVisible());
        QCOMPARE(e.Saved, 0);
        QCOMPARE(f->count(QStringLiteral("ac_dispatchdetail")), 5);
        f->db().exec(QStringLiteral("insert into ss_service (serviceid, billcode, billstate) values (7, 'YW7', 5)"));
        e.ToolButton3->click();
        QCOMPARE(e.Saved, 1);
        QCOMPARE(f->count(QStringLiteral("ac_dispatchdetail"), QStringLiteral("referbillid=7 and referbilltype=0 and billtype=0")), 3);
    }

    // Lines that cannot be read are reported, and 保存 cannot write over them.
    void aFailedLoadIsReported()
    {
        f->db().exec(QStringLiteral("drop view v_ac_dispatchdetail"));
        Boxes boxes;
        TForm_AA_Dispatchdetail_Edit1 e;
        open(e, 0, 7);
        f->db().execScript(QStringLiteral(
            "create view v_ac_dispatchdetail as select a.dispatchdetailid, a.referbilltype, a.referbillid, a.billtype, a.billdate, a.staffid, "
            "s.tablecode as by_staffno, s.name as by_staff, a.roletypeid, r.name as by_roletype, a.amt, a.remark, a.opid, a.billstate "
            "from ac_dispatchdetail a left join aa_staff s on a.staffid = s.staffid left join aa_roletype r on a.roletypeid = r.roletypeid;"));
        QCOMPARE(boxes.shown, QStringList{"读取数据失败！"});
        QVERIFY(!e.ToolButton3->isEnabled());
        QVERIFY(!e.ToolButton1->isEnabled());
    }
};

QTEST_MAIN(TstDispatchDetail)
#include "tst_dispatchdetail.moc"
