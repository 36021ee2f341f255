// Datasets read straight from a reply's text must be the datasets the JSON tree gives,
// value for value and type for type, and refuse what it refuses.
#include "common/dataset.h"

#include <QJsonDocument>
#include <QMetaType>
#include <QTest>

using namespace xh;

// Checks the direct reader dataSetFromJsonText against a slower reference that parses the whole
// text with QJsonDocument and hands the object to dataSetFromJson. Accepted texts go through both,
// and the two datasets are turned into strings that show types as well as values before they are
// compared. Refused texts must give a given fault in the direct reader and, with one exception, be
// refused by the reference as well. Two further tests cover what a comparison of ordinary texts
// would miss: integers beyond a double's precision and extremely deep nesting.
Q_DECLARE_METATYPE(xh::DataSetFormatError::Fault)

namespace {

// The reference reader. Its faults are coarser than the direct reader's: a missing member comes
// back as an undefined value, which is no object, so it ends as NotADataSet where the direct
// reader is expected to say NoMember.
DataSet readThroughTree(const QByteArray &text, const char *member)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw DataSetFormatError("no JSON object", DataSetFormatError::Fault::NotJson);
    // A null member means that the top object itself is the dataset, as in a text without the
    // "result" wrapper.
    const QJsonValue v = member ? doc.object().value(QString::fromLatin1(member)) : QJsonValue(doc.object());
    if (!v.isObject())
        throw DataSetFormatError("not a dataset", DataSetFormatError::Fault::NotADataSet);
    return dataSetFromJson(v.toObject());
}

