// Shared documents (AA_Doc and AA_RecFile kind 3) through HTTP, sent by hand as a hostile
// operator would: the share list is a list of staff ids, tested by the server for every
// download; only the uploader replaces or deletes a document (administrators too); a stored
// name of any other form than "{GUID}.zipx" is refused; a document over the size limit is
// refused before anything is kept; the uploader's own path is read by him alone.
#include "orderfixture.h"

#include "common/packedfile.h"

#include <QDir>
#include <QFile>
#include <QUuid>

using namespace xh::test;

namespace {

// The params of a method of one request array (braces around one array would copy it).
QJsonArray docParams(const QJsonArray &request)
{
    QJsonArray params;
    params.append(request);
    return params;
}

QString docStoredName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

const QStringList AllRights{"1700503", "1700504", "1700505", "1700506", "1700507"};

} // namespace

class TstServerSharedDocs : public QObject, public OrderFixture {
    Q_OBJECT

    std::unique_ptr<TestClient> owner, reader, outsider;

    QString filePath(const QString &name) const { return QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name); }
    QString me(TestClient &c) { return QString::number(&c == admin.get() ? 1 : idOf(c)); }

    // A new document of c with the content, shared with the staff ids; [error, id].
    HttpReply upload(TestClient &c, const QString &stored, const QByteArray &content, const QString &shareIds, const QString &path = "D:\\私人\\a.txt",
                     const QString &shareNames = QString())
    {
        const QString values = QStringLiteral("%1,'2026-12-14 09:00:00','%2','.txt','0K','%5','%3','%4','','a.txt'")
                                   .arg(me(c), stored, shareIds, QString(path).replace(QLatin1Char('\''), QStringLiteral("''")), shareNames);
        return c.call(QStringLiteral("AA_Doc"),
                      {arr({"3", "0", "opid,opdate,filename,filetype,filesize,shareuser,shareids,filepath,remark,username", values, stored, "", "0", "0",
                            me(c)}),
                       QJsonValue(QString::fromLatin1(xh::PackFileStream(content).toBase64())), QJsonArray()});
    }
    HttpReply download(TestClient &c, const QString &stored) { return c.call(QStringLiteral("AA_RecFile"), docParams(arr({"3", stored}))); }
    HttpReply change(TestClient &c, int id, const QString &set, const QString &newStored, const QString &oldStored, const QByteArray &content)
    {
        return c.call(QStringLiteral("AA_Doc"),
                      {arr({"3", "1", "", set, newStored, oldStored, QString::number(id), QString::number(id), me(c)}),
                       content.isNull() ? QJsonValue(QJsonArray()) : QJsonValue(QString::fromLatin1(xh::PackFileStream(content).toBase64())),
                       QJsonArray()});
    }
    HttpReply remove(TestClient &c, int id, const QString &stored)
    {
        return c.call(QStringLiteral("AA_Doc"), {arr({"3", "2", "", "", "", stored, QString::number(id), QString::number(id), me(c)}), QJsonArray(),
                                                 QJsonArray()});
    }
    QString docRow(int id) { return row(QStringLiteral("select username, filename, shareids, shareuser, remark from oa_sharedoc where sharedocid=%1").arg(id)); }
    QByteArray storedBytes(const QString &stored)
    {
        QFile f(filePath(stored));
        return f.open(QIODevice::ReadOnly) ? xh::UnpackFileStream(f.readAll()) : QByteArray();
    }

