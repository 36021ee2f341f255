// A staff member given sign-in but no password yet, over real HTTP: he signs in with an
// empty password and the server's notice, and with nothing else; he sets his password
// through the password change as any operator does, after which only that password works.
// Also what a fresh account set offers the client at its first login (the announcements).
#include "testserver.h"

#include "core/database.h"

#include <QTest>

using namespace xh::test;

class TstServerFirstSignIn : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    // A staff member added as the staff editor adds him, allowed to sign in: no password stored.
    int newStaffMember(const QString &name)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_Insert1"),
                                        QJsonArray{arr({"aa_staff", "tablecode,name,namecode,departmentid,loginflag,useflag",
                                                        QStringLiteral("'X01','%1','',2,1,0").arg(name), QStringLiteral("name='%1'").arg(name),
                                                        "姓名", "staffid"})});
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("staff member refused: %s %s", qPrintable(r.error()), qPrintable(r.at(0)));
        return r.at(1).toInt();
    }

private slots:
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

    void newStaffMemberSignsInWithAnEmptyPasswordThenSetsHisOwn()
    {
        const int id = newStaffMember(QStringLiteral("新员工"));
        QVERIFY(srv->db().scalar(QStringLiteral("select pwdhash from aa_staff where staffid=?1"), {id}).isNull());

        // Any typed password is wrong while none is set.
        TestClient guess(srv->port());
        HttpReply r = guess.login(id, QStringLiteral("123456"));
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QCOMPARE(r.at(1), QStringLiteral("密码错误，请重新输入！"));

        // The empty password signs him in, with the notice to set one.
        TestClient him(srv->port());
        r = him.login(id, QString());
        QCOMPARE(r.at(0), QStringLiteral("1"));
        QCOMPARE(r.at(1), QStringLiteral("您的登录密码为空，请尽快在“更改登陆密码”中设置密码！"));
        QCOMPARE(him.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "aa_department", "name", "name asc", "1", ""})}).status, 200);

        // His old password is the empty one.
        const QString me = QString::number(id);
        r = him.call(QStringLiteral("XT_LoginPWD"), QJsonArray{arr({"2", "x", "first-pw", me, me, "新员工"})});
        QCOMPARE(r.at(0), QStringLiteral("旧密码不正确，请重新输入！"));
        r = him.call(QStringLiteral("XT_LoginPWD"), QJsonArray{arr({"2", "", "first-pw", me, me, "新员工"})});
        QCOMPARE(r.at(0), QString());

        TestClient next(srv->port());
        QCOMPARE(next.login(id, QString()).at(0), QStringLiteral("2"));
        QCOMPARE(next.login(id, QStringLiteral("first-pw")).at(0), QStringLiteral("0"));
    }

    // A staff member who may not sign in is refused whatever he types, empty included.
    void staffWithoutSignInStaysOut()
    {
        const int id = newStaffMember(QStringLiteral("临时工"));
        srv->db().exec(QStringLiteral("update aa_staff set loginflag=0 where staffid=?1"), {id});
        TestClient c(srv->port());
        const HttpReply r = c.login(id, QString());
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QCOMPARE(r.at(1), QStringLiteral("该操作员不允许登录系统！"));
    }

    // The announcements the navigation page reads at every login are there from the start.
    void announcementsReadAtLoginExistEmpty()
    {
        const HttpReply r = admin->call(
            QStringLiteral("AA_GetDataSet"),
            QJsonArray{arr({"0", "v_oa_callboard", "title,by_op,opdate,callboardid", "callboardid desc", "1",
                            "convert(nvarchar(20),startdate,20)<=convert(nvarchar(20),getdate(),20) and "
                            "convert(nvarchar(20),enddate,20)>=convert(nvarchar(20),getdate(),20)"})});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstServerFirstSignIn)
#include "tst_server_firstsignin.moc"
