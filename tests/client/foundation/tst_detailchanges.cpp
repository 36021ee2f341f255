// The detail-changes collector: the statement texts a bill save sends for the inserted,
// modified and deleted lines of a client dataset, and the counts per dataset.
#include "client/foundation/helpers/DetailChanges.h"

#include <QTest>

using namespace xh::client;
using namespace xh::data;
using xh::ColumnType;

using Script = std::function<void(ClientDataSet &)>;
// Test tables keep their values in QVariant, so a script can be a column only once its type is
// declared. The macro must stand at global scope, before the first use.
Q_DECLARE_METATYPE(Script)

namespace {

// Business-order lines as the worked example has them, with one loaded line 37 and 38.
xh::DataSet orderLines()
{
    xh::DataSet ds;
    // The expected texts list their fields in this column order, so reordering the columns changes
    // them. by_goods is a display column and appears in none of them.
    ds.columns = {{"servicedetailid", ColumnType::Int}, {"serviceid", ColumnType::Int},  {"goodsid", ColumnType::Int},
                  {"by_goods", ColumnType::Text},       {"content", ColumnType::Text},   {"qty", ColumnType::Float},
                  {"designid", ColumnType::Int},        {"finishdate", ColumnType::DateTime}};
    ds.rows = {
        {qint64(37), qint64(12), qint64(15), "喷绘布", "门头", 2.0, qint64(4), "2017-08-01 14:05:00"},
        {qint64(38), qint64(12), qint64(16), "灯箱布", "灯箱", 1.0, QVariant(), QVariant()},
    };
    return ds;
}

// Makes the row current first, since edit and setValue act on the current row, and posts so that
// the change is finished. A failing QVERIFY leaves this helper, not the test that called it, which
// runs on with the failure recorded.
void edit(ClientDataSet &ds, int row, const QList<std::pair<QString, QVariant>> &values)
{
    QVERIFY(ds.moveTo(row));
    QVERIFY(ds.edit());
    for (const auto &[f, v] : values)
        ds.setValue(f, v);
    QVERIFY(ds.post());
}

// The scope object lives to the end of the function and so covers both the append and the post.
// The new row goes behind the loaded ones, as row 2 when two are loaded, and is left current.
void addLine(ClientDataSet &ds, const QList<std::pair<QString, QVariant>> &values)
{
    ProgrammaticInsertScope scope;
    QVERIFY(ds.append());
    for (const auto &[f, v] : values)
        ds.setValue(f, v);
    QVERIFY(ds.post());
}

// The worked example's new line.
void addExampleLine(ClientDataSet &ds)
{
    // Not all of this reaches the insert text as given: designid 0 becomes null, both apostrophes
    // in content are doubled, and by_goods is dropped. The 0 of serviceid stays 0.
    addLine(ds, {{"serviceid", 0},
                 {"goodsid", 15},
                 {"by_goods", "喷绘布"},
                 {"content", "门头 6'x3'"},
                 {"qty", 2.5},
                 {"designid", 0},
                 {"finishdate", QDateTime(QDate(2017, 8, 1), QTime(14, 5))}});
}

// An empty element still shows, as two separators with only spaces between. That is the gap in the
// expected insert texts, whose fourth element is empty.
QString joined(const QStringList &l)
{
    return l.join(QStringLiteral(" — "));
}

} // namespace

class TstDetailChanges : public QObject {
    Q_OBJECT

private slots:
    void workedExample()
    {
        ClientDataSet ds;
        ds.setProgrammaticInsertOnly(true);
        ds.open(orderLines());
        addExampleLine(ds);
        edit(ds, 0, {{"qty", 3}});
        QVERIFY(ds.moveTo(1));
        QVERIFY(ds.deleteRecord());

        DetailChanges c;
        CollectDetailChanges(ds, QStringLiteral("servicedetailid"), c);
        // An insert takes five elements: the field names, the values in the same order, the key
        // with 0, an empty element and the key's name.
        QCOMPARE(c.InsertSqlList, QStringList({"serviceid,goodsid,content,qty,designid,finishdate",
                                               "0,15,'门头 6''x3''',2.5,null,'2017-08-01 14:05:00'",
                                               "servicedetailid=0", "", "servicedetailid"}));
        QCOMPARE(c.UpdateSqlList, QStringList({"qty=3", "servicedetailid=37", "servicedetailid=0", "servicedetailid=37"}));
        QCOMPARE(c.DeleteSqlList, QStringList({"servicedetailid=38"}));
        QCOMPARE(c.InsertRowCount, 1);
        QCOMPARE(c.UpdateRowCount, 1);
        QCOMPARE(c.DeleteRowCount, 1);
        // The dataset itself is left as it was.
        QCOMPARE(ds.currentRow(), 1);
        QVERIFY(ds.hasChanges());
    }

