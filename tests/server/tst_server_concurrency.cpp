// The server under many clients at once, through real HTTP on loopback: parallel saves
// that lose nothing and repeat no code, a long read beside a trivial call, logins beside
// other calls, login throttling, and sessions that are made only by signing in, kept
// across a restart and ended by idling or logout. Nothing here times the machine: calls
// that must not wait for each other are shown by what is answered while the other is
// still held or under way, and idle times and login waits run on a clock the test moves.
#include "testserver.h"

#include "common/packedfile.h"
#include "core/passwords.h"
#include "testday.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QDir>
#include <QTest>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sodium.h>
#include <thread>
#include <zlib.h>

using namespace xh::test;

namespace {

QJsonArray tq(const QString &mode, const QString &table, const QString &fields, const QString &where)
{
    return QJsonArray{TestClient::texts({mode, table, fields, QString(), QStringLiteral("1"), where})};
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A login that fails for want of a session.
bool signedIn(TestClient &c)
{
    return c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status == 200;
}

} // namespace

class TstServerConcurrency : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    // Built with the sanitizers (scripts/test --sanitize), the server runs several times
    // slower while the password hashes (libsodium, not instrumented) do not, and the machine
    // is busy with the other tests: latencies measured then say nothing about the server.
#ifdef XH_SANITIZED
    static constexpr bool Instrumented = true;
#else
    static constexpr bool Instrumented = false;
#endif

