// The customer business reports (RE_AllReport family 6) and the turnover reports (family 4)
// over real HTTP, against a month of business orders made as their windows make them: saved
// with their lines, settled (结算收款, money received now through the books), some paid
// further by receipts of the money windows, some audited to their end, some left open. Every
// row of 客户业务日报表, 月报表, 汇总表 (per customer and per department) and of 日/月营业额汇总表
// equals the sums worked out here from the orders' own figures; every row's drill-down (the
// order view 业务明细 of the customer business reports, 营业额明细 of the turnover) sums to its
// row; 客户业务对账表 repeats each order's figures on its lines and each customer's balance ends
// at his receivable in the books. An order written at a minute before midnight stays in its
// day. Then the rights of each report, a restricted operator's rows, hostile conditions, and the
// years of the monthly lists.
#include "orderfixture.h"

#include "common/dataset.h"
#include "common/money.h"
#include "common/rightcodes.h"
#include "testday.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::test;
using xh::Money;

namespace {

// One order as the entry form and the stage windows make it.
struct OrderSeed {
    const char *billdate;   // as the entry form writes it, with its time
    int customer;           // 0: none
    int department;         // 0: none
    QList<QPair<const char *, const char *>> lines; // qty, price
    const char *examt, *otheramt, *discamt, *payamt2;
    bool settled;           // 结算收款
    const char *paidNow;    // its 本次现结
    const char *receipt;    // then a receipt of the money windows settling that much ("0": none)
    bool ended;             // then 审核通过 (业务结束, audited today)
};

const QList<OrderSeed> &orderSeeds()
{
    static const QList<OrderSeed> s{
        {"2026-11-02 09:00:00", 201, 51, {{"2", "100"}, {"1", "35.5"}}, "10", "5", "0.5", "20", true, "50", "30", true},
        {"2026-11-02 17:30:00", 202, 52, {{"3", "12.35"}}, "0", "0", "0", "0", true, "0", "0", false},
        {"2026-11-15 12:00:00", 201, 52, {{"1", "1000"}}, "0", "0", "100", "0", false, "0", "0", false},
        {"2026-11-30 23:59:59", 202, 51, {{"4", "0.1"}, {"2", "0.2"}}, "0.1", "0.2", "0", "0.3", true, "0.4", "0.1", false},
        {"2026-10-20 08:00:00", 201, 51, {{"1", "200"}}, "0", "0", "0", "0", true, "0", "150", true},
        {"2026-11-15 08:00:00", 0, 0, {{"2", "7.77"}}, "0", "0", "0", "0", false, "0", "0", false},
    };
    return s;
}

Money amountOf(const char *t)
{
    return *Money::parse(QString::fromLatin1(t));
}

// An order's figures as its seed makes them, worked out here.
struct OrderFigures {
    QString day, month;
    int customer = 0, department = 0, state = 0;
    Money total, ex, other, disc, fact, received, open;
};

OrderFigures figuresOf(const OrderSeed &s)
{
    OrderFigures f;
    f.day = QString::fromLatin1(s.billdate).left(10);
    f.month = f.day.left(4) + f.day.mid(5, 2);
    f.customer = s.customer, f.department = s.department;
    for (const auto &[qty, price] : s.lines)
        f.total += amountOf(qty).times(amountOf(price));
    f.ex = amountOf(s.examt), f.other = amountOf(s.otheramt), f.disc = amountOf(s.discamt);
    f.fact = f.total + f.ex + f.other - f.disc;
    f.received = amountOf(s.payamt2);
    if (s.settled) {
        f.received += amountOf(s.paidNow) + amountOf(s.receipt);
        f.open = f.fact - amountOf(s.payamt2) - amountOf(s.paidNow) - amountOf(s.receipt);
    }
    f.state = s.ended ? 6 : s.settled ? 5 : 0;
    return f;
}

// The eight sums of a customer business row: 业务单数 and the seven amounts.
const QStringList businessColumns{"billcount", "totalamt", "examt", "otheramt", "discamt", "factamt", "payamt", "oweamt"};
const QStringList turnoverColumns{"billcount", "factamt", "payamt", "oweamt"};

QString figuresText(const QList<OrderFigures> &orders, bool turnover)
{
    Money s[7];
    for (const OrderFigures &f : orders) {
        const Money v[7] = {f.total, f.ex, f.other, f.disc, f.fact, f.received, f.open};
        for (int i = 0; i < 7; ++i)
            s[i] += v[i];
    }
    QStringList t{QString::number(orders.size())};
    for (int i = turnover ? 4 : 0; i < 7; ++i)
        t << s[i].toString();
    return t.join(QLatin1Char(' '));
}

QString shownAmount(const QVariant &v)
{
    const std::optional<Money> r = Money::fromStored(v.isNull() ? QVariant(0) : v);
    return r ? r->toString() : QStringLiteral("?");
}

QString figuresText(const xh::DataSet &ds, int row, bool turnover)
{
    QStringList t;
    for (const QString &c : turnover ? turnoverColumns : businessColumns)
        t << (c == QLatin1String("billcount") ? ds.value(row, c).toString() : shownAmount(ds.value(row, c)));
    return t.join(QLatin1Char(' '));
}

// The sums of the orders the view a lists (a drill-down of 业务明细): 业务单数, 项目金额, 送货,
// 安装, 优惠, 实际金额 and 已收金额 as the order view gives them.
QString viewFigures(const xh::DataSet &ds)
{
    Money s[6];
    const char *cols[6] = {"totalamt", "examt", "otheramt", "discamt", "factamt", "by_referpayamt"};
    for (int r = 0; r < ds.rowCount(); ++r)
        for (int i = 0; i < 6; ++i)
            s[i] += *Money::fromStored(ds.value(r, QLatin1String(cols[i])));
    QStringList t{QString::number(ds.rowCount())};
    for (const Money &x : s)
        t << x.toString();
    return t.join(QLatin1Char(' '));
}

} // namespace

