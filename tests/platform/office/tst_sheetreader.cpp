// Reading workbooks made by other programs through the sheet-reading helper: sheet names,
// the header row and every cell as the sheet shows it, the same for each .xls and its .xlsx
// twin; files that are no workbook are refused. Whatever the helper does (crash on a damaged
// file, hang, answer garbage, not start), the reader raises SheetError and this process
// goes on.
#include "platform/office/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>

using xh::office::Sheet;
using xh::office::SheetError;
using xh::office::SheetReader;

namespace {

QString sheetFixture(const QString &name)
{
    return qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/import/") + name;
}

// Puts XH_SHEET_READER back when it ends.
struct SheetReaderOverride {
    explicit SheetReaderOverride(const QString &program) : before(qgetenv("XH_SHEET_READER"))
    {
        qputenv("XH_SHEET_READER", QFile::encodeName(program));
    }
    ~SheetReaderOverride()
    {
        if (before.isEmpty())
            qunsetenv("XH_SHEET_READER");
        else
            qputenv("XH_SHEET_READER", before);
    }
    QByteArray before;
};

} // namespace

class TstSheetReader : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
            qFatal("cannot write a script");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(sheetFixture(QStringLiteral("cells.xls"))), "XH_SOURCE_DIR must name the source tree");
        QVERIFY2(!xh::office::SheetReaderProgram().isEmpty(), "the helper xh_sheetreader was not built");
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow(".xls") << "xls";
        QTest::newRow(".xlsx") << "xlsx";
    }
    void sheetNames()
    {
        QFETCH(QString, ext);
        QCOMPARE(SheetReader(sheetFixture("cells." + ext)).sheetNames(), (QStringList{"数据", "空表"}));
        QCOMPARE(SheetReader(sheetFixture("customers." + ext)).sheetNames(), (QStringList{"客户", "带星号"}));
    }

    void cellsAsTheSheetShowsThem_data() { sheetNames_data(); }
    void cellsAsTheSheetShowsThem()
    {
        QFETCH(QString, ext);
        const SheetReader book(sheetFixture("cells." + ext));
        const Sheet s = book.readSheet(QStringLiteral("数据"));
        QCOMPARE(s.header, (QStringList{"电话", "数量", "日期", "名称", "备注", "单价"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0], (QStringList{"13905910001", "3", "2017-08-04", " 福州 ", "", "12.5"}));
        QCOMPARE(s.rows[1], (QStringList{"", "-2", "2024-12-30", "厦门", "x", "0.1"}));
        QCOMPARE(book.readSheet(QStringLiteral("空表")).rows.size(), 0);
    }

    // Every sheet of each test workbook reads the same from the .xls and its .xlsx twin.
    void twinsReadAlike_data()
    {
        QTest::addColumn<QString>("book");
        for (const char *b : {"cells", "customers", "stocktake"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void twinsReadAlike()
    {
        QFETCH(QString, book);
        const SheetReader xls(sheetFixture(book + ".xls"));
        const SheetReader xlsx(sheetFixture(book + ".xlsx"));
        QCOMPARE(xlsx.sheetNames(), xls.sheetNames());
        for (const QString &name : xls.sheetNames()) {
            const Sheet a = xls.readSheet(name), b = xlsx.readSheet(name);
            QCOMPARE(b.header, a.header);
            QCOMPARE(b.rows, a.rows);
        }
    }

    // A workbook of a few kilobytes reads in a helper held to 200 MB of address space: no
    // part is read into a buffer the size of the largest part allowed (256 MB).
    void smallWorkbooksNeedLittleMemory_data() { sheetNames_data(); }
    void smallWorkbooksNeedLittleMemory()
    {
        QFETCH(QString, ext);
#ifdef XH_SANITIZED
        QSKIP("The address sanitizer reserves terabytes of address space for its shadow memory: no 200 MB limit holds it");
#endif
        SheetReaderOverride helper(
            script(QStringLiteral("limited.sh"), "ulimit -v 204800\nexec \"" + QFile::encodeName(xh::office::SheetReaderProgram()) + "\" \"$@\""));
        try {
            const SheetReader book(sheetFixture("cells." + ext));
            QCOMPARE(book.sheetNames(), (QStringList{"数据", "空表"}));
            QCOMPARE(book.readSheet(QStringLiteral("数据")).rows.size(), 2);
        } catch (const SheetError &e) {
            QFAIL(qPrintable(e.text()));
        }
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

    // Each refused in words that say why, the damaged copy on which libfreexl crashed
    // among them (told as damaged, not as a helper that ended).
    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("text named .xls") << sheetFixture("broken.xls") << "不是可读取的Excel工作簿：";
        QTest::newRow("text named .xlsx") << sheetFixture("broken.xlsx") << "不是可读取的Excel工作簿：";
        QTest::newRow("damaged, crashed the .xls library") << sheetFixture("crashes-freexl.xls") << "工作簿已损坏：";
        QTest::newRow("missing") << sheetFixture("none.xls") << "文件不存在：";
        QTest::newRow("a folder") << sheetFixture("") << "文件不存在：";
    }
    void unreadableFilesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        try {
            SheetReader{path};
            QFAIL("the file was read");
        } catch (const SheetError &e) {
            QVERIFY2(e.text().startsWith(refusal), qPrintable(e.text()));
        }
    }

    void anUnknownSheetIsRefused_data() { sheetNames_data(); }
    void anUnknownSheetIsRefused()
    {
        QFETCH(QString, ext);
        SheetReader r(sheetFixture("cells." + ext));
        QVERIFY_THROWS_EXCEPTION(SheetError, r.readSheet(QStringLiteral("无此表")));
    }

    // Damaged copies of the test workbooks (bytes changed at random places, the same each
    // run): each is read or refused in words, never by the helper ending, and this process
    // lives on.
    void damagedCopiesAreReadOrRefused()
    {
        QRandomGenerator random(43);
        int refused = 0, read = 0;
        for (const char *name : {"cells.xls", "cells.xlsx"}) {
            QFile f(sheetFixture(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray original = f.readAll();
            for (int copy = 0; copy < 40; ++copy) {
                QByteArray bytes = original;
                for (int i = 0; i < 8; ++i)
                    bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                const QString path = dir.filePath(QStringLiteral("damaged-%1-%2").arg(copy).arg(QLatin1String(name)));
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(bytes);
                out.close();
                try {
                    SheetReader r(path);
                    for (const QString &sheet : r.sheetNames())
                        r.readSheet(sheet);
                    ++read;
                } catch (const SheetError &e) {
                    QVERIFY2(!e.text().contains(QStringLiteral("表格读取程序")) && !e.text().startsWith(QStringLiteral("读取文件超时")),
                             qPrintable(path + QStringLiteral(": ") + e.text()));
                    ++refused;
                }
            }
        }
        QCOMPARE(read + refused, 80);
    }

    // A helper that crashes, ends with another code, answers garbage or half a reply, hangs,
    // or cannot be started: SheetError each time, saying which. The one that hangs is stopped
    // at the reader's time limit (a reader that waited for it would be told of an answer cut
    // short, a minute later) and does not live on.
    void whateverTheHelperDoes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("limitMs"); // the reader's time limit; 0: its own
        QTest::addColumn<QString>("error");
        const QString ended = QStringLiteral("读取文件时出错（表格读取程序意外结束）");
        const QString cutShort = QStringLiteral("读取文件时出错（表格读取程序的回答不完整）");
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << 0 << ended;
        QTest::newRow("ends with 3") << QByteArray("exit 3") << 0 << ended;
        QTest::newRow("answers garbage") << QByteArray("echo garbage") << 0 << cutShort;
        QTest::newRow("answers nothing") << QByteArray("exit 0") << 0 << cutShort;
        QTest::newRow("hangs") << QByteArray("echo $$ > \"$0.pid\"; exec sleep 60") << 1500 << QStringLiteral("读取文件超时");
        QTest::newRow("cannot start") << QByteArray() << 0 << QStringLiteral("无法启动表格读取程序");
    }
    void whateverTheHelperDoes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, limitMs);
        QFETCH(QString, error);
        const QString program = body.isEmpty() ? dir.filePath(QStringLiteral("no-such-helper")) : script(QStringLiteral("helper.sh"), body);
        QFile::remove(program + QStringLiteral(".pid"));
        SheetReaderOverride helper(program);
        struct LimitBack {
            int ms;
            ~LimitBack() { SheetReader::TimeLimitMs = ms; }
        } back{std::exchange(SheetReader::TimeLimitMs, limitMs > 0 ? limitMs : SheetReader::TimeLimitMs)};
        try {
            SheetReader{sheetFixture("cells.xls")};
            QFAIL("the reader took the helper's answer");
        } catch (const SheetError &e) {
            QVERIFY2(e.text().startsWith(error), qPrintable(e.text()));
        }
        QFile pidFile(program + QStringLiteral(".pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
            QVERIFY(pid > 0);
            QVERIFY2(::kill(pid, 0) != 0 && errno == ESRCH, "the helper that hung lives on");
        }
    }
};

QTEST_GUILESS_MAIN(TstSheetReader)
#include "tst_sheetreader.moc"
