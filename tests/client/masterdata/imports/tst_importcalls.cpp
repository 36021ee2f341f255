// The imports' requests and input handling against exact texts: keys and their preselected
// columns, the AA_InputData arrays of a row, the stock lookups, the checks of a stocktake
// line, the text file's encodings, lines and fields, and the result files.
#include "client/masterdata/imports/ImportCalls.h"

#include <QJsonDocument>
#include <QStringEncoder>
#include <QRandomGenerator>
#include <QTest>

using namespace xh::client;

namespace {

// Compact JSON has no spaces or line breaks, so one string comparison checks the order of the
// values and their kind as well: "3" in quotes is a string, a bare 3 would be a number.
QString importJson(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

class TstImportCalls : public QObject {
    Q_OBJECT

private slots:
    // Argument 1 yields the four master-data types, 8 the stocktake alone. The key counts are
    // pinned, so adding or dropping a key must be matched here. Type 0 spells its mail key Email
    // and type 2 e_mail; the two are not interchangeable.
    void typesOffered()
    {
        QStringList captions;
        for (const ImportTypeChoice &c : ImportTypesOffered(1))
            captions << QStringLiteral("%1 %2").arg(c.type).arg(c.caption);
        QCOMPARE(captions, (QStringList{"0 员工资料", "1 产品资料", "2 客户资料", "3 厂商资料"}));
        QCOMPARE(ImportTypesOffered(8).size(), 1);
        QCOMPARE(ImportTypesOffered(8).first().caption, QStringLiteral("盘点明细"));
        QCOMPARE(ImportKeys(0).size(), 27);
        QCOMPARE(ImportKeys(1).size(), 39);
        QCOMPARE(ImportKeys(2).size(), 21);
        QCOMPARE(ImportKeys(3).size(), 20);
        QVERIFY(ImportKeys(0).contains(QStringLiteral("Email")));
        QVERIFY(ImportKeys(2).contains(QStringLiteral("e_mail")));
        QCOMPARE(ImportKeys(8), (QStringList{"*编号", "*数量"}));
    }

    // The expected value is a zero-based index into columns, or -1 for no match. A starred key
    // accepts its caption with or without the star, and the leftmost match wins: 名称 before *名称
    // gives 0.
    void preselectedColumns_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain caption for a * key") << "*名称" << QStringList{"编号", "名称"} << 1;
        QTest::newRow("* caption for a * key") << "*名称" << QStringList{"编号", "*名称"} << 1;
        QTest::newRow("the first match") << "*名称" << QStringList{"名称", "*名称"} << 0;
        QTest::newRow("plain key") << "业务员" << QStringList{"业务员"} << 0;
        QTest::newRow("a * column does not match a plain key") << "业务员" << QStringList{"*业务员"} << -1;
        QTest::newRow("none") << "联系人" << QStringList{"电话"} << -1;
    }
    void preselectedColumns()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, columns);
        QFETCH(int, expected);
        QCOMPARE(PreselectedColumn(key, columns), expected);
    }

    // The second list runs parallel to the keys and holds each key's column, -1 for unmapped. {-1,
    // 0, -1} passes because *名称 has column 0; {2, -1, 1} maps both plain keys but not the starred
    // one, so the message comes back.
    void requiredKeys()
    {
        const QStringList keys{"编号", "*名称", "业务员"};
        QCOMPARE(MissingRequiredKey(keys, {-1, 0, -1}), std::nullopt);
        QCOMPARE(MissingRequiredKey(keys, {2, -1, 1}), std::optional<QString>(QStringLiteral("带*号的为必选字段，请重新选择！")));
    }

    // Mapped keys only, in the keys' order, values trimmed; the header [type, n, operator, row, "1"].
    void inputDataRow()
    {
        // Columns 1, 3 and 4 are mapped, so three captions and values go out and the header's
        // second entry is "3". The cell 鼓楼区 is left out because its key has -1, even though the
        // cell is filled.
        const InputDataRequest r = InputDataRow(2, 1, 3, {"编号", "*名称", "客户区域", "业务员", "联系电话"}, {-1, 1, -1, 3, 4},
                                                {"", "  导入客户乙 ", "鼓楼区", "不存在的业务员", " 0591-1"});
        QCOMPARE(importJson(r.header), QStringLiteral(R"(["2","3","1","3","1"])"));
        QCOMPARE(importJson(r.captions), QStringLiteral(R"(["*名称","业务员","联系电话"])"));
        QCOMPARE(importJson(r.values), QStringLiteral(R"(["导入客户乙","不存在的业务员","0591-1"])"));
        // A mapped cell holding nothing but blanks is still sent, as an empty string, and still
        // counts: the header says 2.
        const InputDataRequest blank = InputDataRow(2, 1, 2, {"*名称", "备注"}, {0, 1}, {"甲", "   "});
        QCOMPARE(importJson(blank.header), QStringLiteral(R"(["2","2","1","2","1"])"));
        QCOMPARE(importJson(blank.captions), QStringLiteral(R"(["*名称","备注"])"));
        QCOMPARE(importJson(blank.values), QStringLiteral(R"(["甲",""])"));
    }

    // A quote inside a code must be doubled, or it would end the SQL literal early: A'B becomes
    // 'A''B'. The leading space is part of the expected text, and the store number stands
    // unquoted.
    void stockLookups()
    {
        QCOMPARE(importJson(EmptyStocktakeRequest()), QStringLiteral(R"(["0","v_st_baldetail","*","baldetailid asc","1","balid=0"])"));
        QCOMPARE(StockByBarcodeCondition(QStringLiteral("A'B"), 2), QStringLiteral(" barcode='A''B' and storeid=2"));
        QCOMPARE(StockByCodeCondition(QStringLiteral("A'B"), 2), QStringLiteral(" by_goodsno='A''B' and storeid=2"));
    }

    void stocktakeLineChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("byBarcode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("parsed");
        QTest::newRow("fine") << "123" << "3" << true << "" << 3.0;
        QTest::newRow("zero") << "123" << "0" << true << "" << 0.0;
        QTest::newRow("fraction") << "123" << "2.5" << false << "" << 2.5;
        QTest::newRow("empty barcode") << "" << "5" << true << "导入产品条码为空，请修改！行(4)" << 0.0;
        // A code of one blank counts as empty.
        QTest::newRow("empty code") << " " << "5" << false << "导入产品编号为空，请修改！行(4)" << 0.0;
        QTest::newRow("letters") << "123" << "abc" << true << "导入产品的数量只能为数字，请重改！行(4)" << 0.0;
        QTest::newRow("empty quantity") << "123" << "" << true << "导入产品的数量只能为数字，请重改！行(4)" << 0.0;
        QTest::newRow("negative") << "123" << "-2" << true << "导入产品数量为负，请重改！行(4)" << 0.0;
    }
    void stocktakeLineChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(bool, byBarcode);
        QFETCH(QString, error);
        QFETCH(double, parsed);
        // Starts at a value no case expects, so an accepted line whose quantity was never stored
        // cannot pass as 0.
        double q = -99;
        const auto e = StocktakeLineError(code, quantity, 4, byBarcode, &q);
        QCOMPARE(e.value_or(QString()), error);
        // The quantity is compared for accepted lines alone; parsed has no meaning in the refused
        // rows.
        if (error.isEmpty())
            QCOMPARE(q, parsed);
    }

    // Fields by position between separators of any length; a field the line lacks is empty.
    void fieldsByPosition_data()
    {
        // Positions count from 1. In "123||3||x" with "||" the fields are 123, 3 and x, so
        // positions 1 and 2 give 123 and 3; position 4 of "123,3" gives an empty text.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("barcodeAt");
        QTest::addColumn<int>("quantityAt");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("123,3") << "123,3" << "," << 1 << 2 << "123" << "3";
        QTest::newRow("123,3,x") << "123,3,x" << "," << 1 << 2 << "123" << "3";
        QTest::newRow(",5 leaves the barcode empty") << ",5" << "," << 1 << 2 << "" << "5";
        QTest::newRow("no separator") << "123" << "," << 1 << 2 << "123" << "";
        QTest::newRow("empty line") << "" << "," << 1 << 2 << "" << "";
        QTest::newRow("quantity beyond the fields") << "123,3" << "," << 1 << 4 << "123" << "";
        QTest::newRow("swapped positions") << "3;123" << ";" << 2 << 1 << "123" << "3";
        QTest::newRow("long separator") << "123||3||x" << "||" << 1 << 2 << "123" << "3";
        QTest::newRow("tab") << "6901234567908\t12" << "\t" << 1 << 2 << "6901234567908" << "12";
    }
    void fieldsByPosition()
    {
        QFETCH(QString, line);
        QFETCH(QString, separator);
        QFETCH(int, barcodeAt);
        QFETCH(int, quantityAt);
        QFETCH(QString, barcode);
        QFETCH(QString, quantity);
        QCOMPARE(SplitStocktakeLine(line, separator, barcodeAt, quantityAt), (StocktakeFields{barcode, quantity}));
    }

    // A column position is a whole number above 0, and every text that is none is refused in
    // words that say so (0 no less than 2.5).
    void columnPositions_data()
    {
        // The written form matters, not just the value: 2.0 and 1e1 are refused although both are
        // whole, while surrounding blanks and a grouping comma are accepted. 10000 has a refusal
        // of its own for the upper bound.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 0: none
        QTest::addColumn<QString>("refusal");
        const QString aboveZero = QStringLiteral("条码列位置必须是大于0的整数！");
        QTest::newRow("1") << "1" << 1 << "";
        QTest::newRow("blanks") << " 3 " << 3 << "";
        QTest::newRow("9999") << "9,999" << 9999 << "";
        QTest::newRow("0") << "0" << 0 << aboveZero;
        QTest::newRow("-3") << "-3" << 0 << aboveZero;
        QTest::newRow("2.5") << "2.5" << 0 << aboveZero;
        QTest::newRow("abc") << "abc" << 0 << aboveZero;
        QTest::newRow("1e1") << "1e1" << 0 << aboveZero;
        QTest::newRow("2.0") << "2.0" << 0 << aboveZero;
        QTest::newRow("10000") << "10000" << 0 << "条码列位置超出范围（须小于10000），请重新输入！";
        // An empty text gives no position and yet no refusal, so a caller cannot take an empty
        // refusal as proof of a usable position.
        QTest::newRow("empty") << "" << 0 << "";
    }
    void columnPositions()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(QString, refusal);
        const TypedFigure read = ReadTypedFigure(text, ColumnPositionRule());
        // 0 can stand for no position because 0 itself is never accepted as one.
        QCOMPARE(ColumnPosition(read).value_or(0), expected);
        QCOMPARE(TypedFigureRefusal(QStringLiteral("条码列位置"), read, ColumnPositionRule()), refusal);
    }
    // Over generated texts (whole numbers around 0, with a point, a sign, grouped): a position is
    // taken exactly when it is a whole number above 0, and each refusal below the bound says
    // what a position is.
    void aPositionIsAWholeNumberAboveZero()
    {
        // The fixed seed gives the same 500 texts on each run, so a failure can be repeated.
        QRandomGenerator rng(20261218);
        for (int i = 0; i < 500; ++i) {
            // The upper bound is excluded: n runs from -30 to 29.
            const int n = rng.bounded(-30, 30);
            const int shape = rng.bounded(4);
            // For n = 7 the four shapes are "7", "7.5", " 7 " and "+7"; a negative n in the last
            // shape gives a text such as "+-4".
            const QString text = shape == 0   ? QString::number(n)
                                 : shape == 1 ? QString::number(n) + QStringLiteral(".5")
                                 : shape == 2 ? QStringLiteral(" %1 ").arg(n)
                                              : QStringLiteral("+%1").arg(n);
            const TypedFigure read = ReadTypedFigure(text, ColumnPositionRule());
            // A leading plus sign is expected to be refused even when the number is above 0, so
            // "+7" is no position.
            const bool position = (shape == 0 || shape == 2) && n > 0;
            QVERIFY2(ColumnPosition(read).has_value() == position, qPrintable(text));
            if (position)
                QCOMPARE(*ColumnPosition(read), n);
            else
                QCOMPARE(TypedFigureRefusal(QStringLiteral("数量列位置"), read, ColumnPositionRule()),
                         QStringLiteral("数量列位置必须是大于0的整数！"));
        }
    }

    // A byte-order mark chooses UTF-8 or UTF-16; without one the text is GB18030.
    void encodings_data()
    {
        // One text in four byte forms, with Chinese characters so that the encodings really differ
        // and with both CR LF and LF ends. The marks are put in front by hand because
        // QStringEncoder writes none by default.
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("条码A,3\r\n条码B,4\n");
        QStringEncoder gb("GB18030");
        QStringEncoder le(QStringConverter::Utf16LE);
        QStringEncoder be(QStringConverter::Utf16BE);
        QTest::newRow("GB18030") << QByteArray(gb.encode(text));
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE" + QByteArray(le.encode(text)));
        QTest::newRow("UTF-16BE with BOM") << QByteArray("\xFE\xFF" + QByteArray(be.encode(text)));
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        // A mark left in the decoded text would become part of the first line and fail the
        // comparison.
        QCOMPARE(StocktakeLines(DecodeStocktakeText(bytes)), (QStringList{"条码A,3", "条码B,4"}));
    }

    // CR LF, CR and LF each end one line. An empty line in the middle is kept, so the lines after
    // it keep their numbers; a line end at the very end adds no further line, and an empty text
    // has none.
    void lineEnds()
    {
        QCOMPARE(StocktakeLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(StocktakeLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
        QCOMPARE(StocktakeLines(QString()), QStringList());
    }

    // Each line ends CR LF (no extra CR), in GB18030 without a byte-order mark.
    void resultFiles()
    {
        // The bytes are compared whole, so a missing final line end or an added mark would show.
        // An empty list must give an empty file, without a lone CR LF.
        QStringEncoder gb("GB18030");
        const QByteArray expected = QByteArray(gb.encode(QStringLiteral("导入成功！行(2)\r\n导入失败！行(3)业务员\r\n")));
        QCOMPARE(ImportResultFileBytes({"导入成功！行(2)", "导入失败！行(3)业务员"}), expected);
        QVERIFY(!ImportResultFileBytes({"x"}).contains("\r\r"));
        QCOMPARE(ImportResultFileBytes({}), QByteArray());
    }
};

// Runs the tests under QCoreApplication, so no display or platform plugin is needed; a test that
// creates a widget would not work here. The .moc include below is required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstImportCalls)
#include "tst_importcalls.moc"
