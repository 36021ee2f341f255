// 员工工资汇总 (RE_AllReport 3/14) over real HTTP, against staff records and commission lines
// seeded here: lines audited and pending, in the period and outside it (on both sides of its
// edges), of the staff members shown and of others, of one no longer in use. Each staff member's
// 提成 and 奖惩 are the sums of his audited lines of the period worked out here from the seeds,
// and the sums of the lines the drill-down 提成奖惩明细 reads for him; 底薪 and 津贴 are his
// record's; 合计 is 底薪 + 津贴 + 提成 + 奖惩 + 其它 on every row, exactly. Then the department
// condition, the right (1701003, the server's) and conditions refused whole.
#include "orderfixture.h"

#include "common/dataset.h"
#include "common/money.h"

#include <QTest>

using namespace xh::test;
using xh::Money;

// Named, not anonymous: the test shares its unity batch with the other server tests.
namespace salarytest {

constexpr int Shop = 51, Works = 52;

// A staff member as his record holds him.
struct Staff {
    int id;
    const char *code;
    const char *name;
    int department;
    const char *basePay;
    const char *subsidy;
    bool inUse;
};

const QList<Staff> &staffSeeds()
{
    static const QList<Staff> s{
        {301, "GZ301", "工资甲", Shop, "3000.5", "300.25", true},
        {302, "GZ302", "工资乙", Works, "2800", "0", true},
        {303, "GZ303", "工资丙", Shop, "0", "0", true},        // no line at all: his record's pay alone
        {304, "GZ304", "工资丁", Works, "1500", "100", false}, // no longer in use, with audited lines
        {305, "GZ305", "工资戊", Works, "999", "9", false},    // no longer in use, nothing in the period
    };
    return s;
}

// Where a line comes from, which decides its audit state.
enum class Source { AuditedOrder, PendingOrder, ListAudited, ListPending };

struct Line {
    int staff;
    Source source;
    int billType; // 0 提成, 1 奖惩
    const char *date;
    const char *amount;
};

const QList<Line> &lineSeeds()
{
    static const QList<Line> s{
        {301, Source::AuditedOrder, 0, "2026-11-01", "120.1"},
        {301, Source::AuditedOrder, 0, "2026-11-30", "0.2"},
        {301, Source::PendingOrder, 0, "2026-11-15", "1000"},   // pending: in no sum
        {301, Source::ListAudited, 1, "2026-11-10", "-50.05"},  // a penalty
        {301, Source::ListAudited, 1, "2026-11-11", "80"},
        {301, Source::ListPending, 1, "2026-11-12", "7"},       // pending
        {301, Source::ListAudited, 1, "2026-10-31", "600"},     // the day before the period
        {301, Source::AuditedOrder, 0, "2026-12-01", "700"},    // the day after
        {302, Source::AuditedOrder, 0, "2026-11-20", "33.33"},
        {302, Source::ListAudited, 1, "2026-11-20", "0.1"},
        {302, Source::ListAudited, 0, "2026-11-21", "66.67"},
        {304, Source::ListAudited, 0, "2026-11-05", "250"},
        {304, Source::PendingOrder, 1, "2026-11-05", "-20"},
        {305, Source::ListAudited, 0, "2026-09-05", "5"},       // another period
    };
    return s;
}

const QString From = QStringLiteral("2026-11-01"), To = QStringLiteral("2026-11-30");

bool audited(Source s)
{
    return s == Source::AuditedOrder || s == Source::ListAudited;
}

// The sum of a staff member's audited lines of the period of the billtype, from the seeds.
Money expectedSum(int staff, int billType)
{
    Money sum;
    for (const Line &l : lineSeeds()) {
        const QString day = QString::fromLatin1(l.date);
        if (l.staff == staff && l.billType == billType && audited(l.source) && day >= From && day <= To)
            sum += *Money::parse(QString::fromLatin1(l.amount));
    }
    return sum;
}

Money amount(const QVariant &v)
{
    const std::optional<Money> m = Money::fromStored(v);
    if (!m)
        qFatal("not an amount: %s", qPrintable(v.toString()));
    return *m;
}

} // namespace salarytest

using namespace salarytest;

class TstServerSalary : public QObject, public OrderFixture {
    Q_OBJECT

    int auditedOrder = 0, pendingOrder = 0;

