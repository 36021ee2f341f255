// Office methods through the real HTTP path: messages sent, polled and marked read between
// signed-in operators (OA_OPnotice), each operator's mail read and deleted by nobody else,
// the author rule and the colours of notes, the view count of announcements (counted by the
// server as it shows them), who is signed in; and the administrator's name of a permission group
// belongs to group 1 alone.
#include "testserver.h"

#include <QTest>

using namespace xh::test;

// Runs each test against a server of its own and checks both sides of it: what the signed-in
// clients are answered over HTTP, and what the tables then hold, read by plain SQL through
// srv->db(). Requests are JSON arrays of texts, wrapped by the private helpers. A refusal comes in
// one of three shapes, and the tests tell them apart: an HTTP status such as 403, a message in
// element 0, or for OA_OPnotice a text in element 6.
class TstServerOffice : public QObject {
    Q_OBJECT

private:
    // Replaced by init before every test. Several tests count whole tables, such as oa_notice, so
    // they hold only while no rows are left over from an earlier test.
    std::unique_ptr<TestServer> srv;
    // The staff id of the ordinary operator init adds, password pw2. Staff id 1 is the
    // administrator, who is there already.
    int clerk = 0;

    // A client that has logged in and goes on holding its session, so two of them can act as two
    // operators at once. A failed login ends the whole program by qFatal: the QVERIFY macros
    // return without a value, which a function returning a client cannot do.
    TestClient signedIn(int staffId, const QString &password)
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(staffId, password);
        if (r.status != 200 || r.at(0) != QLatin1String("0"))
            qFatal("login failed");
        return c;
    }
    // Asks for the next message to announce. The header has the same six places as in notice():
    // the operation ("2" polls), the operator, title, content, the count of ids and a notice id;
    // the places a poll has no use for are filled with empty texts, and "0" for the id.
    HttpReply poll(TestClient &c, int operatorId)
    {
        const QString me = QString::number(operatorId);
        return c.call(QStringLiteral("OA_OPnotice"),
                      QJsonArray{TestClient::texts({QStringLiteral("2"), me, QString(), QString(), QStringLiteral("1"), QStringLiteral("0")}),
                                 TestClient::texts({me})});
    }
    // A message from the administrator to the recipient: his copy (flag 1) and the sender's (flag 0).
    qint64 send(int recipient, const QString &title, bool read = false)
    {
        // Written straight into the table, so no sender has to be signed in and the date is a
        // fixed one that a test can compare.
        auto &db = srv->db();
        // The sender's copy goes in first, so that the id returned below is that of the
        // recipient's. Its content differs from the recipient's too: a poll that picked up the
        // wrong copy would show in the content compared.
        db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                               "values (1, '2024-05-06 08:09:10', ?1, 0, ?2, '内容', 0)"),
                {recipient, title});
        db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                               "values (1, '2024-05-06 08:09:10', ?1, ?2, ?3, ?4, 1)"),
                {recipient, read ? 1 : 0, title, title + QStringLiteral("的内容")});
        // The id of the recipient's copy, the row inserted last; it is the one a poll reports in
        // element 5.
        return db.lastInsertId();
    }
    // Adds a group through the generic insert. The values and the condition are SQL fragments with
    // the name pasted between quotes, so the name must hold no single quote of its own.
    HttpReply insertGroup(TestClient &c, const QString &name)
    {
        return c.call(QStringLiteral("AA_Insert1"),
                      QJsonArray{TestClient::texts({QStringLiteral("xt_authority"), QStringLiteral("name,namecode"),
                                                    QStringLiteral("'%1','X'").arg(name), QStringLiteral("name='%1'").arg(name),
                                                    QStringLiteral("名称"), QStringLiteral("authorityid")})});
    }
    // Renames through the generic update. The key goes in twice, as the row to change and as the
    // last text; the fourth text is a condition on the new name, where other tests of this class
    // give one that no row meets, such as noteid<0.
    HttpReply renameGroup(TestClient &c, int id, const QString &name)
    {
        const QString key = QStringLiteral("authorityid=%1").arg(id);
        return c.call(QStringLiteral("AA_Update1"),
                      QJsonArray{TestClient::texts({QStringLiteral("xt_authority"), QStringLiteral("name='%1'").arg(name), key,
                                                    QStringLiteral("name='%1'").arg(name), key})});
    }
    // Counts exact matches of the full name, so a refused name gives 0 even when the existing name
    // of group 1 contains it.
    int groupsNamed(const QString &name)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from xt_authority where name=?1"), {name}).toInt();
    }

    // An operator of a permission group of his own holding the codes.
    int operatorWith(const QString &name, const QStringList &codes)
    {
        // The counter outlives the single test, so ids go on from 11 upwards and no two calls
        // share a group. They stay clear of group 1 and of the group 2 that the naming test
        // inserts.
        static int groups = 10;
        const int group = ++groups;
        auto &db = srv->db();
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, name + QStringLiteral("组")});
        // One row for each code; the operator gets no right beyond those listed, which the tests
        // of refusals depend on.
        for (const QString &code : codes)
            db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        // Everyone made here signs in with the password pw. The staff id is known only now, so the
        // link to the group has to come last.
        const int staff = srv->addOperator(name, QStringLiteral("pw"));
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    // Any OA_OPnotice call. The header is given without the operator, who is put in at place 1:
    // {"1", "", "", "1", id} is sent as {"1", me, "", "", "1", id}. The value of me need not be
    // the client's own operator; a test passes another to see the call refused.
    HttpReply notice(TestClient &c, int me, const QStringList &header, const QStringList &ids)
    {
        QStringList h = header;
        h.insert(1, QString::number(me));
        return c.call(QStringLiteral("OA_OPnotice"), QJsonArray{TestClient::texts(h), TestClient::texts(ids)});
    }
    // Sends a message (operation "0"). The recipients travel as the second array and their number
    // in the fifth place of the header, so the two must agree: one recipient gives "1" and an
    // array of one id.
    HttpReply sendTo(TestClient &c, int me, const QString &title, const QString &content, const QList<int> &to)
    {
        QStringList ids;
        for (int id : to)
            ids << QString::number(id);
        return notice(c, me, {QStringLiteral("0"), title, content, QString::number(ids.size()), QStringLiteral("0")}, ids);
    }
    // Marks one message read (operation "1"). The message is named in the last place of the
    // header, while the second array holds the reader, not the message.
    HttpReply markRead(TestClient &c, int me, const QString &noticeId)
    {
        return notice(c, me, {QStringLiteral("1"), QString(), QString(), QStringLiteral("1"), noticeId}, {QString::number(me)});
    }
    // Takes the rows out of the reply's result object. A reply without rows gives an empty list,
    // just as a query that found nothing does, so the caller has to look at the status first.
    static QList<QJsonArray> rowsOf(const HttpReply &r)
    {
        QList<QJsonArray> out;
        for (const QJsonValue &v : r.result().toObject().value(QStringLiteral("rows")).toArray())
            out << v.toArray();
        return out;
    }
    // The values of the first column of the rows the operator reads.
    QStringList read(TestClient &c, const QString &view, const QString &column, const QString &where)
    {
        // The column is given twice, as the field to read and as the order, so the values come
        // back sorted by it and a test may compare the list as it stands.
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{TestClient::texts({QStringLiteral("0"), view, column, column, QStringLiteral("1"), where})});
        // A failed request becomes an entry of the list. Were it an empty list, the checks that
        // expect to see no rows would pass on an error.
        if (r.status != 200)
            return {QStringLiteral("HTTP %1 %2").arg(r.status).arg(r.error())};
        QStringList out;
        // Through QVariant, because toString() of a QJsonValue gives an empty text for a number: a
        // colour stored as 255 comes out as "255".
        for (const QJsonArray &row : rowsOf(r))
            out << row.at(0).toVariant().toString();
        return out;
    }
    // Serves for any single integer, not just counts, such as a state or the author's id. A null
    // reads as 0, so a column that may be null is tested with scalar() and isNull() instead.
    int count(const QString &sqlText, const QVariantList &args = {})
    {
        return srv->db().scalar(sqlText, args).toInt();
    }

