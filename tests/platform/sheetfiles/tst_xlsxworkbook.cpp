// The .xlsx reader on packages made here part by part: every kind of cell (shared, rich and
// inline text, numbers, booleans, error values, dates and times by built-in and own formats,
// the 1904 date system, cells and rows without references), parts wherever the relations
// put them, the kind told by content, and the workbooks and sheets it refuses, a sheet too
// large to span among them.
#include "platform/sheetfiles/Workbook.h"
#include "platform/sheetfiles/XlsxWorkbook.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using namespace xh::sheets;

namespace {

using XlsxParts = QMap<QString, QByteArray>;

// Builds small workbooks in memory as a map from zip entry name to content, zips them into a
// temporary directory and reads them back through OpenWorkbook. xlsxBook supplies the usual parts
// around the rows, strings and styles a test gives, and xlsxReadS opens the file and returns its
// sheet "S". The tests of formats and serial numbers need no file: they call the static functions
// of XlsxWorkbook directly.
const QByteArray XlsxMainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray XlsxRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Ids follow the order of the list, rId1 first, so the r:id values in the workbook part must match
// that order.
QByteArray xlsxRels(const QList<QPair<QByteArray, QByteArray>> &typeAndTarget)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    for (const auto &[type, target] : typeAndTarget)
        out += "<Relationship Id=\"rId" + QByteArray::number(++id) + "\" Type=\"" + XlsxRelNs + "/" + type + "\" Target=\"" + target + "\"/>";
    return out + "</Relationships>";
}

// The rows go in as they are, unescaped and unchecked, which lets a test pass in broken XML.
QByteArray xlsxSheetXml(const QByteArray &rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + XlsxMainNs + "><sheetData>" + rows + "</sheetData></worksheet>";
}

// A workbook of one sheet "S" in the usual places, with its shared strings and cell formats.
XlsxParts xlsxBook(const QByteArray &sheetRows, const QByteArray &strings = {}, const QByteArray &styles = {}, bool date1904 = false)
{
    XlsxParts p;
    p["_rels/.rels"] = xlsxRels({{"officeDocument", "xl/workbook.xml"}});
    p["xl/workbook.xml"] = "<?xml version=\"1.0\"?><workbook " + XlsxMainNs + ">" + (date1904 ? "<workbookPr date1904=\"1\"/>" : "")
                           + "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The worksheet comes first and so gets rId1, the id the sheet element above refers to.
    // Targets are relative to xl/.
    p["xl/_rels/workbook.xml.rels"] = xlsxRels({{"worksheet", "worksheets/sheet1.xml"}, {"sharedStrings", "sharedStrings.xml"}, {"styles", "styles.xml"}});
    p["xl/worksheets/sheet1.xml"] = xlsxSheetXml(sheetRows);
    // Cells of type "s" refer to these si elements by position, counted from zero.
    p["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><sst " + XlsxMainNs + ">" + strings + "</sst>";
    p["xl/styles.xml"] = "<?xml version=\"1.0\"?><styleSheet " + XlsxMainNs + ">" + styles + "</styleSheet>";
    return p;
}

// Returns a path inside dir, so dir must outlive its use. Failures end the program, since the
// QVERIFY macros cannot be used in a function that returns a value.
QString xlsxWrite(const QTemporaryDir &dir, const QString &name, const XlsxParts &parts)
{
    const QString path = dir.filePath(name);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot make a zip");
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QuaZipFile f(&zip);
        // A write of fewer bytes than given counts as a failure too.
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key())) || f.write(it.value()) != it.value().size())
            qFatal("cannot write a zip entry");
        f.close();
    }
    // Closing writes the zip's central directory, without which the file could not be opened as a
    // package.
    zip.close();
    return path;
}

// The workbook lives only for this expression; the sheet is returned by value. A SheetError from
// opening or reading passes to the caller.
Sheet xlsxReadS(const QString &path)
{
    return OpenWorkbook(path)->readSheet(QStringLiteral("S"));
}

} // namespace

