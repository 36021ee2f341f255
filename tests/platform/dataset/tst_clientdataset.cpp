// The client dataset: typed fields and reading, the cursor and Locate, editing with its
// events and the insert guard, the change log (what a bill save collects), copies,
// calculated fields, the item model over it, and opening from the real server's provider.
#include "testserver.h"

#include "platform/dataset/ClientDataSetModel.h"
#include "platform/transport/ServerProxy.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace xh::data;
using xh::ColumnType;

using Script = std::function<void(ClientDataSet &)>;
// changeLog_data() keeps lambdas in a QtTest table, whose cells are stored and fetched by
// metatype, so the function type is declared as one.
Q_DECLARE_METATYPE(Script)

namespace {

// Order lines: key first, a display column, a text, a number, a date and a yes/no.
xh::DataSet lines()
{
    xh::DataSet ds;
    // Column positions matter: tests read qty as 4, finishdate as 5 and, in the model, by_goods as
    // 2. With seven columns here, a calculated field gets number 7. Inserting or moving a column
    // shifts these numbers.
    ds.columns = {{QStringLiteral("servicedetailid"), ColumnType::Int}, {QStringLiteral("goodsid"), ColumnType::Int},
                  {QStringLiteral("by_goods"), ColumnType::Text},       {QStringLiteral("content"), ColumnType::Text},
                  {QStringLiteral("qty"), ColumnType::Float},           {QStringLiteral("finishdate"), ColumnType::DateTime},
                  {QStringLiteral("urgent"), ColumnType::Bool}};
    // Goods 15 stands in two rows, so a two-field search has something to tell apart. Row 1 has a
    // null date and row 2 a null number. One date has a time of day and the other is midnight,
    // which print differently. "Banner" gives the case and partial-key searches Latin letters to
    // work on. Dates are given as text, not as QDateTime.
    ds.rows = {
        {qint64(37), qint64(15), QStringLiteral("喷绘布"), QStringLiteral("门头"), 2.5, QStringLiteral("2017-08-01 14:05:00"), false},
        {qint64(38), qint64(16), QStringLiteral("灯箱布"), QStringLiteral("灯箱"), 1.0, QVariant(), true},
        {qint64(39), qint64(15), QStringLiteral("喷绘布"), QStringLiteral("Banner"), QVariant(), QStringLiteral("2017-08-03 00:00:00"), false},
    };
    return ds;
}

// Turns a value into text for comparison. Null becomes a word of its own, so it can't be confused
// with an empty text; a yes/no shows as true or false, and 1.0 as "1".
QString show(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    // QVariant's own conversion would give the ISO form with a T, so date-times are formatted here
    // in the form the expected texts use.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

// Values are joined without escaping, so a comma inside a text would look like a field boundary;
// the rows used here have none.
QString showRow(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << show(v);
    return parts.join(QLatin1Char(','));
}

// "I(values)", "M(before)->(after)", "D(before)" joined by " | ".
QString showLog(const ClientDataSet &ds)
{
    // Prints the log in the order changeLog() returns it, which lets a test check the sequence of
    // changes as well as their contents.
    QStringList out;
    for (const RowChange &c : ds.changeLog()) {
        switch (c.kind) {
        case ChangeKind::Inserted: out << QStringLiteral("I(%1)").arg(showRow(c.current)); break;
        // The two-argument arg() fills both places in one pass, so a "%2" inside the first row's
        // text would not be replaced by the second row.
        case ChangeKind::Modified: out << QStringLiteral("M(%1)->(%2)").arg(showRow(c.original), showRow(c.current)); break;
        // A deletion is shown by its original values, so an edit made before the delete must not
        // appear in the text.
        case ChangeKind::Deleted: out << QStringLiteral("D(%1)").arg(showRow(c.original)); break;
        }
    }
    return out.join(QStringLiteral(" | "));
}

// Makes one complete posted change; row counts from 0. A QVERIFY that fails here marks the test as
// failed but returns only from this helper, so the calling test goes on.
void editRow(ClientDataSet &ds, int row, const QString &field, const QVariant &v)
{
    QVERIFY(ds.moveTo(row));
    QVERIFY(ds.edit());
    ds.setValue(field, v);
    QVERIFY(ds.post());
}

// Sets three fields and leaves the key, by_goods, finishdate and urgent alone, which is why the
// expected inserts show null there. The cursor stays on the new row afterwards, and a
// deleteRecord() straight after it removes that row.
void appendRow(ClientDataSet &ds, qint64 goods, const QString &content, double qty)
{
    QVERIFY(ds.append());
    ds.setValue(QStringLiteral("goodsid"), goods);
    ds.setValue(QStringLiteral("content"), content);
    ds.setValue(QStringLiteral("qty"), qty);
    QVERIFY(ds.post());
}

// Rows 0 and 1 of lines() as showRow() prints them, for building expected logs. They must be
// changed together with lines().
const QString Row37 = QStringLiteral("37,15,喷绘布,门头,2.5,2017-08-01 14:05:00,false");
const QString Row38 = QStringLiteral("38,16,灯箱布,灯箱,1,null,true");

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per table row. Each test opens datasets of its
// own, so changes made in one don't reach the next.
class TstClientDataSet : public QObject {
    Q_OBJECT

private slots:
    void fieldsComeFromTheColumns()
    {
        ClientDataSet ds;
        xh::DataSet empty = lines();
        // With the rows gone, the fields can come only from the column list.
        empty.rows.clear();
        ds.open(empty);
        QCOMPARE(ds.fieldCount(), 7);
        QCOMPARE(ds.fieldDef(4).type, ColumnType::Float);
        // The column is named "content"; the lookup ignores letter case.
        QCOMPARE(ds.fieldIndex(QStringLiteral("CONTENT")), 3);
        QVERIFY(ds.isEmpty());
        // recNo() counts from 1, so 0 stands for no current record, while moveTo() and
        // currentRow() count from 0.
        QCOMPARE(ds.recNo(), 0);
        // An empty set is at both ends at once, so a loop running until eof() does not enter its
        // body.
        QVERIFY(ds.eof() && ds.bof());
        QVERIFY(!ds.edit()); // nothing to edit
    }

    // A field the server read as null to the caller (a figure hidden from him) stays so in the
    // set, with rows or none, in a copy and in the set as it travels again.
    void aHiddenFieldStaysHidden()
    {
        xh::DataSet read = lines();
        read.columns[4].hidden = true;
        // The pass with rows has to come first: the second clears read.rows, and nothing fills
        // them again. Without rows the mark can't be inferred from null values and has to travel
        // with the column itself.
        for (const bool withRows : {true, false}) {
            if (!withRows)
                read.rows.clear();
            ClientDataSet ds;
            ds.open(read);
            QVERIFY(ds.fieldDef(ds.fieldIndex(QStringLiteral("qty"))).hidden);
            QVERIFY(!ds.fieldDef(ds.fieldIndex(QStringLiteral("content"))).hidden);
            QCOMPARE(ds.toDataSet().hiddenColumns(), QStringList{QStringLiteral("qty")});
            ClientDataSet copy;
            copy.copyFrom(ds);
            QCOMPARE(copy.toDataSet().hiddenColumns(), QStringList{QStringLiteral("qty")});
        }
    }

    // Each table row names one stored value and what it must read as through all four readers,
    // including those that don't match the field's own type.
    void readingAsEveryKind_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("yes");

        QTest::newRow("integer") << 0 << "goodsid" << "15" << qint64(15) << 15.0 << true;
        // 2.5 read as an integer gives 3: the number is rounded, not cut off.
        QTest::newRow("number") << 0 << "qty" << "2.5" << qint64(3) << 2.5 << true;
        QTest::newRow("whole number") << 1 << "qty" << "1" << qint64(1) << 1.0 << true;
        // Null reads as an empty text, 0 or false without an error, so callers who must tell null
        // from zero need isNull().
        QTest::newRow("null number reads 0") << 2 << "qty" << "" << qint64(0) << 0.0 << false;
        // asString() gives a yes/no as "1" or "0", unlike show(), which prints true or false.
        QTest::newRow("yes/no") << 1 << "urgent" << "1" << qint64(1) << 1.0 << true;
        QTest::newRow("no") << 0 << "urgent" << "0" << qint64(0) << 0.0 << false;
    }

    void readingAsEveryKind()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        QFETCH(bool, yes);
        ClientDataSet ds;
        ds.open(lines());
        QVERIFY(ds.moveTo(row));
        QCOMPARE(ds.asString(field), text);
        QCOMPARE(ds.asInteger(field), integer);
        QCOMPARE(ds.asFloat(field), number);
        QCOMPARE(ds.asBoolean(field), yes);
        // The same by field number.
        const int f = ds.fieldIndex(field);
        QCOMPARE(ds.asInteger(f), integer);
        QCOMPARE(ds.asBoolean(f), yes);
        // The two numbers just outside the valid range, one below the first field and one past the
        // last, throw instead of reading as null.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.asInteger(-1));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.asBoolean(ds.fieldCount()));
    }

