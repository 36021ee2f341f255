// Outsourcing bills through SO_EditBill kind 1 over real HTTP: a new bill with its lines
// (totals the lines', numbered, logged under its own kind), 审核 posting the payable of
// 实际金额 less 本次现结 to the outsourcer and the cash paid now, 反审核 taking both back; a
// batch of list audits with one refused; the save rules; a related order the operator may see,
// and bills of orders he may not see kept from him (also from printing); 删除 of an unaudited
// bill only; the right each action needs; the print data sets.
#include "orderfixture.h"

#include <QTest>

using namespace xh::test;

// Helpers stay outside the private slots, because Qt Test runs those as tests. The tests send
// bills through the server's HTTP calls, then read the tables directly through db(), so a reply
// and its effect on the books are checked apart. Each test function or data row starts from the
// fixture that init() sets up, so amounts and row counts can be compared as absolute figures.
class TstServerOutsourcing : public QObject, public OrderFixture {
    Q_OBJECT

    static constexpr int outsourcer = 50;
    static constexpr int cash = 50;

    // Five strings describe one line: its columns, its values, the key condition, an empty string
    // and the key column. Lists for several lines are simply joined with +, so two lines make ten
    // strings. Width, height and the other size columns are 0. The content is put between quotes
    // as it is and must not contain a quote itself.
    static QStringList line(const QString &content, const QString &qty, const QString &price, const QString &amt)
    {
        return {QStringLiteral("goodsid,content,qty,price,amt,calctype,width,height,number,acreage"),
                QStringLiteral("4,'%1',%2,%3,%4,0,0,0,0,0").arg(content, qty, price, amt), QStringLiteral("outdetailid=0"), QString(),
                QStringLiteral("outdetailid")};
    }
    // A new bill of two lines (2 × 10 and 3 × 10): 项目金额 50; the header as given.
    HttpReply newBill(TestClient &c, const QString &cols, const QString &vals, const QString &action = QStringLiteral("0"))
    {
        // The header ends with the operator's number, which has to belong to the client that sends
        // it: 1 for admin, the looked-up id for an operator.
        const QString me = &c == admin.get() ? QStringLiteral("1") : QString::number(idOf(c));
        // The header reads: kind 1, save mode 1 for a new bill, columns, values, then the action,
        // where 0 only saves and 1 audits in the same call. The bill id is 0 because none exists
        // yet. Of the three detail lists only the first is filled.
        return so(c, {"1", "1", cols, vals, action, "0", "1", me}, {line("喷绘", "2", "10", "20") + line("写真", "3", "10", "30"), {}, {}});
    }
    // For tests that merely need a bill to work on. The default totals already agree with the two
    // lines (2 + 3 = 5 and 20 + 30 = 50), and nothing is paid now, so auditing such a bill adds
    // the full 50 to the debt.
    int newBill(const QString &cols = QStringLiteral("billdate,providerid,opid,totalqty,totalamt,factamt"),
                const QString &vals = QStringLiteral("'2026-12-13 10:00:00',50,1,5,50,50"))
    {
        const HttpReply r = newBill(*admin, cols, vals);
        // QCOMPARE cannot be used in a function that returns a value, so a refusal ends the whole
        // test program with the server's message instead of handing on a useless id.
        if (!r.at(0).isEmpty())
            qFatal("outsourcing bill refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    // Save mode 0 with empty columns and values leaves the header untouched, so only the action is
    // carried out: 1 audits, 2 unaudits, 5 deletes. The operator number is fixed at 1, so the
    // client passed in has to be admin; a test with another operator builds its own call.
    HttpReply act(TestClient &c, int action, int id)
    {
        return c.call(QStringLiteral("SO_EditBill"), {arr({"1", "0", "", "", QString::number(action), QString::number(id), "0", "1"}), null(),
                                                      null(), null(), null(), null(), null()});
    }
    HttpReply act(int action, int id) { return act(*admin, action, id); }
    // Read straight from the company row, so it shows the debt the server has stored and not one
    // added up from the postings.
    double ap() { return db().scalar(QStringLiteral("select ap from aa_company where companyid=%1").arg(outsourcer)).toDouble(); }
    // Turns the posting tables and the outsourcer's debt into one string, so a test can compare
    // the books before and after with a single QCOMPARE. Every column is included, so an unaudit
    // that left reversing rows behind instead of removing its postings would be noticed.
    QString books()
    {
        QString out;
        // Sorting by the first column keeps the text independent of the order in which the
        // database happens to return rows.
        for (const char *t : {"ac_counteract", "ac_accountmove", "xt_posting"})
            for (const QVariantList &row : db().query(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t))).rows) {
                // The separator keeps neighbouring values apart; without it 1 and 23 would read
                // the same as 12 and 3.
                for (const QVariant &v : row)
                    out += v.toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        return out + QString::number(ap());
    }

private slots:
    // Runs before each test function and before each row of a data-driven one, so no row sees the
    // postings of another.
    void init()
    {
        start();
        // Company 50 has outflag 1 and provider 0, company 51 the reverse. That makes 51 an
        // existing company that must still be refused as an outsourcer.
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, outflag, provider) values (50, 'WX50', '快印外协', 1, 0), "
                                 "(51, 'GY51', '纸张供应商', 0, 1)"));
        db().exec(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (50, 'ZH50', '现金柜')"));
        // Payment method 50 points to account 50, which is how a bill that only names chargetypeid
        // 50 ends up moving cash on that account.
        db().exec(QStringLiteral("insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (50, 'JS50', '现金', 50)"));
    }
    void cleanup() { stop(); }

    // Saved: the lines, the totals the lines', a code of the outsourcing series, the log under
    // its own kind; audited: a payable of 实际金额 of which 本次现结 is settled by the cash
    // leaving its account; unaudited: both gone, the outsourcer's debt as before.
    void auditedBillLeavesAPayableThatUnauditRemoves()
    {
        const double before = ap();
        // The totals of 999 are wrong on purpose, to show that the server replaces them with those
        // of the lines. The actual amount is consistent with the header: 50 + 8 extra - 3 discount
        // = 55, of which 15 is paid now.
        const HttpReply r = newBill(*admin, QStringLiteral("billdate,providerid,opid,totalqty,totalamt,examt,discamt,factamt,payamt,chargetypeid,chargedate"),
                                    QStringLiteral("'2026-12-13 10:00:00',50,1,999,999,8,3,55,15,50,'2026-12-13'"));
        QCOMPARE(r.at(0), QString());
        const int id = r.at(1).toInt();
        // Quantity 2 + 3 = 5 and amount 20 + 30 = 50 come from the lines, while 55 is kept as
        // sent. State 0 shows that saving with action 0 does not audit.
        QCOMPARE(text(QStringLiteral("select totalqty||'|'||totalamt||'|'||factamt||'|'||billstate from ot_out where outid=%1").arg(id)),
                 QStringLiteral("5|50|55|0"));
        // The inner select sorts by line id before the values are joined, so this also checks that
        // the lines were stored in the order sent.
        QCOMPARE(text(QStringLiteral("select group_concat(content||':'||amt, ',') from (select * from ot_outdetail where outid=%1 order by outdetailid)").arg(id)),
                 QStringLiteral("喷绘:20,写真:30"));
        const QString code = text(QStringLiteral("select billcode from ot_out where outid=%1").arg(id));
        QVERIFY2(code.startsWith(QStringLiteral("WX")), qPrintable(code));
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=11 and billid=%1").arg(id)), QStringLiteral("新增单据：") + code);
        // Taken after the save and before the audit, since this is the state the unaudit has to
        // restore.
        const QString unposted = books();

        // The whole reply is compared, so a success must consist of exactly an empty error and the
        // bill's own id.
        QCOMPARE(act(1, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(number(QStringLiteral("select billstate from ot_out where outid=%1").arg(id)), 1);
        // The payable holds the full 55 as its total and the 15 paid now as already settled, and
        // it refers back to the bill itself.
        QCOMPARE(text(QStringLiteral("select companyid||'|'||billtype||'|'||chargetype||'|'||referbillid||'|'||totalamt||'|'||referamt "
                                     "from ac_counteract where billtable='ot_out' and billid=%1").arg(id)),
                 QStringLiteral("50|1|103|%1|55|15").arg(id));
        // Only the unsettled part becomes debt: 55 - 15 = 40.
        QCOMPARE(ap(), before + 40);
        // Money leaving an account is written as a negative amount, hence -15.
        QCOMPARE(text(QStringLiteral("select chargeaccountid||'|'||amt from ac_accountmove where billtable='ot_out' and billid=%1").arg(id)),
                 QStringLiteral("50|-15"));
        // The balance shown with the bill has to agree with the debt stored at the company, this
        // bill's 40 included.
        QCOMPARE(text(QStringLiteral("select by_providerbalance from v_ot_out where outid=%1").arg(id)).toDouble(), before + 40);
        // Audited: neither changed nor deleted nor audited again.
        QCOMPARE(so({"1", "2", "", "remark='x'", "0", QString::number(id), "1", "1"}).at(0), QStringLiteral("外协单已审核，不能修改！"));
        // The refusal matters for the books: deleting an audited bill would leave its payable and
        // cash movement without a bill.
        QCOMPARE(act(5, id).at(0), QStringLiteral("外协单已审核，不能删除！"));
        QCOMPARE(act(1, id).at(0), QStringLiteral("外协单已审核，不能重复审核！"));

        QCOMPARE(act(2, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(number(QStringLiteral("select billstate from ot_out where outid=%1").arg(id)), 0);
        // Equal text means that the posting rows are gone, not merely balanced by opposite ones.
        QCOMPARE(books(), unposted);
        QCOMPARE(ap(), before);
        // A second unaudit must be refused, or it would take the same 40 off the debt twice.
        QCOMPARE(act(2, id).at(0), QStringLiteral("外协单未审核，不能反审核！"));
    }

    // Three bills audited from the list, one of them audited already: that one is refused
    // and nothing of it changes, the two others post.
    void batchAuditOfThreeWithOneRefused()
    {
        const int a = newBill(), b = newBill(), c = newBill();
        // Bill b is audited beforehand, so it is the one refused in the loop below.
        QCOMPARE(act(1, b).at(0), QString());
        // Already contains the posting of b, so the later difference can only come from the other
        // two.
        const QString before = books();
        QStringList failures;
        // The list audit is one call per bill. The refused bill stands in the middle, so the audit
        // of a after it shows that a refusal does not stop the rest.
        for (int id : {c, b, a}) {
            const QString error = act(1, id).at(0);
            if (!error.isEmpty())
                failures << text(QStringLiteral("select billcode from ot_out where outid=%1").arg(id)) + QStringLiteral("：") + error;
        }
        // Exactly one message is expected, with the bill's code in front so that the user can tell
        // which bill was refused.
        QCOMPARE(failures, QStringList{text(QStringLiteral("select billcode from ot_out where outid=%1").arg(b)) + QStringLiteral("：外协单已审核，不能重复审核！")});
        QCOMPARE(number(QStringLiteral("select count(*) from ot_out where billstate=1")), 3);
        // Three payables for three bills: the repeated audit of b did not add a second one.
        QCOMPARE(number(QStringLiteral("select count(*) from ac_counteract where billtable='ot_out'")), 3);
        QVERIFY(books() != before);
        // Three bills of 50 with nothing paid now, on a company that started without debt: 3 × 50
        // = 150. A double posting of b would give 200.
        QCOMPARE(ap(), 150.0);
    }

    // Each row breaks one rule and is otherwise acceptable, so the expected message can only come
    // from that rule.
    void saveRules_data()
    {
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("error");
        const QString base = QStringLiteral("billdate,providerid,opid,factamt");
        QTest::newRow("no outsourcer") << "billdate,opid,factamt" << "'2026-12-13',1,50" << true << "外协厂商不能为空，请重新选择！";
        // Company 51 exists, so a check for mere existence would let it through; the refusal has
        // to come from its flags.
        QTest::newRow("a supplier, no outsourcer") << base << "'2026-12-13',51,1,50" << true << "该外协厂商不存在，请重新选择！";
        QTest::newRow("no lines") << base << "'2026-12-13',50,1,50" << false << "明细不能为空，请新增！";
        // 100 paid against an actual 80. Method and date are given, so neither of those rules can
        // answer first.
        QTest::newRow("paid above actual") << base + ",payamt,chargetypeid,chargedate" << "'2026-12-13',50,1,80,100,50,'2026-12-13'" << true
                                           << "本次现结金额(100)大于实际金额(80)！";
        QTest::newRow("paid without method") << base + ",payamt,chargedate" << "'2026-12-13',50,1,50,10,'2026-12-13'" << true << "结算方式不能为空，请重新选择！";
        QTest::newRow("paid without date") << base + ",payamt,chargetypeid" << "'2026-12-13',50,1,50,10,50" << true << "结算日期不能为空！";
        QTest::newRow("a related order that is none") << base + ",referbilltype,referbillid" << "'2026-12-13',50,1,50,1,9999" << true
                                                      << "关联业务不存在，请重新选择！";
        QTest::newRow("a text for an amount") << base << "'2026-12-13',50,1,'fifty'" << true << "factamt的值不正确：'fifty'";
        // The state may change only through the audit action. A bill saved with billstate 1 would
        // count as audited without having posted anything.
        QTest::newRow("a state of its own") << base + ",billstate" << "'2026-12-13',50,1,50,1" << true << "外协单不能写入列：billstate";
    }
    void saveRules()
    {
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(bool, lines);
        QFETCH(QString, error);
        // The counts of bills and lines are added to the books, so a half-saved bill would show
        // even where nothing was posted.
        const QString before = books() + text(QStringLiteral("select count(*) from ot_out")) + text(QStringLiteral("select count(*) from ot_outdetail"));
        // Action 1 asks for save and audit in one call, so a refusal has to hold back both the
        // bill and its posting.
        const HttpReply r = so({"1", "1", cols, vals, "1", "0", "1", "1"},
                               {lines ? line("喷绘", "2", "10", "20") : QStringList(), {}, {}});
        QCOMPARE(r.at(0), error);
        // A refused new bill returns id 0, so a caller cannot mistake it for a saved one.
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(books() + text(QStringLiteral("select count(*) from ot_out")) + text(QStringLiteral("select count(*) from ot_outdetail")), before);
    }

    // A related order past 业务确认 that the operator may see is kept with the bill.
    void relatedOrder()
    {
        const int order = orderIn(2);
        const int id = newBill(QStringLiteral("billdate,providerid,opid,factamt,referbilltype,referbillid"),
                               QStringLiteral("'2026-12-13',50,1,50,1,%1").arg(order));
        // The bill stores only the type and id of the order; the view looks up the order's code
        // from them.
        QCOMPARE(text(QStringLiteral("select by_referbillcode from v_ot_out where outid=%1").arg(id)),
                 text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(order)));
        // An operator who sees only his own orders cannot tie a bill to another salesman's.
        auto own = operatorWith({"1200103", "1200104", "2000102"});
        // The order exists, yet the message is the same as for an id that does not, so the
        // operator learns nothing about orders hidden from him.
        const HttpReply r = newBill(*own, QStringLiteral("billdate,providerid,opid,factamt,referbilltype,referbillid"),
                                    QStringLiteral("'2026-12-13',50,%1,50,1,%2").arg(idOf(*own)).arg(order));
        QCOMPARE(r.at(0), QStringLiteral("关联业务不存在，请重新选择！"));

        // A bill made for an order goes with it: such an operator lists the bill without a
        // relation, and the related one only once the order is his.
        newBill();
        // Returns the second element of the reply, the row total. The total has to respect
        // visibility too, or it would reveal how many bills are hidden.
        const auto listed = [&](TestClient &c) {
            return c.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{arr({"2", "v_ot_out a", "*", "outid asc", "1", "1=1"})}).array().at(1).toString();
        };
        QCOMPARE(listed(*admin), QStringLiteral("2"));
        QCOMPARE(listed(*own), QStringLiteral("1"));
        // Only the order's salesman changes, not the bill. The same logged-in client sees the
        // difference on its next call, so visibility is worked out at each read.
        db().exec(QStringLiteral("update ss_service set salesmanid=?1 where serviceid=?2"), {idOf(*own), order});
        QCOMPARE(listed(*own), QStringLiteral("2"));
    }

    // The lines of a bill made for an order go with the bill: an operator who may not see the
    // order reads none of them, through the table, its view, a sum or a join.
    void linesFollowTheirBill()
    {
        const int order = orderIn(2);
        const int related = newBill(QStringLiteral("billdate,providerid,opid,factamt,referbilltype,referbillid"),
                                    QStringLiteral("'2026-12-13',50,1,50,1,%1").arg(order));
        const int plain = newBill();
        auto own = operatorWith({"1300103", "2000102"});
        // Returns the first column of all rows joined by commas, so ids, a sum and a count can be
        // compared in the same way. A status other than 200 aborts, since an empty result could
        // otherwise pass for hidden rows.
        const auto read = [&](TestClient &c, const QString &table, const QString &fields) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", table, fields, "", "1", "1=1"})});
            if (r.status != 200)
                qFatal("read refused: %s", qPrintable(r.error()));
            QStringList out;
            for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
                out << row.toArray().at(0).toVariant().toString();
            return out.join(QLatin1Char(','));
        };
        // Every bill has two lines, so each id appears twice; bills 1 and 2 would give 1,1,2,2.
        const QString both = QStringLiteral("%1,%1,%2,%2").arg(related).arg(plain);
        const QString mine = QStringLiteral("%1,%1").arg(plain);
        QCOMPARE(read(*admin, QStringLiteral("v_ot_outdetail"), QStringLiteral("outid")), both);
        QCOMPARE(read(*own, QStringLiteral("v_ot_outdetail"), QStringLiteral("outid")), mine);
        QCOMPARE(read(*own, QStringLiteral("ot_outdetail"), QStringLiteral("outid")), mine);
        // Aggregates must be limited before they are computed: 20 + 30 = 50 from the plain bill
        // alone, where both bills would give 100.
        QCOMPARE(read(*own, QStringLiteral("v_ot_outdetail"), QStringLiteral("sum(amt)")), QStringLiteral("50"));
        QCOMPARE(read(*own, QStringLiteral("ot_out a join ot_outdetail b on a.outid=b.outid"), QStringLiteral("count(*)")), QStringLiteral("2"));
        // The view is hidden in a subquery of the select list here, so limiting only the tables in
        // the from clause would not be enough; the count would then be 4.
        QCOMPARE(read(*own, QStringLiteral("aa_goods g"), QStringLiteral("(select count(*) from v_ot_outdetail d where d.goodsid=g.goodsid)")),
                 QStringLiteral("2"));
        // The order his, the lines are his to read.
        db().exec(QStringLiteral("update ss_service set salesmanid=?1 where serviceid=?2"), {idOf(*own), order});
        QCOMPARE(read(*own, QStringLiteral("v_ot_outdetail"), QStringLiteral("outid")), both);
    }

    // 外协成本 of an order (v_ss_service.outcostamt, read by the order viewer): what its audited
    // outsourcing bills cost (their 实际金额) once it has one, before that the estimate of its
    // outsourced line at its outsourcing price (2 × 50); 毛利 follows (实际金额 400 less it).
    void anOrdersOutsourcingCostIsWhatItsAuditedBillsCost_data()
    {
        QTest::addColumn<QStringList>("bills"); // each "factamt:state", state a(udited), p(ending), u(naudited again), o(f another order)
        QTest::addColumn<QString>("cost");      // outcostamt/profitamt
        QTest::newRow("no outsourcing bill") << QStringList{} << "100/300";
        QTest::newRow("a bill waiting for its audit") << QStringList{"120:p"} << "100/300";
        QTest::newRow("an audited bill of 120") << QStringList{"120:a"} << "120/280";
        // The cost may fall below the estimate of 100: 400 - 60.5 = 339.5. Taking the larger of
        // the two would fail here.
        QTest::newRow("an audited bill below the estimate") << QStringList{"60.5:a"} << "60.5/339.5";
        // Audited bills add up and the waiting 1000 is left out: 120 + 35.25 = 155.25, and 400 -
        // 155.25 = 244.75.
        QTest::newRow("two audited bills and one waiting") << QStringList{"120:a", "35.25:a", "1000:p"} << "155.25/244.75";
        QTest::newRow("audited and unaudited again") << QStringList{"120:u"} << "100/300";
        QTest::newRow("an audited bill of another order") << QStringList{"120:o"} << "100/300";
    }
    void anOrdersOutsourcingCostIsWhatItsAuditedBillsCost()
    {
        QFETCH(QStringList, bills);
        QFETCH(QString, cost);
        // An order goes through the same call with kind 0. Its single line sells 2 × 200 = 400 and
        // names outsourcer 50 at an outsourcing price of 50, which gives the estimate of 100.
        const auto newOrder = [this] {
            const HttpReply r = so({"0", "1", "billdate,customerid,opid", "'2026-12-13 10:11:12',1,1", "0", "0", "1", "1"},
                                   {{QStringLiteral("goodsid,content,qty,price,amt,myprocess,providerid,outprice,calctype"),
                                     QStringLiteral("4,'发光字',2,200,400,0,50,50,0"), QStringLiteral("servicedetailid=0"), QString(),
                                     QStringLiteral("servicedetailid")},
                                    {},
                                    {}});
            if (!r.at(0).isEmpty())
                qFatal("order refused: %s", qPrintable(r.at(0)));
            return r.at(1).toInt();
        };
        const int order = newOrder();
        // A second, identical order takes the bills marked o, whose cost must not reach the first.
        const int other = newOrder();
        for (const QString &b : bills) {
            const QString amount = b.section(QLatin1Char(':'), 0, 0);
            const QChar state = b.section(QLatin1Char(':'), 1, 1).at(0);
            const int id = newBill(QStringLiteral("billdate,providerid,opid,factamt,referbilltype,referbillid"),
                                   QStringLiteral("'2026-12-13',50,1,%1,1,%2").arg(amount).arg(state == QLatin1Char('o') ? other : order));
            // Every state but p is audited first; u is then unaudited, so it passes through a real
            // posting before it stops counting.
            if (state != QLatin1Char('p'))
                QCOMPARE(act(1, id).at(0), QString());
            if (state == QLatin1Char('u'))
                QCOMPARE(act(2, id).at(0), QString());
        }
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                        QJsonArray{arr({"0", "v_ss_service", "outcostamt,profitamt", "", "1", QStringLiteral("serviceid=%1").arg(order)})});
        const QJsonArray row = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
        // Both values pass through double, so 100.00 and 100 print alike and only the amount is
        // compared.
        QCOMPARE(QStringLiteral("%1/%2").arg(row.at(0).toDouble()).arg(row.at(1).toDouble()), cost);
    }

    // Each action needs the right of the window that sends it; without it nothing changes.
    void eachActionNeedsItsRight_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("name");
        QTest::newRow("new") << "new" << "1200104" << "外协开单" << "新增";
        // Auditing while saving needs a right of the entry window, auditing a stored bill from the
        // list one of the query window (1300108). Neither can stand in for the other.
        QTest::newRow("new and audit") << "new audit" << "1200105" << "外协开单" << "审核";
        QTest::newRow("change") << "change" << "1300105" << "外协查询" << "修改";
        QTest::newRow("list audit") << "audit" << "1300108" << "外协查询" << "审核";
        QTest::newRow("unaudit") << "unaudit" << "1300109" << "外协查询" << "反审核";
        QTest::newRow("delete") << "delete" << "1300106" << "外协查询" << "删除";
    }
    void eachActionNeedsItsRight()
    {
        QFETCH(QString, call);
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(QString, name);
        // Admin makes the bill, so the operators under test need no other right to get it into its
        // starting state.
        const int id = newBill();
        if (call == QLatin1String("unaudit"))
            QCOMPARE(act(1, id).at(0), QString());
        // Sends the same action for either operator and returns only the error text, so the two
        // runs differ in nothing but their rights.
        auto run = [&](TestClient &c) {
            const QString me = QString::number(idOf(c));
            if (call.startsWith(QLatin1String("new")))
                return newBill(c, QStringLiteral("billdate,providerid,opid,factamt"), QStringLiteral("'2026-12-13',50,%1,50").arg(me),
                               call.endsWith(QLatin1String("audit")) ? QStringLiteral("1") : QStringLiteral("0"))
                    .at(0);
            if (call == QLatin1String("change"))
                return so(c, {"1", "2", "", "remark='改'", "0", QString::number(id), "1", me}).at(0);
            const int action = call == QLatin1String("audit") ? 1 : call == QLatin1String("unaudit") ? 2 : 5;
            return c.call(QStringLiteral("SO_EditBill"), {arr({"1", "0", "", "", QString::number(action), QString::number(id), "0", me}), null(), null(),
                                                          null(), null(), null(), null()})
                .at(0);
        };
        // The refused operator holds all the other rights in this list, which shows that none of
        // them covers the one being tested.
        QStringList others;
        for (const char *c : {"1200104", "1200105", "1300105", "1300106", "1300108", "1300109"})
            if (code != QLatin1String(c))
                others << QLatin1String(c);
        auto without = operatorWith(others);
        // States and remarks are included because a change of the remark would not show in the
        // books or in the count.
        const QString before = books() + text(QStringLiteral("select group_concat(billstate||remark) from ot_out")) +
                               text(QStringLiteral("select count(*) from ot_out"));
        QCOMPARE(run(*without), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中添加【%2】权限！").arg(place, name));
        QCOMPARE(books() + text(QStringLiteral("select group_concat(billstate||remark) from ot_out")) + text(QStringLiteral("select count(*) from ot_out")),
                 before);
        // With it and his window's 浏览, which opens the window and what it reads.
        auto with = operatorWith({code, code.left(5) + QStringLiteral("03")});
        // The refused attempt left the bill as it was, so the same one can be used again; for
        // unaudit it is still audited.
        QCOMPARE(run(*with), QString());
    }

    // PR_Print 4/0: the header (each job counts one print) and the lines of the bill; a bill
    // made for an order the operator may not see prints nothing and is not counted.
    void printDataSets()
    {
        const int order = orderIn(2);
        const int id = newBill(QStringLiteral("billdate,providerid,opid,factamt,referbilltype,referbillid"),
                               QStringLiteral("'2026-12-13',50,1,50,1,%1").arg(order));
        // Dataset 0 is the header and 1 the lines; the operator number has to match the client, as
        // in newBill.
        const auto print = [&](TestClient &c, int dataset) {
            const QString me = &c == admin.get() ? QStringLiteral("1") : QString::number(idOf(c));
            const HttpReply r = c.call(QStringLiteral("PR_Print"), QJsonArray{arr({"4", "0", QString::number(dataset), QString::number(id), "", me})});
            if (r.status != 200)
                qFatal("PR_Print refused: %s", qPrintable(r.error()));
            return c.provider().result().toObject().value(QStringLiteral("rows")).toArray();
        };
        QCOMPARE(print(*admin, 0).size(), 1);
        // The header is fetched a second time on purpose, to see the counter go up with each job.
        QCOMPARE(print(*admin, 0).size(), 1);
        const QJsonArray lines = print(*admin, 1);
        QCOMPARE(lines.size(), 2);
        // Two header requests give 2; fetching the lines in between did not count.
        QCOMPARE(text(QStringLiteral("select printqty from ot_out where outid=%1").arg(id)), QStringLiteral("2"));
        auto own = operatorWith({"1300103", "1300107", "2000102"});
        QCOMPARE(print(*own, 0).size(), 0);
        QCOMPARE(print(*own, 1).size(), 0);
        // Still 2: the requests that returned nothing to the other operator were not counted.
        QCOMPARE(text(QStringLiteral("select printqty from ot_out where outid=%1").arg(id)), QStringLiteral("2"));
    }

    void deleteTakesAnUnauditedBillWithItsLines()
    {
        const int id = newBill();
        // A second bill shows that the delete is limited to the given id and leaves other lines
        // alone.
        const int kept = newBill();
        QCOMPARE(act(5, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(number(QStringLiteral("select count(*) from ot_out where outid=%1").arg(id)), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ot_outdetail where outid=%1").arg(id)), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ot_outdetail where outid=%1").arg(kept)), 2);
        // Deleting again gets an error instead of a silent success, so a user working from an
        // outdated list is told that the bill is gone.
        QCOMPARE(act(5, id).at(0), QStringLiteral("外协单不存在或已被删除！"));
    }
};

// Provides a main with a QCoreApplication but no GUI, enough for the event loop that network calls
// need. The moc file has to be included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstServerOutsourcing)
#include "tst_server_outsourcing.moc"
