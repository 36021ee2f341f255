// The money entry forms on the bill layer's entry form, against a real server on loopback: an
// amount box of every form (转账金额, 金额, 总金额, 应收款/应付款, 优惠金额, 实收款/实付款, 对冲金额)
// holding a text that is no number (or none), or a negative one, holds "0" once the focus
// leaves it; a dialog or list opening over it (the window losing the focus, a pop-up) is no
// leaving and keeps the text as typed; a box that is no amount keeps what it holds either way.
#include "chargefixture.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/receipts/Ac_charge.h"
#include "client/foundation/helpers/SignInState.h"

#include <QFocusEvent>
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

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        signIn().DefaultPrint = false;
    }
    void cleanupTestCase() { f.reset(); }

    void anAmountLeftIsKeptAsAnAmount_data()
    {
        QTest::addColumn<MakeForm>("make");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        const MakeForm bankmove = [] { return new TForm_AC_Bankmove(); };
        const MakeForm loan = [] { return new TForm_AC_Loan(); };
        const MakeForm rebate = [] { return new TForm_AC_Rebate(); };
        const MakeForm receipt = [] { return new TForm_AC_Charge(0); };
        const MakeForm payment = [] { return new TForm_AC_Charge(1); };
        const MakeForm offset = [] { return new TForm_AC_Income(); };
        QTest::newRow("转账金额, no number") << bankmove << "Edit4" << "12x" << "0";
        QTest::newRow("转账金额, negative") << bankmove << "Edit4" << "-5" << "0";
        QTest::newRow("转账金额, a number") << bankmove << "Edit4" << "12.50" << "12.50";
        QTest::newRow("借款金额, no number") << loan << "Edit4" << "12x" << "0";
        QTest::newRow("借款金额, negative") << loan << "Edit4" << "-5" << "0";
        QTest::newRow("总金额, no number") << rebate << "Edit7" << "12x" << "0";
        // The receipt's amounts follow each other as they are typed (a text that is no number is
        // "0" at once); an emptied box waits for the leaving.
        QTest::newRow("应收款, emptied") << receipt << "Edit3" << "" << "0";
        QTest::newRow("应收款, more than four places") << receipt << "Edit3" << "1.23456" << "1.23456";
        QTest::newRow("优惠金额, emptied") << receipt << "Edit5" << "" << "0";
        QTest::newRow("实付款, emptied") << payment << "Edit4" << "" << "0";
        QTest::newRow("对冲金额, no number") << offset << "Edit3" << "12x" << "0";
        QTest::newRow("对冲金额, a number") << offset << "Edit3" << "7" << "7";
        QTest::newRow("凭证号码 is no amount") << loan << "Edit9" << "12x" << "12x";
        QTest::newRow("备注 is no amount") << receipt << "Edit2" << "-5" << "-5";
    }
    void anAmountLeftIsKeptAsAnAmount()
    {
        QFETCH(MakeForm, make);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        std::unique_ptr<EntryBillForm> form(make());
        form->show();
        auto *edit = form->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QVERIFY(!edit->isReadOnly());

        for (const Qt::FocusReason notLeaving : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            edit->setText(typed);
            QCOMPARE(edit->text(), typed);
            leave(edit, notLeaving);
            QCOMPARE(edit->text(), typed);
        }
        leave(edit, Qt::TabFocusReason);
        QCOMPARE(edit->text(), left);
    }
};

QTEST_MAIN(TstMoneyEntry)
#include "tst_moneyentry.moc"