    HttpReply ask(TestClient &c, const QString &from, const QString &to, const QString &where1, const QString &where2 = {})
    {
        return c.call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"3", "14", from, to, where1, where2, "0", "0"})});
    }
    xh::DataSet report(TestClient &c, const QString &where1 = {}, const QString &where2 = {})
    {
        const HttpReply r = ask(c, From, To, where1, where2);
        if (r.status != 200)
            qFatal("report 3/14 refused: %s", qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }
    static int rowOf(const xh::DataSet &ds, int staff)
    {
        for (int r = 0; r < ds.rowCount(); ++r)
            if (ds.value(r, QStringLiteral("staffid")).toInt() == staff)
                return r;
        return -1;
    }
    // The lines 提成奖惩明细 lists for the staff member over the period, as its window asks for
    // them (the condition of the salary summary's 提成奖惩): the sums of 提成 and 奖惩.
    std::pair<Money, Money> drillDownSums(TestClient &c, int staff)
    {
        const QString where = QStringLiteral("1=1 and a.billstate=1 and a.staffid=%1 and convert(nvarchar,a.billdate,23)>='%2' and "
                                             "convert(nvarchar,a.billdate,23)<='%3'")
                                  .arg(staff)
                                  .arg(From, To);
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{arr({"0", "v_oa_dispatchdetail a", "billtype,amt", "dispatchdetailid asc", "1", where})});
        if (r.status != 200)
            qFatal("drill-down refused: %s", qPrintable(r.error()));
        const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
        Money commission, reward;
        for (int i = 0; i < ds.rowCount(); ++i)
            (ds.value(i, QStringLiteral("billtype")).toInt() == 0 ? commission : reward) += amount(ds.value(i, QStringLiteral("amt")));
        return {commission, reward};
    }

