// The commission lines the server makes of the staff's formulas (aa_staff.ssformula) when an
// order enters 业务审核 (结算收款, action 14), through real HTTP: every staff member acting on
// the order in a role (开单员 its writer, 业务员 its salesman, 设计员 the designers of its
// lines, 制作员, 送货员 and 安装员 its staff rows) gets one line of what his formula makes of
// the order's figures, reckoned exactly and rounded as the account set rounds amounts, when it
// is not 0; a formula that cannot be reckoned makes no line and is named, with why, in the
// order's note for the audit window. A line changed or added in 修改提成奖惩 is kept through
// 审核通过, 反审核 and 返回结算; the lines made by the server go back with 返回结算 and are made
// again at the next 结算收款. The note and the lines show where commissions show, and the
// settlement's reply tells nothing of them.
#include "orderfixture.h"

#include "common/dataset.h"

#include <QTest>

using namespace xh::test;

// Named, not anonymous: the test shares its unity batch with the other server tests.
namespace commissiontest {

// A staff member acting on the order of the case, with his formula.
struct Actor {
    int id;
    const char *name;
    const char *formula;
};

// The staff of the case beyond the base rows (1 系统管理员, 2 张业务, 3 李设计, 4 王制作, 5 赵会计).
const QList<Actor> &newStaff()
{
    static const QList<Actor> s{
        {61, "钱送货", "<送货员>*(<送货提成>+<额外成本>+<材料成本>+<外协成本>)/9"},
        {62, "孙安装", "<安装员>*<业务总额>/(<安装提成>-20)"},
        {63, "周安装", "[<安装员>*<安装提成>*0.5"},
        {64, "吴送货", "<安装员>*<业务总额>"},
    };
    return s;
}

// One commission line as 提成明细 shows it: staff, role, amount.
QString lineText(int staff, int role, const QString &amount)
{
    return QStringLiteral("%1/%2/%3").arg(staff).arg(role).arg(amount);
}

} // namespace commissiontest

using namespace commissiontest;

class TstServerCommissions : public QObject, public OrderFixture {
    Q_OBJECT

