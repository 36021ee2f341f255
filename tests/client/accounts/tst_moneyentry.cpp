// The money entry forms on the bill layer's entry form, against a real server on loopback: an
// amount box of every form (转账金额, 金额, 总金额, 应收款/应付款, 优惠金额, 实收款/实付款, 对冲金额)
// clicked, typed into key by key and left with Tab for the next box, as its user leaves it. A
// figure stays as typed, one grouped in thousands read as meant and shown without its commas
// ("1,000.5" is 1000.5); an emptied box holds 0; a text the box cannot take (no number, a comma
// that groups no thousands, a negative figure, more than four places) is never replaced: it is
// refused in the box's own caption, the text kept and the focus back in the box. A dialog or
// list opening over the box (the window losing the focus, a pop-up) is no leaving; a box that is
// no amount keeps what it holds either way.
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/receipts/Ac_charge.h"
#include "client/foundation/helpers/SignInState.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <functional>

using namespace xh::client;
using xh::test::ChargeFixture;

using MakeForm = std::function<EntryBillForm *()>;
Q_DECLARE_METATYPE(MakeForm)

class TstMoneyEntry : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;

    static void leave(QLineEdit *edit, Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
    }

    // The entry forms the rows make.
    struct Makers {
        MakeForm bankmove = [] { return new TForm_AC_Bankmove(); };
        MakeForm loan = [] { return new TForm_AC_Loan(); };
        MakeForm rebate = [] { return new TForm_AC_Rebate(); };
        MakeForm receipt = [] { return new TForm_AC_Charge(0); };
        MakeForm payment = [] { return new TForm_AC_Charge(1); };
        MakeForm offset = [] { return new TForm_AC_Income(); };
    };

    // The form made, shown and the active window; nothing when it did not become active.
    static std::unique_ptr<EntryBillForm> shownForm(const MakeForm &make)
    {
        std::unique_ptr<EntryBillForm> form(make());
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            return nullptr;
        return form;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        signIn().DefaultPrint = false;
    }
    void cleanupTestCase() { f.reset(); }

    void anAmountLeftIsKeptAsTypedOrRefused_data()
    {
        QTest::addColumn<MakeForm>("make");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("refusal"); // empty: taken
        const auto [bankmove, loan, rebate, receipt, payment, offset] = Makers();
        QTest::newRow("转账金额, no number") << bankmove << "Edit4" << "12x" << "12x" << "转账金额不是有效的金额，请重新输入！";
        QTest::newRow("转账金额, negative") << bankmove << "Edit4" << "-5" << "-5" << "转账金额不能小于0，请重新输入！";
        QTest::newRow("转账金额, a number") << bankmove << "Edit4" << "12.50" << "12.50" << "";
        QTest::newRow("转账金额, grouped in thousands") << bankmove << "Edit4" << "1,000.5" << "1000.5" << "";
        QTest::newRow("转账金额, a comma of no thousands") << bankmove << "Edit4" << "1,000,5" << "1,000,5"
                                                    << "转账金额不是有效的金额，请重新输入！";
        QTest::newRow("转账金额, five places") << bankmove << "Edit4" << "100.00005" << "100.00005"
                                          << "转账金额最多保留4位小数，请重新输入！";
        QTest::newRow("借款金额, no number") << loan << "Edit4" << "12x" << "12x" << "金额不是有效的金额，请重新输入！";
        QTest::newRow("借款金额, negative") << loan << "Edit4" << "-5" << "-5" << "金额不能小于0，请重新输入！";
        QTest::newRow("总金额, no number") << rebate << "Edit7" << "12x" << "12x" << "总金额不是有效的金额，请重新输入！";
        QTest::newRow("总金额, grouped in thousands") << rebate << "Edit7" << "12,345" << "12345" << "";
        QTest::newRow("应收款, emptied") << receipt << "Edit3" << "" << "0" << "";
        QTest::newRow("应收款, more than four places") << receipt << "Edit3" << "1.23456" << "1.23456"
                                                  << "应收款最多保留4位小数，请重新输入！";
        QTest::newRow("优惠金额, emptied") << receipt << "Edit5" << "" << "0" << "";
        QTest::newRow("优惠金额, no number") << receipt << "Edit5" << "5%" << "5%" << "优惠金额不是有效的金额，请重新输入！";
        QTest::newRow("实付款, emptied") << payment << "Edit4" << "" << "0" << "";
        QTest::newRow("对冲金额, no number") << offset << "Edit3" << "12x" << "12x" << "对冲金额不是有效的金额，请重新输入！";
        QTest::newRow("对冲金额, a number") << offset << "Edit3" << "7" << "7" << "";
        QTest::newRow("凭证号码 is no amount") << loan << "Edit9" << "12x" << "12x" << "";
        QTest::newRow("备注 is no amount") << receipt << "Edit2" << "-5" << "-5" << "";
    }
    void anAmountLeftIsKeptAsTypedOrRefused()
    {
        QFETCH(MakeForm, make);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, refusal);
        const std::unique_ptr<EntryBillForm> form = shownForm(make);
        QVERIFY(form);
        auto *edit = form->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QVERIFY(!edit->isReadOnly());
        xh::test::Boxes boxes;

        for (const Qt::FocusReason notLeaving : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            edit->setText(typed);
            QCOMPARE(edit->text(), typed);
            leave(edit, notLeaving);
            QCOMPARE(edit->text(), typed);
        }
        QCOMPARE(boxes.shown, QStringList());

        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        xh::test::typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), left);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY(QApplication::focusWidget() != edit);
        } else {
            QCOMPARE(boxes.shown, QStringList{refusal});
            QTRY_COMPARE(QApplication::focusWidget(), edit);
        }
    }

    // An amount box left by a click on the check box 打印单据 (a field of the window, not a button
    // that acts) holding a text it cannot take: refused at once in its caption, the text kept and
    // the focus back in the box, not kept until a save; 保存 then refuses it in the same words and
    // sends nothing.
    void anAmountLeftForTheCheckBoxIsRefusedAtOnce_data()
    {
        QTest::addColumn<MakeForm>("make");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const auto [bankmove, loan, rebate, receipt, payment, offset] = Makers();
        QTest::newRow("员工借款 金额 -5") << loan << "Edit4" << "-5" << "金额不能小于0，请重新输入！";
        QTest::newRow("员工借款 金额 1,5") << loan << "Edit4" << "1,5" << "金额不是有效的金额，请重新输入！";
        QTest::newRow("转账金额 95%") << bankmove << "Edit4" << "95%" << "转账金额不是有效的金额，请重新输入！";
        QTest::newRow("总金额 1e3") << rebate << "Edit7" << "1e3" << "总金额不是有效的金额，请重新输入！";
        QTest::newRow("应收款 1.23456") << receipt << "Edit3" << "1.23456" << "应收款最多保留4位小数，请重新输入！";
        QTest::newRow("优惠金额 99999999999999") << receipt << "Edit5" << "99999999999999"
                                             << "优惠金额超出范围（须小于100000000000），请重新输入！";
        QTest::newRow("应付款 1,5") << payment << "Edit3" << "1,5" << "应付款不是有效的金额，请重新输入！";
        QTest::newRow("付款 优惠金额 -5") << payment << "Edit5" << "-5" << "优惠金额不能小于0，请重新输入！";
        QTest::newRow("对冲金额 -5") << offset << "Edit3" << "-5" << "对冲金额不能小于0，请重新输入！";
    }
    void anAmountLeftForTheCheckBoxIsRefusedAtOnce()
    {
        QFETCH(MakeForm, make);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const std::unique_ptr<EntryBillForm> form = shownForm(make);
        QVERIFY(form);
        auto *edit = form->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QCheckBox *print = form->CheckBoxPrint;
        QVERIFY(print->isVisible() && print->isEnabled());
        f->observeSaves();
        xh::test::Boxes boxes;
        xh::test::typeOver(edit, typed, false);
        QCOMPARE(boxes.shown, QStringList());
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(edit->text(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        boxes.shown.clear();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(edit->text(), typed);
        QVERIFY(f->saves.isEmpty());
    }
};

QTEST_MAIN(TstMoneyEntry)
#include "tst_moneyentry.moc"