private slots:
    // Qt Test calls this before each test function, and again for each row of a data-driven one,
    // so every row starts with a new server and a new clerk.
    void init()
    {
        srv = std::make_unique<TestServer>();
        clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
    }
    // Runs after the test function has returned, when its clients, being local variables, are
    // already gone; the server is therefore stopped after them.
    void cleanup() { srv.reset(); }

    // None of the four rows written here is for the clerk to be told of: one is his but read, one
    // is his as the recipient named on a sent copy (flag 0, still state 0), and two belong to a
    // message to the administrator.
    void nothingWaitingGivesSevenElementsAndAStatus()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        send(clerk, QStringLiteral("已读的"), true);
        send(1, QStringLiteral("给管理员的"));
        const HttpReply r = poll(c, clerk);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 7);
        // Element 6 is the status: empty when a message is delivered, a text when none is. The
        // reply has seven elements either way.
        QVERIFY(!r.at(6).isEmpty());
    }

    void eachWaitingMessageIsAnnouncedOnceOldestFirst()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        // Both messages carry the same senddate, so only their ids tell which is older: the lower
        // one has to come first.
        const qint64 first = send(clerk, QStringLiteral("第一条"));
        const qint64 second = send(clerk, QStringLiteral("第二条"));
        HttpReply r = poll(c, clerk);
        QCOMPARE(r.array().size(), 7);
        QCOMPARE(r.at(6), QString());
        // The order of the reply: title, content, sender's id, sender's name, date, id of the
        // message, and the status checked above.
        QCOMPARE(r.at(0), QStringLiteral("第一条"));
        QCOMPARE(r.at(1), QStringLiteral("第一条的内容"));
        QCOMPARE(r.at(2), QStringLiteral("1"));
        QCOMPARE(r.at(3), QStringLiteral("系统管理员"));
        QCOMPARE(r.at(4), QStringLiteral("2024-05-06 08:09:10"));
        QCOMPARE(r.at(5), QString::number(first));
        r = poll(c, clerk);
        QCOMPARE(r.at(6), QString());
        // The second poll moves on although the first message is still unread, so what was
        // announced has to be remembered apart from state.
        QCOMPARE(r.at(5), QString::number(second));
        // Both stay unread, yet neither is announced again.
        r = poll(c, clerk);
        QVERIFY(!r.at(6).isEmpty());
        QCOMPARE(srv->db().scalar(QStringLiteral("select count(*) from oa_notice where flag=1 and state=0")).toInt(), 2);
    }

    void aPollNamingAnotherOperatorIsRefused()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        send(1, QStringLiteral("给管理员的"));
        const HttpReply r = poll(c, 1);
        QCOMPARE(r.status, 403);
        // The refused poll must leave no mark either. Had it set announced, the administrator's
        // own next poll would pass over the message.
        QCOMPARE(srv->db().scalar(QStringLiteral("select count(*) from oa_notice where announced=1")).toInt(), 0);
    }

    void theMailboxViewNamesBothParties()
    {
        send(clerk, QStringLiteral("问候"));
        // The flag keeps out the sender's copy, which the view would list as a second row.
        // by_recercode is selected without being compared: the query fails if the view lacks it.
        const auto rows = srv->db().query(QStringLiteral("select by_sender, by_recer, by_recercode from v_oa_notice where flag=1"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.rows[0][0].toString(), QStringLiteral("系统管理员"));
        QCOMPARE(rows.rows[0][1].toString(), QStringLiteral("柜台"));
    }

    // The group of the two inserting rows is 0 because insertGroup takes no id; only the renames
    // use it.
    void onlyGroupOneCarriesTheAdministratorsName_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // The rule is about containing the word, not about equality: here it opens a longer name,
        // and in the third row it ends one.
        QTest::newRow("new group with the word") << false << 0 << QStringLiteral("系统管理员助理") << false;
        QTest::newRow("new plain group") << false << 0 << QStringLiteral("业务员") << true;
        QTest::newRow("renaming another group to it") << true << 2 << QStringLiteral("副系统管理员") << false;
        QTest::newRow("renaming another group plainly") << true << 2 << QStringLiteral("设计员") << true;
        // The rule the other way round: group 1 must keep the word, so a name without it is
        // refused, while the longer name of the next row passes.
        QTest::newRow("group 1 losing the word") << true << 1 << QStringLiteral("管理员") << false;
        QTest::newRow("group 1 keeping the word") << true << 1 << QStringLiteral("系统管理员组") << true;
    }
    void onlyGroupOneCarriesTheAdministratorsName()
    {
        QFETCH(bool, rename);
        QFETCH(int, group);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The group that two of the rows rename. It is inserted for every row, as it does not
        // disturb the others.
        srv->db().exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (2, '出纳', 'CN')"));
        TestClient admin = signedIn(1, AdminPassword);
        const HttpReply r = rename ? renameGroup(admin, group, name) : insertGroup(admin, name);
        // A refused name is still an answered request: status 200 with the reason in element 0,
        // and an empty element 0 when accepted.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0).isEmpty(), accepted);
        // One message serves both directions, the word in another group's name and its absence
        // from that of group 1.
        if (!accepted)
            QVERIFY2(r.at(0).contains(QStringLiteral("只有系统管理员权限组的名称可以包含“系统管理员”")), qPrintable(r.at(0)));
        QCOMPARE(groupsNamed(name), accepted ? 1 : 0);
        // Whatever was refused, group 1 still has its name.
        QVERIFY(srv->db().scalar(QStringLiteral("select name from xt_authority where authorityid=1")).toString().contains(QStringLiteral("系统管理员")));
    }

    // Two operators signed in: a message of one is polled by the other alone, once; 已阅
    // marks his copy read and nothing of the sender's.
    void aMessageReachesTheOtherOperatorOnceAndIsReadByHimAlone()
    {
        const int designer = srv->addOperator(QStringLiteral("设计"), QStringLiteral("pw3"));
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        TestClient b = signedIn(designer, QStringLiteral("pw3"));
        // The quotes in the title are doubled, as inside an SQL literal, and have to arrive
        // single: ''安装'' is sent and '安装' is polled below.
        HttpReply r = sendTo(a, clerk, QStringLiteral("明天的''安装''"), QStringLiteral("九点\r\n出发"), {designer});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 7);
        QCOMPARE(r.at(6), QString());
        // The sender polls nothing: his copy is a sent one.
        QVERIFY(!poll(a, clerk).at(6).isEmpty());
        r = poll(b, designer);
        QCOMPARE(r.at(6), QString());
        QCOMPARE(r.at(0), QStringLiteral("明天的'安装'"));
        QCOMPARE(r.at(2), QString::number(clerk));
        QCOMPARE(r.at(3), QStringLiteral("柜台"));
        // The poll names the recipient's own copy, not the sender's; the next check makes sure of
        // that, since marking it read below depends on it.
        const QString id = r.at(5);
        QCOMPARE(count(QStringLiteral("select recerid from oa_notice where noticeid=?1 and flag=1"), {id}), designer);
        // The sender cannot mark the recipient's copy read.
        r = markRead(a, clerk, id);
        // This refusal comes as a status text, because the session and the header agree and it is
        // only the message that is not his.
        QVERIFY(!r.at(6).isEmpty());
        QCOMPARE(count(QStringLiteral("select state from oa_notice where noticeid=?1"), {id}), 0);
        QCOMPARE(markRead(b, designer, id).at(6), QString());
        QCOMPARE(count(QStringLiteral("select state from oa_notice where noticeid=?1"), {id}), 1);
        // Marking also records when it was read. The value is asked for directly, as count() would
        // give 0 for a null and for some dates alike.
        QVERIFY(!srv->db().scalar(QStringLiteral("select recdate from oa_notice where noticeid=?1"), {id}).isNull());
        // Exactly one sent copy, still with state 0: reading the recipient's copy does not carry
        // over to it.
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where flag=0 and state=0 and senderid=?1"), {clerk}), 1);
        // Marked again (回复 from a pop-up of a message read meanwhile) it still succeeds.
        QCOMPARE(markRead(b, designer, id).at(6), QString());
        QVERIFY(!poll(b, designer).at(6).isEmpty());
        // The sender is the session's operator, whatever the header names.
        r = notice(a, designer, {QStringLiteral("0"), QStringLiteral("冒名"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("0")},
                   {QString::number(clerk)});
        // A header naming another operator is turned away by the HTTP status, as in a poll; the
        // row count below shows that nothing was stored under either name.
        QCOMPARE(r.status, 403);
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where title='冒名'")), 0);
    }

    void aMessageTheServerCannotStoreAsSentIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("status");
        // Fifty equal characters, the longest title that is accepted.
        const QString fifty(50, QChar(u'题'));
        // The reply prefix 回复--- has 5 characters, so 5 + 50 = 55, the figure the refusal has to
        // name.
        QTest::newRow("a reply to a title of 50") << QStringLiteral("回复---") + fifty << QStringLiteral("好") << QStringList{"1"}
                                                  << QStringLiteral("标题不能超过50个字符（现有55个）！");
        QTest::newRow("a text of 501") << QStringLiteral("标题") << QString(501, QChar(u'字')) << QStringList{"1"}
                                       << QStringLiteral("发送内容不能超过500个字符（现有501个）！");
        QTest::newRow("no title") << QString() << QStringLiteral("好") << QStringList{"1"} << QStringLiteral("标题不能为空！");
        QTest::newRow("no text") << QStringLiteral("标题") << QString() << QStringList{"1"} << QStringLiteral("发送内容不能为空！");
        // An empty list also makes the count in the header "0", so the two agree and the lack of a
        // recipient is all that is wrong.
        QTest::newRow("nobody") << QStringLiteral("标题") << QStringLiteral("好") << QStringList{} << QStringLiteral("请选择收件人！");
        // Recipient 1 exists and comes first. The message is refused as a whole all the same, so
        // no copy may be left behind for him.
        QTest::newRow("an unknown recipient") << QStringLiteral("标题") << QStringLiteral("好") << QStringList{"1", "9999"}
                                              << QStringLiteral("收件人不存在：9999");
    }
    void aMessageTheServerCannotStoreAsSentIsRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QStringList, to);
        QFETCH(QString, status);
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        const HttpReply r = notice(a, clerk, {QStringLiteral("0"), title, content, QString::number(to.size()), QStringLiteral("0")}, to);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 7);
        QCOMPARE(r.at(6), status);
        // Neither a recipient's nor a sender's copy: a refused message leaves nothing half stored.
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice")), 0);
        // Exactly 50 characters are stored whole.
        QCOMPARE(sendTo(a, clerk, QString(50, QChar(u'题')), QString(500, QChar(u'字')), {1}).at(6), QString());
        // The flag picks the recipient's copy out of the two now stored. The length is in
        // characters, not bytes: in UTF-8 each of these takes three.
        QCOMPARE(count(QStringLiteral("select length(title) from oa_notice where flag=1")), 50);
        QCOMPARE(count(QStringLiteral("select length(content) from oa_notice where flag=1")), 500);
    }

    // The mailbox's search sends its text condition alone, and 全部删除 that condition: a
    // third operator, and an administrator alike, reads and deletes only his own copies.
    void aThirdOperatorsSearchAndDeleteNeverTouchOthersMail_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("an operator with 删除") << false;
        QTest::newRow("an administrator") << true;
    }
    void aThirdOperatorsSearchAndDeleteNeverTouchOthersMail()
    {
        QFETCH(bool, administrator);
        const int designer = srv->addOperator(QStringLiteral("设计"), QStringLiteral("pw3"));
        // The administrator is an existing operator and gets no group here; the other one is made
        // with a single code.
        const int third = administrator ? 1 : operatorWith(QStringLiteral("第三人"), {QStringLiteral("1700706")});
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        TestClient c = signedIn(third, administrator ? AdminPassword : QStringLiteral("pw"));
        // Two messages make four rows: the clerk's sent copy of each, one copy for the designer
        // and one for the third operator. Only the last is the third operator's own.
        QCOMPARE(sendTo(a, clerk, QStringLiteral("私信"), QStringLiteral("只给设计"), {designer}).at(6), QString());
        QCOMPARE(sendTo(a, clerk, QStringLiteral("私信二"), QStringLiteral("给第三人"), {third}).at(6), QString());
        // Both titles contain 私, so the condition alone would match both messages; what narrows
        // the result to one has to come from the server.
        const QString search = QStringLiteral(
            " (by_sender like '%私%' or senddate like '%私%' or title like '%私%' or content like '%私%' or by_recer like '%私%'"
            " or by_recercode like '%私%' or recdate like '%私%')");
        QCOMPARE(read(c, QStringLiteral("v_oa_notice a"), QStringLiteral("title"), search), QStringList{QStringLiteral("私信二")});
        // The same holds for the table behind the view and for a condition that is true of every
        // row.
        QCOMPARE(read(c, QStringLiteral("oa_notice"), QStringLiteral("title"), QStringLiteral("1=1")), QStringList{QStringLiteral("私信二")});
        // Tries to learn of the message by way of another table. If the subquery could see the
        // designer's mail, every member of staff would be listed; an empty list shows that it
        // cannot.
        QCOMPARE(read(c, QStringLiteral("aa_staff"), QStringLiteral("name"),
                      QStringLiteral("exists(select 1 from oa_notice n where n.title='私信')")),
                 QStringList{});
        // The search's condition names the view's columns: against the table it is refused
        // and deletes nothing.
        HttpReply refused = c.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({QStringLiteral("oa_notice"), search})});
        // Either form of refusal will do, an HTTP error or a message in element 0; what counts is
        // that all four rows are still there.
        QVERIFY(refused.status != 200 || !refused.at(0).isEmpty());
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice")), 4);
        // 全部删除 after the search (the rows the view lists under the condition), and a delete
        // of every row.
        const QString listed = QStringLiteral("noticeid in (select a.noticeid from v_oa_notice a where %1)").arg(search);
        // The first delete already takes his only copy. The second, with no condition, has nothing
        // of his left and must still succeed without reaching the others' rows.
        for (const QString &where : {listed, QString()}) {
            const HttpReply r = c.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({QStringLiteral("oa_notice"), where})});
            QCOMPARE(r.status, 200);
            QCOMPARE(r.at(0), QString());
        }
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where recerid=?1 and flag=1"), {third}), 0);
        // Both copies of the message between the other two are left, and of his own message the
        // clerk's sent copy is: deleting received mail does not take it from the sender.
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where title='私信'")), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where title='私信二' and flag=0")), 1);
        // Nor does a change reach them: messages change only by OA_OPnotice.
        const HttpReply r = c.call(QStringLiteral("AA_Update1"),
                                   QJsonArray{TestClient::texts({QStringLiteral("oa_notice"), QStringLiteral("title='改'"), QStringLiteral("1=1"),
                                                                 QStringLiteral("noticeid<0"), QStringLiteral("1=1")})});
        QVERIFY(r.status != 200 || !r.at(0).isEmpty());
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice where title='改'")), 0);
    }

    // His group holds one code, but not the one given to the deleting operator in the test above.
    // The message is his own, so the missing right is the only ground for refusing.
    void deletingMailNeedsTheRight()
    {
        const int plain = operatorWith(QStringLiteral("无删除"), {QStringLiteral("1700703")});
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        TestClient p = signedIn(plain, QStringLiteral("pw"));
        QCOMPARE(sendTo(a, clerk, QStringLiteral("通知"), QStringLiteral("内容"), {plain}).at(6), QString());
        const HttpReply r = p.call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({QStringLiteral("oa_notice"), QString()})});
        // The reason is looked for in the HTTP error and in element 0, so the test does not depend
        // on which of them carries it.
        QVERIFY2(r.error().contains(QStringLiteral("内部消息中添加【删除】权限")) || r.at(0).contains(QStringLiteral("内部消息中添加【删除】权限")),
                 qPrintable(r.error() + r.at(0)));
        QCOMPARE(count(QStringLiteral("select count(*) from oa_notice")), 2);
    }

    void signInAndSignOutKeepWhoIsOnline()
    {
        // Reads the stored state directly, so asking does not itself change who is online.
        const auto online = [this](int id) { return count(QStringLiteral("select loginstate from aa_staff where staffid=?1"), {id}); };
        QCOMPARE(online(clerk), 0);
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        QCOMPARE(online(clerk), 1);
        // Signing out is a call of XT_LoginUser with "-1" in the first place and the operator's id
        // in the two after the date-free start; it goes through the session that is being ended.
        const HttpReply r = a.call(QStringLiteral("XT_LoginUser"), QJsonArray{TestClient::texts({QStringLiteral("-1"), QString::number(clerk),
                                                                                                  QString::number(clerk), QString(), QStringLiteral("1"),
                                                                                                  QString()})});
        QCOMPARE(r.status, 200);
        QCOMPARE(online(clerk), 0);
    }

    // Notes: the author is the session's operator; another's private note is never read, his
    // shared one is read but neither changed, restyled nor deleted (administrators included).
    void onlyTheAuthorChangesANote()
    {
        const int designer = srv->addOperator(QStringLiteral("设计"), QStringLiteral("pw3"));
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        TestClient b = signedIn(designer, QStringLiteral("pw3"));
        TestClient admin = signedIn(1, AdminPassword);
        // Adds a note through AA_BigFld: "0" in the first place adds, while "1" further down
        // changes; the second place picks the table, "0" for notes and "2" for announcements. The
        // author is claimed freely in opid, to see what the server makes of it. On success element
        // 0 is empty and element 1 holds the new id.
        const auto add = [](TestClient &c, const QString &title, int flag, int claimedAuthor) {
            return c.call(QStringLiteral("AA_BigFld"),
                          QJsonArray{TestClient::texts({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("title,flag,content,opdate,opid"),
                                                        QStringLiteral("'%1',%2,'内容','2024-05-06 08:09:10',%3").arg(title).arg(flag).arg(claimedAuthor),
                                                        QStringLiteral("0")})});
        };
        // The clerk claims the designer as the author; the row must nevertheless be stored under
        // the clerk, which the check of opid below confirms.
        HttpReply r = add(a, QStringLiteral("私事"), 0, designer);
        QCOMPARE(r.at(0), QString());
        const QString privateNote = r.at(1);
        r = add(a, QStringLiteral("共享"), 1, clerk);
        QCOMPARE(r.at(0), QString());
        const QString sharedNote = r.at(1);
        QCOMPARE(count(QStringLiteral("select opid from oa_note where noteid=?1"), {privateNote}), clerk);
        // One arg() fills both places: for operator 7 it reads (opid=7) or (opid<>7 and flag=1),
        // his own notes and the shared ones of others.
        const QString visible = QStringLiteral("(opid=%1) or (opid<>%1 and flag=1)");
        QCOMPARE(read(b, QStringLiteral("v_oa_note"), QStringLiteral("title"), visible.arg(designer)), QStringList{QStringLiteral("共享")});
        // The private note stays hidden without that condition too, so it is the server that hides
        // it and not the filter the client sends.
        QCOMPARE(read(b, QStringLiteral("v_oa_note"), QStringLiteral("title"), QStringLiteral("1=1")), QStringList{QStringLiteral("共享")});
        QCOMPARE(read(admin, QStringLiteral("oa_note"), QStringLiteral("title"), QString()), QStringList{QStringLiteral("共享")});
        // Sorted by title, not by the order of adding: 共 comes before 私, though the private note
        // was added first.
        QCOMPARE(read(a, QStringLiteral("v_oa_note"), QStringLiteral("title"), visible.arg(clerk)),
                 (QStringList{QStringLiteral("共享"), QStringLiteral("私事")}));
        for (TestClient *other : {&b, &admin}) {
            r = other->call(QStringLiteral("AA_BigFld"),
                            QJsonArray{TestClient::texts({QStringLiteral("1"), QStringLiteral("0"), QString(), QStringLiteral("title='改'"), sharedNote})});
            QCOMPARE(r.at(0), QStringLiteral("该记事信息不是由您所新增，不能修改！"));
            r = other->call(QStringLiteral("AA_Update1"),
                            QJsonArray{TestClient::texts({QStringLiteral("oa_note"), QStringLiteral("bold=-1"), QStringLiteral("noteid=") + sharedNote,
                                                          QStringLiteral("noteid<0"), QStringLiteral("noteid=") + sharedNote})});
            QCOMPARE(r.at(0), QStringLiteral("该记事信息不是由您所新增，不能修改！"));
            // A delete without a condition is refused whole here, whereas for mail it quietly
            // narrows to the operator's own copies.
            r = other->call(QStringLiteral("AA_Delete1"), QJsonArray{TestClient::texts({QStringLiteral("oa_note"), QString()})});
            QCOMPARE(r.at(0), QStringLiteral("该记事信息不是由您所新增，不能删除！"));
        }
        // Both notes keep their titles and bold=0, so neither the change, the restyling nor the
        // delete of either operator got through.
        QCOMPARE(count(QStringLiteral("select count(*) from oa_note where title in ('私事','共享') and bold=0")), 2);
        // The author restyles his note: the colours (COLORREF values) are stored and read back.
        r = a.call(QStringLiteral("AA_Update1"),
                   QJsonArray{TestClient::texts({QStringLiteral("oa_note"), QStringLiteral("font='宋体',color=255,fontsize=12,bold=-1,background=14215660"),
                                                 QStringLiteral("noteid=") + sharedNote, QStringLiteral("noteid<0"),
                                                 QStringLiteral("noteid=") + sharedNote})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(read(b, QStringLiteral("v_oa_note"), QStringLiteral("color"), QStringLiteral("noteid=") + sharedNote), QStringList{"255"});
        // In a COLORREF red is the lowest byte: 255 is pure red, and 14215660 is 0xD8E9EC, that is
        // red 236, green 233, blue 216. The value has to come back as the same number, with no
        // bytes swapped.
        QCOMPARE(read(b, QStringLiteral("v_oa_note"), QStringLiteral("background"), QStringLiteral("noteid=") + sharedNote),
                 QStringList{"14215660"});
        // Nor is a note handed to another author.
        r = a.call(QStringLiteral("AA_Update1"),
                   QJsonArray{TestClient::texts({QStringLiteral("oa_note"), QStringLiteral("opid=") + QString::number(designer),
                                                 QStringLiteral("noteid=") + sharedNote, QStringLiteral("noteid<0"),
                                                 QStringLiteral("noteid=") + sharedNote})});
        // Even the author, who may restyle the note, cannot give it away; opid stays as it was.
        QVERIFY(!r.at(0).isEmpty());
        QCOMPARE(count(QStringLiteral("select opid from oa_note where noteid=?1"), {sharedNote}), clerk);
    }

    // An announcement's view count moves only when the server shows the announcement: each read
    // of it by its id, as the viewer makes it, is one view, whoever reads it and however often;
    // the viewer's request to count that view (sent after the read, as the viewer sends it)
    // changes nothing more, however often it comes. Nothing else of it changes without the right.
    void theServerCountsTheViewsOfAnAnnouncement()
    {
        // The count starts at 2, so the first view must give 3; a server that set the count to 1
        // instead of adding to it would be found out.
        srv->db().exec(QStringLiteral("insert into oa_callboard (callboardid, title, content, viewcnt) values (5, '放假', '三天', 2)"));
        TestClient a = signedIn(clerk, QStringLiteral("pw2"));
        const auto update = [&a](const QString &set) {
            return a.call(QStringLiteral("AA_Update1"), QJsonArray{TestClient::texts({QStringLiteral("oa_callboard"), set, QStringLiteral("callboardid=5"),
                                                                                     QStringLiteral("callboardid=0"), QStringLiteral("callboardid=5")})});
        };
        // Hides the class's read() within this test and returns the whole reply. The fields
        // default to every column, which matters: a read by id that names some columns is not
        // counted as a view.
        const auto read = [&a](const QString &method, const QString &where, const QString &fields = QStringLiteral("*")) {
            return a.call(method, QJsonArray{TestClient::texts({QStringLiteral("0"), QStringLiteral("v_oa_callboard"), fields,
                                                               QStringLiteral("callboardid desc"), QStringLiteral("1"), where})});
        };
        // Goes to the table by SQL and not through the server's methods, so looking at the count
        // does not raise it.
        const auto views = [this] { return count(QStringLiteral("select viewcnt from oa_callboard where callboardid=5")); };
        // The viewer: the announcement read, then the count asked for.
        const HttpReply shown = read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid=5"));
        QCOMPARE(shown.status, 200);
        QCOMPARE(shown.result().toObject().value(QStringLiteral("rows")).toArray().size(), 1);
        QCOMPARE(views(), 3);
        // The request is answered as a success although it changes nothing, so the viewer sees no
        // error: the read before it has already taken the count from 2 to 3.
        QCOMPARE(update(QStringLiteral("viewcnt=viewcnt+1")).at(0), QString());
        QCOMPARE(views(), 3);
        // The count request again and again counts nothing.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(update(QStringLiteral("viewcnt = viewcnt + 1")).at(0), QString());
        QCOMPARE(views(), 3);
        // Each showing counts, the same operator's again too, and rows laid aside for a window
        // as well; the list of every announcement, its row read again after a save (some
        // columns), the navigation page's and a read of none do not.
        QCOMPARE(read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid=5")).status, 200);
        QCOMPARE(views(), 4);
        // Rows laid aside are answered differently from a data set: success is an empty element 0,
        // so that is checked in place of the HTTP status.
        QCOMPARE(read(QStringLiteral("AA_GetPackData"), QStringLiteral("callboardid=5")).at(0), QString());
        QCOMPARE(views(), 5);
        QCOMPARE(read(QStringLiteral("AA_GetPackData"), QString()).at(0), QString());
        QCOMPARE(read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid>0")).status, 200);
        // It begins like the read of one announcement but is true of every row, so it must not
        // pass for a showing of number 5.
        QCOMPARE(read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid=5 or 1=1")).status, 200);
        QCOMPARE(read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid=99")).status, 200);
        QCOMPARE(read(QStringLiteral("AA_GetDataSet"), QStringLiteral("callboardid=5"), QStringLiteral("callboardid,title,content,viewcnt")).status, 200);
        QCOMPARE(views(), 5);
        // The read of an id that does not exist must not bring a row into being by counting it.
        QCOMPARE(count(QStringLiteral("select count(*) from oa_callboard where callboardid=99")), 0);

        const QString noRight = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->办公管理->内部公告中添加【修改】权限！");
        QCOMPARE(update(QStringLiteral("title='改'")).at(0), noRight);
        QCOMPARE(srv->db().scalar(QStringLiteral("select title from oa_callboard where callboardid=5")).toString(), QStringLiteral("放假"));
        // The count is not anybody's to set: not to a figure of his choosing, not backwards, not
        // in every announcement at once, not when it is added; the holder of 修改 no more than any
        // other operator.
        srv->db().exec(QStringLiteral("insert into oa_callboard (callboardid, title, content, viewcnt) values (6, '停电', '周五', 0)"));
        // Only the exact step of one is let through for an operator without the right; any other
        // figure is treated as a change like that of the title and gets the same refusal.
        QCOMPARE(update(QStringLiteral("viewcnt=999999")).at(0), noRight);
        QCOMPARE(update(QStringLiteral("viewcnt=viewcnt-1")).at(0), noRight);
        // The right expression but every row: the condition has to name the one announcement.
        // Number 6 was added with a count of 0 so that a slip would show in it at the end.
        QVERIFY(!a.call(QStringLiteral("AA_Update1"), QJsonArray{TestClient::texts({QStringLiteral("oa_callboard"), QStringLiteral("viewcnt=viewcnt+1"),
                                                                                  QStringLiteral("1=1"), QStringLiteral("callboardid=0"), QString()})})
                     .at(0)
                     .isEmpty());
        const int editor = operatorWith(QStringLiteral("公告员"), {QStringLiteral("1700603"), QStringLiteral("1700604"), QStringLiteral("1700605")});
        TestClient e = signedIn(editor, QStringLiteral("pw"));
        const auto edit = [&e](const QString &set) {
            return e.call(QStringLiteral("AA_Update1"), QJsonArray{TestClient::texts({QStringLiteral("oa_callboard"), set, QStringLiteral("callboardid=5"),
                                                                                     QStringLiteral("callboardid=0"), QStringLiteral("callboardid=5")})})
                .at(0);
        };
        // The first one puts the count next to a title he may change: the allowed part does not
        // carry the other through.
        for (const QString &set : {QStringLiteral("title='改',viewcnt=50"), QStringLiteral("viewcnt=51")})
            QCOMPARE(edit(set), QStringLiteral("浏览次数由查看公告计数，不能直接修改！"));
        // An expression is no number at all.
        QCOMPARE(edit(QStringLiteral("viewcnt=viewcnt+2")), QStringLiteral("viewcnt的值不正确：viewcnt+2"));
        // The other way to change a row, by id through AA_BigFld, keeps the same rule, and setting
        // the count back to 0 is refused like raising it.
        QCOMPARE(e.call(QStringLiteral("AA_BigFld"),
                        QJsonArray{TestClient::texts({QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("viewcnt=0"), QStringLiteral("5")})})
                     .at(0),
                 QStringLiteral("浏览次数由查看公告计数，不能直接修改！"));
        // Counted before the attempt to add and compared after it, so the check does not rest on
        // how many announcements there are.
        const int announcements = count(QStringLiteral("select count(*) from oa_callboard"));
        const HttpReply added = e.call(QStringLiteral("AA_BigFld"),
                                       QJsonArray{TestClient::texts({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("title,content,viewcnt"),
                                                                     QStringLiteral("'新公告','内容',777"), QStringLiteral("0")})});
        QCOMPARE(added.at(0), QStringLiteral("浏览次数由查看公告计数，不能直接修改！"));
        // Still the 5 reached by the three counted showings from 2, after all the attempts of both
        // operators.
        QCOMPARE(views(), 5);
        QCOMPARE(count(QStringLiteral("select viewcnt from oa_callboard where callboardid=6")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from oa_callboard")), announcements);
    }
};

// A main function with an event loop but no graphical interface, so the tests run without a
// display. The class is declared in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstServerOffice)
#include "tst_server_office.moc"
