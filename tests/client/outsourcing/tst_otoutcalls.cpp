// The texts an outsourcing bill's saves send: the request of a new bill with two lines (its
// header lists, the eight header texts, two inserts of five texts each, null update and delete
// statements), what stops a save before anything is sent, and the editor's SET list case by
// case against the stored bill.
#include "client/outsourcing/OtOutCalls.h"

#include "platform/dataset/ClientDataSet.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

namespace {

// A figure as the bill's boxes hold it.
xh::Money outMoney(const char *figure)
{
    return xh::Money::parse(QString::fromLatin1(figure)).value_or(xh::Money());
}

// A bill of outsourcer 7 with two lines (2 × 10 and 3 × 10), as the entry form holds it.
OtOutFields twoLines()
{
    OtOutFields f;
    f.billDateTime = QStringLiteral("2026-12-13 10:11:12");
    f.providerId = 7;
    f.totalQty = outMoney("5");
    f.totalAmt = outMoney("50");
    f.factAmt = outMoney("50");
    f.lineCount = 2;
    return f;
}

// The stored bill the editor loaded: twoLines with department 3, a related order 42, an
// expected receipt day and a fee.
QVariantHash stored()
{
    return {{QStringLiteral("billdate"), QStringLiteral("2026-12-13 10:11:12")},
            {QStringLiteral("providerid"), 7},
            {QStringLiteral("departmentid"), 3},
            {QStringLiteral("salesmanid"), QVariant()},
            {QStringLiteral("rv_orderdate"), QStringLiteral("2026-12-20")},
            {QStringLiteral("remark"), QString()},
            {QStringLiteral("totalqty"), 5.0},
            {QStringLiteral("totalamt"), 50.0},
            {QStringLiteral("examt"), 8.0},
            {QStringLiteral("discamt"), 0.0},
            {QStringLiteral("factamt"), 58.0},
            {QStringLiteral("payamt"), 0.0},
            {QStringLiteral("referbilltype"), 1},
            {QStringLiteral("referbillid"), 42}};
}

OtOutFields asStored()
{
    OtOutFields f = twoLines();
    f.departmentId = 3;
    f.rvOrderDate = QDate(2026, 12, 20);
    f.rvOrderDateSet = true;
    f.exAmt = outMoney("8");
    f.factAmt = outMoney("58");
    f.referBillType = 1;
    f.referBillId = 42;
    return f;
}

// An empty line set of the outsourcing lines' columns.
xh::DataSet lineColumns()
{
    xh::DataSet d;
    using T = xh::ColumnType;
    const std::pair<const char *, T> columns[] = {{"outdetailid", T::Int}, {"outid", T::Int},   {"goodsid", T::Int},
                                                  {"content", T::Text},   {"qty", T::Float},   {"price", T::Float},
                                                  {"amt", T::Float},      {"calctype", T::Int}, {"by_goodsname", T::Text}};
    for (const auto &[name, type] : columns)
        d.columns << xh::DataColumn{QString::fromLatin1(name), type};
    return d;
}

} // namespace

Q_DECLARE_METATYPE(OtOutFields)

