// The requests of order pictures and documents: size texts, stored names, types, and the
// exact AA_Doc headers of an add, a batch row and a change.
#include "client/orders/docs/DocdetailCalls.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace xh::client;

// Checks the functions that build AA_Doc requests as plain values, with no server, window or file
// involved. Qt Test runs each slot with a _data partner once per row of that partner, and QFETCH
// picks the columns by name and type, so both sides must agree on them. Headers are compared as
// whole arrays, because the position of an entry is part of the contract, not just its text.
class TstDocdetailCalls : public QObject {
    Q_OBJECT

private slots:
    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1,500 bytes") << qint64(1500) << "1K";
        QTest::newRow("900 bytes") << qint64(900) << "0K";
        QTest::newRow("1,023 bytes") << qint64(1023) << "0K";
        QTest::newRow("1,024 bytes") << qint64(1024) << "1K";
        QTest::newRow("empty") << qint64(0) << "0K";
        // 3145733 bytes divided by 1024 is 3072 with 5 left over; the rest is dropped and the unit
        // stays K.
        QTest::newRow("3 MB") << qint64(3 * 1024 * 1024 + 5) << "3072K";
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DocSizeText(bytes), text);
    }

    void types_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("as spelled") << "/d/a.JPG" << ".JPG";
        QTest::newRow("last only") << "/d/a.tar.gz" << ".gz";
        QTest::newRow("none") << "/d/readme" << "";
        // A search for the last dot in the whole path would give ".x/readme" here, so only the
        // file name may count.
        QTest::newRow("dotted folder, no extension") << "/d.x/readme" << "";
    }
    void types()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QCOMPARE(DocFileType(path), type);
    }

    void storedNames()
    {
        static const QRegularExpression form(QRegularExpression::anchoredPattern(
            QStringLiteral("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.zipx")));
        const QString a = NewDocStoredName();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        // 38 characters for the braced id (32 hex digits, 4 hyphens, 2 braces) plus 5 for ".zipx".
        QCOMPARE(a.size(), 43);
        QVERIFY(NewDocStoredName() != a);
    }

    void addHeader()
    {
        const DocRecord r{12, 3, "2026-12-13 10:00:00", "{N}.zipx", ".png", "1K", "C:\\图\\it's.png", "客户's 稿", "it's.png"};
        // The values follow the column order: numbers stand bare, texts are quoted, and a quote
        // inside a text is doubled. The second argument becomes entry 6.
        QCOMPARE(DocAddHeader(r, 0),
                 (QJsonArray{"2", "0", "serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username",
                             "12,3,'2026-12-13 10:00:00','{N}.zipx','.png','1K','C:\\图\\it''s.png','客户''s 稿','it''s.png'",
                             "{N}.zipx", "", "0", "12", "3"}));
        // A retry after a refusal sends the id the refusal answered.
        QCOMPARE(DocAddHeader(r, 0).at(6), QJsonValue("0"));
    }

    void batchHeader()
    {
        const DocRecord r{12, 3, "2026-12-13 10:00:00", "{N}.zipx", ".txt", "0K", "/d/o'k.txt", "批量新增图文", "o'k.txt"};
        // Unlike the single add, serviceid comes sixth among the columns, and the stored name
        // fills both entries 4 and 5.
        QCOMPARE(DocBatchHeader(r),
                 (QJsonArray{"2", "0", "opid,opdate,filename,filetype,filesize,serviceid,filepath,remark,username",
                             "3,'2026-12-13 10:00:00','{N}.zipx','.txt','0K',12,'/d/o''k.txt','批量新增图文','o''k.txt'", "{N}.zipx",
                             "{N}.zipx", "0", "12", "3"}));
    }

    void changes_data()
    {
        QTest::addColumn<QStringList>("now"); // path, name, stored, type, size, remark
        QTest::addColumn<bool>("any");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing") << QStringList{"/a.png", "a.png", "{O}.zipx", ".png", "1K", "r"} << false << "";
        QTest::newRow("remark only") << QStringList{"/a.png", "a.png", "{O}.zipx", ".png", "1K", "终'稿"} << true << "remark='终''稿'";
        QTest::newRow("name only") << QStringList{"/a.png", "b", "{O}.zipx", ".png", "1K", "r"} << true << "username='b'";
        QTest::newRow("a new file")
            << QStringList{"/b.JPG", "b.JPG", "{N}.zipx", ".JPG", "2K", "r2"} << true
            << "filepath='/b.JPG',username='b.JPG',filename='{N}.zipx',filetype='.JPG',filesize='2K',remark='r2'";
        // Path and name are equal, yet the new stored name alone makes this a change, so the SET
        // carries only filename.
        QTest::newRow("same file again") << QStringList{"/a.png", "a.png", "{N}.zipx", ".png", "1K", "r"} << true << "filename='{N}.zipx'";
    }
    void changes()
    {
        QFETCH(QStringList, now);
        QFETCH(bool, any);
        QFETCH(QString, set);
        // Old and new values alternate, so each fixed old value must stand directly before its
        // counterpart from the row.
        const DocChange c{"/a.png", now[0], "a.png", now[1], "{O}.zipx", now[2], ".png", now[3], "1K", now[4], "r", now[5]};
        QCOMPARE(c.any(), any);
        QCOMPARE(DocChangeSet(c), set);
        const QJsonArray h = DocChangeHeader(c, 41, 12, 3);
        // The new stored name comes before the old one; they are equal when the file is kept.
        QCOMPARE(h, (QJsonArray{"2", "1", "", set, now[2], "{O}.zipx", "41", "12", "3"}));
        QCOMPARE(c.newFile(), now[2] != QLatin1String("{O}.zipx"));
    }

    void recordRead()
    {
        QCOMPARE(DocRecordRequest(41), (QJsonArray{"0", "v_ss_docdetail", "*", "docdetailid asc", "1", "docdetailid=41"}));
    }
};

// No application object is created, so code under test here must not need an event loop or
// widgets.
QTEST_APPLESS_MAIN(TstDocdetailCalls)
#include "tst_docdetailcalls.moc"
