// The SMS queue through the real HTTP path: OA_Mysms queues one row per recipient under the
// session's operator, each kind under the rights of the windows that send it, within bounds;
// the payment reminder marks its open item; a non-administrator lists, counts and deletes
// only the rows he queued; the queue is filled by OA_Mysms alone.
#include "orderfixture.h"

using namespace xh::test;

// Drives the SMS requests end to end and checks both the reply and what the tables hold
// afterwards. Before each test function and each data row, init() starts a server and plants one
// open receivable, one payable and the phone numbers, so tests can compare absolute row counts.
// Tests log in an operator with chosen right codes, send through queue(), then read the outcome
// with queued() and smsflag(). Replies come in three shapes: status 403 for a missing right, 400
// for a malformed request, and 200 with the refusal in the first result, which is empty on
// success.
class TstServerSms : public QObject, public OrderFixture {
    Q_OBJECT

    int openItem = 0; // a receivable of customer 1
    // Also an item of customer 1, with billtype 1: its id exists and the customer's number fits,
    // so a refused reminder can only come from its not being a receivable.
    int payable = 0;

    // Recipients are one flat list of triples: id, number, name. The count is normally derived
    // from it, so nine strings give "3"; passing a count overrides this, which lets a test
    // announce a number of groups the list does not have.
    static QJsonArray request(const QString &kind, const QString &content, const QString &me, const QStringList &recipients,
                              const QString &count = QString())
    {
        return QJsonArray{arr({"0", "0", count.isEmpty() ? QString::number(recipients.size() / 3) : count, content, me, "1", kind}),
                          arr(recipients)};
    }
    // Sends as c and names c's own staff id as the sender, since the server answers 403 when the
    // two differ. The administrator is staff id 1 and is recognised by comparing the client's
    // address. To send under a false sender, call request() directly.
    HttpReply queue(TestClient &c, const QString &kind, const QString &content, const QStringList &recipients,
                    const QString &count = QString())
    {
        const int me = &c == admin.get() ? 1 : idOf(c);
        return c.call(QStringLiteral("OA_Mysms"), request(kind, content, QString::number(me), recipients, count));
    }
    // Counts the whole table, whoever queued the rows, so a test must allow for what it queued
    // earlier or clear the table.
    int queued() { return number(QStringLiteral("select count(*) from oa_sms")); }
    int smsflag(int id) { return number(QStringLiteral("select smsflag from ac_counteract where counteractid=%1").arg(id)); }
    static QJsonArray query(const QString &mode, const QString &fields, const QString &where)
    {
        // The condition goes out as written. The view carries the alias a, so a condition can name
        // a.opid as the client's lists do.
        return QJsonArray{arr({mode, "v_oa_sms a", fields, "smsid desc", "1", where})};
    }
    // Takes the first cell of each row as text and sorts the result, so comparisons do not depend
    // on the order the server lists rows in. A reply without rows gives an empty list, which must
    // not be mistaken for proof that the request was accepted.
    static QStringList column(const HttpReply &r)
    {
        QStringList out;
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
            out << row.toArray().at(0).toVariant().toString();
        out.sort();
        return out;
    }

private slots:
    // Qt Test runs this before each test function and before each row of a data-driven one, but
    // after the _data function. Ids made here are therefore not yet known while the rows are being
    // built.
    void init()
    {
        start();
        // The two items differ in billtype alone: 0 for the receivable, 1 for the payable. The id
        // is read straight after the insert, before another insert can replace it.
        const auto item = [this](int billtype) {
            db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, billcode, totalamt, billtable, billid) "
                                     "values (1, ?1, 'YS01', 100, 'ss_service', 1)"),
                      {billtype});
            return int(db().lastInsertId());
        };
        openItem = item(0);
        payable = item(1);
        // The numbers the records hold: the customer's, the staff's (who receive SMS; 王制作 makes).
        db().execScript(QStringLiteral("update aa_company set phone='13800138000' where companyid=1;"
                                       "update aa_staff set phone='13800138000', rcvsms=1 where staffid=2;"
                                       "update aa_staff set phone='15900000001', rcvsms=1 where staffid=3;"
                                       "update aa_staff set phone='18600000002', rcvsms=1 where staffid=4;"));
    }
    // An order of customer 1 whose phone field holds the number (and another).
    int orderWithPhone()
    {
        // Qt Test runs only private slots that return void and take no arguments, so this helper
        // is not run as a test although it stands among the slots.
        const int order = orderIn(1);
        // The field holds two numbers parted by a space; a message to the first of them alone must
        // still be accepted as the order's number.
        db().exec(QStringLiteral("update ss_service set phone='13800138000 13700000000' where serviceid=?1"), {order});
        return order;
    }
    // Paired with init(): the server is stopped after each row, so no queued message or set flag
    // reaches the next one.
    void cleanup() { stop(); }

    // Each kind needs a right of the windows that send it. The payment reminder (短信催款 of
    // 未结应收应付 and of the due receivables reminder) is sent under 未结应收应付's 导出, not
    // under the right to send SMS, which only a typed number needs.
    void eachKindNeedsItsWindowsRight_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("accepted");
        // Each row grants exactly the listed codes. Kind 5 is sent from two windows, so either
        // window's code is enough on its own.
        QTest::newRow("customer, order query") << "5" << QStringList{"1100105"} << true;
        QTest::newRow("customer, settlement") << "5" << QStringList{"0900109"} << true;
        QTest::newRow("customer, no right") << "5" << QStringList{"1100103"} << false;
        QTest::newRow("designers, confirmation") << "6" << QStringList{"0500107"} << true;
        // The code that opens kind 8 in the next row does not open kind 6: a right counts for its
        // own window's kind and not for sending in general.
        QTest::newRow("designers, delivery right") << "6" << QStringList{"0800109"} << false;
        QTest::newRow("installers, delivery") << "8" << QStringList{"0800109"} << true;
        QTest::newRow("production, design") << "9" << QStringList{"0600106"} << true;
        QTest::newRow("reminder, sms right") << "10" << QStringList{"1700304"} << false;
        QTest::newRow("reminder, open items browse and export") << "10" << QStringList{"1601403", "1601410"} << true;
        // The reminder needs both codes: browsing alone is refused here, while the row above with
        // the export code added is accepted.
        QTest::newRow("reminder, open items browse") << "10" << QStringList{"1601403"} << false;
        QTest::newRow("customer list") << "11" << QStringList{"0101107"} << true;
        QTest::newRow("staff list, customer right") << "12" << QStringList{"0101107"} << false;
        QTest::newRow("staff list") << "12" << QStringList{"0100407"} << true;
        QTest::newRow("typed number") << "13" << QStringList{"1700304"} << true;
        QTest::newRow("typed number, browse only") << "13" << QStringList{"1700303"} << false;
    }
    void eachKindNeedsItsWindowsRight()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, codes);
        QFETCH(bool, accepted);
        // Made for each row, though only kind 5 names it. It queues nothing, so the counts below
        // are not affected.
        const int order = orderWithPhone();
        auto c = operatorWith(codes);
        // The record each kind names, holding the number: the order, a staff member (a maker for
        // kind 9), the open receivable, customer 1, nobody for a typed number.
        const QString id = kind == QLatin1String("5")    ? QString::number(order)
                           : kind == QLatin1String("10") ? QString::number(openItem)
                           : kind == QLatin1String("9")  ? QStringLiteral("4")
                           : kind == QLatin1String("11") ? QStringLiteral("1")
                           : kind == QLatin1String("13") ? QStringLiteral("0")
                                                         : QStringLiteral("2");
        // The number always fits the record chosen above: staff member 4 has 18600000002, while
        // the order, customer 1 and staff member 2 all hold 13800138000. A refusal can thus come
        // only from the rights.
        const QString number = kind == QLatin1String("9") ? QStringLiteral("18600000002") : QStringLiteral("13800138000");
        const HttpReply r = queue(*c, kind, QStringLiteral("您好"), {id, number, "张三"});
        if (accepted) {
            QCOMPARE(r.status, 200);
            QCOMPARE(r.at(0), QString());
        } else {
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().contains(QStringLiteral("您没有此项权限")), qPrintable(r.error()));
            // The words name the group, window and right to add. They must point to the export
            // right of the open items, even for the row that holds the right to send SMS.
            if (kind == QLatin1String("10"))
                QCOMPARE(r.error(), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->未结应收应付中添加【导出】权限！"));
        }
        // A refusal for want of a right must leave no row behind, and the flag below may be set by
        // an accepted kind 10 alone.
        QCOMPARE(queued(), accepted ? 1 : 0);
        QCOMPARE(smsflag(openItem), accepted && kind == QLatin1String("10") ? 1 : 0);
    }

    void queuesOneRowPerRecipientUnderTheSessionsOperator()
    {
        auto c = operatorWith({"0500107"});
        const int me = idOf(*c);
        // Quotes are sent doubled, as inside an SQL literal, and the text has a line break. The
        // stored row must hold a single quote and no break, so 王''五:\r\n请设计 becomes 王'五:请设计; the
        // name O''Neil is likewise stored as O'Neil.
        const HttpReply r = queue(*c, "6", QStringLiteral("王''五:\r\n请设计"),
                                  {"2", "13800138000", QStringLiteral("O''Neil"), "3", "15900000001", QStringLiteral("李四"), "4",
                                   "18600000002", QStringLiteral("赵六")});
        QCOMPARE(r.at(0), QString());
        // Ordered by smsid, so row i belongs to the i-th triple of the request: recid 2 + i with
        // mobiles[i]. Content, kind, sender and state 0 are the same in all three.
        const auto rows = db().query(QStringLiteral("select recid, mobile, linkman, content, smskind, opid, state from oa_sms order by smsid"));
        QCOMPARE(rows.rowCount(), 3);
        const QStringList mobiles{"13800138000", "15900000001", "18600000002"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows.rows[i][0].toInt(), 2 + i);
            QCOMPARE(rows.rows[i][1].toString(), mobiles[i]);
            QCOMPARE(rows.rows[i][3].toString(), QStringLiteral("王'五:请设计"));
            QCOMPARE(rows.rows[i][4].toInt(), 6);
            QCOMPARE(rows.rows[i][5].toInt(), me);
            QCOMPARE(rows.rows[i][6].toInt(), 0);
        }
        QCOMPARE(rows.rows[0][2].toString(), QStringLiteral("O'Neil"));
        // A request naming another operator as the sender is refused.
        const HttpReply spoofed = c->call(QStringLiteral("OA_Mysms"), request("6", QStringLiteral("x"), QStringLiteral("1"), {"2", "13800138000", "a"}));
        // The recipient and his number are valid and the right is held, so the false sender is the
        // only ground for the 403. The count stays at the three rows queued before.
        QCOMPARE(spoofed.status, 403);
        QCOMPARE(queued(), 3);
    }

    void theReminderMarksOnlyAnOpenReceivable()
    {
        HttpReply r = queue(*admin, "10", QStringLiteral("请付款"), {QString::number(openItem), "13800138000", "a"});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(smsflag(openItem), 1);
        // The payable and an id that was never given out get the same words, so the answer does
        // not tell that the payable exists.
        for (const int id : {payable, 9999}) {
            r = queue(*admin, "10", QStringLiteral("请付款"), {QString::number(id), "13800138000", "a"});
            QCOMPARE(r.at(0), QStringLiteral("应收款明细不存在！"));
        }
        QCOMPARE(smsflag(payable), 0);
        // The one row is the first, accepted reminder; the two refused ones added nothing.
        QCOMPARE(queued(), 1);
    }

    // 短信催款 reaches a receivable as the windows that send it list it to the sender: 未结应收应付
    // (its browse right; no outsourcer's item under 查看未结应收应付中外协明细) and the due
    // receivables reminder (to whom 查看应收款提醒 does not hold). Every combination of the four
    // rights and restrictions, on a customer's receivable, an outsourcer's and a payable, at the
    // partner's number and at another: an item no such window lists him answers, number and all,
    // exactly as an id that is no item, and nothing is queued or marked; one listed is queued and
    // marked at its number alone.
    void theReminderReachesOnlyAnItemItsWindowsListHim()
    {
        // Company 8 gets a number of its own. Its item is a receivable too, but billed from ot_out
        // instead of ss_service.
        db().execScript(QStringLiteral("update aa_company set phone='13900139000' where companyid=8;"
                                       "insert into ac_counteract (companyid, billtype, billcode, totalamt, billtable, billid) "
                                       "values (8, 0, 'YS02', 60, 'ot_out', 1);"));
        const int outsourcers = int(db().lastInsertId());
        // The two flags feed the expected result below: customer is false for the outsourcer's
        // item, receivable is false for the payable.
        struct Item {
            const char *name;
            int id;
            const char *number;
            bool customer;
            bool receivable;
        };
        const QList<Item> items{{"customer's receivable", openItem, "13800138000", true, true},
                                {"outsourcer's receivable", outsourcers, "13900139000", false, true},
                                {"payable", payable, "13800138000", true, false}};
        // The first two codes grant something, the last two take something away: holding
        // noOutsourcers hides outsourcers' items in the open items window, and holding noReminder
        // closes the due receivables reminder.
        const QString browse = QStringLiteral("1601403"), send = QStringLiteral("1601410"), noOutsourcers = QStringLiteral("2002102"),
                      noReminder = QStringLiteral("2000802");
        const QStringList four{browse, send, noOutsourcers, noReminder};
        // Each bit of mask switches one code of the list. Mask 3 is browse and send; mask 10 is
        // send and noReminder, which lists him nothing. With three items and two numbers each, the
        // loops make 96 cases.
        for (int mask = 0; mask < 16; ++mask) {
            QStringList codes;
            for (int b = 0; b < 4; ++b)
                if (mask & (1 << b))
                    codes << four[b];
            auto c = operatorWith(codes);
            for (const Item &item : items) {
                for (const bool his : {true, false}) {
                    const QString number = his ? QString::fromLatin1(item.number) : QStringLiteral("13700000000");
                    const QString what = QStringLiteral("%1, %2 number, rights %3").arg(QLatin1String(item.name), his ? u"its" : u"another", codes.join(u' '));
                    // Either window is enough. With browse, send and noOutsourcers (mask 7) the
                    // outsourcer's receivable is still listed through the reminder; adding
                    // noReminder (mask 15) hides it, while the customer's stays listed through
                    // browse. The payable is listed by neither.
                    const bool listed = item.receivable && ((codes.contains(browse) && (item.customer || !codes.contains(noOutsourcers)))
                                                            || !codes.contains(noReminder));
                    // The yardstick for an unlisted item: an id that is no item, sent with the
                    // same rights and number. Status and whole body are compared below, so any
                    // difference between hidden and missing shows up.
                    const HttpReply missing = queue(*c, "10", QStringLiteral("请付款"), {"99999", number, "a"});
                    const HttpReply r = queue(*c, "10", QStringLiteral("请付款"), {QString::number(item.id), number, "a"});
                    // Tested first, because without the export right the answer is 403 whether or
                    // not the item is listed and whatever the number.
                    if (!codes.contains(send)) {
                        QVERIFY2(r.status == 403 && r.error().contains(QStringLiteral("未结应收应付中添加【导出】权限")), qPrintable(what));
                    } else if (!listed) {
                        QVERIFY2(r.status == missing.status && r.body == missing.body, qPrintable(what + u' ' + r.at(0)));
                        QCOMPARE(r.at(0), QStringLiteral("应收款明细不存在！"));
                    } else {
                        QVERIFY2(r.status == 200, qPrintable(what));
                        // For a listed item the number is judged as well, and a wrong one is
                        // repeated in the answer.
                        QCOMPARE(r.at(0), his ? QString() : QStringLiteral("接收号码不是接收人的手机号码：13700000000"));
                    }
                    const bool taken = codes.contains(send) && listed && his;
                    // One row and one flag only when all three hold: the export right, a listed
                    // item and its own number.
                    QVERIFY2(queued() == (taken ? 1 : 0), qPrintable(what));
                    QVERIFY2(smsflag(item.id) == (taken ? 1 : 0), qPrintable(what));
                    // The loops run inside a single test function, so init() does not run between
                    // cases. Without this reset, an accepted case would spoil the counts of the
                    // next.
                    db().execScript(QStringLiteral("delete from oa_sms; update ac_counteract set smsflag=0;"));
                }
            }
        }
    }

    void anOrderTheOperatorMayNotSeeIsNoRecipient()
    {
        const int hidden = orderIn(1, 2);
        // The code is one that kind 5 accepts, so the right to send is not what fails. The order
        // is answered as not existing, neither as forbidden nor as having another number.
        auto c = operatorWith({"1100105"}, {1});
        const HttpReply r = queue(*c, "5", QStringLiteral("您好"), {QString::number(hidden), "13800138000", "a"});
        QCOMPARE(r.at(0), QStringLiteral("业务单不存在！"));
        QCOMPARE(queued(), 0);
    }

    // A kind that names a record sends to that record, at a number it holds, whatever the
    // request says: no customer 99999, no number of the operator's choosing, no staff member who
    // takes no SMS, no supplier as a customer; nothing is queued and nothing marked. The typed
    // number of 发送短信 is his to choose.
    void aKindThatNamesARecordSendsToItsNumberAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("codes");
        // Rows are built before init() runs, so they cannot hold the ids it creates; the two words
        // are turned into ids in the test itself.
        QTest::addColumn<QString>("recipient"); // id; "order" and "item": the fixture's
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("refusal"); // empty: queued
        const QString missing = QStringLiteral("接收人不存在或已被删除！");
        const QString notHis = QStringLiteral("接收号码不是接收人的手机号码：");
        QTest::newRow("no such customer") << "11" << QStringList{"0101107"} << "99999" << "13800138000" << missing;
        QTest::newRow("a customer at another number") << "11" << QStringList{"0101107"} << "1" << "13900000000" << notHis + "13900000000";
        // Company 7 is given this very number in the test, so the number fits and only its being
        // no customer can refuse it.
        QTest::newRow("a supplier as a customer") << "11" << QStringList{"0101107"} << "7" << "13800138000" << missing;
        QTest::newRow("a customer at his number") << "11" << QStringList{"0101107"} << "1" << "13800138000" << "";
        QTest::newRow("an order's customer elsewhere") << "5" << QStringList{"1100105"} << "order" << "13900000000" << notHis + "13900000000";
        QTest::newRow("an order's customer") << "5" << QStringList{"1100105"} << "order" << "13800138000" << "";
        // init() turns on SMS for staff 2, 3 and 4 only. Staff member 5 is answered like one who
        // does not exist, before his number matters.
        QTest::newRow("staff who take no SMS") << "6" << QStringList{"0500107"} << "5" << "13800138000" << missing;
        // The number is a real one, but it belongs to staff member 2: it must be the number of the
        // recipient named, not just any number on record.
        QTest::newRow("a designer elsewhere") << "6" << QStringList{"0500107"} << "3" << "13800138000" << notHis + "13800138000";
        // Staff member 3 takes SMS and this is his own number, yet kind 9 accepts only those who
        // make something. Staff member 4 is accepted for the same kind in the rights test.
        QTest::newRow("production staff who make nothing") << "9" << QStringList{"0600106"} << "3" << "15900000001" << missing;
        QTest::newRow("a reminder elsewhere") << "10" << QStringList{"1601403", "1601410"} << "item" << "13900000000" << notHis + "13900000000";
        QTest::newRow("a staff member at another's number") << "12" << QStringList{"0100407"} << "2" << "15900000001" << notHis + "15900000001";
        QTest::newRow("a typed number") << "13" << QStringList{"1700304"} << "0" << "13900000000" << "";
    }
    void aKindThatNamesARecordSendsToItsNumberAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, codes);
        QFETCH(QString, recipient);
        QFETCH(QString, number);
        QFETCH(QString, refusal);
        db().exec(QStringLiteral("update aa_company set phone='13800138000' where companyid=7"));
        const QString id = recipient == QLatin1String("order") ? QString::number(orderWithPhone())
                           : recipient == QLatin1String("item")  ? QString::number(openItem)
                                                                 : recipient;
        auto c = operatorWith(codes);
        const HttpReply r = queue(*c, kind, QStringLiteral("您好"), {id, number, "某人"});
        // Each row holds the rights its kind needs, so refusals come in words with status 200; a
        // 403 here would mean the case never reached the recipient check.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        QCOMPARE(queued(), refusal.isEmpty() ? 1 : 0);
        // The only kind 10 row is refused for its number, and the other kinds have no item to
        // mark, so the flag stays 0 throughout.
        QCOMPARE(smsflag(openItem), 0);
    }

    void boundsAndMalformedRequests_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("refusal");
        const QStringList one{"0", "13800138000", "a"};
        // One group more than the limit of 500. The index is padded to eight digits, so 7 gives
        // 13800000007 and 500 gives 13800000500: all distinct and well formed, leaving the
        // quantity as the only fault.
        QStringList many;
        for (int i = 0; i < 501; ++i)
            many << "0" << QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')) << "a";
        // Line breaks are dropped from the content, so this text counts as empty.
        QTest::newRow("line breaks only") << "\r\n\r\n" << one << "" << 200 << "发送内容不能为空，请重新输入！";
        QTest::newRow("1001 characters") << QString(1001, QLatin1Char('x')) << one << "" << 200 << "发送内容过长（最多1000个字符）！";
        QTest::newRow("no recipient") << "x" << QStringList{} << "0" << 200 << "没有接收短信的号码！";
        QTest::newRow("501 recipients") << "x" << many << "" << 200 << "一次最多发送500条短信！";
        QTest::newRow("blank number") << "x" << QStringList{"0", "  ", "a"} << "" << 200 << "目标号码不能为空，请重新输入！";
        // One character over the limit of 50; the answer repeats only the first 50 of them.
        QTest::newRow("number of 51") << "x" << QStringList{"0", QString(51, QLatin1Char('1')), "a"} << "" << 200
                                      << "接收号码或接收人过长（最多50个字符）：" + QString(50, QLatin1Char('1'));
        // One triple announced as two. A request that contradicts itself is malformed and gets a
        // 400 instead of a refusal in words.
        QTest::newRow("count not the groups") << "x" << one << "2" << 400 << "";
        QTest::newRow("id not a number") << "x" << QStringList{"x", "13800138000", "a"} << "" << 400 << "";
    }
    void boundsAndMalformedRequests()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, recipients);
        QFETCH(QString, count);
        QFETCH(int, status);
        QFETCH(QString, refusal);
        // Sent by the administrator as a typed number, so neither rights nor a record's own number
        // can interfere with the bound under test.
        const HttpReply r = admin->call(QStringLiteral("OA_Mysms"), request("13", content, "1", recipients, count));
        QCOMPARE(r.status, status);
        // The rows expecting 400 leave the refusal empty, and their wording is not tested.
        if (status == 200)
            QCOMPARE(r.at(0), refusal);
        QCOMPARE(queued(), 0);
    }

    // 短信查询 of a non-administrator: his rows alone, whatever the condition, in the list, the
    // page counts and the deletes; the administrator sees every row.
    void aNonAdministratorReachesOnlyHisOwnRows()
    {
        // Both may send typed numbers; only this one also holds 1700403 and 1700406, which the
        // listing and deleting below rely on.
        auto mine = operatorWith({"1700304", "1700403", "1700406"});
        auto other = operatorWith({"1700304"});
        for (const char *n : {"13800000001", "13800000002"})
            QCOMPARE(queue(*mine, "13", QStringLiteral("我的"), {"0", n, "a"}).at(0), QString());
        QCOMPARE(queue(*other, "13", QStringLiteral("别人的"), {"0", "15900000009", "b"}).at(0), QString());
        QCOMPARE(queue(*admin, "13", QStringLiteral("管理员的"), {"0", "18600000008", "c"}).at(0), QString());

        const QStringList own{"13800000001", "13800000002"};
        QCOMPARE(column(mine->call(QStringLiteral("AA_GetDataSet"), query("0", "mobile", "1=1"))), own);
        // The owner's restriction must enclose the whole condition. SQL binds "and" tighter than
        // "or", so joined without brackets the second half would hold for other operators' rows
        // and list them too.
        QCOMPARE(column(mine->call(QStringLiteral("AA_GetDataSet"), query("0", "mobile", "1=1 or a.opid<>0"))), own);
        QCOMPARE(column(mine->call(QStringLiteral("AA_GetDataSet"), query("1", "mobile", "1=1"))), own);
        // The second result is the number of rows, and it must count his two, not the four in the
        // table.
        QCOMPARE(mine->call(QStringLiteral("AA_GetRowsPages"), query("2", "*", "1=1")).at(1), QStringLiteral("2"));
        QCOMPARE(column(admin->call(QStringLiteral("AA_GetDataSet"), query("0", "mobile", "1=1"))).size(), 4);

        // Another's row is not his to delete; his own is.
        const QString others = text(QStringLiteral("select smsid from oa_sms where mobile='15900000009'"));
        // The reply is left unchecked on purpose of the count below: what matters is that the row
        // is still there.
        mine->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"oa_sms", "smsid=" + others})});
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sms where smsid=") + others), 1);
        const QString own1 = text(QStringLiteral("select smsid from oa_sms where mobile='13800000001'"));
        QCOMPARE(mine->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"oa_sms", "smsid=" + own1})}).at(0), QString());
        // Four rows were queued and only his own one was deleted.
        QCOMPARE(queued(), 3);
        // Without the right of 删除 nothing goes.
        const HttpReply refused = other->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"oa_sms", ""})});
        // The empty condition narrows nothing down. The refusal may come as a status or in words,
        // so either is accepted, and the count then shows that no row went, not even his own.
        QVERIFY(!refused.at(0).isEmpty() || refused.status != 200);
        QCOMPARE(queued(), 3);
    }

    // The queue is written by OA_Mysms alone; the templates and rules by their lists' rights.
    void genericWritesOfTheSmsTables_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<bool>("accepted");
        // A complete, well-formed insert. The table is empty at this point, so no duplicate can be
        // the reason for its refusal.
        const QStringList queueRow{"oa_sms", "content,mobile,smskind,createdate,opid", "'x','1',13,'2026-01-01',1", "smsid<0", "x", "smsid"};
        const QStringList caseRow{"oa_smscase", "name,namecode,content", "'催款','CK','请付款'", "name='催款'", "名称", "smscaseid"};
        const QStringList ruleRow{"oa_smsrule", "name,namecode", "'业务开单','YWKD'", "name='业务开单'", "发送时机", "smsruleid"};
        QTest::newRow("queue row, administrator's rights") << QStringList{"1700304", "1700404", "1700406"} << queueRow << false;
        QTest::newRow("template with 新增") << QStringList{"1700103", "1700104"} << caseRow << true;
        QTest::newRow("template without") << QStringList{"1700103", "1700105"} << caseRow << false;
        // The name tested for a duplicate is read as his: the list's 浏览 opens it.
        QTest::newRow("template with 新增, no 浏览") << QStringList{"1700104"} << caseRow << false;
        QTest::newRow("rule with 新增") << QStringList{"1700203", "1700204"} << ruleRow << true;
        // The right to add templates does not carry over to the rules, although both are written
        // through the same method.
        QTest::newRow("rule with the template's") << QStringList{"1700104"} << ruleRow << false;
    }
    void genericWritesOfTheSmsTables()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, request);
        QFETCH(bool, accepted);
        auto c = operatorWith(codes);
        const HttpReply r = c->call(QStringLiteral("AA_Insert1"), QJsonArray{arr(request)});
        // Accepted means status 200 and an empty first result together. A refusal may show in
        // either, so the two are joined before being compared with the expected outcome.
        QVERIFY2((r.status == 200 && r.at(0).isEmpty()) == accepted, qPrintable(r.at(0) + r.error()));
        // Counts the whole table named by the request, which relies on it starting empty for each
        // row.
        QCOMPARE(number(QStringLiteral("select count(*) from ") + request[0]), accepted ? 1 : 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerSms)
#include "tst_server_sms.moc"
