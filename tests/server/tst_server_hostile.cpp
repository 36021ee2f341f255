// The application server against hostile requests, through its real HTTP path on loopback:
// fragments nested too deep or chained too long, an operator reaching for rights he does not
// hold or for other operators' rows, a statement that would run forever, a second server on
// the port, stored names that are not quite the stored-name form.
#include "testserver.h"

#include "common/packedfile.h"

#include <QDir>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>
#include <thread>

using namespace xh::test;

namespace {

// Processor time this process has used, user and system, in milliseconds.
qint64 hostileProcessorMs()
{
    // CLOCK_PROCESS_CPUTIME_ID adds up all threads of the process. The test server runs inside
    // this process, so its work counts along with the client's. Only the difference of two
    // readings means anything.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // The seconds are widened to 64 bits before the multiplication, and the nanoseconds are cut
    // down to whole milliseconds: 2 s and 345,678,901 ns give 2345.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Builds the long fragments of the depth and length tests. A count of zero gives an empty text.
QString repeated(const QString &text, int times)
{
    QString out;
    // The final size is known beforehand, so one allocation serves the whole loop: " and 1=1"
    // taken 400,000 times is 3,200,000 characters.
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

// Qt Test calls initTestCase first, then the test slots in the order they are declared, and
// cleanupTestCase last. A slot with a partner ending in _data runs once for each row of it. The
// tests share one server and its database, so whatever a test writes is there for the next: most
// compare a state taken before the call with the state after it, and those that need certain rows
// insert them themselves.
class TstServerHostile : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    // An explicit JSON null for a parameter that is left out. It is not the same as arr({}), which
    // sends an empty array.
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }

    // One server for the whole run (each start hashes a password, which is slow by design);
    // the calls that are refused leave it as it was.
    std::unique_ptr<TestServer> srv;
    // Stays 0 until initTestCase has added the operator. Both forClerk overloads put this number
    // in place of {me}, so they give a usable text only after that.
    int clerk = 0; // an operator who is no administrator
    // Empty until the server is up, since a client needs its port, and emptied again before the
    // server goes. Tests that sign in anew use a client of their own, so that these two sessions
    // stay as they are.
    std::optional<TestClient> adminSession, clerkSession;

    // Opens a client of its own and signs it in. Both "0" and "1" as the first text of the reply
    // count as signed in. A failure ends the whole run through qFatal: the QVERIFY macros return
    // without a value and cannot be used in a function that returns one, and without the session
    // the later tests would tell nothing.
    TestClient signedIn(int staffId, const QString &password)
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(staffId, password);
        if (r.status != 200 || (r.at(0) != QLatin1String("0") && r.at(0) != QLatin1String("1")))
            qFatal("login of %d failed", staffId);
        return c;
    }
    // Reads the database directly and not through HTTP, so a check sees what is really stored,
    // whatever the server answered about it.
    QString scalar(const QString &sql) { return srv->db().scalar(sql).toString(); }
    static QJsonArray tq(const QString &table, const QString &fields, const QString &where)
    {
        // The call takes a single parameter that is itself an array of texts, hence the outer
        // array around arr(). The condition goes last, and it is the part the depth and length
        // tests fill.
        return QJsonArray{arr({"0", table, fields, "", "1", where})};
    }
    // The text is taken by value because replace() edits it in place; the caller's text keeps its
    // {me}. Data rows can therefore be written without knowing the clerk's number, which is filled
    // in when the row runs.
    QString forClerk(QString text) const { return text.replace(QStringLiteral("{me}"), QString::number(clerk)); }
    // Replaces {me} in every text of the request with the clerk's staffid.
    QJsonArray forClerk(const QJsonArray &params) const
    {
        // Goes one level deep, which is how the requests here are built. Inside a nested array
        // each value must be a text, since toString() turns a number, a null or a further array
        // into an empty text.
        QJsonArray out;
        for (const QJsonValue &p : params) {
            if (!p.isArray()) {
                // Parameters that are no arrays, such as the nulls of AA_MutliTB, pass through
                // unchanged.
                out.append(p);
                continue;
            }
            QJsonArray a;
            for (const QJsonValue &v : p.toArray())
                a.append(forClerk(v.toString()));
            out.append(a);
        }
        return out;
    }

private slots:
    // The order matters: the clerk's number comes from the running server, the seeded rows need
    // that number, and the two sessions need both operators.
    void initTestCase()
    {
        srv = std::make_unique<TestServer>();
        clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        // Both operators get rows, so that a call reaching too far has something of the
        // administrator's to damage. The caption 员工目录 is there for the clerk and for the
        // administrator alike: a change keyed by the caption alone hits the right row only if the
        // server adds the operator to the condition.
        srv->db().execScript(forClerk(QStringLiteral(
            "insert into aa_staffdepartment (staffid, departmentid) values ({me}, 1);"
            "insert into xt_rememberquery (staffid, caption, queryidx) values ({me}, '员工目录', 1), (1, '客户目录', 2), (1, '员工目录', 3);"
            "insert into aa_stafflvcfg (staffid, gridname, colname) values ({me}, '员工目录', 'name'), (1, '客户目录', 'name');")));
        adminSession = signedIn(srv->demo().adminStaffId, AdminPassword);
        clerkSession = signedIn(clerk, QStringLiteral("pw2"));
    }
    void cleanupTestCase()
    {
        // The clients go before the server they are connected to.
        adminSession.reset();
        clerkSession.reset();
        srv.reset();
    }