    // The order of the case, in 业务结算: two lines of product 4 (2 and 3 pieces at 10; the
    // first designed by 李设计, the second made outside at 4 a piece), one material of 1.5,
    // 应交税额 3, 额外成本 2; 张业务 its salesman, the administrator its writer; 王制作 makes and
    // delivers it, 钱送货 and 吴送货 deliver it, 孙安装 and 周安装 install it.
    int caseOrder()
    {
        const int id = orderIn(4);
        db().exec(QStringLiteral("update ss_service set taxamt=3, othercostamt=2 where serviceid=?1"), {id});
        const int first = number(QStringLiteral("select min(servicedetailid) from ss_servicedetail where serviceid=%1").arg(id));
        db().exec(QStringLiteral("update ss_servicedetail set designid=3 where servicedetailid=?1"), {first});
        db().exec(QStringLiteral("update ss_servicedetail set myprocess=0, outprice=4 where serviceid=?1 and servicedetailid<>?2"), {id, first});
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, price, amt) values (?1, 0, 1, 4, 1, 1.5, 1.5)"),
                  {id});
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, 4), (?1, 0, 4), (?1, 0, 61), "
                                 "(?1, 1, 62), (?1, 1, 63), (?1, 0, 64)"),
                  {id});
        return id;
    }
    // 结算收款 as the settlement dialog sends it: 安装费用 20, 送货费用 10, 优惠 5, so that
    // 实际金额 is 50 + 20 + 10 − 5 = 75.
    HttpReply settle(TestClient &c, int id)
    {
        const int me = &c == admin.get() ? 1 : idOf(c);
        return so(c, {"0", "2", "", "chargedate='2026-12-14',otheramt=20,examt=10,discamt=5,payamt=0", "14", QString::number(id), "0",
                      QString::number(me)});
    }
    HttpReply settle(int id) { return settle(*admin, id); }

    // 提成明细 of the order as the audit window reads it: staff/role/amount, by line.
    QString commissionTab(TestClient &c, int id)
    {
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{arr({"0", "v_ac_dispatchdetail", "referbillid,dispatchdetailid,staffid,roletypeid,amt",
                                                   "dispatchdetailid asc", "1",
                                                   QStringLiteral("billtype=0 and referbilltype=0 and referbillid=%1").arg(id)})});
        if (r.status != 200)
            qFatal("提成明细 refused: %s", qPrintable(r.error()));
        const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
        QStringList out;
        for (const QVariantList &row : ds.rows)
            out << lineText(row.value(2).toInt(), row.value(3).toInt(), row.value(4).isNull() ? QStringLiteral("null") : row.value(4).toString());
        out.sort();
        return out.join(QLatin1Char(' '));
    }
    QString commissionTab(int id) { return commissionTab(*admin, id); }
    // The amounts of 提成明细 as the order viewer reads them, sorted.
    QString amountsSeen(TestClient &c, int id)
    {
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{arr({"0", "v_ac_dispatchdetail", "dispatchdetailid,by_staff,amt", "dispatchdetailid asc", "1",
                                                   QStringLiteral("billtype=0 and referbilltype=0 and referbillid=%1").arg(id)})});
        if (r.status != 200)
            qFatal("提成明细 refused: %s", qPrintable(r.error()));
        QStringList out;
        for (const QVariantList &row : xh::dataSetFromJson(r.result().toObject()).rows)
            out << (row.value(2).isNull() ? QStringLiteral("null") : row.value(2).toString());
        out.sort();
        return out.join(QLatin1Char(' '));
    }
    // The note of the order as the audit window reads it with its rows.
    QVariant note(TestClient &c, int id)
    {
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "v_ss_service", "serviceid,billcode,commissionnote",
                                                                                    "serviceid asc", "1", QStringLiteral("serviceid=%1").arg(id)})});
        if (r.status != 200)
            qFatal("the order's note refused: %s", qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject()).rows.value(0).value(2);
    }
    // The audit state of the order's lines as 员工提成奖惩 reads them, by staff member.
    QString auditStates(int id)
    {
        return text(QStringLiteral("select group_concat(staffid || ':' || billstate, ' ') from (select staffid, billstate from v_oa_dispatchdetail "
                                   "where referbilltype=0 and referbillid=%1 order by staffid)")
                        .arg(id));
    }
    // The seven arrays of 修改提成奖惩's save of the order's commission lines.
    HttpReply editLines(int id, const QStringList &inserts, const QStringList &updates, const QStringList &deletes)
    {
        const auto counts = [](qsizetype n) { return arr({QString::number(n), "0"}); };
        const auto statements = [](const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); };
        return admin->call(QStringLiteral("CO_EditBill"), {arr({"0", QString::number(id), "1"}), counts(inserts.size() / 5), statements(inserts),
                                                           counts(updates.size() / 4), statements(updates), counts(deletes.size()),
                                                           statements(deletes)});
    }
    int lineOf(int id, int staff)
    {
        return number(QStringLiteral("select dispatchdetailid from ac_dispatchdetail where referbilltype=0 and referbillid=%1 and staffid=%2 "
                                     "and billtype=0").arg(id).arg(staff));
    }

    // What every formula of the case makes: 开单员 75 × 0.009 = 0.675, 0.68 exactly (a double
    // makes 0.67); 业务员 75 × 0.05; 设计员 (75 − 20 − 10) × 0.03; 王制作 (毛利 56.5 × 0.1 +
    // 送货提成 10 − 应交税额 3 × 2) × 技术等级 1.5 = 14.475; 钱送货 (10 + 2 + 1.5 + 12) / 9 =
    // 2.8333…; 孙安装 and 周安装 cannot be reckoned; 吴送货 makes 0; 赵会计 does not act.
    static QString caseLines()
    {
        return QStringList({lineText(1, 3, "0.68"), lineText(2, 1, "3.75"), lineText(3, 2, "1.35"), lineText(4, 6, "14.48"),
                            lineText(61, 4, "2.83")})
            .join(QLatin1Char(' '));
    }
    static QString caseNote()
    {
        return QStringLiteral("员工【孙安装】的提成公式无法计算：除数为0！\n员工【周安装】的提成公式无法计算：括号不配对！");
    }