    void scenarios_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("inserts");
        QTest::addColumn<QString>("updates");
        QTest::addColumn<QString>("deletes");

        const QString key = QStringLiteral("servicedetailid");
        QTest::newRow("no change") << key << Script([](ClientDataSet &) {}) << "" << "" << "";
        // Row 2 is the line just added. The edit merges into the pending insert, so the first
        // content and quantity appear nowhere.
        QTest::newRow("insert then edit is one insert with the final values") << key << Script([](ClientDataSet &ds) {
            addLine(ds, {{"goodsid", 15}, {"content", "初稿"}, {"qty", 1}});
            edit(ds, 2, {{"content", "定稿"}, {"qty", 4}});
        }) << "goodsid,content,qty — 15,'定稿',4 — servicedetailid=0 —  — servicedetailid" << "" << "";
        QTest::newRow("insert then delete leaves nothing") << key << Script([](ClientDataSet &ds) {
            addLine(ds, {{"goodsid", 15}});
            QVERIFY(ds.deleteRecord());
        }) << "" << "" << "";
        QTest::newRow("several fields of one line") << key << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"content", "门头'改'"}, {"qty", 2.75}, {"finishdate", QDate(2017, 8, 9)}});
        }) << "" << "content='门头''改''',qty=2.75,finishdate='2017-08-09 00:00:00' — servicedetailid=37 — servicedetailid=0 — servicedetailid=37" << "";
        QTest::newRow("two lines edited") << key << Script([](ClientDataSet &ds) {
            edit(ds, 1, {{"qty", 5}});
            edit(ds, 0, {{"goodsid", 20}});
        }) << "" << "qty=5 — servicedetailid=38 — servicedetailid=0 — servicedetailid=38 — goodsid=20 — servicedetailid=37 — servicedetailid=0 — servicedetailid=37" << "";
        QTest::newRow("delete") << key << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"qty", 9}});
            QVERIFY(ds.moveTo(0));
            QVERIFY(ds.deleteRecord());
        }) << "" << "" << "servicedetailid=37";
        QTest::newRow("a field cleared to null is written as null") << key << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"content", QVariant()}, {"finishdate", QVariant()}});
        }) << "" << "content=null,finishdate=null — servicedetailid=37 — servicedetailid=0 — servicedetailid=37" << "";
        // With by_goods the one changed field there is nothing to assign, so the whole update is
        // left out, its count included.
        QTest::newRow("a change of display columns only writes nothing") << key << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"by_goods", "另一产品"}});
        }) << "" << "" << "";
        // The replacement is tied to the key servicedetailid, not to the column alone: the next
        // row makes the same edit under another key and keeps the 0.
        QTest::newRow("designid 0 on an order line is null") << key << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"designid", 0}});
        }) << "" << "designid=null — servicedetailid=37 — servicedetailid=0 — servicedetailid=37" << "";
        QTest::newRow("designid 0 under another key stays 0") << QStringLiteral("otherdetailid") << Script([](ClientDataSet &ds) {
            edit(ds, 0, {{"designid", 0}});
        }) << "" << "designid=0 — otherdetailid=37 — otherdetailid=0 — otherdetailid=37" << "";
        // An insert skips a null field together with its name, while an update has to write the
        // null out to replace the value loaded before.
        QTest::newRow("null fields of a new line are left out") << key << Script([](ClientDataSet &ds) {
            addLine(ds, {{"goodsid", 15}, {"content", QVariant()}, {"by_goods", "x"}});
        }) << "goodsid — 15 — servicedetailid=0 —  — servicedetailid" << "" << "";
    }

    void scenarios()
    {
        QFETCH(QString, key);
        QFETCH(Script, script);
        QFETCH(QString, inserts);
        QFETCH(QString, updates);
        QFETCH(QString, deletes);

        xh::DataSet data = orderLines();
        // The collector finds the key by column name, so for another key the first column is
        // renamed before opening. Its values 37 and 38 stay.
        if (key != QLatin1String("servicedetailid"))
            data.columns[0].name = key;
        ClientDataSet ds;
        ds.open(data);
        script(ds);
        DetailChanges c;
        CollectDetailChanges(ds, key, c);
        QCOMPARE(joined(c.InsertSqlList), inserts);
        QCOMPARE(joined(c.UpdateSqlList), updates);
        QCOMPARE(joined(c.DeleteSqlList), deletes);
        // Ties the list sizes to the counts, five elements an insert and four an update. This also
        // tells an empty list from one holding a single empty string, since both join to an empty
        // text.
        QCOMPARE(c.InsertRowCount * 5, int(c.InsertSqlList.size()));
        QCOMPARE(c.UpdateRowCount * 4, int(c.UpdateSqlList.size()));
        QCOMPARE(c.DeleteRowCount, int(c.DeleteSqlList.size()));
    }

    // Here true is written as 1 and false as 0, and the empty remark of the new line is kept as
    // '': unlike a null, an empty text is a value.
    void booleansAndTextsOfOtherDetails()
    {
        xh::DataSet data;
        data.columns = {{"staffdetailid", ColumnType::Int}, {"staffid", ColumnType::Int}, {"make", ColumnType::Bool},
                        {"by_staff", ColumnType::Text}, {"remark", ColumnType::Text}};
        data.rows = {{qint64(5), qint64(2), false, "张三", ""}};
        ClientDataSet ds;
        ds.open(data);
        edit(ds, 0, {{"make", true}, {"remark", "a'b"}});
        addLine(ds, {{"staffid", 3}, {"make", false}, {"remark", ""}});
        DetailChanges c;
        CollectDetailChanges(ds, QStringLiteral("staffdetailid"), c);
        QCOMPARE(c.UpdateSqlList.value(0), QStringLiteral("make=1,remark='a''b'"));
        QCOMPARE(c.InsertSqlList.mid(0, 2), QStringList({"staffid,make,remark", "3,0,''"}));
    }

    // Four slots are filled in order: first, unchanged, the unused one and second. The count
    // arrays keep a number for each slot, so the two inserts and the deletion of second stand in
    // fourth place.
    void severalDatasetsInOneSave()
    {
        ClientDataSet first, unchanged, second;
        first.open(orderLines());
        unchanged.open(orderLines());
        second.open(orderLines());
        edit(first, 0, {{"qty", 3}});
        addLine(second, {{"goodsid", 1}});
        addLine(second, {{"goodsid", 2}});
        QVERIFY(second.moveTo(1));
        QVERIFY(second.deleteRecord());

        DetailChanges c;
        CollectDetailChanges(first, QStringLiteral("servicedetailid"), c);
        CollectDetailChanges(unchanged, QStringLiteral("servicedetailid"), c);
        QCOMPARE(c.UpdateRowCount, 0); // counts belong to the last collection
        QCOMPARE(c.UpdateSqlList.size(), 4); // texts of the earlier one stay
        c.addUnusedSlot();
        CollectDetailChanges(second, QStringLiteral("servicedetailid"), c);
        QCOMPARE(c.InsertRowCount, 2);
        QCOMPARE(c.DeleteRowCount, 1);

        // toString gives an empty text for a JSON value that is not a string, so the comparisons
        // below also prove that the counts are sent as strings.
        auto texts = [](const QJsonArray &a) {
            QStringList out;
            for (const QJsonValue &v : a)
                out << v.toString();
            return out;
        };
        QCOMPARE(texts(c.insertCountArray()), QStringList({"0", "0", "0", "2"}));
        QCOMPARE(texts(c.updateCountArray()), QStringList({"1", "0", "0", "0"}));
        QCOMPARE(texts(c.deleteCountArray()), QStringList({"0", "0", "0", "1"}));
        QCOMPARE(c.insertSqlArray().size(), 10);
        QCOMPARE(texts(c.updateSqlArray()), c.UpdateSqlList);
        QCOMPARE(texts(c.deleteSqlArray()), QStringList({"servicedetailid=38"}));
        c.clear();
        QVERIFY(c.InsertSqlList.isEmpty() && c.InsertCounts.isEmpty());
    }

    void refusedCollections_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("key");

        // No post follows, so the dataset is still in edit mode when the changes are collected.
        QTest::newRow("an unposted edit") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.edit());
            ds.setValue("qty", 8);
        }) << "servicedetailid";
        QTest::newRow("an unknown key column") << Script([](ClientDataSet &ds) { edit(ds, 0, {{"qty", 8}}); }) << "lineid";
        QTest::newRow("a key that is no integer") << Script([](ClientDataSet &ds) { edit(ds, 0, {{"qty", 8}}); })
                                                  << "content";
    }

    void refusedCollections()
    {
        QFETCH(Script, script);
        QFETCH(QString, key);
        ClientDataSet ds;
        ds.open(orderLines());
        // A valid change is already pending before the script runs, so a collection that stopped
        // halfway could leave texts behind. The checks after the exception rule that out.
        edit(ds, 1, {{"qty", 2}});
        script(ds);
        DetailChanges c;
        c.InsertSqlList << "earlier";
        QVERIFY_THROWS_EXCEPTION(DetailChangesError, CollectDetailChanges(ds, key, c));
        QCOMPARE(c.InsertSqlList, QStringList{"earlier"}); // nothing half-collected
        QVERIFY(c.UpdateSqlList.isEmpty());
        QVERIFY(c.UpdateCounts.isEmpty());
    }
};

// No widget is made here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstDetailChanges)
#include "tst_detailchanges.moc"
