// Every figure a user types, taken as typed or refused where he typed it, in every window of the
// menu and every dialog and picker their buttons open: the administrator signed in over a real
// server on loopback with the demo's account set and its sample bills, the walk of figurewalk.h
// through one top menu per test function (each its own CTest test, so that they run side by
// side). Each function reports what it walked (windows, boxes, condition fields, grid columns,
// boxes that read figures their own way, cases typed, fields saved and read back), fails on
// every case that went otherwise than the rule, listed one a line, and fails when it finds fewer
// fields than it found before, so that the walk cannot quietly stop finding them.
#include "figurewalk.h"

#include "client/foundation/forms/Xt_knows.h"
#include "client/shell/NoticePoll.h"
#include "demo/demo.h"
#include "testday.h"

#include <QAction>

using namespace xh::client;
using namespace shelltest;

class TstFigureWalk : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;

    // The top menu an entry lies in.
    static QString topMenuOf(const QString &item)
    {
        const MenuCommand *row = FindMenuCommand(item);
        while (row && row->level > 1)
            row = ParentMenuCommand(*row);
        return row ? row->itemName() : QString();
    }

    // The walk of the windows of the top menus named, then its report. fewest: the fields the
    // walk must find at least (what it found when it was written, less a margin).
    void walk(const QStringList &tops, int fewest)
    {
        QElapsedTimer clock;
        clock.start();
        figurewalk::Tally tally;
        {
            figurewalk::Walker walker(main, session, tally);
            for (const xh::test::MenuWindowEntry &e : xh::test::MenuWindowEntries())
                if (tops.contains(topMenuOf(e.item)))
                    walker.walkEntry(e);
        }
        for (const QString &n : std::as_const(tally.notes))
            qInfo().noquote() << "note:" << n;
        for (const QString &u : std::as_const(tally.unreached))
            qInfo().noquote() << "not reached:" << u;
        for (const QString &d : std::as_const(tally.doubts))
            qInfo().noquote() << "doubtful rule:" << d;
        for (const QString &f : std::as_const(tally.findings))
            qWarning().noquote() << "FAIL:" << f;
        qInfo().noquote() << QStringLiteral("walked %1 windows in %2 ms: %3 figure boxes, %4 condition fields, %5 grid columns, "
                                            "%6 boxes that are no figure boxes; %7 cases typed (%8 refusals left to the button Tab "
                                            "reached), %9 fields saved and read back; %10 not reached; %11 findings")
                                 .arg(tally.windows)
                                 .arg(clock.elapsed())
                                 .arg(tally.boxes)
                                 .arg(tally.conditions)
                                 .arg(tally.columns)
                                 .arg(tally.lookalikes)
                                 .arg(tally.cases)
                                 .arg(tally.tabOntoButton)
                                 .arg(tally.saved)
                                 .arg(tally.unreached.size())
                                 .arg(tally.findings.size());
        QVERIFY2(tally.inputs() >= fewest, qPrintable(QStringLiteral("the walk found %1 fields, fewer than %2").arg(tally.inputs()).arg(fewest)));
        QVERIFY2(tally.findings.isEmpty(), qPrintable(QStringLiteral("%1 cases went otherwise than the rule (listed above)").arg(tally.findings.size())));
    }

private slots:
    void initTestCase()
    {
        xh::test::StartClient(session);
        xh::server::addDemoSamples(session.srv->server().catalog(), session.srv->demo().accountSetId, xh::test::testDay());
        session.login(session.srv->demo().adminStaffId, xh::test::AdminPassword);
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanupTestCase()
    {
        delete main.data();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TForm_XT_Knows *>(w))
                delete w;
        SetNoticePrompt({});
        session.stop();
        delete ShareDM1;
    }

    // 系统, 工具, 窗口 and 帮助.
    void walkSystem() { walk({QStringLiteral("N1"), QStringLiteral("N105"), QStringLiteral("N66"), QStringLiteral("N104")}, 1); }
    // 基础数据: the dictionaries and the master records' lists and editors.
    void walkMasterData() { walk({QStringLiteral("N6")}, 40); }
    // 业务: orders, their stages, outsourcing.
    void walkOrders() { walk({QStringLiteral("N44")}, 55); }
    // 采购.
    void walkPurchasing() { walk({QStringLiteral("N67")}, 5); }
    // 仓库.
    void walkStock() { walk({QStringLiteral("N20")}, 10); }
    // 账款.
    void walkAccounts() { walk({QStringLiteral("N23")}, 20); }
    // 办公: no window of it takes a figure; its windows are walked all the same (a figure field
    // added to one is walked from then on).
    void walkOffice() { walk({QStringLiteral("N63")}, 0); }
    // 统计.
    void walkReports() { walk({QStringLiteral("N65")}, 5); }
};

QTEST_MAIN(TstFigureWalk)
#include "tst_figurewalk.moc"
