// The money reports of RE_AllReport (family 3) over real HTTP, against a set of money bills
// made as their windows make them over two months (receipts and payments, an income and
// expenses, transfers, a loan and repayments; some left unaudited, one audited and unaudited
// again): every row of 收支日报表, 收支月报表, 收支分布表 and 收入费用汇总表/明细表 equals the
// sums worked out here from the bills' own figures; every row's drill-down (收支明细表) sums to
// that row; 账户流水表's balance runs from movement to movement and ends at the account's
// balance in the books. Then the rights of each report, hostile and failing conditions (an
// error, never a part of the rows), the periods (the month texts, a single month) and the
// years the monthly report lists.
#include "orderfixture.h"

#include "common/dataset.h"
#include "common/money.h"
#include "methods/report_engine.h"
#include "testday.h"

#include <QTest>

using namespace xh::test;
using xh::Money;

namespace {

enum class Kind { Receipt, Payment, Income, Expense, Transfer, Loan, Repayment };
enum class State { Saved, Audited, AuditedAndUnaudited };

// One bill as its window sends it: the figures the reports must find again.
struct Seed {
    Kind kind;
    const char *date;
    int account;       // the account (a transfer: the paying one)
    int other;         // a transfer: the receiving account
    const char *amount; // 应收/应付, the income's or expense's lines' sum, the transfer's, the loan's
    const char *discount;
    int method;        // settlement method (aa_chargetype), 0 none
    int department;
    QList<QPair<int, const char *>> lines; // income and expense: item, amount
    State state;
};

const QList<Seed> &seeds()
{
    static const QList<Seed> s{
        {Kind::Receipt, "2026-11-03", 81, 0, "1000", "0", 61, 51, {}, State::Audited},
        {Kind::Receipt, "2026-11-03", 82, 0, "250.5", "20.25", 62, 52, {}, State::Audited},
        {Kind::Receipt, "2026-12-01", 81, 0, "50", "50", 0, 51, {}, State::Audited}, // wholly 优惠: no money moves
        {Kind::Receipt, "2026-12-02", 81, 0, "300", "0", 61, 51, {}, State::Saved},
        {Kind::Payment, "2026-11-20", 82, 0, "400", "0.1", 62, 52, {}, State::Audited},
        {Kind::Income, "2026-11-03", 81, 0, "150.5", "0", 61, 51, {{91, "120"}, {91, "30.5"}}, State::Audited},
        {Kind::Expense, "2026-12-10", 82, 0, "99.99", "0", 0, 52, {{92, "80"}, {93, "19.99"}}, State::Audited},
        {Kind::Expense, "2026-12-10", 81, 0, "5", "0", 61, 51, {{92, "5"}}, State::AuditedAndUnaudited},
        {Kind::Expense, "2026-11-21", 81, 0, "7", "0", 61, 51, {{93, "7"}}, State::Saved},
        {Kind::Transfer, "2026-11-20", 82, 81, "500", "0", 0, 51, {}, State::Audited},
        {Kind::Transfer, "2026-12-02", 81, 82, "70", "0", 0, 51, {}, State::Saved},
        {Kind::Loan, "2026-12-02", 81, 0, "200", "0", 61, 52, {}, State::Audited},
        {Kind::Repayment, "2026-12-10", 81, 0, "0.1", "0", 61, 52, {}, State::Audited},
        {Kind::Repayment, "2026-12-10", 81, 0, "0.2", "0", 0, 52, {}, State::Audited},
        {Kind::Loan, "2026-12-10", 82, 0, "1", "0", 0, 52, {}, State::Saved},
    };
    return s;
}

// A movement of an account as the bill's figures make it, worked out here.
struct Move {
    QString date;
    int account = 0, method = 0, department = 0, billTyp = 0;
    Money in, inDisc, inFact, out, outDisc, outFact;
};

QList<Move> expectedMoves()
{
    QList<Move> out;
    for (const Seed &s : seeds()) {
        if (s.state != State::Audited)
            continue;
        const Money amount = *Money::parse(QString::fromLatin1(s.amount)), disc = *Money::parse(QString::fromLatin1(s.discount));
        Move m;
        m.date = QString::fromLatin1(s.date);
        m.account = s.account, m.method = s.method, m.department = s.department;
        switch (s.kind) {
        case Kind::Receipt:
            m.in = amount, m.inDisc = disc, m.inFact = amount - disc;
            break;
        case Kind::Payment:
            m.out = amount, m.outDisc = disc, m.outFact = amount - disc;
            break;
        case Kind::Income:
        case Kind::Repayment:
            m.billTyp = s.kind == Kind::Income ? 1 : 3;
            m.in = m.inFact = amount;
            break;
        case Kind::Expense:
        case Kind::Loan:
            m.billTyp = s.kind == Kind::Expense ? 1 : 3;
            m.out = m.outFact = amount;
            break;
        case Kind::Transfer: {
            m.billTyp = 2;
            m.method = 0;
            m.out = m.outFact = amount;
            Move in = m;
            in.account = s.other;
            in.out = in.outFact = Money();
            in.in = in.inFact = amount;
            out << in;
            break;
        }
        }
        out << m;
    }
    return out;
}

// The seven amounts of a daily, monthly or distribution row, as text.
QString sevenOf(const QList<Move> &moves)
{
    Money s[7];
    for (const Move &m : moves) {
        const Money v[7] = {m.in, m.inDisc, m.inFact, m.out, m.outDisc, m.outFact, m.inFact - m.outFact};
        for (int i = 0; i < 7; ++i)
            s[i] += v[i];
    }
    QStringList t;
    for (const Money &m : s)
        t << m.toString();
    return t.join(QLatin1Char(' '));
}

const QStringList sevenColumns{"inamt", "indiscamt", "infactamt", "outamt", "outdiscamt", "outfactamt", "netamt"};

QString money(const QVariant &v)
{
    const std::optional<Money> m = Money::fromStored(v.isNull() ? QVariant(0) : v);
    return m ? m->toString() : QStringLiteral("?");
}

QString sevenOf(const xh::DataSet &ds, int row)
{
    QStringList t;
    for (const QString &c : sevenColumns)
        t << money(ds.value(row, c));
    return t.join(QLatin1Char(' '));
}

// The seven sums of every row of a data set.
QString sevenOfAll(const xh::DataSet &ds)
{
    Money s[7];
    for (int r = 0; r < ds.rowCount(); ++r)
        for (int i = 0; i < 7; ++i)
            s[i] += *Money::fromStored(ds.value(r, sevenColumns[i]));
    QStringList t;
    for (const Money &m : s)
        t << m.toString();
    return t.join(QLatin1Char(' '));
}

} // namespace

