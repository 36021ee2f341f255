// Pictures and documents of business orders (AA_Doc kind 2) through HTTP: an add keeps the
// record with the session's operator and the packed file; a change without a new file keeps
// the file; a new file replaces the old one and removes it; names that are no stored names,
// owners that are no orders, other operators' records and changes of owner or uploader are
// refused, and a refused add answers id 0.
#include "testserver.h"

#include "common/packedfile.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>
#include <memory>

using xh::test::HttpReply;
using xh::test::TestClient;
using xh::test::TestServer;

namespace {

QJsonArray odBytes(const QByteArray &bytes)
{
    QJsonArray a;
    for (char c : bytes)
        a.append(int(uchar(c)));
    return a;
}

QString odStoredName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

} // namespace

class TstServerOrderDocs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::optional<TestClient> admin;
    int adminId = 0;

    QString filePath(const QString &name) const { return QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name); }

    HttpReply add(TestClient &c, int opId, qint64 owner, const QString &name, const QByteArray &content, const QString &claimedOp = {})
    {
        const QString values = QStringLiteral("%1,%2,'2026-12-13 09:00:00','%3','.png','1K','C:\\a.png','首稿','a.png'")
                                   .arg(owner)
                                   .arg(claimedOp.isEmpty() ? QString::number(opId) : claimedOp)
                                   .arg(name);
        return c.call(QStringLiteral("AA_Doc"),
                      {TestClient::texts({"2", "0", "serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username", values,
                                          name, "", "0", QString::number(owner), QString::number(opId)}),
                       odBytes(xh::PackFileStream(content)), QJsonArray()});
    }
    HttpReply change(TestClient &c, int opId, const QString &id, const QString &set, const QString &newName, const QString &oldName,
                     const QJsonArray &bytes)
    {
        return c.call(QStringLiteral("AA_Doc"), {TestClient::texts({"2", "1", "", set, newName, oldName, id, "1", QString::number(opId)}),
                                                 bytes, QJsonArray()});
    }
    QVariant field(const QString &column, const QString &id)
    {
        return srv->db().scalar(QStringLiteral("select %1 from ss_docdetail where docdetailid=?1").arg(column), {id.toLongLong()});
    }
    int count() { return srv->db().scalar(QStringLiteral("select count(*) from ss_docdetail")).toInt(); }
    // An operator who may edit an order's pictures (设计样图's 编辑图文), signed in as c.
    int designer(const QString &name, const QString &password, TestClient &c)
    {
        const int id = srv->addOperator(name, password);
        srv->db().execScript(QStringLiteral("insert or ignore into xt_authority (authorityid, name) values (70, '设计');"
                                            "insert or ignore into xt_authoritydetail (authorityid, tablecode) values (70, '0600107');"
                                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 70);")
                                 .arg(id));
        if (c.login(id, password).at(0) != QLatin1String("0"))
            qFatal("the designer cannot sign in");
        return id;
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        srv->db().exec(QStringLiteral("insert into ss_service (serviceid, billcode, billstate) values (1, 'YW1', 0)"));
        adminId = srv->demo().adminStaffId;
        admin.emplace(srv->port());
        QCOMPARE(admin->login(adminId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    // The record with the session's operator (whatever the value list says) and a file that
    // unpacks to what was sent; the view names the uploader.
    void anAddKeepsTheRecordAndItsFile()
    {
        const QByteArray content(1500, 'p');
        const QString name = odStoredName();
        const HttpReply r = add(*admin, adminId, 1, name, content, QStringLiteral("999"));
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        QVERIFY(id.toLongLong() > 0);
        QCOMPARE(field(QStringLiteral("serviceid"), id).toLongLong(), 1);
        QCOMPARE(field(QStringLiteral("opid"), id).toLongLong(), adminId);
        QCOMPARE(field(QStringLiteral("filename"), id).toString(), name);
        QCOMPARE(field(QStringLiteral("filesize"), id).toString(), QStringLiteral("1K"));
        QCOMPARE(field(QStringLiteral("filepath"), id).toString(), QStringLiteral("C:\\a.png"));
        QFile f(filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(xh::UnpackFileStream(f.readAll()), content);
        const HttpReply read = admin->call(QStringLiteral("AA_GetDataSet"),
                                           QJsonArray{QJsonValue(TestClient::texts({"0", "v_ss_docdetail", "*", "docdetailid asc", "1", "docdetailid=" + id}))});
        QVERIFY2(read.status == 200, qPrintable(read.error()));
        const QJsonArray columns = read.result().toObject().value(QStringLiteral("columns")).toArray();
        QCOMPARE(columns.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("docdetailid"));
        QCOMPARE(read.result().toObject().value(QStringLiteral("rows")).toArray().size(), 1);
    }

    // Refusals of an add: nothing stored, no file left, id 0 (so that a retry is a clean add).
    void aRefusedAddStoresNothingAndAnswersZero_data()
    {
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such order") << qint64(77) << odStoredName() << QStringLiteral("业务单据不存在或已被删除！");
        QTest::newRow("a path for a name") << qint64(1) << QStringLiteral("../x.zipx") << QStringLiteral("文件名不正确：../x.zipx");
        QTest::newRow("no stored name") << qint64(1) << QString() << QStringLiteral("文件名不正确：");
    }
    void aRefusedAddStoresNothingAndAnswersZero()
    {
        QFETCH(qint64, owner);
        QFETCH(QString, name);
        QFETCH(QString, error);
        const HttpReply r = add(*admin, adminId, owner, name, "abc");
        QCOMPARE(r.at(0), error);
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(count(), 0);
        QVERIFY(QDir(QDir(srv->dataDir()).filePath(QStringLiteral("files/1"))).entryList(QDir::Files).isEmpty());
    }

    // The record is written before its file: when the file cannot be kept the record goes
    // again and the reply's id is 0, not the id of a record that no longer exists.
    void anAddWhoseFileIsRefusedAnswersZero()
    {
        const QString name = odStoredName();
        QCOMPARE(add(*admin, adminId, 1, name, "first").at(0), QString());
        const HttpReply again = add(*admin, adminId, 1, name, "second");
        QCOMPARE(again.at(0), QStringLiteral("文件已存在，请重新上传！"));
        QCOMPARE(again.at(1), QStringLiteral("0"));
        QCOMPARE(count(), 1);
    }

    // A remark-only change: no bytes, equal names; the record changes, the file stays.
    void aChangeWithoutAFileKeepsTheFile()
    {
        const QString name = odStoredName();
        const QString id = add(*admin, adminId, 1, name, "content").at(1);
        const HttpReply r = change(*admin, adminId, id, QStringLiteral("remark='终稿'"), name, name, QJsonArray());
        QCOMPARE(r.at(0), QString());
        QCOMPARE(r.at(1), id);
        QCOMPARE(field(QStringLiteral("remark"), id).toString(), QStringLiteral("终稿"));
        QCOMPARE(field(QStringLiteral("filename"), id).toString(), name);
        QVERIFY(QFile::exists(filePath(name)));
    }

    // A new file: the record names it, the old file is removed.
    void aNewFileReplacesTheOldOne()
    {
        const QString first = odStoredName();
        const QString id = add(*admin, adminId, 1, first, "old").at(1);
        const QString second = odStoredName();
        const HttpReply r = change(*admin, adminId, id,
                                   QStringLiteral("filepath='C:\\b.jpg',username='b.jpg',filename='%1',filetype='.jpg',filesize='0K'").arg(second),
                                   second, first, odBytes(xh::PackFileStream("new")));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(field(QStringLiteral("filename"), id).toString(), second);
        QVERIFY(!QFile::exists(filePath(first)));
        QFile f(filePath(second));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(xh::UnpackFileStream(f.readAll()), QByteArray("new"));
    }

    // Refused changes leave the record and its file as they were.
    void aRefusedChangeChangesNothing_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("newName");
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("another order") << QStringLiteral("serviceid=2") << false << false << QStringLiteral("不能改变文件的所属单据或上传人！");
        QTest::newRow("another uploader") << QStringLiteral("opid=5,remark='x'") << false << false
                                          << QStringLiteral("不能改变文件的所属单据或上传人！");
        QTest::newRow("a new name without bytes") << QStringLiteral("remark='x'") << true << false << QStringLiteral("文件内容已损坏：");
    }
    void aRefusedChangeChangesNothing()
    {
        QFETCH(QString, set);
        QFETCH(bool, newName);
        QFETCH(bool, bytes);
        QFETCH(QString, error);
        const QString name = odStoredName();
        const QString id = add(*admin, adminId, 1, name, "content").at(1);
        const QString next = newName ? odStoredName() : name;
        const HttpReply r = change(*admin, adminId, id, set, next, name, bytes ? odBytes(xh::PackFileStream("x")) : QJsonArray());
        QVERIFY2(r.at(0).startsWith(error), qPrintable(r.at(0)));
        QCOMPARE(field(QStringLiteral("serviceid"), id).toLongLong(), 1);
        QCOMPARE(field(QStringLiteral("opid"), id).toLongLong(), adminId);
        QCOMPARE(field(QStringLiteral("remark"), id).toString(), QStringLiteral("首稿"));
        QCOMPARE(field(QStringLiteral("filename"), id).toString(), name);
        QVERIFY(QFile::exists(filePath(name)));
    }

    // Another operator may add to the order but not change what the first one uploaded; the
    // uploader himself may.
    void onlyTheUploaderChangesARecord()
    {
        TestClient c(srv->port());
        const int other = designer(QStringLiteral("小王"), QStringLiteral("Other-pw1"), c);
        const QString name = odStoredName();
        const QString adminsId = add(*admin, adminId, 1, name, "content").at(1);
        const HttpReply refused = change(c, other, adminsId, QStringLiteral("remark='改'"), name, name, QJsonArray());
        QCOMPARE(refused.at(0), QStringLiteral("该项目图文不是由您上传，不能修改！"));
        QCOMPARE(field(QStringLiteral("remark"), adminsId).toString(), QStringLiteral("首稿"));

        const QString own = odStoredName();
        const HttpReply added = add(c, other, 1, own, "mine");
        QCOMPARE(added.at(0), QString());
        QCOMPARE(field(QStringLiteral("opid"), added.at(1)).toLongLong(), other);
        QCOMPARE(change(c, other, added.at(1), QStringLiteral("remark='改'"), own, own, QJsonArray()).at(0), QString());
        QCOMPARE(field(QStringLiteral("remark"), added.at(1)).toString(), QStringLiteral("改"));
        // Naming another operator in the request is refused outright.
        QCOMPARE(add(c, adminId, 1, odStoredName(), "x").status, 403);
    }

    // The same holds for a delete: another operator's record and file stay.
    void onlyTheUploaderDeletesARecord()
    {
        TestClient c(srv->port());
        const int other = designer(QStringLiteral("小李"), QStringLiteral("Other-pw2"), c);
        auto remove = [&](const QString &id, const QString &name) {
            return c.call(QStringLiteral("AA_Doc"),
                          {TestClient::texts({"2", "2", "", "", "", name, id, "1", QString::number(other)}), QJsonArray(), QJsonArray()});
        };
        const QString name = odStoredName();
        const QString adminsId = add(*admin, adminId, 1, name, "content").at(1);
        const HttpReply refused = remove(adminsId, name);
        QCOMPARE(refused.at(0), QStringLiteral("该项目图文不是由您上传，不能删除！"));
        QCOMPARE(refused.at(1), adminsId);
        QCOMPARE(field(QStringLiteral("filename"), adminsId).toString(), name);
        QVERIFY(QFile::exists(filePath(name)));

        const QString own = odStoredName();
        const QString ownId = add(c, other, 1, own, "mine").at(1);
        QCOMPARE(remove(ownId, own).at(0), QString());
        QVERIFY(field(QStringLiteral("filename"), ownId).isNull());
        QVERIFY(!QFile::exists(filePath(own)));
    }

    // A download (AA_RecFile kind 2) sends the file of a record of an order the operator may
    // see, byte for byte; a stored name of no record, or of an order hidden from a restricted
    // operator, gets nothing; a name that is no stored name is refused.
    void aDownloadIsTheFileOfAVisibleOrdersRecord()
    {
        const QByteArray content("\x00\x01picture\xff", 11);
        const QString name = odStoredName();
        QCOMPARE(add(*admin, adminId, 1, name, content).at(0), QString());
        auto receive = [](TestClient &c, const QString &kind, const QString &stored) {
            return c.call(QStringLiteral("AA_RecFile"), QJsonArray{TestClient::texts({kind, stored})});
        };
        const HttpReply got = receive(*admin, "2", name);
        QVERIFY2(got.status == 200, qPrintable(got.error()));
        const QByteArray packed = got.file().value_or("not a file");
        QCOMPARE(xh::UnpackFileStream(packed), content);

        // A file lying in the folder without a record of an order.
        const QString loose = odStoredName();
        QFile f(filePath(loose));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xh::PackFileStream("loose"));
        f.close();
        QCOMPARE(receive(*admin, "2", loose).file(), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(receive(*admin, "2", QStringLiteral("../") + name).status, 400);

        // A salesman of 设计样图 restricted to his own orders does not get the file of another's order.
        const int clerk = srv->addOperator(QStringLiteral("小周"), QStringLiteral("Clerk-pw3"));
        srv->db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (91, '只看自己')"));
        srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (91, '2000102'), (91, '0600103')"));
        srv->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 91)"), {clerk});
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("Clerk-pw3")).at(0), QStringLiteral("0"));
        QCOMPARE(receive(c, "2", name).file(), std::optional<QByteArray>(QByteArray()));
        srv->db().exec(QStringLiteral("update ss_service set salesmanid=?1 where serviceid=1"), {clerk});
        QCOMPARE(xh::UnpackFileStream(receive(c, "2", name).file().value_or("not a file")), content);
    }
};

QTEST_GUILESS_MAIN(TstServerOrderDocs)
#include "tst_server_orderdocs.moc"