class TstServerBusinessReports : public QObject, public OrderFixture {
    Q_OBJECT

    QList<int> orderIds; // by seed

    HttpReply ask(TestClient &c, int family, int code, const QString &from, const QString &to, const QString &where1,
                  const QString &point = QStringLiteral("0"))
    {
        return c.call(QStringLiteral("RE_AllReport"),
                      QJsonArray{arr({QString::number(family), QString::number(code), from, to, where1, "", point, "0"})});
    }
    xh::DataSet report(int family, int code, const QString &from, const QString &to, const QString &where1,
                       const QString &point = QStringLiteral("0"))
    {
        const HttpReply r = ask(*admin, family, code, from, to, where1, point);
        if (r.status != 200)
            qFatal("report %d/%d refused: %s", family, code, qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }
    // 业务明细: the order view under the drill-down's condition, as the window reads it.
    xh::DataSet orderView(const QString &where)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                        QJsonArray{arr({"0", "v_ss_service a", "serviceid,totalamt,examt,otheramt,discamt,factamt,by_referpayamt",
                                                        "serviceid desc", "1", where})});
        if (r.status != 200)
            qFatal("order view refused: %s", qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }

    // The order of a seed through the windows' requests; its id.
    int make(const OrderSeed &s)
    {
        QString cols = QStringLiteral("billdate,opid,examt,otheramt,discamt,payamt2");
        QString vals = QStringLiteral("'%1',1,%2,%3,%4,%5").arg(QLatin1String(s.billdate), QLatin1String(s.examt), QLatin1String(s.otheramt),
                                                              QLatin1String(s.discamt), QLatin1String(s.payamt2));
        if (s.customer)
            cols += QStringLiteral(",customerid"), vals += QStringLiteral(",%1").arg(s.customer);
        if (s.department)
            cols += QStringLiteral(",departmentid"), vals += QStringLiteral(",%1").arg(s.department);
        Lines lines;
        for (const auto &[qty, price] : s.lines) {
            const Money amt = amountOf(qty).times(amountOf(price));
            lines.inserts << QStringLiteral("goodsid,content,qty,price,amt,myprocess")
                          << QStringLiteral("4,'门头',%1,%2,%3,1").arg(QLatin1String(qty), QLatin1String(price), amt.toString())
                          << QStringLiteral("servicedetailid=0") << QString() << QStringLiteral("servicedetailid");
        }
        const HttpReply r = so({"0", "1", cols, vals, "0", "0", "1", "1"}, lines);
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("order refused: %s %s", qPrintable(r.at(0)), qPrintable(r.error()));
        const int id = r.at(1).toInt();
        if (!s.settled)
            return id;
        // Brought to 业务结算 as the stage windows would; the stages themselves are tested elsewhere.
        db().exec(QStringLiteral("update ss_service set billstate=4 where serviceid=?1"), {id});
        const HttpReply settle = so({"0", "2", "", QStringLiteral("chargetypeid=61,chargedate='%1',payamt=%2")
                                                       .arg(QString::fromLatin1(s.billdate).left(10), QLatin1String(s.paidNow)),
                                     "14", QString::number(id), "0", "1"});
        if (!settle.at(0).isEmpty())
            qFatal("settlement refused: %s", qPrintable(settle.at(0)));
        if (amountOf(s.receipt) != Money()) {
            const int item = number(QStringLiteral("select counteractid from ac_counteract where billtable='ss_service' and billid=%1").arg(id));
            const QString amt = QLatin1String(s.receipt);
            const HttpReply rc = admin->call(
                QStringLiteral("AA_EditBill"),
                {arr({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                      QStringLiteral("0,0,'2026-12-05',%1,0,%1,1,%2,81").arg(amt).arg(s.customer), "1", "1", "0", "1"}),
                 arr({"1"}), arr({"counteractid,amt", QStringLiteral("%1,%2").arg(item).arg(amt), "chargedetailid=0", "", "chargedetailid"}),
                 arr({"0"}), null(), arr({"0"}), null()});
            if (!rc.at(0).isEmpty())
                qFatal("receipt refused: %s", qPrintable(rc.at(0)));
        }
        if (s.ended && !move(23, id).at(0).isEmpty())
            qFatal("audit refused");
        return id;
    }

