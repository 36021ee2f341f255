// The staff birthday list against a real server whose clock stands on 30 December 2024:
// the days ahead from the setting (3 when it is missing), the window across the new year,
// staff who left or have no birthday never listed; the tick count kept from the ticks
// themselves; 发送短信 (the ticked rows, else the selected one; its right); and the
// navigation link that opens the list.
#include "stafffixture.h"
#include "windowhost.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/masterdata/staff/Aa_staff_birthday.h"
#include "client/masterdata/staff/StaffListCalls.h"
#include "client/masterdata/staff/StaffRegistration.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::StaffFixture;
using xh::test::keysOf;

namespace {

using Keys = QList<qint64>;

} // namespace

// Each test builds the real list window on a fresh fixture, drives it through its own actions,
// buttons, keys or mouse, and reads the result from the row keys, the status bar panels or the ids
// handed to the message opener.
class TstStaffBirthday : public QObject {
    Q_OBJECT

private:
    // Made in init and released in cleanup, which Qt Test runs around each test function and each
    // data row, so staff added by one test don't reach the next.
    std::unique_ptr<StaffFixture> f;

    // The old row goes first, so at most one birthdayahead setting exists afterwards. An empty
    // text inserts nothing, which is how a test asks for a missing setting.
    void setDays(const QString &days)
    {
        f->db().exec(QStringLiteral("delete from xt_accountset where cfgkey='birthdayahead'"));
        if (!days.isEmpty())
            f->db().exec(QStringLiteral("insert into xt_accountset (cfgkey, cfgvalues) values ('birthdayahead', ?1)"), {days});
    }

private slots:
    // Sets up birthdays on both edges of the window. Three days from 30 December end on 2 January,
    // so staff 3, 4, 5 and 6 fall inside, 2 is a day too early and 9 a day too late. Staff 8 has a
    // date inside the window, so leaving is what keeps him out.
    void init()
    {
        f = std::make_unique<StaffFixture>();
        // Birthdays around the turn of the year; 1 and 7 have none, 8 has left.
        f->db().execScript(QStringLiteral(
            "update aa_staff set birthday=null;"
            "update aa_staff set birthday='1990-12-29' where staffid=2;"
            "update aa_staff set birthday='1985-12-30' where staffid=3;"
            "update aa_staff set birthday='1992-12-31' where staffid=4;"
            "update aa_staff set birthday='1988-01-01' where staffid=5;"
            "update aa_staff set birthday='1996-01-02' where staffid=6;"
            "update aa_staff set birthday='1990-12-31' where staffid=8;"
            "insert into aa_staff (staffid, tablecode, name, namecode, departmentid, birthday, useflag) values "
            "(9, '009', '孙元旦', 'SYD', 1, '2000-01-03', 0);"));
        f->srv.restart([](xh::server::ServerConfig &c) { c.clock = [] { return QDateTime(QDate(2024, 12, 30), QTime(9, 30)); }; });
    }
    // Runs after a failed test too. The opener from sendingSms holds references to that test's
    // locals and must not outlive it, and smsWaitsForTheOfficeWindows needs the registry without
    // it.
    void cleanup()
    {
        Forms().remove(Openable::StaffMessages);
        f.reset();
    }