// Values equal and of the same type: QVariant's == would call 1 and 1.0 and "1" equal.
QString describe(const DataSet &ds)
{
    QStringList out;
    // A column becomes name:type, with :hidden added where it applies, so a difference in order,
    // type or hiding shows up in the compared string.
    for (const DataColumn &c : ds.columns)
        out << c.name + QLatin1Char(':') + columnTypeName(c.type) + (c.hidden ? QStringLiteral(":hidden") : QString());
    for (const QVariantList &row : ds.rows) {
        // A cell becomes type=value, so a double 1 gives "double=1" and a text 1 gives
        // "QString=1". A variant without a type has no type name and is written as "null". Byte
        // arrays go in as hex, because reading them as text could make different bytes look alike.
        QStringList cells;
        for (const QVariant &v : row)
            cells << QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "null") + QLatin1Char('=')
                         + (v.metaType().id() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                        : v.toString());
        out << QLatin1Char('[') + cells.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestDataSetReader : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheTreeReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("wrapped");
        // The six column types used by most rows below, as a bare member without a comma on either
        // side, so that it can be put before or after "rows".
        const QByteArray cols = R"("columns":[{"name":"id","type":"int"},{"name":"price","type":"float"},)"
                                R"({"name":"name","type":"text"},{"name":"made","type":"datetime"},)"
                                R"({"name":"ok","type":"bool"},{"name":"pic","type":"blob"}])";
        QTest::newRow("columns after the rows, as the server writes")
            << QByteArray(R"({"result":{"rows":[[1,2.5,"招牌","2017-08-04 09:30:00",true,"AAEC"],)"
                          "[2,3,\"a\\\"b\\\\c\\u00e9\",\"2017-08-04\",false,\"\"]]," + cols + "}}")
            << true;
        QTest::newRow("columns first, no wrapper")
            << QByteArray("{" + cols + R"(,"rows":[[7,-0.25,"x","2024-01-02 03:04:05",false,"AP8="]]})") << false;
        QTest::newRow("nulls in every column")
            << QByteArray(R"({"result":{"rows":[[null,null,null,null,null,null]],)" + cols + "}}") << true;
        // The converted values are not written down here: whatever the tree makes of 3.9 or false
        // in an int column, the direct reader must make the same of it.
        QTest::newRow("values of another JSON kind than the column")
            << QByteArray(R"({"result":{"rows":[["12",7,12,5,1,3],[3.9,"2.5",true,"x",0,null],[false,1e3,1.5,7,2.5,"AA=="]],)"
                          + cols + "}}")
            << true;
        // "rows" and "columns" also occur inside "before", and "result" inside "after". Only the
        // members at the right level count, so a reader that searched for the names would take the
        // wrong ones.
        QTest::newRow("other members passed over, nested")
            << QByteArray(R"({"before":{"rows":[1],"columns":[[{}]]},"result":{"meta":{"a":[1,{"b":null}]},)"
                          R"("rows":[[1,1,"a","2017-01-01",true,""]],)" + cols + R"(,"tail":"x"},"after":[[{"result":1}]]})")
            << true;
        QTest::newRow("no rows") << QByteArray(R"({"result":{"columns":[{"name":"a","type":"text"}],"rows":[]}})") << true;
        // A row of no cells is exactly as wide as a dataset of no columns, so it is accepted and
        // has to count the same in both readers.
        QTest::newRow("no columns, empty rows") << QByteArray(R"({"result":{"rows":[[]],"columns":[]}})") << true;
        QTest::newRow("a column's other members")
            << QByteArray(R"({"result":{"rows":[[5]],"columns":[{"size":[1,2],"name":"a","x":{"y":1},"type":"int"}]}})")
            << true;
        // Covers both spellings of the flag: true hides the column, while false must leave it as
        // if the flag were absent.
        QTest::newRow("a column hidden from the caller")
            << QByteArray(R"({"result":{"rows":[[null,5]],"columns":[{"name":"ar","type":"float","hidden":true},{"name":"b","type":"int","hidden":false}]}})")
            << true;
    }

    void readsWhatTheTreeReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, wrapped);
        const char *member = wrapped ? "result" : nullptr;
        const DataSet viaTree = readThroughTree(text, member);
        const DataSet direct = dataSetFromJsonText(text.toStdString(), member);
        // The strings are compared, not the datasets, so that a value of equal worth but another
        // type fails, and the failure prints both sides.
        QCOMPARE(describe(direct), describe(viaTree));
        QCOMPARE(direct.rowCount(), viaTree.rowCount());
        // The expectation is taken from the text itself: some column is hidden exactly when
        // "hidden":true occurs in it. A new data row must therefore write the flag without a blank
        // after the colon.
        QCOMPARE(direct.hiddenColumns().isEmpty(), !text.contains(R"("hidden":true)"));
    }

    // The faults go from the outside in: NotJson for a text that does not parse or is no object,
    // NoMember when "result" is absent, NotADataSet when it is no object, BadDataSet when its
    // contents do not fit.
    void refusesWhatIsNoDataSet_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<DataSetFormatError::Fault>("fault");
        using F = DataSetFormatError::Fault;
        QTest::newRow("no JSON") << QByteArray("not json") << F::NotJson;
        QTest::newRow("cut off") << QByteArray(R"({"result":{"rows":[[1],)") << F::NotJson;
        // The dataset is complete before the stray x, so the reader may not stop at its end: the
        // rest of the reply has to be checked as well.
        QTest::newRow("trailing text") << QByteArray(R"({"result":{"rows":[],"columns":[]}} x)") << F::NotJson;
        QTest::newRow("an array, not the reply object") << QByteArray("[1,2]") << F::NotJson;
        QTest::newRow("no result") << QByteArray(R"({"answer":{"rows":[],"columns":[]}})") << F::NoMember;
        QTest::newRow("result is an array") << QByteArray(R"({"result":[]})") << F::NotADataSet;
        QTest::newRow("result is text") << QByteArray(R"({"result":"x"})") << F::NotADataSet;
        QTest::newRow("no rows") << QByteArray(R"({"result":{"columns":[]}})") << F::BadDataSet;
        QTest::newRow("rows not an array") << QByteArray(R"({"result":{"rows":{},"columns":[]}})") << F::BadDataSet;
        QTest::newRow("a row too short")
            << QByteArray(R"({"result":{"rows":[[1]],"columns":[{"name":"a","type":"int"},{"name":"b","type":"int"}]}})")
            << F::BadDataSet;
        QTest::newRow("a row too long")
            << QByteArray(R"({"result":{"rows":[[1,2]],"columns":[{"name":"a","type":"int"}]}})") << F::BadDataSet;
        QTest::newRow("a row that is a number") << QByteArray(R"({"result":{"rows":[1],"columns":[]}})") << F::BadDataSet;
        QTest::newRow("an array in a row")
            << QByteArray(R"({"result":{"rows":[[[1]]],"columns":[{"name":"a","type":"int"}]}})") << F::BadDataSet;
        QTest::newRow("an unknown type")
            << QByteArray(R"({"result":{"rows":[],"columns":[{"name":"a","type":"money"}]}})") << F::BadDataSet;
        QTest::newRow("a column without a name")
            << QByteArray(R"({"result":{"rows":[],"columns":[{"type":"int"}]}})") << F::BadDataSet;
        QTest::newRow("a name that is a number")
            << QByteArray(R"({"result":{"rows":[],"columns":[{"name":5,"type":"int"}]}})") << F::BadDataSet;
        QTest::newRow("letters in an integer column")
            << QByteArray(R"({"result":{"rows":[["x"]],"columns":[{"name":"a","type":"int"}]}})") << F::BadDataSet;
        // 1e300 is a valid JSON number but lies far above the 64-bit limit of about 9.2e18, so it
        // must be refused and not clipped.
        QTest::newRow("a number too large for an integer column")
            << QByteArray(R"({"result":{"rows":[[1e300]],"columns":[{"name":"a","type":"int"}]}})") << F::BadDataSet;
        QTest::newRow("text in a yes/no column")
            << QByteArray(R"({"result":{"rows":[["yes"]],"columns":[{"name":"a","type":"bool"}]}})") << F::BadDataSet;
        QTest::newRow("yes/no in a number column")
            << QByteArray(R"({"result":{"rows":[[true]],"columns":[{"name":"a","type":"float"}]}})") << F::BadDataSet;
        QTest::newRow("two row lists")
            << QByteArray(R"({"result":{"rows":[[1]],"rows":[[2]],"columns":[{"name":"a","type":"int"}]}})") << F::BadDataSet;
    }

    void refusesWhatIsNoDataSet()
    {
        QFETCH(QByteArray, text);
        QFETCH(DataSetFormatError::Fault, fault);
        try {
            dataSetFromJsonText(text.toStdString(), "result");
            // Reached only if nothing was thrown. QFAIL records the failure and leaves the method,
            // so the checks after the try block are not run for such a text.
            QFAIL("the text was read as a dataset");
        } catch (const DataSetFormatError &e) {
            // The fault is compared for the direct reader only; of the tree, the check further
            // down asks no more than that it throws.
            QCOMPARE(e.fault, fault);
            // The first character of the message is zero when the message is empty, so this
            // demands some text to show or log.
            QVERIFY(*e.what());
        }
        // The tree refuses the same texts (two row lists aside: a JSON object keeps one).
        if (QByteArray(QTest::currentDataTag()) != "two row lists")
            QVERIFY_THROWS_EXCEPTION(DataSetFormatError, readThroughTree(text, "result"));
    }

    // Identifiers above 2^53 keep their last digits, in both readers.
    void wholeNumbersKeepEveryDigit()
    {
        // The first number is 2^53 + 1, which a double cannot hold: passing through one would give
        // 9007199254740992. The second is one above the lowest 64-bit value, where a double would
        // round to -9223372036854775808.
        const QByteArray text = R"({"result":{"rows":[[9007199254740993],[-9223372036854775807]],"columns":[{"name":"id","type":"int"}]}})";
        for (const DataSet &ds : {dataSetFromJsonText(text.toStdString(), "result"), readThroughTree(text, "result")}) {
            QCOMPARE(ds.rows[0][0].toLongLong(), Q_INT64_C(9007199254740993));
            QCOMPARE(ds.rows[1][0].toLongLong(), Q_INT64_C(-9223372036854775807));
        }
    }

    // Nesting deep enough to overflow a recursive parser's stack is only a cost in memory.
    void deepNestingIsNoCrash()
    {
        // The tree reader is not asked here, because QJsonDocument limits its nesting depth and
        // would refuse both texts.
        const int depth = 200000;
        const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
        // The nesting sits in a member that is passed over, so the reader has to get through all
        // of it and still find the dataset behind it.
        const QByteArray passedOver = R"({"x":)" + nested + R"(,"result":{"rows":[[1]],"columns":[{"name":"a","type":"int"}]}})";
        QCOMPARE(dataSetFromJsonText(passedOver.toStdString(), "result").rows.at(0).at(0).toLongLong(), 1);
        // The same nesting in place of the rows: the outer array is the row list, the next one a
        // row, and the third an array where a cell belongs, which is refused.
        const QByteArray inRows = R"({"result":{"rows":)" + nested + R"(,"columns":[]}})";
        QVERIFY_THROWS_EXCEPTION(DataSetFormatError, dataSetFromJsonText(inRows.toStdString(), "result"));
    }
};

QTEST_APPLESS_MAIN(TestDataSetReader)
#include "tst_datasetreader.moc"
