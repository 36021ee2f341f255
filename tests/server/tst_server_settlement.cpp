// 送货安装派工 (action 11) and 结算收款 (action 14) of business orders through SO_EditBill over
// real HTTP, with what the settlement posts through the books (the order's receivable, the
// receipt of the money received now, the settlement account) and 返回结算 (24) reversing it
// exactly; every value of their SET lists and staff rows typed, a request from the wrong
// stage or without the right refused with nothing written.
#include "orderfixture.h"

#include "books/books.h"
#include "testday.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::test;

class TstServerSettlement : public QObject, public OrderFixture {
    Q_OBJECT

    // The order of the settlement case: 项目金额 1000, 预收金额 200, in 业务结算, customer 1.
    int settlementOrder()
    {
        const int id = orderIn(4);
        db().exec(QStringLiteral("update ss_service set totalamt=1000, payamt2=200, factamt=1000, customerid=1 where serviceid=?1"), {id});
        return id;
    }
    // A settlement method with its own account (and one without), an invoice type.
    void addMethods()
    {
        db().execScript(QStringLiteral(
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name, typeflag) values (71, 'ZH71', '测试现金', 0);"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '测试现金', 71), "
            "(72, 'JS72', '无账户', null);"
            "insert into aa_invoice (invoiceid, tablecode, name) values (71, 'FP71', '测试普票');"));
    }
    HttpReply settle(TestClient &c, int id, const QString &set)
    {
        const int me = &c == admin.get() ? 1 : idOf(c);
        return so(c, {"0", "2", "", set, "14", QString::number(id), "0", QString::number(me)});
    }
    HttpReply settle(int id, const QString &set) { return settle(*admin, id, set); }
    // The money the books keep, as one text: receipts, lines, open items, settlements,
    // account movements, postings, the partners' receivables.
    QString money()
    {
        return everything() + rowsOf({"ac_charge", "ac_chargedetail", "ac_counteract", "ac_settle", "ac_accountmove", "xt_posting"}) + text(QStringLiteral("select group_concat(companyid || ':' || ar) from aa_company"));
    }
    double amount(const QString &sql) { return db().scalar(sql).toDouble(); }
    static QString full(const QString &payamt)
    {
        return QStringLiteral("invoiceid=71,invoiceno='A''01',chargetypeid=71,chargedate='2026-12-14',otheramt=20,payamt=%1,examt=30,discamt=50")
            .arg(payamt);
    }

