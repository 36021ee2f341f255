// Reading .xls workbooks made by another program: sheet names, the header row, and every
// cell as the sheet shows it; files that are no workbook are refused.
#include "platform/office/SheetReader.h"

#include <QTest>

using xh::office::Sheet;
using xh::office::SheetError;
using xh::office::SheetReader;

namespace {

QString fixture(const QString &name)
{
    return qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/import/") + name;
}

} // namespace

class TstSheetReader : public QObject {
    Q_OBJECT

private slots:
    void sheetNames()
    {
        QCOMPARE(SheetReader(fixture("cells.xls")).sheetNames(), (QStringList{"数据", "空表"}));
        QCOMPARE(SheetReader(fixture("customers.xls")).sheetNames(), (QStringList{"客户", "带星号"}));
    }

    void cellsAsTheSheetShowsThem()
    {
        const Sheet s = SheetReader(fixture("cells.xls")).readSheet(QStringLiteral("数据"));
        QCOMPARE(s.header, (QStringList{"电话", "数量", "日期", "名称", "备注", "单价"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0], (QStringList{"13905910001", "3", "2017-08-04", " 福州 ", "", "12.5"}));
        QCOMPARE(s.rows[1], (QStringList{"", "-2", "2024-12-30", "厦门", "x", "0.1"}));
        QCOMPARE(SheetReader(fixture("cells.xls")).readSheet(QStringLiteral("空表")).rows.size(), 0);
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("phone") << 13905910001.0 << "13905910001";
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("negative") << -2.0 << "-2";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("large") << 1e20 << "1e+20";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(xh::office::SheetNumberText(value), text);
    }

    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("text named .xls") << fixture("broken.xls");
        QTest::newRow("missing") << fixture("none.xls");
        QTest::newRow("a folder") << fixture("");
    }
    void unreadableFilesAreRefused()
    {
        QFETCH(QString, path);
        QVERIFY_THROWS_EXCEPTION(SheetError, SheetReader{path});
    }

    void anUnknownSheetIsRefused()
    {
        SheetReader r(fixture("cells.xls"));
        QVERIFY_THROWS_EXCEPTION(SheetError, r.readSheet(QStringLiteral("无此表")));
    }
};

QTEST_GUILESS_MAIN(TstSheetReader)
#include "tst_sheetreader.moc"