    // The fields version changes with the fields, and only then; no two layouts of any two
    // datasets share one.
    void fieldsVersionFollowsTheFields()
    {
        // Neither dataset has fields yet, and still their versions differ, so a version also tells
        // one dataset from another.
        ClientDataSet a, b;
        QVERIFY(a.fieldsVersion() != b.fieldsVersion());
        QList<quint64> seen{a.fieldsVersion(), b.fieldsVersion()};
        // Compares with the versions seen so far from both datasets, not just the previous one, so
        // going back to an earlier number would fail too. It records the version as it checks, so
        // it is called once after each step.
        const auto changed = [&seen](const ClientDataSet &ds) {
            const bool fresh = !seen.contains(ds.fieldsVersion());
            seen << ds.fieldsVersion();
            return fresh;
        };
        a.addCalculatedField(QStringLiteral("label"), ColumnType::Text);
        QVERIFY(changed(a));
        a.open(lines());
        QVERIFY(changed(a));
        const quint64 opened = a.fieldsVersion();
        // Moving, editing and posting leave the fields as they are.
        QVERIFY(a.moveTo(1));
        QVERIFY(a.edit());
        a.setValue(QStringLiteral("qty"), 3.0);
        QVERIFY(a.post());
        QCOMPARE(a.fieldsVersion(), opened);
        // Opening counts as a change of fields even when the columns are identical; the version
        // can't be used to ask whether two layouts are equal.
        a.open(lines()); // the same columns, opened again
        QVERIFY(changed(a));
        b.open(lines()); // the same columns in another dataset
        QVERIFY(changed(b));
        b.copyFrom(a);
        QVERIFY(changed(b));
        a.close();
        QVERIFY(changed(a));
        // Calculated fields read by number while the row is calculated.
        ClientDataSet c;
        c.addCalculatedField(QStringLiteral("mark"), ColumnType::Text);
        // The handler looks up its numbers on every call, because field numbers belong to a layout
        // and this one is set before the data columns are there.
        c.events.onCalcFields = [](ClientDataSet &d) {
            const int urgent = d.fieldIndex(QStringLiteral("urgent"));
            d.setValue(d.fieldIndex(QStringLiteral("mark")), d.asBoolean(urgent) ? QStringLiteral("急") : QString());
        };
        c.open(lines());
        // The calculated field was added before open(), yet it comes after the seven data columns,
        // as number 7. Row 0 is not urgent, so its mark is empty; row 1 is.
        QCOMPARE(c.valueAt(0, 7).toString(), QString());
        QCOMPARE(c.valueAt(1, 7).toString(), QStringLiteral("急"));
    }