    // Both ends of the window count: 0 days still lists staff 3, whose birthday is today, and 4
    // days reach 3 January and so add staff 9.
    void theDaysAhead_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<Keys>("listed");
        QTest::newRow("no setting: 3 days, over the new year") << "" << Keys{3, 4, 5, 6};
        QTest::newRow("3 days") << "3" << Keys{3, 4, 5, 6};
        QTest::newRow("today only") << "0" << Keys{3};
        QTest::newRow("4 days") << "4" << Keys{3, 4, 5, 6, 9};
        QTest::newRow("not a number: 3 days") << "三" << Keys{3, 4, 5, 6};
    }
    void theDaysAhead()
    {
        QFETCH(QString, setting);
        QFETCH(Keys, listed);
        setDays(setting);
        TForm_AA_Staff_Birthday list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("员工生日提醒"));
        QCOMPARE(keysOf(list), listed);
        // The total must follow the rows, the first row is current as soon as the list shows, and
        // staff 3 heads the expected keys of each data row, so row 0 has the same birthday
        // whatever the setting.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(listed.size()));
        QCOMPARE(list.StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        QCOMPARE(list.fieldText(0, QStringLiteral("birthday")), QStringLiteral("1985-12-30"));
    }

    // The count is the ticks: every way of ticking and unticking keeps it, a click beside
    // the check box changes nothing, a reload clears it.
    void theTickCount()
    {
        // The recursive query yields 1 to 6, giving six more staff with a birthday on 31 December.
        // With the four from init the list has 10 rows, enough to tell the counts below apart.
        f->db().exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 6) "
            "insert into aa_staff (tablecode, name, namecode, departmentid, birthday, useflag) "
            "select printf('1%02d', i), '寿星' || i, 'SX', 2, '1999-12-31', 0 from n"));
        TForm_AA_Staff_Birthday list;
        list.show();
        QCOMPARE(list.listRowCount(), 10);
        list.TickAllAction->trigger();
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：10"));
        // Space on the selected row unticks it.
        list.selectRow(3);
        list.ListView1->setFocus();
        QTest::keyClick(list.ListView1, Qt::Key_Space);
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：9"));
        QCOMPARE(list.TickedCount(), 9);
        // A click on a row's text selects it and ticks nothing.
        const QRect cell = list.ListView1->visualRect(list.ListView1->model()->index(5, 1));
        // visualRect answers in viewport coordinates, so the click goes to the viewport. Model row
        // 5 appears as current row 6 because the panel counts from one.
        QTest::mouseClick(list.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(list.StatusBar1->panelText(1), QStringLiteral("当前行：6"));
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：9"));
        // Nine rows were ticked and row 3 was not, so inverting leaves row 3 as the single tick.
        list.InvertTicksAction->trigger();
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：1"));
        QVERIFY(list.isTicked(3));
        list.RefreshAction->trigger();
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
        QCOMPARE(list.tickedRows(), QList<int>{});
        // The reload already left no ticks, so all rows are ticked again to give the clearing
        // something to undo.
        list.TickAllAction->trigger();
        list.ClearTicksAction->trigger();
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
    }

    void sendingSms()
    {
        QList<qint64> sentTo;
        // The SMS window as the office subsystem will register it.
        Forms().addOpener(Openable::StaffMessages, {OpenMode::New}, [&](const OpenRequest &q) {
            sentTo = q.ids;
            return 0;
        });
        TForm_AA_Staff_Birthday list;
        list.show();
        QVERIFY(list.SpeedButton3->isEnabled());
        // Ticked in the order 3, 0, 2, but the ids arrive in row order: rows 0, 2 and 3 hold staff
        // 3, 5 and 6.
        list.setTicked(3, true);
        list.setTicked(0, true);
        list.setTicked(2, true);
        QTest::mouseClick(list.SpeedButton3, Qt::LeftButton);
        QCOMPARE(sentTo, (QList<qint64>{3, 5, 6}));
        list.ClearTicksAction->trigger();
        list.selectRow(1);
        QTest::mouseClick(list.SpeedButton3, Qt::LeftButton);
        QCOMPARE(sentTo, QList<qint64>{4});

        // Emptied first, so that an empty list at the end proves the opener was not called. The
        // rights change while the window is open, so the click itself has to check them.
        sentTo.clear();
        StaffFixture::operatorWithRights(QStringLiteral("0100403"));
        Boxes b;
        QTest::mouseClick(list.SpeedButton3, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{StaffRightRefusal(QStringLiteral("导出"))});
        QCOMPARE(sentTo, QList<qint64>{});
    }

    void smsWaitsForTheOfficeWindows()
    {
        TForm_AA_Staff_Birthday list;
        list.show();
        QVERIFY(!list.SpeedButton3->isEnabled());
    }

    void theNavigationLinkOpensItModally()
    {
        FormRegistry registry;
        RegisterStaffForms(registry);
        const FormEntry *entry = registry.find(QStringLiteral("ShowForm_YGSR"));
        QVERIFY(entry && entry->run);
        xh::test::WindowHost host;
        bool shown = false;
        int rows = -1;
        // run blocks in the modal window's event loop, so the check is queued beforehand and fires
        // inside that loop. It stores what it saw in locals and closes the list, which lets run
        // return to the checks below.
        QTimer::singleShot(0, [&] {
            auto *list = qobject_cast<TForm_AA_Staff_Birthday *>(QApplication::activeModalWidget());
            shown = list != nullptr;
            if (list) {
                rows = list->listRowCount();
                list->SpBtClose->click();
            }
        });
        entry->run(host);
        QVERIFY(shown);
        QCOMPARE(rows, 4);
        QVERIFY(host.window.findChildren<TForm_AA_Staff_Birthday *>().isEmpty());
    }
};

QTEST_MAIN(TstStaffBirthday)
#include "tst_staffbirthday.moc"
