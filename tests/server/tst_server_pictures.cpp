// Pictures of staff and products through HTTP: a picture larger than the cap is refused with
// its message before anything is stored or replaced, one of the cap's size is kept.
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

QJsonArray arr(const QStringList &items)
{
    return TestClient::texts(items);
}

QJsonArray byteArray(const QByteArray &bytes)
{
    QJsonArray a;
    for (char c : bytes)
        a.append(int(uchar(c)));
    return a;
}

QString storedName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

} // namespace

class TstServerPictures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::optional<TestClient> admin;

    HttpReply add(int kind, const QString &name, const QByteArray &content)
    {
        const QString owner = kind == 0 ? QStringLiteral("staffid") : QStringLiteral("goodsid");
        return admin->call(QStringLiteral("AA_Doc"),
                           {arr({QString::number(kind), "0",
                                 QStringLiteral("opid,opdate,filename,filetype,filesize,%1,filepath,remark,username").arg(owner),
                                 QStringLiteral("1,'2024-12-30 09:00:00','%1','.jpg','0K',3,'p','','p.jpg'").arg(name), name, "", "0", "3",
                                 "1"}),
                            byteArray(xh::PackFileStream(content)), QJsonArray()});
    }

    int count(const QString &table)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        srv->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name) values (3, 'CP9', '样品')"));
        admin.emplace(srv->port());
        QCOMPARE(admin->login(srv->demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    void aPictureAboveTheCapIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("staff, the cap") << 0 << xh::kPictureMaxSize << true;
        QTest::newRow("staff, a byte more") << 0 << xh::kPictureMaxSize + 1 << false;
        QTest::newRow("product, a byte more") << 1 << xh::kPictureMaxSize + 1 << false;
    }
    void aPictureAboveTheCapIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        const QString table = kind == 0 ? QStringLiteral("aa_staffpic") : QStringLiteral("aa_goodspic");
        const int before = count(table);
        const QString name = storedName();
        const HttpReply r = add(kind, name, QByteArray(size, 'j'));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), kept ? QString() : QStringLiteral("图片不能大于10M，请重新选择！"));
        QCOMPARE(count(table), before + (kept ? 1 : 0));
        QCOMPARE(QFile::exists(QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name)), kept);
    }

    // A replace by a picture above the cap leaves the row and its file as they were.
    void aReplaceAboveTheCapChangesNothing()
    {
        const QString first = storedName();
        const HttpReply added = add(0, first, QByteArray(100, 'a'));
        QCOMPARE(added.at(0), QString());
        const QString second = storedName();
        const HttpReply r = admin->call(
            QStringLiteral("AA_Doc"),
            {arr({"0", "1", "", QStringLiteral("filepath='q',username='q.jpg',filename='%1',filetype='.jpg',filesize='10241K'").arg(second),
                  second, first, added.at(1), "3", "1"}),
             byteArray(xh::PackFileStream(QByteArray(xh::kPictureMaxSize + 1, 'b'))), QJsonArray()});
        QCOMPARE(r.at(0), QStringLiteral("图片不能大于10M，请重新选择！"));
        QCOMPARE(srv->db().scalar(QStringLiteral("select filename from aa_staffpic where staffpicid=?1"), {added.at(1)}).toString(), first);
        QVERIFY(QFile::exists(QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + first)));
        QVERIFY(!QFile::exists(QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + second)));
    }
};

QTEST_GUILESS_MAIN(TstServerPictures)
#include "tst_server_pictures.moc"
