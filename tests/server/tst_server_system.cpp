// Permission groups, the toolbar, maintenance runs, backups, the navigation counts and
// the system log, through real HTTP against a fresh data folder.
#include "testserver.h"

#include "core/database.h"
#include "testday.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

using namespace xh::test;

// Each test function drives a live server through TestClient calls, then reads the server's
// database directly to confirm what was really stored. init gives every test function a new server
// and an administrator logged in as operator 1, and cleanup discards both, so no rows carry over
// between test functions. Most calls report through position 0 of the reply: empty text means
// success, anything else is the refusal message, while login answers "0" there instead. Some
// missing rights show as HTTP status 403 rather than as text, so a check has to look in the right
// place for its call.
class TstServerSystem : public QObject {
    Q_OBJECT

private:
    // Declared ahead of admin because members are destroyed in reverse order, which ends the
    // client before the server it talks to.
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    // Wraps the texts in a second array, making a whole argument list whose only argument is a
    // list. Calls that take several arguments use arr for each of them and build the outer array
    // themselves.
    static QJsonArray one(const QStringList &s) { return QJsonArray{TestClient::texts(s)}; }
    QString scalarText(const QString &sql) { return srv->db().scalar(sql).toString(); }
    int scalarInt(const QString &sql) { return srv->db().scalar(sql).toInt(); }
    // Returns the new group's id from position 1 of the reply; toInt turns a missing or
    // non-numeric id into 0. The name is pasted into SQL text twice, so it must not contain a
    // single quote.
    int addGroup(const QString &name)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_Insert1"),
                                        one({"xt_authority", "name,namecode", QStringLiteral("'%1',''").arg(name), QStringLiteral("name='%1'").arg(name), "名称", "authorityid"}));
        return r.at(1).toInt();
    }
    // Sorts in the inner select so the joined codes can be compared with a literal. A group
    // without codes gives an empty string, since group_concat over no rows is null.
    QString codesOf(int group)
    {
        return scalarText(QStringLiteral("select group_concat(tablecode, ',') from (select tablecode from xt_authoritydetail where authorityid=%1 order by tablecode)").arg(group));
    }