class TstOtOutCalls : public QObject {
    Q_OBJECT
private slots:
    // 保存新增 of a bill with two lines: the lists, the header, insert count 2 with ten texts,
    // counts 0 and null statements for updates and deletes.
    void newBillOfTwoLines()
    {
        OtOutFields f = twoLines();
        f.remark = QStringLiteral("O'Neil的门头");
        f.referBillType = 1;
        f.referBillId = 42;
        const BillHeaderLists l = OtOutNewLists(f, 3);
        QVERIFY(l.ok());
        QCOMPARE(l.columns, QStringLiteral("billdate,providerid,opid,remark,totalqty,totalamt,factamt,referbilltype,referbillid"));
        QCOMPARE(l.values, QStringLiteral("'2026-12-13 10:11:12',7,3,'O''Neil的门头',5,50,50,1,42"));

        xh::data::ClientDataSet lines;
        lines.open(lineColumns());
        const QList<QVariantList> rows{{4, QStringLiteral("喷绘"), 2, 10, 20, 0, QStringLiteral("写真")},
                                       {5, QStringLiteral("灯箱"), 3, 10, 30, 0, QStringLiteral("灯箱")}};
        for (const QVariantList &r : rows) {
            QVERIFY(lines.append());
            int i = 0;
            for (const char *c : {"goodsid", "content", "qty", "price", "amt", "calctype", "by_goodsname"})
                lines.setValue(QString::fromLatin1(c), r[i++]);
            QVERIFY(lines.post());
        }
        DetailChanges changes;
        CollectDetailChanges(lines, QStringLiteral("outdetailid"), changes);
        const QJsonArray p = EditBillParams(true, OtOutCalls({}, false, 0, 3).header(true, l), changes);
        QCOMPARE(p.size(), 7);
        QCOMPARE(p[0].toArray(), (QJsonArray{"1", "1", l.columns, l.values, "0", "0", "1", "3"}));
        QCOMPARE(p[1].toArray(), QJsonArray{"2"});
        const QJsonArray inserts = p[2].toArray();
        QCOMPARE(inserts.size(), 10);
        QCOMPARE(inserts[0].toString(), QStringLiteral("goodsid,content,qty,price,amt,calctype"));
        QCOMPARE(inserts[1].toString(), QStringLiteral("4,'喷绘',2,10,20,0"));
        QCOMPARE(inserts[2].toString(), QStringLiteral("outdetailid=0"));
        QCOMPARE(inserts[3].toString(), QString());
        QCOMPARE(inserts[4].toString(), QStringLiteral("outdetailid"));
        QCOMPARE(inserts[6].toString(), QStringLiteral("5,'灯箱',3,10,30,0"));
        QCOMPARE(p[3].toArray(), QJsonArray{"0"});
        QVERIFY(p[4].isNull());
        QCOMPARE(p[5].toArray(), QJsonArray{"0"});
        QVERIFY(p[6].isNull());
        // 审核 sends the same with action 1.
        QCOMPARE(OtOutCalls({}, true, 0, 3).header(true, l)[4].toString(), QStringLiteral("1"));
    }