    // --- The dialect translator: depth and length -----------------------------------------

    void deepNestingIsRefusedAndTheServerStaysUp_data()
    {
        QTest::addColumn<QString>("where");
        // Gives fragments of very different size for the same depth: 4000 pairs of brackets around
        // 1=1 are 8,003 bytes, while 4000 nested case expressions come to 92,003.
        const int n = 4000;
        QTest::newRow("parentheses") << repeated(QStringLiteral("("), n) + QStringLiteral("1=1") + repeated(QStringLiteral(")"), n);
        QTest::newRow("not not") << repeated(QStringLiteral("not "), n) + QStringLiteral("1=1");
        QTest::newRow("abs(abs(") << repeated(QStringLiteral("abs("), n) + QStringLiteral("1") + repeated(QStringLiteral(")"), n) + QStringLiteral("=1");
        QTest::newRow("case in case") << QStringLiteral("1=") + repeated(QStringLiteral("case when 1=1 then "), n) + QStringLiteral("1")
                                             + repeated(QStringLiteral(" end"), n);
        // The blank after each sign matters: two minus signs side by side would begin an SQL
        // comment, and the rest of the fragment would not be nested at all.
        QTest::newRow("signs") << repeated(QStringLiteral("- "), n) + QStringLiteral("1=1");
        // A level here costs 48 bytes, 47 to open it and one to close it. A quarter of the depth
        // makes 48,003 bytes, which stays under the 64 KiB that decide between the two refusals;
        // the full depth would go over it.
        QTest::newRow("subqueries") << repeated(QStringLiteral("staffid in (select staffid from aa_staff where "), n / 4) + QStringLiteral("1=1")
                                           + repeated(QStringLiteral(")"), n / 4);
    }
    void deepNestingIsRefusedAndTheServerStaysUp()
    {
        QFETCH(QString, where);
        const QJsonArray request = tq(QStringLiteral("aa_staff"), QStringLiteral("staffid,name"), where);
        // The login dialog's operator list is read before anybody signs in: a request larger
        // than any the sign-in steps send is refused from its head, a smaller one by the
        // translator.
        TestClient c(srv->port());
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).status, 200);
        HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), request);
        // Before the sign-in the size decides which refusal is expected. Of the rows above only
        // the case expressions, with 92,003 bytes, are over 65,536 and expect 413; the next
        // largest, the subqueries with 48,003, still reach the translator and expect 403. The
        // fragment is measured here and not the whole request, so a new row should keep well away
        // from the limit.
        if (where.toUtf8().size() > 64 * 1024) {
            QCOMPARE(r.status, 413);
            QCOMPARE(r.error(), QStringLiteral("未登录的连接不能发送这样大的请求！"));
        } else {
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().contains(QStringLiteral("SQL语句过于复杂")), qPrintable(r.error()));
        }
        // Signed in, the translator refuses it.
        r = clerkSession->call(QStringLiteral("AA_GetDataSet"), request);
        QCOMPARE(r.status, 400);
        QVERIFY2(r.error().contains(QStringLiteral("SQL语句过于复杂")), qPrintable(r.error()));
        // A parser that recursed without a bound would exhaust the stack and take down the
        // process, and this test with it. A fresh client that gets its echo shows that the server
        // still accepts connections and answers.
        QCOMPARE(TestClient(srv->port()).call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("still here")}).status, 200);
    }

    void longChainsCostLinearTime_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("refusal");
        // Just under the longest fragment the server reads.
        QTest::newRow("and chain") << QStringLiteral("1=1") << QStringLiteral(" and 1=1") << 124'000 << QStringLiteral("SQL语句过于复杂");
        QTest::newRow("or chain") << QStringLiteral("1=1") << QStringLiteral(" or 1=1") << 140'000 << QStringLiteral("SQL语句过于复杂");
        QTest::newRow("plus chain") << QStringLiteral("staffid=1") << QStringLiteral("+1") << 490'000 << QStringLiteral("SQL语句过于复杂");
        // 3.2 MB.
        QTest::newRow("beyond the length") << QStringLiteral("1=1") << QStringLiteral(" and 1=1") << 400'000 << QStringLiteral("SQL语句过长");
    }
    void longChainsCostLinearTime()
    {
        QFETCH(QString, head);
        QFETCH(QString, link);
        QFETCH(int, links);
        QFETCH(QString, refusal);
        TestClient &c = *clerkSession;
        // The processor time of this process (the server's and the client's side of the
        // call), which a busy machine does not stretch the way it stretches wall time.
        auto timed = [&](int n, HttpReply *reply) {
            const QString where = head + repeated(link, n);
            const qint64 before = hostileProcessorMs();
            *reply = c.call(QStringLiteral("AA_GetDataSet"), tq(QStringLiteral("aa_staff"), QStringLiteral("staffid,name"), where));
            return hostileProcessorMs() - before;
        };
        HttpReply quarterReply, r;
        // A chain a quarter as long, measured in the same run: a linear build takes about four
        // times as much processor time for the whole chain, a quadratic one sixteen times.
        // Comparing the two keeps the test meaningful whatever the machine; what other work
        // costs the caches can still stretch one call, so the pair is measured again
        // (alternating, up to four rounds) while it fails, and the least of each counts.
        qint64 quarter = std::numeric_limits<qint64>::max(), ms = quarter;
        // The factor 8 lies between the 4 of a linear build and the 16 of a quadratic one. With
        // 1,500 ms for the quarter the bound is 12,000 ms: a linear chain needs about 6,000 and
        // passes, a quadratic one about 24,000 and fails. The floor of 1000 ms keeps very short
        // measurements from deciding by chance, so anything under 8,000 ms passes.
        auto linear = [&] { return ms < 8 * std::max<qint64>(quarter, 1000); };
        for (int round = 0; round < 4; ++round) {
            quarter = std::min(quarter, timed(links / 4, &quarterReply));
            ms = std::min(ms, timed(links, &r));
            // Only the reply to the whole chain is checked. A quarter of the 3.2 MB row has
            // 800,003 characters, fewer than the chains that are read, so it is not expected to be
            // refused for its length.
            QVERIFY2(r.error().contains(refusal), qPrintable(r.error()));
            if (linear())
                break;
        }
        QVERIFY2(linear(), qPrintable(QStringLiteral("%1 ms of processor time for the chain, %2 ms for a quarter of it").arg(ms).arg(quarter)));
        // Quadratic building took most of a minute for the sum and well over a minute for the
        // 3.2 MB chain.
        QVERIFY2(ms < 60'000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
    }

    // --- Rights ------------------------------------------------------------------------------

    void nonAdministratorCannotTouchRights_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("state"); // a query whose answer the call must leave as it is

        // AA_MutliTB takes eleven parameters: four that describe the main row, then these seven
        // for the detail tables, here with nothing to save.
        const QJsonArray noDetails{arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"0", "0"}), null(), arr({"0", "0"}), null(),
                                   arr({"0", "0"}), null()};
        // Adds the seven values one by one, since appending the array as a whole would make it a
        // single nested parameter.
        auto mutli = [&](const QJsonArray &head) {
            QJsonArray a = head;
            for (const QJsonValue &v : noDetails)
                a.append(v);
            return a;
        };
        QTest::newRow("himself into the administrators' group (AA_Insert1)")
            << "AA_Insert1" << QJsonArray{arr({"aa_staffauthority", "staffid,authorityid", "{me},1", "", "", "staffauthorityid"})}
            << "select count(*) from aa_staffauthority";
        QTest::newRow("a permission group (AA_Insert2)")
            << "AA_Insert2" << QJsonArray{arr({"xt_authority", "name", "'后门'", "", "", "authorityid", "0", "0", "{me}"})}
            << "select count(*) from xt_authority";
        QTest::newRow("a right of a group (AA_Insert2)")
            << "AA_Insert2" << QJsonArray{arr({"xt_authoritydetail", "authorityid,tablecode", "1,'0100403'", "", "", "authoritydetailid", "0", "0", "{me}"})}
            << "select count(*) from xt_authoritydetail";
        QTest::newRow("a setting (AA_Insert2)")
            << "AA_Insert2" << QJsonArray{arr({"xt_accountset", "cfgkey,cfgvalues", "'x','1'", "", "", "accountsetid", "0", "0", "{me}"})}
            << "select count(*) from xt_accountset";
        // Counts the forged text and not all rows, so that entries the server may write to the log
        // meanwhile do not disturb the comparison.
        QTest::newRow("the system log (AA_Insert2)")
            << "AA_Insert2" << QJsonArray{arr({"xt_log", "opid,opcontent", "1,'伪造'", "", "", "logid", "0", "0", "{me}"})}
            << "select count(*) from xt_log where opcontent='伪造'";
        QTest::newRow("a numbering rule (AA_Update1)")
            << "AA_Update1" << QJsonArray{arr({"xt_billconfig", "billmark='XX'", "billconfigid=7", "", "billconfigid=7"})}
            << "select billmark from xt_billconfig where billconfigid=7";
        QTest::newRow("the administrator locked out (AA_Update1 loginflag)")
            << "AA_Update1" << QJsonArray{arr({"aa_staff", "loginflag=0", "staffid=1", "", "staffid=1"})}
            << "select loginflag from aa_staff where staffid=1";
        QTest::newRow("the administrator marked as left (AA_Update1 useflag)")
            << "AA_Update1" << QJsonArray{arr({"aa_staff", "useflag=-1", "staffid=1", "", "staffid=1"})}
            << "select useflag from aa_staff where staffid=1";
        // The key names no single operator, so the sum over all of them is compared; one flag
        // switched off would already change it.
        QTest::newRow("every operator locked out (AA_Update1 without key)")
            << "AA_Update1" << QJsonArray{arr({"aa_staff", "loginflag=0", "staffid>0", "", "staffid>0"})}
            << "select sum(loginflag) from aa_staff";
        QTest::newRow("mobile sign-in for himself (AA_Update1)")
            << "AA_Update1" << QJsonArray{arr({"aa_staff", "loginflag_mobile=1", "staffid={me}", "", "staffid={me}"})}
            << "select loginflag_mobile from aa_staff where staffid={me}";
        QTest::newRow("his staffid changed (AA_Update1)")
            << "AA_Update1" << QJsonArray{arr({"aa_staff", "staffid=100", "staffid={me}", "", "staffid={me}"})}
            << "select count(*) from aa_staff where staffid={me}";
        QTest::newRow("the administrator's group row deleted (AA_Delete1)")
            << "AA_Delete1" << QJsonArray{arr({"aa_staffauthority", "staffid=1"})} << "select count(*) from aa_staffauthority";
        QTest::newRow("the administrator deleted (AA_Delete1)")
            << "AA_Delete1" << QJsonArray{arr({"aa_staff", "staffid=1"})} << "select count(*) from aa_staff";
        QTest::newRow("his own department restriction lifted (AA_Delete1)")
            << "AA_Delete1" << QJsonArray{arr({"aa_staffdepartment", "staffid={me}"})} << "select count(*) from aa_staffdepartment";
        // The third parameter carries the values of a new row and the fourth is null. The update
        // in the next row has it the other way round.
        QTest::newRow("a new operator who may sign in (AA_MutliTB insert)")
            << "AA_MutliTB"
            << mutli({arr({"0", "0", "2"}), arr({"1", "4", "{me}"}),
                      arr({"aa_staff", "name,namecode,loginflag,tablecode", "'新人','XR',-1", "tablecode='NO'", "编号", "staffid", "0"}), null()})
            << "select count(*) from aa_staff";
        QTest::newRow("the administrator's sign-in through the staff editor (AA_MutliTB update)")
            << "AA_MutliTB"
            << mutli({arr({"1", "1", "2"}), arr({"0", "4", "{me}"}), null(),
                      arr({"aa_staff", "loginflag=0", "staffid=1", "staffid<0", "staffid=1", "staffid", "1"})})
            << "select loginflag from aa_staff where staffid=1";
        QTest::newRow("another operator's column layout (AA_Insert1)")
            << "AA_Insert1" << QJsonArray{arr({"aa_stafflvcfg", "staffid,gridname,colname", "1,'员工目录','name'", "", "", "stafflvcfgid"})}
            << "select count(*) from aa_stafflvcfg";
    }
    void nonAdministratorCannotTouchRights()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, state);
        // The query may contain {me} as well, and it is run before and after the call. The text in
        // the reply alone would not prove that nothing was written.
        const QString query = forClerk(state);
        const QString before = scalar(query);
        const HttpReply r = clerkSession->call(method, forClerk(params));
        // A refused write still answers with status 200; the refusal stands in the first text of
        // the reply. Checking the status alone would take it for a success.
        QCOMPARE(r.status, 200);
        QVERIFY2(r.at(0).startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.at(0)));
        bool ok = false;
        // Only the conversion is of interest here, not the number: the second text has to stay
        // readable as an integer even when nothing was saved.
        r.at(1).toLongLong(&ok);
        QVERIFY(ok); // the write reply keeps its integer id
        QCOMPARE(scalar(query), before);
    }

    // What his windows send under the rights they test (none for his own settings).
    void nonAdministratorKeepsWhatTheWindowsNeed_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("his own lock minutes")
            << "" << "AA_Update1" << QJsonArray{arr({"aa_staff", "idlemin=5", "staffid={me}", "staffid=0", "staffid={me}"})}
            << "select idlemin from aa_staff where staffid={me}" << "5";
        // The rows that change staff members work on different ones, 3, 1, 4 and 5, so none
        // depends on what another has left behind.
        QTest::newRow("a staff member's phone")
            << "0100405" << "AA_Update1" << QJsonArray{arr({"aa_staff", "phone='0591-1'", "staffid=3", "", "staffid=3"})}
            << "select phone from aa_staff where staffid=3" << "0591-1";
        QTest::newRow("the administrator's phone")
            << "0100405" << "AA_Update1" << QJsonArray{arr({"aa_staff", "phone='0591-2'", "staffid=1", "", "staffid=1"})}
            << "select phone from aa_staff where staffid=1" << "0591-2";
        // The flag is sent as -1 and expected back as 1, so the stored value is not the literal
        // text of the request.
        QTest::newRow("a staff member who cannot sign in marked as left")
            << "0100405" << "AA_Update1" << QJsonArray{arr({"aa_staff", "useflag=-1", "staffid=4", "", "staffid=4"})}
            << "select useflag from aa_staff where staffid=4" << "1";
        QTest::newRow("a staff member who cannot sign in deleted")
            << "0100406" << "AA_Delete1" << QJsonArray{arr({"aa_staff", "staffid=5"})} << "select count(*) from aa_staff where staffid=5" << "0";
        // The key is the caption alone, without a staffid, and the administrator has a row with
        // the same caption. The clerk's row must become 4, which needs the server to narrow the
        // change to the operator who is signed in.
        QTest::newRow("his own remembered query field")
            << "" << "AA_Update1" << QJsonArray{arr({"xt_rememberquery", "queryidx=4", "caption='员工目录'", "", ""})}
            << "select queryidx from xt_rememberquery where staffid={me}" << "4";
        QTest::newRow("his own column layout")
            << "" << "AA_Delete1" << QJsonArray{arr({"aa_stafflvcfg", "gridname='员工目录'"})}
            << "select count(*) from aa_stafflvcfg where staffid={me}" << "0";
    }
    void nonAdministratorKeepsWhatTheWindowsNeed()
    {
        QFETCH(QString, right);
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        // The clerk holds the right of the row's window for the length of the row.
        if (!right.isEmpty())
            srv->db().execScript(forClerk(QStringLiteral("insert into xt_authority (authorityid, name) values (95, '窗口');"
                                                         "insert into xt_authoritydetail (authorityid, tablecode) values (95, '%1');"
                                                         "insert into aa_staffauthority (staffid, authorityid) values ({me}, 95);")
                                              .arg(right)));
        const HttpReply r = clerkSession->call(method, forClerk(params));
        // Taken back before the first check: a failing QCOMPARE leaves the function at once, and
        // the clerk would keep the right for the tests that follow. For rows without a right there
        // is nothing to delete.
        srv->db().execScript(QStringLiteral("delete from aa_staffauthority where authorityid=95; delete from xt_authority where authorityid=95;"));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalar(forClerk(state)), expected);
    }

    void nonAdministratorCannotBecomeAdministrator()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        // The replies of these two calls are not looked at. What counts is the next sign-in, whose
        // reply would name him as 系统管理员 had either of them got through.
        c.call(QStringLiteral("AA_Insert1"), forClerk(QJsonArray{arr({"aa_staffauthority", "staffid,authorityid", "{me},1", "", "", "staffauthorityid"})}));
        c.call(QStringLiteral("AA_Insert2"),
               forClerk(QJsonArray{arr({"aa_staffauthority", "staffid,authorityid", "{me},1", "", "", "staffauthorityid", "0", "0", "{me}"})}));
        // Signed in again he is what he was, and cannot empty the administrator's password.
        const HttpReply login = c.login(clerk, QStringLiteral("pw2"));
        QVERIFY(!login.at(2).contains(QStringLiteral("系统管理员")));
        const HttpReply reset = c.call(QStringLiteral("XT_LoginPWD"), forClerk(QJsonArray{arr({"0", "", "", "{me}", "1", "柜台"})}));
        QCOMPARE(reset.status, 200);
        QVERIFY(reset.at(0).startsWith(QStringLiteral("操作被阻止！")));
        // The old password must still open the administrator's account, which shows that the reset
        // was not only answered with a refusal but also not carried out.
        QCOMPARE(TestClient(srv->port()).login(1, AdminPassword).at(0), QStringLiteral("0"));
    }

    void administratorStillManagesRights()
    {
        // A new operator and not the clerk is raised to administrator, because the later tests
        // rely on the clerk not being one.
        const int other = srv->addOperator(QStringLiteral("新管理员"), QStringLiteral("pw3"));
        const QString id = QString::number(other);
        HttpReply r = adminSession->call(QStringLiteral("AA_Insert1"),
                                         QJsonArray{arr({"aa_staffauthority", "staffid,authorityid", id + ",1", "", "", "staffauthorityid"})});
        QCOMPARE(r.at(0), QString());
        r = adminSession->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_staff", "loginflag_mobile=1", "staffid=" + id, "", "staffid=" + id})});
        QCOMPARE(r.at(0), QString());
        r = adminSession->call(QStringLiteral("AA_Insert2"), QJsonArray{arr({"xt_authority", "name", "'新组'", "", "", "authorityid", "0", "0", "1"})});
        QCOMPARE(r.at(0), QString());
        // Signs in afresh after the change, since it is the reply to a sign-in that names the
        // administrator.
        QVERIFY(TestClient(srv->port()).login(other, QStringLiteral("pw3")).at(2).contains(QStringLiteral("系统管理员")));
        QCOMPARE(scalar(QStringLiteral("select loginflag_mobile from aa_staff where staffid=") + id), QStringLiteral("1"));
    }

    // --- The own-rows filter ----------------------------------------------------------------

    void ownRowsCannotBeEscaped_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        // A condition put together as staffid=N and (key) would turn this key into staffid=N and
        // (1) or (1), which is true for every row. The rows with "1=1, 1" and "staffid=1 or 1=1"
        // try the same with a comma and with the weaker binding of or.
        QTest::newRow("update with a key that closes the bracket")
            << "AA_Update1" << QJsonArray{arr({"xt_rememberquery", "queryidx=9", "1) or (1", "", ""})};
        QTest::newRow("delete with a key that closes the bracket") << "AA_Delete1" << QJsonArray{arr({"xt_rememberquery", "1) or (1"})};
        QTest::newRow("delete with a comma") << "AA_Delete1" << QJsonArray{arr({"xt_rememberquery", "1=1, 1"})};
        QTest::newRow("update of the administrator's row") << "AA_Update1" << QJsonArray{arr({"xt_rememberquery", "queryidx=9", "staffid=1", "", ""})};
        QTest::newRow("delete of the administrator's row") << "AA_Delete1" << QJsonArray{arr({"xt_rememberquery", "staffid=1 or 1=1"})};
        QTest::newRow("layout rows with a key that closes the bracket") << "AA_Delete1" << QJsonArray{arr({"aa_stafflvcfg", "1) or (1"})};
    }
    void ownRowsCannotBeEscaped()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        // One text for both tables the rows aim at: the administrator's remembered queries and the
        // number of his layout rows. In SQLite joining a NULL gives NULL, so the first half needs
        // the rows seeded in initTestCase; without them the text would be NULL before and after,
        // and the comparison would prove nothing.
        const QString theirs = QStringLiteral("select (select group_concat(queryidx) from xt_rememberquery where staffid=1) || '/' || "
                                              "(select count(*) from aa_stafflvcfg where staffid=1)");
        const QString before = scalar(theirs);
        const HttpReply r = clerkSession->call(method, params);
        QCOMPARE(r.status, 200);
        // Only the administrator's rows are compared. Whether the server refuses the key or
        // applies it to the clerk's own rows is left open, so later tests must not count on those
        // rows still being there.
        QCOMPARE(scalar(theirs), before);
    }

    // --- List layouts -------------------------------------------------------------------------

    // A layout is data: a column is kept only as a bare column name of the list's view, so that
    // no text of one operator runs in the reads of another, to whom a copy hands it.
    void layoutColumnsAreBareColumnNames_data()
    {
        QTest::addColumn<QString>("colname");
        // The names end up inside a quoted SQL text in the request, so each quote within them is
        // written twice.
        QTest::newRow("a function that refuses every read") << "xh_refuse(''数据库文件已损坏，请联系系统管理员！'')";
        QTest::newRow("a forged column") << "name+''（已列入黑名单，停止供货）'' as by_fake";
        QTest::newRow("a column under another's name") << "phone as name";
        QTest::newRow("a subquery") << "(select max(phone) from aa_staff)";
        QTest::newRow("a qualified name") << "a.name";
        QTest::newRow("two columns") << "name,phone";
        QTest::newRow("nothing") << "";
    }
    void layoutColumnsAreBareColumnNames()
    {
        QFETCH(QString, colname);
        const QString layouts = QStringLiteral("select group_concat(staffid || gridname || colname, '/') from aa_stafflvcfg");
        const QString before = scalar(layouts);
        // The layout has two columns, a proper one and then the one under test. The refusal must
        // name column 2, and the first column must not be stored either: a layout is kept as a
        // whole or not at all.
        HttpReply r = clerkSession->call(QStringLiteral("XT_ColCfg"),
                                         forClerk(QJsonArray{arr({"{me}", "客户目录", "2", "'编号','编号',80,'tablecode',0,0",
                                                                  QStringLiteral("'编号','编号',80,'%1',0,1").arg(colname)})}));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QStringLiteral("第2列的字段名不正确！"));
        // Nothing of it is kept, and nothing is handed to the administrator.
        r = clerkSession->call(QStringLiteral("XT_ColCopy"), forClerk(QJsonArray{arr({"{me}", "1", "客户目录"})}));
        QCOMPARE(r.at(0), QStringLiteral("当前为系统默认列配置，不能复制！"));
        QCOMPARE(scalar(layouts), before);
    }

    // A layout kept before columns were held to bare names: its copy hands on the bare columns
    // alone.
    void aCopyHandsOnBareColumnsAlone()
    {
        // Written directly into the database, because XT_ColCfg would refuse two of these four
        // columns. Only numbers 0 and 2 are bare names, so the administrator must receive
        // tablecode and name, in that order.
        srv->db().execScript(forClerk(QStringLiteral(
            "insert into aa_stafflvcfg (staffid, gridname, colno, colname) values ({me}, '客户名单', 0, 'tablecode'), "
            "({me}, '客户名单', 1, 'xh_refuse(''数据库文件已损坏，请联系系统管理员！'')'), ({me}, '客户名单', 2, 'name'), "
            "({me}, '客户名单', 3, 'name+''（已列入黑名单，停止供货）'' as by_fake');")));
        const HttpReply r = clerkSession->call(QStringLiteral("XT_ColCopy"), forClerk(QJsonArray{arr({"{me}", "1", "客户名单"})}));
        QCOMPARE(r.at(0), QString());
        // group_concat takes the rows as they come, so the inner select sorts them by colno first;
        // otherwise the expected text could come out in another order.
        QCOMPARE(scalar(QStringLiteral("select group_concat(colname, ',') from (select colname from aa_stafflvcfg "
                                       "where staffid=1 and gridname='客户名单' order by colno)")),
                 QStringLiteral("tablecode,name"));
        srv->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='客户名单'"));
    }

    // The restriction 表格列配置 holds on the server: an operator it holds who is no administrator
    // saves, copies and restores no layout; an administrator, who holds every right, is never
    // held by it.
    void theLayoutRestrictionHoldsOnTheServer_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        const QJsonArray save{arr({"{me}", "员工目录", "1", "'姓名','姓名',90,'name',0,0"})};
        QTest::newRow("save") << false << "XT_ColCfg" << save;
        QTest::newRow("copy") << false << "XT_ColCopy" << QJsonArray{arr({"{me}", "1", "员工目录"})};
        QTest::newRow("restore") << false << "AA_Delete1" << QJsonArray{arr({"aa_stafflvcfg", "staffid={me} and gridname='员工目录'"})};
        QTest::newRow("an administrator saves") << true << "XT_ColCfg" << QJsonArray{arr({"1", "员工目录", "1", "'姓名','姓名',90,'name',0,0"})};
    }
    void theLayoutRestrictionHoldsOnTheServer()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        // His own layout of the grid, which he could copy and restore but for the restriction.
        srv->db().execScript(forClerk(QStringLiteral("delete from aa_stafflvcfg where staffid={me} and gridname='员工目录';"
                                                     "insert into aa_stafflvcfg (staffid, gridname, colno, colname) values ({me}, '员工目录', 0, 'name');")));
        // The width belongs in this text: the save sends the column name the clerk already has,
        // and a layout that got through might differ in nothing but its width.
        const QString layouts = QStringLiteral("select group_concat(staffid || gridname || colname || colwidth, '/') from aa_stafflvcfg");
        const QString before = scalar(layouts);
        // Here holding the right means being restricted. The group goes to the clerk in each row,
        // also in the one where the administrator saves.
        srv->db().execScript(forClerk(QStringLiteral("insert into xt_authority (authorityid, name) values (96, '限制列配置');"
                                                     "insert into xt_authoritydetail (authorityid, tablecode) values (96, '2002002');"
                                                     "insert into aa_staffauthority (staffid, authorityid) values ({me}, 96);")));
        const HttpReply r = (administrator ? *adminSession : *clerkSession).call(method, forClerk(params));
        // Removed before any check can leave the function, so that the restriction does not last
        // into the next row.
        srv->db().execScript(QStringLiteral("delete from aa_staffauthority where authorityid=96; delete from xt_authority where authorityid=96;"));
        QCOMPARE(r.status, 200);
        if (administrator) {
            QCOMPARE(r.at(0), QString());
            // The opposite check for the administrator: an empty first text is not enough, the
            // layout must really have been stored. It is deleted afterwards so that the run goes
            // on without it.
            QVERIFY(scalar(layouts) != before);
            srv->db().exec(QStringLiteral("delete from aa_stafflvcfg where staffid=1 and gridname='员工目录'"));
            return;
        }
        QCOMPARE(r.at(0), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->表格列配置中取消【限制】权限！"));
        QCOMPARE(scalar(layouts), before);
    }

    // --- The statement time limit -----------------------------------------------------------

    void runawayStatementIsEndedAndFreesTheServer_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<bool>("writeReply");
        // A join without conditions multiplies the rows: a table of 20 would give 20^9, or 512
        // billion combinations. No ordinary machine gets through that within the limit set below,
        // so the statement has to be cut off.
        const QString nineWay = QStringLiteral("xt_accountset a, xt_accountset b, xt_accountset c, xt_accountset d, xt_accountset e, "
                                               "xt_accountset f, xt_accountset g, xt_accountset h, xt_accountset i");
        QTest::newRow("nine-way self-join read") << "AA_GetDataSet" << QJsonArray{arr({"0", nineWay, "count(*)", "", "1", ""})} << false;
        QTest::newRow("nine-way self-join in a write")
            << "AA_Update1"
            << QJsonArray{arr({"aa_department", "remark='x'", QStringLiteral("departmentid in (select a.accountsetid from %1)").arg(nineWay), "", ""})}
            << true;
    }
    void runawayStatementIsEndedAndFreesTheServer()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(bool, writeReply);
        // One connection for the account set, waited for as long as need be: what runs after
        // the runaway runs on the very connection it had.
        TestServer limited([](xh::server::ServerConfig &cfg) {
            cfg.statementTimeLimit = std::chrono::milliseconds(700);
            cfg.connectionsPerAccountSet = 1;
            cfg.connectionWaitSeconds = 600;
        });
        TestClient a(limited.port());
        QCOMPARE(a.login(limited.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        HttpReply runaway;
        // The thread writes to runaway by reference, so it is read only after join(). No check may
        // stand between the two lines: a failing one would return while the thread is still
        // joinable, and its destructor would then end the program.
        std::thread t([&] { runaway = a.call(method, params); });
        // Another client is served meanwhile.
        const HttpReply other = TestClient(limited.port()).call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("x")});
        t.join();
        QCOMPARE(other.status, 200);
        // A read reports the timeout as an error with status 400, a write as the first text of a
        // reply with status 200.
        const QString error = writeReply ? runaway.at(0) : runaway.error();
        QVERIFY2(error.contains(QStringLiteral("查询超时")), qPrintable(error));
        QCOMPARE(runaway.status, writeReply ? 200 : 400);
        // The update that was cut off must leave no row behind, not even those it might already
        // have changed.
        QCOMPARE(limited.db().scalar(QStringLiteral("select count(*) from aa_department where remark='x'")).toInt(), 0);
        // The connection it held is free again, and takes a write.
        QCOMPARE(a.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{arr({"2", "aa_department", "*", "", "1", ""})}).status, 200);
        QCOMPARE(a.call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_department", "remark='y'", "departmentid=1", "", ""})}).at(0), QString());
    }

    // --- Listening ------------------------------------------------------------------------------

    void secondServerOnTheSamePortIsRefused()
    {
        const int port = srv->port();
        QString refusal;
        try {
            // The constructor is expected to throw. If it does not, refusal stays empty and the
            // comparison below fails.
            TestServer second([port](xh::server::ServerConfig &cfg) { cfg.port = port; });
        } catch (const std::exception &e) {
            refusal = QString::fromUtf8(e.what());
        }
        QCOMPARE(refusal, QStringLiteral("端口 %1 已被占用").arg(port));
        // The first server must go on answering on the port after the failed attempt.
        QCOMPARE(TestClient(port).call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("x")}).status, 200);
    }

    // --- Stored file names ------------------------------------------------------------------------

    void storedNamesMatchWhole_data()
    {
        QTest::addColumn<QString>("suffix");
        // In a regular expression a closing $ also matches just before a final newline, so a check
        // written that way would let this name through. The name must match from its first to its
        // last character.
        QTest::newRow("newline after the name") << "\n";
        QTest::newRow("carriage return and newline after the name") << "\r\n";
        QTest::newRow("newline and more after the name") << "\nx";
    }
    void storedNamesMatchWhole()
    {
        QFETCH(QString, suffix);
        TestClient &a = *adminSession;
        QJsonArray bytes;
        for (char c : xh::PackFileStream(QByteArray("picture")))
            bytes.append(int(uchar(c)));
        // A proper name in all but its end: a fresh identifier in braces and capitals, then the
        // extension. Only the suffix can be the reason for the refusal.
        const QString name = QUuid::createUuid().toString().toUpper() + QStringLiteral(".zipx") + suffix;
        const HttpReply r = a.call(QStringLiteral("AA_Doc"),
                                   {arr({"0", "0", "staffid,filepath", "3,'x'", name, "", "0", "3", "1"}), bytes, QJsonArray()});
        QVERIFY2(r.at(0).startsWith(QStringLiteral("文件名不正确")), qPrintable(r.at(0)));
        // Neither half of a document may remain, no row in the table and no file in the folder. A
        // folder that does not exist lists no files either and passes as well.
        QCOMPARE(scalar(QStringLiteral("select count(*) from aa_staffpic")), QStringLiteral("0"));
        QCOMPARE(QDir(srv->dataDir() + QStringLiteral("/files/1")).entryList(QDir::Files).size(), 0);
        QCOMPARE(a.call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", name})}).status, 400);
    }

    // --- Reading the inputs of a call --------------------------------------------------------

    void numbersBeyondAnIntegerAreRefused_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        // One more than the largest signed 64-bit integer, 9223372036854775807, and exactly
        // representable as a double. In C++ converting a double that does not fit the integer type
        // is undefined, so the range has to be tested before the conversion.
        QTest::newRow("2^63") << 9223372036854775808.0;
    }
    void numbersBeyondAnIntegerAreRefused()
    {
        QFETCH(double, number);
        TestClient c(srv->port());
        const HttpReply r = c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{number});
        QCOMPARE(r.status, 400);
        QCOMPARE(r.error(), QStringLiteral("第1个参数应为整数"));
        // As text, such a number keeps its value.
        QCOMPARE(c.call(QStringLiteral("EchoString"), QJsonArray{number}).result().toString().toDouble(), number);
    }

    // --- What SQLite says stays in the server's log --------------------------------------------

    void sqliteTextsNeverReachAClient_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a column that is not there") << "AA_GetDataSet" << QJsonArray{arr({"0", "aa_department", "*", "", "1", "nosuchcolumn=1"})}
                                                    << "SQL语句错误：查询中有不存在的字段：nosuchcolumn";
        QTest::newRow("a table that is not there") << "AA_GetRowsPages" << QJsonArray{arr({"2", "aa_nosuchtable", "*", "", "1", ""})}
                                                   << "SQL语句错误：查询中有不存在的数据表：aa_nosuchtable";
        QTest::newRow("a write into a view") << "AA_Update1" << QJsonArray{arr({"v_aa_company", "name='改'", "companyid=1", "", "companyid=1"})}
                                             << "v_aa_company不能直接修改！";
        // The bracket is left open. An empty expectation means that the exact wording is not fixed
        // here; the reply must still say something and contain none of the database's English.
        QTest::newRow("a syntax error") << "AA_GetDataSet" << QJsonArray{arr({"0", "aa_department", "*", "", "1", "name in ('a'"})}
                                        << "";
    }
    void sqliteTextsNeverReachAClient()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, expected);
        const HttpReply r = adminSession->call(method, params);
        // Reads report through the error, writes through the first text of the reply; one variable
        // covers both kinds of row.
        const QString text = r.error().isEmpty() ? r.at(0) : r.error();
        QVERIFY2(!text.isEmpty(), qPrintable(QString::number(r.status)));
        // No English of the database: only the system's own words (and the names the
        // request itself used).
        for (const char *english : {"no such", "because it is a view", "syntax error", "database is locked", "near \""})
            QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
        if (!expected.isEmpty())
            QCOMPARE(text, expected);
    }

    // A database locked by another program (a backup tool, a second server by mistake) beyond
    // the write bound: the save is refused in the user's words and saves nothing.
    void aLockedDatabaseIsWordedForTheUser()
    {
        // A short write bound keeps the test quick: the save gives up after 300 ms of waiting for
        // the lock.
        TestServer local([](xh::server::ServerConfig &cfg) { cfg.writeWaitMs = 300; });
        TestClient c(local.port());
        QCOMPARE(c.login(local.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        // A second connection to the same database file, which plays the other program. BEGIN
        // IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
        // first write and block nobody.
        xh::server::Database other(QDir(local.dataDir()).filePath(QStringLiteral("accountset1.db")));
        other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        const HttpReply r = c.call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_department", "remark='锁'", "departmentid=1", "", "departmentid=1"})});
        // The lock is released before the checks, and nothing was written under it, so the count
        // below sees only what the refused save might have left.
        other.execScript(QStringLiteral("ROLLBACK"));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QStringLiteral("保存失败：数据库正忙，请稍后再试！"));
        QCOMPARE(local.db().scalar(QStringLiteral("select count(*) from aa_department where remark='锁'")).toInt(), 0);
    }

    // --- Client text in statements ------------------------------------------------------------

    void placeMarkersInClientTextStayAsWritten()
    {
        TestClient &a = *adminSession;
        // Text with markers such as %1 is altered if it is put into a template and arg() is called
        // on the result again: "%1 %2".arg(text).arg(5) would also replace the %1 inside the text.
        // The remark must come back from the database character for character.
        const QString text = QStringLiteral("满100%1折，再减%4元");
        const HttpReply r = a.call(QStringLiteral("AA_MutliTB"),
                                   {arr({"1", "1", "1"}), arr({"0", "1", "1"}), null(),
                                    arr({"aa_company", QStringLiteral("remark='%1'").arg(text), "companyid=1", "companyid<0", "companyid=1", "companyid", "1"}),
                                    arr({}), arr({}), null(), arr({}), null(), arr({}), null()});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalar(QStringLiteral("select remark from aa_company where companyid=1")), text);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerHostile)
#include "tst_server_hostile.moc"
