/*
 * Compares, byte for byte, the error log files written below an application folder: one file a
 * day, in UTF-16LE, with a byte-order mark in front of each entry. The writer takes the folder
 * from the shared sign-in state, so init points that state at a new temporary folder before each
 * test and cleanup resets it. Formatting an entry and writing it are separate steps, tested apart.
 * A folder that cannot be used must lead to no file and no failure.
 */
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/SignInState.h"
#include "testday.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::client;

namespace {

// UTF-16LE of a text, byte by byte, low byte first.
QByteArray utf16le(const QString &text)
{
    // Built by hand, so the expected bytes depend neither on the machine's byte order nor on a
    // codec. U+4E2D gives 2D 4E; a character outside the BMP is two QChars and gives four bytes.
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

const QByteArray kBom("\xFF\xFE", 2);

// A file that cannot be opened reads as empty. The tests still notice, because their expected
// bytes begin with a mark.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestErrorLog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { signIn() = SignInState(); }

    void firstEntryCreatesFolderAndFile();
    void entriesEachGetTheirOwnMark();
    void entryTextIsStoredAsGiven_data();
    void entryTextIsStoredAsGiven();
    void dayChoosesTheFile();
    void todaysFileByDefault();
    void unusableFolderIsIgnored();
    void entryFormats();

private:
    std::unique_ptr<QTemporaryDir> appDir_;
    QDate day_{2017, 8, 4};
    // Spelled out instead of asking ErrorLogFilePath, so that the function's result can be checked
    // against it. It has to name the same day as day_.
    QString path() const { return appDir_->path() + QStringLiteral("/ErrorLog/2017-08-04.txt"); }
};

void TestErrorLog::init()
{
    // Replacing the pointer deletes the previous test's folder, so no file is carried from one
    // test to the next.
    appDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(appDir_->isValid());
    signIn() = SignInState();
    signIn().AppDir = appDir_->path();
}

void TestErrorLog::firstEntryCreatesFolderAndFile()
{
    QVERIFY(!QDir(appDir_->path() + QStringLiteral("/ErrorLog")).exists());
    WriteErrorLog(QStringLiteral("错A"), day_);
    QCOMPARE(ErrorLogFilePath(appDir_->path(), day_), path());
    // 错 is U+9519.
    QCOMPARE(readAll(path()), QByteArray("\xFF\xFE\x19\x95\x41\x00", 6));
}

void TestErrorLog::entriesEachGetTheirOwnMark()
{
    const QString first = FormatErrorLogEntry(QDateTime(day_, QTime(9, 5, 7)), QStringLiteral("90000"),
                                              QStringLiteral("Excel不能启动"));
    const QString second = FormatErrorLogEntry(QDateTime(day_, QTime(9, 5, 8)), QStringLiteral("90001"),
                                               QStringLiteral("再次失败"));
    WriteErrorLog(first, day_);
    WriteErrorLog(QString(), day_);
    WriteErrorLog(second, day_);
    // The two marks in a row come from the empty entry in the middle, which writes a mark and
    // nothing else.
    QCOMPARE(readAll(path()), kBom + utf16le(first) + kBom + kBom + utf16le(second));
}

void TestErrorLog::entryTextIsStoredAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("format-like") << QStringLiteral("100%s %d %n {0}");
    QTest::newRow("line ends kept") << QStringLiteral("a\nb\r\nc\r");
    QTest::newRow("outside the BMP") << QStringLiteral("图😀片");
    QTest::newRow("own mark inside") << QStringLiteral("x") + QChar(0xFEFF) + QStringLiteral("y");
    // At two bytes a character this makes 140000 bytes, and 140002 with the mark.
    QTest::newRow("long") << QString(70000, QChar(0x4E2D));
}

void TestErrorLog::entryTextIsStoredAsGiven()
{
    QFETCH(QString, text);
    WriteErrorLog(text, day_);
    QCOMPARE(readAll(path()), kBom + utf16le(text));
}

void TestErrorLog::dayChoosesTheFile()
{
    // An entry stamped before midnight but written after it goes to the new day's file.
    const QString entry = FormatErrorLogEntry(QDateTime(day_, QTime(23, 59, 59)), QStringLiteral("90000"),
                                              QStringLiteral("x"));
    // The file follows the day passed in, not the stamp inside the text.
    WriteErrorLog(entry, day_.addDays(1));
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(readAll(appDir_->path() + QStringLiteral("/ErrorLog/2017-08-05.txt")), kBom + utf16le(entry));
}

void TestErrorLog::todaysFileByDefault()
{
    // The day of the client's clock (the test day here).
    WriteErrorLog(QStringLiteral("today"));
    QCOMPARE(readAll(ErrorLogFilePath(appDir_->path(), xh::test::testDay())), kBom + utf16le(QStringLiteral("today")));
}

void TestErrorLog::unusableFolderIsIgnored()
{
    // The application folder is a plain file: no folder can be made under it.
    const QString file = appDir_->path() + QStringLiteral("/notafolder");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    signIn().AppDir = file;
    WriteErrorLog(QStringLiteral("lost"), day_);
    QCOMPARE(QFileInfo(file).size(), 0);

    // ErrorLog exists as a file: the day's file cannot be opened.
    QFile blocker(appDir_->path() + QStringLiteral("/ErrorLog"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    signIn().AppDir = appDir_->path();
    WriteErrorLog(QStringLiteral("lost"), day_);
    QVERIFY(!QFile::exists(path()));

    // No application folder known yet: nothing is written anywhere.
    signIn().AppDir.clear();
    // With an empty folder name the path would begin at the root of the file system, which is
    // where the check below looks.
    WriteErrorLog(QStringLiteral("lost"), day_);
    QVERIFY(!QFile::exists(QStringLiteral("/ErrorLog/2017-08-04.txt")));
}

void TestErrorLog::entryFormats()
{
    const QDateTime at(QDate(2017, 8, 4), QTime(14, 5, 0));
    QCOMPARE(FormatErrorLogEntry(at, QStringLiteral("90000"), QStringLiteral("无法创建Excel")),
             QStringLiteral("[2017-08-04 14:05:00]\t错误代码：90000\t错误信息：无法创建Excel\r\n"));
    // Gives one line for each message, joined by line ends with none after the last, while the
    // plain entry above ends with one. No messages therefore give an empty text.
    QCOMPARE(FormatImportErrorLogEntry(at, QStringLiteral("1"),
                                       {QStringLiteral("第2行 名称为空"), QStringLiteral("第5行 编号重复")}),
             QStringLiteral("【2017-08-04 14:05:00】\t1\t第2行 名称为空\r\n"
                            "【2017-08-04 14:05:00】\t1\t第5行 编号重复"));
    QCOMPARE(FormatImportErrorLogEntry(at, QStringLiteral("从盘点机导入数据"), {QStringLiteral("6901234")}),
             QStringLiteral("【2017-08-04 14:05:00】\t从盘点机导入数据\t6901234"));
    QCOMPARE(FormatImportErrorLogEntry(at, QStringLiteral("1"), {}), QString());
}

// Runs without any application object, which neither the file access nor the formatting here
// needs.
QTEST_APPLESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
