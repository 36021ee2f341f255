// Closing a bill window asks nothing of its boxes: a partner's name no partner has, typed into
// the partner box of every bill window whose box offers the quick add, and the window closed
// at once by Escape, by a click on 退出, by 退出's accelerator Alt+C, or by the close button of
// its tab in the main window: no question ("该客户资料不存在，是否新增？"), no partner added, the
// window gone. Real key events and clicks at the windows the main window's menu opens, under
// the client's own application object, against a real server.
#include "mainwindowsession.h"

#include "guiinput.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Program.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/shell/ChildTabBar.h"
#include "client/shell/Main.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace xh::client;
using namespace shelltest;

namespace {

// The window made the active one, as the operator's click on it makes it.
bool activateClosing(QWidget *window)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TstClosingBills : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<Boxes> boxes;

    xh::server::Database &db() { return session.srv->db(); }

    // Types the name into the box as the operator does (clicked into, key by key), then closes
    // the window the way the row says.
    static void typeAndClose(QWidget *form, const QString &boxName, const QString &way, const QString &name, ChildTabBar *tabs)
    {
        auto *box = form->findChild<QComboBox *>(boxName);
        QVERIFY2(box, qPrintable(boxName));
        xh::test::clickInto(box);
        xh::test::typeText(box->lineEdit(), name);
        QCOMPARE(box->currentText(), name);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        auto *exit = form->findChild<QPushButton *>(QStringLiteral("BitBtn3"));
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("退出(&C)"));
        if (way == QLatin1String("Escape")) {
            // The first Escape hides the box's list where typing opened it; the next closes.
            const QPointer<QWidget> window(form);
            const QPointer<QLineEdit> edit(box->lineEdit());
            for (int i = 0; i < 2 && window && window->isVisible() && edit; ++i)
                QTest::keyClick(edit, Qt::Key_Escape);
        } else if (way == QStringLiteral("退出")) {
            QTest::mouseClick(exit, Qt::LeftButton);
        } else if (way == QLatin1String("Alt+C")) {
            xh::test::press(exit, xh::test::PressedBy::Key);
        } else {
            QVERIFY(tabs);
            QToolButton *close = tabs->closeButton();
            QVERIFY(close->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
        }
    }

private slots:
    void initTestCase()
    {
        startMainWindow(session, main, boxes);
    }
    void cleanupTestCase()
    {
        stopMainWindow(session, main, boxes);
    }

    // The windows of the main window, each the ways it closes.
    void aChildWindowClosedAsksNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        const std::pair<const char *, const char *> bills[] = {
            {"N53", "BoxCustomer"}, // 业务开单
            {"N213", "BoxCustomer"}, // 报价开单
            {"N61", "BoxProvider"}, // 外协开单
            {"N73", "BoxProvider"}, // 采购开单
            {"N68", "BoxProvider"}, // 采购订单
            {"N75", "BoxCompany"},  // 收款开单
            {"N76", "BoxCompany"},  // 付款开单
        };
        for (const auto &[item, box] : bills)
            for (const char *way : {"Escape", "退出", "Alt+C", "the tab's close button"})
                QTest::addRow("%s, %s", item, way) << item << box << way;
    }
    void aChildWindowClosedAsksNothing()
    {
        QFETCH(QString, item);
        QFETCH(QString, box);
        QFETCH(QString, way);
        const QString name = QStringLiteral("某某新客户");
        const auto gone = qScopeGuard([this, name] { db().exec(QStringLiteral("delete from aa_company where name=?1"), {name}); });
        QAction *menu = main->MenuItem(item);
        QVERIFY(menu);
        menu->trigger();
        QMdiSubWindow *sub = main->MdiClient->activeSubWindow();
        QVERIFY(sub);
        QPointer<QWidget> form = sub->widget();
        QVERIFY(form);
        QVERIFY(activateClosing(main));
        boxes->texts.clear();
        boxes->yes = true; // a question, were one asked, would be answered 是
        // and the partner saved in 新增资料, were it opened.
        xh::test::ModalWatch<TForm_AA_Company_Edit1> quickAdd([](TForm_AA_Company_Edit1 *d) { d->BitBtn2->click(); });
        typeAndClose(form, box, way, name, main->PageControlEx);
        QTRY_VERIFY(!form || !form->isVisible());
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(quickAdd.seen, 0);
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from aa_company where name=?1"), {name}).toInt(), 0);
        QVERIFY(!main->MdiClient->subWindowList().contains(sub) || sub->isHidden());
    }

    // 补充应收应付开单, shown modally over the main window: closed by Escape, 退出 or Alt+C.
    void aModalBillClosedAsksNothing_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"Escape", "退出", "Alt+C"})
            QTest::newRow(way) << way;
    }
    void aModalBillClosedAsksNothing()
    {
        QFETCH(QString, way);
        const QString name = QStringLiteral("某某新单位");
        const auto removed = qScopeGuard([this, name] { db().exec(QStringLiteral("delete from aa_company where name=?1"), {name}); });
        boxes->texts.clear();
        boxes->yes = true;
        bool seen = false, gone = false;
        int quickAdds = 0;
        xh::test::ModalWatch<QWidget> watch([&](QWidget *form) {
            seen = true;
            QVERIFY(activateClosing(form));
            xh::test::ModalWatch<TForm_AA_Company_Edit1> quickAdd([](TForm_AA_Company_Edit1 *d) { d->BitBtn2->click(); });
            typeAndClose(form, QStringLiteral("BoxCompany"), way, name, nullptr);
            gone = QTest::qWaitFor([form] { return !form->isVisible(); }, 20000);
            QVERIFY(xh::test::runQueuedWork());
            quickAdds = quickAdd.seen;
        });
        QAction *menu = main->MenuItem(QStringLiteral("N87"));
        QVERIFY(menu);
        menu->trigger();
        QVERIFY(seen);
        QVERIFY(gone);
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(quickAdds, 0);
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from aa_company where name=?1"), {name}).toInt(), 0);
    }
};

XH_TEST_MAIN_APP(TstClosingBills, Application)
#include "tst_closingbills.moc"
