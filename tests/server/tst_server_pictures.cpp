// Pictures of staff and products through HTTP: a picture larger than the cap is refused with
// its message before anything is stored or replaced, one of the cap's size is kept; the
// file's wire forms (Base64, the earlier byte values) and what is refused.
#include "testserver.h"

#include "common/packedfile.h"
#include "common/rightcodes.h"
#include "core/catalog.h"
#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

    // 系统设置's save of one setting (AA_EditBill module 100), as the window sends a changed row.
    static HttpReply saveSetting(TestClient &c, int op, xh::server::Database &db, const QString &key, const QString &value)
    {
        const QString row = QStringLiteral("accountsetid=%1").arg(db.scalar(QStringLiteral("select accountsetid from xt_accountset where cfgkey=?1"), {key}).toLongLong());
        return c.call(QStringLiteral("AA_EditBill"),
                      {arr({"100", "0", "0", "0", "", "", "", QString::number(op), "0", "0", "2"}), arr({"0", "0"}), QJsonValue(QJsonValue::Null),
                       arr({"1", "0"}), arr({QStringLiteral("cfgvalues='%1'").arg(value), row, QStringLiteral("accountsetid=0"), row}), arr({"0", "0"}),
                       QJsonValue(QJsonValue::Null)});
    }
    // A product picture of product 3 through the client, its stored name and what it packs.
    static HttpReply addPicture(TestClient &c, const QString &name, const QByteArray &content)
    {
        return c.call(QStringLiteral("AA_Doc"), {arr({"1", "0", "opid,opdate,filename,filetype,filesize,goodsid,filepath,remark,username",
                                                      QStringLiteral("1,'2024-12-30 09:00:00','%1','.jpg','0K',3,'p','','p.jpg'").arg(name), name, "", "0", "3", "1"}),
                                                 byteArray(xh::PackFileStream(content)), QJsonArray()});
    }
    // What a product picture of the name reads back as, unpacked ("" for none).
    static QByteArray pictureRead(TestClient &c, const QString &name)
    {
        const HttpReply r = c.call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"1", name})});
        const std::optional<QByteArray> packed = r.file();
        if (r.status != 200 || !packed)
            return QByteArrayLiteral("refused");
        return packed->isEmpty() ? QByteArray() : xh::UnpackFileStream(*packed);
    }
    QString picpath() { return srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='picpath'")).toString(); }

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

    // 系统设置's 图片存放目录 (picpath) is where the account set's pictures and documents go: a
    // folder of the server's machine, made when missing, the account set's files in its own folder
    // under it (named by the account set's number). A file stored before the folder changed stays
    // readable, replaceable and deletable where it lies; an empty setting is the data folder's.
    void thePictureFolderIsWhereFilesGo()
    {
        QTemporaryDir tmp;
        const QString first = tmp.filePath(QStringLiteral("图片/一号"));
        const QString second = tmp.filePath(QStringLiteral("另一个"));
        const QString home = QDir(srv->dataDir()).filePath(QStringLiteral("files/1"));
        const auto lies = [](const QString &folder, const QString &name) { return QFile::exists(QDir(folder).filePath(name)); };
        const QString a = storedName(), b = storedName(), c = storedName(), d = storedName(), e = storedName();
        QCOMPARE(addPicture(*admin, a, "before any folder").at(0), QString());
        QVERIFY(lies(home, a));
        // A folder that is not there yet.
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), first).array(), arr({"", "0"}));
        QCOMPARE(picpath(), first);
        QVERIFY(QFileInfo(first).isDir());
        QCOMPARE(addPicture(*admin, b, "in the first folder").at(0), QString());
        QVERIFY(lies(first + QStringLiteral("/1"), b));
        QVERIFY(!lies(home, b));
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), second + QLatin1Char('/')).at(0), QString());
        QCOMPARE(addPicture(*admin, c, "in the second folder").at(0), QString());
        QVERIFY(lies(second + QStringLiteral("/1"), c));
        // Every file reads back wherever it went.
        QCOMPARE(pictureRead(*admin, a), QByteArray("before any folder"));
        QCOMPARE(pictureRead(*admin, b), QByteArray("in the first folder"));
        QCOMPARE(pictureRead(*admin, c), QByteArray("in the second folder"));
        // The first folder's picture replaced: the new file goes to the folder of now, the old
        // one leaves the folder it lay in.
        const qint64 record = srv->db().scalar(QStringLiteral("select goodspicid from aa_goodspic where filename=?1"), {b}).toLongLong();
        const HttpReply replaced = admin->call(
            QStringLiteral("AA_Doc"), {arr({"1", "1", "", QStringLiteral("filename='%1'").arg(d), d, b, QString::number(record), "3", "1"}),
                                       byteArray(xh::PackFileStream("replaced")), QJsonArray()});
        QCOMPARE(replaced.at(0), QString());
        QVERIFY(lies(second + QStringLiteral("/1"), d));
        QVERIFY(!lies(first + QStringLiteral("/1"), b));
        QCOMPARE(pictureRead(*admin, d), QByteArray("replaced"));
        // The data folder's picture deleted with its record.
        const qint64 old = srv->db().scalar(QStringLiteral("select goodspicid from aa_goodspic where filename=?1"), {a}).toLongLong();
        QCOMPARE(admin->call(QStringLiteral("AA_Doc"), {arr({"1", "2", "", "", "", "", QString::number(old), "3", "1"}), QJsonArray(), QJsonArray()}).at(0),
                 QString());
        QVERIFY(!lies(home, a));
        // Back to the data folder; the second folder's files still read.
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), QString()).at(0), QString());
        QCOMPARE(addPicture(*admin, e, "home again").at(0), QString());
        QVERIFY(lies(home, e));
        QCOMPARE(pictureRead(*admin, c), QByteArray("in the second folder"));
        QCOMPARE(pictureRead(*admin, e), QByteArray("home again"));
        // A server started again finds them all.
        admin.reset();
        srv->restart();
        admin.emplace(srv->port());
        QCOMPARE(admin->login(srv->demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        for (const auto &[name, content] : {std::pair{c, QByteArray("in the second folder")}, std::pair{d, QByteArray("replaced")}, std::pair{e, QByteArray("home again")}})
            QCOMPARE(pictureRead(*admin, name), content);
    }

    // A folder the server cannot keep files in is refused when it is saved, in words, through
    // 系统设置's save and through a row write alike; the setting stays, and a picture stored after
    // goes where the setting says still: no file is lost.
    void aFolderTheServerCannotUseIsRefused_data()
    {
        QTest::addColumn<QString>("folder"); // {tmp}: a folder of the test's own, holding a file "文件"
        QTest::addColumn<QString>("refusal");
        const QString relative = QStringLiteral("图片存放目录必须是服务器电脑上的完整路径，请重新输入！");
        QTest::newRow("relative") << "pictures" << relative;
        QTest::newRow("relative, upwards") << "../pictures" << relative;
        QTest::newRow("a drive of another machine") << "D:\\图片\\" << relative;
        QTest::newRow("under a file") << "{tmp}/文件/图片" << "无法在服务器电脑上创建图片存放目录【{tmp}/文件/图片】，请重新输入！";
        QTest::newRow("a system folder no file may be written to") << "/proc" << "服务器电脑上的图片存放目录【/proc】不能写入，请重新输入！";
        QTest::newRow("101 characters") << QStringLiteral("/") + QString(100, QLatin1Char('p')) << "路径太长，请重新选择！";
    }
    void aFolderTheServerCannotUseIsRefused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QTemporaryDir tmp;
        {
            QFile f(tmp.filePath(QStringLiteral("文件")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        folder.replace(QStringLiteral("{tmp}"), tmp.path());
        refusal.replace(QStringLiteral("{tmp}"), tmp.path());
        const QString kept = tmp.filePath(QStringLiteral("kept"));
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), kept).at(0), QString());
        const QString row = QStringLiteral("accountsetid=%1").arg(srv->db().scalar(QStringLiteral("select accountsetid from xt_accountset where cfgkey='picpath'")).toLongLong());
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), folder).array(), arr({refusal, "0"}));
        QCOMPARE(picpath(), kept);
        QCOMPARE(admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"xt_accountset", QStringLiteral("cfgvalues='%1'").arg(folder), row, "", row})}).at(0),
                 refusal);
        QCOMPARE(picpath(), kept);
        const QString name = storedName();
        QCOMPARE(addPicture(*admin, name, "kept").at(0), QString());
        QVERIFY(QFile::exists(QDir(kept).filePath(QStringLiteral("1/") + name)));
        QCOMPARE(pictureRead(*admin, name), QByteArray("kept"));
    }

    // The folder is the administrators' to set: an operator's save of 系统设置, or his row write
    // of the setting, is refused whatever his rights, the setting unchanged.
    void onlyAnAdministratorSetsTheFolder()
    {
        QStringList codes;
        for (const char *action : {"浏览", "新增", "修改", "删除"})
            codes << xh::rights::everyFunction("基础数据", action);
        const int clerk = srv->addOperatorWith(QStringLiteral("设置员"), QStringLiteral("pw"), 71, QStringLiteral("设置组"), codes);
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        QTemporaryDir tmp;
        const HttpReply saved = saveSetting(c, clerk, srv->db(), QStringLiteral("picpath"), tmp.path());
        QCOMPARE(saved.status == 200 ? saved.at(0) : saved.error(), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请使用系统管理员登录！"));
        const QString row = QStringLiteral("accountsetid=%1").arg(srv->db().scalar(QStringLiteral("select accountsetid from xt_accountset where cfgkey='picpath'")).toLongLong());
        const HttpReply written = c.call(QStringLiteral("AA_Update1"), QJsonArray{arr({"xt_accountset", QStringLiteral("cfgvalues='%1'").arg(tmp.path()), row, "", row})});
        QVERIFY2(!(written.status == 200 ? written.at(0) : written.error()).isEmpty(), "the row write was taken");
        QCOMPARE(picpath(), QString());
    }

    // Whatever folder one account set's administrator names (another account set's folder, the
    // way up out of it, the data folder, the other's own picture folder), its files stay its
    // own: a record of his naming the other's file reads nothing, a file he stores under the same
    // name leaves the other's as it was, and deleting his record leaves the other's file.
    void anotherAccountSetsFilesStayItsOwn()
    {
        QTemporaryDir tmp;
        const QString theirs = tmp.filePath(QStringLiteral("第一帐套图片"));
        const int first = srv->demo().accountSetId;
        admin.reset();
        const int second = srv->addAccountSetCopy(QStringLiteral("第二帐套"));
        admin.emplace(srv->port());
        QCOMPARE(admin->login(srv->demo().adminStaffId, xh::test::AdminPassword, first).at(0), QStringLiteral("0"));
        TestClient other(srv->port());
        QCOMPARE(other.login(srv->demo().adminStaffId, xh::test::AdminPassword, second).at(0), QStringLiteral("0"));
        const std::unique_ptr<xh::server::Database> otherDb = srv->server().catalog().openConnection(second);
        // The first account set's pictures: one in the data folder, one in a folder of its own.
        const QString home = storedName(), away = storedName();
        QCOMPARE(addPicture(*admin, home, "first, at home").at(0), QString());
        QCOMPARE(saveSetting(*admin, 1, srv->db(), QStringLiteral("picpath"), theirs).at(0), QString());
        QCOMPARE(addPicture(*admin, away, "first, away").at(0), QString());
        const QString files = QDir(srv->dataDir()).filePath(QStringLiteral("files"));
        const QString firstFiles = QStringLiteral("%1/%2").arg(files).arg(first);
        for (const QString &folder : {firstFiles, firstFiles + QStringLiteral("/.."), files, srv->dataDir(), theirs, theirs + QStringLiteral("/%1").arg(first),
                                      theirs + QStringLiteral("/%1/../%1").arg(first)}) {
            QCOMPARE(saveSetting(other, 1, *otherDb, QStringLiteral("picpath"), folder).at(0), QString());
            for (const QString &name : {home, away}) {
                // A record of his naming the other's file, as if he knew the name.
                otherDb->exec(QStringLiteral("insert into aa_goodspic (goodsid, filename, opid) values (3, ?1, 1)"), {name});
                QVERIFY2(pictureRead(other, name).isEmpty(), qPrintable(folder));
                // Stored under that name, it is his alone.
                otherDb->exec(QStringLiteral("delete from aa_goodspic where filename=?1"), {name});
                QCOMPARE(addPicture(other, name, "second").at(0), QString());
                QCOMPARE(pictureRead(other, name), QByteArray("second"));
                const qint64 record = otherDb->scalar(QStringLiteral("select goodspicid from aa_goodspic where filename=?1"), {name}).toLongLong();
                QCOMPARE(other.call(QStringLiteral("AA_Doc"), {arr({"1", "2", "", "", "", "", QString::number(record), "3", "1"}), QJsonArray(), QJsonArray()}).at(0),
                         QString());
                QCOMPARE(pictureRead(*admin, home), QByteArray("first, at home"));
                QCOMPARE(pictureRead(*admin, away), QByteArray("first, away"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstServerPictures)
#include "tst_server_pictures.moc"