    void newBillLists_data()
    {
        QTest::addColumn<OtOutFields>("form");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        OtOutFields zero = twoLines();
        zero.totalQty = zero.totalAmt = zero.factAmt = outMoney("0");
        QTest::newRow("only zero amounts: none sent") << zero << "billdate,providerid,opid" << "'2026-12-13 10:11:12',7,3";
        OtOutFields all = twoLines();
        all.serviceTypeId = 2;
        all.chargeTypeId = 5;
        all.chargeDate = QDate(2026, 12, 14);
        all.chargeDateSet = true;
        all.departmentId = 3;
        all.salesmanId = 4;
        all.rvOrderDate = QDate(2026, 12, 20);
        all.rvOrderDateSet = true;
        all.exAmt = outMoney("8");
        all.discAmt = outMoney("3");
        all.factAmt = outMoney("55");
        all.payAmt = outMoney("15.5");
        all.invoiceId = 6;
        all.invoiceNo = QStringLiteral("No.1");
        QTest::newRow("everything")
            << all
            << "servicetypeid,billdate,providerid,opid,chargetypeid,chargedate,departmentid,salesmanid,rv_orderdate,totalqty,totalamt,"
               "examt,discamt,factamt,payamt,invoiceid,invoiceno"
            << "2,'2026-12-13 10:11:12',7,3,5,'2026-12-14',3,4,'2026-12-20',5,50,8,3,55,15.5,6,'No.1'";
        OtOutFields cleared = twoLines();
        cleared.referBillType = 1; // the relation cleared by a double click: no order id
        QTest::newRow("a relation without an order") << cleared << "billdate,providerid,opid,totalqty,totalamt,factamt"
                                                      << "'2026-12-13 10:11:12',7,3,5,50,50";
    }
    void newBillLists()
    {
        QFETCH(OtOutFields, form);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        const BillHeaderLists l = OtOutNewLists(form, 3);
        QVERIFY2(l.ok(), qPrintable(l.error));
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.values, values);
    }

    // What stops a save before anything is sent, first failure first.
    void checks_data()
    {
        QTest::addColumn<OtOutFields>("form");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("field");
        OtOutFields f = twoLines();
        f.lineCount = 0;
        QTest::newRow("no lines") << f << "明细不能为空，请新增！" << "lines";
        f = twoLines();
        f.providerId = 0;
        QTest::newRow("no outsourcer") << f << "外协厂商不能为空，请重新选择！" << "providerid";
        f = twoLines();
        f.billDateTime = QStringLiteral("明天");
        QTest::newRow("a bill date that is none") << f << "开单时间(明天)不是有效的日期时间！" << "billdate";
        // The save reads the date-time as the box does: a one-digit hour is no date-time there.
        f.billDateTime = QStringLiteral("2026-12-13 9:05:00");
        QTest::newRow("a one-digit hour") << f << "开单时间(2026-12-13 9:05:00)不是有效的日期时间！" << "billdate";
        f = twoLines();
        f.factAmt = outMoney("80");
        f.payAmt = outMoney("100");
        QTest::newRow("paid above actual") << f << "本次现结金额(100)大于实际金额(80)！" << "payamt";
        f = twoLines();
        f.payAmt = outMoney("10");
        f.chargeDateSet = true;
        QTest::newRow("paid without method") << f << "结算方式不能为空！" << "chargetypeid";
        f.chargeTypeId = 5;
        f.chargeDateSet = false;
        QTest::newRow("paid without date") << f << "结算日期不能为空！" << "chargedate";
    }
    void checks()
    {
        QFETCH(OtOutFields, form);
        QFETCH(QString, error);
        QFETCH(QString, field);
        const OtOutRefusal refusal = OtOutCheckField(form);
        QCOMPARE(refusal.text, error);
        QCOMPARE(refusal.field, field);
    }

    // The editor's SET list: only what differs from the stored bill.
    void changedSet_data()
    {
        QTest::addColumn<OtOutFields>("form");
        QTest::addColumn<QString>("set");
        QTest::newRow("as stored") << asStored() << "";
        OtOutFields f = asStored();
        f.exAmt = outMoney("10");
        f.factAmt = outMoney("60");
        QTest::newRow("fee and actual amount") << f << "examt=10,factamt=60";
        f = asStored();
        f.factAmt = outMoney("58.0000");
        QTest::newRow("the same amount written otherwise") << f << "";
        f = asStored();
        f.referBillType = 0;
        f.referBillId = 0;
        QTest::newRow("related order cleared") << f << "referbilltype=0,referbillid=null";
        f = asStored();
        f.referBillId = 43;
        QTest::newRow("another related order") << f << "referbillid=43";
        f = asStored();
        f.rvOrderDateSet = false;
        QTest::newRow("expected day blanked") << f << "rv_orderdate=null";
        f = asStored();
        f.rvOrderDate = QDate(2026, 12, 21);
        f.chargeDate = QDate(2026, 12, 14);
        f.chargeDateSet = true;
        QTest::newRow("dates moved and set") << f << "rv_orderdate='2026-12-21',chargedate='2026-12-14'";
        f = asStored();
        f.billDateTime = QStringLiteral("2026-12-14 08:00:00");
        f.departmentId = 0;
        f.salesmanId = 4;
        QTest::newRow("date, department cleared, salesman") << f << "billdate='2026-12-14 08:00:00',departmentid=null,salesmanid=4";
    }
    void changedSet()
    {
        QFETCH(OtOutFields, form);
        QFETCH(QString, set);
        const BillHeaderLists l = OtOutChangedSet(form, stored());
        QVERIFY2(l.ok(), qPrintable(l.error));
        QCOMPARE(l.values, set);
        QCOMPARE(OtOutCalls({}, false, 9, 3).header(false, l),
                 (QJsonArray{"1", set.isEmpty() ? "0" : "2", "", set, "0", "9", "1", "3"}));
    }
    // The stored bill date read back as a date-time value (as the editor's header row holds it)
    // compares by its time of day, not by the value's own text form.
    void storedDateTimeValue()
    {
        QVariantHash loaded = stored();
        loaded.insert(QStringLiteral("billdate"), QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12)));
        QCOMPARE(OtOutChangedSet(asStored(), loaded).values, QString());
        OtOutFields later = asStored();
        later.billDateTime = QStringLiteral("2026-12-13 10:11:13");
        QCOMPARE(OtOutChangedSet(later, loaded).values, QStringLiteral("billdate='2026-12-13 10:11:13'"));
    }
};

QTEST_GUILESS_MAIN(TstOtOutCalls)
#include "tst_otoutcalls.moc"
