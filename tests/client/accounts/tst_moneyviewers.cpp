// A money bill opened to be looked at (OpenMode::ViewOnly: a report's drill-down, an open
// item's source) against a real server on loopback: every kind's viewer, opened through the
// catalogue as the reports open it, lets nothing be changed: no field takes typing or a choice,
// no button but 退出 acts, no line can be typed into, added or deleted. The same bill opened to
// be changed still offers its fields.
#include "cashbills.h"
#include "chargefixture.h"
#include "liveinputs.h"
#include "modal.h"

#include "client/accounts/cash/CashRegistration.h"
#include "client/accounts/loans/LoansRegistration.h"
#include "client/accounts/offsets/OffsetsRegistration.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillKinds.h"
#include "testday.h"

using namespace xh::client;
using xh::test::ChargeFixture;

class TstMoneyViewers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    std::unique_ptr<xh::test::CashBills> cash;

    // The bill of the table opened through the catalogue in the mode; what its window lets
    // the operator change, and its caption.
    std::pair<QStringList, QString> opened(const QString &table, qint64 id, OpenMode mode)
    {
        QStringList live;
        QString caption;
        bool seen = false;
        xh::test::ModalWatch<BillForm> watch([&](BillForm *form) {
            seen = true;
            live = xh::test::changeableInputs(form);
            caption = form->windowTitle();
            form->close();
        });
        xh::test::Boxes boxes;
        OpenBill(table, nullptr, id, mode);
        if (!seen)
            qWarning("no window for %s", qPrintable(table));
        return {live, caption};
    }

    qint64 receipt()
    {
        const qint64 item = f->openItem(ChargeFixture::Partner, 0, "50");
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({item});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("50"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        if (!form->SaveBill(false))
            qWarning("the receipt was not stored");
        return form->BillId;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        cash = std::make_unique<xh::test::CashBills>(f->srv);
        RegisterReceiptForms(Forms());
        RegisterCashForms(Forms());
        RegisterLoanForms(Forms());
        RegisterOffsetForms(Forms());
        signIn().DefaultPrint = false;
    }
    void cleanupTestCase()
    {
        cash.reset();
        f.reset();
    }

    void aViewerChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("id");
        const qint64 item = f->openItem(ChargeFixture::Partner, 0, "40");
        const qint64 payable = f->openItem(ChargeFixture::Partner, 1, "40");
        f->db().execScript(QStringLiteral(
            "insert into ac_bankmove (bankmoveid, billcode, billdate, opid, outchargeaccountid, inchargeaccountid, amt) "
            "values (9301, 'ZZ9301', '%1', 1, 1, 2, 10);"
            "insert into ac_loan (loanid, billcode, billtype, billdate, opid, lamt, chargeaccountid, salesmanid) "
            "values (9302, 'JK9302', 1, '%1', 1, 20, 1, 2);"
            "insert into ac_rebate (rebateid, billcode, billtype, chargetype, billdate, opid, companyid, amt) "
            "values (9303, 'BC9303', 0, 20, '%1', 1, 7101, 30);"
            "insert into ac_income (incomeid, billcode, billdate, opid, companyid, amt) values (9304, 'DC9304', '%1', 1, 7101, 40);")
                               .arg(xh::test::testDay().toString(Qt::ISODate)));
        f->db().exec(QStringLiteral("insert into ac_incomedetail (incomeid, counteractid, amt, typeflag) values (9304, ?1, 40, 0), (9304, ?2, 40, 1)"),
                     {item, payable});
        QTest::newRow("收款单") << QStringLiteral("ac_charge") << receipt();
        QTest::newRow("其它收入单") << QStringLiteral("ac_cash") << cash->store(0, 1, {{xh::test::CashBills::Rent, "10"}});
        QTest::newRow("账户转账单") << QStringLiteral("ac_bankmove") << qint64(9301);
        QTest::newRow("员工借款单") << QStringLiteral("ac_loan") << qint64(9302);
        QTest::newRow("补充应收应付单") << QStringLiteral("ac_rebate") << qint64(9303);
        QTest::newRow("应收应付对冲单") << QStringLiteral("ac_income") << qint64(9304);
    }
    // Each kind's pending bill: opened to change, its fields are live; opened to view, nothing
    // is.
    void aViewerChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(qint64, id);
        const QStringList editable = opened(table, id, OpenMode::Edit).first;
        QVERIFY2(!editable.isEmpty(), "the editor offers nothing to change");
        const auto [viewable, viewCaption] = opened(table, id, OpenMode::ViewOnly);
        QCOMPARE(viewCaption, QStringLiteral("单据明细"));
        QCOMPARE(viewable, QStringList());
    }
};

QTEST_MAIN(TstMoneyViewers)
#include "tst_moneyviewers.moc"