    // An operator whose password hash is made with the smallest cost, so that a test can
    // sign in many sessions quickly; the server reads the cost from the hash.
    int cheapOperator(TestServer &srv, const QString &name, const QString &password, bool admin = true)
    {
        char hash[crypto_pwhash_STRBYTES];
        const QByteArray pw = password.toUtf8();
        if (sodium_init() < 0
            || crypto_pwhash_str(hash, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
            qFatal("cannot hash");
        auto &db = srv.db();
        db.exec(QStringLiteral("insert into aa_staff (tablecode, name, namecode, departmentid, loginflag, useflag, pwdhash) "
                               "values (?1, ?1, '', 1, 1, 0, ?2)"),
                {name, QString::fromLatin1(hash)});
        const int id = int(db.lastInsertId());
        if (admin)
            db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 1)"), {id});
        return id;
    }

    // A packed file of `bytes` bytes of one letter, made chunk by chunk (fast, and without
    // holding the unpacked bytes).
    static QByteArray packedRun(qint64 bytes)
    {
        const QByteArray chunk(1 << 20, 'x');
        QByteArray out(4, Qt::Uninitialized);
        qToLittleEndian<quint32>(quint32(bytes), out.data());
        z_stream zs{};
        if (deflateInit2(&zs, 9, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
            qFatal("deflateInit");
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (qint64 left = bytes;;) {
            const qint64 n = qMin<qint64>(left, chunk.size());
            left -= n;
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
            zs.avail_in = uInt(n);
            const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
            int rc = Z_OK;
            do {
                zs.next_out = reinterpret_cast<Bytef *>(buffer.data());
                zs.avail_out = uInt(buffer.size());
                rc = deflate(&zs, flush);
                out.append(buffer.constData(), buffer.size() - qsizetype(zs.avail_out));
            } while (zs.avail_out == 0);
            if (rc == Z_STREAM_END)
                break;
        }
        deflateEnd(&zs);
        return out;
    }

    // A new customer saved as the customer editor saves it: AA_MutliTB with the code made
    // by the server.
    static HttpReply saveCustomer(TestClient &c, int staffId, const QString &name)
    {
        const QString me = QString::number(staffId);
        return c.call(QStringLiteral("AA_MutliTB"),
                      {arr({"0", "0", "1"}), arr({"1", "1", me}),
                       arr({"aa_company", "name,namecode,customer,disc,tablecode", QStringLiteral("'%1','',1,1").arg(name), "tablecode=''",
                            "编号", "companyid", "0"}),
                       QJsonValue(QJsonValue::Null), arr({"aa_companyadr"}), arr({"1"}),
                       arr({"companyid,name,namecode,useflag", QStringLiteral("0,'%1的地址','',0").arg(name), "companyadrid=0", "", "companyadrid"}),
                       arr({"0"}), QJsonValue(QJsonValue::Null), arr({"0"}), QJsonValue(QJsonValue::Null)});
    }

private slots:
    // A hundred sessions save three customers each, all at once: every save is kept, none
    // twice, every code different. The saves really overlap: many are on their way at once.
    void hundredSessionsSavingAtOnceLoseNothingAndRepeatNoCode()
    {
        TestServer srv;
        const int staff = cheapOperator(srv, QStringLiteral("批量"), QStringLiteral("pw"));
        const int before = srv.db().scalar(QStringLiteral("select count(*) from aa_company")).toInt();
        constexpr int Sessions = 100, SavesEach = 3;
        std::vector<std::unique_ptr<TestClient>> clients;
        for (int i = 0; i < Sessions; ++i) {
            clients.push_back(std::make_unique<TestClient>(srv.port()));
            QCOMPARE(clients.back()->login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        }
        std::atomic<bool> go{false};
        std::atomic<int> saved{0};
        std::atomic<int> refused{0};
        std::atomic<int> onTheirWay{0}, mostAtOnce{0};
        std::mutex m;
        QStringList failures;
        std::vector<std::jthread> threads;
        for (int i = 0; i < Sessions; ++i)
            threads.emplace_back([&, i] {
                while (!go)
                    std::this_thread::yield();
                for (int n = 0; n < SavesEach; ++n) {
                    const int now = ++onTheirWay;
                    for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
                    }
                    const HttpReply r = saveCustomer(*clients[size_t(i)], staff, QStringLiteral("客户%1-%2").arg(i).arg(n));
                    --onTheirWay;
                    if (r.status == 200 && r.at(0).isEmpty() && r.at(1).toInt() > 0) {
                        ++saved;
                    } else if (Instrumented && r.status == 200 && r.at(0).startsWith(QStringLiteral("其他操作员正在保存数据"))) {
                        // Instrumented, a save can wait past the server's lock wait; it is
                        // refused in so many words, neither saved nor lost.
                        ++refused;
                    } else {
                        std::lock_guard lock(m);
                        failures << QStringLiteral("%1: %2 %3 %4").arg(i).arg(r.status).arg(r.at(0), r.error());
                    }
                }
            });
        go = true;
        for (std::jthread &t : threads)
            t.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1Char('\n'))));
        QCOMPARE(saved + refused, Sessions * SavesEach);
        QVERIFY2(refused < saved / 10, qPrintable(QStringLiteral("%1 saved, %2 refused").arg(saved).arg(refused)));
        QVERIFY2(mostAtOnce >= 10, qPrintable(QStringLiteral("at most %1 saves on their way at once").arg(mostAtOnce)));
        auto &db = srv.db();
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_company")).toInt(), before + saved);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct tablecode) from aa_company")).toInt(), before + saved);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_company a join aa_companyadr d on d.companyid=a.companyid "
                                          "where a.name like '客户%'")).toInt(),
                 int(saved));
    }

    // Four order pictures of 256 MB unpacked each (the most a packed file holds; the
    // environment variable XH_TEST_UPLOAD_MB sets another size) uploaded at once while eight
    // operators save orders: every save and every upload gets through.
    void largeUploadsNeverFailOrderSaves()
    {
        const qint64 mb = qEnvironmentVariableIsSet("XH_TEST_UPLOAD_MB") ? qEnvironmentVariableIntValue("XH_TEST_UPLOAD_MB") : 256;
        TestServer srv;
        const int staff = cheapOperator(srv, QStringLiteral("开单"), QStringLiteral("pw"));
        srv.db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, namecode) values (4, 'CP0004', '写真', 'XZ')"));
        auto signedInClient = [&] {
            auto c = std::make_unique<TestClient>(srv.port());
            if (c->login(staff, QStringLiteral("pw")).at(0) != QLatin1String("0"))
                qFatal("cannot sign in");
            return c;
        };
        const QString me = QString::number(staff);
        auto saveOrder = [&](TestClient &c, int n) {
            return c.call(QStringLiteral("SO_EditBill"),
                          {arr({"0", "1", "billdate,customerid,opid", "'2026-12-13 10:11:12',1," + me, "0", "0", "1", me}), arr({"1"}),
                           arr({"goodsid,content,qty,price,amt,myprocess", QStringLiteral("4,'门头%1',2,10,20,1").arg(n), "servicedetailid=0", "",
                                "servicedetailid"}),
                           arr({"0"}), QJsonValue(QJsonValue::Null), arr({"0"}), QJsonValue(QJsonValue::Null)});
        };
        std::unique_ptr<TestClient> first = signedInClient();
        const HttpReply order = saveOrder(*first, 0);
        QVERIFY2(order.at(0).isEmpty(), qPrintable(order.at(0)));
        const QString serviceId = order.at(1);
        QElapsedTimer made;
        made.start();
        QJsonArray packed;
        for (char ch : packedRun(mb * 1024 * 1024))
            packed.append(int(uchar(ch)));
        qInfo("packed (%lld bytes) in %lld ms", qint64(packed.size()), made.elapsed());

        std::atomic<bool> uploading{true};
        std::atomic<int> saves{0}, uploads{0};
        std::mutex m;
        QStringList failures;
        auto failed = [&](const QString &what) {
            std::lock_guard lock(m);
            failures << what;
        };
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                std::unique_ptr<TestClient> c = signedInClient();
                for (int n = 1; uploading; ++n) {
                    const HttpReply r = saveOrder(*c, n);
                    if (r.status == 200 && r.at(0).isEmpty() && r.at(1).toInt() > 0)
                        ++saves;
                    else
                        failed(QStringLiteral("save %1/%2: %3 %4 %5").arg(i).arg(n).arg(r.status).arg(r.at(0), r.error()));
                    // An operator's pace, not a loop that would take the processors from the uploads.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        std::vector<std::jthread> uploaders;
        for (int i = 0; i < 4; ++i)
            uploaders.emplace_back([&, i] {
                std::unique_ptr<TestClient> c = signedInClient();
                for (int n = 0; n < 1; ++n) {
                    const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
                    const QString values = QStringLiteral("%1,%2,'2026-12-13 09:00:00','%3','.png','1K','C:\\a.png','大图','a.png'")
                                               .arg(serviceId, me, name);
                    QElapsedTimer took;
                    took.start();
                    const HttpReply r = c->call(QStringLiteral("AA_Doc"),
                                                {arr({"2", "0", "serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username",
                                                      values, name, "", "0", serviceId, me}),
                                                 packed, QJsonArray()});
                    qInfo("upload %d/%d: %lld ms", i, n, took.elapsed());
                    if (r.status == 200 && r.at(0).isEmpty())
                        ++uploads;
                    else
                        failed(QStringLiteral("upload %1/%2: %3 %4 %5").arg(i).arg(n).arg(r.status).arg(r.at(0), r.error()));
                }
            });
        for (std::jthread &t : uploaders)
            t.join();
        uploading = false;
        for (std::jthread &t : threads)
            t.join();
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failed, %2 saved; ").arg(failures.size()).arg(saves)
                                                 + failures.mid(0, 5).join(QLatin1Char('\n'))));
        QCOMPARE(uploads.load(), 4);
        QVERIFY(saves > 8);
        QCOMPARE(srv.db().scalar(QStringLiteral("select count(*) from ss_service")).toInt(), saves + 1);
        qInfo("%d orders saved beside 4 uploads of %lld MB", saves.load(), mb);
    }

    // Writes take their turns: one that does not get its turn within the bound is refused in
    // so many words and changes nothing; the next one, once the turn is free, saves.
    void aWriteWaitsItsTurnWithABoundAndSaysSo()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.writeWaitMs = 400; });
        const int staff = cheapOperator(srv, QStringLiteral("开单"), QStringLiteral("pw"));
        TestClient c(srv.port());
        QCOMPARE(c.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        const int before = srv.db().scalar(QStringLiteral("select count(*) from aa_company")).toInt();
        HttpReply r;
        QElapsedTimer t;
        {
            // Another writer of the server holds the turn (a long save).
            xh::server::Transaction holding(srv.db());
            t.start();
            r = saveCustomer(c, staff, QStringLiteral("等待的客户"));
        }
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QStringLiteral("其他操作员正在保存数据，等待超过1秒，请稍后再试！"));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QVERIFY(msSince(t) >= 350);
        QCOMPARE(srv.db().scalar(QStringLiteral("select count(*) from aa_company")).toInt(), before);
        r = saveCustomer(c, staff, QStringLiteral("等到的客户"));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(srv.db().scalar(QStringLiteral("select count(*) from aa_company")).toInt(), before + 1);
    }

    // A sign-in written to a catalogue that is busy (another call holds it) holds up no call
    // of another session; nor does an account set being opened (its schema waiting for a lock
    // another program holds on its file) hold up the calls to another account set.
    void catalogueWritesAndOpeningAnAccountSetHoldUpNoOtherCall()
    {
        TestServer srv;
        const int staff = cheapOperator(srv, QStringLiteral("甲"), QStringLiteral("pw"));
        const QJsonArray trivialRead = tq("2", "aa_department", "*", "");
        TestClient b(srv.port());
        QCOMPARE(b.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        TestClient a(srv.port());
        QCOMPARE(a.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        {
            // The catalogue is held until the trivial call has been answered.
            TestGate catalogue;
            std::atomic<bool> holding{false};
            std::jthread holder([&] {
                srv.server().catalog().withCatalog([&](xh::server::Database &) {
                    holding = true;
                    catalogue.wait();
                });
            });
            QTRY_VERIFY_WITH_TIMEOUT(holding, 60'000);
            std::atomic<bool> loginAnswered{false};
            std::jthread login([&] {
                a.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"1", QString::number(staff), QString::number(staff), "pw", "1", a.sessionId()})});
                loginAnswered = true;
            });
            // The login is taken, and its thread has taken up its write to the catalogue.
            auto &sessions = srv.server().sessions();
            QTRY_VERIFY_WITH_TIMEOUT(sessions.isSignedIn(a.sessionId()) && sessions.writesQueued() == 0, 60'000);
            const int status = b.call(QStringLiteral("AA_GetRowsPages"), trivialRead).status;
            const bool answeredWhileHeld = !catalogue.gaveUp();
            const bool loginWaited = !loginAnswered;
            catalogue.open();
            login.join();
            holder.join();
            QVERIFY2(answeredWhileHeld && status == 200, qPrintable(QStringLiteral("the trivial call waited for the catalogue (%1)").arg(status)));
            QVERIFY2(loginWaited, "the login did not wait for the catalogue it writes to");
        }
        QVERIFY(signedIn(a));

        // A second account set, not opened yet by this server, whose file another program holds.
        // It takes the file before the server starts again: the server's own rounds (the SMS
        // reminders) open every account set, and one that came first would leave nothing for
        // the opening below to wait for.
        const int second = srv.server().catalog().createAccountSet(QStringLiteral("第二帐套"));
        xh::server::Database other(QDir(srv.dataDir()).filePath(QStringLiteral("accountset%1.db").arg(second)));
        other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        srv.restart();
        QCOMPARE(b.call(QStringLiteral("AA_GetRowsPages"), trivialRead).status, 200); // the first account set open again
        HttpReply opening;
        std::atomic<bool> opened{false};
        std::jthread open([&] {
            opening = TestClient(srv.port()).call(QStringLiteral("XT_LoginAccout"), QJsonArray{second});
            opened = true;
        });
        // Trivial calls one after another for as long as the opening waits for the lock (the
        // database's busy wait, seconds): held up behind it, hardly one would be answered
        // meanwhile; beside it, they go on at their own pace.
        int meanwhile = 0;
        while (!opened) {
            QCOMPARE(b.call(QStringLiteral("AA_GetRowsPages"), trivialRead).status, 200);
            meanwhile += opened ? 0 : 1;
        }
        open.join();
        other.execScript(QStringLiteral("ROLLBACK"));
        qInfo("%d trivial calls answered while the second account set was being opened", meanwhile);
        QVERIFY2(meanwhile >= 20, qPrintable(QStringLiteral("%1 trivial calls answered while the account set was being opened").arg(meanwhile)));
        QVERIFY2(opening.status != 200 || !opening.at(0).isEmpty(), "the account set opened under another program's lock");
        // Free again, it opens.
        QCOMPARE(TestClient(srv.port()).call(QStringLiteral("XT_LoginAccout"), QJsonArray{second}).at(0), QString());
    }

    // With every connection of the account set in use, a call waits its bound for one and is
    // then told the server is busy, instead of waiting as long as the others hold theirs.
    void aCallWaitsItsBoundForAConnection()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) {
            cfg.connectionsPerAccountSet = 1;
            cfg.connectionWaitSeconds = 1;
        });
        const int staff = cheapOperator(srv, QStringLiteral("甲"), QStringLiteral("pw"));
        TestClient quick(srv.port());
        QCOMPARE(quick.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        // The one connection is held until the call has been answered.
        TestGate held;
        std::atomic<bool> holding{false};
        std::jthread holder([&] {
            const xh::server::ConnectionLease lease = srv.server().catalog().connection(srv.demo().accountSetId);
            holding = true;
            held.wait();
        });
        QTRY_VERIFY_WITH_TIMEOUT(holding, 60'000);
        QElapsedTimer t;
        t.start();
        const HttpReply r = quick.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", ""));
        const qint64 ms = t.elapsed();
        const bool answeredWhileHeld = !held.gaveUp();
        held.open();
        holder.join();
        QVERIFY2(answeredWhileHeld && r.status == 503, qPrintable(QStringLiteral("the call waited for the connection to come back (%1)").arg(r.status)));
        QCOMPARE(r.error(), QStringLiteral("服务器繁忙：数据库连接已全部占用1秒，请稍后再试！"));
        QVERIFY2(ms >= 900, qPrintable(QString::number(ms))); // it did wait its bound
        QCOMPARE(quick.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 200);
    }

    // Trivial calls of another session are answered while a long read is under way. The read
    // asks the server's clock for getdate() as its statement runs, and the test's clock holds
    // it there until the trivial calls have been answered: calls one at a time would keep them
    // behind the whole read.
    void aLongReadDoesNotHoldUpAnotherSessionsTrivialCall()
    {
        TestGate readHeld;
        std::atomic<bool> armed{false}, reading{false};
        TestServer srv([&](xh::server::ServerConfig &cfg) {
            cfg.clock = [&] {
                if (armed.exchange(false)) {
                    reading = true;
                    readHeld.wait();
                }
                return xh::test::testNow();
            };
        });
        srv.db().execScript(QStringLiteral(
            "create table big_rows (rowid integer primary key, code text, name text, amount numeric, made datetime);"
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 30000) "
            "insert into big_rows select i, printf('B%07d', i), '第' || i || '行的名称', i / 7.0, '2024-01-02 03:04:05' from n;"));
        const int staff = cheapOperator(srv, QStringLiteral("读者"), QStringLiteral("pw"));
        TestClient reader(srv.port());
        TestClient other(srv.port());
        QCOMPARE(reader.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        QCOMPARE(other.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        HttpReply read;
        armed = true;
        std::jthread longOne([&] { read = reader.call(QStringLiteral("AA_GetDataSet"), tq("0", "big_rows", "*", "made < getdate()")); });
        QTRY_VERIFY_WITH_TIMEOUT(reading, 60'000);
        QList<int> trivial;
        for (int i = 0; i < 3; ++i)
            trivial << other.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status;
        const bool answeredWhileHeld = !readHeld.gaveUp();
        readHeld.open();
        longOne.join();
        QVERIFY2(answeredWhileHeld, "the trivial calls waited for the read");
        QCOMPARE(trivial, QList<int>(3, 200));
        QCOMPARE(read.status, 200);
        QCOMPARE(read.result().toObject().value(QStringLiteral("rows")).toArray().size(), 30000);
    }

    // Logins with the real cost of a password check go on for a while; trivial calls of a
    // signed-in session are answered all the while, more of them between the first login
    // answered and the last than there are logins (checked one after another behind the
    // logins, they would be answered after them; taking turns with them, one between two).
    void passwordChecksDoNotHoldUpOtherCallsNorRefuseRightPasswords()
    {
        TestServer srv;
        // Operators with the real cost of a password check.
        QList<int> operators;
        for (int i = 0; i < 6; ++i) {
            operators << srv.addOperator(QStringLiteral("操作员%1").arg(i), QStringLiteral("pw%1").arg(i));
            srv.setInteractivePasswordHash(operators.last(), QStringLiteral("pw%1").arg(i));
        }
        const int cheap = cheapOperator(srv, QStringLiteral("旁观"), QStringLiteral("pw"));
        TestClient bystander(srv.port());
        QCOMPARE(bystander.login(cheap, QStringLiteral("pw")).at(0), QStringLiteral("0"));

        // Three rounds of the checks the server runs at once (one per processor).
        const int Logins = 3 * std::clamp(int(std::thread::hardware_concurrency()), 2, 256);
        std::atomic<int> answered{0};
        std::mutex m;
        QStringList wrong;
        std::vector<std::jthread> threads;
        for (int i = 0; i < Logins; ++i)
            threads.emplace_back([&, i] {
                const int k = i % int(operators.size());
                TestClient c(srv.port());
                // Every fourth one types a wrong password, four at the most: all come from one
                // address, which may fail five times before it must wait (a sixth failure
                // landing before any success would hold up the right passwords after it, as it
                // should). The others must all get in.
                const bool typo = i % 4 == 3 && i < 16;
                const HttpReply r = c.login(operators[k], typo ? QStringLiteral("nope") : QStringLiteral("pw%1").arg(k));
                const QString expected = typo ? QStringLiteral("密码错误，请重新输入！") : QString();
                if (r.at(0) != (typo ? QStringLiteral("2") : QStringLiteral("0")) || r.at(1) != expected) {
                    std::lock_guard lock(m);
                    wrong << QStringLiteral("%1: %2 %3").arg(i).arg(r.at(0), r.at(1));
                }
                ++answered;
            });
        int amidTheLogins = 0;
        while (answered < Logins) {
            const int before = answered;
            QCOMPARE(bystander.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 200);
            const int after = answered;
            if (before > 0 && after < Logins)
                ++amidTheLogins;
        }
        for (std::jthread &th : threads)
            th.join();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        qInfo("%d trivial calls answered between the first of %d logins and the last", amidTheLogins, Logins);
        // Taking turns with the logins, hardly one could be answered between two of them.
        QVERIFY2(amidTheLogins >= Logins, qPrintable(QStringLiteral("%1 trivial calls answered between the first of %2 logins and the last")
                                                    .arg(amidTheLogins)
                                                    .arg(Logins)));
    }

    void loginsAreThrottledAfterFiveFailures()
    {
        // Waits of five and ten minutes on a clock that stands still until moved on: a try
        // refused is refused at once (a server that slept out the wait would take minutes),
        // and the wait it names is exact.
        ManualClock clock;
        TestServer srv([&clock](xh::server::ServerConfig &cfg) {
            cfg.loginDelayMs = 5 * 60 * 1000;
            cfg.sessionClockMs = clock.source();
        });
        const int a = cheapOperator(srv, QStringLiteral("甲"), QStringLiteral("right-a"));
        const int b = cheapOperator(srv, QStringLiteral("乙"), QStringLiteral("right-b"));
        TestClient c(srv.port());
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        auto tryLogin = [&](int staff, const QString &pw) {
            return c.call(QStringLiteral("XT_LoginUser"),
                          QJsonArray{arr({"1", QString::number(staff), QString::number(staff), pw, "1", c.sessionId()})});
        };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tryLogin(a, QStringLiteral("guess%1").arg(i)).at(1), QStringLiteral("密码错误，请重新输入！"));
        // The sixth try waits, even with the right password, and is told so at once: a server
        // that held the try for its wait would hold this one and the next five minutes each,
        // past the test's own time limit.
        HttpReply r = tryLogin(a, QStringLiteral("right-a"));
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QCOMPARE(r.at(1), QStringLiteral("登录失败次数过多，请在300秒后再试！"));
        // The address that guessed waits for another operator too.
        QCOMPARE(tryLogin(b, QStringLiteral("right-b")).at(1), QStringLiteral("登录失败次数过多，请在300秒后再试！"));
        QVERIFY(!signedIn(c));
        // A second before the wait is over it still stands.
        clock.advance(std::chrono::seconds(299));
        QCOMPARE(tryLogin(a, QStringLiteral("right-a")).at(1), QStringLiteral("登录失败次数过多，请在1秒后再试！"));
        // After the wait a failure is told as such, and the next wait is twice as long.
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(tryLogin(a, QStringLiteral("guess-again")).at(1), QStringLiteral("密码错误，请重新输入！"));
        r = tryLogin(a, QStringLiteral("right-a"));
        QCOMPARE(r.at(1), QStringLiteral("登录失败次数过多，请在600秒后再试！"));
        clock.advance(std::chrono::minutes(10));
        QCOMPARE(tryLogin(a, QStringLiteral("right-a")).at(0), QStringLiteral("0"));
        QVERIFY(signedIn(c));
        // A success clears the count: as many failures as before the first wait are each
        // told the password was wrong (a count left standing would hold up the second).
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tryLogin(a, QStringLiteral("wrong%1").arg(i)).at(1), QStringLiteral("密码错误，请重新输入！"));
    }

    void failuresElsewhereNeverLockAnOperatorOut()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.loginDelayMs = 60000; });
        const int a = cheapOperator(srv, QStringLiteral("甲"), QStringLiteral("right-a"));
        const int b = cheapOperator(srv, QStringLiteral("乙"), QStringLiteral("right-b"));
        auto tryLogin = [&](TestClient &c, int staff, const QString &pw) {
            if (c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0) != QString())
                qFatal("the account set did not open");
            return c.call(QStringLiteral("XT_LoginUser"),
                          QJsonArray{arr({"1", QString::number(staff), QString::number(staff), pw, "1", c.sessionId()})});
        };
        // A stranger at another desk fails the administrator's password until he is held up.
        TestClient stranger(srv.port());
        stranger.setSourceAddress(QStringLiteral("127.0.0.2"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tryLogin(stranger, 1, QStringLiteral("guess%1").arg(i)).at(1), QStringLiteral("密码错误，请重新输入！"));
        QVERIFY(tryLogin(stranger, 1, AdminPassword).at(1).startsWith(QStringLiteral("登录失败次数过多")));
        // The administrator at his own desk, and another operator there, sign in at once.
        TestClient own(srv.port());
        QCOMPARE(tryLogin(own, 1, AdminPassword).at(0), QStringLiteral("0"));
        TestClient other(srv.port());
        QCOMPARE(tryLogin(other, a, QStringLiteral("right-a")).at(0), QStringLiteral("0"));
        // Failures of one operator at a desk hold up that operator there, and the desk.
        TestClient desk3(srv.port());
        desk3.setSourceAddress(QStringLiteral("127.0.0.3"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tryLogin(desk3, b, QStringLiteral("guess%1").arg(i)).at(1), QStringLiteral("密码错误，请重新输入！"));
        QVERIFY(tryLogin(desk3, b, QStringLiteral("right-b")).at(1).startsWith(QStringLiteral("登录失败次数过多")));
        QVERIFY(tryLogin(desk3, a, QStringLiteral("right-a")).at(1).startsWith(QStringLiteral("登录失败次数过多")));
        TestClient desk4(srv.port());
        desk4.setSourceAddress(QStringLiteral("127.0.0.4"));
        QCOMPARE(tryLogin(desk4, b, QStringLiteral("right-b")).at(0), QStringLiteral("0"));
    }

    void sessionsAreMadeOnlyBySigningIn()
    {
        TestServer srv;
        for (int i = 0; i < 500; ++i) {
            TestClient stranger(srv.port());
            QCOMPARE(stranger.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 403);
            QCOMPARE(stranger.call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("x")}).status, 200);
            QCOMPARE(stranger.provider().status, 403);
        }
        QCOMPARE(srv.server().sessions().count(), 0);
        TestClient c(srv.port());
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        QCOMPARE(srv.server().sessions().count(), 1);
        // A failed login makes nothing more.
        QCOMPARE(c.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"1", "1", "1", "nope", "1", c.sessionId()})}).at(0),
                 QStringLiteral("2"));
        QCOMPARE(srv.server().sessions().count(), 1);
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(srv.server().sessions().count(), 1);
        // The catalogue keeps the signed-in session under a hash of its id, never the id.
        const QString kept = srv.server().catalog().withCatalog([](xh::server::Database &db) {
            return db.scalar(QStringLiteral("select group_concat(sessionkey || signature) from xt_session")).toString();
        });
        QVERIFY(!kept.isEmpty());
        QVERIFY(!kept.contains(c.sessionId(), Qt::CaseInsensitive));
    }

    void aRestartKeepsSignedInSessionsAndLogoutEndsThem()
    {
        TestServer srv;
        TestClient kept(srv.port());
        TestClient leaving(srv.port());
        QCOMPARE(kept.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(leaving.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(leaving.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"-1", "1", "1", "", "1", leaving.sessionId()})}).status, 200);
        srv.restart();
        QVERIFY(signedIn(kept));
        // Rights and operator come back with the session: an administrator's write.
        const HttpReply r = kept.call(QStringLiteral("AA_Update1"),
                                      QJsonArray{arr({"xt_accountset", "cfgvalues='40'", "cfgkey='pagesize'", "", "cfgkey='pagesize'"})});
        QCOMPARE(r.at(0), QString());
        QVERIFY(!signedIn(leaving));
    }

    void anUnlockSignsInAgainOnAnExpiredSession()
    {
        ManualClock clock;
        TestServer srv([&clock](xh::server::ServerConfig &cfg) {
            cfg.sessionIdleSeconds = 3600;
            cfg.sessionClockMs = clock.source();
        });
        TestClient c(srv.port());
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        clock.advance(std::chrono::seconds(3601));
        QVERIFY(!signedIn(c));
        // The client stood locked all the while: the unlock names the account set.
        const HttpReply r = c.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"3", "1", "1", AdminPassword, "1", c.sessionId()})});
        QCOMPARE(r.at(0), QStringLiteral("0"));
        QVERIFY(signedIn(c));
        // Only with the right password, and only in an account set that is there.
        TestClient guesser(srv.port());
        QCOMPARE(guesser.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"3", "1", "1", "nope", "1", guesser.sessionId()})}).at(1),
                 QStringLiteral("密码错误，请重新输入！"));
        QVERIFY(!signedIn(guesser));
        TestClient elsewhere(srv.port());
        QCOMPARE(elsewhere.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"3", "1", "1", AdminPassword, "9", elsewhere.sessionId()})}).at(1),
                 QStringLiteral("请先选择帐套！"));
        QVERIFY(!signedIn(elsewhere));
    }

    // A session ends when it has not been used for its idle time, counted from its last use,
    // not from the sign-in; nor does a restart bring it back.
    void idleSessionsExpire()
    {
        ManualClock clock;
        TestServer srv([&clock](xh::server::ServerConfig &cfg) {
            cfg.sessionIdleSeconds = 3600;
            cfg.sessionClockMs = clock.source();
        });
        TestClient c(srv.port());
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QVERIFY(signedIn(c));
        clock.advance(std::chrono::seconds(3599));
        QVERIFY(signedIn(c));
        clock.advance(std::chrono::seconds(3599));
        QVERIFY(signedIn(c));
        clock.advance(std::chrono::seconds(3601));
        const HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", ""));
        QCOMPARE(r.status, 403);
        QCOMPARE(r.error(), QStringLiteral("未登录或登录已失效，请重新登录！"));
        srv.restart();
        QVERIFY(!signedIn(c));
    }

    // Who is online (the recipients' 在线/离线) follows a session that ends by idling as it
    // follows a sign-out; an operator signed in twice stays online while one session lives.
    void anExpiredSessionTakesItsOperatorOffline()
    {
        ManualClock clock;
        TestServer srv([&clock](xh::server::ServerConfig &cfg) {
            cfg.sessionIdleSeconds = 3600;
            cfg.sessionClockMs = clock.source();
        });
        const int idler = srv.addOperator(QStringLiteral("闲置"), QStringLiteral("pw1"));
        const int twice = srv.addOperator(QStringLiteral("两处"), QStringLiteral("pw2"));
        const auto online = [&srv](int id) {
            return srv.db().scalar(QStringLiteral("select loginstate from aa_staff where staffid=?1"), {id}).toInt();
        };
        TestClient busy(srv.port());
        QCOMPARE(busy.login(1, AdminPassword).at(0), QStringLiteral("0"));
        TestClient idle(srv.port());
        QCOMPARE(idle.login(idler, QStringLiteral("pw1")).at(0), QStringLiteral("0"));
        TestClient first(srv.port()), second(srv.port());
        QCOMPARE(first.login(twice, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        QCOMPARE(second.login(twice, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        QCOMPARE(online(idler), 1);
        QCOMPARE(online(twice), 1);
        clock.advance(std::chrono::seconds(3000));
        QVERIFY(signedIn(busy));
        QVERIFY(signedIn(second));
        clock.advance(std::chrono::seconds(700));
        QVERIFY(signedIn(busy)); // a call of another operator finds the idle sessions ended
        QCOMPARE(online(idler), 0);
        QCOMPARE(online(twice), 1);
        QCOMPARE(online(1), 1);
        QVERIFY(!signedIn(idle));
    }
};

QTEST_GUILESS_MAIN(TstServerConcurrency)
#include "tst_server_concurrency.moc"