    // How a date prints depends on its time: 14:05 gives date and time, midnight gives the date
    // alone. A null date is an empty text and an invalid QDateTime.
    void readingDatesAndTexts()
    {
        ClientDataSet ds;
        ds.open(lines());
        QCOMPARE(ds.asDateTime(QStringLiteral("finishdate")), QDateTime(QDate(2017, 8, 1), QTime(14, 5)));
        QCOMPARE(ds.asString(QStringLiteral("finishdate")), QStringLiteral("2017-08-01 14:05:00"));
        QVERIFY(ds.moveTo(1));
        QVERIFY(ds.isNull(QStringLiteral("finishdate")));
        QCOMPARE(ds.asString(QStringLiteral("finishdate")), QString());
        QVERIFY(!ds.asDateTime(QStringLiteral("finishdate")).isValid());
        QVERIFY(ds.moveTo(2));
        QCOMPARE(ds.asDate(QStringLiteral("finishdate")), QDate(2017, 8, 3));
        QCOMPARE(ds.asString(QStringLiteral("finishdate")), QStringLiteral("2017-08-03"));
        // A text such as "Banner" has no integer reading and throws, where a null number would
        // quietly give 0.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.asInteger(QStringLiteral("content")));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.value(QStringLiteral("nosuchfield")));
    }

