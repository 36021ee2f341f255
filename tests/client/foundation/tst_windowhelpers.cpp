// The window helpers: a child window's tab selected or closed by its caption (six blanks
// after every caption but the navigation page's), a popup menu under its button, a
// panel's own check boxes ticked, and date pickers made flat at any depth.
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>
#include <QTest>

using namespace xh::client;

namespace {

// A main window with an area in tab mode and children with the given tab titles.
struct MainWindow {
    QWidget window;
    // Owned by window as its child and destroyed with it. window has to stay declared first,
    // because members are built in order and this one needs it as parent.
    QMdiArea *area = new QMdiArea(&window);
    // A QPointer turns null when its window is destroyed but keeps its place, so the indexes stay
    // valid and the nulls count the windows freed.
    QList<QPointer<QMdiSubWindow>> subs;

    explicit MainWindow(const QStringList &titles)
    {
        // Tab mode is what makes the area create the tab bar that tabs() looks for.
        area->setViewMode(QMdiArea::TabbedView);
        window.resize(800, 600);
        // There is no layout, so the area does not follow the window's size by itself.
        area->resize(800, 600);
        for (const QString &t : titles) {
            QMdiSubWindow *sub = area->addSubWindow(new QWidget);
            sub->setWindowTitle(t);
            sub->show();
            subs << sub;
        }
        window.show();
    }

    QStringList tabs() const
    {
        QStringList out;
        // The area has no public access to its tab bar, so it is found by type among the children;
        // outside tab mode there would be none.
        const QTabBar *bar = area->findChild<QTabBar *>();
        for (int i = 0; i < bar->count(); ++i)
            out << bar->tabText(i);
        return out;
    }
};

const QString Blanks = QStringLiteral("      ");

} // namespace

class TstWindowHelpers : public QObject {
    Q_OBJECT

private slots:
    // The registration outlives a test. Left in place, it would spoil selectOrClose, which expects
    // the area to be found without one.
    void cleanup() { SetNavTabArea(nullptr); }

    void tabTitles()
    {
        QCOMPARE(NavTabTitle(QStringLiteral("客户资料")), QStringLiteral("客户资料") + Blanks);
        QCOMPARE(NavTabTitle(QStringLiteral("导航窗口")), QStringLiteral("导航窗口"));
    }

    void selectOrClose_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("active");     // index of the active child afterwards, -1 unchanged
        QTest::addColumn<QStringList>("tabs");

