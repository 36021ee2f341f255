// The requests of the commission lines editor against their exact texts: the lines of a
// source per page, a new line's values and the seven arrays of CO_EditBill made from the
// change logs of both pages.
#include "client/masterdata/staff/DispatchDetailCalls.h"

#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::client;
using xh::data::ClientDataSet;

namespace {

// The columns of v_ac_dispatchdetail, key first; rows as given.
xh::DataSet dispatchRows(const QList<QVariantList> &rows = {})
{
    xh::DataSet ds;
    // The order is binding: dispatchLine fills its values by position, 14 for the 14 columns. A
    // new column needs a value at the same place there.
    ds.columns = {{"dispatchdetailid", xh::ColumnType::Int}, {"referbilltype", xh::ColumnType::Int}, {"referbillid", xh::ColumnType::Int},
                  {"billtype", xh::ColumnType::Int},         {"billdate", xh::ColumnType::Text},      {"staffid", xh::ColumnType::Int},
                  {"by_staffno", xh::ColumnType::Text},      {"by_staff", xh::ColumnType::Text},      {"roletypeid", xh::ColumnType::Int},
                  {"by_roletype", xh::ColumnType::Text},     {"amt", xh::ColumnType::Float},          {"remark", xh::ColumnType::Text},
                  {"opid", xh::ColumnType::Int},             {"billstate", xh::ColumnType::Int}};
    ds.rows = rows;
    return ds;
}

// A stored line of order 7 in which just the key, the page (0 commission, 1 reward or penalty) and
// the remark vary. The amount is 10 and the billstate 0, so a test that edits the line knows the
// old values.
QVariantList dispatchLine(qint64 id, int kind, const QString &remark)
{
    return {id, qint64(0), qint64(7), qint64(kind), "2017-08-01", qint64(3), "003", "李设计", qint64(2), "设计员", 10.0, remark, qint64(1), qint64(0)};
}

QString dispatchJson(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Adds a posted line, as the editor would after a staff member was picked. The fixed date
// 2017-08-04 keeps the expected texts independent of the day the test runs.
void addDispatchLine(ClientDataSet &ds, int source, int kind, const PickedStaff &staff)
{
    xh::data::ProgrammaticInsertScope scope;
    ds.append();
    FillNewDispatchLine(ds, source, kind, staff, QDate(2017, 8, 4));
    // FillNewDispatchLine is not given an operator, so opid is set here; it is the 1 after the
    // amount in the expected value lists.
    ds.setValue(QStringLiteral("opid"), 1);
    ds.post();
}

} // namespace

class TstDispatchCalls : public QObject {
    Q_OBJECT

private slots:
    // An order's lines are found by referbilltype and referbillid. Source 20, the list, looks up
    // the line by its own dispatchdetailid. The billtype condition selects the page in both cases.
    void loadRequests_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("order, commission") << 0 << qint64(7) << 0
                                           << R"(["0","v_ac_dispatchdetail","*","by_staffno asc","1","billtype=0 and referbilltype=0 and referbillid=7"])";
        QTest::newRow("order, reward/penalty") << 0 << qint64(7) << 1
                                               << R"(["0","v_ac_dispatchdetail","*","by_staffno asc","1","billtype=1 and referbilltype=0 and referbillid=7"])";
        QTest::newRow("list, one line") << 20 << qint64(12) << 1
                                        << R"(["0","v_ac_dispatchdetail","*","by_staffno asc","1","billtype=1 and dispatchdetailid=12"])";
        // A new entry has id 0 and still sends a request, with dispatchdetailid=0 as its
        // condition.
        QTest::newRow("list, new") << 20 << qint64(0) << 0
                                   << R"(["0","v_ac_dispatchdetail","*","by_staffno asc","1","billtype=0 and dispatchdetailid=0"])";
    }
    void loadRequests()
    {
        QFETCH(int, source);
        QFETCH(qint64, id);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(dispatchJson(DispatchLoadRequest(source, id, kind)), expected);
    }

    // Each page's changes in its own slot, the commission page first; nothing without changes.
    void saveRequests_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("change"); // 0 none, 1 insert on the list's page, 2 update on page 2, 3 delete on page 1 and insert on page 2
        QTest::addColumn<QString>("expected"); // the seven arrays joined by " | "

