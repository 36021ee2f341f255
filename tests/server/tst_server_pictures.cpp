// Pictures of staff and products through HTTP: a picture larger than the cap is refused with
// its message before anything is stored or replaced, one of the cap's size is kept; the
// file's wire forms (Base64, the earlier byte values) and what is refused.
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
        return addSent(kind, name, byteArray(xh::PackFileStream(content)));
    }

    // A picture record with the file as the wire carries it.
    HttpReply addSent(int kind, const QString &name, const QJsonValue &file)
    {
        const QString owner = kind == 0 ? QStringLiteral("staffid") : QStringLiteral("goodsid");
        return admin->call(QStringLiteral("AA_Doc"),
                           {arr({QString::number(kind), "0",
                                 QStringLiteral("opid,opdate,filename,filetype,filesize,%1,filepath,remark,username").arg(owner),
                                 QStringLiteral("1,'2024-12-30 09:00:00','%1','.jpg','0K',3,'p','','p.jpg'").arg(name), name, "", "0", "3",
                                 "1"}),
                            file, QJsonArray()});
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

    // A file is stored from a Base64 string (small, or large enough to be read straight into
    // bytes) or from the earlier array of byte values, and reads back through AA_RecFile as
    // the Base64 string of the same packed bytes; a string that is not Base64 (a blank, a
    // character outside the alphabet, a cut end) is refused and stores nothing.
    void filesTravelAsBase64_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Base64, small") << 100 << "base64" << true;
        QTest::newRow("Base64, large") << 300000 << "base64" << true;
        QTest::newRow("byte values, small") << 100 << "numbers" << true;
        QTest::newRow("byte values, large") << 300000 << "numbers" << true;
        QTest::newRow("a blank inside, large") << 300000 << "blank" << false;
        QTest::newRow("outside the alphabet, small") << 100 << "alphabet" << false;
        QTest::newRow("outside the alphabet, large") << 300000 << "alphabet" << false;
        QTest::newRow("cut end, large") << 300000 << "cut" << false;
    }
    void filesTravelAsBase64()
    {
        QFETCH(int, size);
        QFETCH(QString, form);
        QFETCH(bool, kept);
        // Bytes that barely compress, so that the packed file keeps about their size.
        QByteArray content(size, Qt::Uninitialized);
        quint32 x = 12345;
        for (char &c : content) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        const QByteArray packed = xh::PackFileStream(content);
        QString text = QString::fromLatin1(packed.toBase64());
        if (form == QLatin1String("blank"))
            text.insert(text.size() / 2, QLatin1Char(' '));
        else if (form == QLatin1String("alphabet"))
            text[4] = QLatin1Char('*');
        else if (form == QLatin1String("cut"))
            text.chop(1);
        const QJsonValue sent = form == QLatin1String("numbers") ? QJsonValue(byteArray(packed)) : QJsonValue(text);
        const QString name = storedName();
        const int before = count(QStringLiteral("aa_staffpic"));
        const HttpReply r = addSent(0, name, sent);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), kept ? QString() : QStringLiteral("文件内容不是有效的Base64编码"));
        QCOMPARE(count(QStringLiteral("aa_staffpic")), before + (kept ? 1 : 0));
        QCOMPARE(QFile::exists(QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name)), kept);
        const HttpReply back = admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", name})});
        QCOMPARE(back.status, 200);
        QVERIFY(back.result().isString());
        QCOMPARE(back.file(), std::optional<QByteArray>(kept ? packed : QByteArray()));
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