class TstXlsxWorkbook : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void cellsOfEveryKind()
    {
        // The second string has two runs, to be joined as "福州 " with the preserved blank at its
        // end; the phonetic text in rPh must not appear.
        const QByteArray strings = "<si><t>名称</t></si>"
                                   "<si><r><t>福</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">州 </t></r><rPh sb=\"0\" eb=\"1\"><t>フク</t></rPh></si>";
        // A cell's s attribute counts the xf elements of cellXfs from zero: 1 is format 14, 5 is
        // format 2. The xf in cellStyleXfs must not be counted, or s="5" would land on format 20
        // and 12.5 would come out as a time.
        const QByteArray styles = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
                                  "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/></numFmts>"
                                  "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                                  "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"22\"/>"
                                  "<xf numFmtId=\"20\"/><xf numFmtId=\"2\"/><xf numFmtId=\"165\"/></cellXfs>";
        // Cells without a reference take the next column, so row 4 fills A4 and B4, and the row
        // without a number after it is row 5. Row 3 is absent. K2 has a style but no value.
        const QByteArray rows =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>数量</t></is></c><c r=\"D1\" t=\"str\"><f>\"日\"&amp;\"期\"</f><v>日期</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>13905910001</v></c><c r=\"C2\" s=\"1\"><v>42951</v></c>"
            "<c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"F2\" s=\"2\"><v>45656</v></c>"
            "<c r=\"G2\" s=\"3\"><v>42951.5</v></c><c r=\"H2\" s=\"4\"><v>0.75</v></c><c r=\"I2\" s=\"5\"><v>12.5</v></c>"
            "<c r=\"J2\" s=\"6\"><v>1.25</v></c><c r=\"K2\" s=\"1\"/></row>"
            "<row r=\"4\"><c><v>-2</v></c><c t=\"b\"><v>0</v></c></row>"
            "<row><c r=\"B5\" t=\"inlineStr\"><is><t></t></is></c></row>";
        const Sheet s = xlsxReadS(xlsxWrite(dir, QStringLiteral("kinds.xlsx"), xlsxBook(rows, strings, styles)));
        // The first row gives the header, and its blank cells are named F and the column number,
        // as C1 becomes F3. The list ends at J, so the empty K2 adds no column.
        QCOMPARE(s.header, (QStringList{"名称", "数量", "F3", "日期", "F5", "F6", "F7", "F8", "F9", "F10"}));
        QCOMPARE(s.rows.size(), 3); // the blank fifth row is left out
        // The long number keeps its digits, and dates follow the cell's style. 0.75 of a day is
        // 18:00:00; 1.25 under [h]:mm gives 06:00:00, the whole day being dropped.
        QCOMPARE(s.rows[0], (QStringList{"福州 ", "13905910001", "2017-08-04", "TRUE", "#DIV/0!", "2024-12-30", "2017-08-04 12:00:00",
                                         "18:00:00", "12.5", "06:00:00"}));
        // The absent row 3 lies between filled rows and is kept as ten empty texts, so later rows
        // keep their distance.
        QCOMPARE(s.rows[1], QStringList(10));
        QCOMPARE(s.rows[2], (QStringList{"-2", "FALSE", "", "", "", "", "", "", "", ""}));
    }

    void theDateSystemOf1904()
    {
        const QByteArray styles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
        // In this system serial 0 is 1904-01-01, and numbers are 1462 lower than in the 1900
        // system: 41489 here is the day 42951 is there. The dates stand in the first row, so they
        // are checked in the header.
        const Sheet s = xlsxReadS(xlsxWrite(dir, QStringLiteral("1904.xlsx"),
                                            xlsxBook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>41489</v></c></row>"
                                                     "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>",
                                                     {}, styles, true)));
        QCOMPARE(s.header, (QStringList{"1904-01-01", "2017-08-04"}));
    }

    // The package's relations decide where the parts are (absolute and relative targets);
    // the content, not the name, decides the kind.
    void partsWhereverTheRelationsSay()
    {
        XlsxParts p;
        // A target with a leading slash counts from the package root, not from the folder of the
        // part that names it.
        p["_rels/.rels"] = xlsxRels({{"officeDocument", "/book/wb.xml"}});
        // The sheets are listed against the order of their ids, so names must follow this list and
        // content must follow r:id.
        p["book/wb.xml"] = "<workbook " + XlsxMainNs + "><sheets><sheet name=\"第二\" sheetId=\"2\" r:id=\"rId2\"/>"
                           "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        // Relative to book/, the second target resolves to book/sheets/two.xml once the ".." is
        // taken out.
        p["book/_rels/wb.xml.rels"] = xlsxRels({{"worksheet", "/book/sheets/one.xml"}, {"worksheet", "sheets/../sheets/two.xml"},
                                                {"sharedStrings", "strings.xml"}});
        p["book/sheets/one.xml"] = xlsxSheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        p["book/sheets/two.xml"] = xlsxSheetXml("<row r=\"1\"><c r=\"B1\" t=\"s\"><v>1</v></c></row>");
        p["book/strings.xml"] = "<sst " + XlsxMainNs + "><si><t>一</t></si><si><t>二</t></si></sst>";
        // The file is a zip under an .xls name, so a reader choosing by extension would fail here.
        const QString path = xlsxWrite(dir, QStringLiteral("elsewhere.xls"), p);
        const std::unique_ptr<Workbook> book = OpenWorkbook(path);
        QCOMPARE(book->sheetNames(), (QStringList{"第二", "S"}));
        QCOMPARE(book->readSheet(QStringLiteral("S")).header, QStringList{"一"});
        // Only B1 is filled, so the blank first column is named F1.
        QCOMPARE(book->readSheet(QStringLiteral("第二")).header, (QStringList{"F1", "二"}));
        QVERIFY_THROWS_EXCEPTION(SheetError, book->readSheet(QStringLiteral("无此表")));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("sheetRows");
        QTest::addColumn<bool>("workbook"); // false: a zip that is no workbook
        QTest::newRow("no workbook in the zip") << QByteArray() << false;
        // The c element is not closed before the row ends.
        QTest::newRow("a sheet that is no XML") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></row>") << true;
        // The refused workbooks have one shared string, index 0, so 5 points past the list.
        QTest::newRow("a shared text that is not there") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>") << true;
        // XFD is column 16384, the last; XFE would be 16385.
        QTest::newRow("a column beyond XFD") << QByteArray("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>") << true;
        // The last row is 1048576, one less than this.
        QTest::newRow("a row beyond the last") << QByteArray("<row r=\"1048577\"><c><v>1</v></c></row>") << true;
        QTest::newRow("a number that is none") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>abc</v></c></row>") << true;
        // Two cells that would span 17 billion: refused at once, nothing of that size is made.
        QTest::newRow("too large to span") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                         "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>")
                                           << true;
    }
    void refused()
    {
        QFETCH(QByteArray, sheetRows);
        QFETCH(bool, workbook);
        const QString path = xlsxWrite(dir, QStringLiteral("refused.xlsx"),
                                       workbook ? xlsxBook(sheetRows, "<si><t>一</t></si>") : XlsxParts{{"hello.txt", "hello"}});
        // xlsxReadS both opens and reads, so the error may come from either step.
        QVERIFY_THROWS_EXCEPTION(SheetError, xlsxReadS(path));
    }

    void formatShapes_data()
    {
        using Shape = XlsxWorkbook::NumberShape;
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("shape");
        // A built-in id comes with an empty code here, so the id alone has to decide; the rows
        // with id 164 are decided by their code.
        QTest::newRow("general") << 0 << "" << int(Shape::Number);
        QTest::newRow("0.00") << 2 << "" << int(Shape::Number);
        QTest::newRow("14 m/d/yyyy") << 14 << "" << int(Shape::Date);
        QTest::newRow("22 date and time") << 22 << "" << int(Shape::DateTime);
        QTest::newRow("21 h:mm:ss") << 21 << "" << int(Shape::Time);
        QTest::newRow("31 年月日") << 31 << "" << int(Shape::Date);
        QTest::newRow("own yyyy-mm-dd") << 164 << "yyyy-mm-dd" << int(Shape::Date);
        QTest::newRow("own with time") << 164 << "yyyy/m/d h:mm" << int(Shape::DateTime);
        QTest::newRow("own elapsed hours") << 164 << "[h]:mm:ss" << int(Shape::Time);
        // The d in [Red] is no day, whereas the bracketed h in the row above does mean hours.
        QTest::newRow("own colour and number") << 164 << "[Red]#,##0.00" << int(Shape::Number);
        // The d, y and s stand in quotes and are plain text; in the next row a backslash does the
        // same for one letter.
        QTest::newRow("own quoted letters") << 164 << "0.0\" days\"" << int(Shape::Number);
        QTest::newRow("own escaped letters") << 164 << "0\\d" << int(Shape::Number);
        QTest::newRow("own scientific") << 164 << "0.00E+00" << int(Shape::Number);
        // With no hours or seconds beside it, m means month, not minute.
        QTest::newRow("own month name") << 164 << "mmm" << int(Shape::Date);
        QTest::newRow("own text") << 164 << "@" << int(Shape::Number);
    }
    void formatShapes()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(int, shape);
        QCOMPARE(int(XlsxWorkbook::ShapeOfFormat(id, code)), shape);
    }

    void serialTexts_data()
    {
        using Shape = XlsxWorkbook::NumberShape;
        QTest::addColumn<double>("serial");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        QTest::newRow("day 1") << 1.0 << int(Shape::Date) << false << "1900-01-01";
        // The 1900 system gives serial 60 to a 29 February 1900 that did not exist. Up to 59 days
        // count from 1899-12-31, from 61 on from 1899-12-30, so 59 and 61 give neighbouring days.
        QTest::newRow("day 59") << 59.0 << int(Shape::Date) << false << "1900-02-28";
        QTest::newRow("day 61") << 61.0 << int(Shape::Date) << false << "1900-03-01";
        QTest::newRow("2017-08-04") << 42951.0 << int(Shape::Date) << false << "2017-08-04";
        QTest::newRow("1904 day 0") << 0.0 << int(Shape::Date) << true << "1904-01-01";
        QTest::newRow("noon") << 42951.5 << int(Shape::DateTime) << false << "2017-08-04 12:00:00";
        // 86399.4 seconds must come out as 86399, neither a second short nor carried over to
        // midnight.
        QTest::newRow("a second before midnight") << (86399.4 / 86400) << int(Shape::Time) << false << "23:59:59";
        // A serial that no date can stand for is given as a plain number, whatever the shape asks;
        // 3000000 below is written without an exponent.
        QTest::newRow("negative stays a number") << -1.0 << int(Shape::Date) << false << "-1";
        QTest::newRow("after 9999 stays a number") << 3e6 << int(Shape::Date) << false << "3000000";
    }
    void serialTexts()
    {
        QFETCH(double, serial);
        QFETCH(int, shape);
        QFETCH(bool, date1904);
        QFETCH(QString, text);
        QCOMPARE(XlsxWorkbook::SerialText(serial, XlsxWorkbook::NumberShape(shape), date1904), text);
    }
};

// No application object is made, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TstXlsxWorkbook)
#include "tst_xlsxworkbook.moc"