class TstServerMoneyReports : public QObject, public OrderFixture {
    Q_OBJECT

    // The request of a report: [family, code, from, to, WHERE1, WHERE2, time point, "0"].
    HttpReply ask(TestClient &c, int code, const QString &from, const QString &to, const QString &where1, const QString &where2 = {},
                  const QString &point = QStringLiteral("0"))
    {
        return c.call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"3", QString::number(code), from, to, where1, where2, point, "0"})});
    }
    xh::DataSet report(int code, const QString &from, const QString &to, const QString &where1, const QString &where2 = {},
                       const QString &point = QStringLiteral("0"))
    {
        const HttpReply r = ask(*admin, code, from, to, where1, where2, point);
        if (r.status != 200)
            qFatal("report 3/%d refused: %s", code, qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }

    HttpReply edit(const QStringList &header, const QStringList &inserts = {})
    {
        return admin->call(QStringLiteral("AA_EditBill"), {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({"0"}),
                                                           null(), arr({"0"}), null()});
    }
    // The bill as its entry form sends it (saved, or saved and audited); its id.
    std::pair<int, int> save(const Seed &s)
    {
        const QString audit = s.state == State::Saved ? QStringLiteral("0") : QStringLiteral("1");
        const QString date = QStringLiteral("'%1'").arg(QLatin1String(s.date));
        QString cols, vals;
        QStringList lines;
        int kind = 0;
        QString key;
        switch (s.kind) {
        case Kind::Receipt:
        case Kind::Payment: {
            const bool r = s.kind == Kind::Receipt;
            kind = r ? 0 : 1;
            key = QStringLiteral("chargeid");
            const Money fact = *Money::parse(QString::fromLatin1(s.amount)) - *Money::parse(QString::fromLatin1(s.discount));
            cols = r ? QStringLiteral("billtype,chargetype,billdate,aramt,discamt,factaramt") : QStringLiteral("billtype,chargetype,billdate,apamt,discamt,factapamt");
            cols += QStringLiteral(",opid,companyid,chargeaccountid,departmentid");
            vals = QStringLiteral("%1,%2,%3,%4,%5,%6,1,201,%7,%8").arg(kind).arg(r ? 1 : 3).arg(date, QLatin1String(s.amount),
                                                                                           QLatin1String(s.discount), fact.toString())
                       .arg(s.account).arg(s.department);
            break;
        }
        case Kind::Income:
        case Kind::Expense:
            kind = s.kind == Kind::Income ? 2 : 3;
            key = QStringLiteral("cashid");
            cols = QStringLiteral("billtype,billdate,amt,opid,companyid,chargeaccountid,departmentid");
            vals = QStringLiteral("%1,%2,%3,1,201,%4,%5").arg(kind - 2).arg(date, QLatin1String(s.amount)).arg(s.account).arg(s.department);
            for (const auto &[item, amt] : s.lines)
                lines << QStringLiteral("chargeitemid,amt") << QStringLiteral("%1,%2").arg(item).arg(QLatin1String(amt))
                      << QStringLiteral("cashdetailid=0") << QString() << QStringLiteral("cashdetailid");
            break;
        case Kind::Transfer:
            kind = 4;
            key = QStringLiteral("bankmoveid");
            cols = QStringLiteral("billdate,opid,outchargeaccountid,inchargeaccountid,amt,departmentid");
            vals = QStringLiteral("%1,1,%2,%3,%4,%5").arg(date).arg(s.account).arg(s.other).arg(QLatin1String(s.amount)).arg(s.department);
            break;
        case Kind::Loan:
        case Kind::Repayment: {
            const bool loan = s.kind == Kind::Loan;
            kind = 8;
            key = QStringLiteral("loanid");
            cols = QStringLiteral("billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid,departmentid");
            vals = QStringLiteral("%1,%2,%3,%4,1,%5,1,%6").arg(loan ? 1 : 0).arg(date, loan ? QLatin1String(s.amount) : QLatin1String("0"),
                                                                                      loan ? QLatin1String("0") : QLatin1String(s.amount))
                       .arg(s.account).arg(s.department);
            break;
        }
        }
        if (s.method != 0)
            cols += QStringLiteral(",chargetypeid"), vals += QStringLiteral(",%1").arg(s.method);
        const HttpReply r = edit({"3", QString::number(kind), "1", "0", key, cols, vals, "1", audit, "0", lines.isEmpty() ? "0" : "1"}, lines);
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("bill refused: %s", qPrintable(r.at(0) + r.error()));
        return {kind, r.at(1).toInt()};
    }

    QList<Move> movesWhere(const std::function<bool(const Move &)> &keep)
    {
        QList<Move> out;
        for (const Move &m : expectedMoves())
            if (keep(m))
                out << m;
        return out;
    }

    // Every row's drill-down (收支明细表) sums to the row.
    void drillsSumToTheirRows(const xh::DataSet &ds, const std::function<QString(int row)> &condition)
    {
        for (int r = 0; r < ds.rowCount(); ++r) {
            const xh::DataSet lines = report(15, {}, {}, condition(r));
            QVERIFY2(lines.rowCount() > 0, qPrintable(condition(r)));
            QCOMPARE(sevenOfAll(lines), sevenOf(ds, r));
        }
    }

private slots:
    void initTestCase()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, customer, provider) values (201, 'KH0201', '客户甲', 1, 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (81, 'ZH81', '现金柜'), (82, 'ZH82', '银行');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (61, 'JS61', '现金', 81), (62, 'JS62', '转账', 82);"
            "insert into aa_department (departmentid, tablecode, name) values (51, 'BM51', '门市部'), (52, 'BM52', '工程部');"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'XM91', '房租收入', 0), (92, 'XM92', '水电费', 1), "
            "(93, 'XM93', '办公用品', 1);"));
        for (const Seed &s : seeds()) {
            const auto [kind, id] = save(s);
            if (s.state == State::AuditedAndUnaudited) {
                const HttpReply r = admin->call(QStringLiteral("AA_NoPassDelBill"),
                                                QJsonArray{QJsonValue(arr({"3", "0", QString::number(kind), QString::number(id), "1"}))});
                QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(r.at(0) + r.error()));
            }
        }
    }
    void cleanupTestCase() { stop(); }

    // 收支日报表 by bill date: one row per day that moved money, each the sums of its bills'
    // figures; with an account and a department, only theirs. Each row's drill-down sums to it.
    void dailyRowsAreTheBillsSums_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("department");
        QTest::newRow("all") << QString() << 0 << 0;
        QTest::newRow("account 81") << " and a.chargeaccountid=81" << 81 << 0;
        QTest::newRow("account 82, department 52") << " and a.chargeaccountid=82 and a.departmentid=52" << 82 << 52;
    }
    void dailyRowsAreTheBillsSums()
    {
        QFETCH(QString, where);
        QFETCH(int, account);
        QFETCH(int, department);
        const auto kept = [&](const Move &m) { return (account == 0 || m.account == account) && (department == 0 || m.department == department); };
        const xh::DataSet ds = report(0, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31"), where);
        QStringList days;
        for (const Move &m : movesWhere(kept))
            if (!days.contains(m.date))
                days << m.date;
        days.sort();
        QCOMPARE(ds.rowCount(), days.size());
        for (int r = 0; r < ds.rowCount(); ++r) {
            QCOMPARE(ds.value(r, QStringLiteral("by_curdate")).toString(), days[r]);
            QCOMPARE(sevenOf(ds, r), sevenOf(movesWhere([&](const Move &m) { return kept(m) && m.date == days[r]; })));
        }
        drillsSumToTheirRows(ds, [&](int r) {
            return QStringLiteral(" and convert(nvarchar,a.billdate,23)='%1'").arg(ds.value(r, QStringLiteral("by_curdate")).toString()) + where;
        });
        // A period of one day: that day alone.
        const xh::DataSet one = report(0, QStringLiteral("2026-11-03"), QStringLiteral("2026-11-03"), where);
        const QList<Move> ofDay = movesWhere([&](const Move &m) { return kept(m) && m.date == QLatin1String("2026-11-03"); });
        QCOMPARE(one.rowCount(), ofDay.isEmpty() ? 0 : 1);
        if (!ofDay.isEmpty())
            QCOMPARE(sevenOf(one, 0), sevenOf(ofDay));
    }

    // By audit date: every bill was audited today, so one row of today holds them all.
    void dailyByAuditDate()
    {
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        const xh::DataSet ds = report(0, today, today, {}, {}, QStringLiteral("1"));
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(sevenOf(ds, 0), sevenOf(expectedMoves()));
        const xh::DataSet lines = report(15, {}, {}, QStringLiteral(" and convert(nvarchar,a.empdate,23)='%1'").arg(today));
        QCOMPARE(sevenOfAll(lines), sevenOf(ds, 0));
    }

    // 收支月报表: the month texts as the window sends them, the end the month after the last; a
    // single month is reported; each month's drill-down (first day to the first day of the next
    // month) sums to its row.
    void monthlyRowsAreTheBillsSums_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("months");
        QTest::newRow("November to December") << "202611" << "20271" << QStringList{"202611", "202612"};
        QTest::newRow("December alone") << "202612" << "20271" << QStringList{"202612"};
        QTest::newRow("November alone") << "202611" << "202612" << QStringList{"202611"};
        QTest::newRow("a year before") << "202511" << "202611" << QStringList{};
    }
    void monthlyRowsAreTheBillsSums()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, months);
        const xh::DataSet ds = report(1, from, to, {});
        QCOMPARE(ds.rowCount(), months.size());
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString key = ds.value(r, QStringLiteral("by_curmonth")).toString();
            QCOMPARE(key, months[r]);
            const QString prefix = months[r].left(4) + QLatin1Char('-') + months[r].mid(4);
            QCOMPARE(sevenOf(ds, r), sevenOf(movesWhere([&](const Move &m) { return m.date.startsWith(prefix); })));
        }
        drillsSumToTheirRows(ds, [&](int r) {
            const QDate start = xh::server::parseReportMonth(ds.value(r, QStringLiteral("by_curmonth")).toString());
            return QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<'%2'")
                .arg(start.toString(Qt::ISODate), start.addMonths(1).toString(Qt::ISODate));
        });
    }

    // The month texts: year and month run together without a leading zero; anything else is
    // no month.
    void monthTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("month");
        QTest::newRow("20168") << "20168" << QDate(2016, 8, 1);
        QTest::newRow("20179") << "20179" << QDate(2017, 9, 1);
        QTest::newRow("201711") << "201711" << QDate(2017, 11, 1);
        QTest::newRow("201712") << "201712" << QDate(2017, 12, 1);
        QTest::newRow("20181: the month after December 2017") << "20181" << QDate(2018, 1, 1);
        QTest::newRow("leading zero") << "201708" << QDate(2017, 8, 1);
        QTest::newRow("month 0") << "20170" << QDate();
        QTest::newRow("month 13") << "201713" << QDate();
        QTest::newRow("year alone") << "2017" << QDate();
        QTest::newRow("too long") << "2017121" << QDate();
        QTest::newRow("dashes") << "2017-1" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void monthTexts()
    {
        QFETCH(QString, text);
        QFETCH(QDate, month);
        QCOMPARE(xh::server::parseReportMonth(text), month);
        if (month.isValid() && text != QLatin1String("201708"))
            QCOMPARE(xh::server::reportMonthText(month.year(), month.month()), text);
    }

    // 收支分布表 per settlement method (12) and per account (13), the condition in element 5:
    // each row the sums of its method's or account's movements (none: an empty key), each
    // drill-down ("is null" for the empty key) summing to its row.
    void distributionRowsAreTheBillsSums_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("per settlement method") << 12;
        QTest::newRow("per settlement account") << 13;
    }
    void distributionRowsAreTheBillsSums()
    {
        QFETCH(int, code);
        const QString where = QStringLiteral(" and a.billdate>='2026-11-01' and a.billdate<='2026-12-31'");
        const xh::DataSet ds = report(code, {}, {}, {}, where);
        const auto keyOf = [code](const Move &m) { return code == 12 ? m.method : m.account; };
        QList<int> keys;
        for (const Move &m : expectedMoves())
            if (!keys.contains(keyOf(m)))
                keys << keyOf(m);
        QCOMPARE(ds.rowCount(), keys.size());
        bool unnamed = false;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const int key = ds.value(r, QStringLiteral("by_id")).toInt();
            QVERIFY(keys.contains(key));
            // Every row has its name; the movements without a method (or account) theirs.
            const QString name = ds.value(r, QStringLiteral("name")).toString();
            QVERIFY(!name.isEmpty());
            if (ds.value(r, QStringLiteral("by_id")).isNull()) {
                unnamed = true;
                QCOMPARE(name, code == 12 ? QStringLiteral("未指定结算方式") : QStringLiteral("未指定结算账户"));
            }
            QCOMPARE(sevenOf(ds, r), sevenOf(movesWhere([&](const Move &m) { return keyOf(m) == key; })));
        }
        QCOMPARE(unnamed, code == 12); // transfers have no settlement method
        const QString column = code == 12 ? QStringLiteral("a.chargetypeid") : QStringLiteral("a.chargeaccountid");
        drillsSumToTheirRows(ds, [&](int r) {
            const QVariant key = ds.value(r, QStringLiteral("by_id"));
            return (key.isNull() ? QStringLiteral(" and %1 is null").arg(column) : QStringLiteral(" and %1=%2").arg(column, key.toString())) + where;
        });
    }

    // 收入费用汇总表 per settlement item and 收入费用明细表 per line, of the audited income and
    // expense bills only, with the conditions of their windows.
    void incomeAndExpenseReports()
    {
        std::map<int, std::pair<Money, Money>> items; // item: income, expense
        QStringList lines;
        for (const Seed &s : seeds()) {
            if (s.state != State::Audited || (s.kind != Kind::Income && s.kind != Kind::Expense))
                continue;
            for (const auto &[item, amt] : s.lines) {
                auto &[in, out] = items[item];
                (s.kind == Kind::Income ? in : out) += *Money::parse(QString::fromLatin1(amt));
                lines << QLatin1String(amt);
            }
        }
        const xh::DataSet total = report(2, {}, {}, QStringLiteral(" and a.billdate>='2026-11-01' and a.billdate<='2026-12-31'"));
        QCOMPARE(total.rowCount(), int(items.size()));
        for (int r = 0; r < total.rowCount(); ++r) {
            const auto &[in, out] = items.at(total.value(r, QStringLiteral("by_id")).toInt());
            QCOMPARE(money(total.value(r, QStringLiteral("inamt"))) + QLatin1Char(' ') + money(total.value(r, QStringLiteral("outamt"))) + QLatin1Char(' ')
                         + money(total.value(r, QStringLiteral("netamt"))),
                     in.toString() + QLatin1Char(' ') + out.toString() + QLatin1Char(' ') + (in - out).toString());
        }
        const xh::DataSet detail = report(3, {}, {}, {});
        QStringList shown;
        for (int r = 0; r < detail.rowCount(); ++r)
            shown << money(detail.value(r, QStringLiteral("amt")));
        std::sort(lines.begin(), lines.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, lines);
        // 费用开支 of the partner typed in part, as 往来单位 and 单据类型 send it.
        const xh::DataSet expenses = report(3, {}, {}, QStringLiteral(" and (d.name like '%客户%' or d.namecode like '%客户%') and a.billtype=1"));
        QCOMPARE(expenses.rowCount(), 2);
        for (int r = 0; r < expenses.rowCount(); ++r)
            QCOMPARE(expenses.value(r, QStringLiteral("by_billtype")).toString(), QStringLiteral("费用开支单"));
    }

    // 账户流水表: the account's movements in order, each balance the one before plus its amount,
    // the last the balance the books hold; a later period starts from what the earlier months
    // left, as WHERE2 bounds only from above.
    void ledgerRunsToTheAccountsBalance_data()
    {
        QTest::addColumn<int>("account");
        QTest::newRow("现金柜") << 81;
        QTest::newRow("银行") << 82;
    }
    void ledgerRunsToTheAccountsBalance()
    {
        QFETCH(int, account);
        const QString acc = QStringLiteral(" and a.chargeaccountid=%1").arg(account);
        const QString acc2 = QStringLiteral(" and aa.chargeaccountid=%1").arg(account);
        const xh::DataSet ds = report(11, {}, {}, acc, acc2);
        Money running, expected;
        int rows = 0;
        for (const Move &m : expectedMoves())
            if (m.account == account && (m.inFact != Money() || m.outFact != Money() || m.inDisc != Money()))
                ++rows, expected += m.inFact - m.outFact;
        QCOMPARE(ds.rowCount(), rows);
        for (int r = 0; r < ds.rowCount(); ++r) {
            running += *Money::fromStored(ds.value(r, QStringLiteral("amt")));
            QCOMPARE(money(ds.value(r, QStringLiteral("balance"))), running.toString());
            QVERIFY(!ds.value(r, QStringLiteral("by_id")).toString().isEmpty());
            QVERIFY(QStringList({"0", "1", "2", "3"}).contains(ds.value(r, QStringLiteral("by_billtyp")).toString()));
        }
        QCOMPARE(running.toString(), expected.toString());
        QCOMPARE(running.toString(), money(db().scalar(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=%1").arg(account))));

        // December only, the balance over everything up to its end: the first row starts from
        // November's closing balance.
        const xh::DataSet dec = report(11, {}, {}, acc + QStringLiteral(" and a.billdate>='2026-12-01' and a.billdate<='2026-12-31'"),
                                       acc2 + QStringLiteral(" and aa.billdate<='2026-12-31'"));
        Money november;
        for (const Move &m : movesWhere([&](const Move &m) { return m.account == account && m.date < QLatin1String("2026-12-01"); }))
            november += m.inFact - m.outFact;
        Money balance = november;
        for (int r = 0; r < dec.rowCount(); ++r) {
            balance += *Money::fromStored(dec.value(r, QStringLiteral("amt")));
            QCOMPARE(money(dec.value(r, QStringLiteral("balance"))), balance.toString());
        }
        QCOMPARE(balance.toString(), expected.toString());

        // The same December with WHERE1 not naming WHERE2's bounds as WHERE2 does (read as
        // two sets, listed and counted): the same columns (their types too), rows and balances.
        const xh::DataSet same = report(11, {}, {}, QStringLiteral(" and a.chargeaccountid in (%1) and a.billdate>='2026-12-01' and a.billdate<'2027-01-01'").arg(account),
                                        acc2 + QStringLiteral(" and aa.billdate<='2026-12-31'"));
        QCOMPARE(same.columns, dec.columns);
        QCOMPARE(same.rows, dec.rows);
        // With an OR in parentheses beside the bounds (ticked entries, say): the same again.
        const xh::DataSet ticked = report(11, {}, {}, acc + QStringLiteral(" and a.billdate>='2026-12-01' and a.billdate<='2026-12-31' and (a.billtype=0 or a.billtype<>0 or a.billtype is null)"),
                                          acc2 + QStringLiteral(" and aa.billdate<='2026-12-31'"));
        QCOMPARE(ticked.rows, dec.rows);
        // Counted only up to November's end: December's movements listed, none counted, each
        // at November's closing balance. WHERE2 in a shape WHERE1 shares in part, or wholly
        // but within an OR, lists what WHERE1 lists all the same.
        const QString december = QStringLiteral(" and a.billdate>='2026-12-01' and a.billdate<='2026-12-31'");
        const QList<std::pair<QString, QString>> beyond{
            {acc + december, acc2 + QStringLiteral(" and aa.billdate<='2026-11-30'")},
            {acc + december + QStringLiteral(" and (1=1 or a.billdate<='2026-11-30')"), acc2 + QStringLiteral(" and aa.billdate<='2026-11-30'")},
            {acc + december + QStringLiteral(" or a.billdate<='2026-11-30' and 1=0"), acc2 + QStringLiteral(" and aa.billdate<='2026-11-30'")},
        };
        for (const auto &[where1, where2] : beyond) {
            const xh::DataSet before = report(11, {}, {}, where1, where2);
            QCOMPARE(before.rowCount(), dec.rowCount());
            for (int r = 0; r < before.rowCount(); ++r)
                QCOMPARE(money(before.value(r, QStringLiteral("balance"))), november.toString());
        }
    }

    // Each report is shown only to an operator holding its window's right; the drill-down to
    // one holding any of the rights of the windows that open it. Refused: 403 and no rows.
    void rightsAreTheServers_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");
        QTest::newRow("daily with its right") << QStringList{"1802003"} << 0 << true;
        QTest::newRow("daily without") << QStringList{"1802103"} << 0 << false;
        QTest::newRow("monthly without") << QStringList{"1802003"} << 1 << false;
        QTest::newRow("ledger with the daily's right") << QStringList{"1802003"} << 11 << false;
        QTest::newRow("ledger with its right") << QStringList{"1802303"} << 11 << true;
        QTest::newRow("summary without") << QStringList{"1802503"} << 2 << false;
        QTest::newRow("detail without") << QStringList{"1802403"} << 3 << false;
        QTest::newRow("distribution without") << QStringList{"1802303"} << 12 << false;
        QTest::newRow("drill-down from the distribution") << QStringList{"1802203"} << 15 << true;
        QTest::newRow("drill-down with no report right") << QStringList{"1802403", "1802503", "1802303"} << 15 << false;
        QTest::newRow("no right at all") << QStringList{} << 13 << false;
    }
    void rightsAreTheServers()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, code);
        QFETCH(bool, shown);
        auto c = operatorWith(codes);
        const bool days = code == 0, months = code == 1;
        const HttpReply r = ask(*c, code, days ? "2026-11-01" : months ? "202611" : "", days ? "2026-12-31" : months ? "20271" : "", {});
        if (shown) {
            QCOMPARE(r.status, 200);
            QVERIFY(xh::dataSetFromJson(r.result().toObject()).rowCount() > 0);
        } else {
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.error()));
            QVERIFY(r.result().isNull() || r.result().isUndefined());
        }
    }

    // Rows an operator may not see give nothing: one restricted to 门市部 finds the receipts and
    // payments of his department only (the others' keep to their scope in the reports too),
    // and his daily report sums only what he sees.
    void restrictedOperatorsSeeTheirRowsOnly()
    {
        auto c = operatorWith({QStringLiteral("1802003")}, {51});
        const HttpReply r = ask(*c, 15, {}, {}, {});
        QCOMPARE(r.status, 200);
        const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
        int charges = 0;
        for (int i = 0; i < ds.rowCount(); ++i)
            if (ds.value(i, QStringLiteral("by_billtyp")).toString() == QLatin1String("0")) {
                ++charges;
                QCOMPARE(ds.value(i, QStringLiteral("by_department")).toString(), QStringLiteral("门市部"));
            }
        int expected = 0;
        for (const Seed &s : seeds())
            expected += s.state == State::Audited && (s.kind == Kind::Receipt || s.kind == Kind::Payment) && s.department == 51;
        QCOMPARE(charges, expected);
        QVERIFY(ds.rowCount() < report(15, {}, {}, {}).rowCount());
        const HttpReply day = ask(*c, 0, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31"), {});
        QCOMPARE(sevenOfAll(xh::dataSetFromJson(day.result().toObject())), sevenOfAll(ds));
    }

    // A condition that is no run of " and ..." fragments, or reaches for what the guard keeps,
    // is refused whole; one that fails while the rows are read answers an error, never the
    // rows read before it; nothing is changed. Periods and time points out of form likewise.
    void badRequestsAreRefusedWhole_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a second statement") << 15 << "" << "" << " and 1=1; delete from ac_cash" << "0" << "条件不正确";
        QTest::newRow("out of its parentheses") << 15 << "" << "" << " and 1=1) union select * from aa_staff where (1=1" << "0" << "条件不正确";
        QTest::newRow("a write") << 3 << "" << "" << " and 1=(delete from ac_cashdetail)" << "0" << "";
        QTest::newRow("the schema") << 15 << "" << "" << " and exists(select 1 from sqlite_master)" << "0" << "";
        QTest::newRow("fails on a row") << 15 << "" << "" << " and convert(datetime,a.billcode)>'2026-01-01'" << "0" << "";
        QTest::newRow("day out of form") << 0 << "2026-13-01" << "2026-12-31" << "" << "0" << "报表开始日期不正确";
        QTest::newRow("days reversed") << 0 << "2026-12-31" << "2026-11-01" << "" << "0" << "单据日期错误，请重新选择！";
        QTest::newRow("month out of form") << 1 << "2026-11" << "20271" << "" << "0" << "报表开始月份不正确";
        QTest::newRow("no month at all") << 1 << "202612" << "202612" << "" << "0" << "无效时间段，请重新选择！";
        QTest::newRow("time point") << 0 << "2026-11-01" << "2026-12-31" << "" << "2" << "统计时间点不正确";
        QTest::newRow("unknown report") << 99 << "" << "" << "" << "0" << "不支持的报表";
    }
    void badRequestsAreRefusedWhole()
    {
        QFETCH(int, code);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, where);
        QFETCH(QString, point);
        QFETCH(QString, refusal);
        const QString before = everyRow();
        const HttpReply r = ask(*admin, code, from, to, where, {}, point);
        QVERIFY2(r.status >= 400, qPrintable(QString::number(r.status)));
        QVERIFY(!r.error().isEmpty());
        QVERIFY2(r.error().contains(refusal), qPrintable(r.error()));
        QVERIFY(r.result().isNull() || r.result().isUndefined());
        QCOMPARE(everyRow(), before);
    }

    // The years 收支月报表 lists: from the first year of the movements to next year.
    void yearsOfTheMonthlyLists()
    {
        const xh::DataSet ds = report(16, {}, {}, {});
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.value(0, QStringLiteral("firstyear")).toInt(), 2026);
        QCOMPARE(ds.value(0, QStringLiteral("thisyear")).toInt(), xh::test::testDay().year());
        QCOMPARE(ds.value(0, QStringLiteral("lastyear")).toInt(), xh::test::testDay().year() + 1);
    }

    // A report of one row more than the cap is refused whole (the movements written straight
    // into the books' table for the count; with the wholly 优惠 receipt the drill-down of
    // everything lists the cap and one), and answers again once they go.
    void aReportBeyondTheCapIsRefusedWhole()
    {
        const int loan = number(QStringLiteral("select billid from ac_accountmove where billtable='ac_loan' limit 1"));
        const int before = number(QStringLiteral("select count(*) from ac_accountmove"));
        db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?1) "
                                 "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billdate) "
                                 "select 81, 1, 'ac_loan', ?2, '2026-12-20' from n"),
                  {xh::server::MaxReportRows - before, loan});
        const HttpReply r = ask(*admin, 15, {}, {}, {});
        db().exec(QStringLiteral("delete from ac_accountmove where billdate='2026-12-20'"));
        QCOMPARE(r.status, 413);
        QCOMPARE(r.error(), QStringLiteral("报表结果超过%1行，请缩小查询范围后重试！").arg(xh::server::MaxReportRows));
        QVERIFY(r.result().isNull() || r.result().isUndefined());
        QCOMPARE(xh::dataSetFromJson(ask(*admin, 15, {}, {}, {}).result().toObject()).rowCount(), before + 1); // and the wholly 优惠 receipt
    }
};

QTEST_GUILESS_MAIN(TstServerMoneyReports)
#include "tst_server_moneyreports.moc"
