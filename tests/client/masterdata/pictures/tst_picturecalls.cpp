// The picture window's calls unit against the exact AA_Doc headers: every value quoted, the
// size text, the stored name, the bytes both ways and the export path.
#include "client/masterdata/pictures/PictureCalls.h"

#include <QRegularExpression>
#include <QTest>

using namespace xh::client;

namespace {
// toString gives an empty string for a JSON value that is not a string, so a number in the request
// fails wherever a text is expected: ids have to be sent as strings.
QStringList pictureTexts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}
} // namespace

class TstPictureCalls : public QObject {
    Q_OBJECT

private slots:
    // The kind selects the table, its key and the owner column together. Ascending key order puts
    // the newest picture last.
    void kindsAndLoad()
    {
        QCOMPARE(PictureKindOf(0).caption, QStringLiteral("员工图片"));
        QCOMPARE(PictureKindOf(1).caption, QStringLiteral("产品图片"));
        QCOMPARE(pictureTexts(PictureLoadRequest(0, 6)), (QStringList{"0", "aa_staffpic", "*", "staffpicid asc", "1", "staffid=6"}));
        QCOMPARE(pictureTexts(PictureLoadRequest(1, 12)), (QStringList{"0", "aa_goodspic", "*", "goodspicid asc", "1", "goodsid=12"}));
    }

    // Kilobytes are rounded down, never up: 2 MB and 5 bytes is 2097157 bytes, and the odd 5 are
    // dropped to give 2048K.
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << "0K";
        QTest::newRow("1023 bytes") << qint64(1023) << "0K";
        QTest::newRow("1024 bytes") << qint64(1024) << "1K";
        QTest::newRow("2048 bytes") << qint64(2048) << "2K";
        QTest::newRow("2 MB") << qint64(2 * 1024 * 1024 + 5) << "2048K";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(PictureSizeText(bytes), text);
    }

    // A GUID in braces with upper-case digits, then .zipx. The second call must give another name,
    // so that two pictures do not share a file.
    void storedNames()
    {
        const QString a = NewPictureStoredName();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.zipx$")).match(a).hasMatch(),
                 qPrintable(a));
        QVERIFY(a != NewPictureStoredName());
    }

    void headers()
    {
        const QString stored = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}.zipx");
        // The directory, the name and the suffix each hold an apostrophe, so quoting is tested in
        // every column made from the path. The size is passed in, so no such file has to exist.
        const PictureFile file = PictureFileOf(QStringLiteral("/home/甲/O'Neil's 照片/工牌.j'pg"), 2048);
        QCOMPARE(file.fileName, QStringLiteral("工牌.j'pg"));
        QCOMPARE(file.extension, QStringLiteral(".j'pg"));
        QCOMPARE(file.sizeText, QStringLiteral("2K"));
        // The second text is the action: 0 adds, 1 replaces, 2 deletes. The values must follow the
        // order of the column list. Apostrophes are doubled inside the SQL texts only. The last
        // three are the picture's row id, 0 as there is none yet, the owner and the operator.
        QCOMPARE(pictureTexts(PictureAddHeader(0, 6, 1, stored, file, QStringLiteral("2024-12-30 09:30:00"))),
                 (QStringList{"0", "0", "opid,opdate,filename,filetype,filesize,staffid,filepath,remark,username",
                              "1,'2024-12-30 09:30:00','{0F8FAD5B-D9CB-469F-A165-70867728950E}.zipx','.j''pg','2K',6,"
                              "'/home/甲/O''Neil''s 照片/工牌.j''pg','','工牌.j''pg'",
                              stored, "", "0", "6", "1"}));
        // Only the columns and values are compared here: the owner column becomes goodsid, the
        // suffix keeps its case, and 1023 bytes give 0K.
        QCOMPARE(pictureTexts(PictureAddHeader(1, 21, 3, stored, PictureFileOf(QStringLiteral("C:/a.JPG"), 1023), QStringLiteral("x")))
                     .mid(2, 2),
                 (QStringList{"opid,opdate,filename,filetype,filesize,goodsid,filepath,remark,username",
                              "3,'x','{0F8FAD5B-D9CB-469F-A165-70867728950E}.zipx','.JPG','0K',21,'C:/a.JPG','','a.JPG'"}));
        const QString old = QStringLiteral("{11111111-2222-3333-4444-555555555555}.zipx");
        // A replace leaves the column list empty and sends assignments instead, which do not touch
        // opid or opdate. It carries both the new and the old stored name, and row id 17.
        QCOMPARE(pictureTexts(PictureReplaceHeader(0, 6, 1, stored, old, 17, file)),
                 (QStringList{"0", "1", "",
                              "filepath='/home/甲/O''Neil''s 照片/工牌.j''pg',username='工牌.j''pg',"
                              "filename='{0F8FAD5B-D9CB-469F-A165-70867728950E}.zipx',filetype='.j''pg',filesize='2K'",
                              stored, old, "17", "6", "1"}));
        // A delete needs no SQL text and no new name, just the old stored name and the row id.
        QCOMPARE(pictureTexts(PictureDeleteHeader(1, 21, 3, old, 17)), (QStringList{"1", "2", "", "", "", old, "17", "21", "3"}));
    }

    // Only the end of the name counts, and its case does not matter: a.JPEG stays as it is, while
    // a.jpg.bak gets a further .jpg. Another suffix is kept and added to, not replaced.
    void exportPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("no suffix") << "/tmp/工牌" << "/tmp/工牌.jpg";
        QTest::newRow(".jpg") << "/tmp/a.jpg" << "/tmp/a.jpg";
        QTest::newRow(".JPG") << "/tmp/a.JPG" << "/tmp/a.JPG";
        QTest::newRow(".jpeg") << "/tmp/a.jpeg" << "/tmp/a.jpeg";
        QTest::newRow(".JPEG") << "/tmp/a.JPEG" << "/tmp/a.JPEG";
        QTest::newRow("another suffix") << "/tmp/a.png" << "/tmp/a.png.jpg";
        QTest::newRow(".jpg inside the name") << "/tmp/a.jpg.bak" << "/tmp/a.jpg.bak.jpg";
    }
    void exportPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(PictureExportPath(chosen), path);
    }
};

// These functions work on plain values, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstPictureCalls)
#include "tst_picturecalls.moc"
