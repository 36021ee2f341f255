// Office methods through the real HTTP path: the message poll of OA_OPnotice (NoticeOp 2)
// announces each waiting message once, oldest first, and only to its recipient; and the
// administrator's name of a permission group belongs to group 1 alone.
#include "testserver.h"

#include <QTest>

using namespace xh::test;

class TstServerOffice : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    int clerk = 0;

    TestClient signedIn(int staffId, const QString &password)
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(staffId, password);
        if (r.status != 200 || r.at(0) != QLatin1String("0"))
            qFatal("login failed");
        return c;
    }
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
        auto &db = srv->db();
        db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                               "values (1, '2024-05-06 08:09:10', ?1, 0, ?2, '内容', 0)"),
                {recipient, title});
        db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                               "values (1, '2024-05-06 08:09:10', ?1, ?2, ?3, ?4, 1)"),
                {recipient, read ? 1 : 0, title, title + QStringLiteral("的内容")});
        return db.lastInsertId();
    }
    HttpReply insertGroup(TestClient &c, const QString &name)
    {
        return c.call(QStringLiteral("AA_Insert1"),
                      QJsonArray{TestClient::texts({QStringLiteral("xt_authority"), QStringLiteral("name,namecode"),
                                                    QStringLiteral("'%1','X'").arg(name), QStringLiteral("name='%1'").arg(name),
                                                    QStringLiteral("名称"), QStringLiteral("authorityid")})});
    }
    HttpReply renameGroup(TestClient &c, int id, const QString &name)
    {
        const QString key = QStringLiteral("authorityid=%1").arg(id);
        return c.call(QStringLiteral("AA_Update1"),
                      QJsonArray{TestClient::texts({QStringLiteral("xt_authority"), QStringLiteral("name='%1'").arg(name), key,
                                                    QStringLiteral("name='%1'").arg(name), key})});
    }
    int groupsNamed(const QString &name)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from xt_authority where name=?1"), {name}).toInt();
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
    }
    void cleanup() { srv.reset(); }

    void nothingWaitingGivesSevenElementsAndAStatus()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        send(clerk, QStringLiteral("已读的"), true);
        send(1, QStringLiteral("给管理员的"));
        const HttpReply r = poll(c, clerk);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 7);
        QVERIFY(!r.at(6).isEmpty());
    }

    void eachWaitingMessageIsAnnouncedOnceOldestFirst()
    {
        TestClient c = signedIn(clerk, QStringLiteral("pw2"));
        const qint64 first = send(clerk, QStringLiteral("第一条"));
        const qint64 second = send(clerk, QStringLiteral("第二条"));
        HttpReply r = poll(c, clerk);
        QCOMPARE(r.array().size(), 7);
        QCOMPARE(r.at(6), QString());
        QCOMPARE(r.at(0), QStringLiteral("第一条"));
        QCOMPARE(r.at(1), QStringLiteral("第一条的内容"));
        QCOMPARE(r.at(2), QStringLiteral("1"));
        QCOMPARE(r.at(3), QStringLiteral("系统管理员"));
        QCOMPARE(r.at(4), QStringLiteral("2024-05-06 08:09:10"));
        QCOMPARE(r.at(5), QString::number(first));
        r = poll(c, clerk);
        QCOMPARE(r.at(6), QString());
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
        QCOMPARE(srv->db().scalar(QStringLiteral("select count(*) from oa_notice where announced=1")).toInt(), 0);
    }

    void theMailboxViewNamesBothParties()
    {
        send(clerk, QStringLiteral("问候"));
        const auto rows = srv->db().query(QStringLiteral("select by_sender, by_recer, by_recercode from v_oa_notice where flag=1"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.rows[0][0].toString(), QStringLiteral("系统管理员"));
        QCOMPARE(rows.rows[0][1].toString(), QStringLiteral("柜台"));
    }

    void onlyGroupOneCarriesTheAdministratorsName_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new group with the word") << false << 0 << QStringLiteral("系统管理员助理") << false;
        QTest::newRow("new plain group") << false << 0 << QStringLiteral("业务员") << true;
        QTest::newRow("renaming another group to it") << true << 2 << QStringLiteral("副系统管理员") << false;
        QTest::newRow("renaming another group plainly") << true << 2 << QStringLiteral("设计员") << true;
        QTest::newRow("group 1 losing the word") << true << 1 << QStringLiteral("管理员") << false;
        QTest::newRow("group 1 keeping the word") << true << 1 << QStringLiteral("系统管理员组") << true;
    }
    void onlyGroupOneCarriesTheAdministratorsName()
    {
        QFETCH(bool, rename);
        QFETCH(int, group);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        srv->db().exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (2, '出纳', 'CN')"));
        TestClient admin = signedIn(1, AdminPassword);
        const HttpReply r = rename ? renameGroup(admin, group, name) : insertGroup(admin, name);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0).isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(r.at(0).contains(QStringLiteral("只有系统管理员权限组的名称可以包含“系统管理员”")), qPrintable(r.at(0)));
        QCOMPARE(groupsNamed(name), accepted ? 1 : 0);
        // Whatever was refused, group 1 still has its name.
        QVERIFY(srv->db().scalar(QStringLiteral("select name from xt_authority where authorityid=1")).toString().contains(QStringLiteral("系统管理员")));
    }
};

QTEST_GUILESS_MAIN(TstServerOffice)
#include "tst_server_office.moc"
