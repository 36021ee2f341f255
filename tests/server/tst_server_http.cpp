// The application server through its real HTTP path on loopback, over a fresh
// SQLite data folder: sign-in, the guard before login, paging, writes, the guard
// over fragments, passwords, numbering, remembered query fields and column layouts.
#include "testday.h"
#include "testserver.h"

#include <QFile>
#include <QTest>

using namespace xh::test;

// Qt Test calls init() before and cleanup() after each test function, and once per data row, so a
// test may delete rows, change settings or stop the server without disturbing the next one.
// Requests travel through TestClient, while srv->db() reaches the same database directly, either
// to prepare a state or to check what a request really left behind.
class TstServerHttp : public QObject {
    Q_OBJECT

private:
    // Null outside a running test. Qt Test runs a _data function before init(), so those functions
    // may build parameters with tq() and TestClient::texts() but must not touch srv, countRows()
    // or adminClient().
    std::unique_ptr<TestServer> srv;
    // Wraps the six texts of a read request as one parameter that is itself an array, in the order
    // the server expects. Mode "0" reads without paging, "1" reads one page and "2" asks for the
    // page and record counts. The page text is sent in every mode, so unpaged reads pass "1" as
    // well.
    QJsonArray tq(const QString &mode, const QString &table, const QString &fields, const QString &order,
                  const QString &page, const QString &where)
    {
        return QJsonArray{TestClient::texts({mode, table, fields, order, page, where})};
    }
    // Returns a client whose session is already signed in as the demo administrator. It stops the
    // run with qFatal because QCOMPARE and QVERIFY return from the enclosing function without a
    // value and so don't fit a helper that returns a client. Only login status "0" is accepted;
    // "1" would mean a login with a notice.
    TestClient adminClient()
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(srv->demo().adminStaffId, AdminPassword);
        if (r.status != 200 || r.at(0) != QLatin1String("0"))
            qFatal("admin login failed");
        return c;
    }
    // The table name is pasted into the statement because SQL can't bind a name as a parameter, so
    // pass only literal table names. The count bypasses HTTP, which lets tests check row counts
    // even where the server refuses the caller.
    int countRows(const QString &table)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    // 45 departments, 20 rows a page: three pages, the last of 5.
    void fortyFiveDepartmentsInPagesOf20()
    {
        auto &db = srv->db();
        // The page size is a row of the settings table and not a request parameter, so it has to
        // be changed here for the expected page counts to hold.
        db.exec(QStringLiteral("update xt_accountset set cfgvalues='20' where cfgkey='pagesize'"));
        // Starts at the number of departments already present, so the total becomes 45 whatever
        // the demo data holds. The number is padded to three digits, so i = 7 gives code D007.
        // Tests that expect id 41 at the top of page 3 also rely on the ids running from 1 to 45
        // without a gap.
        for (int i = countRows(QStringLiteral("aa_department")); i < 45; ++i)
            db.exec(QStringLiteral("insert into aa_department (tablecode, name) values (?1, ?2)"),
                    {QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("部门%1").arg(i)});
    }

