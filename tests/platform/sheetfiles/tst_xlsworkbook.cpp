// The .xls reader in this process, on damaged copies of a test workbook: each damage that
// would have libfreexl walk memory it does not have (a record longer than it is, a second
// size for a sheet, sector chains that run out of the file or in a circle) is refused in
// words before libfreexl sees the file. A reader that let one through would end this test
// program, not fail one of its rows.
#include "platform/sheetfiles/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>

using namespace xh::sheets;

namespace {

// Runs the reader over one fixture and a series of spoiled copies of it. The fixture is loaded
// once and its layout checked, because the damages patch fixed offsets or records found by walking
// the stream. A table pairs an editing function with the opening words of the expected refusal.
// The test then copies the fixture bytes, applies the edit, writes the result to a temporary file
// and expects a SheetError from opening it or from reading its sheets.
QByteArray xlsFixtureBytes(const char *name)
{
    // With XH_SOURCE_DIR unset the path begins at /tests, the open fails and the empty result is
    // caught in initTestCase.
    QFile f(qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/import/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// cells.xls as make_fixtures.py wrote it: 512-byte sectors, its workbook stream in sectors
// 0 to 7 (file bytes 512 to 4607), the directory in sector 9.
constexpr int XlsStreamAt = 512;
constexpr int XlsStreamSize = 4096;
// The header fills the first 512 bytes, so sector n starts at 512 * (n + 1); sector 9 starts at
// 5120.
constexpr int XlsDirectoryAt = 512 * 10;

// Reads two bytes without a range check, so at + 2 must not pass the end of b.
quint16 xlsWord(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// The file offset of the n-th BIFF record of that type in the workbook stream.
int xlsRecordAt(const QByteArray &b, quint16 type, int n = 0)
{
    // A record is a type word, a length word and the payload, hence the step of 4 plus the length.
    // n drops only on a matching type, so n = 1 returns the second match. The walk trusts the
    // lengths, so find a record before damaging one ahead of it.
    for (int at = XlsStreamAt; at + 4 <= XlsStreamAt + XlsStreamSize; at += 4 + xlsWord(b, at + 2))
        if (xlsWord(b, at) == type && n-- == 0)
            return at;
    qFatal("cells.xls has no such record");
}

void xlsPut16(QByteArray &b, int at, quint16 v)
{
    // The type of v decides how many bytes are written. data() detaches b, so bytes still shared
    // with the fixture stay as they were.
    qToLittleEndian(v, b.data() + at);
}

void xlsPut32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

constexpr quint16 XlsDimensions = 0x0200, XlsLabelSst = 0x00FD, XlsNumber = 0x0203, XlsRk = 0x027E;

using XlsDamage = std::function<void(QByteArray &)>;

} // namespace

// Lets a test column carry the function in a QVariant; it has to stand outside the namespace.
Q_DECLARE_METATYPE(XlsDamage)

class TstXlsWorkbook : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    // The undamaged bytes, set once in initTestCase; rows edit copies.
    QByteArray cells;

private slots:
    void initTestCase()
    {
        cells = xlsFixtureBytes("cells.xls");
        QVERIFY2(!cells.isEmpty(), "XH_SOURCE_DIR must name the source tree");
        // The layout the damages below rely on.
        QCOMPARE(xlsWord(cells, XlsStreamAt), quint16(0x0809));
        // Directory entries are 128 bytes long, so this is the second one; its name is UTF-16, and
        // its stream size lies 120 bytes in.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(cells.constData() + XlsDirectoryAt + 128), 8), QStringLiteral("Workbook"));
        QCOMPARE(qFromLittleEndian<quint32>(cells.constData() + XlsDirectoryAt + 128 + 120), quint32(XlsStreamSize));
    }

    // The counterpart of the damage rows: a reader that refused everything would pass those but
    // fail here.
    void theUndamagedWorkbookReads()
    {
        const QString path = dir.filePath(QStringLiteral("cells.xls"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(cells);
        out.close();
        const std::unique_ptr<Workbook> book = OpenWorkbook(path);
        QCOMPARE(book->sheetNames(), (QStringList{"数据", "空表"}));
        QCOMPARE(book->readSheet(QStringLiteral("数据")).rows.size(), 2);
    }

    void damagedWorkbooksAreRefusedInWords_data()
    {
        QTest::addColumn<XlsDamage>("damage");
        QTest::addColumn<QString>("refusal");
        const QString damaged = QStringLiteral("工作簿已损坏");
        // The records of the workbook stream.
        QTest::newRow("a record longer than it is (f257: the record walk loses its step and reads cells as a second size)")
            << XlsDamage([](QByteArray &b) { xlsPut16(b, xlsRecordAt(b, XlsLabelSst, 1) + 2, 199); }) << damaged;
        // Only the length word, two bytes into the record, changes: 12 where an RK cell has 10
        // bytes.
        QTest::newRow("a cell record of another length than its kind has")
            << XlsDamage([](QByteArray &b) { xlsPut16(b, xlsRecordAt(b, XlsRk) + 2, 12); }) << damaged;
        QTest::newRow("a record running past the end of the stream")
            << XlsDamage([](QByteArray &b) {
                   // Counted from zero, so this is the third end record, after those of the
                   // workbook globals and the first sheet.
                   const int eof = xlsRecordAt(b, 0x000A, 2); // the second sheet's end; zeros follow
                   // The zeros after the end record serve as a new record header at eof + 4, with
                   // its payload at eof + 8. The length is one byte more than remains: were eof
                   // 4000, 600 bytes would be left and 601 written.
                   xlsPut16(b, eof + 4 + 2, quint16(XlsStreamAt + XlsStreamSize - (eof + 8) + 1));
               })
            << damaged;
        // 9000 is above the 8224 bytes a BIFF8 record may carry, and also longer than the whole
        // stream.
        QTest::newRow("a record longer than any record may be")
            << XlsDamage([](QByteArray &b) { xlsPut16(b, xlsRecordAt(b, 0x000A, 2) + 4 + 2, 9000); }) << damaged;
        QTest::newRow("a second size for a sheet, one that can be had")
            << XlsDamage([](QByteArray &b) {
                   // A NUMBER payload has 14 bytes, as a DIMENSIONS payload does, so the record
                   // changes kind in place and the walk keeps its step. The row bound at 4 and the
                   // column bound at 10 make it 2 by 2.
                   const int at = xlsRecordAt(b, XlsNumber);
                   xlsPut16(b, at, XlsDimensions);
                   QByteArray dimensions(14, '\0');
                   qToLittleEndian<quint32>(2, dimensions.data() + 4);
                   qToLittleEndian<quint16>(2, dimensions.data() + 10);
                   b.replace(at + 4, 14, dimensions);
               })
            << damaged;
        QTest::newRow("a second size for a sheet, one libfreexl cannot allocate and then frees by")
            << XlsDamage([](QByteArray &b) {
                   const int at = xlsRecordAt(b, XlsNumber);
                   xlsPut16(b, at, XlsDimensions);
                   QByteArray dimensions(14, '\0');
                   // 0xFD000000 rows by 512 columns is about 2.17 trillion cells, a product whose
                   // low 32 bits are all zero.
                   qToLittleEndian<quint32>(0xFD000000, dimensions.data() + 4);
                   qToLittleEndian<quint16>(0x0200, dimensions.data() + 10);
                   b.replace(at + 4, 14, dimensions);
               })
            << damaged;
        QTest::newRow("a sheet of more cells than a sheet may span")
            << XlsDamage([](QByteArray &b) {
                   // Changes the sheet's own size record instead of adding a second, so the
                   // refusal is about size: 100000 * 256 is 25,600,000 cells.
                   const int at = xlsRecordAt(b, XlsDimensions);
                   xlsPut32(b, at + 4 + 4, 100000);
                   xlsPut16(b, at + 4 + 10, 256);
               })
            << QStringLiteral("工作表过大");
        // The compound file around it.
        QTest::newRow("the sector table in a sector beyond the file") << XlsDamage([](QByteArray &b) { xlsPut32(b, 76, 0x00FFFFFF); }) << damaged;
        QTest::newRow("a sector chain that runs in a circle")
            << XlsDamage([](QByteArray &b) {
                   // Header byte 76 holds the number of the first sector of the sector table,
                   // turned into a file offset here.
                   const int fat = 512 * (int(qFromLittleEndian<quint32>(b.constData() + 76)) + 1);
                   // Entry 3 names the sector after sector 3. Set to 1, the chain runs 0, 1, 2, 3,
                   // 1, 2, 3 and so on.
                   xlsPut32(b, fat + 4 * 3, 1);
               })
            << damaged;
        QTest::newRow("a sector chain that leaves the file")
            << XlsDamage([](QByteArray &b) {
                   const int fat = 512 * (int(qFromLittleEndian<quint32>(b.constData() + 76)) + 1);
                   xlsPut32(b, fat + 4 * 3, 0x00FFFF00);
               })
            << damaged;
        // 8192 bytes would need sixteen sectors, while the chain has eight.
        QTest::newRow("a stream longer than its sectors") << XlsDamage([](QByteArray &b) { xlsPut32(b, XlsDirectoryAt + 128 + 120, 8192); }) << damaged;
        QTest::newRow("the directory beyond the file") << XlsDamage([](QByteArray &b) { xlsPut32(b, 48, 0xFFFF); }) << damaged;
        // The field is a power of two: 9 stands for 512 bytes, 20 for 1,048,576.
        QTest::newRow("a sector size no compound file has") << XlsDamage([](QByteArray &b) { xlsPut16(b, 30, 20); }) << damaged;
        // Byte 3000 lies in sector 4, so the rest of the stream and the directory are gone too.
        QTest::newRow("cut short inside the stream") << XlsDamage([](QByteArray &b) { b.truncate(3000); }) << damaged;
        // Overwrites the eighth letter of the name, giving "Workbooq". The container is still
        // sound, hence the other refusal.
        QTest::newRow("no workbook stream")
            << XlsDamage([](QByteArray &b) { xlsPut16(b, XlsDirectoryAt + 128 + 14, 'q'); }) << QStringLiteral("不是可读取的Excel 97-2003工作簿");
    }
    void damagedWorkbooksAreRefusedInWords()
    {
        QFETCH(XlsDamage, damage);
        QFETCH(QString, refusal);
        QByteArray bytes = cells;
        damage(bytes);
        const QString path = dir.filePath(QStringLiteral("damaged.xls"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        try {
            const std::unique_ptr<Workbook> book = OpenWorkbook(path);
            // Damage may show only when a sheet's cells are read, and in either sheet, so both
            // opening and reading are inside the try.
            for (const QString &name : book->sheetNames())
                book->readSheet(name);
            QFAIL("the damaged workbook was read");
        } catch (const SheetError &e) {
            // The message has to be the refusal, a full-width colon and, at its end, the path of
            // the file.
            QVERIFY2(e.text().startsWith(refusal + QStringLiteral("：")), qPrintable(e.text()));
            QVERIFY2(e.text().endsWith(path), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TstXlsWorkbook)
#include "tst_xlsworkbook.moc"
