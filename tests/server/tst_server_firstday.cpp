// What a shop meets on its first day, through real HTTP: the navigation page's counts
// (RE_AllReport 100/0) of orders per stage and quotes waiting as they are saved and moved,
// stock outside its limits, and what an operator limited to his departments, his own orders or
// without the stock reminder is told; the debts of its first bills falling due by their
// partners' credit days, counted, listed and reminded on that day; a staff member given
// sign-in but no password yet, who signs in with the empty one and sets his own; the
// announcements read at every login.
#include "orderfixture.h"
#include "testday.h"

#include <QTest>
#include <atomic>

using namespace xh::test;

class TstServerFirstDay : public QObject {
    Q_OBJECT

private:
    OrderFixture fx;
    std::unique_ptr<TestServer> &srv = fx.srv;
    std::unique_ptr<TestClient> &admin = fx.admin;
    // The server's clock: the test day, moved on by whole days where a test says so.
    std::shared_ptr<std::atomic<int>> daysOn = std::make_shared<std::atomic<int>>(0);

    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    xh::server::Database &db() { return fx.db(); }

    // The twenty counts by name, as the navigation page asks for them.
    QHash<QString, int> counts(TestClient &c)
    {
        const HttpReply r = c.call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"100", "0", "", "", "", "", "0", "0"})});
        if (r.status != 200)
            qFatal("counts refused: %s", qPrintable(r.error()));
        const QJsonObject ds = r.result().toObject();
        const QJsonArray cols = ds.value(QStringLiteral("columns")).toArray();
        const QJsonArray row = ds.value(QStringLiteral("rows")).toArray().at(0).toArray();
        QHash<QString, int> out;
        for (int i = 0; i < cols.size(); ++i)
            out[cols.at(i).toObject().value(QStringLiteral("name")).toString()] = row.at(i).toInt();
        return out;
    }
    // The counts of the order path and the stock reminders, in page order.
    QString pathCounts(TestClient &c)
    {
        const QHash<QString, int> n = counts(c);
        QStringList out;
        for (const char *name : {"bjcnt1", "sscnt1", "sscnt2", "sscnt3", "sscnt5", "sscnt6", "sscnt7", "LessStore", "MoreStore"})
            out << QString::number(n.value(QString::fromLatin1(name), -1));
        return out.join(QLatin1Char(' '));
    }

    // A new order (kind 0) or quote (kind 2) as the entry forms save it; confirm moves a new
    // order on at once (action 1). Returns its id.
    int save(const QString &kind, const QString &extraCols = QString(), const QString &extraVals = QString(), bool confirm = false)
    {
        return fx.newBill(kind, QStringLiteral("billdate,customerid,opid") + extraCols, QStringLiteral("'2026-12-13 10:11:12',1,1") + extraVals,
                          confirm ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Stock rows (goodsid, storeid, stock, minstock, maxstock), their products made first.
    void addStock(const QString &rows)
    {
        db().execScript(QStringLiteral("with recursive n(v) as (select 1 union all select v + 1 from n where v < 9) "
                                       "insert or ignore into aa_goods (goodsid, tablecode, name) select v, 'T' || v, '产品' || v from n;"
                                       "insert into aa_partstore (goodsid, storeid, stock, minstock, maxstock) values %1;")
                            .arg(rows));
    }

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

    // The open items of one side as the navigation page's 到/过期应收款 (side 0) or 到/过期应付款
    // (1) lists them: its condition with the look-ahead days of the setting, in order of their
    // due date; each "billcode warndate".
    QStringList dueItems(TestClient &c, int side, int ahead)
    {
        const QString days = QStringLiteral("datediff(d,convert(nvarchar,getdate(),23),a.warndate)");
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{arr({"0", "v_tx_counteract a", "counteractid,chargetype,referbillid,smsflag,billcode,warndate",
                                                   "warndate asc", "1",
                                                   QStringLiteral("a.billtype=%1 and ((%2 between 0 and %3) or (%2<0))").arg(side).arg(days).arg(ahead)})});
        if (r.status != 200)
            return {QStringLiteral("refused: ") + r.error()};
        QStringList out;
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
            out << row.toArray().at(4).toString() + QLatin1Char(' ') + row.toArray().at(5).toString().left(10);
        return out;
    }

private slots:
    void init()
    {
        daysOn->store(0);
        fx.start([days = daysOn](xh::server::ServerConfig &c) {
            c.clock = [days] { return testNow().addDays(days->load()); };
            c.smsPollInterval = std::chrono::milliseconds(20);
        });
    }
    void cleanup() { fx.stop(); }

    // Each save and each stage move shows in the very next request.
    void ordersAndQuotesCountInTheirStageAsTheyAreSaved()
    {
        QCOMPARE(pathCounts(*admin), QStringLiteral("0 0 0 0 0 0 0 0 0"));
        save(QStringLiteral("2"));
        save(QStringLiteral("2"));
        QCOMPARE(pathCounts(*admin), QStringLiteral("2 0 0 0 0 0 0 0 0"));
        save(QStringLiteral("0"));
        QCOMPARE(pathCounts(*admin), QStringLiteral("2 1 0 0 0 0 0 0 0"));
        // Confirmed at once: to the first stage the order passes.
        save(QStringLiteral("0"), QString(), QString(), true);                          // 设计样图
        save(QStringLiteral("0"), QStringLiteral(",b_design"), QStringLiteral(",0"), true); // 加工制作
        save(QStringLiteral("0"), QStringLiteral(",b_design,b_work"), QStringLiteral(",0,0"), true);
        save(QStringLiteral("0"), QStringLiteral(",b_design,b_work,b_ex_is"), QStringLiteral(",0,0,0"), true);
        QCOMPARE(pathCounts(*admin), QStringLiteral("2 1 1 1 1 1 0 0 0"));
        // Audit and its end come with their windows; the stages count by billstate alone.
        db().exec(QStringLiteral("update ss_service set billstate=5 where serviceid=(select max(serviceid) from ss_service)"));
        db().exec(QStringLiteral("update ss_quote set billstate=1 where quoteid=(select min(quoteid) from ss_quote)"));
        QCOMPARE(pathCounts(*admin), QStringLiteral("1 1 1 1 1 0 1 0 0"));
        db().exec(QStringLiteral("update ss_service set billstate=6"));
        QCOMPARE(pathCounts(*admin), QStringLiteral("1 0 0 0 0 0 0 0 0"));
    }

    // The stock reminders' rule: a limit of 0 is none, stock equal to a limit is inside it.
    void stockOutsideItsLimits()
    {
        addStock(QStringLiteral("(1, 1, 3, 5, 10), (2, 1, 5, 5, 10), (3, 1, -2, 0, 0), (4, 1, 11, 5, 10), (5, 1, 10, 5, 10), (6, 1, 7, 8, 6)"));
        const QHash<QString, int> n = counts(*admin);
        QCOMPARE(n.value(QStringLiteral("LessStore")), 2); // 3 < 5, and 7 < 8 with the maximum below it
        QCOMPARE(n.value(QStringLiteral("MoreStore")), 2); // 11 > 10, and 7 > 6
    }

    // Orders in 业务结算 with an appointment not yet kept: due within the setting's days
    // (3 by default, today included), or overdue; the same for the open items of the books.
    void appointmentsAndOpenItemsDueOrOverdue()
    {
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        auto day = [](int offset) { return xh::test::testDay().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); };
        int orders = 0;
        auto order = [&](int stage, const QString &set) {
            db().exec(QStringLiteral("insert into ss_service (billcode, billstate, customerid) values (?1, ?2, 1)"),
                      {QStringLiteral("T%1").arg(++orders), stage});
            db().exec(QStringLiteral("update ss_service set %1 where serviceid=last_insert_rowid()").arg(set));
        };
        order(4, QStringLiteral("ex_orderdate='%1'").arg(today));                                   // due today
        order(4, QStringLiteral("ex_orderdate='%1', is_orderdate='%2'").arg(day(3), day(-1)));      // due; installation overdue
        order(4, QStringLiteral("ex_orderdate='%1'").arg(day(4)));                                  // beyond the days
        order(4, QStringLiteral("ex_orderdate='%1', ex_senddate='%2'").arg(day(-2), today));        // delivered
        order(4, QStringLiteral("ex_orderdate='%1'").arg(day(-5)));                                 // overdue
        order(3, QStringLiteral("ex_orderdate='%1', is_orderdate='%1'").arg(day(-5)));              // not in 业务结算
        order(4, QStringLiteral("is_orderdate='%1', is_installdate='%2'").arg(day(-1), today));     // installed
        int items = 0;
        auto item = [&](int side, const QString &warn, double total, double settled) {
            db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, warndate, totalamt, referamt, billtable, billid) "
                                     "values (1, ?1, ?2, ?3, ?4, 'ss_service', ?5)"),
                      {side, warn, total, settled, ++items});
        };
        item(0, day(2), 100, 0);    // due
        item(0, day(-30), 100, 40); // overdue, partly settled
        item(0, day(9), 100, 0);    // beyond the days
        item(0, day(-1), 100, 100); // settled
        item(1, day(0), 50, 0);     // a payable due today
        QHash<QString, int> n = counts(*admin);
        QCOMPARE(n.value(QStringLiteral("ex_order")), 2);
        QCOMPARE(n.value(QStringLiteral("ex_out")), 1);
        QCOMPARE(n.value(QStringLiteral("is_order")), 0);
        QCOMPARE(n.value(QStringLiteral("is_out")), 1);
        QCOMPARE(n.value(QStringLiteral("ReceivDue")), 2);
        QCOMPARE(n.value(QStringLiteral("PayDue")), 1);
        // The settings' days: 0 leaves today's alone, 10 reaches the item due in nine days.
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='0' where cfgkey='expressorderahead'"));
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='10' where cfgkey='chargeahead'"));
        n = counts(*admin);
        QCOMPARE(n.value(QStringLiteral("ex_order")), 1);
        QCOMPARE(n.value(QStringLiteral("ReceivDue")), 3);
    }

    // The first bills' debts: each open item falls due on its bill's date plus its partner's
    // credit days (信用天数), on the bill's date when he has none. With no look-ahead days
    // (chargeahead 0), 到/过期应收款 and 到/过期应付款 count and list an item from the day it
    // falls due on, never the day before, and the reminder rule of 到/过期应收款 reminds the
    // customer of an order settled in part on that day.
    void debtsFallDueByTheirPartnersCreditDays()
    {
        const QDate day = testDay();
        auto date = [&](int offset) { return day.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); };
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, linkman, phone, customer, provider, outflag, creditdays) values "
            "(61, 'KH61', '月结客户', '林经理', '13512345678', 1, 0, 0, 10), (62, 'KH62', '九天客户', '郑先生', '13600001111', 1, 0, 0, 9), "
            "(66, 'KH66', '现款客户', '王小姐', '13700002222', 1, 0, 0, 0), (63, 'GY63', '周结材料商', '', '', 0, 1, 0, 7), "
            "(64, 'WX64', '快印外协', '', '', 0, 0, 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"
            "update xt_accountset set cfgvalues='0' where cfgkey='chargeahead';"
            "update xt_accountset set cfgvalues='【星光】' where cfgkey='signature';"
            "insert into oa_smscase (smscaseid, name, namecode, content, useflag) values (71, '催款模板', '', '<客户名称>：<单据编号>未结<未结金额>元，<提醒日期>到期', 0);"
            "insert into oa_smsrule (name, namecode, smscaseid, useflag) values ('到/过期应收款', '', 71, 0);"));
        // Orders settled (结算收款) on the test day: 500 of which 100 received now, and 300 and
        // 80 received later.
        const auto settledOrder = [&](int customer, const char *amount, const char *paidNow) {
            const int id = fx.orderIn(4);
            db().exec(QStringLiteral("update ss_service set totalamt=?2, factamt=?2, payamt2=0, customerid=?3 where serviceid=?1"),
                      {id, QString::fromLatin1(amount).toDouble(), customer});
            const HttpReply r = fx.so({"0", "2", "", QStringLiteral("chargetypeid=71,chargedate='%1',payamt=%2").arg(date(0), QLatin1String(paidNow)), "14",
                                       QString::number(id), "0", "1"});
            if (!r.at(0).isEmpty())
                qFatal("settlement refused: %s", qPrintable(r.at(0)));
            return fx.text(QStringLiteral("select billcode from ac_counteract where billtable='ss_service' and billid=%1").arg(id));
        };
        const QString monthly = settledOrder(61, "500", "100");
        const QString nineDays = settledOrder(62, "300", "0");
        const QString cash = settledOrder(66, "80", "0");
        // A purchase of the supplier with seven days, and an outsourcing bill (made with its time
        // of day) of the outsourcer with none, both of the test day.
        HttpReply r = admin->call(QStringLiteral("AA_EditBill"),
                                  {arr({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid", QStringLiteral("'%1',1,0,63").arg(date(0)),
                                        "1", "1", "0", "1"}),
                                   arr({"1"}), arr({"storeid,goodsid,qty,price", "71,12,2,60", "purchasedetailid=0", "", "purchasedetailid"}),
                                   arr({"0"}), OrderFixture::null(), arr({"0"}), OrderFixture::null()});
        QCOMPARE(r.at(0), QString());
        const QString purchase = fx.text(QStringLiteral("select billcode from pp_purchase where purchaseid=%1").arg(r.at(1)));
        r = fx.so({"1", "1", "billdate,providerid,opid,factamt", QStringLiteral("'%1 16:55:45',64,1,45").arg(date(0)), "1", "0", "1", "1"},
                  {{"goodsid,content,qty,price,calctype", "4,'喷绘',3,15,0", "outdetailid=0", "", "outdetailid"}, {}, {}});
        QCOMPARE(r.at(0), QString());
        const QString outsourced = fx.text(QStringLiteral("select billcode from ot_out where outid=%1").arg(r.at(1)));

        const QString receivables = QStringLiteral("%1 %2|%3 %4|%5 %6").arg(cash, date(0), nineDays, date(9), monthly, date(10));
        const QString payables = QStringLiteral("%1 %2|%3 %4").arg(outsourced, date(0), purchase, date(7));
        QCOMPARE(fx.text(QStringLiteral("select group_concat(billcode || ' ' || warndate, '|') from (select * from ac_counteract where billtype=0 "
                                        "order by warndate)")),
                 receivables);
        QCOMPARE(fx.text(QStringLiteral("select group_concat(billcode || ' ' || warndate, '|') from (select * from ac_counteract where billtype=1 "
                                        "order by warndate)")),
                 payables);

        // Day by day: how many of each side are counted and which are listed.
        const QStringList owed = receivables.split(QLatin1Char('|')), owing = payables.split(QLatin1Char('|'));
        const struct {
            int day, receivable, payable;
        } days[] = {{-1, 0, 0}, {0, 1, 1}, {6, 1, 1}, {7, 1, 2}, {8, 1, 2}, {9, 2, 2}, {10, 3, 2}, {40, 3, 2}};
        for (const auto &d : days) {
            daysOn->store(d.day);
            const QString at = QStringLiteral("day %1").arg(d.day);
            const QHash<QString, int> n = counts(*admin);
            QVERIFY2(n.value(QStringLiteral("ReceivDue")) == d.receivable, qPrintable(at));
            QVERIFY2(n.value(QStringLiteral("PayDue")) == d.payable, qPrintable(at));
            QVERIFY2(dueItems(*admin, 0, 0) == owed.mid(0, d.receivable), qPrintable(at + QLatin1Char(' ') + dueItems(*admin, 0, 0).join(QLatin1Char('|'))));
            QVERIFY2(dueItems(*admin, 1, 0) == owing.mid(0, d.payable), qPrintable(at + QLatin1Char(' ') + dueItems(*admin, 1, 0).join(QLatin1Char('|'))));
            // The reminder rule, by the server's clock: on the day the order of nine days falls
            // due its customer is reminded, and the customer of the order settled in part is not
            // (the rule reminds one day's items in one go); the next day he is.
            const auto reminded = [this] {
                return fx.text(QStringLiteral("select group_concat(mobile || ' ' || content, '|') from (select * from oa_sms order by smsid)"));
            };
            if (d.day == 9) {
                QTRY_VERIFY_WITH_TIMEOUT(reminded().contains(QStringLiteral("13600001111")), 30000);
                QVERIFY2(!reminded().contains(QStringLiteral("13512345678")), qPrintable(reminded()));
            } else if (d.day == 10) {
                QTRY_VERIFY_WITH_TIMEOUT(reminded().contains(QStringLiteral("13512345678")), 30000);
                QCOMPARE(reminded().section(QLatin1Char('|'), -1),
                         QStringLiteral("13512345678 月结客户：%1未结400元，%2到期【星光】").arg(monthly, date(10)));
            }
        }
    }

    // An account set of an earlier version, whose books dated no open item but those of
    // 补充应收应付: opened, each item without a due date falls due as the books date one now (its
    // bill's date plus its partner's credit days); a date set in 修改明细 stays.
    void anEarlierAccountSetsDebtsFallDueWhenItOpens()
    {
        db().execScript(QStringLiteral("update aa_company set creditdays=12 where companyid=1;"
                                       "insert into aa_company (companyid, tablecode, name, provider) values (63, 'GY63', '材料商', 1);"
                                       "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
                                       "insert into aa_store (storeid, name) values (71, '一号仓');"));
        const int credit = fx.orderReceivable(1, QStringLiteral("300"));  // settled on 2026-12-14
        const int cash = fx.purchasePayable(63, QStringLiteral("90"));    // of 2026-12-14
        const int changed = fx.orderReceivable(1, QStringLiteral("50"));
        const auto dates = [this] {
            return fx.text(QStringLiteral("select group_concat(counteractid || ' ' || coalesce(warndate, '-'), '|') from "
                                          "(select * from ac_counteract order by counteractid)"));
        };
        QCOMPARE(dates(), QStringLiteral("%1 2026-12-26|%2 2026-12-14|%3 2026-12-26").arg(credit).arg(cash).arg(changed));
        srv->restart({}, [&](const QString &dataDir) {
            // As an earlier version left them, one of them dated by hand.
            xh::server::Database file(dataDir + QStringLiteral("/accountset1.db"));
            file.exec(QStringLiteral("update ac_counteract set warndate = case counteractid when ?1 then '2027-01-05' end"), {changed});
        });
        QCOMPARE(dates(), QStringLiteral("%1 2026-12-26|%2 2026-12-14|%3 2027-01-05").arg(credit).arg(cash).arg(changed));
    }

    // An operator is told only of what his windows would show him.
    void restrictedOperatorsCountWhatTheySee_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("ownDepartment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reminders"); // 超期预约送货, 到/过期应收款, 到/过期应付款
        QTest::newRow("no restriction") << QStringList{} << false << "2 2 1 2 0 1 0 1 0" << "1 1 1";
        // Limited to his department or his own orders as salesman, he is told neither of the
        // others' orders nor of their appointments.
        QTest::newRow("own department") << QStringList{} << true << "1 1 0 0 0 0 0 1 0" << "0 1 1";
        QTest::newRow("own orders as salesman") << QStringList{"2000102"} << false << "1 1 0 0 0 0 0 1 0" << "0 1 1";
        // The designer and maker restrictions narrow every stage and the order reminders to the
        // orders he designs (makes), never the quotes.
        QTest::newRow("only orders he designs") << QStringList{"2000202"} << false << "2 0 1 0 0 0 0 1 0" << "0 1 1";
        QTest::newRow("only orders he makes") << QStringList{"2000302"} << false << "2 0 0 1 0 0 0 1 0" << "0 1 1";
        QTest::newRow("no stock reminder") << QStringList{"2000702"} << false << "2 2 1 2 0 1 0 0 0" << "1 1 1";
        QTest::newRow("no order reminder") << QStringList{"2000502"} << false << "2 2 1 2 0 1 0 1 0" << "0 1 1";
        QTest::newRow("no receivables reminder") << QStringList{"2000802"} << false << "2 2 1 2 0 1 0 1 0" << "1 0 1";
        QTest::newRow("no payables reminder") << QStringList{"2000902"} << false << "2 2 1 2 0 1 0 1 0" << "1 1 0";
        // An operator who may open none of the order windows is told of no order in them; the
        // reminders are the navigation page's, for everyone their restrictions do not hold.
        QTest::newRow("no order window") << QStringList{QStringLiteral("-")} << false << "0 0 0 0 0 0 0 1 0" << "1 1 1";
    }
    void restrictedOperatorsCountWhatTheySee()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, ownDepartment);
        QFETCH(QString, expected);
        QFETCH(QString, reminders);
        const int clerk = srv->addOperator(QStringLiteral("小周"), QStringLiteral("pw")); // department 2
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (20, '受限组')"));
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 20)"), {clerk});
        // He may open the quote query and the windows of the order path (the boxes he is counted
        // in), unless the row says he may not.
        QStringList held = codes;
        if (held.removeAll(QStringLiteral("-")) == 0)
            held << QStringList{"0300103", "0500103", "0600103", "0700103", "0800103", "0900103", "1000103"};
        for (const QString &code : held)
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (20, ?1)"), {code});
        if (ownDepartment)
            db().exec(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (?1, 2)"), {clerk});
        const QString mine = QStringLiteral(",departmentid,salesmanid");
        const QString his = QStringLiteral(",2,%1").arg(clerk);
        save(QStringLiteral("0"), mine, his);
        save(QStringLiteral("0"), mine, QStringLiteral(",3,1"));
        const int designed = save(QStringLiteral("0"), mine, QStringLiteral(",3,1"), true); // 设计样图
        db().exec(QStringLiteral("update ss_servicedetail set designid=?1 where serviceid=?2"), {clerk, designed});
        // Two in 加工制作 of others' department and salesman: one he makes, one made by others.
        const int made = save(QStringLiteral("0"), mine + QStringLiteral(",b_design"), QStringLiteral(",3,1,0"), true);
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, ?2)"), {made, clerk});
        save(QStringLiteral("0"), mine + QStringLiteral(",b_design"), QStringLiteral(",3,1,0"), true);
        save(QStringLiteral("2"), mine, his);
        save(QStringLiteral("2"), mine, QStringLiteral(",3,1"));
        addStock(QStringLiteral("(1, 1, 3, 5, 10)"));
        db().exec(QStringLiteral("insert into ss_service (billcode, billstate, customerid, ex_orderdate) values ('T1', 4, 1, '2000-01-01')"));
        db().execScript(QStringLiteral("insert into ac_counteract (companyid, billtype, warndate, totalamt, billtable, billid) values "
                                       "(1, 0, '2000-01-01', 100, 'ss_service', 1), (1, 1, '2000-01-01', 100, 'pp_purchase', 1);"));

        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw")).at(0), QStringLiteral("0"));
        QCOMPARE(pathCounts(c), expected);
        const auto reminderCounts = [this](TestClient &who) {
            const QHash<QString, int> n = counts(who);
            return QStringLiteral("%1 %2 %3").arg(n.value(QStringLiteral("ex_out"))).arg(n.value(QStringLiteral("ReceivDue"))).arg(n.value(QStringLiteral("PayDue")));
        };
        QCOMPARE(reminderCounts(c), reminders);
        // The administrator is never narrowed.
        QCOMPARE(pathCounts(*admin), QStringLiteral("2 2 1 2 0 1 0 1 0"));
        QCOMPARE(reminderCounts(*admin), QStringLiteral("1 1 1"));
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

QTEST_GUILESS_MAIN(TstServerFirstDay)
#include "tst_server_firstday.moc"