private slots:
    // Builds a new server for every test and every data row; no test may count on rows or sessions
    // left by an earlier one.
    void init() { srv = std::make_unique<TestServer>(); }
    void cleanup() { srv.reset(); }

    // One client without a login makes the calls in the order a login dialog needs them: echo,
    // server state, owner information, account sets, opening an account set, then the operator
    // list.
    void preLoginCallsAreServed()
    {
        TestClient c(srv->port());
        HttpReply r = c.call(QStringLiteral("EchoString"), QJsonArray{QString()});
        QCOMPARE(r.status, 200);
        r = c.call(QStringLiteral("XT_CheckSrvState"), QJsonArray{QString()});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 6);
        // Elements are compared by position because the reply is a plain array without names.
        // Element 1 is the verdict on the verification code: "1" here for the empty code, "0" for
        // a wrong one in the next test.
        QCOMPARE(r.at(0), QStringLiteral("1"));
        QCOMPARE(r.at(1), QStringLiteral("1"));
        QCOMPARE(r.at(2), QStringLiteral("2017080401"));
        QCOMPARE(r.at(5), QStringLiteral("1"));
        r = c.call(QStringLiteral("XT_GetUserInfo"), {});
        QCOMPARE(r.array().size(), 5);
        QCOMPARE(r.at(0), QStringLiteral("翔衡广告演示公司"));
        r = c.call(QStringLiteral("XT_GetAccout"), {});
        const QJsonObject ds = r.result().toObject();
        // Data sets arrive as an object with "columns" and "rows", where each row is an array in
        // column order. Later tests therefore read cells by index.
        QCOMPARE(ds.value(QStringLiteral("rows")).toArray().size(), 1);
        QCOMPARE(ds.value(QStringLiteral("columns")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("accountname"));
        r = c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1});
        // An empty first element means the account set was opened. That alone is no login, as
        // everythingElseIsRefusedBeforeLogin() shows with the same call.
        QCOMPARE(r.at(0), QString());
        // The login dialog's operator list.
        r = c.call(QStringLiteral("AA_GetDataSet"),
                   tq("0", "aa_staff", "staffid,name", "tablecode asc", "1", "loginflag=1 and useflag=0"));
        QCOMPARE(r.status, 200);
        // The condition leaves one operator of the demo data: allowed to log in and not out of
        // use. refusedOperators_data() flips these same two flags.
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 1);
    }

    void wrongVerificationCodeIsReported()
    {
        TestClient c(srv->port());
        // The demo server accepts the empty code only.
        const HttpReply r = c.call(QStringLiteral("XT_CheckSrvState"), QJsonArray{QStringLiteral("guess")});
        // The answer to a wrong code is carried in the array, at the same position that holds "1"
        // when the code is accepted.
        QCOMPARE(r.at(1), QStringLiteral("0"));
    }

    // Several rows differ in just one point from the operator list that is served before login:
    // another table, one more column, a view in place of the table, or a subquery in the
    // condition. The rest call methods that need a login whatever their parameters are.
    void everythingElseIsRefusedBeforeLogin_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::newRow("rows of another table") << "AA_GetDataSet" << tq("0", "aa_department", "*", "", "1", "");
        QTest::newRow("staff columns beyond the list") << "AA_GetDataSet" << tq("0", "aa_staff", "staffid,phone", "", "1", "");
        QTest::newRow("a view over staff") << "AA_GetDataSet" << tq("0", "v_aa_staff_select1", "staffid,name", "", "1", "");
        QTest::newRow("subquery in the condition")
            << "AA_GetDataSet" << tq("0", "aa_staff", "staffid,name", "", "1", "staffid in (select departmentid from aa_department)");
        // The table is the one the login dialog may read, but the request is for counts, which
        // need a login too.
        QTest::newRow("page counts") << "AA_GetRowsPages" << tq("2", "aa_staff", "*", "", "1", "");
        QTest::newRow("insert") << "AA_Insert1"
                                << QJsonArray{TestClient::texts({"aa_department", "name", "'x'", "", "", "departmentid"})};
        QTest::newRow("delete") << "AA_Delete1" << QJsonArray{TestClient::texts({"aa_department", ""})};
        QTest::newRow("bill code") << "XT_CreateBill" << QJsonArray{TestClient::texts({"7", "0", "1"})};
        QTest::newRow("password") << "XT_LoginPWD" << QJsonArray{TestClient::texts({"0", "", "", "1", "1", "x"})};
        QTest::newRow("layout") << "XT_ColCfg" << QJsonArray{TestClient::texts({"1", "g", "1", "'a','b',80,'c',0,0"})};
    }
    void everythingElseIsRefusedBeforeLogin()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        TestClient c(srv->port());
        // Opens the account set first, so that the 403 below stems from the missing login and not
        // from a missing account set.
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).status, 200);
        const int departments = countRows(QStringLiteral("aa_department"));
        const HttpReply r = c.call(method, params);
        QCOMPARE(r.status, 403);
        QVERIFY(!r.error().isEmpty());
        // The insert and delete rows would change this count if the server ran them before
        // refusing, so the status code alone isn't enough.
        QCOMPARE(countRows(QStringLiteral("aa_department")), departments);
        // The provider hands over rows prepared by an earlier call, so it has to refuse an
        // unsigned session as well.
        QCOMPARE(c.provider().status, 403);
    }

    // Pins the layout of the login reply. Clients read its 19 elements by position, so inserting
    // or moving one breaks them even when the values are right.
    void loginWithTheDemoAdministrator()
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(srv->demo().adminStaffId, AdminPassword);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 19);
        QCOMPARE(r.at(0), QStringLiteral("0"));
        QVERIFY(r.at(2).contains(QStringLiteral("系统管理员")));
        QCOMPARE(r.at(4), QStringLiteral("1"));
        QCOMPARE(r.at(5), QStringLiteral("业务部"));
        QCOMPARE(r.at(7), QStringLiteral("现金"));
        QCOMPARE(r.at(9), QStringLiteral("不开票"));
        QCOMPARE(r.at(15), QStringLiteral("001"));
        // These positions must hold integers in text form. toInt() sets ok to false for an empty
        // text too, so a value the server lacks may not be sent as blank.
        for (int i : {4, 6, 8, 10, 11, 12, 13, 14, 16, 17, 18}) {
            bool ok = false;
            r.at(i).toInt(&ok);
            QVERIFY2(ok, qPrintable(QStringLiteral("element %1 is not an integer").arg(i)));
        }
        // Signed in: the other methods are served now.
        QCOMPARE(c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 200);
    }

    // A refused login is still HTTP 200; the outcome is in element 0, where "0" is a login, "1" a
    // login with a notice, and 2 or more a refusal.
    void wrongPasswordIsRefusedWithTheServersMessage()
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(srv->demo().adminStaffId, QStringLiteral("not-it"));
        QCOMPARE(r.status, 200);
        // A refusal keeps the full length of 19, so a client can index the reply before it looks
        // at the status.
        QCOMPARE(r.array().size(), 19);
        QVERIFY(r.at(0).toInt() >= 2);
        QCOMPARE(r.at(1), QStringLiteral("密码错误，请重新输入！"));
        // The failed attempt must leave the session unsigned, so a method that needs a login still
        // answers 403.
        QCOMPARE(c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 403);
    }

    // Each setup statement changes operator 1 directly in the database. Both flags lead to the
    // same message, while a deleted operator gets a different one.
    void refusedOperators_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("may not log in") << "update aa_staff set loginflag=0 where staffid=1" << "该操作员不允许登录系统！";
        QTest::newRow("out of use") << "update aa_staff set useflag=1 where staffid=1" << "该操作员不允许登录系统！";
        QTest::newRow("unknown") << "delete from aa_staff where staffid=1" << "操作员不存在，请重新选择！";
    }
    void refusedOperators()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        // Runs before the login attempt, which then uses the correct password, so the refusal can
        // only come from the operator's state.
        srv->db().exec(setup);
        TestClient c(srv->port());
        const HttpReply r = c.login(1, AdminPassword);
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QCOMPARE(r.at(1), message);
    }

    // The login belongs to the session id and not to the client object or its connection.
    void reconnectWithTheSameSessionKeepsTheLogin()
    {
        TestClient first = adminClient();
        // Takes over the session id of the first client. Without that argument a client gets a
        // session of its own, as "other" does below.
        TestClient again(srv->port(), first.sessionId());
        // Only the account set is reopened, as the reconnect dialog does.
        QCOMPARE(again.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        QCOMPARE(again.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 200);
        // Another session is not signed in.
        TestClient other(srv->port());
        QCOMPARE(other.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        QCOMPARE(other.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 403);
    }

    // Logins must outlive stop() and start() on the same server object: the client doesn't sign in
    // again, yet its last call is served.
    void aStoppedServerServesTheSameSessionAgain()
    {
        TestClient c = adminClient();
        const int port = srv->port();
        srv->server().stop();
        // Status 0 stands for no HTTP answer at all, which is what the client reports once nothing
        // listens on the port.
        QCOMPARE(c.call(QStringLiteral("EchoString"), QJsonArray{QString()}).status, 0);
        // The restarted server has to come back on the same port, because the client still
        // addresses the old one.
        QCOMPARE(srv->server().start(), port);
        QCOMPARE(c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 200);
    }

    void logoutEndsTheLogin()
    {
        TestClient c = adminClient();
        // A first text of "-1" makes XT_LoginUser a logout. The last text is the session id, which
        // ties the request to the login it ends.
        const HttpReply r = c.call(QStringLiteral("XT_LoginUser"),
                                   QJsonArray{TestClient::texts({"-1", "1", "1", "", "1", c.sessionId()})});
        QCOMPARE(r.status, 200);
        QCOMPARE(c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "")).status, 403);
    }

    // A first text of "3" unlocks and "2" changes the operator. The clerk's password is correct in
    // the first call, but the session belongs to the administrator, so it gets "2"; the
    // administrator's own password then gives "0". The refused attempt must not end the session,
    // or the second call would fail.
    void unlockOnlyByTheLockedOperator()
    {
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c = adminClient();
        HttpReply r = c.call(QStringLiteral("XT_LoginUser"),
                             QJsonArray{TestClient::texts({"3", QString::number(clerk), QString::number(clerk), "pw2", "1", c.sessionId()})});
        QCOMPARE(r.at(0), QStringLiteral("2"));
        r = c.call(QStringLiteral("XT_LoginUser"), QJsonArray{TestClient::texts({"3", "1", "1", AdminPassword, "1", c.sessionId()})});
        QCOMPARE(r.at(0), QStringLiteral("0"));
        // Change of operator names the operator being replaced.
        r = c.call(QStringLiteral("XT_LoginUser"),
                   QJsonArray{TestClient::texts({"2", "1", QString::number(clerk), "pw2", "1", c.sessionId()})});
        QCOMPARE(r.at(0), QStringLiteral("0"));
        // The reply now describes the new operator, so the administrator's title must be gone from
        // element 2.
        QVERIFY(!r.at(2).contains(QStringLiteral("系统管理员")));
    }

    // With 20 rows a page, 45 records make 20 + 20 + 5, so three pages; page 3 skips 40 rows and
    // begins with id 41.
    void pagingCountsAndPages()
    {
        fortyFiveDepartmentsInPagesOf20();
        TestClient c = adminClient();
        HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "departmentid asc", "1", ""));
        // The count reply is two texts, pages first and records second.
        QCOMPARE(r.array(), TestClient::texts({"3", "45"}));
        r = c.call(QStringLiteral("AA_GetDataSet"), tq("1", "aa_department", "*", "departmentid asc", "3", ""));
        const QJsonArray rows = r.result().toObject().value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 5);
        // The cell at index 0 is departmentid, the first column that "*" yields. The ascending
        // order in the request is what makes the first row predictable.
        QCOMPARE(rows.at(0).toArray().at(0).toInt(), 41);
        r = c.call(QStringLiteral("AA_GetDataSet"), tq("1", "aa_department", "*", "departmentid asc", "1", ""));
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 20);
        // No rows: [0, 0] and an empty page that still has its typed columns.
        r = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", "*", "", "1", "departmentid=0"));
        QCOMPARE(r.array(), TestClient::texts({"0", "0"}));
        r = c.call(QStringLiteral("AA_GetDataSet"), tq("1", "aa_department", "*", "", "1", "departmentid=0"));
        const QJsonArray cols = r.result().toObject().value(QStringLiteral("columns")).toArray();
        // With no rows to look at, the types have to come from the table's definition. Clients
        // need them to build an empty grid, with useflag as a yes/no column and not as a number.
        QCOMPARE(cols.at(0).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("int"));
        QCOMPARE(cols.at(7).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("useflag"));
        QCOMPARE(cols.at(7).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("bool"));
        // "top 1" with a descending order: the highest row only.
        r = c.call(QStringLiteral("AA_GetDataSet"), tq("0", "aa_department", "top 1 departmentid", "departmentid desc", "1", ""));
        const QJsonArray top = r.result().toObject().value(QStringLiteral("rows")).toArray();
        QCOMPARE(top.size(), 1);
        QCOMPARE(top.at(0).toArray().at(0).toInt(), 45);
    }

    // A page read that asks for its counts gets them in the same reply, as the count request
    // gives them for the same table and condition (a "top N" caps both).
    void pageAndItsCountsInOneCall()
    {
        fortyFiveDepartmentsInPagesOf20();
        TestClient c = adminClient();
        // Sends a page request with the seventh text "1", which asks for the counts. tq() can't be
        // used here because it stops at six texts.
        const auto counted = [&](const QString &fields, const QString &page, const QString &where) {
            return c.call(QStringLiteral("AA_GetDataSet"),
                          QJsonArray{TestClient::texts({"1", "aa_department", fields, "departmentid asc", page, where, "1"})});
        };
        // One request with its expected answer. firstId counts only when rows is above 0. The
        // counts are qint64 because QCOMPARE wants both sides of the same type and toInteger()
        // returns qint64.
        struct Case {
            const char *fields, *page, *where;
            int rows, firstId;
            qint64 pages, records;
        };
        // "top 30" makes 30 records on 2 pages, so page 2 holds the 10 rows from id 21. The
        // condition departmentid>40 leaves ids 41 to 45 on a single page. Page 9 lies past the
        // end: it has no rows, but the counts stay at 3 and 45. Only a condition without matches
        // gives 0 and 0.
        const Case cases[] = {
            {"*", "1", "", 20, 1, 3, 45},
            {"departmentid,name", "3", "", 5, 41, 3, 45},
            {"top 30 departmentid", "2", "", 10, 21, 2, 30},
            {"*", "1", "departmentid>40", 5, 41, 1, 5},
            {"*", "1", "departmentid=0", 0, 0, 0, 0},
            {"*", "9", "", 0, 0, 3, 45},
        };
        for (const Case &k : cases) {
            const QString fields = QString::fromUtf8(k.fields), where = QString::fromUtf8(k.where);
            const HttpReply r = counted(fields, QString::fromUtf8(k.page), where);
            QVERIFY2(r.status == 200, qPrintable(r.error()));
            const QJsonObject ds = r.result().toObject();
            const QJsonArray rows = ds.value(QStringLiteral("rows")).toArray();
            QCOMPARE(rows.size(), k.rows);
            if (k.rows > 0)
                QCOMPARE(rows.at(0).toArray().at(0).toInt(), k.firstId);
            QVERIFY(!ds.value(QStringLiteral("columns")).toArray().isEmpty());
            // The default of -1 keeps a missing key apart from a real zero; with a default of 0
            // the case without matches would pass even if the server sent no counts.
            QCOMPARE(ds.value(QStringLiteral("pages")).toInteger(-1), k.pages);
            QCOMPARE(ds.value(QStringLiteral("records")).toInteger(-1), k.records);
            // Asks for the same counts separately. The order is left empty and the page is "1",
            // since neither bears on how many records there are.
            const HttpReply alone = c.call(QStringLiteral("AA_GetRowsPages"), tq("2", "aa_department", fields, "", "1", where));
            QCOMPARE(alone.array(), TestClient::texts({QString::number(k.pages), QString::number(k.records)}));
        }
        // Without the seventh element, or with "0", the page comes as it always did.
        for (const QJsonArray &plain : {tq("1", "aa_department", "*", "departmentid asc", "1", ""),
                                        QJsonArray{TestClient::texts({"1", "aa_department", "*", "departmentid asc", "1", "", "0"})}}) {
            const QJsonObject ds = c.call(QStringLiteral("AA_GetDataSet"), plain).result().toObject();
            QCOMPARE(ds.value(QStringLiteral("rows")).toArray().size(), 20);
            // The keys must be absent and not zero, so that a client which didn't ask can't take
            // them for real counts.
            QVERIFY(!ds.contains(QStringLiteral("pages")) && !ds.contains(QStringLiteral("records")));
        }
    }

    // What a page read with its counts refuses: the statement is refused as a whole, before
    // anything is read or changed.
    void pageWithCountsRefusesBadRequests_data()
    {
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<int>("status");
        // An empty expected text means that the wording isn't fixed; the test then only demands
        // some message.
        QTest::addColumn<QString>("error");
        QTest::newRow("counts asked by a text") << QStringList{"1", "aa_department", "*", "", "1", "", "yes"} << 400
                                                << "是否读取记录数应为0或1：yes";
        QTest::newRow("counts of all rows") << QStringList{"0", "aa_department", "*", "", "1", "", "1"} << 400
                                            << "只有分页读取才能同时读取记录数";
        // Mode "3" reads sums and has no pages, so asking for counts is refused with the same
        // message as for mode "0".
        QTest::newRow("counts of the sums") << QStringList{"3", "aa_department", "count(*) as n", "", "1", "", "1"} << 400
                                            << "只有分页读取才能同时读取记录数";
        QTest::newRow("page 0") << QStringList{"1", "aa_department", "*", "", "0", "", "1"} << 400 << "页号应从1开始";
        // The number is the largest signed 64-bit integer, so it still parses as a page. The
        // offset, (page - 1) times the page size, no longer fits for any page size of 2 or more
        // and has to be refused before it wraps round.
        QTest::newRow("a page whose offset overflows")
            << QStringList{"1", "aa_department", "*", "", "9223372036854775807", "", "1"} << 400
            << "页号超出范围：9223372036854775807";
        QTest::newRow("a second statement in the condition")
            << QStringList{"1", "aa_department", "*", "", "1", "1=1; delete from aa_department", "1"} << 400 << "";
        QTest::newRow("a write in the table") << QStringList{"1", "aa_department where 1=0; delete from aa_department", "*", "", "1", "", "1"}
                                              << 400 << "";
        // Valid SQL apart from its size: 3 characters plus 130000 times 7 give a condition of
        // 910003 characters.
        QTest::newRow("a condition far too long")
            << QStringList{"1", "aa_department", "*", "", "1", QStringLiteral("1=1") + QStringLiteral(" or 1=1").repeated(130000), "1"} << 400
            << "";
    }
    void pageWithCountsRefusesBadRequests()
    {
        QFETCH(QStringList, request);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Signed in as administrator, so a refusal is due to the request itself and not to missing
        // rights.
        TestClient c = adminClient();
        const int before = countRows(QStringLiteral("aa_department"));
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{TestClient::texts(request)});
        QCOMPARE(r.status, status);
        QVERIFY(!r.error().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(r.error(), error);
        // Two of the requests carry a delete on this table. An unchanged count shows that neither
        // part of them ran.
        QCOMPARE(countRows(QStringLiteral("aa_department")), before);
        // Nobody signed in learns nothing either.
        TestClient stranger(srv->port());
        QCOMPARE(stranger.call(QStringLiteral("AA_GetDataSet"),
                               QJsonArray{TestClient::texts({"1", "aa_department", "*", "", "1", "", "1"})})
                     .status,
                 403);
    }

    // Reading this way takes two steps in one session: AA_GetPackData prepares the rows and
    // provider() fetches them. The order matters, and both calls must come from the same client.
    void providerHandsOverPreparedRows()
    {
        TestClient c = adminClient();
        HttpReply r = c.call(QStringLiteral("AA_GetPackData"), tq("0", "xt_billconfig", "*", "billconfigid asc", "1", ""));
        QCOMPARE(r.status, 200);
        r = c.provider();
        QCOMPARE(r.status, 200);
        const QJsonObject ds = r.result().toObject();
        QCOMPARE(ds.value(QStringLiteral("rows")).toArray().size(), 17);
        QCOMPARE(ds.value(QStringLiteral("columns")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("billconfigid"));
        // "k=0" gives the structure without rows.
        c.call(QStringLiteral("AA_GetPackData"), tq("0", "xt_billconfig", "*", "", "1", "billconfigid=0"));
        r = c.provider();
        // No rows here also shows that the second preparation took the place of the first, which
        // had 17.
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 0);
        QCOMPARE(r.result().toObject().value(QStringLiteral("columns")).toArray().size(), 11);
    }

    // The texts of an insert are the table, columns, values, duplicate condition, caption and id
    // column. The reply holds a message, empty on success, and the new id.
    void duplicateInsertIsRefusedWithTheServersMessage()
    {
        TestClient c = adminClient();
        const int before = countRows(QStringLiteral("aa_department"));
        HttpReply r = c.call(QStringLiteral("AA_Insert1"),
                             QJsonArray{TestClient::texts({"aa_department", "tablecode,name,namecode", "'09','门头 6''x3''','MT'",
                                                           "name='门头 6''x3'''", "名称", "departmentid"})});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QString());
        const int newId = r.at(1).toInt();
        QVERIFY(newId > 0);
        // Checks the quoting: inside an SQL literal two quotes stand for one, so 6''x3'' must be
        // stored as 6'x3'. The reading statement binds the id and goes past the server's own
        // fragment handling.
        QCOMPARE(srv->db().scalar(QStringLiteral("select name from aa_department where departmentid=?1"), {newId}).toString(),
                 QStringLiteral("门头 6'x3'"));
        r = c.call(QStringLiteral("AA_Insert1"),
                   QJsonArray{TestClient::texts({"aa_department", "tablecode,name", "'10','门头 6''x3'''", "name='门头 6''x3'''",
                                                 "名称", "departmentid"})});
        // The code differs, but the duplicate condition finds the row just inserted. The caption
        // sent with the request, 名称, becomes the first word of the message, and the id is "0"
        // because no row was added.
        QCOMPARE(r.at(0), QStringLiteral("名称已存在，请重新输入！"));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        // Just one of the two inserts may have added a row.
        QCOMPARE(countRows(QStringLiteral("aa_department")), before + 1);
    }

    // The texts of an update are the table, assignments, condition, duplicate condition and a
    // condition naming the row's own record. The last one keeps a row from clashing with itself:
    // department 1 may be saved again under its present name, while department 2 may not take that
    // name.
    void updateChecksDuplicatesExceptItsOwnRow()
    {
        TestClient c = adminClient();
        HttpReply r = c.call(QStringLiteral("AA_Update1"),
                             QJsonArray{TestClient::texts({"aa_department", "name='业务部',useflag=-1", "departmentid=1",
                                                           "name='业务部'", "departmentid=1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(r.at(1), QStringLiteral("1"));
        // Yes/no columns store any non-zero value as 1.
        QCOMPARE(srv->db().scalar(QStringLiteral("select useflag from aa_department where departmentid=1")).toInt(), 1);
        r = c.call(QStringLiteral("AA_Update1"),
                   QJsonArray{TestClient::texts({"aa_department", "name='业务部'", "departmentid=2", "name='业务部'", "departmentid=2"})});
        // The server names the field by the table's own caption.
        QCOMPARE(r.at(0), QStringLiteral("部门已存在，请重新输入！"));
        // The second element matches the department id in the condition and comes with the refusal
        // too, so it is no sign that a row changed. Success shows only in an empty first element.
        QCOMPARE(r.at(1), QStringLiteral("2"));
        // The refused update must leave the row with its former name.
        QCOMPARE(srv->db().scalar(QStringLiteral("select name from aa_department where departmentid=2")).toString(),
                 QStringLiteral("设计部"));
    }

    // An empty condition means every row and not none, so a caller that leaves it out by accident
    // loses the table. The only brake shown here is the check that no row is still in use.
    void deleteWithAnEmptyConditionEmptiesTheTable()
    {
        TestClient c = adminClient();
        // While one row is still named by a staff member, nothing goes.
        const int before = countRows(QStringLiteral("aa_invoice"));
        HttpReply r = c.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({"aa_invoice", ""})});
        // The second element is "0" both here and after the successful delete below, so callers
        // must go by the message.
        QCOMPARE(r.array(), TestClient::texts({"该发票类别已被使用，不能删除！", "0"}));
        QCOMPARE(countRows(QStringLiteral("aa_invoice")), before);
        // Removes the references directly in the database, so the same request can now succeed.
        srv->db().exec(QStringLiteral("update aa_staff set invoiceid=null"));
        r = c.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({"aa_invoice", ""})});
        QCOMPARE(r.array(), TestClient::texts({"", "0"}));
        QCOMPARE(countRows(QStringLiteral("aa_invoice")), 0);
    }

    // Each row puts a foreign statement or a construct that isn't allowed into a different text of
    // an otherwise ordinary request: condition, order, table, values. A new method that takes SQL
    // fragments needs its rows here.
    void fragmentsThatEscapeTheirMethodAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::newRow("second statement in a condition")
            << "AA_GetDataSet" << tq("0", "aa_department", "*", "", "1", "1=1; delete from aa_department");
        QTest::newRow("second statement after the order")
            << "AA_GetDataSet" << tq("0", "aa_department", "*", "departmentid; delete from aa_department", "1", "");
        // A single statement without a semicolon, so looking for a second statement wouldn't catch
        // it; the write sits inside the condition of a read.
        QTest::newRow("write in a reading method")
            << "AA_GetDataSet" << tq("0", "aa_department", "*", "", "1", "departmentid in (delete from aa_department returning departmentid)");
        QTest::newRow("write through the table text")
            << "AA_GetRowsPages" << tq("2", "aa_department where 1=0; delete from aa_department", "*", "", "1", "");
        // A trailing comment would cut off whatever the server appends after the condition, such
        // as an order or a limit.
        QTest::newRow("comment hiding the rest")
            << "AA_GetDataSet" << tq("0", "aa_department", "*", "", "1", "1=1 --");
        QTest::newRow("pragma") << "AA_GetDataSet" << tq("0", "pragma_table_info('aa_staff')", "*", "", "1", "");
        QTest::newRow("attach via fields")
            << "AA_GetDataSet" << tq("0", "aa_department", "*", "", "1", "1=1; attach database '/tmp/x.db' as x");
        QTest::newRow("insert into another table")
            << "AA_Insert1" << QJsonArray{TestClient::texts({"aa_invoice", "name", "(select 1) ; delete from aa_department", "", "", "invoiceid"})};
        QTest::newRow("delete with a trailing statement")
            << "AA_Delete1" << QJsonArray{TestClient::texts({"aa_invoice", "1=0; delete from aa_department"})};
        // A write takes a bare table name; text that brings its own condition must not be accepted
        // in its place.
        QTest::newRow("table that is not a name")
            << "AA_Delete1" << QJsonArray{TestClient::texts({"aa_department where 1=1 or", "1=1"})};
    }
    void fragmentsThatEscapeTheirMethodAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        TestClient c = adminClient();
        const int departments = countRows(QStringLiteral("aa_department"));
        const int invoices = countRows(QStringLiteral("aa_invoice"));
        const HttpReply r = c.call(method, params);
        // A refusal has two forms: an HTTP error status with an error text, or HTTP 200 with a
        // message as the first element, the form write methods use for their own refusals.
        const bool refused = r.status >= 400 || (r.status == 200 && !r.at(0).isEmpty());
        QVERIFY2(refused, qPrintable(QStringLiteral("status %1").arg(r.status)));
        if (r.status >= 400)
            QVERIFY(!r.error().isEmpty());
        else
            QCOMPARE(r.at(1), QStringLiteral("0")); // a write reply keeps its integer id on refusal
        // A refusal could still arrive after part of the text had run, so both tables named in the
        // fragments are counted again.
        QCOMPARE(countRows(QStringLiteral("aa_department")), departments);
        QCOMPARE(countRows(QStringLiteral("aa_invoice")), invoices);
        // An attach that got through could leave this file behind. The path is fixed, so a file of
        // that name from elsewhere also makes the check fail.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/x.db")));
    }

    void noPasswordIsStoredOrShownInTheClear()
    {
        TestClient c = adminClient();
        // Through a fragment the hash reads as null.
        HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), tq("0", "aa_staff", "staffid,pwdhash", "", "1", "staffid=1"));
        QCOMPARE(r.status, 200);
        // The request is served and the column is present, but its value is null; a client that
        // selects all columns therefore keeps working without seeing the hash.
        QVERIFY(r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(1).isNull());
        // Nor can a fragment write it.
        r = c.call(QStringLiteral("AA_Update1"), QJsonArray{TestClient::texts({"aa_staff", "pwdhash='x'", "staffid=1", "", "staffid=1"})});
        QVERIFY(!r.at(0).isEmpty());
        const QString hash = srv->db().scalar(QStringLiteral("select pwdhash from aa_staff where staffid=1")).toString();
        // Read past the server to see the stored value. The prefix belongs to the encoded form of
        // an Argon2 hash and also shows that the attempted 'x' was not written.
        QVERIFY(hash.startsWith(QLatin1String("$argon2")));
        // The database files hold no trace of the password text.
        srv->db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // The checkpoint above has to come first: it moves the write-ahead log into the main file,
        // so the scan sees the settled content. Only files directly in the data folder are read,
        // not those in subfolders.
        for (const QString &name : QDir(srv->dataDir()).entryList(QDir::Files)) {
            QFile f(QDir(srv->dataDir()).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Searches the raw bytes for the UTF-8 text, so a match in any table, index or
            // leftover page would be found.
            QVERIFY2(!f.readAll().contains(AdminPassword.toUtf8()), qPrintable(name));
        }
    }

    // In an XT_LoginPWD request "2" changes a password and "0" clears one. The second and third
    // texts are the old and new password, the fourth is the operator who acts and the fifth the
    // one whose password is meant.
    void passwordChangeAndReset()
    {
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        const QString me = QString::number(clerk);
        // Change: the old password is checked.
        HttpReply r = c.call(QStringLiteral("XT_LoginPWD"), QJsonArray{TestClient::texts({"2", "wrong", "new", me, me, "柜台"})});
        QCOMPARE(r.at(0), QStringLiteral("旧密码不正确，请重新输入！"));
        // The quote in the new password must be kept as it is; the login further down uses the
        // same text to prove it.
        r = c.call(QStringLiteral("XT_LoginPWD"), QJsonArray{TestClient::texts({"2", "pw2", "new's", me, me, "柜台"})});
        QCOMPARE(r.at(0), QString());
        // Reset of another operator's password: administrators only.
        r = c.call(QStringLiteral("XT_LoginPWD"), QJsonArray{TestClient::texts({"0", "", "", me, "1", "柜台"})});
        // The clerk names himself correctly as the one who acts but aims at operator 1, so he gets
        // a message. Naming someone else as the one who acts, as the next call does, is answered
        // with 403.
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        // Claiming to be another operator is refused.
        r = c.call(QStringLiteral("XT_LoginPWD"), QJsonArray{TestClient::texts({"0", "", "", "1", "1", "系统管理员"})});
        QCOMPARE(r.status, 403);
        // After both refused resets the administrator's old password still has to work.
        QVERIFY(TestClient(srv->port()).login(1, AdminPassword).at(0) == QLatin1String("0"));
        QCOMPARE(TestClient(srv->port()).login(clerk, QStringLiteral("new's")).at(0), QStringLiteral("0"));
        // The administrator may clear it; the own password may be cleared by its owner.
        TestClient admin = adminClient();
        // Here the fourth text is the administrator and the fifth the clerk, the reverse of the
        // refused reset above.
        r = admin.call(QStringLiteral("XT_LoginPWD"), QJsonArray{TestClient::texts({"0", "", "", "1", me, "系统管理员"})});
        QCOMPARE(r.at(0), QString());
        // Signing in with an empty password logs in with a notice (status 1).
        const HttpReply empty = TestClient(srv->port()).login(clerk, QString());
        QCOMPARE(empty.at(0), QStringLiteral("1"));
        QVERIFY(empty.at(1).contains(QStringLiteral("密码为空")));
    }

    // Every request names operator 1 while the session belongs to a clerk, so the server has to
    // compare the id in the request with the one that signed in.
    void requestsNamingAnotherOperatorAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::newRow("bill code") << "XT_CreateBill" << QStringList{"7", "0", "1"};
        QTest::newRow("remembered query") << "XT_RemeberQuery" << QStringList{"1", "1", "客户资料", "2"};
        QTest::newRow("column layout") << "XT_ColCfg" << QStringList{"1", "客户目录", "1", "'a','b',80,'c',0,0"};
        QTest::newRow("column copy") << "XT_ColCopy" << QStringList{"1", "3", "客户目录"};
    }
    // The operator's id stands at a different place in each method: third in XT_CreateBill, second
    // in XT_RemeberQuery, first in XT_ColCfg and XT_ColCopy. The code below swaps in the clerk's
    // id by that position, so a new data row may need its own index there.
    void requestsNamingAnotherOperatorAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        const int layouts = countRows(QStringLiteral("aa_stafflvcfg"));
        HttpReply r = c.call(method, QJsonArray{TestClient::texts(request)});
        QCOMPARE(r.status, 403);
        // The layout and copy requests write to this table, so the count shows that the refusal
        // came before any change.
        QCOMPARE(countRows(QStringLiteral("aa_stafflvcfg")), layouts);
        // The same request in the operator's own name is served.
        if (method == QLatin1String("XT_ColCopy"))
            request[0] = QString::number(clerk);
        else
            request[method == QLatin1String("XT_CreateBill") ? 2 : (method == QLatin1String("XT_RemeberQuery") ? 1 : 0)] =
                QString::number(clerk);
        r = c.call(method, QJsonArray{TestClient::texts(request)});
        // Only the status is checked. The reply may still hold a message; a copy, for one, is
        // declined in words when the operator has no saved layout.
        QCOMPARE(r.status, 200);
    }

    // The same update is sent twice, first by a clerk and then by an administrator. The duplicate
    // condition accountsetid=0 matches no row, so the outcome depends on the rights alone.
    void settingsAreChangedByAdministratorsOnly()
    {
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        c.login(clerk, QStringLiteral("pw2"));
        HttpReply r = c.call(QStringLiteral("AA_Update1"),
                             QJsonArray{TestClient::texts({"xt_accountset", "cfgvalues='5'", "accountsetid=1", "accountsetid=0", "accountsetid=1"})});
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        // Still the initial value, so the clerk's update didn't reach the table.
        QCOMPARE(srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where accountsetid=1")).toString(), QStringLiteral("30"));
        r = adminClient().call(QStringLiteral("AA_Update1"),
                               QJsonArray{TestClient::texts({"xt_accountset", "cfgvalues='25'", "accountsetid=1", "accountsetid=0", "accountsetid=1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where accountsetid=1")).toString(), QStringLiteral("25"));
    }

    // The texts of a bill code request are the series, the department and the operator. A code is
    // the mark, the date in the series' format and a padded running number.
    void billCodesFollowTheNumberingRules()
    {
        TestClient c = adminClient();
        // The expected codes take their date from testDay(), and so does the year and month
        // further down; the day must agree with the one the server puts into its codes.
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyyMMdd"));
        HttpReply r = c.call(QStringLiteral("XT_CreateBill"), QJsonArray{TestClient::texts({"7", "0", "1"})});
        QCOMPARE(r.at(0), QStringLiteral("YW") + today + QStringLiteral("0001"));
        // Numbers already handed out move the next code on; another day starts again.
        srv->db().exec(QStringLiteral("insert into xt_billno (billconfigid, departmentid, prefix, lastno) values (7, 0, ?1, 41)"),
                       {QStringLiteral("YW") + today});
        r = c.call(QStringLiteral("XT_CreateBill"), QJsonArray{TestClient::texts({"7", "0", "1"})});
        // The inserted record says that 41 was the last number for this prefix, so the next is 42,
        // padded to four digits as 0042. The date is part of the prefix, which is why another day
        // begins a new count.
        QCOMPARE(r.at(0), QStringLiteral("YW") + today + QStringLiteral("0042"));
        srv->db().exec(QStringLiteral("update xt_billconfig set billmark='CD', separator='-', codetype='年月', dateseparator=1, "
                                      "startno='001' where billconfigid=4"));
        r = c.call(QStringLiteral("XT_CreateBill"), QJsonArray{TestClient::texts({"4", "0", "1"})});
        // Built from the changed rule: mark CD, separator, year and month with a dash between
        // them, separator again, then 001 from startno. For March 2024 that would be
        // CD-2024-03-001.
        QCOMPARE(r.at(0), QStringLiteral("CD-") + xh::test::testDay().toString(QStringLiteral("yyyy-MM")) + QStringLiteral("-001"));
        // A series without a rule gives an empty code.
        r = c.call(QStringLiteral("XT_CreateBill"), QJsonArray{TestClient::texts({"99", "0", "1"})});
        QCOMPARE(r.at(0), QString());
    }

    // A first text of "0" reads the remembered field and "1" stores it; then come the operator,
    // the window caption and the field's index. Both forms answer with the index now in force, and
    // "0" is the answer when nothing was stored.
    void rememberedQueryFieldsArePerOperatorAndCaption()
    {
        TestClient c = adminClient();
        QCOMPARE(c.call(QStringLiteral("XT_RemeberQuery"), QJsonArray{TestClient::texts({"0", "1", "客户资料", "0"})}).at(0),
                 QStringLiteral("0"));
        QCOMPARE(c.call(QStringLiteral("XT_RemeberQuery"), QJsonArray{TestClient::texts({"1", "1", "客户资料", "3"})}).at(0),
                 QStringLiteral("3"));
        // Stores a different index under a second caption. If the caption were not part of the
        // key, the read that follows would give 1 and not 3.
        c.call(QStringLiteral("XT_RemeberQuery"), QJsonArray{TestClient::texts({"1", "1", "员工资料", "1"})});
        QCOMPARE(c.call(QStringLiteral("XT_RemeberQuery"), QJsonArray{TestClient::texts({"0", "1", "客户资料", "0"})}).at(0),
                 QStringLiteral("3"));
    }

    // A layout request holds the operator, the grid, the number of columns and then one text of
    // six values per column. The third value is the width, the fourth the field name, and the last
    // two the alignment and position.
    void columnLayoutsAreReplacedAndCopied()
    {
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c = adminClient();
        // Copying while the operator has only the defaults would just delete the target's layout.
        HttpReply r = c.call(QStringLiteral("XT_ColCopy"), QJsonArray{TestClient::texts({"1", QString::number(clerk), "客户目录"})});
        QCOMPARE(r.at(0), QStringLiteral("当前为系统默认列配置，不能复制！"));
        r = c.call(QStringLiteral("XT_ColCfg"),
                   QJsonArray{TestClient::texts({"1", "客户目录", "3", "'编号','客户编号',80,'tablecode',0,0",
                                                 "'名称','客户''s 名称',200,'name',0,1", "'余额','余额',90,'balance',1,2"})});
        QCOMPARE(r.at(0), QString());
        // Saves two columns over the three from the first call. A save replaces the whole layout,
        // so the balance column must vanish and two rows remain.
        r = c.call(QStringLiteral("XT_ColCfg"),
                   QJsonArray{TestClient::texts({"1", "客户目录", "2", "'编号','客户编号',80,'tablecode',0,0",
                                                 "'名称','客户''s 名称',200,'name',0,1"})});
        QCOMPARE(r.at(0), QString());
        r = c.call(QStringLiteral("AA_GetDataSet"), tq("0", "aa_stafflvcfg", "colcaption,colwidth,colname,alignment,colno", "colno asc", "1",
                                                       "staffid=1 and gridname='客户目录'"));
        const QJsonArray rows = r.result().toObject().value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 2);
        // The doubled quote in the request has to come back as one.
        QCOMPARE(rows.at(1).toArray().at(0).toString(), QStringLiteral("客户's 名称"));
        QCOMPARE(rows.at(1).toArray().at(1).toInt(), 200);
        // A row text that is not six values is refused and the saved layout stays.
        r = c.call(QStringLiteral("XT_ColCfg"), QJsonArray{TestClient::texts({"1", "客户目录", "1", "'a','b',80); delete from aa_staff; --"})});
        QVERIFY(!r.at(0).isEmpty());
        // Since a save replaces the old layout, a refused one must not have removed the old rows
        // first; both are still there.
        QCOMPARE(srv->db().scalar(QStringLiteral("select count(*) from aa_stafflvcfg where staffid=1")).toInt(), 2);
        // At least the administrator and the clerk exist, so a count above 1 shows that the delete
        // hidden in the column text didn't run.
        QVERIFY(countRows(QStringLiteral("aa_staff")) > 1);
        // The copy replaces the target's layout.
        srv->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, colname) values (?1, '客户目录', 0, 'old')"), {clerk});
        r = c.call(QStringLiteral("XT_ColCopy"), QJsonArray{TestClient::texts({"1", QString::number(clerk), "客户目录"})});
        QCOMPARE(r.at(0), QString());
        // The inner query feeds the names in column order, so the joined text checks content and
        // order at once. It also shows that the target's former column 'old' is gone.
        QCOMPARE(srv->db().scalar(QStringLiteral("select group_concat(colname, ',') from (select colname from aa_stafflvcfg "
                                                 "where staffid=?1 order by colno)"), {clerk}).toString(),
                 QStringLiteral("tablecode,name"));
        // Restoring the defaults of another operator's grid is out of reach for a non-administrator.
        TestClient clerkClient(srv->port());
        clerkClient.login(clerk, QStringLiteral("pw2"));
        r = clerkClient.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({"aa_stafflvcfg", "staffid=1 and gridname='客户目录'"})});
        // The reply carries no message even though operator 1's rows stay. An empty first element
        // therefore doesn't prove that a delete removed something; the count below does.
        QCOMPARE(r.at(0), QString());
        QCOMPARE(srv->db().scalar(QStringLiteral("select count(*) from aa_stafflvcfg where staffid=1")).toInt(), 2);
    }

    // The request calls the function under its dbo. prefix, as a client written for SQL Server
    // would, and the server has to accept that spelling over SQLite.
    void nameCodesAreMadeByTheServerToo()
    {
        TestClient c = adminClient();
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   tq("0", "aa_department", "name,dbo.aa_getnamecode(name)", "departmentid asc", "1", "departmentid=1"));
        QCOMPARE(r.status, 200);
        const QJsonObject ds = r.result().toObject();
        // A computed column is named by its expression exactly as requested, so clients can look
        // it up by the text they sent.
        QCOMPARE(ds.value(QStringLiteral("columns")).toArray().at(1).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("dbo.aa_getnamecode(name)"));
        // The code takes the first pinyin letter of each character: ye, wu, bu gives YWB.
        QCOMPARE(ds.value(QStringLiteral("rows")).toArray().at(0).toArray().at(1).toString(), QStringLiteral("YWB"));
    }

    // An unknown method is 404; every method of the protocol is served now, and one called
    // without its arrays is a malformed request (400) told in words.
    void unknownMethodsAndCallsWithoutArrays()
    {
        // Signed in first, because without a login these calls could be refused for that reason
        // instead.
        TestClient c = adminClient();
        QCOMPARE(c.call(QStringLiteral("NoSuchMethod"), {}).status, 404);
        const HttpReply r = c.call(QStringLiteral("OA_Mysms"), {});
        QCOMPARE(r.status, 400);
        QCOMPARE(r.error(), QStringLiteral("短信请求格式错误！"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include below it is
// required because a class with Q_OBJECT is defined in this source file and its generated code
// must be compiled along with it.
QTEST_GUILESS_MAIN(TstServerHttp)
#include "tst_server_http.moc"