private slots:
    // A failed login check here makes Qt Test skip the test function, so no test runs with a
    // client that is not logged in.
    void init()
    {
        srv = std::make_unique<TestServer>();
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    void groupRightsAreGrantedRevokedAndCopied()
    {
        const int clerkGroup = addGroup(QStringLiteral("业务员"));
        const int copy = addGroup(QStringLiteral("业务员副本"));
        QVERIFY(clerkGroup > 1 && copy > clerkGroup);
        // The header holds the group, the number of codes granted, the number revoked and the
        // calling operator. With nothing to revoke, the third argument may be null.
        HttpReply r = admin->call(QStringLiteral("XT_Authority2"),
                                  {arr({QString::number(clerkGroup), "3", "0", "1"}), arr({"0400103", "0400104", "0100103"}), QJsonValue(QJsonValue::Null)});
        QCOMPARE(r.at(0), QString());
        // Grants and revokes in one call: 0400105 comes in and 0400104 goes out, leaving 0100103,
        // 0400103 and 0400105.
        r = admin->call(QStringLiteral("XT_Authority2"),
                        {arr({QString::number(clerkGroup), "1", "1", "1"}), arr({"0400105"}), arr({"0400104"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(codesOf(clerkGroup), QStringLiteral("0100103,0400103,0400105"));
        // A code that is not seven digits is refused and nothing changes.
        r = admin->call(QStringLiteral("XT_Authority2"), {arr({QString::number(clerkGroup), "1", "0", "1"}), arr({"04001"}), arr({})});
        QVERIFY(!r.at(0).isEmpty());
        QCOMPARE(codesOf(clerkGroup), QStringLiteral("0100103,0400103,0400105"));
        // The first id is the group copied from, the second the group copied to.
        r = admin->call(QStringLiteral("XT_Authority1"), one({QString::number(clerkGroup), QString::number(copy), "1"}));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(codesOf(copy), codesOf(clerkGroup));

        // An operator of the group gets its codes, separated so that no code spans two.
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        // The link must exist before the login below, because the login reply is what carries the
        // group names and codes.
        srv->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {clerk, clerkGroup});
        TestClient c(srv->port());
        r = c.login(clerk, QStringLiteral("pw2"));
        QCOMPARE(r.at(2), QStringLiteral("业务员"));
        QCOMPARE(r.at(3), QStringLiteral(",0100103,0400103,0400105,"));
        // Run together without a separator, 0100103 and 0400103 would read 01001030400103, which
        // contains 1030400, a code nobody granted.
        QVERIFY(!r.at(3).contains(QStringLiteral("1030400")));
        // ...and may not change groups.
        QCOMPARE(c.call(QStringLiteral("XT_Authority2"), {arr({QString::number(clerkGroup), "1", "0", QString::number(clerk)}), arr({"2000102"}), arr({})}).status, 403);
        QCOMPARE(c.call(QStringLiteral("XT_Authority1"), one({QString::number(copy), QString::number(clerkGroup), QString::number(clerk)})).status, 403);
        QCOMPARE(codesOf(clerkGroup), QStringLiteral("0100103,0400103,0400105"));
    }

    void theAdministratorsGroupIsNeverDeleted()
    {
        const int group = addGroup(QStringLiteral("临时组"));
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        srv->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {clerk, group});
        HttpReply r = admin->call(QStringLiteral("AA_Delete1"), one({"xt_authority", "authorityid=1"}));
        QCOMPARE(r.at(0), QStringLiteral("系统管理员权限组不能删除！"));
        // An empty condition would match every group, the administrators' included, so the whole
        // delete is refused and both groups remain.
        r = admin->call(QStringLiteral("AA_Delete1"), one({"xt_authority", ""}));
        QCOMPARE(r.at(0), QStringLiteral("系统管理员权限组不能删除！"));
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from xt_authority")), 2);
        r = admin->call(QStringLiteral("AA_Delete1"), one({"xt_authority", QStringLiteral("authorityid=%1").arg(group)}));
        QCOMPARE(r.at(0), QString());
        // Deleting a group also removes the rows linking operators to it.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_staffauthority where staffid=%1").arg(clerk)), 0);
    }

    void toolbarButtonsAreReplacedUpToTwenty()
    {
        // The header gives the number of rows, their columns and the operator whose toolbar is
        // replaced.
        HttpReply r = admin->call(QStringLiteral("XT_Toolbarcfg"),
                                  {arr({"3", "opid,menuitem,btnno,imageno,btnflag", "1"}), arr({"1,'N53',0,9,0", "1,'N0',1,-1,1", "1,'N12',2,4,0"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarText(QStringLiteral("select group_concat(menuitem || ':' || btnflag, ',') from (select * from aa_stafftoolsbarbtn where opid=1 order by btnno)")),
                 QStringLiteral("N53:0,N0:1,N12:0"));
        QStringList many;
        // Numbers the buttons 0 to 20, which is 21 rows, one over the limit.
        for (int i = 0; i < 21; ++i)
            many << QStringLiteral("1,'N53',%1,9,0").arg(i);
        r = admin->call(QStringLiteral("XT_Toolbarcfg"), {arr({"21", "opid,menuitem,btnno,imageno,btnflag", "1"}), arr(many)});
        QCOMPARE(r.at(0), QStringLiteral("工具栏最多只能有20个按钮！"));
        // Rows naming another operator are refused; the saved buttons stay.
        r = admin->call(QStringLiteral("XT_Toolbarcfg"), {arr({"1", "opid,menuitem,btnno,imageno,btnflag", "1"}), arr({"2,'N53',0,9,0"})});
        QVERIFY(!r.at(0).isEmpty());
        // Still the three buttons of the first call: neither refused call cleared the old rows
        // before failing.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_stafftoolsbarbtn")), 3);
        // Zero rows is a valid replacement and empties the toolbar.
        r = admin->call(QStringLiteral("XT_Toolbarcfg"), {arr({"0", "opid,menuitem,btnno,imageno,btnflag", "1"}), arr({})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_stafftoolsbarbtn")), 0);
    }

    void maintenanceRuns()
    {
        // Both codes are blanked first so that the runs below have something to fill in.
        srv->db().exec(QStringLiteral("update aa_department set namecode='' where departmentid=2"));
        srv->db().exec(QStringLiteral("update aa_staff set tablecode='' where staffid=5"));
        HttpReply r = admin->call(QStringLiteral("XT_Refresh"), {2, 1});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarText(QStringLiteral("select namecode from aa_department where departmentid=2")), QStringLiteral("SJB"));
        r = admin->call(QStringLiteral("XT_Refresh"), {7, 1});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarText(QStringLiteral("select tablecode from aa_staff where staffid=5")), QStringLiteral("005"));
        r = admin->call(QStringLiteral("XT_Refresh"), {3, 1});
        QCOMPARE(r.at(0), QStringLiteral("不支持的刷新类型：3"));
        // Code runs are for administrators.
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        c.login(clerk, QStringLiteral("pw2"));
        QCOMPARE(c.call(QStringLiteral("XT_Refresh"), {7, clerk}).status, 403);
        // The same clerk may do run 2, so the 403 above belongs to run 7 and not to XT_Refresh as
        // a whole.
        QCOMPARE(c.call(QStringLiteral("XT_Refresh"), {2, clerk}).at(0), QString());
    }

    void backupIsAConsistentCopy()
    {
        // A marker written just before the backup; finding it in the copy shows that the latest
        // writes are included.
        srv->db().exec(QStringLiteral("insert into aa_department (name) values ('备份前')"));
        const HttpReply r = admin->call(QStringLiteral("XT_BakMyData"), one({"1", "系统管理员"}));
        QCOMPARE(r.at(0), QString());
        QVERIFY(QFile::exists(r.at(1)));
        // Position 1 of the reply is the backup's path. Opening it as a database of its own proves
        // it is readable, not merely present.
        xh::server::Database copy(r.at(1));
        QCOMPARE(copy.scalar(QStringLiteral("select count(*) from aa_department where name='备份前'")).toInt(), 1);
        QCOMPARE(admin->call(QStringLiteral("XT_BakMyData"), one({"2", "系统管理员"})).at(0), QStringLiteral("只能备份当前登录的帐套！"));
    }

    // Backups are written for administrators only, the latest few are kept, and none is
    // started without room for it on the server's disk.
    void backupsAreForAdministratorsAndBounded()
    {
        // The client from init belongs to the server about to be replaced, so it goes first.
        admin.reset();
        qint64 reserve = 0;
        // The free space is read through a reference to reserve, so the test can change it later
        // without restarting the server.
        srv = std::make_unique<TestServer>([&reserve](xh::server::ServerConfig &cfg) {
            cfg.backupsKept = 3;
            cfg.backupFreeSpace = [&reserve] { return reserve; };
        });
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
        const QDir backups(QDir(srv->dataDir()).filePath(QStringLiteral("backup")));
        auto files = [&] { return backups.entryList({QStringLiteral("accountset1_*.db")}, QDir::Files, QDir::Name); };

        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        // The reported free space is still 0 here, so a 403 instead of the disk message shows that
        // the right is checked first.
        QCOMPARE(c.call(QStringLiteral("XT_BakMyData"), one({"1", "柜台"})).status, 403);
        QVERIFY(files().isEmpty());

        // Room for a copy and a half of the database, not less.
        const qint64 size = QFileInfo(QDir(srv->dataDir()).filePath(QStringLiteral("accountset1.db"))).size();
        // One database size is less than the one and a half required: a 100 KB file would need 150
        // KB.
        reserve = size;
        QCOMPARE(admin->call(QStringLiteral("XT_BakMyData"), one({"1", "系统管理员"})).at(0), QStringLiteral("服务器磁盘空间不足，无法备份！"));
        QVERIFY(files().isEmpty());

        reserve = 100 * size;
        QStringList made;
        for (int i = 0; i < 5; ++i) {
            const HttpReply r = admin->call(QStringLiteral("XT_BakMyData"), one({"1", "系统管理员"}));
            QCOMPARE(r.at(0), QString());
            made << QFileInfo(r.at(1)).fileName();
        }
        QCOMPARE(made.size(), int(QSet<QString>(made.begin(), made.end()).size())); // each a file of its own
        // Five were made and three are kept, so the first two are gone. Comparing in order also
        // requires the file names to sort in the order they were made.
        QCOMPARE(files(), made.mid(2));
    }

    void navigationCounts()
    {
        const QDate tomorrow = xh::test::testDay().addDays(1);
        // Only month and day matter: a birth year of 1990 with tomorrow's date counts as an
        // upcoming birthday.
        srv->db().exec(QStringLiteral("update aa_staff set birthday=?1 where staffid=2"), {QStringLiteral("1990-%1").arg(tomorrow.toString(QStringLiteral("MM-dd")))});
        // Ten days ahead lies outside the reminder's window, so this operator must not raise the
        // count to 2.
        srv->db().exec(QStringLiteral("update aa_staff set birthday=?1 where staffid=3"),
                       {QStringLiteral("1990-%1").arg(xh::test::testDay().addDays(10).toString(QStringLiteral("MM-dd")))});
        const HttpReply r = admin->call(QStringLiteral("RE_AllReport"), one({"100", "0", "", "", "", "", "0", "0"}));
        QCOMPARE(r.status, 200);
        const QJsonObject ds = r.result().toObject();
        const QJsonArray cols = ds.value(QStringLiteral("columns")).toArray();
        QCOMPARE(cols.size(), 20);
        QCOMPARE(ds.value(QStringLiteral("rows")).toArray().size(), 1);
        const QJsonArray row = ds.value(QStringLiteral("rows")).toArray().at(0).toArray();
        // Values are matched to names by column position. With new data only the birthday count is
        // 1, and the other 19 must be 0.
        for (int i = 0; i < cols.size(); ++i) {
            const QString name = cols.at(i).toObject().value(QStringLiteral("name")).toString();
            QCOMPARE(row.at(i).toInt(), name == QLatin1String("StaffBirthday") ? 1 : 0);
        }
    }

    void systemLogIsWrittenByTheServerAndDeletedByAdministrators()
    {
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        c.login(clerk, QStringLiteral("pw2"));
        HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                  one({"0", "v_xt_log", "opdate,opcontent,billcode,by_op,logid", "logid desc", "1", "opcontent like '%登录%'"}));
        const QJsonArray rows = r.result().toObject().value(QStringLiteral("rows")).toArray();
        // One login is the administrator's from init, the other the clerk's. Sorting by logid
        // descending puts the clerk's first.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toArray().at(3).toString(), QStringLiteral("柜台"));
        // Positions 3 and 4 follow the column list of the request: by_op, then logid.
        const QString logid = QString::number(rows.at(0).toArray().at(4).toInt());
        r = c.call(QStringLiteral("AA_Delete1"), one({"xt_log", "logid=" + logid}));
        // This refusal comes as text in the reply, so the test looks at position 0 and not at the
        // status.
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        r = admin->call(QStringLiteral("AA_Delete1"), one({"xt_log", "logid=" + logid}));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from xt_log where logid=") + logid), 0);
    }
};

// Runs the private slots under a QCoreApplication, so no display is needed. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstServerSystem)
#include "tst_server_system.moc"
