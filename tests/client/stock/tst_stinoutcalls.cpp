// The texts the stock in/out bill forms send, against the exact texts: a new bill's column and
// value lists, an editor's SET list, the in/out type lookup of each direction, the eleven
// header texts of AA_EditBill module 2, and the refusal of a missing right.
#include "client/foundation/helpers/DetailChanges.h"
#include "client/stock/StInoutCalls.h"
#include "client/frames/bill/BillCalls.h"
#include "client/stock/StockKinds.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

namespace {

// Every case shares the date 2026-05-02, the day inoutLoaded() holds, so a date difference appears
// only where a test sets one. An id of 0 stands for nothing chosen.
StInoutFields inoutFields(int billType, int type, int department, int salesman, const QString &remark)
{
    StInoutFields f;
    f.billDate = QDate(2026, 5, 2);
    f.billType = billType;
    f.inoutTypeId = type;
    f.departmentId = department;
    f.salesmanId = salesman;
    f.remark = remark;
    return f;
}

// The stored bill that changedSet() compares against. The "nothing changed" row repeats these
// values, so a change here must be made there too.
QVariantHash inoutLoaded()
{
    // The date carries a midnight time, as stored. Compared as plain text it would differ from
    // 2026-05-02 and put billdate into every SET list.
    return {{QStringLiteral("billdate"), QStringLiteral("2026-05-02 00:00:00")},
            {QStringLiteral("billtype"), 0},
            {QStringLiteral("inouttypeid"), 3},
            {QStringLiteral("departmentid"), 1},
            {QStringLiteral("salesmanid"), 12},
            {QStringLiteral("remark"), QStringLiteral("原备注")}};
}

} // namespace

