// The server under many clients at once, through real HTTP on loopback: parallel saves
// that lose nothing and repeat no code, a long read beside a trivial call, logins beside
// other calls, password checks that cannot run, login throttling, and sessions that are
// made only by signing in, kept across a restart and ended by idling or logout.
#include "testserver.h"

#include "common/packedfile.h"
#include "core/passwords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QDir>
#include <QTest>
#include <QUuid>
#include <QtEndian>
#include <atomic>
#include <mutex>
#include <sodium.h>
#include <sys/resource.h>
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
    void hundredSessionsSavingAtOnceLoseNothingAndRepeatNoCode()
    {
        TestServer srv;
        const int staff = cheapOperator(srv, QStringLiteral("批量"), QStringLiteral("pw"));
        const int before = srv.db().scalar(QStringLiteral("select count(*) from aa_company")).toInt();
        constexpr int Sessions = 100;
        std::vector<std::unique_ptr<TestClient>> clients;
        for (int i = 0; i < Sessions; ++i) {
            clients.push_back(std::make_unique<TestClient>(srv.port()));
            QCOMPARE(clients.back()->login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        }
        std::atomic<bool> go{false};
        std::atomic<int> saved{0};
        std::atomic<int> refused{0};
        std::mutex m;
        QStringList failures;
        QElapsedTimer clock;
        std::vector<std::thread> threads;
        for (int i = 0; i < Sessions; ++i)
            threads.emplace_back([&, i] {
                while (!go)
                    std::this_thread::yield();
                for (int n = 0; clock.elapsed() < 2500; ++n) {
                    const HttpReply r = saveCustomer(*clients[size_t(i)], staff, QStringLiteral("客户%1-%2").arg(i).arg(n));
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
        clock.start();
        go = true;
        for (std::thread &t : threads)
            t.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1Char('\n'))));
        QVERIFY(saved > Sessions);
        QVERIFY2(refused < saved / 10, qPrintable(QStringLiteral("%1 saved, %2 refused").arg(saved).arg(refused)));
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
        std::vector<std::thread> threads;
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
        std::vector<std::thread> uploaders;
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
        for (std::thread &t : uploaders)
            t.join();
        uploading = false;
        for (std::thread &t : threads)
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
        auto trivialMs = [&](TestClient &c) {
            QElapsedTimer t;
            t.start();
            const HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", ""));
            if (r.status != 200)
                qFatal("the trivial call failed: %d %s", r.status, qPrintable(r.error()));
            return t.elapsed();
        };
        TestClient b(srv.port());
        QCOMPARE(b.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        TestClient a(srv.port());
        QCOMPARE(a.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        {
            std::thread holder([&] { srv.server().catalog().withCatalog([](xh::server::Database &) { QThread::msleep(1500); }); });
            QThread::msleep(100);
            std::thread login([&] { a.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"1", QString::number(staff), QString::number(staff), "pw", "1", a.sessionId()})}); });
            QThread::msleep(300);
            const qint64 ms = trivialMs(b);
            login.join();
            holder.join();
            QVERIFY2(ms < 700, qPrintable(QString::number(ms)));
        }
        QVERIFY(signedIn(a));

        // A second account set, not opened yet by this server, whose file another program holds.
        const int second = srv.server().catalog().createAccountSet(QStringLiteral("第二帐套"));
        srv.restart();
        trivialMs(b); // the first account set open again
        xh::server::Database other(QDir(srv.dataDir()).filePath(QStringLiteral("accountset%1.db").arg(second)));
        other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        HttpReply opening;
        std::thread open([&] { opening = TestClient(srv.port()).call(QStringLiteral("XT_LoginAccout"), QJsonArray{second}); });
        QThread::msleep(300);
        const qint64 ms = trivialMs(b);
        open.join();
        other.execScript(QStringLiteral("ROLLBACK"));
        QVERIFY2(ms < 700, qPrintable(QString::number(ms)));
        QVERIFY2(opening.status != 200 || !opening.at(0).isEmpty(), "the account set opened under another program's lock");
        // Free again, it opens.
        QCOMPARE(TestClient(srv.port()).call(QStringLiteral("XT_LoginAccout"), QJsonArray{second}).at(0), QString());
    }

    // With every connection of the account set in use, a call waits its bound for one and is
    // then told the server is busy, instead of waiting as long as the others run.
    void aCallWaitsItsBoundForAConnection()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) {
            cfg.connectionsPerAccountSet = 1;
            cfg.connectionWaitSeconds = 1;
            cfg.statementTimeLimit = std::chrono::milliseconds(4000);
        });
        const int staff = cheapOperator(srv, QStringLiteral("甲"), QStringLiteral("pw"));
        TestClient slow(srv.port()), quick(srv.port());
        QCOMPARE(slow.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        QCOMPARE(quick.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        const QString nineWay = QStringLiteral("xt_accountset a, xt_accountset b, xt_accountset c, xt_accountset d, xt_accountset e, "
                                               "xt_accountset f, xt_accountset g, xt_accountset h, xt_accountset i");
        std::thread runaway([&] { slow.call(QStringLiteral("AA_GetDataSet"), tq("0", nineWay, "count(*)", "")); });
        QThread::msleep(300);
        QElapsedTimer t;
        t.start();
        const HttpReply r = quick.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", ""));
        const qint64 ms = t.elapsed();
        runaway.join();
        QCOMPARE(r.status, 503);
        QCOMPARE(r.error(), QStringLiteral("服务器繁忙：数据库连接已全部占用1秒，请稍后再试！"));
        QVERIFY2(ms >= 900 && ms < 3000, qPrintable(QString::number(ms)));
        QCOMPARE(quick.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 200);
    }

    void aLongReadDoesNotHoldUpAnotherSessionsTrivialCall()
    {
        TestServer srv;
        srv.db().execScript(QStringLiteral(
            "create table big_rows (rowid integer primary key, code text, name text, amount numeric, made datetime);"
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 300000) "
            "insert into big_rows select i, printf('B%07d', i), '第' || i || '行的名称', i / 7.0, '2024-01-02 03:04:05' from n;"));
        const int staff = cheapOperator(srv, QStringLiteral("读者"), QStringLiteral("pw"));
        TestClient reader(srv.port());
        TestClient other(srv.port());
        QCOMPARE(reader.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        QCOMPARE(other.login(staff, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        const QJsonArray longRead = tq("0", "big_rows", "*", "amount >= 0");
        QElapsedTimer t;
        t.start();
        QCOMPARE(reader.call(QStringLiteral("AA_GetDataSet"), longRead).status, 200);
        const double alone = msSince(t);

        std::atomic<bool> done{false};
        std::thread longOne([&] {
            reader.call(QStringLiteral("AA_GetDataSet"), longRead);
            done = true;
        });
        QList<double> trivial;
        while (!done) {
            QElapsedTimer c;
            c.start();
            QCOMPARE(other.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 200);
            trivial << msSince(c);
        }
        longOne.join();
        std::sort(trivial.begin(), trivial.end());
        // Calls one at a time would put a trivial call behind the whole read.
        QVERIFY2(trivial.size() >= 3, qPrintable(QStringLiteral("%1 trivial calls during a %2 ms read").arg(trivial.size()).arg(alone)));
        QVERIFY2(trivial.last() < alone / 2,
                 qPrintable(QStringLiteral("slowest trivial call %1 ms beside a read of %2 ms").arg(trivial.last()).arg(alone)));
    }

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
        QElapsedTimer t;
        t.start();
        TestClient probe(srv.port());
        QCOMPARE(probe.login(operators[0], QStringLiteral("pw0")).at(0), QStringLiteral("0"));
        const double oneLogin = msSince(t);

        constexpr int Logins = 24;
        std::atomic<int> running{Logins};
        std::mutex m;
        QStringList wrong;
        std::vector<std::thread> threads;
        for (int i = 0; i < Logins; ++i)
            threads.emplace_back([&, i] {
                const int k = i % int(operators.size());
                TestClient c(srv.port());
                // Every fourth one types a wrong password; the others must all get in.
                const bool typo = i % 4 == 3;
                const HttpReply r = c.login(operators[k], typo ? QStringLiteral("nope") : QStringLiteral("pw%1").arg(k));
                const QString expected = typo ? QStringLiteral("密码错误，请重新输入！") : QString();
                if (r.at(0) != (typo ? QStringLiteral("2") : QStringLiteral("0")) || r.at(1) != expected) {
                    std::lock_guard lock(m);
                    wrong << QStringLiteral("%1: %2 %3").arg(i).arg(r.at(0), r.at(1));
                }
                --running;
            });
        QList<double> trivial;
        while (running > 0) {
            QElapsedTimer c;
            c.start();
            QCOMPARE(bystander.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "")).status, 200);
            trivial << msSince(c);
        }
        for (std::thread &th : threads)
            th.join();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        std::sort(trivial.begin(), trivial.end());
        QVERIFY(!trivial.isEmpty());
        if (Instrumented)
            QSKIP("latencies of the instrumented build (the logins' outcomes are checked above)");
        // Checked one after another, the logins would hold a trivial call for all of theirs.
        QVERIFY2(trivial.last() < oneLogin * Logins / 4,
                 qPrintable(QStringLiteral("slowest trivial call %1 ms; one login %2 ms").arg(trivial.last()).arg(oneLogin)));
    }

    void aPasswordCheckThatCannotRunIsNotAWrongPassword()
    {
        TestServer srv;
        // The administrator's hash as a real server writes it: its check needs 64 MB.
        srv.setInteractivePasswordHash(srv.demo().adminStaffId, AdminPassword);
        TestClient c(srv.port());
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        // The check needs 64 MB; the process is allowed much less than that beyond what it has.
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        qint64 vmKb = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                vmKb = line.mid(7).trimmed().split(' ').value(0).toLongLong();
        QVERIFY(vmKb > 0);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(vmKb + 24 * 1024) * 1024;
        QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
        const HttpReply r = c.call(QStringLiteral("XT_LoginUser"),
                                   QJsonArray{arr({"1", "1", "1", AdminPassword, "1", c.sessionId()})});
        setrlimit(RLIMIT_AS, &old);
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QVERIFY2(r.at(1) != QStringLiteral("密码错误，请重新输入！"), qPrintable(r.at(1)));
        QVERIFY(r.at(1).contains(QStringLiteral("无法验证密码")));
        // With memory again the same password gets in.
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
    }

    void loginsAreThrottledAfterFiveFailures()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.loginDelayMs = 600; });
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
        // The sixth try waits, even with the right password, and is told so at once.
        QElapsedTimer t;
        t.start();
        HttpReply r = tryLogin(a, QStringLiteral("right-a"));
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QVERIFY2(r.at(1).startsWith(QStringLiteral("登录失败次数过多")), qPrintable(r.at(1)));
        QVERIFY(msSince(t) < 300);
        // The address that guessed waits for another operator too.
        QVERIFY(tryLogin(b, QStringLiteral("right-b")).at(1).startsWith(QStringLiteral("登录失败次数过多")));
        QVERIFY(!signedIn(c));
        // After the wait the right password gets in; a failure after that waits longer.
        QTest::qWait(700);
        QCOMPARE(tryLogin(a, QStringLiteral("guess-again")).at(1), QStringLiteral("密码错误，请重新输入！"));
        r = tryLogin(a, QStringLiteral("right-a"));
        QVERIFY(r.at(1).contains(QStringLiteral("2秒")));
        QTest::qWait(1300);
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
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.sessionIdleSeconds = 1; });
        TestClient c(srv.port());
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QTest::qWait(2200);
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

    void idleSessionsExpire()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.sessionIdleSeconds = 1; });
        TestClient c(srv.port());
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QVERIFY(signedIn(c));
        QTest::qWait(2200);
        const HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", ""));
        QCOMPARE(r.status, 403);
        QCOMPARE(r.error(), QStringLiteral("未登录或登录已失效，请重新登录！"));
        // Nor does a restart bring it back.
        srv.restart();
        QVERIFY(!signedIn(c));
    }
};

QTEST_GUILESS_MAIN(TstServerConcurrency)
#include "tst_server_concurrency.moc"