    QList<OrderFigures> all()
    {
        QList<OrderFigures> out;
        for (const OrderSeed &s : orderSeeds())
            out << figuresOf(s);
        return out;
    }

private slots:
    void initTestCase()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, customer) values (201, 'KH0201', '客户甲', 1), (202, 'KH0202', '客''户乙', 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (81, 'ZH81', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (61, 'JS61', '现金', 81);"
            "insert into aa_department (departmentid, tablecode, name) values (51, 'BM51', '门市部'), (52, 'BM52', '工程部');"));
        for (const OrderSeed &s : orderSeeds())
            orderIds << make(s);
    }
    void cleanupTestCase() { stop(); }

    // 客户业务日报表 and 日营业额汇总表 by bill date: one row per day with orders, each the sums of
    // its orders' figures (the order written at 23:59:59 on the last day of the range kept);
    // under a department, a state or a customer only theirs. Each row's drill-down sums to it.
    void dailyRowsAreTheOrdersSums_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("customer");
        QTest::addColumn<bool>("unfinished");
        for (int family : {6, 4}) {
            const QByteArray f = family == 6 ? "business" : "turnover";
            QTest::newRow(f + " all") << family << QString() << 0 << 0 << false;
            QTest::newRow(f + " department 51") << family << " and a.departmentid=51" << 51 << 0 << false;
            QTest::newRow(f + " 未结束") << family << " and a.billstate<6" << 0 << 0 << true;
        }
        QTest::newRow("business customer with a quote") << 6 << " and (a.by_customer like '%客''户乙%' or a.by_customercode like '%客''户乙%')"
                                                        << 0 << 202 << false;
    }
    void dailyRowsAreTheOrdersSums()
    {
        QFETCH(int, family);
        QFETCH(QString, where);
        QFETCH(int, department);
        QFETCH(int, customer);
        QFETCH(bool, unfinished);
        const bool turnover = family == 4;
        QMap<QString, QList<OrderFigures>> byDay;
        for (const OrderFigures &f : all())
            if (f.day >= QLatin1String("2026-11-01") && f.day <= QLatin1String("2026-11-30") && (department == 0 || f.department == department) &&
                (customer == 0 || f.customer == customer) && (!unfinished || f.state < 6))
                byDay[f.day] << f;
        const xh::DataSet ds = report(family, 0, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), where);
        QStringList days;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString day = ds.value(r, QStringLiteral("by_curdate")).toString();
            days << day;
            QCOMPARE(figuresText(ds, r, turnover), figuresText(byDay.value(day), turnover));
            if (turnover) {
                // 营业额明细 of the day, as 日营业额汇总表 builds its condition.
                const xh::DataSet detail = report(4, 2, {}, {}, QStringLiteral(" and (a.by_billdate='%1')").arg(day) + where);
                QCOMPARE(detail.rowCount(), byDay.value(day).size());
                Money s[3];
                for (int i = 0; i < detail.rowCount(); ++i) {
                    QCOMPARE(detail.value(i, QStringLiteral("by_billtype")).toString(), QStringLiteral("客户业务"));
                    for (int k = 0; k < 3; ++k)
                        s[k] += *Money::fromStored(detail.value(i, turnoverColumns[k + 1]));
                }
                QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(detail.rowCount()).arg(s[0].toString(), s[1].toString(), s[2].toString()),
                         figuresText(ds, r, true));
            } else {
                // 业务明细 of the day: the order view under "1=1", the day and the report's condition.
                const xh::DataSet view = orderView(QStringLiteral("1=1 and convert(nvarchar,a.billdate,23)='%1'").arg(day) + where);
                QCOMPARE(viewFigures(view), figuresText(ds, r, false).section(QLatin1Char(' '), 0, 6));
            }
        }
        QCOMPARE(days, QStringList(byDay.keys()));
    }

    // 客户业务月报表 and 月营业额汇总表: October to December, one row per month keyed by the year
    // and the month in two digits; the month's drill-down (its first day to the next month's)
    // sums to it.
    void monthlyRowsAreTheOrdersSums_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("business") << 6;
        QTest::newRow("turnover") << 4;
    }
    void monthlyRowsAreTheOrdersSums()
    {
        QFETCH(int, family);
        const bool turnover = family == 4;
        QMap<QString, QList<OrderFigures>> byMonth;
        for (const OrderFigures &f : all())
            byMonth[f.month] << f;
        const xh::DataSet ds = report(family, 1, QStringLiteral("202610"), QStringLiteral("202612"), {});
        QStringList months;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString key = ds.value(r, QStringLiteral("by_curmonth")).toString();
            months << key;
            QCOMPARE(figuresText(ds, r, turnover), figuresText(byMonth.value(key), turnover));
            const QDate first(key.left(4).toInt(), key.mid(4).toInt(), 1);
            const QString from = first.toString(Qt::ISODate), to = first.addMonths(1).toString(Qt::ISODate);
            if (turnover) {
                const xh::DataSet detail =
                    report(4, 2, {}, {}, QStringLiteral(" and (a.by_billdate>='%1' and a.by_billdate<'%2')").arg(from, to));
                QCOMPARE(detail.rowCount(), byMonth.value(key).size());
            } else {
                const xh::DataSet view = orderView(
                    QStringLiteral("1=1 and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<'%2'").arg(from, to));
                QCOMPARE(viewFigures(view), figuresText(ds, r, false).section(QLatin1Char(' '), 0, 6));
            }
        }
        QCOMPARE(months, (QStringList{"202610", "202611"}));
    }

    // 统计时间点 审核日期: only the orders audited to their end, on the day of their audit.
    void auditDateCountsTheEndedOrders()
    {
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        QList<OrderFigures> ended;
        for (const OrderSeed &s : orderSeeds())
            if (s.ended)
                ended << figuresOf(s);
        for (int family : {6, 4}) {
            const xh::DataSet ds = report(family, 0, today, today, {}, QStringLiteral("1"));
            QCOMPARE(ds.rowCount(), 1);
            QCOMPARE(ds.value(0, QStringLiteral("by_curdate")).toString(), today);
            QCOMPARE(figuresText(ds, 0, family == 4), figuresText(ended, family == 4));
        }
    }

    // 客户业务汇总表 per customer (2) and per department (3) over the bill dates of November: a
    // row per customer or department, the orders without one under an empty key; each row's
    // drill-down (" and a.customerid=K" or "is null") sums to it.
    void summaryRowsAreTheOrdersSums_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("per customer") << 2;
        QTest::newRow("per department") << 3;
    }
    void summaryRowsAreTheOrdersSums()
    {
        QFETCH(int, code);
        const QString period = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='2026-11-01' and convert(nvarchar,a.billdate,23)<='2026-11-30'");
        QMap<int, QList<OrderFigures>> byKey;
        for (const OrderFigures &f : all())
            if (f.month == QLatin1String("202611"))
                byKey[code == 2 ? f.customer : f.department] << f;
        const xh::DataSet ds = report(6, code, {}, {}, period, QString::number(code - 2));
        QCOMPARE(ds.rowCount(), byKey.size());
        const QString column = code == 2 ? QStringLiteral("a.customerid") : QStringLiteral("a.departmentid");
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QVariant id = ds.value(r, QStringLiteral("by_id"));
            QCOMPARE(figuresText(ds, r, false), figuresText(byKey.value(id.isNull() ? 0 : id.toInt()), false));
            const QString key = id.isNull() ? QStringLiteral(" is null") : QStringLiteral("=%1").arg(id.toInt());
            QCOMPARE(viewFigures(orderView(QStringLiteral("1=1 and ") + column + key + period)),
                     figuresText(ds, r, false).section(QLatin1Char(' '), 0, 6));
        }
    }

    // 客户业务对账表: every line of the orders, the order's figures repeated on each of its lines;
    // each customer's running balance ends at his receivable in the books (aa_company.ar) and at
    // what is open of his orders as worked out here.
    void statementEndsAtTheOpenReceivable()
    {
        const xh::DataSet ds = report(6, 17, {}, {}, {});
        int lines = 0;
        for (const OrderSeed &s : orderSeeds())
            lines += s.lines.size();
        QCOMPARE(ds.rowCount(), lines);
        QMap<int, QString> lastBalance;
        QMap<int, int> seen;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const int id = ds.value(r, QStringLiteral("serviceid")).toInt();
            const OrderFigures f = figuresOf(orderSeeds().at(orderIds.indexOf(id)));
            QCOMPARE(shownAmount(ds.value(r, QStringLiteral("by_factamt"))), f.fact.toString());
            QCOMPARE(shownAmount(ds.value(r, QStringLiteral("by_referamt"))), f.received.toString());
            QCOMPARE(shownAmount(ds.value(r, QStringLiteral("by_shouldamt"))), f.open.toString());
            ++seen[id];
            lastBalance[f.customer] = shownAmount(ds.value(r, QStringLiteral("by_balance")));
        }
        for (int i = 0; i < orderSeeds().size(); ++i)
            QCOMPARE(seen.value(orderIds.at(i)), int(orderSeeds().at(i).lines.size()));
        for (int customer : {201, 202}) {
            Money open;
            for (const OrderFigures &f : all())
                if (f.customer == customer)
                    open += f.open;
            QCOMPARE(lastBalance.value(customer), open.toString());
            QCOMPARE(shownAmount(db().scalar(QStringLiteral("select ar from aa_company where companyid=%1").arg(customer))), open.toString());
        }
        // A line condition keeps the lines of the product, and the item detail of a month its
        // orders' lines.
        QCOMPARE(report(6, 17, {}, {}, QStringLiteral(" and (c.tablecode like '%CP0004%')")).rowCount(), lines);
        QCOMPARE(report(6, 17, {}, {}, QStringLiteral(" and (c.tablecode like '%nothing%')")).rowCount(), 0);
        QCOMPARE(report(6, 17, {}, {},
                        QStringLiteral(" and (convert(nvarchar,a.billdate,23)>='2026-10-01' and convert(nvarchar,a.billdate,23)<'2026-11-01')"))
                     .rowCount(),
                 1);
    }

    // Each report is shown only to an operator holding its window's right (the drill-downs and
    // the statement to one holding a right of a window that opens them): 403 and no rows.
    void rightsAreTheServers_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");
        QTest::newRow("daily with its right") << QStringList{"1800303"} << 6 << 0 << true;
        QTest::newRow("daily without") << QStringList{"1800403"} << 6 << 0 << false;
        QTest::newRow("monthly without") << QStringList{"1800303"} << 6 << 1 << false;
        QTest::newRow("summary with its right") << QStringList{"1800503"} << 6 << 2 << true;
        QTest::newRow("summary without") << QStringList{"1800603"} << 6 << 3 << false;
        QTest::newRow("statement with its right") << QStringList{"1800603"} << 6 << 17 << true;
        QTest::newRow("item detail from the monthly turnover") << QStringList{"1800203"} << 6 << 17 << true;
        QTest::newRow("statement without") << QStringList{"1800503"} << 6 << 17 << false;
        QTest::newRow("turnover daily without") << QStringList{"1800303"} << 4 << 0 << false;
        QTest::newRow("turnover detail from the daily") << QStringList{"1800103"} << 4 << 2 << true;
        QTest::newRow("turnover detail without") << QStringList{"1800303", "1800603"} << 4 << 2 << false;
    }
    void rightsAreTheServers()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(bool, shown);
        auto c = operatorWith(codes);
        const bool days = code == 0, months = code == 1;
        const HttpReply r = ask(*c, family, code, days ? "2026-11-01" : months ? "202611" : "", days ? "2026-11-30" : months ? "202612" : "", {});
        if (shown) {
            QCOMPARE(r.status, 200);
            QVERIFY(xh::dataSetFromJson(r.result().toObject()).rowCount() > 0);
        } else {
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.error()));
        }
    }

    // An operator held to 门市部 sums only the orders he may see.
    void restrictedOperatorsSumTheirOrdersOnly()
    {
        auto c = operatorWith({QStringLiteral("1800303")}, {51});
        const HttpReply r = ask(*c, 6, 0, QStringLiteral("2026-10-01"), QStringLiteral("2026-11-30"), {});
        QCOMPARE(r.status, 200);
        const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
        const xh::DataSet mine = report(6, 0, QStringLiteral("2026-10-01"), QStringLiteral("2026-11-30"), QStringLiteral(" and a.departmentid=51"));
        QCOMPARE(ds.rowCount(), mine.rowCount());
        for (int i = 0; i < ds.rowCount(); ++i)
            QCOMPARE(figuresText(ds, i, false), figuresText(mine, i, false));
    }

    // What an order still owes is hidden under 查看往来余款 wherever his condition reaches it: the
    // probes of an open amount (the row source's 应收余额, what is open of the receivable, the
    // receivable less what was settled) keep for him the rows a null keeps, whatever the amounts;
    // the administrator's keep the orders that owe.
    void aConditionOnWhatIsOwedReadsItAsNull_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("probe"); // "%1" the figure
        QTest::addColumn<QString>("figure");
        QTest::newRow("营业额明细, 应收余额") << 4 << 2 << " and %1 > 0" << "a.oweu";
        QTest::newRow("营业额明细, 应收余额 above a bound") << 4 << 2 << " and %1 > 99.99" << "a.oweu";
        QTest::newRow("日营业额汇总表, 应收余额") << 4 << 0 << " and %1 > 0" << "a.oweu";
        QTest::newRow("客户业务日报表, what is open") << 6 << 0 << " and %1 > 0" << "a.openamt";
        // A condition naming a column of the order view reads the receivable beside it (rk).
        QTest::newRow("客户业务日报表 of the order view, what is open") << 6 << 0 << " and a.by_customer is not null and %1 > 0" << "rk.openamt";
        QTest::newRow("客户业务汇总表, the receivable less what was settled")
            << 6 << 2 << " and %1 > 0" << "(isnull(a.receivableamt,0)-isnull(a.settledamt,0))";
        QTest::newRow("客户业务对账表, what is open") << 6 << 17 << " and a.by_customercode is not null and %1 > 0" << "rk.openamt";
    }
    void aConditionOnWhatIsOwedReadsItAsNull()
    {
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(QString, probe);
        QFETCH(QString, figure);
        const bool days = family == 4 && code == 0 ? true : family == 6 && code == 0;
        const QString from = days ? QStringLiteral("2026-10-01") : QString(), to = days ? QStringLiteral("2026-11-30") : QString();
        const auto clerk = operatorWith(xh::rights::everyFunction("统计报表", "浏览") << xh::rights::restriction("查看往来余款").text());
        const auto rows = [&](TestClient &c, const QString &where) {
            const HttpReply r = ask(c, family, code, from, to, where);
            if (r.status != 200)
                qFatal("report %d/%d refused: %s", family, code, qPrintable(r.error()));
            return QString::fromUtf8(QJsonDocument(r.result().toObject().value(QStringLiteral("rows")).toArray()).toJson(QJsonDocument::Compact));
        };
        QCOMPARE(rows(*clerk, probe.arg(figure)), rows(*clerk, probe.arg(QStringLiteral("null"))));
        // The administrator's probe keeps some rows and not all: the fixture owes.
        const QString kept = rows(*admin, probe.arg(figure));
        QVERIFY(kept != rows(*admin, probe.arg(QStringLiteral("null"))));
        QVERIFY(kept != rows(*admin, {}));
    }

    // A condition that is no run of " and ..." fragments is refused whole and changes nothing.
    void hostileConditionsAreRefused_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("where");
        QTest::newRow("a second statement") << 6 << 2 << " and 1=1; delete from ss_service";
        QTest::newRow("out of its parentheses") << 6 << 17 << " and 1=1) union select * from aa_staff where (1=1";
        QTest::newRow("a write") << 4 << 2 << " and 1=(delete from ss_service)";
    }
    void hostileConditionsAreRefused()
    {
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(QString, where);
        const QString before = everyRow();
        const HttpReply r = ask(*admin, family, code, {}, {}, where);
        QVERIFY(r.status != 200);
        QVERIFY(r.result().isNull() || r.result().isUndefined());
        QCOMPARE(everyRow(), before);
    }

    // The years of the monthly lists start at the first year of the orders.
    void yearsStartAtTheFirstOrder()
    {
        for (int family : {6, 4}) {
            const xh::DataSet ds = report(family, 16, {}, {}, {});
            QCOMPARE(ds.value(0, QStringLiteral("firstyear")).toInt(), 2026);
            QCOMPARE(ds.value(0, QStringLiteral("lastyear")).toInt(), xh::test::testDay().year() + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TstServerBusinessReports)
#include "tst_server_businessreports.moc"