        QTest::newRow("nothing changed") << 0 << 0 << "";
        // The counts ["0","3"] are for the commission page and the reward page. Every insert takes
        // five strings: the fields, the values, a key condition with 0, an empty one and the key's
        // name. The staff ids appear as 3, 1, 4, the order in which the lines were added. The
        // joined by_ columns are not sent.
        QTest::newRow("list, three new lines in the picker's order")
            << 20 << 1
            << R"(["20","0","1"] | ["0","3"] | )"
               R"(["referbilltype,billtype,billdate,staffid,roletypeid,amt,opid,billstate","20,1,'2017-08-04',3,2,0,1,1","dispatchdetailid=0","","dispatchdetailid",)"
               R"("referbilltype,billtype,billdate,staffid,roletypeid,amt,opid,billstate","20,1,'2017-08-04',1,2,0,1,1","dispatchdetailid=0","","dispatchdetailid",)"
               R"("referbilltype,billtype,billdate,staffid,roletypeid,amt,opid,billstate","20,1,'2017-08-04',4,2,0,1,1","dispatchdetailid=0","","dispatchdetailid"])"
               R"( | ["0","0"] | [] | ["0","0"] | [])";
        // An update takes four strings and names just the changed fields, amt and remark, with the
        // quote in O'Neil doubled. The line is addressed by its key, 3.
        QTest::newRow("only the reward/penalty page")
            << 0 << 2 << R"(["0","7","1"] | ["0","0"] | [] | ["0","1"] | ["amt=25.5,remark='O''Neil'","dispatchdetailid=3","dispatchdetailid=0","dispatchdetailid=3"] | ["0","0"] | [])";
        // The delete belongs to the commission page, hence ["1","0"], and carries the key of the
        // removed first line; the insert belongs to the reward page. For an order the insert
        // leaves out billstate, which the list's inserts above include.
        QTest::newRow("both pages, commission first")
            << 0 << 3
            << R"(["0","7","1"] | ["0","1"] | ["referbilltype,billtype,billdate,staffid,roletypeid,amt,opid","0,1,'2017-08-04',4,2,0,1","dispatchdetailid=0","","dispatchdetailid"] | ["0","0"] | [] | ["1","0"] | ["dispatchdetailid=1"])";
    }
    void saveRequests()
    {
        QFETCH(int, source);
        QFETCH(int, change);
        QFETCH(QString, expected);
        ClientDataSet commission, rewards;
        commission.open(dispatchRows(source == 20 ? QList<QVariantList>{} : QList<QVariantList>{dispatchLine(1, 0, "a"), dispatchLine(2, 0, "b")}));
        rewards.open(dispatchRows(source == 20 ? QList<QVariantList>{} : QList<QVariantList>{dispatchLine(3, 1, "c")}));
        const PickedStaff li{3, "003", "李设计"}, admin{1, "001", "系统管理员"}, wang{4, "004", "王制作"};
        // The order of this list is the order of the inserts expected in the row of change 1.
        if (change == 1)
            for (const PickedStaff &s : {li, admin, wang})
                addDispatchLine(rewards, source, 1, s);
        if (change == 2) {
            rewards.first();
            rewards.edit();
            rewards.setValue(QStringLiteral("amt"), 25.5);
            rewards.setValue(QStringLiteral("remark"), QStringLiteral("O'Neil"));
            rewards.post();
        }
        if (change == 3) {
            commission.first();
            commission.deleteRecord();
            addDispatchLine(rewards, source, 1, wang);
        }
        // The source, the id (0 for the list, 7 for the order) and the 1 come back as the three
        // texts of the header, for example ["0","7","1"].
        const auto r = DispatchSave(source, source == 20 ? 0 : 7, 1, commission, rewards);
        // Without changes the optional is empty, so the slot has to end here, before the
        // dereferences below.
        if (expected.isEmpty()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        const QString got = QStringList{dispatchJson(r->header), dispatchJson(r->insertCounts), dispatchJson(r->inserts), dispatchJson(r->updateCounts), dispatchJson(r->updates),
                                        dispatchJson(r->deleteCounts), dispatchJson(r->deletes)}
                                .join(QStringLiteral(" | "));
        QCOMPARE(got, expected);
    }

    // An unposted edit is no change the save may drop: the collection refuses.
    void anUnpostedEditIsRefused()
    {
        ClientDataSet commission, rewards;
        commission.open(dispatchRows({dispatchLine(1, 0, "a")}));
        rewards.open(dispatchRows());
        commission.edit();
        // There is no post after this, so the new amount is still pending when DispatchSave
        // collects the changes, and the exception is what keeps it from being lost without notice.
        commission.setValue(QStringLiteral("amt"), 5.0);
        QVERIFY_THROWS_EXCEPTION(DetailChangesError, DispatchSave(0, 7, 1, commission, rewards));
    }
};

QTEST_GUILESS_MAIN(TstDispatchCalls)
#include "tst_dispatchcalls.moc"
