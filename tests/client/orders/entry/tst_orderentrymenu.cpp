// 业务开单 from the main window's menu, signed in through the login dialog against the real
// server: it opens as a tab with the next code of series 7, the operator and his own
// settlement type; opening it again brings the open window forward without a new bill;
// closed and opened again it shows the same code, since the code is only a preview.
#include "shellsession.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Program.h"
#include "client/orders/entry/OrdersEntryRegistration.h"
#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/shell/ChildTabBar.h"
#include "client/shell/Main.h"
#include "client/shell/ShellForms.h"
#include "platform/localdb/SecretStore.h"
#include "testday.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace xh::client;
using namespace shelltest;

class TstOrderEntryMenu : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;

    TForm_SS_Reg2 *orderForm() const
    {
        for (QMdiSubWindow *sub : main->Children())
            if (auto *form = qobject_cast<TForm_SS_Reg2 *>(sub->widget()))
                return form;
        return nullptr;
    }
    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < main->PageControlEx->count(); ++i)
            out << main->PageControlEx->tabText(i);
        return out;
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
        RegisterOrderEntryForms(Forms());
    }
    void cleanupTestCase()
    {
        Forms().remove(QStringLiteral("N53"));
        Forms().remove(QStringLiteral("N213"));
    }
    void init()
    {
        ResetProgramEnd();
        session.start();
        session.login(1, xh::test::AdminPassword);
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup()
    {
        delete main.data();
        session.stop();
        delete ShareDM1;
    }

    void theOrderEntryOpensAsATabWithTheNextCode()
    {
        QCOMPARE(signIn().DefaultChargeTypeName, QStringLiteral("现金"));
        QVERIFY(main->RunCommand(QStringLiteral("N53")));
        QCOMPARE(tabs().mid(1), QStringList{QStringLiteral("业务开单      ")});
        TForm_SS_Reg2 *form = orderForm();
        QVERIFY(form);
        const QString code = QStringLiteral("YW") + xh::test::testDay().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        QCOMPARE(form->Edit1->text(), code);
        QCOMPARE(form->EditOP->text(), QStringLiteral("系统管理员"));
        QCOMPARE(form->BoxChargetype->currentText(), QStringLiteral("现金"));
        QCOMPARE(form->ChargeTypeId, 1);

        // Opened again: the open window comes forward with what was typed.
        form->Edit7->setText(QStringLiteral("陈经理"));
        QVERIFY(main->ActivateChild(QStringLiteral("导航窗口")));
        QVERIFY(main->RunCommand(QStringLiteral("N53")));
        QCOMPARE(orderForm(), form);
        QCOMPARE(form->Edit7->text(), QStringLiteral("陈经理"));
        QCOMPARE(main->PageControlEx->tabText(main->PageControlEx->currentIndex()), QStringLiteral("业务开单      "));

        // 退出 closes it with its tab; opened again it previews the same code.
        form->BitBtn3->click();
        QTRY_COMPARE(tabs().mid(1), QStringList());
        QTRY_VERIFY(!orderForm());
        QVERIFY(main->RunCommand(QStringLiteral("N53")));
        QVERIFY(orderForm());
        QCOMPARE(orderForm()->Edit1->text(), code);
        QCOMPARE(orderForm()->Edit7->text(), QString());
        // Escape closes it too.
        QTest::keyClick(orderForm()->BoxCustomer, Qt::Key_Escape);
        QTRY_COMPARE(tabs().mid(1), QStringList());
    }

    // 报价开单 opens a window of its own beside 业务开单: codes of series 9, no 确认.
    void theQuoteEntryOpensBesideTheOrderEntry()
    {
        QVERIFY(main->RunCommand(QStringLiteral("N213")));
        QVERIFY(main->RunCommand(QStringLiteral("N53")));
        QCOMPARE(tabs().mid(1), (QStringList{QStringLiteral("报价开单      "), QStringLiteral("业务开单      ")}));
        TForm_SS_Reg1 *quote = nullptr;
        TForm_SS_Reg2 *order = nullptr;
        for (QMdiSubWindow *sub : main->Children()) {
            if (auto *q = qobject_cast<TForm_SS_Reg1 *>(sub->widget()))
                quote = q;
            else if (auto *o = qobject_cast<TForm_SS_Reg2 *>(sub->widget()))
                order = o;
        }
        QVERIFY(quote && order);
        QCOMPARE(quote->windowTitle(), QStringLiteral("报价开单"));
        QVERIFY(quote->Edit1->text().startsWith(QStringLiteral("BJ") + xh::test::testDay().toString(QStringLiteral("yyyyMMdd"))));
        QVERIFY(order->Edit1->text().startsWith(QStringLiteral("YW")));
        QVERIFY(!quote->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
        QVERIFY(order->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
        // Opened again: the quote window comes forward, no third window.
        QVERIFY(main->RunCommand(QStringLiteral("N213")));
        QCOMPARE(tabs().mid(1), (QStringList{QStringLiteral("报价开单      "), QStringLiteral("业务开单      ")}));
        QCOMPARE(main->PageControlEx->tabText(main->PageControlEx->currentIndex()), QStringLiteral("报价开单      "));
    }
};

QTEST_MAIN(TstOrderEntryMenu)
#include "tst_orderentrymenu.moc"