    // A list keeps its dates as they came until they are read; every way out of the
    // dataset gives a date all the same, and a text that is no date refuses the list.
    void datesComeOutAsDates()
    {
        ClientDataSet ds;
        ds.open(lines());
        const int f = ds.fieldIndex(QStringLiteral("finishdate"));
        // The metatype is checked and not only the value, because QVariant would convert a text to
        // a date on request and hide that a text came out.
        QCOMPARE(ds.valueAt(0, f).metaType().id(), QMetaType::QDateTime);
        QCOMPARE(ds.value(QStringLiteral("finishdate")).metaType().id(), QMetaType::QDateTime);
        QCOMPARE(ds.toDataSet().rows.at(2).at(f).toDateTime(), QDateTime(QDate(2017, 8, 3), QTime(0, 0)));
        QCOMPARE(ds.toDataSet().rows.at(2).at(f).metaType().id(), QMetaType::QDateTime);
        // Only qty is changed, so the dates found in the log entry belong to a field nobody
        // assigned.
        editRow(ds, 0, "qty", 3);
        QVERIFY(ds.moveTo(2));
        QVERIFY(ds.deleteRecord());
        const QList<RowChange> log = ds.changeLog();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].original.at(f).metaType().id(), QMetaType::QDateTime);
        QCOMPARE(log[0].current.at(f).metaType().id(), QMetaType::QDateTime);
        QCOMPARE(log[1].original.at(f).metaType().id(), QMetaType::QDateTime);
        QVERIFY(ds.locate(QStringLiteral("finishdate"), QDateTime(QDate(2017, 8, 1), QTime(14, 5))));

        xh::DataSet bad = lines();
        // The text has the right shape but names a day that doesn't exist, so checking the pattern
        // alone would let it through.
        bad.rows[2][5] = QStringLiteral("2017-02-30 00:00:00");
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.open(bad));
        // Two rows are the three loaded less the one deleted above: the refused open() replaced
        // nothing.
        QCOMPARE(ds.recordCount(), 2); // as it was
    }

    void cursorWalksTheRows()
    {
        ClientDataSet ds;
        ds.open(lines());
        QStringList seen;
        // The usual walk: next() on the last row sets eof() and leaves the cursor there. That is
        // why recNo() is 3 after the loop and prior() then leads to 2.
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.asString(QStringLiteral("servicedetailid"));
        QCOMPARE(seen, QStringList({"37", "38", "39"}));
        QCOMPARE(ds.recNo(), 3);
        ds.prior();
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(!ds.bof());
        ds.first();
        // prior() on the first row does not move; it only makes bof() true, as next() does with
        // eof() at the other end.
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), 1);
        ds.last();
        QCOMPARE(ds.asInteger(QStringLiteral("servicedetailid")), 39);
    }

    void locate_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        // Options are kept as a plain int in the table and turned into LocateOptions at the call.
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("row"); // -1: not found, the cursor stays on row 1

        QTest::newRow("integer") << QStringList{"servicedetailid"} << QVariantList{39} << 0 << 2;
        // The text "38" is matched against an integer field, so the searched value is compared by
        // the field's type.
        QTest::newRow("integer given as text") << QStringList{"servicedetailid"} << QVariantList{"38"} << 0 << 1;
        QTest::newRow("two fields") << QStringList{"goodsid", "content"} << QVariantList{15, "Banner"} << 0 << 2;
        // Goods 16 is in row 1 and 门头 in row 0. Each value exists, but not in the same row, so
        // nothing may be found.
        QTest::newRow("two fields, second differs") << QStringList{"goodsid", "content"} << QVariantList{16, "门头"} << 0 << -1;
        QTest::newRow("case matters") << QStringList{"content"} << QVariantList{"banner"} << 0 << -1;
        QTest::newRow("case ignored") << QStringList{"content"} << QVariantList{"banner"}
                                      << int(LocateOption::CaseInsensitive) << 2;
        QTest::newRow("partial key") << QStringList{"content"} << QVariantList{"Ban"} << int(LocateOption::PartialKey) << 2;
        QTest::newRow("null finds null") << QStringList{"finishdate"} << QVariantList{QVariant()} << 0 << 1;
        // A date without a time matches a date-time at midnight, here 2017-08-03 00:00:00.
        QTest::newRow("date") << QStringList{"finishdate"} << QVariantList{QDate(2017, 8, 3)} << 0 << 2;
        // A value that can't be converted to the field's type is simply not found; the search does
        // not throw as an assignment would.
        QTest::newRow("text in a number field") << QStringList{"goodsid"} << QVariantList{"abc"} << 0 << -1;
    }

    void locate()
    {
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(int, options);
        QFETCH(int, row);
        ClientDataSet ds;
        ds.open(lines());
        // Starting on row 1 rather than row 0 shows that a failed search leaves the cursor alone
        // instead of sending it to the first row.
        QVERIFY(ds.moveTo(1));
        const bool found = ds.locate(fields, values, LocateOptions(options));
        QCOMPARE(found, row >= 0);
        QCOMPARE(ds.currentRow(), row >= 0 ? row : 1);
    }

    // Each script runs on the three lines; the log is what a save would collect.
    void changeLog_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("log");

        QTest::newRow("nothing") << Script([](ClientDataSet &) {}) << QString();
        QTest::newRow("edit") << Script([](ClientDataSet &ds) { editRow(ds, 0, "qty", 3); })
                              << "M(" + Row37 + ")->(37,15,喷绘布,门头,3,2017-08-01 14:05:00,false)";
        // The second edit brings qty back to the loaded 2.5, so the row no longer differs from its
        // original and its entry goes away.
        QTest::newRow("edit and edit back") << Script([](ClientDataSet &ds) {
            editRow(ds, 0, "qty", 3);
            editRow(ds, 0, "qty", 2.5);
        }) << QString();
        QTest::newRow("edit cancelled") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.edit());
            ds.setValue("qty", 9);
            ds.cancel();
            QCOMPARE(ds.asFloat("qty"), 2.5);
        }) << QString();
        // An invalid QVariant clears the field, and the log shows null instead of an empty text.
        QTest::newRow("field cleared") << Script([](ClientDataSet &ds) { editRow(ds, 1, "content", QVariant()); })
                                       << "M(" + Row38 + ")->(38,16,灯箱布,null,1,null,true)";
        QTest::newRow("append") << Script([](ClientDataSet &ds) { appendRow(ds, 20, "招牌", 1.5); })
                                << "I(null,20,null,招牌,1.5,null,null)";
        // The three loaded rows are 0 to 2, so the appended one is row 3. The server knows nothing
        // of it yet, so later edits change the insert's values instead of adding an M entry.
        QTest::newRow("append then edit folds into the insert") << Script([](ClientDataSet &ds) {
            appendRow(ds, 20, "招牌", 1.5);
            editRow(ds, 3, "qty", 4);
            editRow(ds, 3, "content", "招牌2");
        }) << "I(null,20,null,招牌2,4,null,null)";
        // An inserted row that is deleted again was never saved, so there is neither an insert nor
        // a delete to send.
        QTest::newRow("append then delete leaves nothing") << Script([](ClientDataSet &ds) {
            appendRow(ds, 20, "招牌", 1.5);
            QVERIFY(ds.deleteRecord());
        }) << QString();
        QTest::newRow("append cancelled") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.append());
            ds.setValue("goodsid", 20);
            ds.cancel();
            QCOMPARE(ds.recordCount(), 3);
        }) << QString();
        // qty was posted as 7 before the delete, yet the entry holds the loaded 1, which is what
        // the server still has.
        QTest::newRow("delete keeps the loaded values") << Script([](ClientDataSet &ds) {
            editRow(ds, 1, "qty", 7);
            QVERIFY(ds.moveTo(1));
            QVERIFY(ds.deleteRecord());
        }) << "D(" + Row38 + ")";
        // Row 0 is edited last and logged last: entries follow the order of the operations, not
        // the position of the rows. Deleting row 1 doesn't shift row 0.
        QTest::newRow("changes in the order they happened") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.moveTo(1));
            QVERIFY(ds.deleteRecord());
            appendRow(ds, 21, "x", 1);
            editRow(ds, 0, "urgent", true);
        }) << "D(" + Row38 + ") | I(null,21,null,x,1,null,null) | M(" + Row37 + ")->(37,15,喷绘布,门头,2.5,2017-08-01 14:05:00,true)";
        QTest::newRow("scrolling posts the pending edit") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.edit());
            ds.setValue("goodsid", 99);
            // Moving on posts the pending edit, so a change gets into the log without an explicit
            // post().
            ds.next();
            QCOMPARE(ds.state(), DataSetState::Browse);
        }) << "M(" + Row37 + ")->(37,99,喷绘布,门头,2.5,2017-08-01 14:05:00,false)";
        // Dates are compared as moments: a QDate equals the stored midnight, so 2017-08-03 against
        // 2017-08-03 00:00:00 is no change.
        QTest::newRow("a date set to the moment it held") << Script([](ClientDataSet &ds) {
            editRow(ds, 0, "finishdate", QDateTime(QDate(2017, 8, 1), QTime(14, 5)));
            editRow(ds, 2, "finishdate", QDate(2017, 8, 3));
        }) << QString();
        QTest::newRow("a date changed") << Script([](ClientDataSet &ds) { editRow(ds, 2, "finishdate", QDate(2017, 8, 4)); })
                                        << "M(39,15,喷绘布,Banner,null,2017-08-03 00:00:00,false)->(39,15,喷绘布,Banner,null,2017-08-04 00:00:00,false)";
        // Until post() the change is in the row but not in the log, so code that collects the log
        // has to post first.
        QTest::newRow("an unposted edit is not logged") << Script([](ClientDataSet &ds) {
            QVERIFY(ds.edit());
            ds.setValue("goodsid", 99);
        }) << QString();
    }

    void changeLog()
    {
        QFETCH(Script, script);
        QFETCH(QString, log);
        ClientDataSet ds;
        ds.open(lines());
        script(ds);
        QCOMPARE(showLog(ds), log);
        // hasChanges() has to agree with the log in every case, including edits that cancel out
        // and edits not yet posted.
        QCOMPARE(ds.hasChanges(), !log.isEmpty());
    }

    void changeLogLastsUntilReloaded()
    {
        ClientDataSet ds;
        ds.open(lines());
        editRow(ds, 0, "qty", 3);
        appendRow(ds, 20, "招牌", 1.5);
        // Scrolling to both ends must neither drop entries nor add any.
        ds.first();
        ds.last();
        QCOMPARE(ds.changeCount(), 2);
        ds.open(lines());
        QCOMPARE(ds.changeCount(), 0);
        editRow(ds, 2, "qty", 1);
        // Merging empties the log and keeps the current values as the new originals. qty was null
        // when loaded and 1 at the merge, so the next edit is logged from 1 to 2 rather than from
        // null.
        ds.mergeChangeLog();
        QVERIFY(!ds.hasChanges());
        editRow(ds, 2, "qty", 2); // the merged value is the new original
        QCOMPARE(showLog(ds), QStringLiteral("M(39,15,喷绘布,Banner,1,2017-08-03 00:00:00,false)->(39,15,喷绘布,Banner,2,2017-08-03 00:00:00,false)"));
    }

    void copyCarriesTheChangeLog()
    {
        ClientDataSet ds;
        ds.open(lines());
        editRow(ds, 0, "qty", 3);
        appendRow(ds, 20, "招牌", 1.5);
        QVERIFY(ds.moveTo(1));
        QVERIFY(ds.deleteRecord());

        ClientDataSet copy;
        copy.copyFrom(ds);
        QCOMPARE(showLog(copy), showLog(ds));
        QCOMPARE(copy.recordCount(), ds.recordCount());
        editRow(copy, 0, "content", "另");
        QVERIFY(showLog(copy) != showLog(ds)); // the copy is independent

        // A source with an edit in progress can't be copied: its row is neither posted nor
        // cancelled. Callers must do one or the other first.
        QVERIFY(ds.edit());
        QVERIFY_THROWS_EXCEPTION(DataSetError, copy.copyFrom(ds));
    }

    void eventsFireAroundEachOperation()
    {
        ClientDataSet ds;
        QStringList calls;
        // Builds a handler that writes down its own name. The list is captured by reference so
        // that the handlers share it; the name is copied, since the argument is gone when the
        // handler runs.
        auto note = [&calls](const char *name) { return [&calls, name](ClientDataSet &) { calls << name; }; };
        ds.events.beforeInsert = note("beforeInsert");
        // Runs when the new row exists and accepts values, before afterInsert, which makes it the
        // place for defaults.
        ds.events.onNewRecord = [&calls](ClientDataSet &d) {
            calls << "onNewRecord";
            d.setValue("qty", 1);
        };
        ds.events.afterInsert = note("afterInsert");
        ds.events.beforeEdit = note("beforeEdit");
        ds.events.afterEdit = note("afterEdit");
        ds.events.beforePost = note("beforePost");
        ds.events.afterPost = note("afterPost");
        ds.events.beforeDelete = note("beforeDelete");
        ds.events.afterDelete = note("afterDelete");
        ds.events.afterScroll = note("afterScroll");
        ds.open(lines());
        QCOMPARE(calls, QStringList{"afterScroll"});

        calls.clear();
        QVERIFY(ds.append());
        QCOMPARE(ds.asFloat("qty"), 1.0); // the default of the new row
        QVERIFY(ds.post());
        QCOMPARE(calls, QStringList({"beforeInsert", "onNewRecord", "afterInsert", "afterScroll", "beforePost", "afterPost"}));

        calls.clear();
        // The cursor is still on the appended row, so going to the first one fires afterScroll,
        // the first name expected below.
        ds.first();
        QVERIFY(ds.edit());
        ds.setValue("qty", 2);
        QVERIFY(ds.deleteRecord()); // posts first, then deletes
        QCOMPARE(calls, QStringList({"afterScroll", "beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeDelete",
                                     "afterDelete", "afterScroll"}));
    }

    void beforeEventsCanRefuse()
    {
        ClientDataSet ds;
        ds.open(lines());
        // A handler refuses by throwing AbortAction. The dataset catches it and the operation
        // returns false, so the caller sees no exception.
        ds.events.beforePost = [](ClientDataSet &d) {
            if (d.asFloat("qty") <= 0)
                throw AbortAction{};
        };
        QVERIFY(ds.edit());
        ds.setValue("qty", 0);
        QVERIFY(!ds.post());
        // After a refused post the edit stays open with its value, to be corrected or cancelled.
        QCOMPARE(ds.state(), DataSetState::Edit);
        ds.next(); // a refused post keeps the cursor where it is
        QCOMPARE(ds.currentRow(), 0);
        // The edit has to be cancelled first: deleteRecord() posts a pending edit before deleting,
        // so the refusing beforePost would otherwise stop it before beforeDelete is reached.
        ds.cancel();
        QVERIFY(!ds.hasChanges());

        ds.events.beforeDelete = [](ClientDataSet &) { throw AbortAction{}; };
        QVERIFY(!ds.deleteRecord());
        QCOMPARE(ds.recordCount(), 3);
        ds.events.beforeInsert = [](ClientDataSet &) { throw AbortAction{}; };
        QVERIFY(!ds.append());
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.state(), DataSetState::Browse);
    }

    void programmaticInsertGuard()
    {
        ClientDataSet ds;
        ds.open(lines());
        ds.setProgrammaticInsertOnly(true);
        ClientDataSetModel model(&ds);
        QVERIFY(!ds.append());
        QVERIFY(!ds.insert());
        // The guard also holds for rows added through the item model, not only for direct calls.
        QVERIFY(!model.insertRows(model.rowCount(), 1));
        QCOMPARE(ds.recordCount(), 3);
        {
            // The scope object lifts the guard while it lives, so the braces matter: inserts are
            // refused again once the block ends.
            ProgrammaticInsertScope scope;
            QVERIFY(ds.append());
            QVERIFY(ds.post());
        }
        QCOMPARE(ds.recordCount(), 4);
        bool flag = false;
        // The bound flag is read at each insert, not copied when bound: append() is refused while
        // it is false and works as soon as it turns true, with no new binding.
        ProgrammaticInsertScope::bindFlag(&flag);
        QVERIFY(!ds.append());
        flag = true;
        QVERIFY(ds.append());
        ds.cancel();
        // The binding is static and points at a local variable, so it must be removed before the
        // function returns. The flag is still true, so the refusal that follows shows that it is
        // no longer consulted.
        ProgrammaticInsertScope::bindFlag(nullptr);
        QVERIFY(!ds.append());
    }

    void assignedValuesTakeTheFieldsType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // "error" when the assignment is refused

        QTest::newRow("number text into an integer") << "goodsid" << QVariant("42") << "42";
        // An empty text clears a number field; it does not store 0.
        QTest::newRow("empty text into an integer is null") << "goodsid" << QVariant("") << "null";
        QTest::newRow("word into an integer") << "goodsid" << QVariant("abc") << "error";
        QTest::newRow("C-locale decimal") << "qty" << QVariant("2.75") << "2.75";
        // Decimals are read with a point whatever the user's locale, and "2,75" is refused instead
        // of becoming 2 or 275.
        QTest::newRow("decimal comma refused") << "qty" << QVariant("2,75") << "error";
        QTest::newRow("date into a date-time") << "finishdate" << QVariant(QDate(2017, 8, 1)) << "2017-08-01 00:00:00";
        QTest::newRow("date text") << "finishdate" << QVariant("2017-08-02 09:30") << "2017-08-02 09:30:00";
        QTest::newRow("not a date") << "finishdate" << QVariant("2017-13-45") << "error";
        // The wire's fixed form is read directly; what it cannot be stays an error.
        QTest::newRow("wire form") << "finishdate" << QVariant(" 2017-08-02 09:30:07 ") << "2017-08-02 09:30:07";
        QTest::newRow("wire date") << "finishdate" << QVariant("2017-08-02") << "2017-08-02 00:00:00";
        QTest::newRow("no 30 February") << "finishdate" << QVariant("2017-02-30 09:30:07") << "error";
        QTest::newRow("no hour 24") << "finishdate" << QVariant("2017-08-02 24:00:00") << "error";
        QTest::newRow("letters in the wire form") << "finishdate" << QVariant("2017-08-0x 09:30:07") << "error";
        QTest::newRow("ISO form with T") << "finishdate" << QVariant("2017-08-02T09:30:07") << "2017-08-02 09:30:07";
        QTest::newRow("yes/no from 1") << "urgent" << QVariant(1) << "true";
        QTest::newRow("yes/no from text") << "urgent" << QVariant("0") << "false";
        QTest::newRow("number into text") << "content" << QVariant(2.5) << "2.5";
    }

    void assignedValuesTakeTheFieldsType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        ClientDataSet ds;
        ds.open(lines());
        QVERIFY(ds.edit());
        // The old value is kept to show that a refused assignment leaves the field exactly as it
        // was, not null or half converted.
        const QVariant before = ds.value(field);
        if (stored == QLatin1String("error")) {
            QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setValue(field, value));
            QCOMPARE(show(ds.value(field)), show(before));
        } else {
            ds.setValue(field, value);
            QCOMPARE(show(ds.value(field)), stored);
        }
    }

    void assignmentsNeedEditState()
    {
        ClientDataSet ds;
        ds.open(lines());
        // Outside Edit or Insert an assignment throws instead of opening an edit by itself.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setValue("qty", 1));
        QVERIFY(!ds.hasChanges());
    }

    void calculatedFieldsFollowTheRow()
    {
        ClientDataSet ds;
        ds.addCalculatedField(QStringLiteral("label"), ColumnType::Text);
        // Outputs are derived from the row's data fields, and only the calculated field is
        // assigned; the end of this test shows what happens otherwise.
        ds.events.onCalcFields = [](ClientDataSet &d) {
            d.setValue("label", d.asString("content") + "×" + d.asString("qty"));
        };
        ds.open(lines());
        QCOMPARE(ds.fieldCount(), 8);
        QCOMPARE(ds.asString("label"), QStringLiteral("门头×2.5"));
        // Row 1 is not the current row, so calculated values are there for rows the cursor has not
        // visited.
        QCOMPARE(ds.valueAt(1, 7).toString(), QStringLiteral("灯箱×1"));
        QVERIFY(ds.edit());
        ds.setValue("qty", 4);
        // The label follows the new qty at once, before the edit is posted.
        QCOMPARE(ds.asString("label"), QStringLiteral("门头×4"));
        // Even in Edit state a calculated field takes values only from onCalcFields.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setValue("label", "x"));
        QVERIFY(ds.post());
        // The calculated field is no part of the log.
        QCOMPARE(ds.changeLog().value(0).current.size(), 7);
        // A calc handler may not change data.
        ds.events.onCalcFields = [](ClientDataSet &d) { d.setValue("qty", 1); };
        // open() calculates the rows it loads, so the handler's forbidden assignment comes out of
        // open() itself.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.open(lines()));
    }

    void modelShowsAndEditsTheDataSet()
    {
        ClientDataSet ds;
        ds.addCalculatedField(QStringLiteral("twice"), ColumnType::Float);
        ds.events.onCalcFields = [](ClientDataSet &d) { d.setValue("twice", d.asFloat("qty") * 2); };
        // The model is attached while the dataset has no data columns or rows, so it must follow
        // the later open() by itself.
        ClientDataSetModel model(&ds);
        // The tester checks the model's answers and signals against the Qt model rules during the
        // steps below and reports a breach as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.open(lines());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("content"));

        const int qty = model.columnOf(QStringLiteral("qty"));
        QCOMPARE(model.data(model.index(0, qty)).toString(), QStringLiteral("2.5"));
        QCOMPARE(model.data(model.index(0, model.columnOf("finishdate"))).toString(), QStringLiteral("2017-08-01 14:05:00"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Editing a cell moves the dataset's cursor to that row and starts an edit there, but does
        // not post it.
        QVERIFY(model.setData(model.index(1, qty), QStringLiteral("3")));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.state(), DataSetState::Edit);
        // "twice" is already 3 × 2 = 6 although the edit is still pending.
        QCOMPARE(model.data(model.index(1, model.columnOf("twice"))).toString(), QStringLiteral("6"));
        // The dataset throws on a bad value; the model turns that into false, as views expect.
        QVERIFY(!model.setData(model.index(1, qty), QStringLiteral("three"))); // refused value
        QVERIFY(model.setData(model.index(2, qty), 5)); // leaving the row posts it
        // Only row 1 is logged: the 5 given to row 2 is still pending until the post() below.
        QCOMPARE(showLog(ds), "M(" + Row38 + ")->(38,16,灯箱布,灯箱,3,null,true)");

        // Calculated and read-only columns are not editable.
        QVERIFY(!(model.flags(model.index(0, model.columnOf("twice"))) & Qt::ItemIsEditable));
        model.setColumnReadOnly(QStringLiteral("by_goods"), true);
        QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("x")));
        QVERIFY(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QVERIFY(ds.post());
        {
            ProgrammaticInsertScope scope;
            QVERIFY(ds.append());
        }
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 4);
        // Cancelling an append removes the new row from the model as well, so the count returns to
        // 3.
        ds.cancel();
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("38"));
    }

    void modelColumnsByName()
    {
        ClientDataSet ds;
        ClientDataSetModel model(&ds);
        // Gives each column its field, title and read-only mark. Model columns are then numbered
        // by this list: column 0 is "content", which is field 3 of the dataset. The list is set
        // before open() and has to survive it.
        model.setColumns({{QStringLiteral("content"), QStringLiteral("内容"), false},
                          {QStringLiteral("goodsid"), QStringLiteral("产品"), true}});
        ds.open(lines());
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("内容"));
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("Banner"));
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("门头2")));
        QVERIFY(ds.post());
        QCOMPARE(ds.asString("content"), QStringLiteral("门头2"));
    }

    void opensFromTheRealProvider()
    {
        xh::test::TestServer srv;
        xh::transport::ConnectionParams p;
        p.port = srv.port();
        p.sessionId = QStringLiteral("{6B0D3E1A-2222-4C2B-9D3E-ABCDEFABCDEF}");
        p.signature = QStringLiteral("<t> <linux> <()(Build2017080401)>");
        xh::transport::ServerConnection conn(p);
        conn.open();
        xh::transport::TServerMethods1Client proxy(&conn);
        proxy.XT_LoginAccout(1);
        // The account set is chosen before the user logs in, and both calls use the connection
        // that later supplies the data.
        const QJsonArray login = proxy.XT_LoginUser(xh::transport::textArray(
            {"1", QString::number(srv.demo().adminStaffId), QString::number(srv.demo().adminStaffId),
             xh::test::AdminPassword, "1", p.sessionId}));
        QCOMPARE(xh::transport::replyText(login, 0), QStringLiteral("0"));

        ClientDataSet ds;
        // The call sets what the connection's provider delivers, and openFromProvider() then
        // fetches it, so each open needs its request made first on the same connection.
        proxy.AA_GetPackData(xh::transport::textArray({"0", "aa_department", "departmentid,name,useflag", "departmentid asc", "1", ""}));
        ds.openFromProvider(conn);
        // Expected figures are read from the server's own database, so the test doesn't depend on
        // how many departments the demo data has.
        QCOMPARE(ds.recordCount(), srv.db().scalar(QStringLiteral("select count(*) from aa_department")).toInt());
        QCOMPARE(ds.fieldDef(0).name, QStringLiteral("departmentid"));
        QCOMPARE(ds.fieldDef(0).type, ColumnType::Int);
        QCOMPARE(ds.fieldDef(2).type, ColumnType::Bool);
        QCOMPARE(ds.asString("name"), srv.db().scalar(QStringLiteral("select name from aa_department order by departmentid limit 1")).toString());

        // The structure also comes with no rows.
        proxy.AA_GetPackData(xh::transport::textArray({"0", "aa_department", "departmentid,name", "", "1", "departmentid=0"}));
        ds.openFromProvider(conn);
        QVERIFY(ds.isEmpty());
        QCOMPARE(ds.fieldCount(), 2);
        QCOMPARE(ds.fieldDef(1).type, ColumnType::Text);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The class is declared in this
// source file, so its .moc is included after it.
QTEST_GUILESS_MAIN(TstClientDataSet)
#include "tst_clientdataset.moc"