private slots:
    void initTestCase()
    {
        start();
        owner = operatorWith(AllRights);
        reader = operatorWith(AllRights);
        outsider = operatorWith(AllRights);
        // The outsider's name is part of the reader's.
        db().exec(QStringLiteral("update aa_staff set name='王' where staffid=?1"), {idOf(*outsider)});
        db().exec(QStringLiteral("update aa_staff set name='王小五' where staffid=?1"), {idOf(*reader)});
    }
    void cleanupTestCase()
    {
        owner.reset();
        reader.reset();
        outsider.reset();
        stop();
    }

    // The share list is the staff members' ids, each once: the server writes their names; an
    // id that is no staff member is refused with nothing kept.
    void theShareListIsKeptByStaffId()
    {
        const QString stored = docStoredName();
        const HttpReply r = upload(*owner, stored, "plan", QStringLiteral("%1, %1,").arg(me(*reader)));
        QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(r.at(0)));
        const QString readerName = text(QStringLiteral("select name from aa_staff where staffid=%1").arg(me(*reader)));
        QCOMPARE(docRow(r.at(1).toInt()), QStringLiteral("a.txt %1 ,%2, %3 ").arg(stored, me(*reader), readerName));
        QCOMPARE(text(QStringLiteral("select opid from oa_sharedoc where sharedocid=%1").arg(r.at(1))), me(*owner));

        const int docs = number(QStringLiteral("select count(*) from oa_sharedoc"));
        const QString other = docStoredName();
        const HttpReply bad = upload(*owner, other, "x", QStringLiteral(",99999,"));
        QCOMPARE(bad.at(0), QStringLiteral("共享对象不存在，请重新选择！"));
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc")), docs);
        QVERIFY(!QFile::exists(filePath(other)));
    }

    // Must show: an operator outside the share list (his name 王 part of the listed 王小五)
    // neither downloads, nor replaces, nor deletes the document, whatever he sends; one on the list downloads it but changes nothing;
    // an administrator downloads any document and is held to the uploader rule like everyone.
    void anOperatorOutsideTheShareListCannotReachTheDocument()
    {
        const QString stored = docStoredName();
        const HttpReply up = upload(*owner, stored, "secret plan", QStringLiteral(",%1,").arg(me(*reader)));
        QVERIFY2(up.at(0).isEmpty(), qPrintable(up.at(0)));
        const int id = up.at(1).toInt();
        const QString before = docRow(id);

        const HttpReply got = download(*outsider, stored);
        QCOMPARE(got.status, 403);
        QCOMPARE(got.error(), QStringLiteral("该文档您没有查看权限！"));

        const QString replacement = docStoredName();
        HttpReply r = change(*outsider, id, QStringLiteral("filename='%1'").arg(replacement), replacement, stored, "overwritten");
        QVERIFY(!r.at(0).isEmpty());
        r = change(*outsider, id, QStringLiteral("remark='mine',shareids=',%1,'").arg(me(*outsider)), stored, stored, QByteArray());
        QVERIFY(!r.at(0).isEmpty());
        r = remove(*outsider, id, stored);
        QVERIFY(!r.at(0).isEmpty());
        QCOMPARE(docRow(id), before);
        QCOMPARE(storedBytes(stored), QByteArray("secret plan"));
        QVERIFY(!QFile::exists(filePath(replacement)));

        // On the list: the file, byte for byte; still not his to change or delete.
        const HttpReply mine = download(*reader, stored);
        QVERIFY2(mine.status == 200, qPrintable(mine.error()));
        QCOMPARE(xh::UnpackFileStream(mine.file().value_or(QByteArray())), QByteArray("secret plan"));
        // Every operator sees every document listed: another's is refused as another's, for
        // one on the list and one outside it alike.
        QCOMPARE(change(*reader, id, "remark='x'", stored, stored, QByteArray()).at(0), QStringLiteral("该文档不是由您上传，不能修改！"));
        QCOMPARE(remove(*reader, id, stored).at(0), QStringLiteral("该文档不是由您上传，不能删除！"));
        QCOMPARE(change(*outsider, id, "remark='x'", stored, stored, QByteArray()).at(0), QStringLiteral("该文档不是由您上传，不能修改！"));
        QCOMPARE(remove(*outsider, id, stored).at(0), QStringLiteral("该文档不是由您上传，不能删除！"));
        // A document that is not there is still not there.
        QCOMPARE(change(*reader, id + 1000, "remark='x'", stored, stored, QByteArray()).at(0), QStringLiteral("记录不存在或已被删除！"));
        QCOMPARE(docRow(id), before);
        // The uploader always downloads his own, even left out of his list.
        QCOMPARE(download(*owner, stored).status, 200);
        QCOMPARE(download(*admin, stored).status, 200);
        QVERIFY(!remove(*admin, id, stored).at(0).isEmpty());
        QCOMPARE(docRow(id), before);

        // Without the right to download, nothing either.
        auto noRight = operatorWith({"1700503"});
        db().exec(QStringLiteral("update oa_sharedoc set shareids='' where sharedocid=?1"), {id});
        QCOMPARE(download(*noRight, stored).status, 403);
        QCOMPARE(download(*outsider, stored).status, 200);

        // The uploader replaces the file (the old one goes) and deletes the document with it.
        r = change(*owner, id, QStringLiteral("filename='%1'").arg(replacement), replacement, stored, "new plan");
        QVERIFY2(r.at(0).isEmpty(), qPrintable(r.at(0)));
        QVERIFY(!QFile::exists(filePath(stored)));
        QCOMPARE(storedBytes(replacement), QByteArray("new plan"));
        QVERIFY2(remove(*owner, id, replacement).at(0).isEmpty(), "the uploader deletes");
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc where sharedocid=%1").arg(id)), 0);
        QVERIFY(!QFile::exists(filePath(replacement)));
    }

    // A private document's stored name (v_oa_sharedoc lists it to every reader) is served by
    // no other file kind: each kind serves the stored files of its own records alone, under the
    // read right of its table; a kind the server does not know is refused. A product picture
    // comes by its own kind to a reader of the products, by no other.
    void everyFileKindServesOnlyItsOwnFiles()
    {
        const QString stored = docStoredName();
        QVERIFY(upload(*owner, stored, "secret plan", QStringLiteral(",%1,").arg(me(*reader))).at(0).isEmpty());
        const QString picture = docStoredName();
        QDir().mkpath(QFileInfo(filePath(picture)).absolutePath());
        {
            QFile f(filePath(picture));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xh::PackFileStream("picture"));
        }
        db().exec(QStringLiteral("insert into aa_goodspic (goodsid, opid, filename) values (4, 1, ?1)"), {picture});
        auto noRight = operatorWith({});
        auto products = operatorWith({"0100703"});
        auto staff = operatorWith({"0100403"});
        auto orders = operatorWith(orderWindows());
        const auto got = [](TestClient &c, const char *kind, const QString &name) {
            const HttpReply r = c.call(QStringLiteral("AA_RecFile"), docParams(arr({QString::fromLatin1(kind), name})));
            if (r.status != 200)
                return QStringLiteral("refused %1").arg(r.status);
            const QByteArray bytes = r.file().value_or(QByteArray());
            return bytes.isEmpty() ? QStringLiteral("nothing") : QString::fromLatin1(xh::UnpackFileStream(bytes));
        };
        for (TestClient *c : {noRight.get(), products.get(), staff.get(), orders.get(), outsider.get()}) {
            for (const char *kind : {"0", "1", "2"}) {
                const QString r = got(*c, kind, stored);
                QVERIFY2(r == QLatin1String("nothing") || r == QLatin1String("refused 403"), qPrintable(QString::fromLatin1(kind) + QLatin1Char(' ') + r));
            }
            QCOMPARE(got(*c, "9", stored), QStringLiteral("refused 400"));
            QCOMPARE(got(*c, "x", stored), QStringLiteral("refused 400"));
        }
        QCOMPARE(got(*noRight, "0", stored), QStringLiteral("refused 403"));
        QCOMPARE(got(*reader, "3", stored), QStringLiteral("secret plan"));
        QCOMPARE(got(*products, "1", picture), QStringLiteral("picture"));
        QCOMPARE(got(*staff, "0", picture), QStringLiteral("nothing"));
        QCOMPARE(got(*products, "0", picture), QStringLiteral("refused 403"));
        QCOMPARE(got(*products, "3", picture), QStringLiteral("refused 403"));
        QCOMPARE(got(*noRight, "1", picture), QStringLiteral("refused 403"));
        QCOMPARE(got(*admin, "1", picture), QStringLiteral("picture"));
        QCOMPARE(got(*admin, "2", picture), QStringLiteral("nothing"));
    }

    // The editor's request names the staff of the share list by name (shareuser "张三、李四", no
    // ids): the names are the staff asked for, kept as their ids, and the document downloads to
    // them alone; a name that is no staff member's is refused in words with nothing kept; a
    // change of the names alone changes whom it is shared with.
    void aShareListGivenByNamesIsKeptAsItsStaff()
    {
        const QString readerName = text(QStringLiteral("select name from aa_staff where staffid=%1").arg(me(*reader)));
        const QString stored = docStoredName();
        const HttpReply up = upload(*owner, stored, "named plan", QString(), QStringLiteral("D:\\a.txt"), readerName);
        QVERIFY2(up.at(0).isEmpty(), qPrintable(up.at(0)));
        const int id = up.at(1).toInt();
        QCOMPARE(text(QStringLiteral("select shareids from oa_sharedoc where sharedocid=%1").arg(id)), QStringLiteral(",%1,").arg(me(*reader)));
        QCOMPARE(download(*outsider, stored).status, 403);
        QCOMPARE(download(*reader, stored).status, 200);

        const int docs = number(QStringLiteral("select count(*) from oa_sharedoc"));
        const QString other = docStoredName();
        const HttpReply unknown = upload(*owner, other, "x", QString(), QStringLiteral("D:\\a.txt"), QStringLiteral("%1、李四不在").arg(readerName));
        QCOMPARE(unknown.at(0), QStringLiteral("共享对象“李四不在”不存在，请重新选择！"));
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc")), docs);
        QVERIFY(!QFile::exists(filePath(other)));

        // The editor's change of the share list by its names alone.
        const QString outsiderName = text(QStringLiteral("select name from aa_staff where staffid=%1").arg(me(*outsider)));
        const HttpReply changed = change(*owner, id, QStringLiteral("shareuser='%1'").arg(outsiderName), stored, stored, QByteArray());
        QVERIFY2(changed.at(0).isEmpty(), qPrintable(changed.at(0)));
        QCOMPARE(text(QStringLiteral("select shareids from oa_sharedoc where sharedocid=%1").arg(id)), QStringLiteral(",%1,").arg(me(*outsider)));
        QCOMPARE(download(*reader, stored).status, 403);
        QCOMPARE(download(*outsider, stored).status, 200);
    }

    // Must show: a stored name of any other form is refused, for a download and for a save,
    // and nothing outside the folder is read or written.
    void aPathLikeStoredNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../../x.zipx");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\x.zipx");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("guid then a path") << QStringLiteral("{00000000-0000-0000-0000-000000000000}.zipx/../../x.zipx");
        QTest::newRow("other extension") << QStringLiteral("{00000000-0000-0000-0000-000000000000}.txt");
        QTest::newRow("trailing newline") << QStringLiteral("{00000000-0000-0000-0000-000000000000}.zipx\n");
    }
    void aPathLikeStoredNameIsRefused()
    {
        QFETCH(QString, name);
        const HttpReply got = download(*owner, name);
        QCOMPARE(got.status, 400);
        const int docs = number(QStringLiteral("select count(*) from oa_sharedoc"));
        const HttpReply up = upload(*owner, name, "x", QString());
        QVERIFY(!up.at(0).isEmpty());
        QCOMPARE(up.at(1), QStringLiteral("0"));
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc")), docs);
        // A change naming it as the new file keeps the document as it was.
        const QString stored = docStoredName();
        const HttpReply mine = upload(*owner, stored, "kept", QString());
        const int id = mine.at(1).toInt();
        QVERIFY(!change(*owner, id, QStringLiteral("filename='%1'").arg(QString(name).replace('\'', "''")), name, stored, "y").at(0).isEmpty());
        QCOMPARE(text(QStringLiteral("select filename from oa_sharedoc where sharedocid=%1").arg(id)), stored);
        QCOMPARE(storedBytes(stored), QByteArray("kept"));
    }

    // A document over the limit is refused in the client's words before anything is kept; one
    // of the limit's size is kept.
    void aDocumentOverTheLimitIsRefused()
    {
        const int docs = number(QStringLiteral("select count(*) from oa_sharedoc"));
        const QString big = docStoredName();
        const HttpReply r = upload(*owner, big, QByteArray(int(xh::kSharedDocumentMaxSize) + 1, '\0'), QString());
        QCOMPARE(r.at(0), QStringLiteral("文档不能大于20M，请重新选择！"));
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc")), docs);
        QVERIFY(!QFile::exists(filePath(big)));
        const QString fits = docStoredName();
        QVERIFY(upload(*owner, fits, QByteArray(int(xh::kSharedDocumentMaxSize), '\0'), QString()).at(0).isEmpty());
        QVERIFY(QFile::exists(filePath(fits)));
    }

    // The uploader's local path: his own list shows it, everybody else's an empty text, and
    // nobody else reads the table itself.
    void theUploadersPathIsHisAlone()
    {
        const QString stored = docStoredName();
        const int id = upload(*owner, stored, "x", QString(), QStringLiteral("C:\\Users\\老王\\机密.txt")).at(1).toInt();
        const auto path = [&](TestClient &c, const QString &table) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                       docParams(arr({"0", table, "sharedocid,filepath", "sharedocid asc", "1", QStringLiteral("sharedocid=%1").arg(id)})));
            const QJsonArray rows = r.result().toObject().value(QStringLiteral("rows")).toArray();
            return rows.isEmpty() ? QStringLiteral("<none>") : rows.at(0).toArray().at(1).toString();
        };
        QCOMPARE(path(*owner, "v_oa_sharedoc"), QStringLiteral("C:\\Users\\老王\\机密.txt"));
        QCOMPARE(path(*reader, "v_oa_sharedoc"), QString());
        QCOMPARE(path(*admin, "v_oa_sharedoc a"), QString());
        QCOMPARE(path(*owner, "oa_sharedoc"), QStringLiteral("C:\\Users\\老王\\机密.txt"));
        QCOMPARE(path(*reader, "oa_sharedoc"), QStringLiteral("<none>"));
    }
};

QTEST_GUILESS_MAIN(TstServerSharedDocs)
#include "tst_server_shareddocs.moc"
