// The texts a purchase receipt's or return's saves send: the new bill's lists case by case,
// the editor's SET list case by case, the paid-now refusal at and above the total.
#include "client/purchasing/PpPurchaseCalls.h"

#include <QTest>

using namespace xh::client;

namespace {

// A receipt of supplier 7 with one line 2 x 3.5, nothing paid, no settlement date.
PpPurchaseFields receipt7()
{
    PpPurchaseFields f;
    f.billDate = QDate(2026, 5, 2);
    f.providerId = 7;
    f.payAmt = QStringLiteral("0");
    f.chargeDate = QDate(2026, 5, 2);
    f.totalQty = 2;
    f.totalAmt = 7;
    return f;
}

// The stored bill the editor loaded.
QVariantHash storedPurchase()
{
    return {{QStringLiteral("billdate"), QStringLiteral("2026-05-02 09:30:00")},
            {QStringLiteral("providerid"), 7},
            {QStringLiteral("invoiceid"), 2},
            {QStringLiteral("invoiceno"), QStringLiteral("FP01")},
            {QStringLiteral("payamt"), 5.0},
            {QStringLiteral("chargetypeid"), 3},
            {QStringLiteral("chargedate"), QStringLiteral("2026-05-03")},
            {QStringLiteral("departmentid"), 4},
            {QStringLiteral("salesmanid"), 6},
            {QStringLiteral("remark"), QStringLiteral("备")},
            {QStringLiteral("totalqty"), 2.0},
            {QStringLiteral("totalamt"), 7.0}};
}

PpPurchaseFields asStoredPurchase()
{
    PpPurchaseFields f = receipt7();
    f.invoiceId = 2;
    f.invoiceNo = QStringLiteral("FP01");
    f.payAmt = QStringLiteral("5");
    f.chargeTypeId = 3;
    f.chargeDate = QDate(2026, 5, 3);
    f.chargeDateSet = true;
    f.departmentId = 4;
    f.salesmanId = 6;
    f.remark = QStringLiteral("备");
    return f;
}

} // namespace

Q_DECLARE_METATYPE(PpPurchaseFields)