class TstStInoutCalls : public QObject {
    Q_OBJECT

private slots:
    void newBillLists_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("salesman");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        // Date, operator and bill type go even when nothing is chosen, and a bill type of 0 is a
        // real value. An id of 0 or an empty remark drops out of both lists together, which keeps
        // columns and values paired by position.
        QTest::newRow("nothing chosen") << 0 << 0 << 0 << 0 << "" << "billdate,opid,billtype" << "'2026-05-02',7,0";
        // Department 0 leaves a gap between type and salesman: inouttypeid is followed directly by
        // salesmanid, and 3 directly by 12.
        QTest::newRow("type, salesman, a quote in the remark")
            << 0 << 3 << 0 << 12 << "it's" << "billdate,opid,billtype,inouttypeid,salesmanid,remark"
            << "'2026-05-02',7,0,3,12,'it''s'";
        QTest::newRow("出库单 with everything") << 1 << 4 << 2 << 5 << "领料" << "billdate,opid,billtype,inouttypeid,departmentid,salesmanid,remark"
                                            << "'2026-05-02',7,1,4,2,5,'领料'";
    }
    void newBillLists()
    {
        QFETCH(int, billType);
        QFETCH(int, type);
        QFETCH(int, department);
        QFETCH(int, salesman);
        QFETCH(QString, remark);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        // The 7 is the operator's id and comes back as the second value, under opid.
        const BillHeaderLists l = StInoutNewLists(inoutFields(billType, type, department, salesman, remark), 7);
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.values, values);
    }

    void changedSet_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("salesman");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("set");
        const QDate d(2026, 5, 2);
        QTest::newRow("nothing changed (the stored date with its time)") << d << 3 << 1 << 12 << "原备注" << "";
        QTest::newRow("the remark, quoted") << d << 3 << 1 << 12 << "it's" << "remark='it''s'";
        // A cleared id has to be written as null. Left out, as in a new bill, it would leave
        // department 1 stored.
        QTest::newRow("the department cleared") << d << 3 << 0 << 12 << "原备注" << "departmentid=null";
        // Salesman 0 becomes null, but an emptied remark becomes the empty text ''.
        QTest::newRow("everything, in order")
            << QDate(2026, 5, 3) << 2 << 4 << 0 << "" << "billdate='2026-05-03',inouttypeid=2,departmentid=4,salesmanid=null,remark=''";
    }
    void changedSet()
    {
        QFETCH(QDate, date);
        QFETCH(int, type);
        QFETCH(int, department);
        QFETCH(int, salesman);
        QFETCH(QString, remark);
        QFETCH(QString, set);
        // Type 1 differs from the loaded 0 on purpose: if it were compared, billtype would turn up
        // in every row, even "nothing changed".
        StInoutFields f = inoutFields(1, type, department, salesman, remark); // the bill type is never compared
        f.billDate = date;
        const BillHeaderLists l = StInoutChangedSet(f, inoutLoaded());
        QCOMPARE(l.values, set);
        // An editor's pairs travel in values alone; columns is for new bills.
        QVERIFY(l.columns.isEmpty());
    }

    // Only the types of the bill's direction: " and typeflag=" + the bill type after each condition.
    void inoutTypeConditions()
    {
        // Id 0 adds no inouttypeid condition, so all types in use of that direction match.
        QCOMPARE(InOutTypeOpenCondition(0, 0), QStringLiteral("useflag=0 and typeflag=0"));
        QCOMPARE(InOutTypeOpenCondition(3, 1), QStringLiteral("useflag=0 and inouttypeid=3 and typeflag=1"));
        QCOMPARE(InOutTypeSearchCondition(QString(), 1), QStringLiteral("useflag=0 and typeflag=1"));
        QCOMPARE(InOutTypeSearchCondition(QStringLiteral("o'k"), 0),
                 QStringLiteral("useflag=0 and (name like '%o''k%' or namecode like '%o''k%') and typeflag=0"));
    }

    // The header of each save: a new bill (mode 1, its lists), an editor with a SET list (mode
    // 2), one with only line changes or the audit alone (mode 0); module 2, kind 0, inoutid.
    void saveHeaders()
    {
        // Joined with a bar, an empty text still shows as two bars in a row. toString() gives an
        // empty text for a JSON number, so a header entry sent as a number instead of text fails
        // the comparison.
        const auto texts = [](const QJsonArray &a) {
            QStringList out;
            for (const auto &v : a)
                out << v.toString();
            return out.join(QLatin1Char('|'));
        };
        BillHeaderLists lists;
        lists.columns = QStringLiteral("billdate,opid,billtype");
        lists.values = QStringLiteral("'2026-05-02',7,0");
        const KindSaveCalls entry(InOutBillKind(), KindSaveCalls::NewLists(), KindSaveCalls::ChangedSet(), true, 0, 7);
        // The ninth text is the audit flag, 1 here from header(true, ...) and 0 in the editor's
        // headers below.
        QCOMPARE(texts(entry.header(true, lists)), QStringLiteral("2|0|1|0|inoutid|billdate,opid,billtype|'2026-05-02',7,0|7|1|0|1"));
        BillHeaderLists set;
        set.values = QStringLiteral("remark='x'");
        const KindSaveCalls editor(InOutBillKind(), KindSaveCalls::NewLists(), KindSaveCalls::ChangedSet(), false, 42, 7);
        QCOMPARE(texts(editor.header(false, set)), QStringLiteral("2|0|2|42|inoutid||remark='x'|7|0|0|1"));
        // With an empty SET list the mode falls from 2 to 0, but id 42 still goes.
        QCOMPARE(texts(editor.header(false, BillHeaderLists())), QStringLiteral("2|0|0|42|inoutid|||7|0|0|1"));
        QVERIFY(!editor.sendsWhenUnchanged());
        // The same id 42 with the new-bill flag set gives the opposite answer, so the flag decides
        // and not the id.
        QVERIFY(KindSaveCalls(InOutBillKind(), KindSaveCalls::NewLists(), KindSaveCalls::ChangedSet(), true, 42, 7).sendsWhenUnchanged());
        // A new bill's update and delete statements go as JSON null, their counts still go.
        DetailChanges none;
        const QJsonArray p = EditBillParams(true, entry.header(true, lists), none);
        QCOMPARE(p.size(), 7);
        QVERIFY(p[4].isNull() && p[6].isNull());
        QVERIFY(p[1].isArray() && p[2].isArray() && p[3].isArray() && p[5].isArray());
        // The same empty DetailChanges gives arrays here, so null marks a new bill, not a lack of
        // changes.
        const QJsonArray e = EditBillParams(false, editor.header(false, set), none);
        QVERIFY(e[4].isArray() && e[6].isArray());
    }

    void refusalText()
    {
        // The entry form and the list each look up an action's right in a table of their own.
        QCOMPARE(InOutBillKind().entry.right("新增"), QStringLiteral("1500304"));
        QCOMPARE(InOutBillKind().list.right("反审核"), QStringLiteral("1500409"));
        QCOMPARE(InOutBillKind().entry.refusal(QStringLiteral("新增")),
                 QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->出入库开单中添加【新增】权限！"));
    }
};

// No application object is created, so the cases here must stay free of widgets and the event
// loop.
QTEST_APPLESS_MAIN(TstStInoutCalls)
#include "tst_stinoutcalls.moc"
