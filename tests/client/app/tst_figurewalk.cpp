// Every figure a user types, taken as typed or refused where he typed it, in every window of the
// menu and every dialog and picker their buttons open: the administrator signed in over a real
// server on loopback with the demo's account set and its sample bills, the walk of figurewalk.h
// through one top menu per test function (each its own CTest test, so that they run side by
// side), the message boxes shown and answered on the box by Return and by a click. Each function
// reports what it walked (windows, boxes, condition fields, grid columns, boxes that read figures
// their own way, lines put in, cases typed, refused figures that reached no save, bills and
// fields saved and read back, refused texts left every other way, cell editors Escape cancelled,
// windows closed by their tab) and, window by window, the inputs it found in each; it fails on
// every case that went otherwise than the rule, listed one a line, and when it finds fewer of any
// than it did when its floors were set, so that the walk cannot quietly stop finding them.
#include "figurewalk.h"

#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/helpers/Application.h"
#include "client/shell/NoticePoll.h"
#include "demo/demo.h"
#include "testday.h"
#include "testdesktop.h"

#include <QAction>
#include <QProcess>
#include <QStandardPaths>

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

    // What a walk must find at least: what it found when these were set (a top menu of no
    // figure still has its windows opened and searched).
    struct Floors {
        int inputs = 0; // figure boxes, condition fields, grid columns and boxes holding a figure
        int lines = 0;  // lines put into grids that had none
        int bills = 0;  // bills saved and read back
        int windows = 0; // windows, dialogs and pickers opened
        int refusedLeft = 0; // refused texts left by Shift+Tab, Enter, another cell or a button
        int escapes = 0;     // cell editors Escape cancelled
        int closedByTab = 0; // windows closed by their tab over a refused text
    };

    // The walk of the windows of the top menus named, then its report.
    void walk(const QStringList &tops, const Floors &fewest)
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
        for (const QString &l : std::as_const(tally.linesPut))
            qInfo().noquote() << "line put into" << l;
        for (const QString &c : std::as_const(tally.coverage))
            qInfo().noquote() << "inputs of" << c;
        for (const QString &f : std::as_const(tally.findings))
            qWarning().noquote() << "FAIL:" << f;
        qInfo().noquote() << QStringLiteral("walked %1 windows in %2 ms: %3 figure boxes, %4 condition fields, %5 grid columns, "
                                            "%6 boxes that are no figure boxes; %7 lines put in; %8 cases typed (%9 refusals left "
                                            "to the button Tab reached); %10 refused figures shown to reach no save; %11 bills and "
                                            "%12 fields saved and read back; %13 refused texts kept as they were left by Shift+Tab, "
                                            "Enter, another cell or a button; %14 cell editors Escape cancelled; %15 windows closed by "
                                            "their tab over a refused text; %16 not reached; %17 findings")
                                 .arg(tally.windows)
                                 .arg(clock.elapsed())
                                 .arg(tally.boxes)
                                 .arg(tally.conditions)
                                 .arg(tally.columns)
                                 .arg(tally.lookalikes)
                                 .arg(tally.lines)
                                 .arg(tally.cases)
                                 .arg(tally.tabOntoButton)
                                 .arg(tally.unsent)
                                 .arg(tally.bills)
                                 .arg(tally.saved)
                                 .arg(tally.refusedLeft)
                                 .arg(tally.escapes)
                                 .arg(tally.closedByTab)
                                 .arg(tally.unreached.size())
                                 .arg(tally.findings.size());
        QVERIFY2(tally.windows >= fewest.windows,
                 qPrintable(QStringLiteral("the walk opened %1 windows, fewer than %2").arg(tally.windows).arg(fewest.windows)));
        QVERIFY2(tally.inputs() >= fewest.inputs,
                 qPrintable(QStringLiteral("the walk found %1 inputs, fewer than %2").arg(tally.inputs()).arg(fewest.inputs)));
        QVERIFY2(tally.lines >= fewest.lines,
                 qPrintable(QStringLiteral("the walk put %1 lines in, fewer than %2").arg(tally.lines).arg(fewest.lines)));
        QVERIFY2(tally.bills >= fewest.bills,
                 qPrintable(QStringLiteral("the walk stored %1 bills, fewer than %2").arg(tally.bills).arg(fewest.bills)));
        QVERIFY2(tally.refusedLeft >= fewest.refusedLeft,
                 qPrintable(QStringLiteral("the walk left %1 refused texts every other way, fewer than %2").arg(tally.refusedLeft).arg(fewest.refusedLeft)));
        QVERIFY2(tally.escapes >= fewest.escapes,
                 qPrintable(QStringLiteral("the walk pressed Escape in %1 cell editors, fewer than %2").arg(tally.escapes).arg(fewest.escapes)));
        QVERIFY2(tally.closedByTab >= fewest.closedByTab,
                 qPrintable(QStringLiteral("the walk closed %1 windows by their tab, fewer than %2").arg(tally.closedByTab).arg(fewest.closedByTab)));
        QVERIFY2(tally.findings.isEmpty(), qPrintable(QStringLiteral("%1 cases went otherwise than the rule (listed above)").arg(tally.findings.size())));
    }

    // Whether this run only runs a walk again on a desktop of its own (onADesktop): it needs
    // no client of its own.
    static bool onADesktopOnly()
    {
        const QStringList args = QCoreApplication::arguments();
        return std::any_of(args.cbegin(), args.cend(), [](const QString &a) { return a.endsWith(QLatin1String("OnADesktop")); });
    }

    // The walk of the function named run again by this program (its test the one named) on a
    // desktop of its own, Xvfb with openbox managing it, on the xcb platform: there a window comes
    // back active on the window manager's own time once a box over it went, where offscreen the
    // test tools give it back at once; the walk holds on both.
    static void onADesktop(const char *test, const char *function)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            if (qEnvironmentVariableIsSet("XH_TESTS_NEED_DESKTOP"))
                QFAIL("Xvfb or openbox is not installed (scripts/setup installs them)");
            QSKIP("Xvfb or openbox is not installed");
        }
        xh::test::TestDesktop desktop(QSize(1280, 800));
        const QString failed = desktop.start(true);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(test), QString::fromLatin1(function)});
        QVERIFY(run.waitForStarted());
        const bool ended = run.waitForFinished(540'000);
        if (!ended) {
            run.kill();
            run.waitForFinished();
        }
        const QStringList said = QString::fromUtf8(run.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : said)
            if (line.contains(QLatin1String("FAIL")) || line.contains(QLatin1String(" walked ")))
                qInfo().noquote() << line;
        QVERIFY2(ended, "the walk did not end within nine minutes");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        if (!onADesktopOnly())
            QVERIFY(xh::test::StartOnDemoSamples(session, main));
    }
    void cleanupTestCase()
    {
        if (!onADesktopOnly())
            xh::test::StopOnDemoSamples(session, main);
    }

    // 系统, 工具, 窗口 and 帮助.
    void walkSystem() { walk({QStringLiteral("N1"), QStringLiteral("N105"), QStringLiteral("N66"), QStringLiteral("N104")}, {1, 0, 0, 12, 2}); }
    // 基础数据: the dictionaries and the master records' lists and editors (the product editor's
    // 外协厂商价格 and 存放仓库 given a line each).
    void walkMasterData() { walk({QStringLiteral("N6")}, {28, 2, 0, 28, 70, 3}); }
    // 业务: orders, their stages, outsourcing (报价开单, 业务开单, 外协开单, the basket of 选择项目和配件
    // and 修改提成奖惩's 奖惩明细 given a line; those three and 业务确认's 修改 stored).
    void walkOrders() { walk({QStringLiteral("N44")}, {56, 5, 4, 25, 193, 60, 3}); }
    // 采购 (采购订单 and 采购开单, and the basket of 选择配件和材料).
    void walkPurchasing() { walk({QStringLiteral("N67")}, {6, 3, 2, 9, 23, 8, 2}); }
    // 仓库 (出入库, 调拨, 盘点 and 调价开单, and two pickers' baskets).
    void walkStock() { walk({QStringLiteral("N20")}, {13, 6, 4, 13, 47, 14, 4}); }
    // 账款 (收款, 付款, 其它收入, 费用开支 and 应收应付对冲开单 given lines, both sides of the offset;
    // those and the bills of a header only stored).
    void walkAccounts() { walk({QStringLiteral("N23")}, {22, 6, 8, 21, 69, 12, 5}); }
    // 办公: no window of it takes a figure; its windows are walked all the same (a figure field
    // added to one is walked from then on).
    void walkOffice() { walk({QStringLiteral("N63")}, {0, 0, 0, 16}); }
    // 统计: the report panels take no figure, and the bills their 单据 opens are viewers.
    void walkReports() { walk({QStringLiteral("N65")}, {0, 0, 0, 38}); }

    // The walks of the menus whose windows take figures, under a window manager.
    void walkMasterDataOnADesktop() { onADesktop("app_figurewalk_masterdata", "walkMasterData"); }
    void walkOrdersOnADesktop() { onADesktop("app_figurewalk_orders", "walkOrders"); }
    void walkPurchasingOnADesktop() { onADesktop("app_figurewalk_purchasing", "walkPurchasing"); }
    void walkStockOnADesktop() { onADesktop("app_figurewalk_stock", "walkStock"); }
    void walkAccountsOnADesktop() { onADesktop("app_figurewalk_accounts", "walkAccounts"); }
};

// The program's own application object: an accelerator (Alt+S) presses the button of the form
// the focus is in, as in xhclient.
XH_TEST_MAIN_APP(TstFigureWalk, Application)
#include "tst_figurewalk.moc"