private slots:
    void initTestCase()
    {
        start();
        db().execScript(QStringLiteral("insert into aa_department (departmentid, tablecode, name) values (51, 'BM51', '门市部'), "
                                       "(52, 'BM52', '工程部');"));
        for (const Staff &s : staffSeeds())
            db().exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, departmentid, absepay, subsidy, useflag, salaryaccount) "
                                     "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                      {s.id, QString::fromLatin1(s.code), QString::fromUtf8(s.name), s.department, QString::fromLatin1(s.basePay).toDouble(),
                       QString::fromLatin1(s.subsidy).toDouble(), s.inUse ? 0 : 1, QStringLiteral("6222%1").arg(s.id)});
        auditedOrder = orderIn(6); // 业务结束: its lines are audited
        pendingOrder = orderIn(5); // 业务审核: pending
        for (const Line &l : lineSeeds()) {
            const bool order = l.source == Source::AuditedOrder || l.source == Source::PendingOrder;
            db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                     "values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                      {order ? 0 : 20, order ? (l.source == Source::AuditedOrder ? auditedOrder : pendingOrder) : 0, l.billType,
                       QString::fromLatin1(l.date), l.staff, QString::fromLatin1(l.amount).toDouble(), l.source == Source::ListAudited ? 1 : 0});
        }
    }
    void cleanupTestCase() { stop(); }

    // Must show: per staff member 提成 and 奖惩 are his audited lines of the period (the seeds'
    // sums, and the drill-down's), 底薪 and 津贴 his record's, 合计 the sum of the five; a staff
    // member no longer in use is listed while he has audited lines in the period.
    void eachRowIsTheStaffMembersPay()
    {
        const xh::DataSet ds = report(*admin);
        for (const Staff &s : staffSeeds()) {
            const int r = rowOf(ds, s.id);
            const bool listed = s.inUse || !expectedSum(s.id, 0).isZero() || !expectedSum(s.id, 1).isZero();
            QCOMPARE(r >= 0, listed);
            if (!listed)
                continue;
            QCOMPARE(ds.value(r, QStringLiteral("tablecode")).toString(), QString::fromLatin1(s.code));
            QCOMPARE(ds.value(r, QStringLiteral("by_department")).toString(), s.department == Shop ? QStringLiteral("门市部") : QStringLiteral("工程部"));
            QCOMPARE(ds.value(r, QStringLiteral("by_period")).toString(), From + QStringLiteral("至") + To);
            QCOMPARE(amount(ds.value(r, QStringLiteral("absepay"))), *Money::parse(QString::fromLatin1(s.basePay)));
            QCOMPARE(amount(ds.value(r, QStringLiteral("subsidy"))), *Money::parse(QString::fromLatin1(s.subsidy)));
            const Money commission = amount(ds.value(r, QStringLiteral("by_commission")));
            const Money reward = amount(ds.value(r, QStringLiteral("by_reward")));
            QCOMPARE(commission, expectedSum(s.id, 0));
            QCOMPARE(reward, expectedSum(s.id, 1));
            QCOMPARE(drillDownSums(*admin, s.id), (std::pair{commission, reward}));
        }
        // The sums are not empty ones: 工资甲 has a commission and a penalty among his lines.
        QCOMPARE(expectedSum(301, 0), *Money::parse(u"120.3"));
        QCOMPARE(expectedSum(301, 1), *Money::parse(u"29.95"));
        // 合计 on every row, whoever he is.
        QVERIFY(ds.rowCount() >= 4);
        for (int r = 0; r < ds.rowCount(); ++r) {
            Money sum;
            for (const char *f : {"absepay", "subsidy", "by_commission", "by_reward", "by_other"})
                sum += amount(ds.value(r, QString::fromLatin1(f)));
            QCOMPARE(amount(ds.value(r, QStringLiteral("by_total"))), sum);
        }
        QCOMPARE(amount(ds.value(rowOf(ds, 301), QStringLiteral("by_total"))), *Money::parse(u"3451"));
    }

    // The department condition keeps its staff; condition 2 narrows the lines (the summary's
    // own period still bounds them).
    void conditions()
    {
        const xh::DataSet shop = report(*admin, QStringLiteral(" and a.departmentid=51"));
        QVERIFY(shop.rowCount() >= 2);
        for (int r = 0; r < shop.rowCount(); ++r)
            QCOMPARE(number(QStringLiteral("select departmentid from aa_staff where staffid=%1").arg(shop.value(r, QStringLiteral("staffid")).toInt())), Shop);
        QVERIFY(rowOf(shop, 301) >= 0 && rowOf(shop, 302) < 0);
        const xh::DataSet late = report(*admin, {}, QStringLiteral(" and a.billdate>='2026-11-11' and a.billdate<='2026-12-31'"));
        const int r = rowOf(late, 301);
        QCOMPARE(amount(late.value(r, QStringLiteral("by_commission"))), *Money::parse(u"0.2"));
        QCOMPARE(amount(late.value(r, QStringLiteral("by_reward"))), *Money::parse(u"80"));
    }

    // The report is the server's to show: only to an operator holding 1701003 (浏览 of
    // 员工工资汇总); without it 403 and nothing of the rows.
    void theRightIsTheServers_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("浏览 of 员工工资汇总") << QStringList{"1701003"} << true;
        QTest::newRow("its 导出 alone") << QStringList{"1701007"} << false;
        QTest::newRow("员工提成奖惩's 浏览") << QStringList{"1700903"} << false;
        QTest::newRow("nothing") << QStringList{} << false;
    }
    void theRightIsTheServers()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, shown);
        auto c = operatorWith(codes);
        const HttpReply r = ask(*c, From, To, {});
        if (shown) {
            QCOMPARE(r.status, 200);
            const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
            QCOMPARE(amount(ds.value(rowOf(ds, 301), QStringLiteral("by_commission"))), expectedSum(301, 0));
        } else {
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.error()));
            QVERIFY2(r.error().contains(QStringLiteral("员工工资汇总")), qPrintable(r.error()));
            QVERIFY(r.result().isNull() || r.result().isUndefined());
        }
    }

    // An operator restricted to a department sees the commission lines of the orders he may see
    // only, in the summary as in the drill-down: both read the same lines.
    void aRestrictedOperatorsSumsAreHisDrillDowns()
    {
        auto c = operatorWith({QStringLiteral("1701003"), QStringLiteral("1700903")}, {Works});
        const xh::DataSet ds = report(*c);
        const int r = rowOf(ds, 301);
        QVERIFY(r >= 0);
        const auto [commission, reward] = drillDownSums(*c, 301);
        QCOMPARE(amount(ds.value(r, QStringLiteral("by_commission"))), commission);
        QCOMPARE(amount(ds.value(r, QStringLiteral("by_reward"))), reward);
        // The audited order belongs to department 1, outside his: its lines are not his to see.
        QCOMPARE(commission, Money());
        QCOMPARE(reward, expectedSum(301, 1));
    }

    // Periods out of form and conditions that are no run of fragments are refused whole.
    void badRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("where1");
        QTest::addColumn<QString>("where2");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("days reversed") << "2026-11-30" << "2026-11-01" << "" << "" << "单据日期错误，请重新选择！";
        QTest::newRow("no day") << "" << "2026-11-30" << "" << "" << "报表开始日期不正确";
        QTest::newRow("a second statement") << From << To << " and 1=1; delete from aa_staff" << "" << "条件不正确";
        QTest::newRow("out of its parentheses") << From << To << "" << " and 1=1) group by a.staffid union select 1 from aa_staff where (1=1"
                                                << "条件不正确";
    }
    void badRequestsAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, where1);
        QFETCH(QString, where2);
        QFETCH(QString, refusal);
        const QString before = everyRow();
        const HttpReply r = ask(*admin, from, to, where1, where2);
        QVERIFY2(r.status >= 400, qPrintable(QString::number(r.status)));
        QVERIFY2(r.error().contains(refusal), qPrintable(r.error()));
        QVERIFY(r.result().isNull() || r.result().isUndefined());
        QCOMPARE(everyRow(), before);
    }
};

QTEST_GUILESS_MAIN(TstServerSalary)
#include "tst_server_salary.moc"
