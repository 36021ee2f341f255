// The sending rules (发送策略) through the real HTTP path: each of the five occasions queues
// exactly one message with the rule's template filled from its record and the signature, to the
// number the record holds, as the operator who caused it (the server itself for the daily one);
// a rule disabled, without a template or with a template disabled queues nothing; a record
// without a mobile number is skipped and written to the system log; a save that is refused, or
// a save of a bill already there, is no occasion; the daily reminder of an open receivable due
// or overdue goes once a day and never twice for one item, by the server's clock.
#include "dummysms.h"
#include "orderfixture.h"

#include <atomic>

using namespace xh::test;

class TstServerSmsRules : public QObject, public OrderFixture {
    Q_OBJECT

    // The server's clock: 2026-12-16 09:00 until a test moves it on.
    std::shared_ptr<std::atomic<qint64>> clockMs;
    QDateTime today() const { return QDateTime::fromMSecsSinceEpoch(clockMs->load()); }
    void moveClock(int days) { *clockMs += qint64(days) * 24 * 3600 * 1000; }
    QString clockText() const { return today().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

    // The daily rule runs at the gateway's first round of a day and again at most hourly, at a
    // moment the test does not choose. To know where it stands, a test puts in an overdue probe
    // item (of a partner without a mobile, so that nothing is queued), moves the clock on an hour
    // and waits until the probe is marked reminded: when that was at the clock's present time,
    // this hour's run is over and no other comes until the clock moves again.
    int probes = 0;
    bool dailyRunSettled()
    {
        for (int tries = 0; tries < 5; ++tries) {
            db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, billcode, totalamt, warndate, billtable, billid) "
                                     "values (51, 0, ?1, 1, '2026-12-01', 'ss_service', 0)"),
                      {QStringLiteral("PROBE%1").arg(++probes)});
            const qint64 probe = db().lastInsertId();
            *clockMs += qint64(3600) * 1000;
            const QString reminded = QStringLiteral("select smsdate from oa_smsreminded where counteractid=%1").arg(probe);
            if (!eventually([&] { return !text(reminded).isEmpty(); }))
                return false;
            if (text(reminded) == clockText())
                return true;
        }
        return false;
    }

    int designer = 0;

    void rule(const QString &occasion, const QString &content, int ruleUse = 0, int templateUse = 0)
    {
        db().exec(QStringLiteral("insert into oa_smscase (name, namecode, content, useflag) values (?1, '', ?2, ?3)"),
                  {occasion + QStringLiteral("模板"), content, templateUse});
        db().exec(QStringLiteral("insert into oa_smsrule (name, namecode, smscaseid, useflag) values (?1, '', ?2, ?3)"),
                  {occasion, db().lastInsertId(), ruleUse});
    }
    // The queue: "kind|recid|mobile|linkman|opid|content" in queue order.
    QStringList queued()
    {
        QStringList rows;
        for (const QVariantList &r :
             db().query(QStringLiteral("select smskind, recid, mobile, linkman, opid, content, state from oa_sms order by smsid")).rows)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                                            r[4].toString(), r[5].toString());
        return rows;
    }
    QString code(const QString &table, const QString &key, int id)
    {
        return text(QStringLiteral("select billcode from %1 where %2=%3").arg(table, key).arg(id));
    }
    // A new order of the customer with the phone, as the entry form saves it: two lines (2 × 10
    // and 3 × 10), the first designed by 设计甲.
    int orderWith(const QString &phone)
    {
        const QString cols = QStringLiteral("goodsid,content,qty,price,amt,myprocess,designid");
        const HttpReply r = so({"0", "1", "billdate,customerid,linkman,phone,opid,remark",
                                QStringLiteral("'2026-12-13 10:11:12',1,'陈经理','%1',1,'加急'").arg(phone), "0", "0", "1", "1"},
                               {{cols, QStringLiteral("4,'门头',2,10,20,1,%1").arg(designer), "servicedetailid=0", "", "servicedetailid",
                                 cols, "4,'灯箱',3,10,30,1,null", "servicedetailid=0", "", "servicedetailid"},
                                {},
                                {}});
        if (!r.at(0).isEmpty())
            qFatal("order refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }

private slots:
    void init()
    {
        clockMs = std::make_shared<std::atomic<qint64>>(QDateTime(QDate(2026, 12, 16), QTime(9, 0)).toMSecsSinceEpoch());
        start([ms = clockMs](xh::server::ServerConfig &c) {
            c.clock = [ms] { return QDateTime::fromMSecsSinceEpoch(ms->load()); };
            c.smsPollInterval = std::chrono::milliseconds(20);
        });
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='【翔衡】' where cfgkey='signature'"));
        db().exec(QStringLiteral("insert into aa_staff (tablecode, name, phone, rcvsms, replacesms) values ('S90', '设计甲', '13711112222', 1, 1)"));
        designer = int(db().lastInsertId());
        db().exec(QStringLiteral("insert into aa_staff (tablecode, name, phone, rcvsms) values ('S91', '设计乙', '13733334444', 0)"));
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, linkman, phone, adr, outflag) "
                                 "values (50, 'WX50', '快印外协', '周师傅', '15055556666', '仓山', 1)"));
        db().exec(QStringLiteral("update aa_company set name='演示客户', linkman='陈经理', phone='13512345678', adr='鼓楼' where companyid=1"));
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, phone, customer) values (51, 'KH51', '无手机客户', '0591-87654321', 1)"));
    }
    void cleanup() { stop(); }

    void aNewOrderTellsItsCustomer()
    {
        rule(QStringLiteral("业务开单"), QStringLiteral("<客户名称><联系人>：单号<单据编号>（<单据日期>），<总金额>元，未结<未结金额>元，<备注>，设计<设计员姓名><设计员电话>"));
        const int order = orderWith(QStringLiteral(" 13800138000 "));
        // Its lines' designer may stand in the customer's message (replacesms).
        QCOMPARE(queued(), QStringList{QStringLiteral("5|%1|13800138000|陈经理|1|演示客户陈经理：单号%2（2026-12-13），50元，未结50元，加急，设计设计甲13711112222【翔衡】")
                                           .arg(order)
                                           .arg(code(QStringLiteral("ss_service"), QStringLiteral("serviceid"), order))});
        // A change of the order, a stage move or a save that is refused is no new order.
        db().exec(QStringLiteral("delete from oa_sms"));
        QCOMPARE(so({"0", "2", "", "remark='改'", "0", QString::number(order), "1", "1"}, {orderLine("再加", "1"), {}, {}}).at(0), QString());
        QCOMPARE(so({"0", "1", "billdate,customerid,phone,opid", "'2026-12-13',999,'13800138000',1", "0", "0", "1", "1"},
                    {orderLine("门头", "1"), {}, {}})
                     .at(1),
                 QStringLiteral("0"));
        QVERIFY(queued().isEmpty());
    }

    // 确认 into 设计样图: the designers of its lines who receive SMS; an order that skips the
    // design stage dispatches nothing.
    void aConfirmedOrderIsDispatchedToItsDesigners()
    {
        rule(QStringLiteral("设计派工"), QStringLiteral("请设计<单据编号>，客户<客户名称>"));
        const int order = orderWith(QStringLiteral("13800138000"));
        const int skipping = orderWith(QStringLiteral("13800138000"));
        db().exec(QStringLiteral("update ss_servicedetail set designid=?1 where servicedetailid=(select max(servicedetailid) from ss_servicedetail "
                                 "where serviceid=?2)"),
                  {designer + 1, order});
        db().exec(QStringLiteral("update ss_service set b_design=0 where serviceid=?1"), {skipping});
        QVERIFY(queued().isEmpty());
        QCOMPARE(move(1, order).at(0), QString());
        QCOMPARE(move(1, skipping).at(0), QString());
        QCOMPARE(stageOf(order), 1);
        QCOMPARE(queued(), QStringList{QStringLiteral("6|%1|13711112222|设计甲|1|请设计%2，客户演示客户【翔衡】")
                                           .arg(designer)
                                           .arg(code(QStringLiteral("ss_service"), QStringLiteral("serviceid"), order))});
    }

    void aNewOutsourcingBillTellsItsOutsourcer()
    {
        rule(QStringLiteral("外协开单"), QStringLiteral("<客户名称><联系人>：外协单<单据编号>，<总金额>元"));
        const HttpReply r = so({"1", "1", "billdate,providerid,opid,totalqty,totalamt,factamt", "'2026-12-13 10:00:00',50,1,5,50,50", "0", "0", "1", "1"},
                               {{"goodsid,content,qty,price,amt,calctype,width,height,number,acreage", "4,'喷绘',5,10,50,0,0,0,0,0",
                                 "outdetailid=0", "", "outdetailid"},
                                {},
                                {}});
        QCOMPARE(r.at(0), QString());
        const int id = r.at(1).toInt();
        QCOMPARE(queued(), QStringList{QStringLiteral("14|%1|15055556666|周师傅|1|快印外协周师傅：外协单%2，50元【翔衡】")
                                           .arg(id)
                                           .arg(code(QStringLiteral("ot_out"), QStringLiteral("outid"), id))});
    }

    void aNewQuoteTellsItsCustomer()
    {
        rule(QStringLiteral("报价开单"), QStringLiteral("<联系人>您好，报价单<单据编号>共<总金额>元"));
        const int quote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,linkman,phone,opid"),
                                  QStringLiteral("'2026-12-13 10:11:12',1,'林小姐','18012345678',1"));
        QCOMPARE(queued(), QStringList{QStringLiteral("15|%1|18012345678|林小姐|1|林小姐您好，报价单%2共50元【翔衡】")
                                           .arg(quote)
                                           .arg(code(QStringLiteral("ss_quote"), QStringLiteral("quoteid"), quote))});
    }

    // Nothing is sent by a rule disabled, without a template or with its template disabled.
    void aRuleOutOfUseQueuesNothing_data()
    {
        QTest::addColumn<int>("ruleUse");
        QTest::addColumn<int>("templateUse");
        QTest::addColumn<bool>("withTemplate");
        QTest::newRow("rule disabled") << -1 << 0 << true;
        QTest::newRow("template disabled") << 0 << 1 << true;
        QTest::newRow("no template") << 0 << 0 << false;
    }
    void aRuleOutOfUseQueuesNothing()
    {
        QFETCH(int, ruleUse);
        QFETCH(int, templateUse);
        QFETCH(bool, withTemplate);
        rule(QStringLiteral("业务开单"), QStringLiteral("不该发"), ruleUse, templateUse);
        if (!withTemplate)
            db().exec(QStringLiteral("update oa_smsrule set smscaseid=null"));
        orderWith(QStringLiteral("13800138000"));
        QVERIFY(queued().isEmpty());
    }

    // A record without a mobile number: nothing queued, the system log says which.
    void aRecordWithoutMobileIsSkippedAndLogged()
    {
        rule(QStringLiteral("业务开单"), QStringLiteral("您好"));
        const int order = orderWith(QStringLiteral("0591-87654321"));
        QVERIFY(queued().isEmpty());
        const QString billcode = code(QStringLiteral("ss_service"), QStringLiteral("serviceid"), order);
        QCOMPARE(text(QStringLiteral("select opid||'|'||billcode||'|'||opcontent from xt_log order by logid desc limit 1")),
                 QStringLiteral("1|业务单%1|发送策略【业务开单】：业务单%1没有手机号码，短信未发送").arg(billcode));
    }

    // 到/过期应收款: every open receivable due within the look-ahead days (3) or overdue, once a
    // day, never twice for one item, queued by the server itself.
    void dueReceivablesAreRemindedOnceEach()
    {
        rule(QStringLiteral("到/过期应收款"), QStringLiteral("<客户名称>：应收<单据编号>未结<未结金额>元，请于<提醒日期>前付款"));
        // An item is made due at once and then given its reminder date: no run may come between.
        QVERIFY(dailyRunSettled());
        const auto item = [this](const QString &amount, const QString &warn) {
            const int id = orderReceivable(1, amount);
            db().exec(QStringLiteral("update ac_counteract set warndate=?2 where counteractid=?1"), {id, warn});
            return id;
        };
        const int dueSoon = item(QStringLiteral("100"), QStringLiteral("2026-12-20"));  // in 3 days from the 17th
        const int overdue = item(QStringLiteral("200"), QStringLiteral("2026-12-01"));
        const int later = item(QStringLiteral("300"), QStringLiteral("2026-12-28"));
        const int settled = item(QStringLiteral("400"), QStringLiteral("2026-12-02"));
        db().exec(QStringLiteral("update ac_counteract set referamt=totalamt where counteractid=?1"), {settled});
        db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, billcode, totalamt, warndate, billtable, billid) "
                                 "values (1, 1, 'YF01', 50, '2026-12-01', 'pp_purchase', 1)")); // a payable: no reminder

        moveClock(1); // the 17th
        QVERIFY(eventually([this] { return queued().size() == 2; }));
        const auto expected = [this](int id, const QString &open, const QString &warn) {
            return QStringLiteral("10|%1|13512345678|陈经理|0|演示客户：应收%2未结%3元，请于%4前付款【翔衡】")
                .arg(id)
                .arg(text(QStringLiteral("select billcode from ac_counteract where counteractid=%1").arg(id)), open, warn);
        };
        QCOMPARE(queued(), (QStringList{expected(dueSoon, "100", "2026-12-20"), expected(overdue, "200", "2026-12-01")}));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_counteract where smsflag=1")), 2);
        QCOMPARE(text(QStringLiteral("select group_concat(distinct createdate) from oa_sms")), clockText());
        QVERIFY(clockText().startsWith(QStringLiteral("2026-12-17 ")));

        // The next day only what fell due since: the items reminded are not reminded again.
        const int fresh = item(QStringLiteral("500"), QStringLiteral("2026-12-19"));
        moveClock(1);
        QVERIFY(eventually([this] { return queued().size() >= 3; }));
        QCOMPARE(queued().size(), 3);
        QCOMPARE(queued().last(), expected(fresh, "500", "2026-12-19"));
        moveClock(7); // the 25th: the 28th is within three days
        QVERIFY(eventually([this] { return queued().size() >= 4; }));
        QCOMPARE(queued(), (QStringList{expected(dueSoon, "100", "2026-12-20"), expected(overdue, "200", "2026-12-01"),
                                        expected(fresh, "500", "2026-12-19"), expected(later, "300", "2026-12-28")}));
    }
};

QTEST_GUILESS_MAIN(TstServerSmsRules)
#include "tst_server_smsrules.moc"