private slots:
    void init()
    {
        start();
        addMethods();
    }
    void cleanup() { stop(); }

    // 项目金额 1000, 预收金额 200, 优惠 50, 送货 30, 安装 20: the balance is 800; 800.01 is
    // refused with nothing written; 本次现结 300 moves the order to 业务审核 with 实际金额
    // 1000, one audited receipt of 300 into the method's account, the order's receivable of
    // 800 with 500 still open; a second 结算收款 sent by hand is refused and writes nothing;
    // 返回结算 takes it all back, and the order settles again.
    void settlementPostsTheReceiptAndTheRestOfTheReceivable()
    {
        const int id = settlementOrder();
        const double arBefore = amount(QStringLiteral("select ar from aa_company where companyid=1"));
        const QString before = money();
        QCOMPARE(settle(id, full(QStringLiteral("800.01"))).array(), arr({"现结金额不能大于应收余额，请重新填写现结金额！", "0"}));
        QCOMPARE(money(), before);

        QCOMPARE(settle(id, full(QStringLiteral("300"))).array(), arr({"", QString::number(id)}));
        QCOMPARE(stageOf(id), 5);
        QCOMPARE(amount(QStringLiteral("select factamt from ss_service where serviceid=%1").arg(id)), 1000.0);
        QCOMPARE(text(QStringLiteral("select invoiceno || '|' || invoiceid || '|' || chargetypeid || '|' || chargedate from ss_service "
                                     "where serviceid=%1").arg(id)),
                 QStringLiteral("A'01|71|71|2026-12-14"));
        // One audited receipt of the order, of 300, with one line settling its receivable.
        const auto receipts = db().query(QStringLiteral("select chargeid, billtype, chargetype, billstate, factaramt, chargeaccountid, companyid, "
                                                        "billcode, substr(billdate, 1, 10) from v_ac_charge where referbilltype=2 and referbillid=?1"),
                                         {id});
        QCOMPARE(receipts.rows.size(), 1);
        const QVariantList r = receipts.rows[0];
        QCOMPARE((QVariantList{r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toDouble(), r[5].toInt(), r[6].toInt()}),
                 (QVariantList{0, 0, 1, 300.0, 71, 1}));
        QVERIFY(r[7].toString().startsWith(QLatin1String("SK")));
        QCOMPARE(r[8].toString(), QStringLiteral("2026-12-14"));
        QCOMPARE(text(QStringLiteral("select cast(amt as real) || '|' || by_referbilltype || '|' || by_referchargetype || '|' || by_referbillid from "
                                     "v_ac_chargedetail where chargeid=%1").arg(r[0].toLongLong())),
                 QStringLiteral("300.0|0|2|%1").arg(id));
        // The receivable: 800, 300 settled, 500 open; the customer owes 500 more; the account holds 300.
        QCOMPARE(text(QStringLiteral("select totalamt || '|' || referamt || '|' || by_shouldamt || '|' || companyid from v_ac_counteract "
                                     "where chargetype=2 and referbillid=%1").arg(id)),
                 QStringLiteral("800.0|300.0|500.0|1"));
        QCOMPARE(amount(QStringLiteral("select ar from aa_company where companyid=1")), arBefore + 500);
        QCOMPARE(amount(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=71")), 300.0);
        // The money received so far: 预收 200 and 本次现结 300; the receipt read as the order's receipts list reads it.
        QCOMPARE(amount(QStringLiteral("select by_referpayamt from v_ss_service where serviceid=%1").arg(id)), 500.0);
        const HttpReply list = admin->call(
            QStringLiteral("AA_GetDataSet"),
            QJsonArray{arr({"0", "v_ac_charge a left join v_ac_chargedetail b on a.chargeid=b.chargeid",
                  "a.chargeid,a.billcode,a.billdate,a.by_chargetype,a.by_op,a.by_emp,case a.chargetype when 1 then a.factaramt else b.amt end as amt,b.remark",
                  "a.chargeid asc", "1",
                  QStringLiteral("a.billtype=0 and a.billstate=1 and ((a.referbilltype=2 and a.referbillid=%1) or (b.by_referbilltype=0 and "
                                 "b.by_referbillid=%1))").arg(id)})});
        QVERIFY2(list.status == 200, qPrintable(list.error()));
        const QJsonArray rows = list.result().toObject().value(QStringLiteral("rows")).toArray();
        if (rows.isEmpty())
            qWarning("%s", QJsonDocument(list.body).toJson().constData());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toArray()[6].toDouble(), 300.0);

        const QString settled = money();
        QCOMPARE(settle(id, full(QStringLiteral("100"))).array(), arr({"业务单不在业务结算中，不能结算收款！", "0"}));
        QCOMPARE(money(), settled);

        // 返回结算 reverses the postings and removes the receipt; the order settles again.
        QCOMPARE(move(24, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(stageOf(id), 4);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_charge")), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_counteract where chargetype=2")), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_accountmove")), 0);
        QCOMPARE(amount(QStringLiteral("select ar from aa_company where companyid=1")), arBefore);
        QCOMPARE(amount(QStringLiteral("select by_referpayamt from v_ss_service where serviceid=%1").arg(id)), 200.0);
        QCOMPARE(settle(id, full(QStringLiteral("800"))).at(0), QString());
        QCOMPARE(text(QStringLiteral("select group_concat(by_shouldamt) from v_ac_counteract where referbillid=%1 and chargetype=2").arg(id)),
                 QString());
        QCOMPARE(amount(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=71")), 800.0);
    }

    // 客户总欠款 is what the books say the customer owes: settled with 510 received of a
    // receivable of 800, customer 1 owes 290, and every read of the order windows shows it (the
    // order view of the viewer, the editors and the settlement; the quote view; what the entry
    // forms read of a customer taken in the lookup and in the picker), whatever the unkept
    // 往来余款 holds; 返回结算 takes it back to nothing.
    void theOrderWindowsShowTheDebtTheBooksKeep()
    {
        const int id = settlementOrder();
        const int waiting = newOrder();
        db().exec(QStringLiteral("update aa_company set balance=-7.5 where companyid=1"));
        db().exec(QStringLiteral("insert into ss_quote (quoteid, billcode, customerid, opid) values (71, 'BJ71', 1, 1)"));
        const auto shown = [&] {
            QStringList out;
            const auto read = [&](const QString &table, const QString &field, const QString &where) {
                const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", table, field, "", "1", where})});
                const QJsonValue v = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
                out << (r.status == 200 ? QString::number(v.toDouble()) : r.error());
            };
            read(QStringLiteral("v_ss_service"), QStringLiteral("by_customerbalance"), QStringLiteral("serviceid=%1").arg(id));
            read(QStringLiteral("v_ss_service"), QStringLiteral("by_customerbalance"), QStringLiteral("serviceid=%1").arg(waiting));
            read(QStringLiteral("v_ss_quote"), QStringLiteral("by_customerbalance"), QStringLiteral("quoteid=71"));
            read(QStringLiteral("v_aa_company"), QStringLiteral("ar"), QStringLiteral("companyid=1"));
            read(QStringLiteral("v_aa_customerlist"), QStringLiteral("ar"), QStringLiteral("companyid=1"));
            return out.join(QLatin1Char(' '));
        };
        QCOMPARE(shown(), QStringLiteral("0 0 0 0 0"));
        QCOMPARE(settle(id, QStringLiteral("chargetypeid=71,chargedate='2026-12-14',payamt=510")).at(0), QString());
        QCOMPARE(shown(), QStringLiteral("290 290 290 290 290"));
        QCOMPARE(move(24, id).at(0), QString());
        QCOMPARE(shown(), QStringLiteral("0 0 0 0 0"));
    }

    // A later receipt that settled part of the order's receivable holds it: 返回结算 is refused
    // and nothing changes.
    void aReceivableSettledLaterHoldsTheSettlement()
    {
        const int id = settlementOrder();
        QCOMPARE(settle(id, full(QStringLiteral("0"))).at(0), QString());
        const qint64 item = db().scalar(QStringLiteral("select counteractid from ac_counteract where chargetype=2 and referbillid=?1"), {id}).toLongLong();
        xh::server::books::PostedBill later;
        later.table = QStringLiteral("ac_charge");
        later.id = 9999;
        later.code = QStringLiteral("SK9999");
        later.date = QStringLiteral("2026-12-15");
        xh::server::books::post(db(), later, {1, xh::test::testNow()},
                                [&](xh::server::books::Posting &p) { p.settle(item, xh::Money::whole(100)); });
        const QString before = money();
        const HttpReply r = move(24, id);
        QVERIFY(!r.at(0).isEmpty());
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(money(), before);
        QCOMPARE(stageOf(id), 5);
    }

    // The batch settles with today's date only: the amounts the order carries, its receivable
    // whole (nothing received now), no receipt.
    void batchSettleWithTheDateOnly()
    {
        const int id = settlementOrder();
        db().exec(QStringLiteral("update ss_service set examt=30, factamt=1030 where serviceid=?1"), {id});
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(settle(id, QStringLiteral("chargedate='%1'").arg(today)).at(0), QString());
        QCOMPARE(stageOf(id), 5);
        QCOMPARE(text(QStringLiteral("select substr(chargedate, 1, 10) from ss_service where serviceid=%1").arg(id)), today);
        QCOMPARE(text(QStringLiteral("select totalamt || '|' || referamt from ac_counteract where chargetype=2 and referbillid=%1").arg(id)),
                 QStringLiteral("830|0"));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_charge")), 0);
    }

    // Whatever a hostile request puts in the SET list, only the settlement's own columns with
    // numbers for the amounts pass; each refusal writes nothing.
    void settlementTakesOnlyTypedValues_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an emptied fee") << "otheramt=,payamt=0" << "otheramt的值不正确：";
        QTest::newRow("a fee as text") << "discamt='5'" << "discamt的值不正确：'5'";
        QTest::newRow("a negative discount") << "discamt=-5" << "discamt的值不正确：-5（不能为负数）";
        QTest::newRow("beyond any amount") << "payamt=1e13" << "payamt的值不正确：1e13（绝对值须小于100000000000）";
        QTest::newRow("a statement after the value") << "payamt=1;delete from ac_charge" << "payamt的值不正确：1;delete from ac_charge";
        QTest::newRow("a subquery") << "payamt=(select 1)" << "payamt的值不正确：(select 1)";
        QTest::newRow("实际金额 by hand") << "factamt=0" << "结算收款不能写入列：factamt";
        QTest::newRow("the stage by hand") << "billstate=6" << "结算收款不能写入列：billstate";
        QTest::newRow("预收金额 by hand") << "payamt2=0" << "结算收款不能写入列：payamt2";
        QTest::newRow("a method that is none") << "chargetypeid=99999" << "结算方式不存在，请重新选择！";
        QTest::newRow("an invoice type that is none") << "invoiceid=99999" << "发票类别不存在，请重新选择！";
        QTest::newRow("a date that is none") << "chargedate='2026-13-45'" << "chargedate的值不正确：'2026-13-45'";
        QTest::newRow("a column twice") << "payamt=1,payamt=2" << "结算收款的列重复：payamt";
        QTest::newRow("received now without a method") << "chargetypeid=null,payamt=10" << "结算方式不能为空，请重新选择！";
        QTest::newRow("a method without an account") << "chargetypeid=72,payamt=10" << "结算账户不能为空，请先为结算方式设置结算账户！";
        QTest::newRow("a discount beyond the prepaid") << "discamt=900" << "预收金额不能大于实际金额，请修改预收金额！";
    }
    void settlementTakesOnlyTypedValues()
    {
        QFETCH(QString, set);
        QFETCH(QString, refusal);
        const int id = settlementOrder();
        const QString before = money();
        QCOMPARE(settle(id, set).array(), arr({refusal, "0"}));
        QCOMPARE(money(), before);
        // Change arrays are none of the settlement's either.
        QCOMPARE(so({"0", "2", "", "payamt=0", "14", QString::number(id), "2", "1"}, {{}, {}, {QStringLiteral("staffdetailid=1")}}).at(0),
                 QStringLiteral("结算收款只修改单据的结算内容！"));
        QCOMPARE(money(), before);
    }

    // 结算收款 needs 0900104, and an order the operator may see.
    void settlementNeedsItsRightAndAVisibleOrder()
    {
        const int id = settlementOrder();
        auto without = operatorWith({QStringLiteral("0900103")});
        const QString before = money();
        QCOMPARE(settle(*without, id, QStringLiteral("payamt=0")).at(0),
                 QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->业务结算中添加【结算收款】权限！"));
        QCOMPARE(money(), before);
        // Held with 查看其他业务员业务: only his own orders exist for him.
        auto narrowed = operatorWith({QStringLiteral("0900104"), QStringLiteral("2000102")});
        QCOMPARE(settle(*narrowed, id, QStringLiteral("payamt=0")).at(0), QStringLiteral("业务单不存在或已被删除！"));
        QCOMPARE(money(), before);
        auto with = operatorWith({QStringLiteral("0900104")});
        QCOMPARE(settle(*with, id, QStringLiteral("payamt=0")).at(0), QString());
        QCOMPARE(stageOf(id), 5);
    }

    // 派工 saves the six header fields and both staff lists in one call: delivery staff in slot
    // 2 (typeflag 0), installers in slot 3 (typeflag 1), whatever typeflag a row names; a
    // staff-only save (header operation "0") leaves the header alone; rows of the other slot, of
    // production or of another order are out of reach.
    void dispatchSavesHeaderAndBothStaffListsInOneCall()
    {
        const int id = orderIn(3);
        const int other = orderIn(3);
        db().exec(QStringLiteral("insert into ss_staffdetail (staffdetailid, serviceid, typeflag, staffid) values (901, ?1, 2, 2), "
                                 "(902, ?2, 0, 2), (903, ?1, 1, 3)"),
                  {id, other});
        auto insert = [](int typeFlag, int staff, const QString &remark = QString()) {
            return QStringList{remark.isEmpty() ? QStringLiteral("typeflag,staffid") : QStringLiteral("typeflag,staffid,remark"),
                               QStringLiteral("%1,%2").arg(typeFlag).arg(staff) + (remark.isEmpty() ? QString() : QStringLiteral(",'%1'").arg(remark)),
                               QStringLiteral("staffdetailid=0"), QString(), QStringLiteral("staffdetailid")};
        };
        auto dispatch = [&](const QString &op, const QString &set, const QStringList &insCounts, const QStringList &ins,
                            const QStringList &updCounts, const QStringList &upd, const QStringList &delCounts, const QStringList &del) {
            return admin->call(QStringLiteral("SO_EditBill"), {arr({"0", op, "", set, "11", QString::number(id), "4", "1"}), arr(insCounts),
                                                               statements(ins), arr(updCounts), statements(upd), arr(delCounts),
                                                               statements(del)});
        };
        const QString set = QStringLiteral("ex_adr='五四路''8号',ex_senddate='2026-12-15 09:30:00',ex_rcver='王',ex_info='顺丰',"
                                           "is_adr='五四路8号',is_installdate='2026-12-16 14:00:00'");
        // Delivery: staff 2 (sent as typeflag 2: stored as 0), installers: staff 2 again and staff 4; 903 gets a remark.
        QCOMPARE(dispatch("2", set, {"0", "0", "1", "2"}, insert(2, 2) + insert(1, 2) + insert(1, 4, QStringLiteral("高空")), {"0", "0", "0", "1"},
                          {"remark='带梯子'", "staffdetailid=903", "staffdetailid=0", "staffdetailid=903"}, {"0", "0", "0", "0"}, {})
                     .array(),
                 arr({"", QString::number(id)}));
        QCOMPARE(text(QStringLiteral("select ex_adr || '|' || ex_senddate || '|' || ex_rcver || '|' || ex_info || '|' || is_adr || '|' || "
                                     "is_installdate from ss_service where serviceid=%1").arg(id)),
                 QStringLiteral("五四路'8号|2026-12-15 09:30:00|王|顺丰|五四路8号|2026-12-16 14:00:00"));
        QCOMPARE(text(QStringLiteral("select group_concat(typeflag || ':' || staffid || ':' || coalesce(remark, ''), ' ') from "
                                     "(select * from ss_staffdetail where serviceid=%1 order by staffdetailid)").arg(id)),
                 QStringLiteral("2:2: 1:3:带梯子 0:2: 1:2: 1:4:高空"));
        QCOMPARE(stageOf(id), 3);
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where billid=%1 order by logid desc limit 1").arg(id)),
                 QStringLiteral("送货安装派工：%1").arg(text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(id))));

        // Staff only: the dates and every header field stay.
        const QString header = text(QStringLiteral("select ex_adr || ex_senddate || ex_rcver || ex_info || is_adr || is_installdate from "
                                                   "ss_service where serviceid=%1").arg(id));
        QCOMPARE(dispatch("0", "", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "1"}, {"staffdetailid=903"}).at(0), QString());
        QCOMPARE(text(QStringLiteral("select ex_adr || ex_senddate || ex_rcver || ex_info || is_adr || is_installdate from ss_service "
                                     "where serviceid=%1").arg(id)),
                 header);
        QCOMPARE(number(QStringLiteral("select count(*) from ss_staffdetail where staffdetailid=903")), 0);

        // Out of reach, each refused with nothing written.
        struct Refused {
            const char *name;
            QString op, set;
            QStringList insCounts, ins, updCounts, upd, delCounts, del;
            QString text;
        };
        const Refused refused[] = {
            {"the production staff through the delivery slot", "0", "", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             {"0", "0", "1", "0"}, {"staffdetailid=901"}, "要删除的明细记录不存在（staffdetailid=901），可能已被他人修改，请刷新后重试！"},
            {"another order's delivery staff", "0", "", {"0", "0", "0", "0"}, {}, {"0", "0", "1", "0"},
             {"remark='x'", "staffdetailid=902", "staffdetailid=0", "staffdetailid=902"}, {"0", "0", "0", "0"}, {},
             "要修改的明细记录不存在（staffdetailid=902），可能已被他人修改，请刷新后重试！"},
            {"a staff member who is none", "0", "", {"0", "0", "1", "0"}, insert(0, 9999), {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "送货员不存在，请重新选择！"},
            {"an installer without a staff member", "0", "", {"0", "0", "0", "1"},
             {"remark", "'x'", "staffdetailid=0", "", "staffdetailid"}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "安装员不存在，请重新选择！"},
            {"a line through slot 0", "0", "", {"1", "0", "0", "0"}, insert(0, 2), {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "送货安装派工只保存送货员和安装员！"},
            {"the order's stage", "2", "billstate=5", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "送货安装派工不能写入列：billstate"},
            {"a date that is none", "2", "ex_senddate='明天'", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "ex_senddate的值不正确：'明天'"},
            {"a SET list with operation 0", "0", "ex_adr='x'", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "不支持的表头操作：0"},
            {"a staff column of another table", "0", "", {"0", "0", "1", "0"},
             {"typeflag,staffid,serviceid2", "0,2,1", "staffdetailid=0", "", "staffdetailid"}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {},
             "明细不能写入列：serviceid2"},
        };
        for (const Refused &c : refused) {
            const QString before = everything();
            const HttpReply r = dispatch(c.op, c.set, c.insCounts, c.ins, c.updCounts, c.upd, c.delCounts, c.del);
            QVERIFY2(r.array() == arr({c.text, "0"}), qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + r.at(0)));
            QVERIFY2(everything() == before, c.name);
        }
        // From another stage, and without the right.
        db().exec(QStringLiteral("update ss_service set billstate=4 where serviceid=?1"), {id});
        QCOMPARE(dispatch("2", set, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"}, {}).at(0),
                 QStringLiteral("业务单不在送货安装中，不能送货安装派工！"));
        auto without = operatorWith({QStringLiteral("0800103")});
        QCOMPARE(so(*without, {"0", "2", "", set, "11", QString::number(other), "4", QString::number(idOf(*without))}).at(0),
                 QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->送货安装中添加【送货安装派工】权限！"));
    }
};

QTEST_GUILESS_MAIN(TstServerSettlement)
#include "tst_server_settlement.moc"
