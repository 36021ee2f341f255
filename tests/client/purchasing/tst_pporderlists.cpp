// The texts a purchase order's saves send: the new order's lists, the editor's SET list case by
// case, the header and where the arrays go as null.
#include "client/purchasing/PpOrderCalls.h"

#include <QTest>

using namespace xh::client;

namespace {

// The expected day is filled but revDateSet is not touched here. The first new-order row expects
// no revdate column, so the date alone must not be sent.
PpOrderFields order7()
{
    PpOrderFields f;
    f.billDate = QDate(2026, 5, 2);
    f.providerId = 7;
    f.totalQty = 2;
    f.totalAmt = 2 * 3.5;
    f.revDate = QDate(2026, 5, 2);
    return f;
}

// The stored order the editor loaded: as order7, remark "备", department 3, salesman 4,
// expected 2026-05-09.
QVariantHash stored()
{
    // The stored billdate carries a time while the form holds a bare day. The row "nothing
    // changed" expects an empty set, so the two must compare equal by day.
    return {{QStringLiteral("billdate"), QStringLiteral("2026-05-02 09:30:00")},
            {QStringLiteral("providerid"), 7},
            {QStringLiteral("departmentid"), 3},
            {QStringLiteral("salesmanid"), 4},
            {QStringLiteral("remark"), QStringLiteral("备")},
            {QStringLiteral("revdate"), QStringLiteral("2026-05-09")},
            {QStringLiteral("totalqty"), 2.0},
            {QStringLiteral("totalamt"), 7.0}};
}

// Has to mirror stored() field by field: the editor rows each alter this copy and expect only the
// altered fields, so a mismatch here would add an assignment to their texts.
PpOrderFields asStored()
{
    PpOrderFields f = order7();
    f.departmentId = 3;
    f.salesmanId = 4;
    f.remark = QStringLiteral("备");
    f.revDate = QDate(2026, 5, 9);
    f.revDateSet = true;
    return f;
}

} // namespace

// Lets QTest carry PpOrderFields in its data columns; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(PpOrderFields)

class TstPpOrderLists : public QObject {
    Q_OBJECT
private slots:
    void newOrderLists_data()
    {
        QTest::addColumn<PpOrderFields>("form");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::newRow("supplier 7, one line 2 x 3.5") << order7() << "billdate,opid,totalamt,totalqty,providerid"
                                                     << "'2026-05-02',1,7,2,7";
        PpOrderFields all = order7();
        all.departmentId = 3;
        all.salesmanId = 4;
        all.remark = QStringLiteral("it's");
        all.revDateSet = true;
        all.revDate = QDate(2026, 5, 20);
        QTest::newRow("everything set, a quote doubled")
            << all << "billdate,opid,totalamt,totalqty,providerid,departmentid,salesmanid,remark,revdate"
            << "'2026-05-02',1,7,2,7,3,4,'it''s','2026-05-20'";
        // The pair brackets the precision: 123456789.125 needs 12 significant digits, while 0.1 +
        // 0.2 is slightly above 0.3 as a double and would show its tail at 17.
        PpOrderFields big = order7();
        big.totalAmt = 123456789.125;
        big.totalQty = 0.1 + 0.2;
        QTest::newRow("amounts in the general float form") << big << "billdate,opid,totalamt,totalqty,providerid"
                                                           << "'2026-05-02',1,123456789.125,0.3,7";
    }
    void newOrderLists()
    {
        QFETCH(PpOrderFields, form);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        // The 1 passed here is the operator, which comes out as opid, the second value, as in
        // '2026-05-02',1,7,2,7.
        const BillHeaderLists l = PpOrderNewLists(form, 1);
        QVERIFY(l.ok());
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.values, values);
    }

    void editorSetList_data()
    {
        QTest::addColumn<PpOrderFields>("form");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing changed") << asStored() << "";
        PpOrderFields f = asStored();
        // An id of 0 means none and is sent as null, whereas an emptied remark is sent as ''.
        f.departmentId = 0;
        QTest::newRow("department cleared") << f << "departmentid=null";
        // Start again from the stored form, or the cleared department would leak into this row.
        f = asStored();
        f.salesmanId = 9;
        f.remark.clear();
        QTest::newRow("salesman changed, remark emptied") << f << "salesmanid=9,remark=''";
        f = asStored();
        f.revDateSet = false;
        QTest::newRow("revdate blanked") << f << "revdate=null";
        f = asStored();
        f.revDateSet = false;
        // The day equals the stored one, so a comparison of dates alone would see no change; the
        // cleared flag has to win and send null.
        f.revDate = QDate(2026, 5, 9);
        QTest::newRow("revdate blanked on its own day") << f << "revdate=null";
        f = asStored();
        f.revDate = QDate(2026, 5, 10);
        QTest::newRow("revdate moved") << f << "revdate='2026-05-10'";
        f = asStored();
        f.billDate = QDate(2026, 5, 3);
        f.providerId = 8;
        f.totalQty = 5;
        f.totalAmt = 17.5;
        QTest::newRow("date, supplier, totals") << f << "billdate='2026-05-03',providerid=8,totalqty=5,totalamt=17.5";
    }
    void editorSetList()
    {
        QFETCH(PpOrderFields, form);
        QFETCH(QString, set);
        // Compares the whole text, so the order of the assignments counts too: totalqty comes
        // before totalamt here, the reverse of the new order's columns.
        QCOMPARE(PpOrderChangedSet(form, stored()).values, set);
    }

    // An order stored without an expected date: a set picker sends the date, a blank one nothing.
    void revdateOfAnOrderWithoutOne()
    {
        QVariantHash row = stored();
        // Replaces the stored day with a null, as a row without an expected date would hold.
        row.insert(QStringLiteral("revdate"), QVariant());
        PpOrderFields f = asStored();
        f.revDateSet = false;
        QCOMPARE(PpOrderChangedSet(f, row).values, QString());
        f.revDateSet = true;
        QCOMPARE(PpOrderChangedSet(f, row).values, QStringLiteral("revdate='2026-05-09'"));
    }

    void headerAndArrays()
    {
        BillHeaderLists lists;
        lists.columns = QStringLiteral("billdate");
        lists.values = QStringLiteral("'2026-05-02'");
        const QJsonArray head = PpOrderCalls({}, true, 0, 5).header(true, lists);
        QStringList texts;
        // toString() gives an empty text for a JSON number, so the comparison also proves that
        // each element is sent as a string.
        for (const QJsonValue &v : head)
            texts << v.toString();
        QCOMPARE(texts, (QStringList{"0", "0", "1", "0", "orderid", "billdate", "'2026-05-02'", "5", "1", "0", "1"}));
        DetailChanges lines;
        lines.InsertCounts = {1};
        lines.UpdateCounts = {0};
        lines.DeleteCounts = {0};
        lines.InsertSqlList = {"goodsid,qty", "12,2", "orderdetailid=0", "", "orderdetailid"};
        // The same lines go through both modes: for a new order elements 4 and 6 must be null, for
        // an edited one arrays, even though no update or delete texts were set.
        const QJsonArray fresh = EditBillParams(true, head, lines);
        QCOMPARE(fresh.size(), 7);
        QCOMPARE(fresh[2].toArray().size(), 5);
        QVERIFY(fresh[4].isNull());
        QVERIFY(fresh[6].isNull());
        const QJsonArray edited = EditBillParams(false, head, lines);
        QVERIFY(edited[4].isArray());
        QVERIFY(edited[6].isArray());
    }
};

// Only texts are built, so no application object is needed.
QTEST_APPLESS_MAIN(TstPpOrderLists)
#include "tst_pporderlists.moc"