private slots:
    void initTestCase()
    {
        start();
        db().execScript(QStringLiteral(
            "update aa_staff set ssformula='<开单员>*<业务总额>*0.009' where staffid=1;"
            "update aa_staff set ssformula='<业务员>*<业务总额>*0.05+<开单员>*100' where staffid=2;"
            "update aa_staff set ssformula='<设计员>*(<业务总额>-<其它费用>-<货运金额>)*0.03' where staffid=3;"
            "insert into aa_dispatchgrade (dispatchgradeid, tablecode, name, dispatchrate) values (61, '61', '高级', 1.5);"
            "update aa_staff set dispatchgradeid=61, ssformula='(<制作员>*<业务毛利>*0.1+<送货员>*{<送货提成>-<应交税额>*2})*<技术等级>' where staffid=4;"
            "update aa_staff set ssformula='<业务总额>' where staffid=5;"
            // 送货提成 2 and 安装提成 4 a piece of the lines' product.
            "update aa_goods set deliveramt=2, installamt=4 where goodsid=4;"
            "insert into aa_goods (goodsid, tablecode, name, namecode) values (66, 'CP0066', '提成喷绘', 'TCPH');"
            "insert into aa_staff (staffid, tablecode, name, design, ssformula) values (65, '65', '郑设计', 1, '<设计员>*<产品明细>');"));
        for (const Actor &a : newStaff())
            db().exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, express, install, ssformula) values (?1, ?1, ?2, 1, 1, ?3)"),
                      {a.id, QString::fromUtf8(a.name), QString::fromUtf8(a.formula)});
    }
    void cleanupTestCase() { stop(); }

    // Each staff member acting on the order gets his line at 结算收款, seen in 提成明细 before
    // the audit; the formulas that cannot be reckoned are named in the order's note.
    void eachActingStaffMembersFormulaMakesHisLine()
    {
        const int id = caseOrder();
        QCOMPARE(commissionTab(id), QString());
        QCOMPARE(settle(id).array(), arr({"", QString::number(id)}));
        QCOMPARE(stageOf(id), 5);
        QCOMPARE(commissionTab(id), caseLines());
        QCOMPARE(note(*admin, id).toString(), caseNote());
        // Dated the day the order entered 业务审核, written by who settled it, pending until the audit.
        QCOMPARE(text(QStringLiteral("select group_concat(distinct billdate || '|' || opid) from ac_dispatchdetail where referbillid=%1").arg(id)),
                 xh::test::testDay().toString(Qt::ISODate) + QStringLiteral("|1"));
        QCOMPARE(auditStates(id), QStringLiteral("1:0 2:0 3:0 4:0 61:0"));
    }

    // 修改提成奖惩 changes the salesman's line, deletes the designer's and adds one for 赵会计:
    // 审核通过 audits the lines as they stand, 反审核 takes the audit back, 返回结算 takes back
    // the lines the server made and keeps the ones changed or added by hand, and the next
    // 结算收款 makes the server's lines again beside them (the salesman's changed line stands
    // for his: he gets no second one; the deleted line of the designer is made again).
    void linesChangedByHandAreKeptThroughTheAuditAndBack()
    {
        const int id = caseOrder();
        QCOMPARE(settle(id).at(0), QString());
        const QString salesman = QString::number(lineOf(id, 2));
        const HttpReply edited =
            editLines(id, {"billdate,staffid,roletypeid,amt,remark", "'2026-12-16',5,1,8,'介绍客户'", "dispatchdetailid=0", "", "dispatchdetailid"},
                      {"amt=5", "dispatchdetailid=" + salesman, "dispatchdetailid=0", "dispatchdetailid=" + salesman},
                      {QStringLiteral("dispatchdetailid=%1").arg(lineOf(id, 3))});
        QCOMPARE(edited.at(0), QString());
        const QString byHand = QStringList({lineText(1, 3, "0.68"), lineText(2, 1, "5"), lineText(4, 6, "14.48"), lineText(5, 1, "8"),
                                            lineText(61, 4, "2.83")})
                                   .join(QLatin1Char(' '));
        QCOMPARE(commissionTab(id), byHand);

        QCOMPARE(move(23, id).at(0), QString());
        QCOMPARE(commissionTab(id), byHand);
        QCOMPARE(auditStates(id), QStringLiteral("1:1 2:1 4:1 5:1 61:1"));
        // 员工工资汇总 counts the salesman's changed line as his 提成 of the day.
        const HttpReply salary = admin->call(QStringLiteral("RE_AllReport"),
                                             QJsonArray{arr({"3", "14", testDay().toString(Qt::ISODate), testDay().addDays(1).toString(Qt::ISODate),
                                                             " and a.staffid=2", "", "0", "0"})});
        QCOMPARE(salary.status, 200);
        const xh::DataSet pay = xh::dataSetFromJson(salary.result().toObject());
        QCOMPARE(pay.rowCount(), 1);
        QCOMPARE(pay.value(0, QStringLiteral("by_commission")).toDouble(), 5.0);

        QCOMPARE(move(17, id).at(0), QString());
        QCOMPARE(commissionTab(id), byHand);
        QCOMPARE(auditStates(id), QStringLiteral("1:0 2:0 4:0 5:0 61:0"));

        QCOMPARE(move(24, id).at(0), QString());
        QCOMPARE(stageOf(id), 4);
        QCOMPARE(commissionTab(id), QStringList({lineText(2, 1, "5"), lineText(5, 1, "8")}).join(QLatin1Char(' ')));
        QVERIFY(note(*admin, id).isNull());

        QCOMPARE(settle(id).at(0), QString());
        const QString again = QStringList{lineText(1, 3, "0.68"), lineText(2, 1, "5"), lineText(3, 2, "1.35"), lineText(4, 6, "14.48"),
                                          lineText(5, 1, "8"), lineText(61, 4, "2.83")}
                                  .join(QLatin1Char(' '));
        QCOMPARE(commissionTab(id), again);
        QCOMPARE(note(*admin, id).toString(), caseNote());
    }

    // 产品明细: what the products of the order's lines give the staff member by their commission
    // methods (提成方式 with 提成金额 or 提成比例, the ranges of 区间提成设置 for his roles), on the
    // lines whose commission mark of his role is set. The line: 4 pieces of 3 m² (2000 × 1500),
    // 1 copy, at 10: 120; cost price 6, so 毛利 120 − 3 × 4 × 6 = 48; 郑设计 designs it and his
    // formula is <设计员>*<产品明细>. Ranges: typeflag,start,end,提成金额,提成比例,roletype,useqty.
    void theProductDetailOperand_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<QString>("line"); // a change of the line
        QTest::addColumn<QString>("expected"); // his line's amount; empty: no line
        QTest::newRow("1 固定金额*数量") << 1 << "0.5" << "0" << "" << "" << "2";
        QTest::newRow("2 固定金额*份数") << 2 << "0.5" << "0" << "" << "number=3" << "1.5";
        QTest::newRow("3 固定金额*面积: the line's area") << 3 << "0.5" << "0" << "" << "" << "6";
        QTest::newRow("4 固定金额*长边: the line's long sides") << 4 << "0.001" << "0" << "" << "" << "8";
        QTest::newRow("5 金额比例") << 5 << "0" << "0.05" << "" << "" << "6";
        QTest::newRow("6 数量比例") << 6 << "0" << "0.5" << "" << "" << "2";
        QTest::newRow("7 份数比例") << 7 << "0" << "0.5" << "" << "number=3" << "1.5";
        QTest::newRow("8 面积比例") << 8 << "0" << "0.1" << "" << "" << "1.2";
        QTest::newRow("9 长边比例") << 9 << "0" << "0.0001" << "" << "" << "0.8";
        QTest::newRow("10 毛利比例") << 10 << "0" << "0.1" << "" << "" << "4.8";
        QTest::newRow("10 毛利比例 of a line made outside: its outsourcing price") << 10 << "0" << "0.1" << "" << "myprocess=0, outprice=8" << "2.4";
        QTest::newRow("11 单价区间: the range of 10, fixed") << 11 << "0" << "0" << "0,0,10,1,0,2,0;0,10,20,3,0,2,0" << "" << "3";
        QTest::newRow("12 数量区间: a rate of the amount, any role; not the salesman's range")
            << 12 << "0" << "0" << "1,0,5,0,0.1,0,0;0,0,5,7,0,1,0" << "" << "12";
        QTest::newRow("13 份数区间") << 13 << "0" << "0" << "0,3,4,2.5,0,2,0" << "number=3" << "2.5";
        QTest::newRow("14 面积区间: one piece") << 14 << "0" << "0" << "0,0,10,4,0,2,0" << "" << "4";
        QTest::newRow("14 面积区间 with the quantity: 12 m², no range") << 14 << "0" << "0" << "0,0,10,4,0,2,1" << "" << "";
        QTest::newRow("15 长边区间 with the quantity") << 15 << "0" << "0" << "1,5000,10000,0,0.05,2,1" << "" << "6";
        QTest::newRow("16 毛利区间") << 16 << "0" << "0" << "1,0,50,0,0.1,0,0;1,50,100,0,0.2,0,0" << "" << "12";
        QTest::newRow("17 固定金额+数量区间") << 17 << "2" << "0" << "0,0,10,1,0,0,0" << "" << "3";
        QTest::newRow("20 固定金额+长边区间") << 20 << "1" << "0" << "1,1000,3000,0,0.01,2,0" << "" << "2.2";
        QTest::newRow("no method") << 0 << "5" << "5" << "" << "" << "";
        QTest::newRow("the line's 设计员 mark cleared") << 1 << "0.5" << "0" << "" << "dispatch_ds=0" << "";
        QTest::newRow("a line he does not design") << 1 << "0.5" << "0" << "" << "designid=3" << "";
    }
    void theProductDetailOperand()
    {
        QFETCH(int, method);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, ranges);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        db().exec(QStringLiteral("update aa_goods set dispatchflag=?1, dispatchamount=?2, dispatchrate=?3 where goodsid=66"), {method, amount, rate});
        db().exec(QStringLiteral("delete from aa_goodsdispatchcfg where goodsid=66"));
        for (const QString &r : ranges.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db().exec(QStringLiteral("insert into aa_goodsdispatchcfg (goodsid, typeflag, startamt, endamt, dispatchamt, dispatchrate, roletype, useqty) "
                                     "values (66, %1)").arg(r));
        const int id = orderIn(4);
        db().exec(QStringLiteral("delete from ss_servicedetail where serviceid=?1"), {id});
        db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, goodsid, content, calctype, width, height, acreage, number, qty, price, amt, "
                                 "costprice, myprocess, designid) values (?1, 66, '喷绘', 2, 2000, 1500, 3, 1, 4, 10, 120, 6, 1, 65)"),
                  {id});
        if (!line.isEmpty())
            db().exec(QStringLiteral("update ss_servicedetail set %1 where serviceid=?1").arg(line), {id});
        QCOMPARE(settle(id).at(0), QString());
        QCOMPARE(text(QStringLiteral("select group_concat(amt) from ac_dispatchdetail where referbillid=%1 and staffid=65").arg(id)), expected);
    }

    // The note is cut at its length, never refused: a formula an account set of an earlier version
    // kept at 200,000 characters (the server now holds a formula to the editor's 500) whose reason
    // quotes it makes a note of 1,000 characters, the reasons before it whole, the settlement taken.
    void theNoteIsCutAtItsLength()
    {
        db().exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, install, ssformula) values (67, '67', '冯安装', 1, ?1)"),
                  {QStringLiteral("<安装员>*<") + QString(200'000, QLatin1Char('x'))});
        const int id = caseOrder();
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 1, 67)"), {id});
        QCOMPARE(settle(id).array(), arr({"", QString::number(id)}));
        QCOMPARE(commissionTab(id), caseLines());
        const QString written = note(*admin, id).toString();
        QCOMPARE(written.size(), 1000);
        QVERIFY(written.startsWith(caseNote() + QStringLiteral("\n员工【冯安装】的提成公式无法计算：运算数【<xxx")));
        QVERIFY(written.endsWith(QChar(0x2026)));
        QCOMPARE(text(QStringLiteral("select length(commissionnote) from ss_service where serviceid=%1").arg(id)), QStringLiteral("1000"));
    }

    // The formulas read figures some operators may not see (毛利, the costs). The settlement's
    // reply is the same whatever they make, to an operator held by 查看业务明细毛利 too; the note
    // and the lines show where commissions show (the order windows) and nowhere else (the
    // delivery reminders, which read the orders' other columns).
    void theFormulasShowWhereCommissionsShowAlone()
    {
        auto settler = operatorWith({"0900103", "0900104", "2001002"});
        const int failing = caseOrder();
        QCOMPARE(settle(*settler, failing).array(), arr({"", QString::number(failing)}));
        QCOMPARE(note(*admin, failing).toString(), caseNote());

        auto auditor = operatorWith({"1000103"});
        QCOMPARE(note(*auditor, failing).toString(), caseNote());
        QCOMPARE(commissionTab(*auditor, failing), caseLines());
        // The reminders open the order viewer, its 提成明细 without the amounts.
        auto reminded = operatorWith({});
        QVERIFY(!note(*reminded, failing).isValid() || note(*reminded, failing).isNull());
        QCOMPARE(amountsSeen(*reminded, failing), QStringLiteral("null null null null null"));
        QCOMPARE(amountsSeen(*auditor, failing), QStringLiteral("0.68 1.35 14.48 2.83 3.75"));
    }
};

QTEST_GUILESS_MAIN(TstServerCommissions)
#include "tst_server_commissions.moc"