class TstPpPurchaseCalls : public QObject {
    Q_OBJECT
private slots:
    void newBillLists_data()
    {
        QTest::addColumn<PpPurchaseFields>("form");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::newRow("receipt, nothing paid") << receipt7() << "billtype,billdate,opid,providerid,totalamt,totalqty"
                                               << "0,'2026-05-02',1,7,7,2";
        PpPurchaseFields ret = receipt7();
        ret.billType = 1;
        QTest::newRow("return") << ret << "billtype,billdate,opid,providerid,totalamt,totalqty" << "1,'2026-05-02',1,7,7,2";
        PpPurchaseFields all = asStoredPurchase();
        all.remark = QStringLiteral("it's");
        QTest::newRow("everything filled")
            << all
            << "billtype,billdate,opid,providerid,invoiceid,invoiceno,payamt,totalamt,totalqty,chargetypeid,chargedate,departmentid,"
               "salesmanid,remark"
            << "0,'2026-05-02',1,7,2,'FP01',5,7,2,3,'2026-05-03',4,6,'it''s'";
        PpPurchaseFields zeros = receipt7();
        zeros.payAmt = QStringLiteral("0.00");
        QTest::newRow("paid now 0.00 goes as typed")
            << zeros << "billtype,billdate,opid,providerid,payamt,totalamt,totalqty" << "0,'2026-05-02',1,7,0.00,7,2";
        PpPurchaseFields grouped = receipt7();
        grouped.payAmt = QStringLiteral("1,000.5");
        QTest::newRow("paid now grouped in thousands goes as meant")
            << grouped << "billtype,billdate,opid,providerid,payamt,totalamt,totalqty" << "0,'2026-05-02',1,7,1000.5,7,2";
    }
    void newBillLists()
    {
        QFETCH(PpPurchaseFields, form);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        const BillHeaderLists l = PpPurchaseNewLists(form, 1);
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.values, values);
    }

    // 本次现结 holding a text that is no amount makes no lists: it is refused in the box's caption,
    // never sent as 0 or as typed.
    void aPaidNowThatIsNoAmountIsRefused_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no number") << "5);drop" << "本次现结不是有效的金额，请重新输入！";
        QTest::newRow("negative") << "-5" << "本次现结不能小于0，请重新输入！";
        QTest::newRow("a percentage") << "95%" << "本次现结不是有效的金额，请重新输入！";
        QTest::newRow("five places") << "1.23456" << "本次现结最多保留4位小数，请重新输入！";
    }
    void aPaidNowThatIsNoAmountIsRefused()
    {
        QFETCH(QString, paid);
        QFETCH(QString, refusal);
        PpPurchaseFields form = receipt7();
        form.payAmt = paid;
        const BillHeaderLists added = PpPurchaseNewLists(form, 1);
        QCOMPARE(added.error, refusal);
        QCOMPARE(added.field, QStringLiteral("本次现结"));
        QVERIFY(added.columns.isEmpty() && added.values.isEmpty());
        PpPurchaseFields changed = asStoredPurchase();
        changed.payAmt = paid;
        const BillHeaderLists set = PpPurchaseChangedSet(changed, storedPurchase());
        QCOMPARE(set.error, refusal);
        QVERIFY(set.values.isEmpty());
    }

    void changedSet_data()
    {
        QTest::addColumn<PpPurchaseFields>("form");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing changed") << asStoredPurchase() << "";
        PpPurchaseFields f = asStoredPurchase();
        f.billDate = QDate(2026, 5, 4);
        QTest::newRow("bill date, the day alone") << f << "billdate='2026-05-04'";
        f = asStoredPurchase();
        f.invoiceId = 0;
        f.chargeTypeId = 0;
        f.departmentId = 0;
        f.salesmanId = 0;
        QTest::newRow("emptied ids") << f << "invoiceid=null,chargetypeid=null,departmentid=null,salesmanid=null";
        f = asStoredPurchase();
        f.payAmt = QStringLiteral("6.50");
        f.totalAmt = 9;
        f.totalQty = 3;
        QTest::newRow("money") << f << "payamt=6.50,totalqty=3,totalamt=9";
        f = asStoredPurchase();
        f.chargeDateSet = false;
        QTest::newRow("settlement date blanked") << f << "chargedate=null";
        f = asStoredPurchase();
        f.chargeDateSet = false;
        f.chargeDate = QDate(2026, 5, 3); // the blank picker holds the stored day
        QTest::newRow("blanked on the stored day") << f << "chargedate=null";
        f = asStoredPurchase();
        f.chargeDate = QDate(2026, 5, 9);
        QTest::newRow("settlement date moved") << f << "chargedate='2026-05-09'";
        f = asStoredPurchase();
        f.remark.clear();
        f.invoiceNo = QStringLiteral("O'K");
        QTest::newRow("texts") << f << "invoiceno='O''K',remark=''";
        f = asStoredPurchase();
        f.providerId = 9;
        QTest::newRow("supplier") << f << "providerid=9";
    }
    void changedSet()
    {
        QFETCH(PpPurchaseFields, form);
        QFETCH(QString, set);
        QCOMPARE(PpPurchaseChangedSet(form, storedPurchase()).values, set);
    }

    void newDateOnUnsetStoredDate()
    {
        QVariantHash stored = storedPurchase();
        stored.remove(QStringLiteral("chargedate"));
        PpPurchaseFields f = asStoredPurchase();
        QCOMPARE(PpPurchaseChangedSet(f, stored).values, QStringLiteral("chargedate='2026-05-03'"));
        f.chargeDateSet = false;
        QCOMPARE(PpPurchaseChangedSet(f, stored).values, QString());
    }

    void paidNowAgainstTotal_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("equal passes") << "40" << 40.0 << "";
        QTest::newRow("one cent more") << "40.01" << 40.0 << "本次现结金额(40.01)大于总金额(40)！";
        QTest::newRow("as typed") << "50.0" << 40.0 << "本次现结金额(50.0)大于总金额(40)！";
        QTest::newRow("none") << "0" << 0.0 << "";
    }
    void paidNowAgainstTotal()
    {
        QFETCH(QString, paid);
        QFETCH(double, total);
        QFETCH(QString, refusal);
        QCOMPARE(PpPaidNowRefusal(paid, total), refusal);
    }
};

QTEST_MAIN(TstPpPurchaseCalls)
#include "tst_pppurchasecalls.moc"
