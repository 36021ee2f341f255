// The open-items query's hand-over through the real main window: OpenChargeBillImport makes
// 收款开单 or 付款开单 without testing its browse right, or brings the open one forward, and
// the window imports the partner's open items (all of his side, or the one item) into a new
// bill, dropping what it held.
#include "chargefixture.h"

#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/shell/Main.h"

#include <QMdiSubWindow>
#include <QPointer>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcChargeImport : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;

    static TForm_AC_Charge *child(TForm_main &main, const QString &caption)
    {
        for (QMdiSubWindow *sub : main.Children())
            if (TForm_main::ChildCaption(sub) == caption)
                return qobject_cast<TForm_AC_Charge *>(sub->widget());
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        RegisterReceiptForms(Forms());
    }
    void cleanupTestCase() { f.reset(); }

    void theMainWindowHandsTheItemsOver()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "10");
        const qint64 b = f->openItem(ChargeFixture::Partner, 0, "20");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "30");
        // An operator who may not open 收款开单 or 付款开单 from the menu.
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1601403"));
        QPointer<TForm_main> main = new TForm_main;
        main->show();
        xh::test::Boxes boxes;

        OpenItemImport all;
        all.ImportCompanyId = ChargeFixture::Partner;
        QVERIFY(main->OpenChargeBillImport(0, all));
        TForm_AC_Charge *receipt = child(*main, QStringLiteral("收款开单"));
        QVERIFY(receipt);
        QCOMPARE(receipt->ChargeKind, 0);
        QCOMPARE(receipt->CompanyId, ChargeFixture::Partner);
        const QList<qint64> lines = ChargeFixture::lineItems(*receipt);
        QVERIFY(lines.contains(a) && lines.contains(b) && !lines.contains(p));

        // The open window again, one item: the same window, a new bill of that item alone.
        OpenItemImport one;
        one.ImportCompanyId = ChargeFixture::Partner;
        one.ImportSingleItem = true;
        one.ImportOpenItemId = b;
        QVERIFY(main->OpenChargeBillImport(0, one));
        QCOMPARE(child(*main, QStringLiteral("收款开单")), receipt);
        QCOMPARE(ChargeFixture::lineItems(*receipt), QList<qint64>{b});

        QVERIFY(main->OpenChargeBillImport(1, all));
        TForm_AC_Charge *payment = child(*main, QStringLiteral("付款开单"));
        QVERIFY(payment && payment != receipt);
        QCOMPARE(payment->ChargeKind, 1);
        QVERIFY(ChargeFixture::lineItems(*payment).contains(p));
        QVERIFY(!ChargeFixture::lineItems(*payment).contains(a));
        QVERIFY(boxes.shown.isEmpty());
        delete main.data();
        ChargeFixture::asAdministrator();
    }
};

QTEST_MAIN(TstAcChargeImport)
#include "tst_acchargeimport.moc"