        // The active column counts in this list: 客户资料 is at 1 with blanks and at 2 without, and
        // the two alike are at 3 and 4.
        const QStringList all = {"导航窗口", "客户资料" + Blanks, "客户资料", "产品资料" + Blanks, "产品资料" + Blanks};
        QTest::newRow("select a child") << 1 << "客户资料" << 1 << all;
        QTest::newRow("select the first of two alike") << 1 << "产品资料" << 3 << all;
        QTest::newRow("select the navigation page") << 1 << "导航窗口" << 0 << all;
        // Only index 1 goes; the bare title at index 2 equals the caption passed in and still
        // stays.
        QTest::newRow("close frees the tab with blanks only")
            << 0 << "客户资料" << -1 << QStringList{"导航窗口", "客户资料", "产品资料" + Blanks, "产品资料" + Blanks};
        QTest::newRow("close the first of two alike")
            << 0 << "产品资料" << -1 << QStringList{"导航窗口", "客户资料" + Blanks, "客户资料", "产品资料" + Blanks};
        QTest::newRow("close the navigation page")
            << 0 << "导航窗口" << -1 << QStringList{"客户资料" + Blanks, "客户资料", "产品资料" + Blanks, "产品资料" + Blanks};
        QTest::newRow("no match: nothing") << 0 << "订单查询" << -1 << all;
        // Callers pass the bare caption: index 1 has exactly this title, yet it is not closed.
        QTest::newRow("the caption with its blanks matches nothing") << 0 << "客户资料" + Blanks << -1 << all;
    }

    void selectOrClose()
    {
        QFETCH(int, flag);
        QFETCH(QString, caption);
        QFETCH(int, active);
        QFETCH(QStringList, tabs);
        MainWindow main({"导航窗口", "客户资料" + Blanks, "客户资料", "产品资料" + Blanks, "产品资料" + Blanks});
        // Starts on the last child, so each select row has to move the activation; its targets are
        // 1, 3 and 0.
        main.area->setActiveSubWindow(main.subs[4]);
        // Found in the application's windows, without registering.
        QCOMPARE(NavTabArea(), main.area);
        SelectOrCloseNavTab(flag, caption);
        // A close may finish only once the event loop runs, so the tabs are polled.
        QTRY_COMPARE(main.tabs(), tabs);
        QCOMPARE(main.area->subWindowList().size(), tabs.size());
        if (active >= 0)
            QCOMPARE(main.area->activeSubWindow(), main.subs[active].data());
        // Fewer than five tabs means the row closed one. Its window must be destroyed, not just
        // hidden, leaving one null in subs.
        if (flag == 0 && tabs.size() < 5)
            QTRY_VERIFY(std::count(main.subs.begin(), main.subs.end(), nullptr) == 1); // freed
    }

    void registeredAreaWins()
    {
        MainWindow first({"客户资料" + Blanks});
        // Both windows carry the same title, so only the registration can decide which one loses
        // its tab.
        MainWindow second({"客户资料" + Blanks});
        SetNavTabArea(second.area);
        SelectOrCloseNavTab(0, QStringLiteral("客户资料"));
        QTRY_COMPARE(second.tabs(), QStringList{});
        QCOMPARE(first.tabs(), QStringList{"客户资料" + Blanks});
    }

    void popupMenuBelowTheButton()
    {
        QWidget window;
        window.resize(400, 300);
        auto *button = new QPushButton(QStringLiteral("打印"), &window);
        button->setGeometry(40, 30, 80, 26);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu menu;
        menu.addAction(QStringLiteral("打印单据"));
        menu.addAction(QStringLiteral("打印预览"));
        PopupMenuBelow(button, &menu);
        QVERIFY(menu.isVisible());
        // The button is 26 high, so its point (0, 26) lies just under its lower left corner, at
        // (40, 56) in the window.
        QCOMPARE(menu.pos(), button->mapToGlobal(QPoint(0, 26)));
        menu.hide();
    }

    void panelCheckBoxes()
    {
        QWidget panel;
        auto *a = new QCheckBox(QStringLiteral("客户"), &panel);
        auto *b = new QCheckBox(QStringLiteral("日期"), &panel);
        auto *group = new QGroupBox(&panel);
        auto *inner = new QCheckBox(QStringLiteral("内部"), group);
        auto *radio = new QRadioButton(QStringLiteral("单选"), &panel);
        // Ticked beforehand, so a helper that toggled instead of setting would untick it and fail.
        b->setChecked(true);
        SetPanelCheckBoxes(&panel, true);
        QVERIFY(a->isChecked() && b->isChecked());
        // The box in the group is a child of the group, not of the panel, and is left alone; the
        // radio button is a direct child but no check box.
        QVERIFY(!inner->isChecked());
        QVERIFY(!radio->isChecked());
        // Ticked by hand to show that clearing the panel skips the nested box too.
        inner->setChecked(true);
        SetPanelCheckBoxes(&panel, false);
        QVERIFY(!a->isChecked() && !b->isChecked());
        QVERIFY(inner->isChecked());
    }

    void flatDatePickers()
    {
        QWidget form;
        auto *date = new QDateEdit(&form);
        auto *group = new QGroupBox(&form);
        // Nested on purpose: unlike the check boxes, pickers are reached inside a group as well.
        auto *nested = new QDateEdit(group);
        auto *time = new QTimeEdit(group);
        auto *spin = new QSpinBox(&form);
        FlattenDatePickers(&form);
        for (QAbstractSpinBox *picker : {static_cast<QAbstractSpinBox *>(date), static_cast<QAbstractSpinBox *>(nested),
                                         static_cast<QAbstractSpinBox *>(time)})
            QVERIFY(!picker->hasFrame());
        // A spin box shares the QAbstractSpinBox base with the pickers, so this fails if the
        // helper selects by that base.
        QVERIFY(spin->hasFrame());
    }
};

QTEST_MAIN(TstWindowHelpers)
#include "tst_windowhelpers.moc"
